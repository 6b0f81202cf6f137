// The timeline on images made by hand: steps back and forward through sections
// that change, grow and shrink; the checkpoint that the oldest steps fold into
// when the budget is reached; the size of a long history.

#include <gtest/gtest.h>

#include "runtime/timeline.h"

namespace vetlan {
namespace {

// An image of two sections: a fixed one holding `value` in its third word and
// one holding `length` bytes, each the value's low byte.
StateImage imageOf(std::uint32_t value, std::size_t length) {
    StateImage image(2);
    {
        ImageWriter w(image[0]);
        for (int i = 0; i < 4; ++i) w.u32(0);
        w.u32(value);
        w.finish();
    }
    {
        ImageWriter w(image[1]);
        for (std::size_t i = 0; i < length; ++i) w.u8(value & 0xFF);
        w.finish();
    }
    return image;
}

TEST(TimelineTest, StepsBackAndForwardThroughGrowingAndShrinkingSections) {
    // value, bytes of the second section: it grows, shrinks to nothing and grows again.
    const std::vector<std::pair<std::uint32_t, std::size_t>> states = {
        {1, 0}, {2, 5}, {3, 40}, {4, 9}, {5, 0}, {6, 17}, {7, 17}};
    Timeline timeline;
    timeline.start(imageOf(states[0].first, states[0].second));
    for (std::size_t k = 1; k < states.size(); ++k)
        EXPECT_TRUE(timeline.record(imageOf(states[k].first, states[k].second), "w" + std::to_string(k)));
    EXPECT_FALSE(timeline.record(imageOf(7, 17), ""));  // nothing changed: no step
    ASSERT_EQ(timeline.stepCount(), states.size() - 1);

    for (std::size_t k = states.size() - 1; k-- > 0;) {
        ASSERT_TRUE(timeline.stepBack());
        EXPECT_EQ(timeline.current(), imageOf(states[k].first, states[k].second)) << k;
    }
    EXPECT_FALSE(timeline.stepBack());
    EXPECT_TRUE(timeline.sideRecordOfLastStep().empty());
    for (std::size_t k = 1; k < states.size(); ++k) {
        ASSERT_TRUE(timeline.stepForward());
        EXPECT_EQ(timeline.current(), imageOf(states[k].first, states[k].second)) << k;
        EXPECT_EQ(timeline.sideRecordOfLastStep(), "w" + std::to_string(k));
    }
    EXPECT_FALSE(timeline.stepForward());
    timeline.backToStart();
    EXPECT_EQ(timeline.current(), imageOf(1, 0));
    EXPECT_EQ(timeline.position(), 0u);
}

TEST(TimelineTest, RecordingAfterSteppingBackDropsTheStepsAhead) {
    Timeline timeline;
    timeline.start(imageOf(0, 8));
    for (std::uint32_t v = 1; v <= 5; ++v) timeline.record(imageOf(v, 8), "");
    timeline.stepBack();
    timeline.stepBack();
    EXPECT_FALSE(timeline.atNewest());
    // The same image as the current one still ends the future: the run goes on from here.
    EXPECT_FALSE(timeline.record(imageOf(3, 8), ""));
    EXPECT_EQ(timeline.stepCount(), 3u);
    EXPECT_TRUE(timeline.record(imageOf(30, 8), ""));
    EXPECT_EQ(timeline.stepCount(), 4u);
    EXPECT_TRUE(timeline.atNewest());
    timeline.stepBack();
    EXPECT_EQ(timeline.current(), imageOf(3, 8));
}

TEST(TimelineTest, TheOldestStepsFoldIntoTheCheckpointWhenTheBudgetIsReached) {
    Timeline timeline(4000);
    timeline.start(imageOf(0, 24));
    for (std::uint32_t v = 1; v <= 200; ++v) timeline.record(imageOf(v, 24), "");
    EXPECT_LE(timeline.bytesUsed(), 4000u);
    EXPECT_GT(timeline.droppedSteps(), 0u);
    EXPECT_EQ(timeline.droppedSteps() + timeline.stepCount(), 200u);
    timeline.backToStart();
    // The checkpoint is the image after the last step dropped.
    EXPECT_EQ(timeline.current(), imageOf(static_cast<std::uint32_t>(timeline.droppedSteps()), 24));
    while (timeline.stepForward()) {}
    EXPECT_EQ(timeline.current(), imageOf(200, 24));
}

// A line of a real run changes a few words: the execution line, a loop
// counter, a cell. The default budget holds a hundred thousand of them.
TEST(TimelineTest, AHundredThousandLinesFitTheDefaultBudget) {
    StateImage image(8);
    for (ImageSection& s : image) s.assign(1024, 0);
    Timeline timeline;
    timeline.start(image);
    for (std::uint32_t step = 1; step <= 100000; ++step) {
        for (std::size_t s = 0; s < 3; ++s) {
            image[s][step % 1024 / 8 * 8] = static_cast<std::uint8_t>(step);
            image[s][8 * (s + 1)] = static_cast<std::uint8_t>(step >> 8);
        }
        timeline.record(image, "");
    }
    EXPECT_EQ(timeline.droppedSteps(), 0u);
    EXPECT_EQ(timeline.stepCount(), 100000u);
    EXPECT_LE(timeline.bytesUsed(), Timeline::kDefaultBudget);
    for (int k = 0; k < 1000; ++k) timeline.stepBack();
    EXPECT_EQ(timeline.position(), 99000u);
}

}  // namespace
}  // namespace vetlan
