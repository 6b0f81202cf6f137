#pragma once
// A set of token codes, the follow sets of the compiler: a fixed bit set that
// unions and tests membership without allocating.

#include <cstdint>
#include <initializer_list>

#include "engine/token_code.h"

namespace vetlan {

class TokenSet {
public:
    constexpr TokenSet() = default;
    constexpr TokenSet(std::initializer_list<TokenCode> codes) {
        for (TokenCode code : codes) insert(code);
    }

    constexpr bool contains(TokenCode code) const {
        return code < 128 && (words_[code / 64] >> (code % 64) & 1u) != 0;
    }

    constexpr TokenSet operator+(TokenSet other) const {
        TokenSet sum = *this;
        sum.words_[0] |= other.words_[0];
        sum.words_[1] |= other.words_[1];
        return sum;
    }
    constexpr TokenSet operator+(TokenCode code) const {
        TokenSet sum = *this;
        sum.insert(code);
        return sum;
    }

private:
    constexpr void insert(TokenCode code) {
        if (code < 128) words_[code / 64] |= std::uint64_t{1} << (code % 64);
    }

    std::uint64_t words_[2]{};  // bit c of the 128: code c is a member
};

}  // namespace vetlan
