#pragma once
// The common part of the menu bar and its pull-down boxes: one modal loop per
// open view that reads the keyboard and the mouse itself, moves the highlight,
// opens the box of a submenu item and returns the command chosen. Views are
// positioned in pixels and drawn with the drawing kit.
//
// A view tells the bar from a box by its height: below 20 pixels it behaves
// like the bar for the mouse press, Enter and the parent-title test; at most 20
// pixels for Up, Down and the Esc put-back. The bar is 13 pixels high, boxes at
// least 19, so the one-item box under "~О~пции" behaves like the bar in both.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "gfx/rect.h"
#include "gfx/window_context.h"
#include "platform/event.h"
#include "platform/graphics_device.h"
#include "shell/menu_item.h"

namespace vetlan {

class MenuBar;
class MenuBox;

class MenuView {
public:
    MenuView(WindowContext& context, MenuBar& bar, MenuView* parentMenu, Menu& menu, Rect bounds);
    virtual ~MenuView();
    MenuView(const MenuView&) = delete;
    MenuView& operator=(const MenuView&) = delete;

    // Slots, in this order.
    virtual void done() = 0;
    virtual void draw() = 0;
    // Runs the view until it is left; the command chosen, or 0.
    virtual std::uint16_t execute();
    virtual void handleEvent(Event& event);
    // Where an entry is drawn (corners included); separators too.
    virtual Rect getItemRect(const MenuItem* item) const = 0;

    Rect bounds;                       // screen pixels; width and height to the far corner
    MenuView* parentMenu;              // the view that opened this one; null for the bar
    Menu& menu;
    MenuItem* current = nullptr;       // the highlighted item; null when none
    MenuItem* lastDrawn = nullptr;     // highlighted at the last drawing; null until the first
    MenuBox* openBox = nullptr;        // the box opened from this view while it runs
    std::unique_ptr<Image> savedImage; // the screen under the view; null when not saved
    int savedX = 0;                    // screen pixels of the saved area's corner
    int savedY = 0;
    std::uint32_t savedSize = 0;       // bytes charged for savedImage

protected:
    // Menu colours: black on light grey, white on blue for the current entry.
    static constexpr int kMenuText = 0;
    static constexpr int kMenuPaper = 7;
    static constexpr int kCurrentText = 15;
    static constexpr int kCurrentPaper = 1;
    static constexpr std::size_t kMaxLabel = 31;  // characters a label is drawn from, tildes included

    // Draws the item in the normal (black on light grey) or the highlighted
    // (white on blue) colours.
    virtual void drawItem(const MenuItem* item, bool highlighted) = 0;
    void saveBackground(const Rect& area);
    void restoreBackground();

    WindowContext& context_;
    MenuBar& bar_;

private:
    enum class Action { nothing, select, leave };

    Event nextEvent();
    Action react(Event& e);
    Action reactToKey(Event& e);
    Action reactToLetter(Event& e);
    Action reactToMouse(const Event& e);
    Action reactToCommand(const Event& e);
    std::uint16_t openSubMenu();

    void stepForward();
    void stepBackward();
    void trackMouse(const Event& e);
    bool mouseInView(const Event& e) const;
    bool mouseInOwner(const Event& e) const;
    bool mouseInMenus(const Event& e) const;
    bool small() const { return bounds.height < 20; }        // the mouse, Enter, the parent-title test
    bool barLike() const { return bounds.height <= 20; }     // Up, Down, the Esc put-back
    void putBack(const Event& e);

    bool autoSelect_ = false;  // a title's box opens as soon as the title is current
    bool mouseActive_ = false; // the pointer has been on an item of this view
    std::uint16_t result_ = 0;
};

// The grey key a control character stands for in the menus (Ctrl-S left,
// Ctrl-D right, Ctrl-E up, Ctrl-X down, ...); other keys unchanged.
std::uint16_t ctrlToArrow(std::uint16_t keyCode);

// The upper-case letter an Alt+letter key carries, as the key types it on the
// Russian layout the menus are written in; 0 for any other key.
char altLetter(std::uint16_t keyCode);

// The corner a box opens at, from the corner its item gives: 15 pixels lower,
// and on screens whose maxX is under 630, 72 pixels further left.
struct BoxCorner {
    int x;  // screen pixels
    int y;
};
BoxCorner placeBox(BoxCorner fromItem, int maxX);

}  // namespace vetlan
