#include "shell/menu_box.h"

#include <algorithm>
#include <string>

#include "gfx/drawing_kit.h"
#include "platform/event_source.h"
#include "shell/menu_bar.h"

namespace vetlan {

namespace {

constexpr char kSubMenuMark = '\x10';  // a right-pointing triangle
constexpr int kMinimumColumns = 10;

bool showsParam(const MenuItem& item) { return item.command != 0 && !item.param.empty(); }

// Where the box lies: hanging one pixel below its corner, moved left or up to
// stay inside the limit, and never off the top or left of the screen.
Rect placeInside(BoxCorner corner, int width, int height, int limitX, int limitY) {
    int x1 = corner.x, y1 = corner.y + 1;
    if (x1 + width > limitX) x1 = limitX - width;
    if (y1 + height > limitY) y1 = limitY - height;
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    // The far corner is one row up from the computed size.
    return {x1, y1, width, height - 1};
}

}  // namespace

int MenuBox::widthFor(const Menu& menu) {
    int columns = kMinimumColumns;
    for (const MenuItem* p = menu.items.get(); p != nullptr; p = p->next.get()) {
        if (!p->named()) continue;
        int length = static_cast<int>(visibleLength(p->name)) + 6;
        if (p->command == 0)
            length += 3;
        else if (showsParam(*p))
            length += static_cast<int>(p->param.size()) + 2;
        columns = std::max(columns, length);
    }
    return 8 * columns + 3;
}

int MenuBox::heightFor(const Menu& menu) {
    int height = 1 + 3;
    for (const MenuItem* p = menu.items.get(); p != nullptr; p = p->next.get())
        height += p->named() ? kItemHeight : kSeparatorHeight;
    return height;
}

MenuBox::MenuBox(WindowContext& context, MenuBar& bar, MenuView* parentMenu_, Menu& menu_, BoxCorner corner,
                 int limitX, int limitY, int openingTitleIndex_)
    : MenuView(context, bar, parentMenu_, menu_,
               placeInside(corner, widthFor(menu_), heightFor(menu_), limitX, limitY)),
      openingTitleIndex(openingTitleIndex_) {}

MenuBox::~MenuBox() = default;

void MenuBox::done() { restoreBackground(); }

Rect MenuBox::getBounds() const { return bounds; }

Rect MenuBox::getItemRect(const MenuItem* item) const {
    int y = bounds.y + 2;
    for (const MenuItem* p = menu.items.get(); p != nullptr; p = p->next.get()) {
        const int height = p->named() ? kItemHeight : kSeparatorHeight;
        if (p == item) return {bounds.x + 2, y, bounds.width - 4, height - 1};
        y += height;
    }
    return {0, 0, -1, -1};
}

// The first drawing saves the screen under the box and either copies the
// box's cached picture or draws the frame and every entry (and caches that
// picture); every drawing then repaints the item highlighted before and the
// current one.
void MenuBox::draw() {
    PointerHidden hidden(context_.input);
    if (!drawnOnce_) {
        saveBackground(bounds);
        if (MenuImageCache::Entry* cached = bar_.cache().find(openingTitleIndex)) {
            context_.device.putImage(cached->x, cached->y, *cached->image, PutMode::copy);
        } else {
            drawAllEntries();
            bar_.cache().capture(openingTitleIndex, context_.device, bounds);
        }
        drawnOnce_ = true;
        lastDrawn = current;
    }
    if (lastDrawn != nullptr && lastDrawn != current) drawItem(lastDrawn, false);
    if (current != nullptr) {
        drawItem(current, true);
        lastDrawn = current;
    }
}

void MenuBox::drawAllEntries() {
    context_.kit.drawRaisedBox(bounds.x, bounds.y, bounds.x + bounds.width, bounds.y + bounds.height);
    for (const MenuItem* p = menu.items.get(); p != nullptr; p = p->next.get()) {
        if (p->named())
            drawItem(p, false);
        else
            drawSeparator(getItemRect(p).y);
    }
}

void MenuBox::drawSeparator(int y) {
    DrawingKit& kit = context_.kit;
    const int x1 = bounds.x + 2, x2 = bounds.x + bounds.width - 2;
    kit.fillRect(x1, y, x2, y + kSeparatorHeight - 1, kMenuPaper);
    kit.drawHorizontalRun(y + 2, bounds.x + 4, bounds.width - 9, 0);
    kit.drawHorizontalRun(y + 3, bounds.x + 4, bounds.width - 9, 15);
}

// The name, blanks, and the right-hand text at the right end; a submenu item
// ends in a triangle.
void MenuBox::drawItem(const MenuItem* item, bool highlighted) {
    if (!item->named()) return;
    const int columns = textColumns();
    const std::string param = showsParam(*item) ? item->param : std::string{};
    std::string text = item->name;
    const int blanks = columns - static_cast<int>(visibleLength(item->name)) - static_cast<int>(param.size());
    text.append(static_cast<std::size_t>(std::max(blanks, 0)), ' ');
    text += param;
    if (item->opensSubMenu()) text.back() = kSubMenuMark;
    const std::string label = (" " + text + " ").substr(0, kMaxLabel);
    context_.kit.drawHotkeyLabel(bounds.x + 2, getItemRect(item).y, label, highlighted ? kCurrentText : kMenuText,
                                 highlighted ? kCurrentPaper : kMenuPaper);
}

}  // namespace vetlan
