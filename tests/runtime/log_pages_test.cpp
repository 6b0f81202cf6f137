// Pages shared by logs: two logs growing side by side fill one page before a
// second is taken, keep their entries whole through drops at their old ends
// and cuts at their new ends, take back the blocks they gave before cutting
// new ones, and let every page but the last go once all is given back.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "runtime/log_pages.h"
#include "runtime/ring_log.h"

namespace vetlan {
namespace {

struct Entry {
    std::uint64_t value;
    std::uint64_t check;
};
using SharedLog = RingLog<Entry, LogPages::kBlockBytes>;
constexpr std::size_t kPerBlock = LogPages::kBlockBytes / sizeof(Entry);

Entry entry(std::uint64_t v) { return {v, ~v}; }

// The log holds first, first + 1, ... in order.
testing::AssertionResult holdsFrom(const SharedLog& log, std::uint64_t first) {
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i].value != first + i || log[i].check != ~(first + i))
            return testing::AssertionFailure() << "entry " << i << " holds " << log[i].value;
    return testing::AssertionSuccess();
}

TEST(LogPagesTest, BlocksAreAlignedDistinctAndTakenBackBeforeNewOnesAreCut) {
    LogPages pages;
    std::set<void*> seen;
    void* blocks[LogPages::kBlocksPerPage + 1];
    for (void*& b : blocks) {
        b = pages.take();
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % LogPages::kBlockBytes, 0u);
        EXPECT_TRUE(seen.insert(b).second);
    }
    EXPECT_EQ(pages.pageCount(), 2u);
    pages.give(blocks[3]);
    EXPECT_EQ(pages.take(), blocks[3]);
    // The second page's only block back: the page goes, the first stays.
    pages.give(blocks[LogPages::kBlocksPerPage]);
    EXPECT_EQ(pages.pageCount(), 1u);
    for (std::size_t k = 0; k < LogPages::kBlocksPerPage; ++k) pages.give(blocks[k]);
    EXPECT_EQ(pages.pageCount(), 1u);
    EXPECT_EQ(pages.blocksOut(), 0u);
    // The page kept gives its blocks out again.
    EXPECT_TRUE(seen.count(pages.take()));
}

TEST(LogPagesTest, TwoLogsShareTheirPagesAndKeepTheirEntries) {
    LogPages pages;
    SharedLog steps(pages), changes(pages);
    std::uint64_t stepsFirst = 0, stepsNext = 0, changesNext = 1'000'000;
    // Half a page's blocks each: both fit in the first page.
    const std::size_t half = LogPages::kBlocksPerPage / 2 * kPerBlock;
    for (std::size_t k = 0; k < half; ++k) {
        steps.push_back(entry(stepsNext++));
        changes.push_back(entry(changesNext++));
    }
    EXPECT_EQ(pages.pageCount(), 1u);
    EXPECT_TRUE(holdsFrom(steps, 0));
    EXPECT_TRUE(holdsFrom(changes, 1'000'000));
    // The old end let go block by block, the new end cut back and grown: the
    // blocks given back are the ones the growth takes, and no page is added.
    for (int round = 0; round < 6; ++round) {
        steps.drop_front(kPerBlock + 7);
        stepsFirst += kPerBlock + 7;
        steps.resize_down(steps.size() - 5);
        stepsNext -= 5;
        for (std::size_t k = 0; k < kPerBlock; ++k) steps.push_back(entry(stepsNext++));
        ASSERT_TRUE(holdsFrom(steps, stepsFirst)) << round;
        ASSERT_TRUE(holdsFrom(changes, 1'000'000)) << round;
    }
    EXPECT_EQ(pages.pageCount(), 1u);
    // Past one page a second is taken; given back, all but the last go.
    for (std::size_t k = 0; k < 2 * half; ++k) changes.push_back(entry(changesNext++));
    EXPECT_EQ(pages.pageCount(), 2u);
    EXPECT_TRUE(holdsFrom(changes, 1'000'000));
    steps.clear();
    changes.clear();
    EXPECT_EQ(pages.blocksOut(), 0u);
    EXPECT_EQ(pages.pageCount(), 1u);
    steps.push_back(entry(7));
    EXPECT_EQ(steps.front().value, 7u);
    EXPECT_EQ(pages.pageCount(), 1u);
}

}  // namespace
}  // namespace vetlan
