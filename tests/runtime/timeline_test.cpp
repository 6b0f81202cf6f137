// The timeline on images made by hand: steps back and forward through sections
// that change, grow and shrink; a section kept whole and writes in places; the
// checkpoint that the oldest steps fold into when the budget is reached; the
// size of a long history; the blocks the logs are kept in.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/ring_log.h"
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

// Every third step has a side record; each stays with its step as the oldest
// are dropped and as newer ones are dropped by a step recorded after a step back.
TEST(TimelineTest, TheOldestStepsFoldIntoTheCheckpointWhenTheBudgetIsReached) {
    auto sideOf = [](std::size_t v) { return v % 3 == 0 ? "w" + std::to_string(v) : std::string(); };
    Timeline timeline(4000);
    timeline.start(imageOf(0, 24));
    for (std::uint32_t v = 1; v <= 200; ++v) timeline.record(imageOf(v, 24), sideOf(v));
    EXPECT_LE(timeline.bytesUsed(), 4000u);
    EXPECT_GT(timeline.droppedSteps(), 0u);
    EXPECT_EQ(timeline.droppedSteps() + timeline.stepCount(), 200u);
    timeline.backToStart();
    // The checkpoint is the image after the last step dropped.
    EXPECT_EQ(timeline.current(), imageOf(static_cast<std::uint32_t>(timeline.droppedSteps()), 24));
    while (timeline.stepForward()) {
        const std::size_t v = timeline.droppedSteps() + timeline.position();
        ASSERT_EQ(timeline.sideRecordOfLastStep(), sideOf(v)) << v;
    }
    EXPECT_EQ(timeline.current(), imageOf(200, 24));

    for (int k = 0; k < 5; ++k) timeline.stepBack();
    EXPECT_TRUE(timeline.record(imageOf(1000, 24), "after the step back"));
    EXPECT_EQ(timeline.sideRecordOfLastStep(), "after the step back");
    ASSERT_TRUE(timeline.stepBack());
    EXPECT_EQ(timeline.sideRecordOfLastStep(), sideOf(195));
    EXPECT_EQ(timeline.current(), imageOf(195, 24));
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

// A history whose first section is kept whole and whose second is written in
// places, as the environment records a run: the engine's state and the
// execution line. Every position gives back the image it was recorded with.
TEST(TimelineTest, ASectionKeptWholeAndWritesInPlacesStepBackAndForward) {
    struct State {
        std::string whole;   // the section kept whole: it grows and shrinks
        std::uint32_t line;  // word 1 of the second section
        std::uint8_t flag;   // byte 3 of it, written alone
    };
    const std::vector<State> states = {{"ab", 1, 0}, {"abc", 2, 0}, {"abc", 2, 7}, {"", 3, 7},
                                       {"xyzxyzxyz", 3, 7}, {"q", 4, 1}};
    auto imageOfState = [](const State& st) {
        StateImage image(2);
        image[0].assign(st.whole.begin(), st.whole.end());
        image[1].assign(16, 0);
        image[1][3] = st.flag;
        std::memcpy(image[1].data() + 8, &st.line, 4);
        return image;
    };
    Timeline timeline(150);  // small enough that the oldest steps are dropped
    timeline.keepWhole(0);
    timeline.start(imageOfState(states[0]));
    for (std::size_t k = 1; k < states.size(); ++k) {
        timeline.beginStep();
        ImageSection whole(states[k].whole.begin(), states[k].whole.end());
        timeline.writeWhole(whole);
        std::uint8_t word[8] = {};
        std::memcpy(word, &states[k].line, 4);
        timeline.writeBytes(1, 8, word, sizeof word);
        timeline.writeBytes(1, 3, &states[k].flag, 1);
        EXPECT_TRUE(timeline.endStep(""));
        EXPECT_EQ(timeline.current(), imageOfState(states[k])) << k;
    }
    // Writing the same again is no step.
    timeline.beginStep();
    ImageSection same(states.back().whole.begin(), states.back().whole.end());
    timeline.writeWhole(same);
    EXPECT_FALSE(timeline.endStep(""));

    const std::size_t oldest = timeline.droppedSteps();
    ASSERT_GT(oldest, 0u) << "the budget was to drop the oldest steps";
    while (timeline.stepBack())
        EXPECT_EQ(timeline.current(), imageOfState(states[oldest + timeline.position()])) << timeline.position();
    EXPECT_EQ(timeline.current(), imageOfState(states[oldest]));
    while (timeline.stepForward())
        EXPECT_EQ(timeline.current(), imageOfState(states[oldest + timeline.position()])) << timeline.position();
    timeline.backToStart();
    EXPECT_EQ(timeline.current(), imageOfState(states[oldest]));
}

// The section kept whole found by the owner's words for what a step changed:
// the words seen from the same bytes give the bytes they gave then, the same
// words from other bytes or other words are not known, and bytes freed since
// (the steps that held them dropped) are not given for their old number.
// Steps in a row that name the same bytes of the section kept whole: dropping
// some of them, from the new end after a step back or from the old end at the
// budget, leaves the bytes to the positions that still name them, even when
// new bytes are kept after.
TEST(TimelineTest, StepsInARowNamingTheSameBytesKeepThemWhileAnyNamesThem) {
    auto imageOf = [](const std::string& whole, std::uint32_t line) {
        StateImage image(2);
        image[0].assign(whole.begin(), whole.end());
        image[1].assign(8, 0);
        std::memcpy(image[1].data(), &line, 4);
        return image;
    };
    auto record = [&](Timeline& t, const std::string& whole, std::uint32_t line) {
        t.beginStep();
        t.writeWhole(ImageSection(whole.begin(), whole.end()));
        std::uint8_t word[8] = {};
        std::memcpy(word, &line, 4);
        t.writeBytes(1, 0, word, sizeof word);
        ASSERT_TRUE(t.endStep(""));
    };
    Timeline timeline;
    timeline.keepWhole(0);
    timeline.start(imageOf("first", 0));
    // Positions 1..4 name "loop", 5..6 "first" again.
    const std::vector<std::string> wholes = {"first", "loop", "loop", "loop", "loop", "first", "first"};
    for (std::uint32_t k = 1; k < wholes.size(); ++k) record(timeline, wholes[k], k);
    // Back to position 2 and on from there: positions 3..6 are dropped, new bytes kept.
    for (int k = 0; k < 4; ++k) ASSERT_TRUE(timeline.stepBack());
    ASSERT_EQ(timeline.position(), 2u);
    record(timeline, "other", 30);
    record(timeline, "another", 31);
    const std::vector<StateImage> expected = {imageOf("first", 0), imageOf("loop", 1), imageOf("loop", 2),
                                              imageOf("other", 30), imageOf("another", 31)};
    timeline.backToStart();
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(timeline.current(), expected[k]) << k;
        if (k + 1 < expected.size()) {
            ASSERT_TRUE(timeline.stepForward());
        }
    }
    // The oldest folded into the checkpoint one by one, through the run.
    Timeline small(3 * 40);
    small.keepWhole(0);
    small.start(imageOf("first", 0));
    for (std::uint32_t k = 1; k < 40; ++k) record(small, k % 10 < 6 ? "loop" : "rest", k);
    ASSERT_GT(small.droppedSteps(), 0u);
    small.backToStart();
    for (std::size_t k = small.droppedSteps();; ++k) {
        ASSERT_EQ(small.current(), imageOf(k == 0 ? "first" : k % 10 < 6 ? "loop" : "rest", static_cast<std::uint32_t>(k))) << k;
        if (!small.stepForward()) break;
    }
}

