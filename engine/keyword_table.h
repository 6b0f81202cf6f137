#pragma once
// The reserved words: names of up to 7 characters with their token codes,
// filled once by addKeyword, sorted once by sortKeywords and then searched by
// findKeyword with a binary search. The order is plain byte order of the
// upper-case names, a name before every longer name that begins with it.

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/short_text.h"
#include "engine/token_code.h"

namespace vetlan {

class KeywordTable {
public:
    static constexpr int kCapacity = 66;
    static constexpr std::size_t kNameLength = 7;

    struct Entry {
        ShortText<kNameLength> name;  // upper case, cut to 7 characters
        TokenCode code = tkInvalid;
    };

    // Appends an entry, its name cut to 7 characters; a full table takes no more.
    void addKeyword(std::string_view name, TokenCode code);
    // Sorts the entries by name, each code moving with its name.
    void sortKeywords();
    // The 1-based index of the entry named `word` (cut to 7 characters first),
    // or 0. Only valid once the table is sorted.
    int findKeyword(std::string_view word) const;

    int count() const { return count_; }
    // Entry 1..count.
    const Entry& entry(int index) const { return entries_[static_cast<std::size_t>(index - 1)]; }

private:
    std::array<Entry, kCapacity> entries_{};
    int count_ = 0;  // 0..66
    // For each letter A..Z, the entries whose names start with it (first > last: none).
    std::array<int, 26> firstWithLetter_{};
    std::array<int, 26> lastWithLetter_ = [] {
        std::array<int, 26> none{};
        none.fill(-1);
        return none;
    }();
};

}  // namespace vetlan
