#pragma once
// The program's output device, "Экран": WRITE appends to the last line, WRITELN
// starts a new one, and the last line always stays in view. With the input focus
// the student scrolls back through the output.

#include <string_view>

#include "gfx/graph_window.h"

namespace vetlan {

// What the screen needs of the windows around it.
class ProgramScreenHost {
public:
    virtual ~ProgramScreenHost() = default;
    virtual void setEditorCursorVisible(bool visible) = 0;
    virtual void showDeclarations() = 0;
    // New, Open, Save, Print and reset work from the screen as from the editor.
    virtual void forwardToEditor(Event& event) = 0;
};

class ProgramScreen final : public GraphWindow {
public:
    // Cyan paper, black text; blue and white mark the current line while the
    // screen has the focus.
    static constexpr std::string_view kColors{"\x03\x0B\x08\x00\x0F\x06\x03\x00\x01\x00", 10};

    ProgramScreen(WindowContext& context, ProgramScreenHost& host, Rect bounds);

    void handleEvent(Event& event) override;          // 2
    void done() override;                             // 3
    void gotoPosition(int column, int line) override; // 7
    void toggleCursor() override {}                   // 10: the screen shows no text cursor
    void cursorLeft() override;                       // 24
    void cursorRight() override;                      // 25
    void lineHome() override;                         // 26

    void newLine();
    void write(std::string_view text);
    void clearScreen();
    // The output as it stood earlier: the first `lineCount` lines, the last of
    // them holding `lastText`. Lines are only taken away, never added, since
    // the output before that point has not changed since.
    void truncateOutput(int lineCount, std::string_view lastText);
    void setScreenFocus(bool on);
    bool screenFocused() const { return screenFocused_; }

private:
    bool handleScreenCommand(Event& event);

    ProgramScreenHost& host_;
    bool screenFocused_ = false;
};

}  // namespace vetlan
