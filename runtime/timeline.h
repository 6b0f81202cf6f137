#pragma once
// The history of a run, one step per executed line, for stepping back and
// forward through it. A step keeps only what the line changed: the 8-byte words
// of the state image that differ, as the bits that flipped, plus a side record
// its owner fills (the text the line wrote); one small section that changes at
// almost every step may be kept whole instead, each of its contents once. The
// image of the oldest step kept is the checkpoint every step is counted from;
// when the history outgrows its byte budget the oldest steps are folded into
// that checkpoint and forgotten. Each position also has a tag of 16 bits (the
// environment's execution line), kept in the step itself: it changes at every
// step, and a word of change for it would cost more than the step.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/interned_bytes.h"
#include "runtime/ring_log.h"
#include "runtime/state_image.h"

namespace vetlan {

class Timeline {
public:
    static constexpr std::size_t kDefaultBudget = 64u << 20;  // bytes for the steps

    explicit Timeline(std::size_t byteBudget = kDefaultBudget) : budget_(byteBudget) {}

    // The section that is kept whole at every step instead of by the words
    // that changed: for state that is small, changes at almost every step and
    // takes few contents, each then kept once and named by the steps. Set
    // before the history starts.
    void keepWhole(std::uint32_t section) { wholeSection_ = section; }
    // The section kept whole holds these bytes now.
    void writeWhole(const std::uint8_t* data, std::size_t size);
    void writeWhole(const ImageSection& bytes) { writeWhole(bytes.data(), bytes.size()); }
    // The section kept whole as the current position's bytes after the
    // changes `change` names, an owner's words for what it changed: the same
    // words from the same bytes must give the same bytes, and the bytes they
    // gave before are taken again without being written. False when these
    // words have not been seen from these bytes: the owner then writes the
    // bytes and tells rememberWholeChange. Only as the step's first write of
    // the section.
    bool writeWholeChange(const std::uint64_t* change, std::size_t words);
    void rememberWholeChange(const std::uint64_t* change, std::size_t words);
    // What the section kept whole holds in the step being written.
    const ImageSection& wholeWritten() const { return wholes_.bytes(wholeChanged_ ? stepWhole_ : currentWhole()); }

    // No history: the next record starts a new one.
    void clear();
    bool started() const { return started_; }
    // The run's first image: position 0 of a new history.
    void start(const StateImage& image, std::uint16_t tag = 0);
    // A step from the current image to `image`; the steps after the current
    // position are dropped first. Nothing is recorded, and false returned, when
    // the image equals the current one and the side record is empty. The
    // image has as many sections as the first one.
    bool record(const StateImage& image, std::string sideRecord);
    // The same with the tag of the position it leads to.
    bool record(const StateImage& image, std::string sideRecord, std::uint16_t tag);

