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

std::size_t Timeline::Step::bytes() const {
    return sizeof(Step) + changes.capacity() * sizeof(WordChange) + sizes.capacity() * sizeof(SectionSize) +
           side.capacity();
}

void Timeline::clear() {
    started_ = false;
    checkpoint_.clear();
    current_.clear();
    steps_.clear();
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

// Equal words are passed over a block at a time: most of a line's image is
// what the line before left.
void Timeline::diffSection(std::uint32_t index, const ImageSection& from, const ImageSection& to, Step& step) {
    const std::size_t common = std::min(from.size(), to.size());
    if (from.size() == to.size() && std::memcmp(from.data(), to.data(), common) == 0) return;
    const std::size_t words = wordsIn(std::max(from.size(), to.size()));
    for (std::size_t w = 0; w < words; ++w) {
        const std::uint64_t before = wordAt(from, w), after = wordAt(to, w);
        if (before != after)
            step.changes.push_back({index, static_cast<std::uint32_t>(w), before, after});
    }
    if (from.size() != to.size())
        step.sizes.push_back(
            {index, static_cast<std::uint32_t>(from.size()), static_cast<std::uint32_t>(to.size())});
}

bool Timeline::record(const StateImage& image, std::string sideRecord) {
    if (!started_) {
        start(image);
        return false;
    }
    Step step;
    const std::size_t sections = std::max(current_.size(), image.size());
    static const ImageSection kEmpty;
    for (std::size_t s = 0; s < sections; ++s)
        diffSection(static_cast<std::uint32_t>(s), s < current_.size() ? current_[s] : kEmpty,
                    s < image.size() ? image[s] : kEmpty, step);
    if (step.changes.empty() && step.sizes.empty() && sideRecord.empty()) return false;
    dropNewerSteps();
    step.side = std::move(sideRecord);
    step.changes.shrink_to_fit();
    bytes_ += step.bytes();
    steps_.push_back(std::move(step));
    current_ = image;
    position_ = steps_.size();
    while (bytes_ > budget_ && steps_.size() > 1) dropOldestStep();
    return true;
}

void Timeline::dropNewerSteps() {
    while (steps_.size() > position_) {
        bytes_ -= steps_.back().bytes();
        steps_.pop_back();
    }
}

// The checkpoint moves one step on: it becomes the image after the oldest step.
void Timeline::dropOldestStep() {
    apply(steps_.front(), Direction::forward, checkpoint_);
    bytes_ -= steps_.front().bytes();
    steps_.pop_front();
    ++dropped_;
    if (position_ > 0) --position_;
}

// Sections are first widened to hold both sizes, then the words are written,
// then the section takes the size of the side arrived at.
void Timeline::apply(const Step& step, Direction direction, StateImage& image) {
    const bool forward = direction == Direction::forward;
    for (const SectionSize& size : step.sizes) {
        if (image.size() <= size.section) image.resize(size.section + 1);
        image[size.section].resize(wordsIn(std::max(size.before, size.after)) * kWordBytes);
    }
    for (const WordChange& change : step.changes) {
        if (image.size() <= change.section) image.resize(change.section + 1);
        ImageSection& section = image[change.section];
        if (section.size() < (change.word + 1) * kWordBytes) section.resize((change.word + 1) * kWordBytes);
        setWord(section, change.word, forward ? change.after : change.before);
    }
    for (const SectionSize& size : step.sizes) image[size.section].resize(forward ? size.after : size.before);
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
