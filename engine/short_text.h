#pragma once
// A string of at most N bytes kept inside its owner, like the length-prefixed
// strings of the engine's tables: assigning cuts the text to N bytes and never
// allocates, so the lexer and the compiler can fill them while a program runs.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace vetlan {

template <std::size_t N>
class ShortText {
public:
    static constexpr std::size_t kCapacity = N;

    constexpr ShortText() = default;
    constexpr ShortText(std::string_view text) { assign(text); }  // NOLINT: cut like an assignment

    constexpr void assign(std::string_view text) {
        length_ = text.size() < N ? text.size() : N;
        std::copy_n(text.data(), length_, bytes_.data());
    }
    constexpr void clear() { length_ = 0; }
    // Appends one byte; false (and no change) when the text is full.
    constexpr bool append(char c) {
        if (length_ == N) return false;
        bytes_[length_++] = c;
        return true;
    }

    constexpr std::string_view view() const { return {bytes_.data(), length_}; }
    constexpr std::size_t size() const { return length_; }
    constexpr bool empty() const { return length_ == 0; }
    constexpr char operator[](std::size_t i) const { return bytes_[i]; }

    friend constexpr bool operator==(const ShortText& a, const ShortText& b) { return a.view() == b.view(); }

private:
    std::array<char, N> bytes_{};
    std::size_t length_ = 0;  // 0..N
};

}  // namespace vetlan