TEST(TimelineTest, ChangesSeenFromTheSameBytesGiveTheBytesTheyGaveBefore) {
    auto bytesOf = [](const std::string& text) { return ImageSection(text.begin(), text.end()); };
    StateImage first(1);
    first[0] = bytesOf("outer");
    Timeline timeline;
    timeline.keepWhole(0);
    timeline.start(first, 1);
    const std::uint64_t openInner[] = {0x0101, 0x0207};
    const std::uint64_t closeInner[] = {0x03};
    auto step = [&](const std::uint64_t* change, std::size_t words, const std::string& packed) {
        timeline.beginStep();
        const bool known = timeline.writeWholeChange(change, words);
        if (!known) {
            timeline.writeWhole(bytesOf(packed));
            timeline.rememberWholeChange(change, words);
        }
        EXPECT_EQ(timeline.wholeWritten(), bytesOf(packed));
        EXPECT_TRUE(timeline.endStep());
        return known;
    };
    EXPECT_FALSE(step(openInner, 2, "outer+inner"));
    EXPECT_FALSE(step(closeInner, 1, "outer"));
    EXPECT_TRUE(step(openInner, 2, "outer+inner"));
    EXPECT_TRUE(step(closeInner, 1, "outer"));
    EXPECT_FALSE(step(openInner, 1, "outer+?")) << "a change cut short is another change";
    EXPECT_FALSE(step(closeInner, 1, "outer")) << "the same change from other bytes";
    ASSERT_EQ(timeline.current()[0], bytesOf("outer"));

    // Back to the start and a new step there: the steps ahead are dropped,
    // the bytes only they held are freed, and what the changes from and to
    // those bytes were is forgotten, though the numbers are given out again.
    timeline.backToStart();
    EXPECT_FALSE(step(openInner, 2, "outer+inner")) << "led to bytes freed since";
    EXPECT_FALSE(step(closeInner, 1, "outer")) << "from bytes freed since";
    EXPECT_TRUE(step(openInner, 2, "outer+inner"));
    for (const char* expected : {"outer", "outer+inner", "outer"}) {
        ASSERT_TRUE(timeline.stepBack());
        EXPECT_EQ(timeline.current()[0], bytesOf(expected));
    }

    timeline.clear();
    timeline.start(first, 1);
    EXPECT_FALSE(step(openInner, 2, "outer+inner")) << "a new history knows no change";
}

