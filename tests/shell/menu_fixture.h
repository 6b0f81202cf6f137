#pragma once
// The desktop on a headless 640x480 screen with the menu bar, driven step by
// step: whenever an open menu waits for input, the next step runs. A step looks
// at the screen and the open views and queues keys or mouse events.

#include <cstdlib>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>

#include "../gfx/gfx_fixture.h"
#include "gfx/desktop.h"
#include "gfx/event_slots.h"
#include "gfx/window_context.h"
#include "platform/event_source.h"
#include "platform/key_table.h"
#include "platform/memory_budget.h"
#include "platform/png_writer.h"
#include "platform/text_codec.h"
#include "shell/menu_bar.h"
#include "shell/menu_bar_builder.h"
#include "shell/menu_box.h"

namespace vetlan {

class StepSource final : public EventSource {
public:
    void waitForInput() override {
        ++waits;
        if (steps.empty()) return;
        auto step = std::move(steps.front());
        steps.pop_front();
        step();
    }
    bool waitForKey() override {
        while (keys_.empty() && !steps.empty()) waitForInput();
        return !keys_.empty();
    }
    void pump() override {}
    // Over once every step has run and every queued event is taken.
    bool ended() const override { return steps.empty() && keys_.empty() && mouseEvents_.empty(); }

    // Forgets the steps left and every queued event, between the cases of a test.
    void reset() {
        steps.clear();
        keys_.clear();
        mouseEvents_.clear();
    }

    std::deque<std::function<void()>> steps;
    int waits = 0;

protected:
    void pointerVisibilityChanged(bool) override {}
};

// Key codes the menu tests press.
inline constexpr std::uint16_t kF3 = 0x3D00, kF10 = 0x4400, kEsc = 0x011B, kEnter = 0x1C0D;
inline constexpr std::uint16_t kLeft = 0x4BE0, kRight = 0x4DE0, kUp = 0x48E0, kDown = 0x50E0;
inline constexpr std::uint16_t kHome = 0x47E0, kEnd = 0x4FE0, kCtrlX = 0x2D18;

// The key code of a typed code page 866 character (UTF-8 in the test).
inline std::uint16_t typed(std::string_view utf8) {
    const auto c = static_cast<std::uint8_t>(utf8ToCp866(utf8)[0]);
    return static_cast<std::uint16_t>(scanCodeForCharacter(c) << 8 | c);
}

class MenuFixture : public GfxFixture {
protected:
    void SetUp() override { openScreen(3); }

    // Draws the desktop and builds the bar, as start-up does.
    void startDesktop() {
        drawDesktop(kit);
        bar = buildMenuBar(context);
        bar->draw();
    }

    // A fresh bar for the next case of a table: the boxes remember their items.
    void nextCase() {
        input.reset();
        stillOpen = false;
        bar = buildMenuBar(context);
        bar->draw();
    }
    void then(std::function<void()> step) { input.steps.push_back(std::move(step)); }
    void press(std::initializer_list<std::uint16_t> keys) {
        for (std::uint16_t k : keys) input.pushKey(k);
    }
    // A step that fails the test if the menu is still open when it runs, and then
    // closes it.
    void expectClosedByNow() {
        then([this] {
            stillOpen = true;
            press({kEsc, kEsc, kEsc});
        });
    }
    // Opens the menu as F10 does; the command left for the next turn, or 0.
    std::uint16_t openMenu() {
        Event f10{evCommand, 2010, 0, 0};
        bar->handleEvent(f10);
        EXPECT_EQ(f10.kind, evNothing);
        Event pending;
        return events.takePending(pending) ? pending.code : 0;
    }

    // The open views from the bar down, as their current entries read:
    // "Файл/Новый" for the bar on its first title with that box open.
    std::string chain() const {
        std::string out;
        for (const MenuView* v = bar.get(); v != nullptr; v = v->openBox) {
            if (!out.empty()) out += "/";
            if (v->current == nullptr) continue;
            std::string name = v->current->name;
            std::erase(name, '~');
            out += cp866ToUtf8(name);
        }
        return out;
    }
    MenuBox* innermostBox() const {
        MenuBox* box = bar->openBox;
        while (box != nullptr && box->openBox != nullptr) box = box->openBox;
        return box;
    }
    MenuItem* titleItem(int n) const {
        MenuItem* p = bar->menu.items.get();
        while (--n > 0) p = p->next.get();
        return p;
    }
    // The paper under an entry: 1 when highlighted, 7 when not.
    int paperOf(const MenuView& view, const MenuItem* item) const {
        const Rect r = view.getItemRect(item);
        return pixel(r.x + 1, r.y + 1);
    }
    // How many of a view's entries are drawn highlighted.
    int highlightedEntries(const MenuView& view) const {
        int n = 0;
        for (const MenuItem* p = view.menu.items.get(); p != nullptr; p = p->next.get()) n += paperOf(view, p) == 1;
        return n;
    }
    std::vector<std::uint8_t> snapshot() const {
        return {device.pixels(), device.pixels() + device.width() * device.height()};
    }
    // With VETLAN_MENU_SHOTS naming a folder, a picture of the screen goes there.
    void shot(const std::string& name) const {
        if (const char* dir = std::getenv("VETLAN_MENU_SHOTS")) {
            EXPECT_TRUE(writePng(device, std::string(dir) + "/" + name));
        }
    }

    StepSource input;
    EventSlots events;
    MemoryBudget memory;
    WindowContext context{device, kit, setup, input, events, memory};
    std::unique_ptr<MenuBar> bar;
    bool stillOpen = false;
};

}  // namespace vetlan
