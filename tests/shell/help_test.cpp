/*
 * Checks how the help text is built and how its window shows it. Loading turns a help file into
 * numbered lines and a table of topic lines, appends a table of the keyboard macros, and charges
 * the lines to a memory budget. The viewer then opens one window on that text at a line chosen by
 * the request, and commands scroll, move or close it. Macros must be loaded before the help,
 * because their table is written into the text at load time.
 */
#include "shell/help_text.h"

#include "dialog_fixture.h"
#include "gfx/desktop.h"
#include "platform/file_system.h"
#include "shell/help_window.h"

namespace vetlan {
namespace {

class HelpTest : public DialogFixture {
protected:
    // Writes the bytes to a real file in the test folder and loads that, so reading and splitting
    // into lines are covered too.
    void loadHelp(const std::string& bytes) { loadHelpFile(helpText, write("TROV.HLP", bytes), macros); }
    std::string helpLine(int n) const { return helpText.lines.getLine(static_cast<std::int16_t>(n)); }
    std::string shownRow(int row) const {  // 1-based row of the open window
        return viewer->window()->lines.getLine(static_cast<std::int16_t>(viewer->window()->topLine() + row - 1));
    }
    int lineCount() const { return helpText.lines.count(); }
};

TEST_F(HelpTest, TopicLinesMarkTheNextLineAndAreNotShown) {
    // The suffix on the last piece applies to the whole joined literal, so the Cyrillic name is
    // converted to code page 866 as well.
    loadHelp(std::string("[EDIT]\r\n"
             "editor line 1\r\n"
             "[io]\r\n"                  // lower case names count
             "screen\r\n"
             "\r\n"                      // an empty line is shown
             "[Правка]\r\n"              // no topic, not shown either
             "[UNKNOWN]\r\n"
             "[LANGUAGE\r\n"_cp)         // no closing bracket: the rest is the name
             + std::string(100, 'x') + "\r\n");
    EXPECT_EQ(helpLine(1), "editor line 1");
    EXPECT_EQ(helpLine(2), "screen");
    EXPECT_EQ(helpLine(3), "");
    EXPECT_EQ(helpLine(4), std::string(67, 'x')) << "help lines are cut at 67";
    EXPECT_EQ(helpText.topics.lineOf(HelpTopic::edit), 1);
    EXPECT_EQ(helpText.topics.lineOf(HelpTopic::io), 2);
    EXPECT_EQ(helpText.topics.lineOf(HelpTopic::language), 4);
    EXPECT_EQ(helpText.topics.lineOf(HelpTopic::save), 1) << "a topic the file does not name opens at line 1";
    EXPECT_EQ(helpText.macroHelpLine, 6) << "one empty line follows the text";
}

TEST_F(HelpTest, TheMacroTableFollowsWithItsFrameAndLetterColumns) {
    macros.loadMacroFile(write("TROV.ALT", "A BEGIN\r\nN " + std::string(40, 'n') + "\r\nM END.\r\n"));
    loadHelp("one\r\n");
    const int top = helpText.macroHelpLine;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(helpLine(top + i), "");
    EXPECT_EQ(helpLine(top + 4), "╔════════════════════════════════════════════════════════════════╗"_cp);
    EXPECT_EQ(helpLine(top + 5), "║                   Клавиатурные макросы                         ║"_cp);
    EXPECT_EQ(helpLine(top + 6), "╚════════════════════════════════════════════════════════════════╝"_cp);
    // A to M stand on the left and N to Z on the right, 13 rows from top + 9 to top + 21. The 40
    // letters of the N macro are cut to 25: 7 + 27 + 7 + 25 and a closing blank give the 67
    // columns.
    EXPECT_EQ(helpLine(top + 9), "Alt-A: BEGIN                      Alt-N: " + std::string(25, 'n') + " ");
    EXPECT_EQ(helpLine(top + 21), "Alt-M: END.                       Alt-Z:                           ");
    EXPECT_EQ(helpLine(top + 9).size(), 67u);
    EXPECT_EQ(lineCount(), top + 21);
}

TEST_F(HelpTest, AMissingFileSaysWhichAndStillHasTheMacroTable) {
    loadHelpFile(helpText, "", macros);
    // The message is cut to the help width like any other line, so a long program directory may
    // push its end out of sight.
    EXPECT_EQ(helpLine(1), (std::string("Файл \""_cp) + programDirectory() + std::string("TROV.HLP\" не найден"_cp)).substr(0, 67));
    EXPECT_EQ(helpText.macroHelpLine, 3);
    // The message and an empty line, then 4 empty lines, 3 of the frame, 2 empty ones and 13 rows
    // of macros: 24 in all.
    EXPECT_EQ(lineCount(), 2 + 4 + 3 + 2 + 13);
    for (HelpTopic t : {HelpTopic::edit, HelpTopic::language}) EXPECT_EQ(helpText.topics.lineOf(t), 1);
}

TEST_F(HelpTest, AHugeFileIsCutAndLeavesRoomForTheProgram) {
    std::string huge;
    for (int i = 0; i < 20000; ++i) huge += "line " + std::to_string(i) + "\r\n";
    loadHelp(huge);
    EXPECT_LT(lineCount(), 20000);
    // Loading has to stop while about half of the starting budget is still free; the test allows
    // one line node less than that half.
    EXPECT_GE(memory.freeTotal(), MemoryBudget::kStartBytes / 2 - LineList::kLineNodeBytes);
    EXPECT_EQ(helpLine(helpText.macroHelpLine + 4).substr(0, 1), "╔"_cp) << "the macro table is still there";
    // Just before the macro part comes the empty line, and before that the last line of text,
    // which is where the cut is announced.
    EXPECT_NE(helpLine(helpText.macroHelpLine - 2).find("память"_cp), std::string::npos) << "the cut is said";
    freeHelpText(helpText);
    // Each charge made by the load has to be given back, or the budget would shrink with every
    // reload.
    EXPECT_EQ(memory.freeTotal(), MemoryBudget::kStartBytes);
}

// A batch run only counts the help text's lines: it charges what holding them
// charges, for the shipped file, a file cut for memory and a missing file, on
// a budget that is already partly used, and gives it all back.
TEST_F(HelpTest, CountedHelpChargesWhatHeldHelpCharges) {
    std::string huge;
    for (int i = 0; i < 20000; ++i) huge += "line " + std::to_string(i) + "\r\n";
    const std::string files[] = {findDataFile("TROV.HLP"), write("HUGE.HLP", huge), ""};
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        // What is already used decides where the huge file is cut, so the two ways of loading must
        // agree from an untouched budget and from one with 400000 bytes gone.
        for (std::int32_t used : {0, 400000}) {
            MemoryBudget heldBudget, countedBudget;
            ASSERT_TRUE(heldBudget.charge(used) && countedBudget.charge(used));
            // Each text gets its own budget, which makes the two charges comparable. chargeOnly
            // keeps the numbers but not the lines.
            HelpText held(heldBudget), counted(countedBudget, HelpKeeping::chargeOnly);
            loadHelpFile(held, file, macros);
            loadHelpFile(counted, file, macros);
            // 24 is the length for a missing file, the shortest of the three cases. It keeps the
            // comparisons below from passing on two empty texts.
            EXPECT_GE(held.lineCount(), 24);
            EXPECT_EQ(counted.lineCount(), held.lineCount());
            EXPECT_EQ(countedBudget.freeTotal(), heldBudget.freeTotal());
            EXPECT_EQ(counted.macroHelpLine, held.macroHelpLine);
            EXPECT_EQ(counted.topics.lines, held.topics.lines);
            EXPECT_EQ(counted.lines.count(), 0) << "nothing is held";
            freeHelpText(counted);
            // Back to the start less the bytes charged above: freeing returns the text's own
            // charge and leaves the earlier one alone.
            EXPECT_EQ(countedBudget.freeTotal(), MemoryBudget::kStartBytes - used);
            freeHelpText(held);
        }
    }
}

// --- the window --------------------------------------------------------------------

class HelpWindowTest : public HelpTest {
protected:
    void SetUp() override {
        HelpTest::SetUp();
        std::string text = "[EDIT]\r\n";
        for (int i = 1; i <= 150; ++i) {
            if (i == 120) text += "[LANGUAGE]\r\n";
            text += "help line " + std::to_string(i) + "\r\n";
        }
        loadHelp(text);
    }
};

TEST_F(HelpWindowTest, OpensAtTheTopicAndClosesRestoringTheScreen) {
    const auto before = snapshot();
    viewer->openHelp(HelpRequest::editor);
    ASSERT_TRUE(viewer->helpOpen());
    EXPECT_EQ(shownRow(1), "help line 1");
    EXPECT_FALSE(host.editorCursor) << "the editor's cursor is hidden while help is open";
    EXPECT_NE(snapshot(), before);
    dialogCommand(cmEscape);
    EXPECT_FALSE(viewer->helpOpen());
    EXPECT_EQ(lastEvent.kind, evNothing);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(host.editorCursor);
    EXPECT_EQ(helpText.lines.getLine(1), "help line 1") << "the text is the viewer's again";
}

TEST_F(HelpWindowTest, CommandsThatClose) {
    for (std::uint16_t code : {cmQuit, cmContextHelp, cmReset, cmTabulate, cmEscape}) {
        // Opened again on each turn, since the command before has closed the window.
        viewer->openHelp(HelpRequest::syntax);
        dialogCommand(code);
        EXPECT_FALSE(viewer->helpOpen()) << code;
    }
    viewer->openHelp(HelpRequest::syntax);
    for (std::uint16_t code : {cmEnter, cmTypeChar, cmMenu}) dialogCommand(code, 'x');
    EXPECT_TRUE(viewer->helpOpen());
}

TEST_F(HelpWindowTest, ShiftF1ReopensWhereTheTopWasAtClosing) {
    viewer->openHelp(HelpRequest::lastTopic);
    EXPECT_EQ(viewer->window()->topLine(), 1) << "the first opening starts at line 1";
    dialogCommand(cmCursorDown);
    dialogCommand(cmCursorDown);
    dialogCommand(cmPageDown);
    const int rows = viewer->window()->rows;
    EXPECT_EQ(viewer->window()->topLine(), 3 + rows - 1);
    dialogCommand(cmEscape);
    viewer->openHelp(HelpRequest::lastTopic);
    EXPECT_EQ(viewer->window()->topLine(), 3 + rows - 1);
    EXPECT_EQ(shownRow(1), "help line " + std::to_string(2 + rows));
    dialogCommand(cmTextEnd);
    dialogCommand(cmEscape);
    EXPECT_EQ(viewer->lastHelpLine(), lineCount() - rows + 1) << "after Ctrl-PgDn the top of the last page";
}

TEST_F(HelpWindowTest, ScrollingStopsAtBothEnds) {
    viewer->openHelp(HelpRequest::editor);
    dialogCommand(cmCursorUp);
    dialogCommand(cmPageUp);
    EXPECT_EQ(viewer->window()->topLine(), 1);
    // Far more pages than the text has, so the top is held by the end of the text and not by the
    // number of keys.
    for (int i = 0; i < 100; ++i) dialogCommand(cmPageDown);
    const int rows = viewer->window()->rows;
    EXPECT_EQ(viewer->window()->topLine(), viewer->window()->count() - rows + 1);
    dialogCommand(cmCursorDown);
    EXPECT_EQ(viewer->window()->topLine(), viewer->window()->count() - rows + 1);
}

TEST_F(HelpWindowTest, AltF1PutsTheUpperFrameLineOnTheFifthRow) {
    viewer->openHelp(HelpRequest::macros);
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(shownRow(row), "") << row;
    EXPECT_EQ(shownRow(5).substr(0, 1), "╔"_cp);
    // On the screen: rows 1-4 are paper only, row 5 has ink.
    const HelpWindow& w = *viewer->window();
    // Counts the pixels of colour 14 in one row of text, 8 pixels high. Row 5 covers the pixel
    // lines client.y + 32 to client.y + 39.
    auto inkOnRow = [&](int row) {
        int ink = 0;
        for (int y = w.client.y + 8 * (row - 1); y < w.client.y + 8 * row; ++y)
            for (int x = w.client.x; x < w.client.x + w.columns * 8; ++x) ink += pixel(x, y) == 14;
        return ink;
    };
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(inkOnRow(row), 0) << row;
    EXPECT_GT(inkOnRow(5), 0);
}

TEST_F(HelpWindowTest, RequestsWhileOpenMoveTheWindowInsteadOfStackingIt) {
    viewer->openHelp(HelpRequest::editor);
    const HelpWindow* first = viewer->window();
    dialogCommand(cmHelpSyntax);
    // The same window object must serve the new request. A second window on top would need a
    // second Esc.
    EXPECT_EQ(viewer->window(), first);
    EXPECT_EQ(shownRow(1), "help line 120");
    dialogCommand(cmHelpMacros);
    EXPECT_EQ(viewer->window()->topLine(), helpText.macroHelpLine);
}

TEST_F(HelpWindowTest, EditingKeysLeaveTheHelpTextAlone) {
    viewer->openHelp(HelpRequest::editor);
    for (std::uint16_t code : {cmDeleteChar, cmDeleteWord, cmTypeChar, cmBackspace, cmDeleteLine, cmToggleInsert})
        dialogCommand(code, 'x');
    dialogCommand(cmEscape);
    EXPECT_EQ(helpText.lines.getLine(1), "help line 1");
}

TEST_F(HelpWindowTest, AScrollWithKeysWaitingIsFinishedWhenTheyAreGone) {
    viewer->openHelp(HelpRequest::editor);
    const auto atTop = snapshot();
    // With a key in the queue the window moves its top but leaves the old picture, and
    // redrawDeferred remembers that a repaint is due.
    input.pushKey(0x5000);  // a key waits
    dialogCommand(cmPageDown);
    EXPECT_EQ(snapshot(), atTop) << "the repaint waits for the keyboard";
    EXPECT_TRUE(viewer->window()->redrawDeferred);
    input.readKey();
    // An empty event is enough to finish the repaint once the queue has been read empty.
    Event idle{};
    viewer->handleEvent(idle);
    EXPECT_FALSE(viewer->window()->redrawDeferred);
    EXPECT_NE(snapshot(), atTop);
}

TEST_F(HelpWindowTest, Render) {
    const std::string shipped = findDataFile("TROV.HLP");
    ASSERT_FALSE(shipped.empty()) << "the built help file beside the programs";
    macros.loadMacroFile(findDataFile("TROV.ALT"));
    loadHelpFile(helpText, shipped, macros);
    drawScene();
    viewer->openHelp(HelpRequest::syntax);
    shot("help_window.png");
    dialogCommand(cmEscape);
    viewer->openHelp(HelpRequest::macros);
    shot("help_macros.png");
}

}  // namespace
}  // namespace vetlan
