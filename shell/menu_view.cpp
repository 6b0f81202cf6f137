// MenuView: the modal loop every open menu view runs, with the key, mouse and
// command reactions, pointer tracking, the opening of a box, and the saved
// screen area under a view.

#include "shell/menu_view.h"

#include <utility>

#include "gfx/command.h"
#include "gfx/event_slots.h"
#include "platform/event_source.h"
#include "platform/key_table.h"
#include "platform/memory_budget.h"
#include "shell/input_translation.h"
#include "shell/menu_bar.h"
#include "shell/menu_box.h"

namespace vetlan {

namespace {

// The grey keys the menus react to, and the two keys known by character.
constexpr std::uint16_t kGreyLeft = 0x4BE0;
constexpr std::uint16_t kGreyRight = 0x4DE0;
constexpr std::uint16_t kGreyUp = 0x48E0;
constexpr std::uint16_t kGreyDown = 0x50E0;
constexpr std::uint16_t kGreyHome = 0x47E0;
constexpr std::uint16_t kGreyEnd = 0x4FE0;
constexpr std::uint16_t kF10 = 0x4400;
constexpr std::uint16_t kEscKey = 0x011B;
constexpr std::uint8_t kEscChar = 0x1B;
constexpr std::uint8_t kEnterChar = 0x0D;  // Enter, the keypad's Enter, Ctrl-M

struct CtrlArrow {
    std::uint8_t character;  // the control character a Ctrl+letter key types
    std::uint16_t greyKey;   // the key code it stands for
};

// Control keys that move in the menus as the grey keys do.
constexpr CtrlArrow kCtrlArrows[] = {
    {0x13, 0x4BE0},  // Ctrl-S: Left
    {0x04, 0x4DE0},  // Ctrl-D: Right
    {0x05, 0x48E0},  // Ctrl-E: Up
    {0x18, 0x50E0},  // Ctrl-X: Down
    {0x01, 0x47E0},  // Ctrl-A: Home
    {0x06, 0x4FE0},  // Ctrl-F: End
    {0x07, 0x53E0},  // Ctrl-G: Del
    {0x16, 0x52E0},  // Ctrl-V: Ins
    {0x12, 0x49E0},  // Ctrl-R: PgUp
    {0x03, 0x51E0},  // Ctrl-C: PgDn
    {0x08, 0x0E08},  // Ctrl-H: Backspace
};

// Hot letters compare with only a..z folded to upper case: a Cyrillic hot
// letter matches only when typed as the menu shows it.
char upperLatin(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

MenuItem* findHotItem(Menu& menu, char wanted) {
    for (MenuItem* p = menu.items.get(); p != nullptr; p = p->next.get())
        if (p->named() && !p->disabled && upperLatin(hotLetter(p->name)) == upperLatin(wanted)) return p;
    return nullptr;
}

bool contains(const Rect& r, int x, int y) { return x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height; }

// The 0-based position of an entry in its menu, separators counted.
int entryIndex(const Menu& menu, const MenuItem* item) {
    int k = 0;
    for (const MenuItem* p = menu.items.get(); p != nullptr && p != item; p = p->next.get()) ++k;
    return k;
}

}  // namespace

std::uint16_t ctrlToArrow(std::uint16_t keyCode) {
    const auto character = static_cast<std::uint8_t>(keyCode & 0xFF);
    for (const CtrlArrow& c : kCtrlArrows)
        if (c.character == character) return c.greyKey;
    return keyCode;
}

char altLetter(std::uint16_t keyCode) {
    if ((keyCode & 0xFF) != 0) return '\0';
    const auto scan = static_cast<std::uint8_t>(keyCode >> 8);
    // Upper-case А..Я; the keyboard table knows which key types each.
    for (int c = 0x80; c <= 0x9F; ++c)
        if (scanCodeForCharacter(static_cast<std::uint8_t>(c)) == scan) return static_cast<char>(c);
    return '\0';
}

BoxCorner placeBox(BoxCorner fromItem, int maxX) {
    BoxCorner corner{fromItem.x, fromItem.y + 15};
    if (maxX < 630) corner.x -= 72;
    return corner;
}

// --- [view] -------------------------------------------------------------------

MenuView::MenuView(WindowContext& context, MenuBar& bar, MenuView* parentMenu_, Menu& menu_, Rect bounds_)
    : bounds(bounds_), parentMenu(parentMenu_), menu(menu_), context_(context), bar_(bar) {}

MenuView::~MenuView() {
    if (savedImage) context_.memory.release(static_cast<std::int32_t>(savedSize));
}

void MenuView::handleEvent(Event&) {}

// A view whose screen area cannot be kept (no image size, or too little memory)
// is drawn all the same; closing it then leaves the screen as it is.
void MenuView::saveBackground(const Rect& area) {
    GraphicsDevice& device = context_.device;
    const std::uint32_t size = device.imageSize(area.x, area.y, area.x + area.width, area.y + area.height);
    if (size == 0 || !context_.memory.charge(static_cast<std::int32_t>(size))) return;
    savedImage = std::make_unique<Image>();
    device.getImage(area.x, area.y, area.x + area.width, area.y + area.height, *savedImage);
    savedX = area.x;
    savedY = area.y;
    savedSize = size;
}

void MenuView::restoreBackground() {
    if (!savedImage) return;
    {
        PointerHidden hidden(context_.input);
        context_.device.putImage(savedX, savedY, *savedImage, PutMode::copy);
    }
    savedImage.reset();
    context_.memory.release(static_cast<std::int32_t>(savedSize));
    savedSize = 0;
}

// --- [loop] -------------------------------------------------------------------

std::uint16_t MenuView::execute() {
    autoSelect_ = false;
    result_ = 0;
    mouseActive_ = false;
    current = menu.defaultItem;
    const MenuItem* itemShown = nullptr;
    bar_.putBackSlot.reset();
    // The press that opened the menu from the bar is the bar's first event.
    if (parentMenu == nullptr) std::swap(bar_.putBackSlot, bar_.openingPress);
    draw();
    Action action = Action::nothing;
    do {
        Event e = nextEvent();
        action = react(e);
        if (current != itemShown) {
            draw();
            itemShown = current;
        }
        const bool go = action == Action::select || (action == Action::nothing && autoSelect_);
        if (go && current != nullptr && current->named() && !current->disabled) {
            if (current->opensSubMenu())
                result_ = openSubMenu();
            else if (action == Action::select)
                result_ = current->command;
        }
        if (result_ != 0) action = Action::leave;
    } while (action != Action::leave);
    if (current != nullptr) menu.defaultItem = current;
    current = nullptr;
    draw();
    return result_;
}

// The event handed back by a box first; then the keyboard before the mouse,
// waiting without using the processor while neither has anything. A source that
// can give nothing more closes the menu as Esc would.
Event MenuView::nextEvent() {
    if (bar_.putBackSlot) {
        Event e = *bar_.putBackSlot;
        bar_.putBackSlot.reset();
        return e;
    }
    EventSource& input = context_.input;
    EventSlots& events = context_.events;
    for (;;) {
        Event e;
        if (input.getKeyEvent(e)) return e;
        if (input.getMouseEvent(events.currentEvent)) {
            const MouseState mouse = input.mouseState();
            mouseToCommand(events, mouse.x, mouse.y);
            return events.currentEvent;
        }
        if (input.ended()) return Event{evKeyDown, kEscKey, 0, 0};
        input.waitForInput();
    }
}

MenuView::Action MenuView::react(Event& e) {
    if (e.kind == evKeyDown) return reactToKey(e);
    if (e.kind & evMouse) return reactToMouse(e);
    if (e.kind == evCommand) return reactToCommand(e);
    return Action::nothing;
}

void MenuView::putBack(const Event& e) { bar_.putBackSlot = e; }

// Esc, F10 and Left or Right are handed back to the view that opened this one,
// so that they travel up to the bar: Esc closes the whole menu from a box under
// the bar (or under the one-item box that counts as the bar), F10 returns to
// the bar, and Left or Right move the bar to the neighbouring title.
MenuView::Action MenuView::reactToKey(Event& e) {
    e.code = ctrlToArrow(e.code);
    const auto character = static_cast<std::uint8_t>(e.code & 0xFF);
    if (character == kEscChar) {
        if (parentMenu != nullptr && parentMenu->barLike()) putBack(e);
        return Action::leave;
    }
    if (character == kEnterChar) {
        if (small()) autoSelect_ = true;
        return Action::select;
    }
    switch (e.code) {
        case kF10:
            autoSelect_ = false;
            if (parentMenu == nullptr) return Action::nothing;
            putBack(e);
            return Action::leave;
        case kGreyHome:
        case kGreyEnd:
            current = menu.items.get();
            if (e.code == kGreyEnd) stepBackward();
            return Action::nothing;
        case kGreyUp:
        case kGreyDown:
            if (!barLike())
                e.code == kGreyUp ? stepBackward() : stepForward();
            else if (e.code == kGreyDown)
                autoSelect_ = true;
            return Action::nothing;
        case kGreyLeft:
        case kGreyRight:
            if (parentMenu != nullptr) {
                putBack(e);
                return Action::leave;
            }
            e.code == kGreyLeft ? stepBackward() : stepForward();
            return Action::nothing;
        default:
            return reactToLetter(e);
    }
}

// An Alt+letter key looks for a title of the bar, any other key for an item of
// this view by its hot letter; failing that, the key code of any item of the
// whole tree chooses that item's command.
MenuView::Action MenuView::reactToLetter(Event& e) {
    const char alt = altLetter(e.code);
    const char wanted = alt != '\0' ? alt : static_cast<char>(e.code & 0xFF);
    MenuView& target = alt != '\0' ? static_cast<MenuView&>(bar_) : *this;
    if (MenuItem* p = wanted != '\0' ? findHotItem(target.menu, wanted) : nullptr) {
        if (&target == this) {
            current = p;
            return Action::select;
        }
        // Another title of the bar: this box gives way and hands the key up, so
        // that the bar selects that title. The title of this very box stays.
        if (parentMenu != &target || parentMenu->current != p) {
            putBack(e);
            return Action::leave;
        }
        return Action::nothing;
    }
    if (MenuItem* item = findMenuItemByKey(bar_.items(), e.code)) {
        result_ = item->command;
        return Action::leave;
    }
    return Action::nothing;
}

MenuView::Action MenuView::reactToMouse(const Event& e) {
    switch (e.kind) {
        case evMouseDown:
            if (!mouseInView(e) && !mouseInOwner(e)) return Action::leave;
            trackMouse(e);
            if (small()) autoSelect_ = true;
            return Action::nothing;
        case evMouseUp:
            trackMouse(e);
            if (mouseInOwner(e)) {
                current = menu.defaultItem;
            } else if (current != nullptr && current->named()) {
                return Action::select;
            } else if (mouseActive_ || mouseInView(e)) {
                return Action::leave;
            } else {
                current = menu.defaultItem != nullptr ? menu.defaultItem : menu.items.get();
            }
            return Action::nothing;
        case evMouseMove:
            if ((e.code & 0xFF) == 0) return Action::nothing;  // only a drag tracks
            trackMouse(e);
            if (!mouseInView(e) && !mouseInOwner(e) && mouseInMenus(e)) return Action::leave;
            return Action::nothing;
        default:
            return Action::nothing;
    }
}

MenuView::Action MenuView::reactToCommand(const Event& e) {
    if (e.code != cmMenu) return Action::leave;
    autoSelect_ = false;
    return parentMenu != nullptr ? Action::leave : Action::nothing;
}

// --- [moving] -----------------------------------------------------------------

void MenuView::stepForward() {
    MenuItem* p = current != nullptr ? current : menu.items.get();
    for (MenuItem* start = p; p != nullptr;) {
        p = p->next ? p->next.get() : menu.items.get();
        if (p->named() || p == start) break;
    }
    current = p;
}

void MenuView::stepBackward() {
    MenuItem* first = menu.items.get();
    MenuItem* p = current != nullptr ? current : first;
    for (MenuItem* start = p; p != nullptr;) {
        // The entry before p, wrapping from the first to the last.
        MenuItem* before = first;
        if (p == first)
            while (before->next) before = before->next.get();
        else
            while (before->next.get() != p) before = before->next.get();
        p = before;
        if (p->named() || p == start) break;
    }
    current = p;
}

// The item under the pointer becomes current, or none; separators never do.
void MenuView::trackMouse(const Event& e) {
    for (current = menu.items.get(); current != nullptr; current = current->next.get()) {
        if (current->named() && contains(getItemRect(current), e.x, e.y)) {
            mouseActive_ = true;
            return;
        }
    }
}

bool MenuView::mouseInView(const Event& e) const { return contains(bounds, e.x, e.y); }

// The pointer is on the title (or item) this box was opened from.
bool MenuView::mouseInOwner(const Event& e) const {
    return parentMenu != nullptr && parentMenu->small() && parentMenu->current != nullptr &&
           contains(parentMenu->getItemRect(parentMenu->current), e.x, e.y);
}

bool MenuView::mouseInMenus(const Event& e) const {
    for (const MenuView* p = parentMenu; p != nullptr; p = p->parentMenu)
        if (p->mouseInView(e)) return true;
    return false;
}

// --- [opening a box] ----------------------------------------------------------

// A bar title's box hangs from the title; a box entry's box from 8 pixels into
// its box at the entry's row, counting every entry above as 16 pixels.
std::uint16_t MenuView::openSubMenu() {
    const GraphicsDevice& device = context_.device;
    BoxCorner from{};
    int titleIndex = 0;
    if (parentMenu == nullptr) {
        from = {getItemRect(current).x, bounds.y + 8};
        titleIndex = entryIndex(menu, current) + 1;
    } else {
        from = {bounds.x + 8, bounds.y + 2 + MenuBox::kItemHeight * entryIndex(menu, current)};
    }
    MenuBox box(context_, bar_, this, *current->subMenu, placeBox(from, device.getMaxX()), device.getMaxX(),
                device.getMaxY(), titleIndex);
    openBox = &box;
    const std::uint16_t chosen = box.execute();
    box.done();
    openBox = nullptr;
    return chosen;
}

}  // namespace vetlan