    // A step written in parts, by an owner that knows what it changed: the
    // sections and bytes not written keep what the current image holds. Each
    // write is compared with the current image as it is made, so only what
    // differs is kept, and nothing is compared twice.
    void beginStep();
    // The position the step leads to has this tag.
    void writeTag(std::uint16_t tag) { tag_ = tag; }
    // Section `section` holds these bytes now.
    void writeSection(std::uint32_t section, const std::uint8_t* data, std::size_t size);
    void writeSection(std::uint32_t section, const ImageSection& data) {
        writeSection(section, data.data(), data.size());
    }
    // A place in a section, as an owner that writes in places names it.
    struct ByteRange {
        std::uint32_t from = 0;  // first byte
        std::uint32_t to = 0;    // past the last byte
    };
    // These bytes at `offset` of the section; the section grows when they
    // reach past its end. A few whole words, the most common write (a value,
    // a node's or a cell's record, a header), are compared on the spot.
    [[gnu::always_inline]] void writeBytes(std::uint32_t section, std::size_t offset, const std::uint8_t* data,
                                           std::size_t size) {
        if (size <= 32 && size % 8 == 0 && offset % 8 == 0 && section < current_.size() && !isWhole(section) &&
            current_[section].size() >= offset + size) {
            std::uint8_t* at = current_[section].data() + offset;
            for (std::size_t k = 0; k < size; k += 8) {
                std::uint64_t before, after;
                std::memcpy(&before, at + k, 8);
                std::memcpy(&after, data + k, 8);
                if (before == after) continue;
                logChange(section, (offset + k) / 8, before, after);
                std::memcpy(at + k, &after, 8);
            }
            return;
        }
        writeRange(section, offset, data, size);
    }
    // One byte at `offset` of a section that holds the whole word around it.
    void writeByte(std::uint32_t section, std::size_t offset, std::uint8_t value) {
        const std::size_t word = offset / 8;
        if (section < current_.size() && !isWhole(section) && current_[section].size() >= (word + 1) * 8) {
            std::uint8_t* at = current_[section].data() + word * 8;
            std::uint64_t before;
            std::memcpy(&before, at, 8);
            at[offset % 8] = value;
            std::uint64_t after;
            std::memcpy(&after, at, 8);
            if (before != after) logChange(section, word, before, after);
            return;
        }
        writeRange(section, offset, &value, 1);
    }
    // The step is kept unless nothing changed, the tag included, and the
    // side record is empty: false then.
    bool endStep(std::string sideRecord);
    bool endStep() { return finishStep(nullptr); }
    // A step that stands for `inner` positions between its two sides which
    // the history does not hold, with what its owner needs to find them again
    // (a stretch of a run kept as its two ends, to be run again when asked
    // for). Kept even when nothing changed. `hidden`: the position it leads
    // to is one its owner passes over, counted with none.
    void endSpanningStep(std::string sideRecord, std::uint32_t inner, std::shared_ptr<const void> replay,
                         bool hidden = false);
    // The position is one to pass over (0..stepCount).
    bool hiddenAt(std::size_t position) const;
    // Of step `index` (0..stepCount-1): the positions it stands for, 0 for a
    // plain step, and its owner's record of them.
    std::uint32_t innerPositionsOf(std::size_t index) const;
    const void* replayOf(std::size_t index) const;
    // The side record of step `index`.
    const std::string& sideRecordOf(std::size_t index) const;
    // The positions inside spanning steps before `position`, less the hidden
    // ones, the steps forgotten at the old end included.
    std::uint64_t innerPositionsBefore(std::size_t position) const;

    // One step back or forward; false when there is none. The current image
    // follows.
    bool stepBack();
    bool stepForward();
    // Straight back to the checkpoint: the oldest step kept.
    void backToStart();

    // The image at the current position; the section kept whole is brought
    // up to date first.
    const StateImage& current() const;
    std::uint16_t currentTag() const { return currentTag_; }
    // The side record of the step that led to the current position (after a
    // step forward: the step just replayed); empty at position 0.
    const std::string& sideRecordOfLastStep() const;

