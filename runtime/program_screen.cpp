/*
 * Keeps program output in a list of lines and shows a scrolled window on it. newLine(), write()
 * and truncateOutput() all go through gotoPosition(), which works out the scroll offsets, selects
 * the line to edit and redraws. Line edits act on the selected line, so seeking comes before
 * setting or deleting. Commands reach the screen through handleEvent() after the base window has
 * had them; several drop the focus and give the editor its cursor back.
 */
#include "runtime/program_screen.h"

#include "gfx/command.h"
#include "gfx/event_slots.h"
#include "platform/text_codec.h"

namespace vetlan {

ProgramScreen::ProgramScreen(WindowContext& context, ProgramScreenHost& host, Rect bounds_)
    : GraphWindow(context, true, false, 3, bounds_, "Экран"_cp, kColors), host_(host) {
    // write() dereferences the tail line unchecked, so a line has to exist before the first WRITE;
    // clearScreen() does the same after clear().
    lines.countEmptyLine();
}

void ProgramScreen::newLine() {
    appendLine("");
    gotoPosition(1, count());
}

// gotoPosition() comes first because setLine() takes no line number, and the student may have
// moved the selection elsewhere. With "abc" in the last line the cursor goes to column 4 and the
// new text is joined on there.
void ProgramScreen::write(std::string_view text) {
    const LineNode* last = lines.tail();
    gotoPosition(static_cast<int>(last->text.size()) + 1, count());
    lines.setLine(last->text + std::string(text));
    drawCursorLines(kCurrentRowOnly);
}

void ProgramScreen::clearScreen() {
    clear();
    lines.countEmptyLine();
    setScreenFocus(false);
    draw();
}

void ProgramScreen::truncateOutput(int lineCount, std::string_view lastText) {
    // One line is kept even for a count of 0, so that write() still has a tail.
    if (lineCount < 1) lineCount = 1;
    while (count() > lineCount) {
        lines.seekLine(lines.count());
        lines.deleteLine();
    }
    lines.seekLine(lines.count());
    lines.setLine(lastText);
    // The view may have been scrolled past the lines that went.
    if (verticalScroll > count() - 1) verticalScroll = count() > rows ? count() - rows : 0;
    // gotoPosition() returns early when column and line are unchanged and shownLine is not
    // negative; -1 forces the redraw even if the cursor already stood there.
    shownLine = -1;
    gotoPosition(1, count());
}

// Entries 7 and 8 are overwritten from entries that are not changed here, so the focus can be
// switched back and forth without losing a colour.
void ProgramScreen::setScreenFocus(bool on) {
    screenFocused_ = on;
    setColour(7, colour(on ? 9 : 1));
    setColour(8, colour(on ? 5 : 10));
    drawCursorLines(kCurrentRowOnly);
}

// The new output line is kept at the bottom row once the screen is full, and
// text written past the right edge starts at the left edge of the view.
void ProgramScreen::gotoPosition(int column, int line) {
    if (column == textColumn && line == currentLine() && shownLine >= 0) return;
    if (column < 1 || column > LineList::kMaxLineLength) column = 1;
    // With 40 columns and no scroll, column 41 gives screenColumn 1 and horizontalScroll 40.
    if (column <= horizontalScroll || column > horizontalScroll + columns) {
        screenColumn = 1;
        horizontalScroll = column - 1;
    } else {
        screenColumn = column - horizontalScroll;
    }
    if (line < 1 || line > count()) line = 1;
    if (line > verticalScroll + rows) {
        screenRow = rows;
        verticalScroll = line - rows;
    } else if (line > verticalScroll) {
        screenRow = line - verticalScroll;
    }
    textColumn = column;
    lines.seekLine(static_cast<std::int16_t>(line));
    draw();
}

void ProgramScreen::cursorLeft() {
    if (horizontalScroll > 0) scrollHorizontal(ScrollDirection::left);
}

void ProgramScreen::cursorRight() {
    if (LineList::kMaxLineLength - columns >= horizontalScroll) scrollHorizontal(ScrollDirection::right);
}

void ProgramScreen::lineHome() {
    screenColumn = 1;
    textColumn = 1;
    if (horizontalScroll > 0) {
        horizontalScroll = 0;
        draw();
    }
}

// The kind is tested after the base call, so the event is judged as the base left it.
void ProgramScreen::handleEvent(Event& event) {
    GraphWindow::handleEvent(event);
    if (event.kind != evCommand || !handleScreenCommand(event)) return;
    context_.events.finishHandling(event);
}

bool ProgramScreen::handleScreenCommand(Event& event) {
    switch (event.code) {
        case cmPageTop: pageTop(); return true;
        case cmPageBottom: pageBottom(); return true;
        case cmQuit: case cmGoToLine: case cmTabulate: case cmEscape: case cmEnter: case cmProgramScreen:
        case cmBackToProgram:
            setScreenFocus(false);
            host_.setEditorCursorVisible(true);
            return true;
        case cmContextHelp:
            if (context_.help) context_.help->openHelp(HelpRequest::inputOutput);
            return true;
        case cmDeclarations: host_.showDeclarations(); return true;
        // The editor gets the event here, before handleEvent() finishes it.
        case cmNew: case cmOpen: case cmSave: case cmPrint: case cmReset: host_.forwardToEditor(event); return true;
        default: return false;
    }
}

void ProgramScreen::done() {
    GraphWindow::done();
    host_.setEditorCursorVisible(true);
}

}  // namespace vetlan
