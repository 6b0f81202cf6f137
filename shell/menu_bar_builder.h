#pragma once
// The menu tree of the environment and the bar built from it.

#include <memory>
#include <string_view>

namespace vetlan {

class MenuBar;
struct Menu;
struct WindowContext;

// The menu titles with their full and short forms; the bar shows the full forms
// of rows 1, 2, 4, 6, 7 and 8.
struct MenuTitle {
    std::string_view full;   // "~Ф~айл"
    std::string_view brief;  // "~Ф~ай"
};
const MenuTitle& menuTitle(int row);  // row 1..8

// The whole tree: the bar's titles with their boxes, every menu starting on its
// first item.
std::unique_ptr<Menu> buildMenuTree();

// The bar across the top of the screen with the whole tree.
std::unique_ptr<MenuBar> buildMenuBar(WindowContext& context);

}  // namespace vetlan