    // Steps from the checkpoint to the current image, 0..stepCount.
    std::size_t position() const { return position_; }
    std::size_t stepCount() const { return steps_.size(); }
    // Steps forgotten at the old end since the run started.
    std::size_t droppedSteps() const { return dropped_; }
    bool atNewest() const { return position_ == steps_.size(); }
    std::size_t bytesUsed() const { return bytes_ + wholes_.bytesUsed(); }
    void setBudget(std::size_t bytes) { budget_ = bytes; }

private:
    // A word of a section that a step changed, as the bits that changed:
    // applied once it takes the word forward, applied again back.
    struct WordChange {
        std::uint32_t section;  // index in the image
        std::uint32_t word;     // 8-byte word within the section
        std::uint64_t flipped;  // before ^ after
    };
    struct SectionSize {
        std::uint32_t section;
        std::uint32_t before;  // bytes
        std::uint32_t after;
    };
    // A step's changes lie in changes_ and sizes_, from its first ones up to
    // the next step's first (the newest step's up to the logs' ends), its
    // side record (when it has one) in sides_, the section kept whole in
    // wholes_: a step is 16 bytes, plain data so that the log's blocks need
    // no setting up (a step is made with Step{}). The memory a long run
    // first touches is most of what recording costs it. Changes, sizes and
    // steps are counted from the first ever recorded, modulo 2^32: far more
    // than a history ever holds at once.
    struct Step {
        std::uint32_t firstChange;
        std::uint32_t firstSize;
        std::uint32_t whole;  // its section kept whole, in wholes_
        std::uint16_t tag;    // of the position the step leads to
        bool hasSide;
    };
    static_assert(sizeof(Step) == 16);
    // A side record with the number of its step, found by it.
    struct SideRecord {
        std::uint32_t step = 0;
        std::uint32_t inner = 0;       // the positions a spanning step stands for
        std::uint64_t innerUpTo = 0;   // of every spanning step up to this one, since the start
        bool hidden = false;           // it leads to a position to pass over
        std::string text;
        std::shared_ptr<const void> replay;
    };
    static std::size_t indexIn(std::uint32_t number, std::size_t base) {
        return static_cast<std::uint32_t>(number - static_cast<std::uint32_t>(base));
    }
    std::uint32_t stepNumber(std::size_t index) const { return static_cast<std::uint32_t>(dropped_ + index); }
    // The entries of a log that step `index` (not being written) owns: from
    // its first to the next step's, the newest step's up to `end`, the
    // number the log's next entry will have.
    std::size_t entriesOf(std::size_t index, std::uint32_t Step::*first, std::size_t end) const {
        const std::uint32_t next = index + 1 < steps_.size() ? steps_[index + 1].*first : static_cast<std::uint32_t>(end);
        return static_cast<std::uint32_t>(next - steps_[index].*first);
    }
    std::size_t changeCountOf(std::size_t index) const {
        return entriesOf(index, &Step::firstChange, changesBase_ + changes_.size());
    }
    std::size_t sizeCountOf(std::size_t index) const { return entriesOf(index, &Step::firstSize, sizesBase_ + sizes_.size()); }
    const SideRecord& sideOf(std::size_t index) const;
    // The first side record of a step at `index` or later; sides_.size() when none.
    std::size_t firstSideFrom(std::size_t index) const;
    static std::size_t sideBytes(const SideRecord& side) { return sizeof(SideRecord) + side.text.capacity(); }
    static std::size_t bytesOf(std::size_t changeCount, std::size_t sizeCount, const SideRecord* side) {
        return sizeof(Step) + changeCount * sizeof(WordChange) + sizeCount * sizeof(SectionSize) +
               (side ? sideBytes(*side) : 0);
    }
    enum class Direction { backward, forward };

    bool finishStep(std::string* sideRecord);
    void keepSideRecord(Step& step, std::string&& text);
    void keepWithinBudget();
    void writeRange(std::uint32_t section, std::size_t offset, const std::uint8_t* data, std::size_t size);
    void compareWords(std::uint32_t section, std::size_t first, std::size_t end, const std::uint8_t* data);
    [[gnu::always_inline]] void logChange(std::uint32_t section, std::size_t word, std::uint64_t before,
                                          std::uint64_t after) {
        changes_.push_back({section, static_cast<std::uint32_t>(word), before ^ after});
    }
    static constexpr std::uint32_t kNoSection = ~0u;
    bool isWhole(std::uint32_t section) const { return section == wholeSection_; }
    std::uint32_t currentWhole() const { return currentWhole_; }
    // The position changed: what it has is found again.
    void moved();
    void apply(std::size_t stepIndex, Direction direction, StateImage& image) const;
    void dropNewerSteps();
    void dropOldestStep();

