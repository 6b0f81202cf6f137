#include "runtime/timeline.h"

#include <algorithm>
#include <cstring>

namespace vetlan {

namespace {

constexpr std::size_t kWordBytes = 8;

std::uint64_t wordAt(const ImageSection& section, std::size_t word) {
    std::uint64_t value = 0;
    const std::size_t at = word * kWordBytes;
    if (at < section.size()) std::memcpy(&value, section.data() + at, std::min(kWordBytes, section.size() - at));
    return value;
}

void setWord(ImageSection& section, std::size_t word, std::uint64_t value) {
    std::memcpy(section.data() + word * kWordBytes, &value, kWordBytes);
}

std::size_t wordsIn(std::size_t bytes) { return (bytes + kWordBytes - 1) / kWordBytes; }

}  // namespace

void Timeline::clear() {
    started_ = false;
    checkpoint_.clear();
    current_.clear();
    steps_.clear();
    changes_.clear();
    sizes_.clear();
    changesBase_ = sizesBase_ = 0;
    position_ = 0;
    dropped_ = 0;
    bytes_ = 0;
}

void Timeline::start(const StateImage& image) {
    clear();
    started_ = true;
    checkpoint_ = image;
    current_ = image;
}

// Most of a line's image is what the line before left: equal sections are
// passed over by one comparison, and within a changed one the words are
// compared in a plain loop.
void Timeline::diffSection(std::uint32_t index, const ImageSection& from, const ImageSection& to, Scratch& step) {
    const std::size_t common = std::min(from.size(), to.size());
    // A section of one word, as the execution line's, is compared as a word.
    if (from.size() == kWordBytes && to.size() == kWordBytes) {
        std::uint64_t before, after;
        std::memcpy(&before, from.data(), kWordBytes);
        std::memcpy(&after, to.data(), kWordBytes);
        if (before != after) step.changes.push_back({index, 0, before, after});
        return;
    }
    if (from.size() == to.size() && std::memcmp(from.data(), to.data(), common) == 0) return;
    const std::size_t commonWords = common / kWordBytes;
    diffWords(index, from, to, 0, commonWords, step);
    const std::size_t words = wordsIn(std::max(from.size(), to.size()));
    for (std::size_t tail = commonWords; tail < words; ++tail) {
        const std::uint64_t before = wordAt(from, tail), after = wordAt(to, tail);
        if (before != after) step.changes.push_back({index, static_cast<std::uint32_t>(tail), before, after});
    }
    if (from.size() != to.size())
        step.sizes.push_back(
            {index, static_cast<std::uint32_t>(from.size()), static_cast<std::uint32_t>(to.size())});
}

// Words first..end of two sections of at least that size. Four words at a
// time are tested together; only a block that differs is looked at word by word.
void Timeline::diffWords(std::uint32_t index, const ImageSection& from, const ImageSection& to, std::size_t first,
                         std::size_t end, Scratch& step) {
    constexpr std::size_t kBlock = 4;
    const std::uint8_t* a = from.data();
    const std::uint8_t* b = to.data();
    std::size_t w = first;
    for (; w + kBlock <= end; w += kBlock) {
        std::uint64_t x[kBlock], y[kBlock];
        std::memcpy(x, a + w * kWordBytes, sizeof x);
        std::memcpy(y, b + w * kWordBytes, sizeof y);
        if (((x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2]) | (x[3] ^ y[3])) == 0) continue;
        for (std::size_t k = 0; k < kBlock; ++k)
            if (x[k] != y[k]) step.changes.push_back({index, static_cast<std::uint32_t>(w + k), x[k], y[k]});
    }
    for (; w < end; ++w) {
        std::uint64_t before, after;
        std::memcpy(&before, a + w * kWordBytes, kWordBytes);
        std::memcpy(&after, b + w * kWordBytes, kWordBytes);
        if (before != after) step.changes.push_back({index, static_cast<std::uint32_t>(w), before, after});
    }
}

