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
}

int KeywordTable::findKeyword(std::string_view word) const {
    word = word.substr(0, kNameLength);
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