    std::size_t budget_;
    bool started_ = false;
    StateImage checkpoint_;     // the image at position 0
    std::uint16_t checkpointTag_ = 0;
    std::uint16_t tag_ = 0;     // the tag the last write gave the newest position
    mutable StateImage current_;  // the image at position_
    // The two logs a long run fills share their pages.
    LogPages logPages_;
    static constexpr std::size_t kLargeBlock = LogPages::kBlockBytes;
    RingLog<Step, kLargeBlock> steps_{logPages_};  // step k leads from position k to k + 1
    RingLog<WordChange, kLargeBlock> changes_{logPages_};
    RingLog<SectionSize> sizes_;
    // Side records are few (a line that wrote), and each entry of a block is
    // made when the block is: small blocks, so that a run's first output line
    // does not touch 64 KB.
    RingLog<SideRecord, 4096> sides_;
    // The contents of the section kept whole, each held by the steps that
    // name it and by the checkpoint.
    InternedBytes wholes_;
    std::uint32_t wholeSection_ = kNoSection;
    std::uint32_t checkpointWhole_ = 0;
    // The step being written changed the section kept whole to stepWhole_,
    // which it holds; current_ gets a copy only when it is asked for.
    std::uint32_t stepWhole_ = 0;
    bool wholeChanged_ = false;
    mutable bool wholeStale_ = false;
    // The contents that changes led to from each content, as the owner named
    // them: a loop's lines change its state the same way at every pass.
    // Numbers are kept with their generations, so a number freed and given
    // out again since only fails to match. Made at the first one kept.
    // An entry is one cache line: the lookup of a line's change is a step's
    // one read from a table that does not stay in the nearest cache. Longer
    // changes (a loop's end, a line of many constructs) are packed.
    static constexpr std::size_t kChangeWords = 5;
    struct alignas(64) WholeChange {
        std::uint32_t from = ~0u;
        std::uint32_t fromGeneration = 0;
        std::uint32_t to = 0;
        std::uint32_t toGeneration = 0;
        std::uint32_t words = 0;
        std::array<std::uint64_t, kChangeWords> change{};
    };
    static_assert(sizeof(WholeChange) == 64);
    // 512 pairs: the pair is the top 9 bits of a hash.
    static constexpr std::size_t kWholeChangeSlots = 1024;
    WholeChange* changePair(std::uint32_t from, const std::uint64_t* change, std::size_t words);
    [[gnu::always_inline]] bool isChange(const WholeChange& c, std::uint32_t from, const std::uint64_t* change,
                                         std::size_t words) const {
        if (c.from != from || c.words != words || c.fromGeneration != wholes_.generation(from)) return false;
        for (std::size_t k = 0; k < words; ++k)
            if (c.change[k] != change[k]) return false;
        return true;
    }
    std::vector<WholeChange> wholeChanges_;
    std::size_t changesBase_ = 0;  // the number of changes_[0]
    std::size_t sizesBase_ = 0;
    std::size_t stepFirstChange_ = 0;  // the step being written: its first change
    std::size_t stepFirstSize_ = 0;
    std::size_t position_ = 0;
    std::uint16_t currentTag_ = 0;       // the tag at position_
    std::uint32_t currentWhole_ = 0;     // the section kept whole at position_
    std::size_t dropped_ = 0;
    std::size_t bytes_ = 0;     // what the steps take
    // The spanning step being ended, for its side record.
    std::uint32_t spanInner_ = 0;
    bool spanHidden_ = false;
    std::shared_ptr<const void> spanReplay_;
    std::uint64_t innerDropped_ = 0;  // the positions of the spanning steps forgotten
};

// A step is finished at every line of a run: it is written where the line's
// own changes are, only a side record and the budget's overflow out of line.
[[gnu::always_inline]] inline bool Timeline::finishStep(std::string* sideRecord) {
    const std::size_t changeCount = changes_.size() - stepFirstChange_;
    const std::size_t sizeCount = sizes_.size() - stepFirstSize_;
    if (changeCount == 0 && sizeCount == 0 && !sideRecord && !wholeChanged_ && tag_ == currentTag()) return false;
    Step step{};
    step.tag = tag_;
    if (wholeSection_ != kNoSection) {
        // Each step holds the bytes it names, changed or not.
        if (wholeChanged_) {
            step.whole = stepWhole_;
            wholeStale_ = true;
        } else {
            step.whole = currentWhole();
            wholes_.hold(step.whole);
        }
        wholeChanged_ = false;
    }
    step.firstChange = static_cast<std::uint32_t>(changesBase_ + stepFirstChange_);
    step.firstSize = static_cast<std::uint32_t>(sizesBase_ + stepFirstSize_);
    bytes_ += bytesOf(changeCount, sizeCount, nullptr);
    if (sideRecord) keepSideRecord(step, std::move(*sideRecord));
    steps_.push_back(step);
    position_ = steps_.size();
    currentTag_ = step.tag;
    currentWhole_ = step.whole;
    if (bytesUsed() > budget_) keepWithinBudget();
    return true;
}

}  // namespace vetlan
