#pragma once
// A state image: everything the timeline restores, as a few sections of bytes.
// Each section is written field by field (never as a raw struct, whose padding
// would differ between copies) and padded to whole 8-byte words, so that two
// images compare and differ word by word.

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace vetlan {

using ImageSection = std::vector<std::uint8_t>;
using StateImage = std::vector<ImageSection>;

// Writes fields into one section: from its start, replacing what it held, or
// over the bytes at `offset`, to patch a record in place.
class ImageWriter {
public:
    explicit ImageWriter(ImageSection& out) : out_(out) { out_.clear(); }
    ImageWriter(ImageSection& out, std::size_t offset) : out_(out), at_(offset) {}

    void u8(std::uint32_t v) {
        if (at_ < out_.size()) out_[at_] = static_cast<std::uint8_t>(v);
        else out_.push_back(static_cast<std::uint8_t>(v));
        ++at_;
    }
    void u16(std::uint32_t v) {
        u8(v & 0xFF);
        u8(v >> 8 & 0xFF);
    }
    void u32(std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    // At most 255 bytes, after a length byte.
    void text(std::string_view s) {
        const std::size_t n = s.size() < 255 ? s.size() : 255;
        u8(static_cast<std::uint32_t>(n));
        bytes(s.data(), n);
    }
    void bytes(const void* data, std::size_t n) {
        if (n == 0) return;
        if (at_ + n > out_.size()) out_.resize(at_ + n);
        std::memcpy(out_.data() + at_, data, n);
        at_ += n;
    }
    // The section ends here, padded to whole words.
    void finish() {
        const std::size_t padded = (at_ + 7) / 8 * 8;
        out_.resize(padded);
        if (padded > at_) std::memset(out_.data() + at_, 0, padded - at_);
    }

private:
    ImageSection& out_;
    std::size_t at_ = 0;
};

// Reads a section back in the order it was written. Reading past the end
// gives zeros and marks the reader as failed, so a damaged section cannot
// reach outside its bytes.
class ImageReader {
public:
    explicit ImageReader(const ImageSection& in) : in_(in) {}

    std::uint32_t u8() {
        if (at_ >= in_.size()) {
            failed_ = true;
            return 0;
        }
        return in_[at_++];
    }
    std::uint32_t u16() {
        const std::uint32_t low = u8();
        return low | u8() << 8;
    }
    std::uint32_t u32() {
        const std::uint32_t low = u16();
        return low | u16() << 16;
    }
    std::string_view text() {
        const std::size_t n = u8();
        if (at_ + n > in_.size()) {
            failed_ = true;
            return {};
        }
        std::string_view s(reinterpret_cast<const char*>(in_.data() + at_), n);
        at_ += n;
        return s;
    }
    void bytes(void* data, std::size_t n) {
        if (at_ + n > in_.size()) {
            failed_ = true;
            std::memset(data, 0, n);
            return;
        }
        std::memcpy(data, in_.data() + at_, n);
        at_ += n;
    }
    bool failed() const { return failed_; }

private:
    const ImageSection& in_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

}  // namespace vetlan
