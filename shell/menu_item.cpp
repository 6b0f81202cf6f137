/*
 * Measures menu names and searches the item tree; both lookups share one recursion and return
 * pointers the tree still owns.
 */
#include "shell/menu_item.h"

#include <algorithm>

namespace vetlan {

std::string_view::size_type visibleLength(std::string_view name) {
    // "~F~ile" has 6 characters and 2 tildes, so 4 are visible.
    return name.size() - static_cast<std::string_view::size_type>(std::count(name.begin(), name.end(), '~'));
}

char hotLetter(std::string_view name) {
    const auto tilde = name.find('~');
    // A tilde that ends the name also gives 0.
    return tilde == std::string_view::npos || tilde + 1 >= name.size() ? '\0' : name[tilde + 1];
}

namespace {

template <typename Matches>
MenuItem* findDepthFirst(MenuItem* items, const Matches& matches) {
    for (MenuItem* p = items; p != nullptr; p = p->next.get()) {
        // A submenu item is only descended into, never matched itself.
        if (p->opensSubMenu()) {
            if (MenuItem* found = findDepthFirst(p->subMenu->items.get(), matches)) return found;
        } else if (!p->disabled && matches(*p)) {
            return p;
        }
    }
    return nullptr;
}

}  // namespace

MenuItem* findMenuItem(MenuItem* items, std::uint16_t command) {
    return findDepthFirst(items, [command](const MenuItem& p) { return p.named() && p.command == command; });
}

MenuItem* findMenuItemByKey(MenuItem* items, std::uint16_t keyCode) {
    // Items without a key hold 0, so 0 would match the first of them.
    if (keyCode == 0) return nullptr;
    return findDepthFirst(items, [keyCode](const MenuItem& p) { return p.named() && p.keyCode == keyCode; });
}

}  // namespace vetlan
