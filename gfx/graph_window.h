#pragma once
// A text window: a Panel that owns a LineList, a text cursor with insert and
// overwrite modes, horizontal and vertical scrolling and one level of per-line
// undo. Every text operation is a virtual slot, declared in the fixed slot
// order, so that a window which replaces one slot (the editor's deleteLine, for
// one) changes every operation built on it.
//
// Invariants: textColumn = horizontalScroll + screenColumn; currentLine =
// verticalScroll + screenRow; 1 <= screenRow <= rows; the first visible line is
// the one screenRow - 1 lines above the current one.

#include <cstdint>
#include <string>
#include <string_view>

#include "gfx/line_list.h"
#include "gfx/panel.h"

namespace vetlan {

enum class ScrollDirection { left, right };

// Which rows drawCursorLines repaints besides the current one.
enum CursorLines : int {
    kCurrentRowOnly = 0,
    kAlsoRowBelow = 1,  // after moving up one line
    kAlsoRowAbove = 2,  // after moving down one line
    kEditedRow = 5,     // after changing the current line
};

class GraphWindow : public Panel {
public:
    GraphWindow(WindowContext& context, bool centerTitle, bool saveBackground, int number, Rect bounds,
                std::string_view title, std::string_view colors);
    ~GraphWindow() override;

    // --- Slots, in their fixed order --------------------------------------------
    void draw() override;                                // 0
    void drawFrame() override;                           // 1
    void handleEvent(Event& event) override;             // 2
    void done() override;                                // 3
    virtual void clear();                                // 4
    virtual void drawCursorLines(int mode);              // 5
    virtual void appendLine(std::string_view text);      // 6
    virtual void gotoPosition(int column, int line);     // 7
    virtual void setModified(bool flag);                 // 8
    virtual void scrollHorizontal(ScrollDirection dir);  // 9
    virtual void toggleCursor();                         // 10
    virtual void hideCursor();                           // 11
    virtual void showCursor();                           // 12
    virtual void cursorUp();                             // 13
    virtual void cursorDown();                           // 14
    virtual void pageUp();                               // 15
    virtual void pageDown();                             // 16
    virtual void deleteLine();                           // 17
    virtual void insertLine();                           // 18
    virtual void joinWithPrevious();                     // 19
    virtual void joinWithNext();                         // 20
    virtual void insertChar(char ch);                    // 21
    virtual void backspace();                            // 22
    virtual void deleteChar();                           // 23
    virtual void cursorLeft();                           // 24
    virtual void cursorRight();                          // 25
    virtual void lineHome();                             // 26
    virtual void lineEnd();                              // 27
    virtual void textHome();                             // 28
    virtual void textEnd();                              // 29
    virtual void toggleInsert();                         // 30
    virtual void trimRight(std::string& text);           // 31
    virtual void pageTop();                              // 32
    virtual void pageBottom();                           // 33
    virtual void wordLeft();                             // 34
    virtual void wordRight();                            // 35
    virtual void deleteWord();                           // 36
    virtual void restoreLine();                          // 37
    virtual void undoLine();                             // 38
    virtual void redoLine();                             // 39

    // The text of the current line.
    const std::string& currentText() const { return lines.current()->text; }
    int currentLine() const { return lines.currentLine(); }
    int count() const { return lines.count(); }
    bool onLastLine() const { return lines.current()->next == nullptr; }

    // Word characters: digits, Latin letters and "_"; everything else, Cyrillic
    // letters included, separates words.
    static bool isWordChar(char c);

    LineList lines;
    int screenColumn = 1;     // cursor inside the text area, 1..columns
    int screenRow = 1;        // 1..rows
    int shownColumn = -1;     // column last written to the status line
    int shownLine = -1;       // line last written; -1 forces a redraw
    int textColumn = 1;       // cursor in the text, 1..81
    int horizontalScroll = 0; // columns scrolled out at the left
    int verticalScroll = 0;   // lines scrolled out at the top
    int columns = 0;          // text area in character cells
    int rows = 0;
    int marginX = 0;          // pixels that centre the cell grid in client
    int marginY = 0;
    int cellWidth = 8;        // pixels of one character cell
    int cellHeight = 9;
    int undoLineNumber = 0;   // line whose undo copy is valid; 0 = none
    int cursorThickness = 2;  // 2 x text size
    bool insertMode = true;
    int shownInsertMode = -1; // mode last written to the status line; -1: none
    bool modified = false;    // text changed since load or save
    bool framePending = true; // the frame still has to be drawn once
    bool cursorVisible = false;
    bool redrawAll = false;      // a scrolling move asked for a full repaint
    bool redrawDeferred = false; // a full repaint was cut short by a waiting key
    std::string undoText;     // the line as it was when the cursor arrived
    std::string redoText;
    std::string deletedText;  // the last deleted line, for restoreLine

protected:
    // Links a new empty line in before the current one; the editor's form keeps
    // its execution line in step.
    virtual bool linkLineBeforeCurrent() { return lines.insertLineBefore(); }
    // The two halves of deleteLine around the unlinking, shared with the editor.
    void saveDeletedLine();
    void afterLineDeleted(LineDeletion deletion);
    // Steps 2 to 4 of gotoPosition; a column out of view scrolls at most to
    // `maxScroll`.
    void placeCursor(int column, int line, int maxScroll);
    // Brings the last line onto the bottom row; a text shorter than the view is
    // paged down instead, and false says so.
    bool showLastLine();
    // Paints text row r (0-based) from `line`, or only its band when null.
    void drawRow(int r, const LineNode* line);
    // The line shown on text row r, or null below the last line.
    const LineNode* lineOnRow(int r) const;
    // The line drawCursorLines repaints besides the current one.
    void drawNeighbourRow(int mode);
    // Writes the current line's text, cut to 80 characters.
    void setCurrentText(std::string text);
    // The character at a 1-based column of a text; blank beyond its end.
    static char charAt(const std::string& text, int column);
    // The per-line undo capture after a handled command.
    void captureUndo();
    // A new line could not be had: message 1 tells the student.
    void reportLowMemory();
    bool keyWaiting();
};

}  // namespace vetlan
