#pragma once
// The menu tree: items chained by `next`, each either a command with the text
// shown at its right, a submenu, or a separator, and the menus that hold them.
// Names are code page 866; a pair of tildes marks the hot letter.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vetlan {

struct Menu;

struct MenuItem {
    std::unique_ptr<MenuItem> next;  // the following entry of the same menu; null at the end
    std::string name;                // "~Ф~айл"; empty for a separator
    std::uint16_t command = 0;       // command number; 0 for a submenu item and a separator
    bool disabled = false;           // never chosen, never found by letter or key code
    std::uint16_t keyCode = 0;       // scan code x 256 + character that chooses it anywhere; 0: none
    std::uint16_t helpContext = 0;   // always 0 here
    std::string param;               // right-hand text of a command item: key name or switch state
    std::unique_ptr<Menu> subMenu;   // the box a submenu item opens; null otherwise

    bool named() const { return !name.empty(); }
    bool opensSubMenu() const { return named() && command == 0 && subMenu != nullptr; }
};

struct Menu {
    std::unique_ptr<MenuItem> items;  // first entry
    MenuItem* defaultItem = nullptr;  // current when the menu last closed; initially the first item
};

// The name as drawn: without its tildes.
std::string_view::size_type visibleLength(std::string_view name);

// The character after the first tilde, or 0 when the name has none.
char hotLetter(std::string_view name);

// Depth-first over the whole tree from `items`, descending into every submenu:
// the first enabled item whose command is `command`, or null.
MenuItem* findMenuItem(MenuItem* items, std::uint16_t command);

// Depth-first likewise: the first enabled item whose non-zero key code is
// `keyCode`, or null.
MenuItem* findMenuItemByKey(MenuItem* items, std::uint16_t keyCode);

}  // namespace vetlan
