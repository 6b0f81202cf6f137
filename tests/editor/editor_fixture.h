/*
 * Gives editor tests a real EditorWindow whose host only records what it is asked to do. SetUp
 * builds the window from the layout computed for the fixture's device. Tests then load text, send
 * command events and compare lines, while the host's public fields both answer the editor's
 * questions and collect its requests.
 */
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
    void resetStoreAndSession() override { ++resets; }
    void startLine(int from, int to) override { starts.push_back({from, to}); }
    // Clears the same flag that animationOn() reports, so the editor sees the animation as off
    // from here until a test sets it again.
    void beginFastRun() override { animation = false; }
    void showDeclarations() override { opened.push_back("declarations"); }
    void openDequeWindow() override { opened.push_back("deque"); }
    void showHeapCheck() override { opened.push_back("heap check"); }
    void focusProgramScreen() override { opened.push_back("screen"); }
    void enterTreeNavigation() override { opened.push_back("tree"); }
    void openFileList() override { opened.push_back("file list"); }
    void openFileNameDialog(bool saveAs) override { opened.push_back(saveAs ? "save as" : "save"); }
    void showWarning(std::string_view text) override { boxes.push_back(std::string(text)); }
    void showMessage(std::string_view, std::string_view text, int) override { boxes.push_back(std::string(text)); }

    int resets = 0;
    std::vector<std::pair<int, int>> starts;
    std::vector<std::string> opened;
    std::vector<std::string> boxes;
    bool running = false;
    bool animation = true;
    bool elsewhere = false;
};

class EditorFixture : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // A true result is the failure; the ASSERT then returns from SetUp and editor stays null.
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
        // The cast keeps code page 866 letters positive: byte 8F arrives as 143, where a signed
        // char would give -113.
        for (char c : text) command(cmTypeChar, static_cast<std::uint8_t>(c));
    }
    void moveTo(int column, int line) { editor->gotoPosition(column, line); }
    std::string line(int n) const { return editor->lines.getLine(static_cast<std::int16_t>(n)); }
    std::vector<std::string> text() const {
        std::vector<std::string> out;
        // Lines are numbered from 1, so count() is itself the last valid number.
        for (int n = 1; n <= editor->count(); ++n) out.push_back(line(n));
        return out;
    }

    WindowLayout layout;
    StubEditorHost host;
    std::unique_ptr<EditorWindow> editor;
};

}  // namespace vetlan