bool Timeline::record(const StateImage& image, std::string sideRecord, const Hints* hints) {
    if (!started_) {
        start(image);
        return false;
    }
    if (steps_.size() > position_) dropNewerSteps();
    // The scratch step keeps its storage from line to line.
    scratch_.changes.clear();
    scratch_.sizes.clear();
    if (current_.size() < image.size()) current_.resize(image.size());
    const std::uint32_t written = hints ? hints->writtenSections : ~0u;
    const std::size_t sectionCount = image.size();
    for (std::size_t s = 0; s < sectionCount; ++s) {
        if (s < 32 && !(written >> s & 1u)) continue;
        const auto index = static_cast<std::uint32_t>(s);
        const std::size_t changesBefore = scratch_.changes.size(), sizesBefore = scratch_.sizes.size();
        const bool sameSize = current_[s].size() == image[s].size();
        if (hints && s < hints->ranges.size() && !hints->ranges[s].empty() && sameSize) {
            for (const ByteRange& r : hints->ranges[s])
                diffWords(index, current_[s], image[s], r.from / kWordBytes,
                          std::min(wordsIn(r.to), image[s].size() / kWordBytes), scratch_);
        } else {
            diffSection(index, current_[s], image[s], scratch_);
        }
        if (scratch_.sizes.size() != sizesBefore) {
            current_[s] = image[s];
        } else {
            for (std::size_t c = changesBefore; c < scratch_.changes.size(); ++c)
                setWord(current_[s], scratch_.changes[c].word, scratch_.changes[c].after);
        }
    }
    if (scratch_.changes.empty() && scratch_.sizes.empty() && sideRecord.empty()) return false;
    Step step;
    step.firstChange = changesBase_ + changes_.size();
    step.changeCount = static_cast<std::uint32_t>(scratch_.changes.size());
    step.firstSize = sizesBase_ + sizes_.size();
    step.sizeCount = static_cast<std::uint32_t>(scratch_.sizes.size());
    // A step changes a few words: they are appended one by one, cheaper than
    // a range insert into the deque.
    for (const WordChange& change : scratch_.changes) changes_.push_back(change);
    for (const SectionSize& size : scratch_.sizes) sizes_.push_back(size);
    step.side = std::move(sideRecord);
    bytes_ += step.bytes();
    steps_.push_back(std::move(step));
    position_ = steps_.size();
    while (bytes_ > budget_ && steps_.size() > 1) dropOldestStep();
    return true;
}

void Timeline::dropNewerSteps() {
    while (steps_.size() > position_) {
        const Step& last = steps_.back();
        changes_.resize(last.firstChange - changesBase_);
        sizes_.resize(last.firstSize - sizesBase_);
        bytes_ -= last.bytes();
        steps_.pop_back();
    }
}

// The checkpoint moves one step on: it becomes the image after the oldest step.
void Timeline::dropOldestStep() {
    const Step& oldest = steps_.front();
    apply(oldest, Direction::forward, checkpoint_);
    changes_.erase(changes_.begin(), changes_.begin() + static_cast<std::ptrdiff_t>(oldest.changeCount));
    sizes_.erase(sizes_.begin(), sizes_.begin() + static_cast<std::ptrdiff_t>(oldest.sizeCount));
    changesBase_ += oldest.changeCount;
    sizesBase_ += oldest.sizeCount;
    bytes_ -= oldest.bytes();
    steps_.pop_front();
    ++dropped_;
    if (position_ > 0) --position_;
}

// Sections are first widened to hold both sizes, then the words are written,
// then the section takes the size of the side arrived at.
void Timeline::apply(const Step& step, Direction direction, StateImage& image) const {
    const bool forward = direction == Direction::forward;
    const auto sizes = sizes_.begin() + static_cast<std::ptrdiff_t>(step.firstSize - sizesBase_);
    const auto changes = changes_.begin() + static_cast<std::ptrdiff_t>(step.firstChange - changesBase_);
    for (auto size = sizes; size != sizes + step.sizeCount; ++size) {
        if (image.size() <= size->section) image.resize(size->section + 1);
        image[size->section].resize(wordsIn(std::max(size->before, size->after)) * kWordBytes);
    }
    for (auto change = changes; change != changes + step.changeCount; ++change) {
        if (image.size() <= change->section) image.resize(change->section + 1);
        ImageSection& section = image[change->section];
        if (section.size() < (change->word + 1) * kWordBytes) section.resize((change->word + 1) * kWordBytes);
        setWord(section, change->word, forward ? change->after : change->before);
    }
    for (auto size = sizes; size != sizes + step.sizeCount; ++size)
        image[size->section].resize(forward ? size->after : size->before);
}

bool Timeline::stepBack() {
    if (!started_ || position_ == 0) return false;
    --position_;
    apply(steps_[position_], Direction::backward, current_);
    return true;
}

bool Timeline::stepForward() {
    if (!started_ || position_ >= steps_.size()) return false;
    apply(steps_[position_], Direction::forward, current_);
    ++position_;
    return true;
}

void Timeline::backToStart() {
    if (!started_) return;
    current_ = checkpoint_;
    position_ = 0;
}

const std::string& Timeline::sideRecordOfLastStep() const {
    static const std::string kNone;
    return position_ == 0 ? kNone : steps_[position_ - 1].side;
}

}  // namespace vetlan
