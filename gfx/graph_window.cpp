// GraphWindow: construction and drawing, the command table of its handler, and
// the cursor, editing and undo operations every text window shares.
//
//   [construction]  constructor, clear, appendLine, done
//   [drawing]       draw, drawFrame, drawCursorLines, the XOR cursor
//   [events]        handleEvent
//   [cursor]        cursor, page, line, text and word moves, gotoPosition
//   [editing]       insertChar, backspace, deleteChar, deleteWord, lines
//   [undo]          undoLine, redoLine, restoreLine

#include "gfx/graph_window.h"

#include <algorithm>

#include "gfx/command.h"
#include "gfx/drawing_kit.h"
#include "gfx/error_code.h"
#include "gfx/event_slots.h"
#include "gfx/graphics_startup.h"
#include "platform/event_source.h"
#include "platform/graphics_device.h"

namespace vetlan {

namespace {
constexpr int kMaxColumn = LineList::kMaxLineLength;  // characters in a line
}  // namespace

// --- [construction] ---------------------------------------------------------

GraphWindow::GraphWindow(WindowContext& context, bool centerTitle_, bool saveBackground_, int number_, Rect bounds_,
                         std::string_view title_, std::string_view colors_)
    : Panel(context, centerTitle_, saveBackground_, number_, bounds_, title_, colors_), lines(context.memory) {
    raisedFrame = true;
    redrawDeferred = false;
    // The inset comes before the grid is measured, because columns, rows and margins are all
    // derived from the reduced client.
    client = {client.x + 4, client.y + 4, client.width - 8, client.height - 8};
    framePending = true;
    cursorVisible = false;
    cellWidth = 8 * textFont.size;
    cellHeight = 8 * textFont.size + 1;
    // With font size 1 a cell is 8 by 9 pixels, so a client of 300 by 200 holds 37 columns and 21
    // rows. The 7 pixels held back from the height leave a margin of at least three above and
    // below.
    columns = client.width / cellWidth;
    rows = (client.height - 7) / cellHeight;
    // A client that is not a whole number of cells keeps the grid centred.
    marginX = (client.width - columns * cellWidth) / 2;
    marginY = (client.height - rows * cellHeight) / 2;
    client.x += marginX;
    client.y += marginY;
    cursorThickness = 2 * textFont.size;
    // Lines count from 1, so 0 matches none and makes the next captureUndo take a copy.
    undoLineNumber = 0;
    context_.kit.restoreDrawingState();
    GraphWindow::clear();
}

GraphWindow::~GraphWindow() = default;

// Columns and rows count from 1, scroll offsets from 0. Cursor moves keep textColumn equal to
// horizontalScroll + screenColumn, and the current line number equal to verticalScroll +
// screenRow.
void GraphWindow::clear() {
    lines.clear();
    textColumn = 1;
    screenColumn = 1;
    screenRow = 1;
    horizontalScroll = 0;
    verticalScroll = 0;
    insertMode = true;
    // No real position is -1, so after a clear gotoPosition repaints even when asked for the place
    // the cursor already has.
    shownLine = -1;
    shownColumn = -1;
    shownInsertMode = -1;
}

// A failure is posted, not returned. The slot holds one message, so a later post replaces it.
void GraphWindow::appendLine(std::string_view text) {
    if (!lines.appendLine(text)) reportLowMemory();
}

void GraphWindow::done() {
    lines.disposeAll();
    Panel::done();
}

// --- [drawing] --------------------------------------------------------------

void GraphWindow::drawFrame() {
    if (!framePending) return;
    drawPanelFrame();
    framePending = false;
}

// r counts from 0 while screenRow counts from 1. The walk starts at the current line: with
// screenRow 5, row 2 is two steps back. At most one of the loops moves, and a row beyond the text
// gives null.
const LineNode* GraphWindow::lineOnRow(int r) const {
    const LineNode* line = lines.current();
    for (int k = screenRow - 1; k > r && line; --k) line = line->prev;
    for (int k = screenRow - 1; k < r && line; ++k) line = line->next;
    return line;
}

void GraphWindow::drawRow(int r, const LineNode* line) {
    GraphicsDevice& device = context_.device;
    const bool isCurrent = line == lines.current();
    const int y = client.y + r * (textFont.charHeight + 1);
    // The bar starts one pixel above the text and is charHeight + 1 rows high, so neighbouring
    // rows meet without a gap.
    context_.kit.fillRect(client.x - 2, y - 1, client.x + columns * textFont.charWidth, y + textFont.charHeight - 1,
                          colour(isCurrent ? 7 : 1));
    // substr throws when its start lies past the end, so a line shorter than the scroll offset has
    // to leave here with its row blank.
    if (!line || static_cast<int>(line->text.size()) <= horizontalScroll) return;
    device.setColor(colour(isCurrent ? 8 : 4));
    device.outTextXY(client.x, y, std::string_view(line->text).substr(static_cast<std::size_t>(horizontalScroll),
                                                                       static_cast<std::size_t>(columns)));
}

void GraphWindow::draw() {
    drawFrame();
    PointerHidden hidden(context_.input);
    context_.kit.applyTextStyle(textFont);
    const LineNode* line = lineOnRow(0);
    // Rows after the last line are still painted, with a null line, which wipes what a longer text
    // left there.
    for (int r = 0; r < rows; ++r) {
        drawRow(r, line);
        if (line) line = line->next;
    }
    context_.kit.restoreDrawingState();
}

// After a vertical step the row just left still has the current-line colours. screenRow counts
// from 1, so as a row index from 0 it already names the row below, and screenRow - 2 the row
// above.
void GraphWindow::drawNeighbourRow(int mode) {
    if (mode == kAlsoRowBelow && screenRow < rows) drawRow(screenRow, lineOnRow(screenRow));
    if (mode == kAlsoRowAbove && screenRow > 1) drawRow(screenRow - 2, lineOnRow(screenRow - 2));
}

void GraphWindow::drawCursorLines(int mode) {
    PointerHidden hidden(context_.input);
    context_.kit.applyTextStyle(textFont);
    drawRow(screenRow - 1, lines.current());
    drawNeighbourRow(mode);
    context_.kit.restoreDrawingState();
}

// The cursor is a few XOR lines under the character cell: two in insert mode, a
// taller block in overwrite mode. Drawing it twice erases it.
void GraphWindow::toggleCursor() {
    cursorVisible = !cursorVisible;
    GraphicsDevice& device = context_.device;
    PointerHidden hidden(context_.input);
    const int x0 = (screenColumn - 1) * textFont.charWidth + client.x;
    const int y0 = (textFont.charHeight + 1) * screenRow + client.y - 4;
    device.setWriteMode(WriteMode::xorMode);
    device.setColor(colour(6));
    // With font size 1 this draws i = 1 and 2 in insert mode, and i = -2 to 2, five lines, in
    // overwrite mode. Erasing needs the same position and mode as drawing, or stray lines remain.
    for (int i = insertMode ? 1 : -2; i <= cursorThickness; ++i) device.line(x0 + textFont.charWidth - 1, y0 + i, x0, y0 + i);
    // Without the return to copy mode, later lines would be XORed with the screen too.
    device.setWriteMode(WriteMode::copy);
    device.setColor(colour(5));
}

// To be called before the cursor moves, the mode changes or the text under it is repainted. A
// repaint wipes the pixels but leaves cursorVisible set, and the next toggle would then draw
// instead of erase.
void GraphWindow::hideCursor() {
    if (cursorVisible) toggleCursor();
}

void GraphWindow::showCursor() {
    if (!cursorVisible) toggleCursor();
}

// Called when a step has taken screenColumn just outside the view: the cursor is pinned to that
// edge and the text shifts by one column instead.
void GraphWindow::scrollHorizontal(ScrollDirection dir) {
    if (dir == ScrollDirection::right) {
        screenColumn = columns;
        ++horizontalScroll;
    } else {
        screenColumn = 1;
        --horizontalScroll;
    }
    draw();
}

// --- [events] -----------------------------------------------------------------

bool GraphWindow::keyWaiting() { return context_.input.keyPressed(); }

void GraphWindow::handleEvent(Event& event) {
    // A full repaint that keys cut short is finished once the keyboard is idle.
    if (redrawDeferred && !keyWaiting()) {
        draw();
        // Keys that arrived during this repaint leave the flag set, so a later event tries again.
        if (!keyWaiting()) redrawDeferred = false;
        redrawAll = false;
    }
    // The panel gets the event by reference and can consume or change it, so the kind is tested
    // only afterwards.
    Panel::handleEvent(event);
    if (event.kind != evCommand) return;
    switch (event.code) {
        case cmToggleInsert: toggleInsert(); break;
        case cmDeleteChar: deleteChar(); break;
        case cmCursorLeft: cursorLeft(); break;
        case cmCursorRight: cursorRight(); break;
        case cmCursorUp: cursorUp(); break;
        case cmCursorDown: cursorDown(); break;
        case cmLineHome: lineHome(); break;
        case cmLineEnd: lineEnd(); break;
        case cmPageUp: pageUp(); break;
        case cmPageDown: pageDown(); break;
        case cmTextHome: textHome(); break;
        case cmTextEnd: textEnd(); break;
        case cmWordLeft: wordLeft(); break;
        case cmWordRight: wordRight(); break;
        case cmDeleteWord: deleteWord(); break;
        case cmHelpSyntax:
            if (context_.help) context_.help->openHelp(HelpRequest::syntax);
            break;
        case cmHelpLast:
            if (context_.help) context_.help->openHelp(HelpRequest::lastTopic);
            break;
        case cmHelpMacros:
            if (context_.help) context_.help->openHelp(HelpRequest::macros);
            break;
        default:
            return;  // not ours: the event stays for the caller
    }
    // A message posted by the command, such as low memory, is handed back here in place of the
    // event.
    context_.events.finishHandling(event);
    captureUndo();
}

// Arriving on another line takes a fresh undo copy of it.
void GraphWindow::captureUndo() {
    if (undoLineNumber == currentLine()) return;
    undoLineNumber = currentLine();
    undoText = currentText();
    redoText = undoText;
}

void GraphWindow::reportLowMemory() { context_.events.postErrorEvent(ecLowMemory); }

// --- [cursor] -------------------------------------------------------------------

bool GraphWindow::isWordChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// A column outside the text reads as a blank, so word scans meet a separator there instead of
// indexing past the string.
char GraphWindow::charAt(const std::string& text, int column) {
    return column >= 1 && column <= static_cast<int>(text.size()) ? text[static_cast<std::size_t>(column - 1)] : ' ';
}

void GraphWindow::cursorLeft() {
    if (textColumn <= 1) return;
    --textColumn;
    if (--screenColumn == 0) scrollHorizontal(ScrollDirection::left);
}

void GraphWindow::cursorRight() {
    // The cursor may stand one column behind the last possible character, at kMaxColumn + 1, but
    // no further.
    if (textColumn > kMaxColumn) return;
    ++textColumn;
    if (++screenColumn > columns) scrollHorizontal(ScrollDirection::right);
}

void GraphWindow::cursorUp() {
    if (!lines.moveToPrevious()) return;
    // On the top row the view itself must scroll, which changes all rows; elsewhere repainting two
    // rows is enough.
    if (screenRow < 2) {
        --verticalScroll;
        redrawAll = true;
        draw();
    } else {
        --screenRow;
        drawCursorLines(kAlsoRowBelow);
    }
}

void GraphWindow::cursorDown() {
    if (!lines.moveToNext()) return;
    if (screenRow < rows) {
        ++screenRow;
        drawCursorLines(kAlsoRowAbove);
    } else {
        ++verticalScroll;
        redrawAll = true;
        draw();
    }
}

void GraphWindow::pageUp() {
    if (currentLine() <= 1) return;
    // Scroll the view up first, then walk up the screen: at most a page less one line.
    for (int k = 1; k < rows; ++k) {
        if (verticalScroll > 0) --verticalScroll;
        else if (screenRow > 1) --screenRow;
        else break;
        lines.moveToPrevious();
    }
    redrawAll = true;
    draw();
}

void GraphWindow::pageDown() {
    if (onLastLine()) return;
    for (int k = 1; k < rows; ++k) {
        if (count() - verticalScroll > rows) ++verticalScroll;
        else if (currentLine() < count()) ++screenRow;
        else break;
        lines.moveToNext();
    }
    redrawAll = true;
    draw();
}

void GraphWindow::lineHome() {
    if (textColumn == 1) return;
    textColumn = 1;
    screenColumn = 1;
    if (horizontalScroll > 0) {
        horizontalScroll = 0;
        draw();
    }
}

void GraphWindow::lineEnd() {
    const int length = static_cast<int>(currentText().size());
    textColumn = length + 1;
    // This can fall outside 1..columns when the old scroll offset does not suit the line; the
    // branches below then choose a new one.
    screenColumn = length + 1 - horizontalScroll;
    if (screenColumn >= columns) {
        // The end of the line lands about an eleventh of the width before the edge.
        const int k = columns - columns / 11;
        // With 77 columns k is 70, so a line of 100 characters gets scroll 31 and screen column
        // 70, which add up to text column 101.
        horizontalScroll = length + 1 - k;
        screenColumn = k;
        draw();
    } else if (screenColumn <= 1) {
        // The view was scrolled past the end of the line. A short line returns to scroll 0; a
        // longer one puts its end on the right edge: length 80 with 77 columns gives scroll 4 and
        // column 77.
        if (length < columns) {
            horizontalScroll = 0;
            screenColumn = length + 1;
        } else {
            horizontalScroll = length - columns + 1;
            screenColumn = columns;
        }
        draw();
    }
}

void GraphWindow::textHome() {
    textColumn = 1;
    screenColumn = 1;
    screenRow = 1;
    horizontalScroll = 0;
    verticalScroll = 0;
    lines.seekLine(1);
    draw();
}

void GraphWindow::textEnd() {
    if (showLastLine()) lineEnd();
}

bool GraphWindow::showLastLine() {
    // With fewer lines than rows, the rows - 1 steps of pageDown are enough to reach the last
    // line.
    if (count() < rows) {
        pageDown();
        return false;
    }
    screenRow = rows;
    verticalScroll = count() - rows;
    // Line numbers are passed as 16-bit values, so the count has to stay within 32767.
    lines.seekLine(static_cast<std::int16_t>(count()));
    draw();
    return true;
}

// While screenRow is above 1 cursorUp steps without scrolling. The loop ends because a row above 1
// means that an earlier line exists.
void GraphWindow::pageTop() {
    if (currentLine() <= 1) return;
    while (screenRow > 1) cursorUp();
}

void GraphWindow::pageBottom() {
    if (onLastLine()) return;
    while (screenRow < rows && currentLine() < count()) cursorDown();
}

void GraphWindow::wordLeft() {
    // A cursor standing in the empty space behind the text is first brought back to its end.
    if (static_cast<int>(currentText().size()) + 1 < textColumn) lineEnd();
    cursorLeft();
    auto skipSeparators = [this] {
        while (textColumn > 1 && !isWordChar(charAt(currentText(), textColumn))) cursorLeft();
    };
    skipSeparators();
    if (textColumn == 1) {
        // Column 1 reached among separators: the word is on an earlier line.
        if (currentLine() == 1) return;
        cursorUp();
        lineEnd();
        cursorLeft();
        skipSeparators();
    }
    while (textColumn > 1 && isWordChar(charAt(currentText(), textColumn))) cursorLeft();
    // The scan stops on the separator before the word, so one step right lands on its first
    // letter: in "foo bar" it stops at column 4 and ends at 5.
    if (textColumn > 1 && static_cast<int>(currentText().size()) > textColumn) cursorRight();
}

void GraphWindow::wordRight() {
    // Computed anew at each call, because cursorDown changes the current line while the scan is
    // under way.
    auto end = [this] { return static_cast<int>(currentText().size()) + 1; };
    auto toFirstWordOfNextLine = [&] {
        cursorDown();
        lineHome();
        while (textColumn < end() && !isWordChar(charAt(currentText(), textColumn))) cursorRight();
    };
    if (onLastLine() && textColumn >= end()) return;
    if (textColumn >= end()) {
        toFirstWordOfNextLine();
        return;
    }
    while (textColumn < end() && isWordChar(charAt(currentText(), textColumn))) cursorRight();
    while (textColumn < end() && !isWordChar(charAt(currentText(), textColumn))) cursorRight();
    if (textColumn >= end() && !onLastLine()) toFirstWordOfNextLine();
}

void GraphWindow::gotoPosition(int column, int line) {
    if (column == textColumn && line == currentLine() && shownLine >= 0) return;
    placeCursor(column, line, kMaxColumn);
    draw();
}

// Sets positions without drawing, so the caller repaints. A column or line out of range becomes 1,
// and a target already in view leaves the scroll offsets alone.
void GraphWindow::placeCursor(int column, int line, int maxScroll) {
    if (column < 1 || column > kMaxColumn) column = 1;
    if (column > horizontalScroll && column <= horizontalScroll + columns) {
        screenColumn = column - horizontalScroll;
    } else {
        // A target outside the view becomes the leftmost column unless maxScroll is lower: column
        // 60 with maxScroll 50 gives scroll 50 and screen column 10.
        horizontalScroll = std::min(column - 1, maxScroll);
        screenColumn = column - horizontalScroll;
    }
    if (line < 1 || line > count()) line = 1;
    if (line > verticalScroll && line <= verticalScroll + rows) {
        screenRow = line - verticalScroll;
    } else {
        screenRow = 1;
        verticalScroll = line - 1;
    }
    textColumn = column;
    lines.seekLine(static_cast<std::int16_t>(line));
}

// --- [editing] --------------------------------------------------------------------

void GraphWindow::setModified(bool flag) { modified = flag; }

void GraphWindow::toggleInsert() { insertMode = !insertMode; }

void GraphWindow::trimRight(std::string& text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
}

// Trailing blanks are not stored, so the cursor may stand behind the end of the text after an
// edit.
void GraphWindow::setCurrentText(std::string text) {
    trimRight(text);
    lines.setLine(text);
}

void GraphWindow::insertChar(char ch) {
    std::string text = currentText();
    // A full line takes no insertion, yet overwriting inside it is still allowed because its
    // length does not grow.
    if ((static_cast<int>(text.size()) >= kMaxColumn && insertMode) || textColumn > kMaxColumn) return;
    setModified(true);
    // Typing behind the end of the line first fills the gap with blanks.
    if (static_cast<int>(text.size()) < textColumn - 1) text.resize(static_cast<std::size_t>(textColumn - 1), ' ');
    const auto at = static_cast<std::size_t>(textColumn - 1);
    if (insertMode) text.insert(at, 1, ch);
    else if (at < text.size()) text[at] = ch;
    else text.push_back(ch);
    // A blank typed at the end does not stay in the text, but the cursor moves on.
    setCurrentText(text);
    ++textColumn;
    if (++screenColumn > columns) scrollHorizontal(ScrollDirection::right);
    else drawCursorLines(kEditedRow);
}

void GraphWindow::backspace() {
    if (textColumn == 1 && currentLine() == 1) return;
    std::string text = currentText();
    // Behind the end there is nothing to erase, so only the cursor moves. Erasing the c of "ab c"
    // trims the text to "ab" with the cursor at column 4, and the next backspace takes this
    // branch.
    if (static_cast<int>(text.size()) + 1 < textColumn) {
        cursorLeft();
    } else if (!text.empty() && textColumn > 1) {
        --textColumn;
        --screenColumn;
        setModified(true);
        text.erase(static_cast<std::size_t>(textColumn - 1), 1);
        setCurrentText(text);
        if (screenColumn == 0) scrollHorizontal(ScrollDirection::left);
        else drawCursorLines(kEditedRow);
    } else {
        // Reached only at column 1, since an empty line with the cursor further right takes the
        // first branch.
        joinWithPrevious();
    }
}

void GraphWindow::deleteChar() {
    std::string text = currentText();
    // With no character under the cursor, the line end itself is deleted by joining the next line,
    // except on the last line.
    if (static_cast<int>(text.size()) < textColumn) {
        if (!onLastLine()) joinWithNext();
        return;
    }
    setModified(true);
    text.erase(static_cast<std::size_t>(textColumn - 1), 1);
    setCurrentText(text);
    drawCursorLines(kEditedRow);
}

void GraphWindow::deleteWord() {
    // A fixed copy, because deleteChar shortens the live text. The cursor stays put while i walks
    // the copy and counts the characters to remove: "foo  bar" at column 1 loses three letters,
    // then two blanks.
    const std::string s = currentText();
    const int end = static_cast<int>(s.size()) + 1;
    int i = textColumn;
    if (i >= end) {
        deleteChar();
        return;
    }
    if (isWordChar(charAt(s, i))) {
        for (; isWordChar(charAt(s, i)) && i < end; ++i) deleteChar();
    } else {
        deleteChar();
        ++i;
    }
    for (; i < end && (charAt(s, i) == ' ' || charAt(s, i) == '\t'); ++i) deleteChar();
}

void GraphWindow::insertLine() {
    setModified(true);
    int indent = 1;
    if (LineNode* above = lines.current()->prev) {
        // Trimming first makes a line of blanks empty, so it gives column 1; four leading blanks
        // before text give column 5.
        trimRight(above->text);
        const auto first = above->text.find_first_not_of(' ');
        indent = first == std::string::npos ? 1 : static_cast<int>(first) + 1;
    }
    // The scroll returns to 0 below, so an indent beyond the width would put the cursor outside
    // the window.
    indent = std::min(indent, columns);
    textColumn = indent;
    screenColumn = indent;
    if (!linkLineBeforeCurrent()) reportLowMemory();
    horizontalScroll = 0;
    draw();
}

void GraphWindow::deleteLine() {
    // Must come before the deletion, while the current line still holds the text to keep.
    saveDeletedLine();
    afterLineDeleted(lines.deleteLine());
}

void GraphWindow::saveDeletedLine() {
    // Deleting an empty line keeps the text saved earlier, so restoreLine can still bring that
    // back.
    if (!currentText().empty()) deletedText = currentText();
    // Undo copies are tied to a line number, which may now belong to another line; 0 forces a
    // fresh copy.
    undoLineNumber = 0;
    setModified(true);
}

void GraphWindow::afterLineDeleted(LineDeletion deletion) {
    // When the last line goes, the cursor's line number drops by one. With 21 lines in 20 rows,
    // verticalScroll falls from 1 to 0 and the cursor stays on row 20. In other cases the next
    // line takes over the number and nothing shifts.
    if (deletion == LineDeletion::unlinkedTail) {
        if (verticalScroll > 0) --verticalScroll;
        else --screenRow;
    }
    textColumn = 1;
    screenColumn = 1;
    horizontalScroll = 0;
    draw();
}

// Joining lines belongs to the editor; other text windows keep their lines apart.
void GraphWindow::joinWithPrevious() {}

void GraphWindow::joinWithNext() {}

// --- [undo] -------------------------------------------------------------------------

void GraphWindow::undoLine() {
    // The copy belongs to a single line, so on any other line it must not be written back.
    if (undoLineNumber != currentLine() || currentText() == undoText) return;
    redoText = currentText();
    lines.setLine(undoText);
    lineHome();
    drawCursorLines(kEditedRow);
}

// Mirrors undoLine by saving the present text first, so the two can alternate: "abc" edited to
// "abcd" goes back to "abc" and then to "abcd" again. An empty redoText counts as nothing to put
// back.
void GraphWindow::redoLine() {
    if (undoLineNumber != currentLine() || currentText() == redoText || redoText.empty()) return;
    undoText = currentText();
    lines.setLine(redoText);
    lineHome();
    drawCursorLines(kEditedRow);
}

void GraphWindow::restoreLine() {
    insertLine();
    // deletedText is kept after use, so the same text can be inserted again.
    lines.setLine(deletedText);
    drawCursorLines(kEditedRow);
}

}  // namespace vetlan