// The logs are kept in blocks; entries reached, appended, copied and dropped
// across the blocks' ends are the ones put there.
// A loop passes each of its lines in the state it passed it before: the
// section kept whole is then kept once for all the passes, not once a step.
// Each position has its tag (the execution line), which a step may change
// alone, and which the checkpoint keeps as the oldest steps are dropped.
TEST(TimelineTest, TagsFollowThePositionAndALoopsRepeatedStatesAreKeptOnce) {
    constexpr int kLines = 4;
    constexpr std::size_t kSteps = 4000;
    constexpr std::size_t kStateBytes = 48;
    auto stateOf = [](std::size_t line, std::size_t pass) {
        ImageSection whole(kStateBytes, static_cast<std::uint8_t>(line));
        const auto passNumber = static_cast<std::uint32_t>(pass);
        std::memcpy(whole.data(), &passNumber, sizeof passNumber);
        return whole;
    };
    auto record = [&](Timeline& timeline, bool repeating) {
        StateImage first(2);
        first[0] = stateOf(0, 0);
        first[1].assign(8, 0);
        timeline.keepWhole(0);
        timeline.start(first, 100);
        for (std::size_t k = 1; k <= kSteps; ++k) {
            timeline.beginStep();
            timeline.writeTag(static_cast<std::uint16_t>(100 + k % kLines));
            timeline.writeWhole(stateOf(k % kLines, repeating ? 0 : k / kLines));
            std::uint8_t counter[8] = {};
            std::memcpy(counter, &k, sizeof(std::uint32_t));
            timeline.writeBytes(1, 0, counter, sizeof counter);
            ASSERT_TRUE(timeline.endStep());
        }
    };
    Timeline looping, changing;
    record(looping, true);
    record(changing, false);
    EXPECT_LT(looping.bytesUsed() + kSteps * kStateBytes * 9 / 10, changing.bytesUsed());

    for (std::size_t k = kSteps; k-- > kSteps - 10;) {
        ASSERT_TRUE(looping.stepBack());
        EXPECT_EQ(looping.currentTag(), k == 0 ? 100 : 100 + k % kLines) << k;
        EXPECT_EQ(looping.current()[0], stateOf(k % kLines, 0)) << k;
    }
    // A step that only moves to another line is a step.
    looping.beginStep();
    looping.writeTag(7);
    EXPECT_TRUE(looping.endStep());
    looping.beginStep();
    looping.writeTag(7);
    EXPECT_FALSE(looping.endStep());
    ASSERT_TRUE(looping.stepBack());
    EXPECT_EQ(looping.currentTag(), 100 + (kSteps - 10) % kLines);

    // Dropped steps fold their tags into the checkpoint.
    Timeline small(4000);
    record(small, true);
    ASSERT_GT(small.droppedSteps(), 0u);
    small.backToStart();
    EXPECT_EQ(small.currentTag(), 100 + small.droppedSteps() % kLines);
    EXPECT_EQ(small.current()[0], stateOf(small.droppedSteps() % kLines, 0));
    while (small.stepForward()) {
        const std::size_t k = small.droppedSteps() + small.position();
        ASSERT_EQ(small.currentTag(), 100 + k % kLines) << k;
        ASSERT_EQ(small.current()[0], stateOf(k % kLines, 0)) << k;
    }
}

TEST(RingLogTest, EntriesSurviveTheEndsOfBlocks) {
    RingLog<std::uint64_t, 64> log;  // 8 entries a block
    std::uint64_t next = 0, oldest = 0;
    for (int round = 0; round < 50; ++round) {
        const std::uint64_t run[5] = {next, next + 1, next + 2, next + 3, next + 4};
        log.append(run, 5);
        log.push_back(next + 5);
        next += 6;
        log.drop_front(round % 3 == 0 ? 4 : 2);
        oldest += round % 3 == 0 ? 4 : 2;
        ASSERT_EQ(log.size(), next - oldest);
        for (std::size_t i = 0; i < log.size(); ++i) ASSERT_EQ(log[i], oldest + i) << round;
        std::uint64_t out[7];
        const std::size_t tail = log.size() < 7 ? log.size() : 7;
        log.copy_out(log.size() - tail, tail, out);
        for (std::size_t i = 0; i < tail; ++i) ASSERT_EQ(out[i], next - tail + i);
    }
    log.resize_down(3);
    EXPECT_EQ(log.back(), oldest + 2);
    // The new end is found again after a cut and after all was let go.
    for (std::uint64_t v = 0; v < 20; ++v) log.push_back(1000 + v);
    ASSERT_EQ(log.size(), 23u);
    EXPECT_EQ(log[2], oldest + 2);
    for (std::size_t i = 3; i < log.size(); ++i) ASSERT_EQ(log[i], 1000 + i - 3) << i;
    log.drop_front(log.size());
    log.push_back(7);
    log.pop_back();
    log.push_back(8);
    log.push_back(9);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log.front(), 8u);
    EXPECT_EQ(log.back(), 9u);
    RingLog<std::string, 256> texts;  // entries that own memory end with their block
    for (int i = 0; i < 40; ++i) texts.push_back(std::string(30, static_cast<char>('a' + i % 26)));
    texts.drop_front(17);
    EXPECT_EQ(texts.front(), std::string(30, 'r'));
}

}  // namespace
}  // namespace vetlan
