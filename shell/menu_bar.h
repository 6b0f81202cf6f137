#pragma once
// The menu bar across the top of the desktop, under the banner: the titles of
// the pull-down menus. It owns the menu tree, the pictures of its boxes and the
// one-event slot through which a box hands a key back to the view that opened
// it. F10 opens it; a command chosen is left for the next main-loop turn.

#include <memory>
#include <optional>

#include "shell/menu_image_cache.h"
#include "shell/menu_view.h"

namespace vetlan {

class MenuBar final : public MenuView {
public:
    static constexpr int kTop = 23;     // the bar's top row; its bottom is kTop + 13
    static constexpr int kHeight = 13;  // pixels to the far corner
    static constexpr int kInset = 4;    // pixels from either side of the screen

    // Takes the whole tree; spans the screen from 4 pixels in on either side.
    MenuBar(WindowContext& context, std::unique_ptr<Menu> tree);
    ~MenuBar() override;

    void done() override;
    void draw() override;
    // evCommand 2010 opens the menu; the event is then consumed.
    void handleEvent(Event& event) override;
    Rect getItemRect(const MenuItem* item) const override;

    // The bar starts on its first title; the mouse pointer shows while the menu
    // is open; a command chosen becomes the pending command.
    void openMenu();
    // The pointer is on the bar (its titles or the rest of it).
    bool contains(int x, int y) const;

    MenuItem* items() { return tree_ ? tree_->items.get() : nullptr; }
    MenuImageCache& cache() { return cache_; }
    // The event a box hands back to the view that opened it; one at a time.
    std::optional<Event> putBackSlot;
    // A mouse press on the bar that asked for the menu: the bar takes it as its
    // first event, so the title under the pointer opens and follows the button
    // while it is held.
    std::optional<Event> openingPress;

protected:
    void drawItem(const MenuItem* item, bool highlighted) override;

private:
    std::unique_ptr<Menu> tree_;
    MenuImageCache cache_;
    bool drawnOnce_ = false;  // every title and the rest of the bar have been drawn
};

}  // namespace vetlan
