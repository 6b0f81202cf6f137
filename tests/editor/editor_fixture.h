#pragma once
// An editor at its place on a headless 640x480 screen, driven by commands.

#include <string>
#include <string_view>
#include <vector>

#include "../gfx/window_fixture.h"
#include "editor/editor_window.h"
#include "gfx/command.h"
#include "gfx/screen_layout.h"

namespace vetlan {

class StubEditorHost : public EditorHost {
public:
    bool programRunning() const override { return running; }
    bool animationOn() const override { return animation; }
    bool inputHeldElsewhere() const override { return elsewhere; }
    bool running = false;
    bool animation = true;
    bool elsewhere = false;
};

class EditorFixture : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        ASSERT_FALSE(computeLayout(device, setup, layout));
        editor = std::make_unique<EditorWindow>(context, host, layout.editor, ColorScheme{});
        editor->draw();
    }
    void load(std::initializer_list<std::string_view> text) {
        editor->clear();
        for (std::string_view line : text) editor->appendLine(line);
        editor->draw();
    }
    void command(std::uint16_t code, int x = 0) {
        Event e{evCommand, code, static_cast<std::int16_t>(x), 0};
        editor->handleEvent(e);
    }
    void type(std::string_view text) {
        for (char c : text) command(cmTypeChar, static_cast<std::uint8_t>(c));
    }
    void moveTo(int column, int line) { editor->gotoPosition(column, line); }
    std::string line(int n) const { return editor->lines.getLine(static_cast<std::int16_t>(n)); }
    std::vector<std::string> text() const {
        std::vector<std::string> out;
        for (int n = 1; n <= editor->count(); ++n) out.push_back(line(n));
        return out;
    }

    WindowLayout layout;
    StubEditorHost host;
    std::unique_ptr<EditorWindow> editor;
};

}  // namespace vetlan
