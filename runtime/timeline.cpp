/*
 * Keeps a history of state images that can be walked back and forward: one full checkpoint, plus
 * steps that hold the words that changed. Recording runs beginStep, then the write calls, then
 * endStep; the writes compare new bytes with current_, log the differing words and update current_
 * on the way. Stepping hands a step's log to apply, which flips the same bits for either
 * direction. One section can be kept apart, as numbers of interned byte strings in wholes_ that
 * steps hold and release. Dropping old steps to stay in budget moves the checkpoint forward, so
 * position_, the base offsets and the cached tag and whole number must follow.
 */
#include "runtime/timeline.h"

#include <algorithm>
#include <cstring>

namespace vetlan {

namespace {

constexpr std::size_t kWordBytes = 8;

// Bytes past the section's end read as zero, so a word that is partly or wholly outside can still
// be compared and flipped. In a section of 13 bytes, word 1 takes 5 real bytes and 3 zeros.
std::uint64_t wordAt(const ImageSection& section, std::size_t word) {
    std::uint64_t value = 0;
    const std::size_t at = word * kWordBytes;
    if (at < section.size()) std::memcpy(&value, section.data() + at, std::min(kWordBytes, section.size() - at));
    return value;
}

// The section must already hold the full word; callers widen it first.
void setWord(ImageSection& section, std::size_t word, std::uint64_t value) {
    std::memcpy(section.data() + word * kWordBytes, &value, kWordBytes);
}

// Rounds up, so 0 bytes give 0 words, 8 give 1 and 9 give 2.
std::size_t wordsIn(std::size_t bytes) { return (bytes + kWordBytes - 1) / kWordBytes; }

}  // namespace

// The section kept whole and the budget are settings and stay as they were. moved() comes last
// because it derives the cached tag and whole number from the position and checkpoint fields reset
// above it.
void Timeline::clear() {
    started_ = false;
    checkpoint_.clear();
    checkpointTag_ = tag_ = 0;
    current_.clear();
    wholeStale_ = wholeChanged_ = false;
    steps_.clear();
    changes_.clear();
    sizes_.clear();
    sides_.clear();
    wholes_.clear();
    wholeChanges_.clear();
    changesBase_ = sizesBase_ = 0;
    position_ = 0;
    dropped_ = 0;
    bytes_ = 0;
    innerDropped_ = 0;
    checkpointWhole_ = 0;
    moved();
}

void Timeline::start(const StateImage& image, std::uint16_t tag) {
    clear();
    started_ = true;
    checkpointTag_ = tag_ = tag;
    checkpoint_ = image;
    if (wholeSection_ != kNoSection) {
        // An image too short to have the section kept whole gets an empty one, so that the
        // checkpoint has a number to name and current_ has a place for its bytes.
        if (checkpoint_.size() <= wholeSection_) checkpoint_.resize(wholeSection_ + 1);
        const ImageSection& whole = checkpoint_[wholeSection_];
        checkpointWhole_ = wholes_.intern(whole.data(), whole.size());
    }
    current_ = checkpoint_;
    // clear() cached the zeroed checkpoint values; they are taken again now that the tag and the
    // whole number are set.
    moved();
}

const StateImage& Timeline::current() const {
    // The section kept whole is copied into current_ when someone asks for the image, not when its
    // number changes. Code that reads that section straight from current_ can therefore see old
    // bytes while wholeStale_ is set.
    if (wholeStale_) {
        current_[wholeSection_] = wholes_.bytes(currentWhole());
        wholeStale_ = false;
    }
    return current_;
}

// Position p is the state after p steps, so its tag and whole number are those of step p - 1, or
// the checkpoint's at 0. Both are cached here, so this must run after a change to position_, the
// checkpoint or the step that led here.
void Timeline::moved() {
    currentTag_ = position_ == 0 ? checkpointTag_ : steps_[position_ - 1].tag;
    currentWhole_ = position_ == 0 ? checkpointWhole_ : steps_[position_ - 1].whole;
}

// Bytes equal to the current position's change nothing; others are
// interned, and the step names them.
void Timeline::writeWhole(const std::uint8_t* data, std::size_t size) {
    if (wholeSection_ == kNoSection || !started_) return;
    // A second write within one step replaces the first. The earlier hold is given back before the
    // comparison, so bytes that return to the current position's leave the step with no change and
    // no extra hold.
    if (wholeChanged_) {
        wholes_.release(stepWhole_);
        wholeChanged_ = false;
    }
    if (wholes_.equals(currentWhole(), data, size)) return;
    stepWhole_ = wholes_.intern(data, size);
    wholeChanged_ = true;
}

// The pair of entries a change from these bytes may stand in: a hash of
// every word, since the changes a line makes from one state differ in a word
// anywhere (an IF's skip mode in the middle of its line's changes).
Timeline::WholeChange* Timeline::changePair(std::uint32_t from, const std::uint64_t* change, std::size_t words) {
    // Adding 1 keeps the hash from starting at zero when `from` is 0. The top 9 bits choose one of
    // 512 pairs, so the result is an even index from 0 to 1022 and the table needs at least 1024
    // entries.
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
    std::uint64_t h = (from + std::uint64_t{1}) * kMultiplier;
    for (std::size_t k = 0; k < words; ++k) h = (h ^ change[k]) * kMultiplier;
    return &wholeChanges_[static_cast<std::size_t>(h >> 55) * 2];
}

bool Timeline::writeWholeChange(const std::uint64_t* change, std::size_t words) {
    // None is kept before the history starts, nor without a section kept whole.
    if (wholeChanges_.empty() || wholeChanged_ || words == 0 || words > kChangeWords) return false;
    // Looks up whether this same change was already made from the same bytes. True means the
    // step's whole section is settled without its bytes being built; false means nothing was
    // altered and the caller has to write the section itself.
    const std::uint32_t from = currentWhole();
    const WholeChange* pair = changePair(from, change, words);
    const WholeChange* c = isChange(pair[0], from, change, words)   ? &pair[0]
                           : isChange(pair[1], from, change, words) ? &pair[1]
                                                                    : nullptr;
    if (!c) return false;
    // The remembered change led back to the same bytes, so the step needs neither a new number nor
    // a hold.
    if (c->to == from) return true;
    // The table notes numbers with their generation, so the number is taken for this step only if
    // its generation still matches the one noted.
    if (!wholes_.holdIfGeneration(c->to, c->toGeneration)) return false;
    stepWhole_ = c->to;
    wholeChanged_ = true;
    return true;
}

void Timeline::rememberWholeChange(const std::uint64_t* change, std::size_t words) {
    if (wholeSection_ == kNoSection || !started_ || words == 0 || words > kChangeWords) return;
    if (wholeChanges_.empty()) wholeChanges_.resize(kWholeChangeSlots);
    // Must run after the step's whole section has been written and before the step is finished,
    // since the result is read from stepWhole_. If the write changed nothing, the change is
    // remembered as leading from a number to itself.
    const std::uint32_t from = currentWhole();
    const std::uint32_t to = wholeChanged_ ? stepWhole_ : from;
    // The newest goes first; the one it moves along is the older of the pair.
    WholeChange* pair = changePair(from, change, words);
    pair[1] = pair[0];
    WholeChange& c = pair[0];
    c.from = from;
    c.fromGeneration = wholes_.generation(from);
    c.to = to;
    c.toGeneration = wholes_.generation(to);
    c.words = static_cast<std::uint32_t>(words);
    std::copy_n(change, words, c.change.begin());
}

bool Timeline::record(const StateImage& image, std::string sideRecord) {
    // Without a tag of its own, an image takes over the current position's tag, or 0 when it is
    // the one that starts the history.
    return record(image, std::move(sideRecord), started_ ? currentTag() : std::uint16_t{0});
}

bool Timeline::record(const StateImage& image, std::string sideRecord, std::uint16_t tag) {
    // The first image becomes the checkpoint and makes no step, so its side record is not kept and
    // the result is false.
    if (!started_) {
        start(image, tag);
        return false;
    }
    beginStep();
    writeTag(tag);
    // Sections beyond the end of a shorter image are not written and keep their current bytes.
    for (std::size_t s = 0; s < image.size(); ++s) writeSection(static_cast<std::uint32_t>(s), image[s]);
    return endStep(std::move(sideRecord));
}

void Timeline::beginStep() {
    // Recording from an earlier position discards the steps ahead of it. This has to come before
    // the marks below are taken, because it shortens changes_ and sizes_, and the marks say where
    // this step's entries begin.
    if (steps_.size() > position_) dropNewerSteps();
    stepFirstChange_ = changes_.size();
    stepFirstSize_ = sizes_.size();
    wholeChanged_ = false;
    // The step inherits the tag unless writeTag gives another.
    tag_ = currentTag();
}

// Words first..end of the section against the words at `data`, which stand
// for word `first` on; the section holds at least `end` words. Most of a
// line's image is what the line before left: four words at a time are tested
// together, and only a block that differs is looked at word by word.
void Timeline::compareWords(std::uint32_t index, std::size_t first, std::size_t end, const std::uint8_t* data) {
    constexpr std::size_t kBlock = 4;
    // The pointer runs on through the section, so nothing may resize it during the loop.
    std::uint8_t* at = current_[index].data() + first * kWordBytes;
    std::size_t w = first;
    constexpr std::size_t kBlockBytes = kBlock * kWordBytes;
    for (; w + kBlock <= end; w += kBlock, at += kBlockBytes, data += kBlockBytes) {
        // A comparison of a constant size is a few vector instructions.
        if (std::memcmp(at, data, kBlockBytes) == 0) continue;
        std::uint64_t x[kBlock], y[kBlock];
        std::memcpy(x, at, sizeof x);
        std::memcpy(y, data, sizeof y);
        for (std::size_t k = 0; k < kBlock; ++k)
            if (x[k] != y[k]) logChange(index, w + k, x[k], y[k]);
        // The old words are safe in x by now, so the whole block can be overwritten, including
        // words that were equal.
        std::memcpy(at, y, sizeof y);
    }
    // Takes the words left over from the blocks: for words 0 to 10, the loop above covers 0..7 and
    // this one 8 and 9.
    for (; w < end; ++w, at += kWordBytes, data += kWordBytes) {
        std::uint64_t before, after;
        std::memcpy(&before, at, kWordBytes);
        std::memcpy(&after, data, kWordBytes);
        if (before == after) continue;
        logChange(index, w, before, after);
        std::memcpy(at, &after, kWordBytes);
    }
}

void Timeline::writeSection(std::uint32_t index, const std::uint8_t* data, std::size_t size) {
    if (current_.size() <= index) current_.resize(index + 1);
    ImageSection& section = current_[index];
    if (isWhole(index)) {
        writeWhole(data, size);
        return;
    }
    const std::size_t oldSize = section.size();
    if (oldSize == size && size % kWordBytes == 0) {
        compareWords(index, 0, size / kWordBytes, data);
        return;
    }
    // A section that changes size, or ends inside a word: the whole words
    // both sides hold are compared as above, the rest as both sides hold it,
    // with zeros past either end.
    const std::size_t common = std::min(oldSize, size) / kWordBytes;
    // From 20 bytes to 13, one whole word is common and words 1 and 2 remain. Word 1 is compared
    // with 5 new bytes and 3 zeros, word 2 with zeros alone. Logging the words cut off lets a step
    // back rebuild them from a section widened with zeros.
    compareWords(index, 0, common, data);
    const std::size_t words = wordsIn(std::max(oldSize, size));
    for (std::size_t w = common; w < words; ++w) {
        std::uint64_t after = 0;
        const std::size_t at = w * kWordBytes;
        if (at < size) std::memcpy(&after, data + at, std::min(kWordBytes, size - at));
        const std::uint64_t before = wordAt(section, w);
        if (before != after) logChange(index, w, before, after);
    }
    if (oldSize != size)
        sizes_.push_back({index, static_cast<std::uint32_t>(oldSize), static_cast<std::uint32_t>(size)});
    // Resizing waits until the loop has read the old words through wordAt.
    section.resize(size);
    if (size > common * kWordBytes)
        std::memcpy(section.data() + common * kWordBytes, data + common * kWordBytes, size - common * kWordBytes);
}

void Timeline::writeRange(std::uint32_t index, std::size_t offset, const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    if (current_.size() <= index) current_.resize(index + 1);
    ImageSection& section = current_[index];
    if (isWhole(index)) {
        // Starts from what this step has already written, if anything, so several ranges in one
        // step add up. It works on a copy, because writeWhole may release the number these bytes
        // came from.
        ImageSection bytes = wholes_.bytes(wholeChanged_ ? stepWhole_ : currentWhole());
        if (bytes.size() < offset + size) bytes.resize(offset + size);
        std::memcpy(bytes.data() + offset, data, size);
        writeWhole(bytes);
        return;
    }
    // A range that runs past the end, or a section that ends inside a word, goes through
    // writeSection on a full copy, which also logs the new size. Below this point all words
    // touched lie inside the section.
    if (offset + size > section.size() || section.size() % kWordBytes != 0) {
        ImageSection grown = section;
        if (grown.size() < offset + size) grown.resize(offset + size);
        std::memcpy(grown.data() + offset, data, size);
        writeSection(index, grown);
        return;
    }
    if (offset % kWordBytes == 0 && size % kWordBytes == 0) {
        compareWords(index, offset / kWordBytes, (offset + size) / kWordBytes, data);
        return;
    }
    // Merges the new bytes into the words they touch. For offset 6 and size 4, word 0 takes data
    // bytes 0 and 1 at its bytes 6 and 7, and word 1 takes data bytes 2 and 3 at its start.
    const std::size_t end = offset + size;
    for (std::size_t w = offset / kWordBytes; w * kWordBytes < end; ++w) {
        const std::size_t from = std::max(offset, w * kWordBytes);
        const std::size_t to = std::min(end, (w + 1) * kWordBytes);
        std::uint64_t before, after;
        std::memcpy(&before, section.data() + w * kWordBytes, kWordBytes);
        after = before;
        std::memcpy(reinterpret_cast<std::uint8_t*>(&after) + (from - w * kWordBytes), data + (from - offset), to - from);
        if (before == after) continue;
        logChange(index, w, before, after);
        setWord(section, w, after);
    }
}

bool Timeline::endStep(std::string sideRecord) {
    // An empty text is passed as null, unlike in endSpanningStep, which passes its text even when
    // empty.
    return finishStep(sideRecord.empty() ? nullptr : &sideRecord);
}

void Timeline::endSpanningStep(std::string sideRecord, std::uint32_t inner, std::shared_ptr<const void> replay,
                               bool hidden) {
    // The span fields carry the extra values to keepSideRecord, so they are set before finishStep
    // and cleared after it; otherwise the next plain side record would inherit them.
    spanInner_ = inner;
    spanHidden_ = hidden;
    spanReplay_ = std::move(replay);
    finishStep(&sideRecord);
    spanInner_ = 0;
    spanHidden_ = false;
    spanReplay_.reset();
}

bool Timeline::hiddenAt(std::size_t position) const {
    // Asks about the step that led to the position; the start has none and is not hidden.
    return position > 0 && steps_[position - 1].hasSide && sideOf(position - 1).hidden;
}

void Timeline::keepSideRecord(Step& step, std::string&& text) {
    step.hasSide = true;
    // innerUpTo is a running total over the side records, so a sum up to any step needs one
    // lookup. With 10 before, a step of 4 inner positions gives 14, or 13 if it is hidden. With no
    // records left, the total goes on from innerDropped_.
    const std::uint64_t before = sides_.empty() ? innerDropped_ : sides_.back().innerUpTo;
    const std::uint64_t upTo = before + spanInner_ - (spanHidden_ ? 1 : 0);
    sides_.push_back({stepNumber(steps_.size()), spanInner_, upTo, spanHidden_, std::move(text), std::move(spanReplay_)});
    bytes_ += sideBytes(sides_.back());
}

std::uint32_t Timeline::innerPositionsOf(std::size_t index) const {
    return steps_[index].hasSide ? sideOf(index).inner : 0;
}

const void* Timeline::replayOf(std::size_t index) const {
    // The pointer is borrowed from the side record's shared_ptr and is good while that record or
    // another owner keeps the object.
    return steps_[index].hasSide ? sideOf(index).replay.get() : nullptr;
}

const std::string& Timeline::sideRecordOf(std::size_t index) const {
    static const std::string kNone;
    return steps_[index].hasSide ? sideOf(index).text : kNone;
}

std::uint64_t Timeline::innerPositionsBefore(std::size_t position) const {
    // The record just before the first one at or after `position` holds the total. With records at
    // steps 2 and 5 totalling 3 and 7, position 4 gives 3, position 6 gives 7 and position 2 gives
    // innerDropped_. Dropped steps stay counted.
    const std::size_t side = firstSideFrom(position);
    return side == 0 ? innerDropped_ : sides_[side - 1].innerUpTo;
}

void Timeline::keepWithinBudget() {
    while (bytesUsed() > budget_ && steps_.size() > 1) dropOldestStep();
    // Dropping shifts position_ and may replace the checkpoint's tag and whole number, so the
    // cached values are taken again.
    moved();
}

void Timeline::dropNewerSteps() {
    // Goes from the newest step back, so its entries are the tails of changes_ and sizes_ and its
    // side record is the last one. The step's size is subtracted while those can still be read.
    // The position stays put, so the cached values remain right.
    while (steps_.size() > position_) {
        const std::size_t index = steps_.size() - 1;
        const Step& last = steps_[index];
        bytes_ -= bytesOf(changeCountOf(index), sizeCountOf(index), last.hasSide ? &sides_.back() : nullptr);
        changes_.resize_down(indexIn(last.firstChange, changesBase_));
        sizes_.resize_down(indexIn(last.firstSize, sizesBase_));
        if (last.hasSide) sides_.pop_back();
        if (wholeSection_ != kNoSection) wholes_.release(last.whole);
        steps_.pop_back();
    }
}

// The checkpoint moves one step on: it becomes the image after the oldest step.
void Timeline::dropOldestStep() {
    const Step& oldest = steps_.front();
    // Must run first, while the oldest step's entries are still at index 0.
    apply(0, Direction::forward, checkpoint_);
    checkpointTag_ = oldest.tag;
    // The step's hold on its bytes of the section kept whole passes to the
    // checkpoint.
    if (wholeSection_ != kNoSection) {
        wholes_.release(checkpointWhole_);
        checkpointWhole_ = oldest.whole;
    }
    const std::size_t changeCount = changeCountOf(0);
    const std::size_t sizeCount = sizeCountOf(0);
    bytes_ -= bytesOf(changeCount, sizeCount, oldest.hasSide ? &sides_.front() : nullptr);
    changes_.drop_front(changeCount);
    sizes_.drop_front(sizeCount);
    // Steps keep their first entry as a number counted across dropped ones, so the bases move and
    // the steps are not rewritten. With a base of 30, first change 50 is found at index 20.
    changesBase_ += changeCount;
    sizesBase_ += sizeCount;
    if (oldest.hasSide) {
        innerDropped_ = sides_.front().innerUpTo;
        sides_.pop_front();
    }
    steps_.pop_front();
    ++dropped_;
    if (position_ > 0) --position_;
}

// Sections are first widened to hold every size they pass through, then the
// changed bits of the words are flipped (in either direction, in any order),
// then each section takes the size of the side arrived at.
void Timeline::apply(std::size_t stepIndex, Direction direction, StateImage& image) const {
    const Step& step = steps_[stepIndex];
    const bool forward = direction == Direction::forward;
    const std::size_t sizes = indexIn(step.firstSize, sizesBase_);
    const std::size_t changes = indexIn(step.firstChange, changesBase_);
    const std::size_t sizeCount = sizeCountOf(stepIndex);
    const std::size_t changeCount = changeCountOf(stepIndex);
    for (std::size_t k = 0; k < sizeCount; ++k) {
        const SectionSize& size = sizes_[sizes + k];
        if (image.size() <= size.section) image.resize(size.section + 1);
        ImageSection& section = image[size.section];
        section.resize(std::max(section.size(), wordsIn(std::max(size.before, size.after)) * kWordBytes));
    }
    auto put = [&](const WordChange& change) {
        if (image.size() <= change.section) image.resize(change.section + 1);
        ImageSection& section = image[change.section];
        if (section.size() < (change.word + 1) * kWordBytes) section.resize((change.word + 1) * kWordBytes);
        // The log holds the bits that differ, so the same flip turns the old word into the new one
        // and the new one into the old.
        setWord(section, change.word, wordAt(section, change.word) ^ change.flipped);
    };
    for (std::size_t k = 0; k < changeCount; ++k) put(changes_[changes + k]);
    // Forward, a section ends at the size its last change gave; backward, at
    // the size before its first.
    std::uint64_t sized = 0;
    // If a step took a section from 8 to 24 bytes and then to 16, forward meets the second entry
    // first and ends at 16, while backward meets the first and ends at 8. `sized` makes later
    // entries of that section pass.
    for (std::size_t k = 0; k < sizeCount; ++k) {
        const SectionSize& size = sizes_[sizes + (forward ? sizeCount - 1 - k : k)];
        const std::uint64_t bit = std::uint64_t{1} << (size.section % 64);
        if (sized & bit) continue;
        sized |= bit;
        image[size.section].resize(forward ? size.after : size.before);
    }
    if (wholeSection_ == kNoSection) return;
    if (image.size() <= wholeSection_) image.resize(wholeSection_ + 1);
    // Going back arrives at the state the step before left, so its number is used, or the
    // checkpoint's for the oldest step.
    const std::uint32_t whole = forward ? step.whole : stepIndex > 0 ? steps_[stepIndex - 1].whole : checkpointWhole_;
    image[wholeSection_] = wholes_.bytes(whole);
}

bool Timeline::stepBack() {
    if (!started_ || position_ == 0) return false;
    // Step p - 1 led to position p, so the position goes down before apply here, while stepForward
    // applies first and then counts up.
    --position_;
    current();
    apply(position_, Direction::backward, current_);
    moved();
    wholeStale_ = false;
    return true;
}

bool Timeline::stepForward() {
    if (!started_ || position_ >= steps_.size()) return false;
    current();
    apply(position_, Direction::forward, current_);
    wholeStale_ = false;
    ++position_;
    moved();
    return true;
}

void Timeline::backToStart() {
    if (!started_) return;
    // The steps are kept, so stepForward can walk through them again from here.
    current_ = checkpoint_;
    wholeStale_ = false;
    position_ = 0;
    moved();
}

const std::string& Timeline::sideRecordOfLastStep() const {
    static const std::string kNone;
    // The last step is the one that led to the current position, which after stepping back is not
    // the newest in the history.
    if (position_ == 0 || !steps_[position_ - 1].hasSide) return kNone;
    return sideOf(position_ - 1).text;
}

// The side records are in the order of their steps.
std::size_t Timeline::firstSideFrom(std::size_t index) const {
    // Binary search for the first side record whose step is at or after `index`; gives
    // sides_.size() when there is none. Records hold step numbers that count dropped steps, hence
    // the conversion with dropped_.
    std::size_t low = 0, high = sides_.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (indexIn(sides_[middle].step, dropped_) < index)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// Valid only for a step with hasSide set, which callers check first; for another step the search
// would land on a later step's record or past the end.
const Timeline::SideRecord& Timeline::sideOf(std::size_t index) const { return sides_[firstSideFrom(index)]; }

}  // namespace vetlan
