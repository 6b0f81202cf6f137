#include <gtest/gtest.h>

#include "run_harness.h"

namespace vetlan {
namespace {

TEST(EngineRunControl, Smoke) {
    RunHarness harness(RunHarness::program({"FOR I := 1 TO 3 DO WRITE(I);"}));
    RunOutcome outcome = harness.runFromStart();
    EXPECT_EQ(outcome.output(), "123") << outcome;
    EXPECT_EQ(harness.cell("I"), "4");
}

}  // namespace
}  // namespace vetlan
