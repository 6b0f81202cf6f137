#include "editor/editor_window.h"

#include <set>

#include "editor_fixture.h"
#include "platform/graphics_device.h"
#include "platform/png_writer.h"
#include "platform/text_codec.h"

namespace vetlan {
namespace {

using Text = std::vector<std::string>;

class EditorTest : public EditorFixture {};

TEST_F(EditorTest, TypingBehindTheEndPadsAndTrailingBlanksDoNotStay) {
    load({""});
    moveTo(20, 1);
    type("x");
    EXPECT_EQ(line(1), std::string(19, ' ') + "x");
    load({"ab"});
    moveTo(3, 1);
    type(" ");
    EXPECT_EQ(line(1), "ab");  // the blank is not kept...
    EXPECT_EQ(editor->textColumn, 4);
    type("c");
    EXPECT_EQ(line(1), "ab c");  // ...but the letter after it brings it back
    EXPECT_TRUE(editor->modified);
}

TEST_F(EditorTest, EightyCharactersInInsertAndOverwriteMode) {
    const std::string full(80, 'a');
    load({full});
    moveTo(1, 1);
    type("b");
    EXPECT_EQ(line(1), full);  // insert mode: the line is full
    command(cmToggleInsert);
    type("bc");
    EXPECT_EQ(line(1), "bc" + std::string(78, 'a'));
    moveTo(80, 1);
    type("z");
    EXPECT_EQ(line(1).back(), 'z');
    EXPECT_EQ(editor->textColumn, 81);  // behind the last character
    command(cmCursorRight);
    EXPECT_EQ(editor->textColumn, 81);  // and no further
    type("y");
    EXPECT_EQ(line(1).size(), 80u);
}

TEST_F(EditorTest, BackspaceAtColumnOneJoinsAndRestoreBringsTheLineBack) {
    load({"one", "two", "three", "four", "five"});
    moveTo(1, 5);
    command(cmBackspace);
    // The program's last line is only emptied, never unlinked.
    EXPECT_EQ(text(), (Text{"one", "two", "three", "fourfive", ""}));
    EXPECT_EQ(editor->currentLine(), 4);
    EXPECT_EQ(editor->textColumn, 5);  // at the joint
    command(cmRestoreLine);
    EXPECT_EQ(text(), (Text{"one", "two", "three", "five", "fourfive", ""}));
}

TEST_F(EditorTest, DeleteBehindTheLastLineDoesNothing) {
    load({"a", "b"});
    moveTo(5, 2);
    command(cmDeleteChar);
    EXPECT_EQ(text(), (Text{"a", "b"}));
    moveTo(5, 1);
    command(cmDeleteChar);  // behind the end of another line it joins
    EXPECT_EQ(text(), (Text{"ab", ""}));  // the last line stays, emptied
}

TEST_F(EditorTest, EnterInEditorModeKeepsTheIndentation) {
    editor->editorMode = true;
    load({"    abc", "END."});
    moveTo(8, 1);
    command(cmEnter);
    EXPECT_EQ(text(), (Text{"    abc", "    ", "END."}));
    EXPECT_EQ(editor->currentLine(), 2);
    EXPECT_EQ(editor->textColumn, 5);
    moveTo(3, 3);
    command(cmEnter);  // a split inside the line
    EXPECT_EQ(text(), (Text{"    abc", "    ", "EN", "D."}));
    EXPECT_EQ(editor->textColumn, 1);
}

TEST_F(EditorTest, TabAlignsWithTheNextWordAbove) {
    load({"abcde  fg", ""});
    moveTo(1, 2);
    command(cmTabulate);
    EXPECT_EQ(editor->textColumn, 8);
    moveTo(1, 1);
    command(cmTabulate);  // nothing above: four columns
    EXPECT_EQ(line(1), "    abcde  fg");
    EXPECT_EQ(editor->textColumn, 5);
}

TEST_F(EditorTest, LineEndOfAFullLineScrollsToColumnFortySeven) {
    load({std::string(80, 'x')});
    command(cmLineEnd);
    EXPECT_EQ(editor->columns, 51);
    EXPECT_EQ(editor->screenColumn, 47);
    EXPECT_EQ(editor->textColumn, 81);
    EXPECT_EQ(editor->horizontalScroll, 34);
}

TEST_F(EditorTest, UndoRedoAndRestoreOfALine) {
    load({"alpha", "beta"});
    moveTo(1, 2);
    command(cmCursorRight);   // arriving takes the undo copy
    command(cmUndoLine);
    EXPECT_EQ(line(2), "beta");  // nothing changed yet: nothing to undo
    type("X");
    command(cmUndoLine);
    EXPECT_EQ(line(2), "beta");
    command(cmRedoLine);
    EXPECT_EQ(line(2), "bXeta");
    command(cmDeleteLine);
    EXPECT_EQ(text(), (Text{"alpha", ""}));  // the last line is only emptied
    command(cmRestoreLine);
    command(cmRestoreLine);
    EXPECT_EQ(text(), (Text{"alpha", "bXeta", "bXeta", ""}));
}

TEST_F(EditorTest, CaseConversionLeavesCyrillicAndTheModifiedFlag) {
    load({"begin Привет end"_cp});
    command(cmUpperCase);
    EXPECT_EQ(line(1), std::string("BEGIN Привет END"_cp));
    EXPECT_FALSE(editor->modified);
    command(cmLowerCase);
    EXPECT_EQ(line(1), std::string("begin Привет end"_cp));
}

TEST_F(EditorTest, WordLeftPassesOverAWordInColumnOne) {
    load({"x := 1;", "a bc"});
    moveTo(3, 2);
    command(cmWordLeft);
    EXPECT_EQ(editor->currentLine(), 1);
    EXPECT_EQ(editor->textColumn, 6);  // the "1" of the line above
    load({"abc def"});
    moveTo(6, 1);
    command(cmWordLeft);
    EXPECT_EQ(editor->textColumn, 5);
    command(cmWordRight);
    EXPECT_EQ(editor->textColumn, 8);
}

TEST_F(EditorTest, DeletingAroundTheExecutionLineKeepsItsNode) {
    load({"l1", "l2", "l3", "l4"});
    moveTo(1, 3);  // the execution line follows the cursor
    const LineNode* exec = editor->execution.executionLine;
    moveTo(1, 1);
    editor->execution = {const_cast<LineNode*>(exec), 3};
    command(cmDeleteLine);
    EXPECT_EQ(editor->execution.executionLine, exec);
    EXPECT_EQ(editor->execution.executionLineNumber, 2);
}

TEST_F(EditorTest, AdvancingPastTheLastLineAppendsAnIndentedLine) {
    load({"BEGIN", "  x := 1"});
    moveTo(1, 2);
    editor->advanceExecutionLine();
    EXPECT_EQ(editor->count(), 3);
    EXPECT_EQ(editor->execution.executionLineNumber, 3);
    EXPECT_EQ(editor->textColumn, 3);
    EXPECT_TRUE(editor->modified);
    editor->advanceExecutionLine();  // an empty last line stays
    EXPECT_EQ(editor->count(), 3);
}

TEST_F(EditorTest, MovingAlongALineRepaintsNoCell) {
    load({"BEGIN", "  WRITELN(1);", "END."});
    moveTo(1, 2);
    const long before = editor->cellsPainted;
    for (int i = 0; i < 8; ++i) command(cmCursorRight);
    command(cmLineHome);
    EXPECT_EQ(editor->cellsPainted, before);
    command(cmCursorDown);
    EXPECT_GT(editor->cellsPainted, before);  // the marked line moved
}

TEST_F(EditorTest, ScrollingRepaintGivesWayToWaitingKeys) {
    std::vector<std::string_view> many(100, "x := x + 1;");
    editor->clear();
    for (auto l : many) editor->appendLine(l);
    editor->draw();
    input.pushKey(0x51E0);  // PgDn still waiting
    command(cmPageDown);
    EXPECT_TRUE(editor->redrawDeferred);
    Event key;
    input.getKeyEvent(key);
    command(cmCursorLeft);  // the keyboard is idle: the repaint is finished
    EXPECT_FALSE(editor->redrawDeferred);
}

// Colours of the pixels of one text row, left to right over the text area.
class EditorPixels : public EditorTest {
protected:
    std::set<int> rowColours(int row) {
        std::set<int> seen;
        const int y = editor->client.y + (row - 1) * editor->cellHeight;
        for (int x = editor->client.x; x < editor->client.x + editor->columns * editor->cellWidth; ++x)
            for (int dy = 0; dy < 7; ++dy) seen.insert(pixel(x, y + dy));
        return seen;
    }
    int frameTopColour(int row) {
        return pixel(editor->client.x + 20, editor->client.y + (row - 1) * editor->cellHeight - 1);
    }
};

TEST_F(EditorPixels, HighlightingOffDrawsInTheTextColour) {
    load({"x := 12; { note }", "END."});
    moveTo(1, 2);
    EXPECT_GT(rowColours(1).size(), 3u);  // paper and several syntax colours
    editor->syntaxHighlight = false;
    editor->draw();
    EXPECT_EQ(rowColours(1), (std::set<int>{3, 0}));  // paper 3, text 0
}

TEST_F(EditorPixels, FramesMarkTheLinesWhenColourMarkingIsOff) {
    load({"BEGIN", "  x := 1;", "END."});
    editor->colourMarking = false;
    moveTo(1, 2);           // the execution line moves to line 2 with the cursor
    command(cmCursorDown);  // the cursor goes on to line 3
    EXPECT_EQ(frameTopColour(2), 1);  // the execution line's frame, blue
    EXPECT_EQ(frameTopColour(3), 4);  // the current line's frame, red
    EXPECT_EQ(rowColours(3).count(4), 0u);  // no bar: the paper is plain

    editor->colourMarking = true;
    editor->frameCleanup = true;
    editor->eraseMarkingFrames();
    editor->draw();
    editor->frameCleanup = false;
    EXPECT_EQ(frameTopColour(2), 1);  // now the bar's paper
    EXPECT_EQ(rowColours(3).count(4), 1u);
    for (const auto& row : editor->rowCache) EXPECT_FALSE(row.frame);
    editor->markCurrentLine = false;
    editor->draw();
    EXPECT_EQ(rowColours(3).count(4), 0u);  // unmarked; the execution line still is
    EXPECT_EQ(frameTopColour(2), 1);
}

TEST_F(EditorPixels, StatusFieldsAndFileName) {
    const int statusY = device.getMaxY() - 17;
    editor->setModified(true);
    bool star = false;
    for (int x = 250; x < 258; ++x) star |= pixel(x, statusY + 3) == 8;
    EXPECT_TRUE(star);
    editor->setModified(false);
    for (int x = 250; x < 258; ++x) EXPECT_EQ(pixel(x, statusY + 3), 7);
    editor->updateStatus();
    EXPECT_EQ(editor->shownLine, 1);
    EXPECT_EQ(editor->shownInsertMode, 1);

    // A deep name is shortened to ".../" and the file name, in lower case.
    const std::string deep = "/home/student/courses/trees/week3/EXERCISE.TRV";
    editor->showFileName(deep);
    EXPECT_EQ(editor->shownFileName, deep);
    int lastInk = 0;
    for (int x = editor->bounds.x + 88; x < editor->bounds.x + 352; ++x)
        if (pixel(x, editor->bounds.y + 12) == 15) lastInk = x;
    EXPECT_LT(lastInk, editor->bounds.x + 88 + 8 * 20);  // " - .../exercise.trv"
    EXPECT_GT(lastInk, editor->bounds.x + 88 + 8 * 18);
}

TEST_F(EditorTest, RendersAProgramInBothFonts) {
    const std::vector<std::string> program = {
        "USES VARS;", "BEGIN", "  { build a tree }", "  CREATE('DBFA');", "  I := 12;",
        "  WHILE I > 0 DO", "  BEGIN", "    WRITELN('Шаг ', I); (* step *)"_cp.data(), "    DEC(I)", "  END;", "END."};
    for (bool large : {false, true}) {
        setup.largeEditorFont = large;
        EditorWindow e(context, host, layout.editor, ColorScheme{});
        e.clear();  // as loading a file does
        for (const auto& l : program) e.appendLine(l);
        e.gotoPosition(3, 5);
        e.draw();
        e.showCursor();
        EXPECT_EQ(e.columns, large ? 25 : 51);
        EXPECT_EQ(e.rows, large ? 14 : 27);
        EXPECT_TRUE(writePng(device, large ? "editor-large.png" : "editor.png"));
    }
}

// A run without animation sends its loops back without repainting; the repaint
// it owes, paid when something is to be shown, shows the view of the jump back,
// not where the run has moved the cursor since.
TEST_F(EditorTest, AnOwedRepaintShowsTheViewItWasOwedFor) {
    std::vector<std::string_view> many(60, "INC(I);");
    editor->clear();
    for (auto l : many) editor->appendLine(l);
    moveTo(1, 40);
    const std::vector<std::uint8_t> atTheJump = snapshot();
    moveTo(1, 1);
    const std::vector<std::uint8_t> before = snapshot();

    host.running = true;
    host.animation = false;
    moveTo(1, 40);
    EXPECT_TRUE(editor->drawIsOwed());
    EXPECT_EQ(snapshot(), before);  // nothing painted on the way
    editor->advanceExecutionLine();
    editor->advanceExecutionLine();
    editor->drawOwed();
    EXPECT_FALSE(editor->drawIsOwed());
    EXPECT_EQ(snapshot(), atTheJump);
    EXPECT_EQ(editor->execution.executionLineNumber, 42);  // the run goes on from where it is
    EXPECT_EQ(editor->currentLine(), 42);
}

// A batch run's editor: the text is edited as on a shown screen, and no cell
// is compared or painted.
TEST(UnseenEditorTest, EditsWithoutPaintingACell) {
    GraphicsDevice device(nullptr, Pixels::unseen);
    GraphicsSetup setup;
    ASSERT_FALSE(initGraphics(device, 3));
    ASSERT_FALSE(checkScreenAndMeasureFonts(device, setup));
    DrawingKit kit{device, setup.titleMetrics};
    ScriptedEventSource input{device, nullptr};
    EventSlots events;
    MemoryBudget memory;
    WindowContext context{device, kit, setup, input, events, memory};
    WindowLayout layout;
    ASSERT_FALSE(computeLayout(device, setup, layout));
    StubEditorHost host;
    EditorWindow editor(context, host, layout.editor, ColorScheme{});
    editor.clear();
    editor.appendLine("BEGIN");
    editor.appendLine("END.");
    editor.draw();
    editor.gotoPosition(6, 1);
    for (char c : std::string_view(" WRITELN;")) {
        Event e{evCommand, cmTypeChar, static_cast<std::uint8_t>(c), 0};
        editor.handleEvent(e);
    }
    EXPECT_EQ(editor.lines.getLine(1), "BEGIN WRITELN;");
    EXPECT_EQ(editor.lines.getLine(2), "END.");
    EXPECT_EQ(editor.cellsPainted, 0);
}

}  // namespace
}  // namespace vetlan
