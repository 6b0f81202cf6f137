#pragma once
// "Помощь": shows the help text in place of its own lines and scrolls through
// it. There is no text cursor and no marked line; the line at the top is the
// current one, and the window cannot change the text.

#include <string_view>

#include "gfx/graph_window.h"

namespace vetlan {

class DialogHost;
class HelpText;

class HelpWindow final : public GraphWindow {
public:
    // Blue paper, white frame colours, yellow text.
    static constexpr std::string_view kColors{"\x01\x0F\x0F\x0F\x0E", 5};

    // Opens over the screen with the help text shown; `help` stays shown until done.
    HelpWindow(WindowContext& context, DialogHost& host, Rect bounds, HelpText& help);
    ~HelpWindow() override;

    void draw() override;                             // 0
    void handleEvent(Event& event) override;          // 2
    void done() override;                             // 3
    void gotoPosition(int column, int line) override; // 7
    void toggleCursor() override {}                   // 10: no text cursor
    void cursorUp() override;                         // 13
    void cursorDown() override;                       // 14
    void pageUp() override;                           // 15
    void pageDown() override;                         // 16
    void insertChar(char) override {}                 // 21: the help text is read-only
    void deleteChar() override {}                     // 23
    void deleteWord() override {}                     // 36

    // The line at the top of the window, 1-based.
    int topLine() const { return verticalScroll + 1; }
    // The window has closed (done); its owner destroys it.
    bool closed() const { return closed_; }

private:
    // Shows the text from line verticalScroll + 1, the top line current.
    void scrollTo(int scroll);

    DialogHost& host_;
    HelpText& help_;
    bool closed_ = false;
};

}  // namespace vetlan
