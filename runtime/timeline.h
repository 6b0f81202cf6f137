#pragma once
// The history of a run, one step per executed line, for stepping back and
// forward through it. A step keeps only what the line changed: the 8-byte words
// of the state image that differ, each with its value before and after, plus
// a side record its owner fills (the text the line wrote). The image of the
// oldest step kept is the checkpoint every step is counted from; when the
// history outgrows its byte budget the oldest steps are folded into that
// checkpoint and forgotten.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "runtime/state_image.h"

namespace vetlan {

class Timeline {
public:
    static constexpr std::size_t kDefaultBudget = 64u << 20;  // bytes for the steps

    explicit Timeline(std::size_t byteBudget = kDefaultBudget) : budget_(byteBudget) {}

    // What the owner knows of an image it records, so that the comparison is
    // spared: the sections it wrote since the last image (the others equal
    // it), and for a section written only in places, the bytes written.
    struct ByteRange {
        std::uint32_t from = 0;  // first byte
        std::uint32_t to = 0;    // past the last byte
    };
    struct Hints {
        std::uint32_t writtenSections = ~0u;        // bit s: section s was written
        std::vector<std::vector<ByteRange>> ranges;  // by section; empty: all of it
    };

    // No history: the next record starts a new one.
    void clear();
    bool started() const { return started_; }
    // The run's first image: position 0 of a new history.
    void start(const StateImage& image);
    // A step from the current image to `image`; the steps after the current
    // position are dropped first. Nothing is recorded, and false returned, when
    // the image equals the current one and the side record is empty. The
    // image has as many sections as the first one.
    bool record(const StateImage& image, std::string sideRecord, const Hints* hints = nullptr);

    // One step back or forward; false when there is none. The current image
    // follows.
    bool stepBack();
    bool stepForward();
    // Straight back to the checkpoint: the oldest step kept.
    void backToStart();

    const StateImage& current() const { return current_; }
    // The side record of the step that led to the current position (after a
    // step forward: the step just replayed); empty at position 0.
    const std::string& sideRecordOfLastStep() const;

    // Steps from the checkpoint to the current image, 0..stepCount.
    std::size_t position() const { return position_; }
    std::size_t stepCount() const { return steps_.size(); }
    // Steps forgotten at the old end since the run started.
    std::size_t droppedSteps() const { return dropped_; }
    bool atNewest() const { return position_ == steps_.size(); }
    std::size_t bytesUsed() const { return bytes_; }
    void setBudget(std::size_t bytes) { budget_ = bytes; }

private:
    struct WordChange {
        std::uint32_t section;  // index in the image
        std::uint32_t word;     // 8-byte word within the section
        std::uint64_t before;
        std::uint64_t after;
    };
    struct SectionSize {
        std::uint32_t section;
        std::uint32_t before;  // bytes
        std::uint32_t after;
    };
    // A step's changes lie in changes_ and sizes_, in step order, so that a
    // step costs no allocation of its own.
    struct Step {
        std::size_t firstChange = 0;  // counted from the first change ever recorded
        std::uint32_t changeCount = 0;
        std::size_t firstSize = 0;
        std::uint32_t sizeCount = 0;
        std::string side;
        std::size_t bytes() const {
            return sizeof(Step) + changeCount * sizeof(WordChange) + sizeCount * sizeof(SectionSize) + side.capacity();
        }
    };
    struct Scratch {
        std::vector<WordChange> changes;
        std::vector<SectionSize> sizes;
    };
    enum class Direction { backward, forward };

    static void diffSection(std::uint32_t index, const ImageSection& from, const ImageSection& to, Scratch& step);
    static void diffWords(std::uint32_t index, const ImageSection& from, const ImageSection& to, std::size_t first,
                          std::size_t end, Scratch& step);
    void apply(const Step& step, Direction direction, StateImage& image) const;
    void dropNewerSteps();
    void dropOldestStep();

    std::size_t budget_;
    bool started_ = false;
    StateImage checkpoint_;     // the image at position 0
    StateImage current_;        // the image at position_
    std::deque<Step> steps_;    // step k leads from position k to k + 1
    std::deque<WordChange> changes_;
    std::deque<SectionSize> sizes_;
    std::size_t changesBase_ = 0;  // the number of changes_[0]
    std::size_t sizesBase_ = 0;
    Scratch scratch_;           // the step being diffed
    std::size_t position_ = 0;
    std::size_t dropped_ = 0;
    std::size_t bytes_ = 0;     // what the steps take
};

}  // namespace vetlan
