/*
 * Lays out the menu titles, paints them and runs the menu. The menu command reaches openMenu
 * through handleEvent; the inherited execute returns the chosen command, which is posted as
 * pending instead of being carried out here. Painting relies on current and lastDrawn to touch
 * just the titles that changed.
 */
#include "shell/menu_bar.h"

#include <string>

#include "gfx/command.h"
#include "gfx/drawing_kit.h"
#include "gfx/event_slots.h"
#include "platform/event_source.h"

namespace vetlan {

namespace {

// A name of 4 visible characters takes (4 + 2) * 8 = 48 pixels.
int titleWidth(const MenuItem& title) { return static_cast<int>(visibleLength(title.name) + 2) * 8; }

Rect barBounds(const GraphicsDevice& device) {
    // The width is the distance to the far corner: with a largest x of 639 it is 631, so the bar
    // runs from 4 to 635.
    return {MenuBar::kInset, MenuBar::kTop, device.getMaxX() - 2 * MenuBar::kInset, MenuBar::kHeight};
}

}  // namespace

MenuBar::MenuBar(WindowContext& context, std::unique_ptr<Menu> tree)
    : MenuView(context, *this, nullptr, *tree, barBounds(context.device)),
      tree_(std::move(tree)),
      cache_(context.memory) {}

MenuBar::~MenuBar() = default;

void MenuBar::done() {
    cache_.clear();
    // These pointers refer to items of the tree, so they are cleared before the items are freed.
    current = lastDrawn = nullptr;
    menu.defaultItem = nullptr;
    menu.items.reset();
}

void MenuBar::handleEvent(Event& event) {
    if (event.kind != evCommand || event.code != cmMenu) return;
    openMenu();
    context_.events.finishHandling(event);
}

void MenuBar::openMenu() {
    menu.defaultItem = menu.items.get();
    EventSource& input = context_.input;
    input.showMouse();
    const std::uint16_t chosen = execute();
    input.hideMouse();
    // Zero means that nothing was chosen, and then nothing is posted.
    if (chosen != 0) context_.events.postPending(evCommand, chosen);
}

bool MenuBar::contains(int x, int y) const {
    // Both edges count as inside, because width and height reach to the far corner.
    return x >= bounds.x && x <= bounds.x + bounds.width && y >= bounds.y && y <= bounds.y + bounds.height;
}

// Titles are laid out from the bar's left edge, each two characters wider than
// its name.
Rect MenuBar::getItemRect(const MenuItem* item) const {
    int x = bounds.x;
    for (const MenuItem* p = menu.items.get(); p != nullptr; p = p->next.get()) {
        const int width = titleWidth(*p);
        // One less than the step to the next title, so neighbours do not share a column: 48 pixels
        // from x = 4 cover 4 to 51, and the next begins at 52.
        if (p == item) return {x, bounds.y, width - 1, bounds.height};
        x += width;
    }
    // An item that is not a title gets a rectangle whose far corner lies before its near one.
    return {0, 0, -1, -1};
}

// The first drawing paints every title and the rest of the bar; later ones only
// the title highlighted before and the current one.
void MenuBar::draw() {
    PointerHidden hidden(context_.input);
    if (!drawnOnce_) {
        int x = bounds.x;
        for (const MenuItem* p = menu.items.get(); p != nullptr; p = p->next.get()) {
            drawItem(p, p == current);
            x += titleWidth(*p);
        }
        // x now stands just after the last title.
        context_.kit.fillRectGuarded(x, bounds.y, bounds.x + bounds.width, bounds.y + 15, kMenuPaper);
        drawnOnce_ = true;
    } else {
        if (lastDrawn != nullptr && lastDrawn != current) drawItem(lastDrawn, false);
        if (current != nullptr) drawItem(current, true);
    }
    if (current != nullptr) lastDrawn = current;
}

void MenuBar::drawItem(const MenuItem* item, bool highlighted) {
    // The cut is made on the raw name, so its hotkey marks count towards kMaxLabel.
    const std::string label = (" " + item->name + " ").substr(0, kMaxLabel);
    context_.kit.drawHotkeyLabel(getItemRect(item).x, bounds.y, label, highlighted ? kCurrentText : kMenuText,
                                 highlighted ? kCurrentPaper : kMenuPaper);
}

}  // namespace vetlan
