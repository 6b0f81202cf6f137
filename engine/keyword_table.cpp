/*
 * Names are appended unsorted; sortKeywords then orders them and records an index range per first
 * letter. findKeyword scans that range for words starting A to Z and uses binary search for the
 * rest. Adding a name makes order and ranges stale until the next sort.
 */
#include "engine/keyword_table.h"

#include <algorithm>

namespace vetlan {

void KeywordTable::addKeyword(std::string_view name, TokenCode code) {
    if (count_ == kCapacity) return;
    Entry& added = entries_[static_cast<std::size_t>(count_++)];
    added.name.assign(name);
    added.code = code;
}

void KeywordTable::sortKeywords() {
    std::sort(entries_.begin(), entries_.begin() + count_,
              [](const Entry& a, const Entry& b) { return a.name.view() < b.name.view(); });
    // Sorted, the names with one first letter stand together.
    firstWithLetter_.fill(0);
    lastWithLetter_.fill(-1);
    // Walking down, the first hit on a letter is its last index and the final overwrite its first:
    // names at 3, 4, 5 give last 5, first 3.
    for (int i = count_; i >= 1; --i) {
        const std::string_view name = entry(i).name.view();
        if (name.empty() || name[0] < 'A' || name[0] > 'Z') continue;
        const auto letter = static_cast<std::size_t>(name[0] - 'A');
        firstWithLetter_[letter] = i;
        if (lastWithLetter_[letter] < 0) lastWithLetter_[letter] = i;
    }
}

int KeywordTable::findKeyword(std::string_view word) const {
    // Stored names are cut likewise, so WRITELNX finds WRITELN.
    word = word.substr(0, kNameLength);
    // The lexer asks for every word, most of them variables: a word's first
    // letter leaves a handful of names to compare.
    if (!word.empty() && word[0] >= 'A' && word[0] <= 'Z') {
        const auto letter = static_cast<std::size_t>(word[0] - 'A');
        for (int i = firstWithLetter_[letter]; i <= lastWithLetter_[letter]; ++i)
            if (entry(i).name.view() == word) return i;
        return 0;
    }
    // An empty table gives high 0, so the loop is skipped.
    int low = 1;
    int high = count_;
    while (low <= high) {
        int middle = (low + high) / 2;
        std::string_view name = entry(middle).name.view();
        if (name == word) return middle;
        if (name < word)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return 0;
}

}  // namespace vetlan
