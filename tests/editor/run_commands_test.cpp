/*
 * Sends run and window commands to a five-line program and reads from the stub host what the
 * editor asked for: line ranges in starts, resets, opened windows and message boxes. Nothing is
 * executed, so after a command the execution line stands where the editor itself put it. Several
 * tests therefore set the execution line by hand before the next command.
 */
#include "editor_fixture.h"
#include "platform/text_codec.h"

namespace vetlan {
namespace {

using Starts = std::vector<std::pair<int, int>>;

class RunCommandsTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        load({"USES VARS;", "BEGIN", "  I := 1;", "  J := 2;", "END."});
    }
};

TEST_F(RunCommandsTest, F7MovesTheExecutionLineThenRunsThatLine) {
    moveTo(1, 3);
    editor->execution = {const_cast<LineNode*>(editor->lines.head()), 1};
    command(cmGoToLine);
    EXPECT_EQ(editor->execution.executionLineNumber, 3);
    EXPECT_TRUE(host.starts.empty());  // nothing ran
    command(cmGoToLine);
    // A single line n is asked for as the pair (n, n + 1), here (3, 4).
    EXPECT_EQ(host.starts, (Starts{{3, 4}}));
    EXPECT_FALSE(editor->continuousRun);
}

TEST_F(RunCommandsTest, RunFromTheStartResetsAndRunsToTheLastLine) {
    moveTo(1, 4);
    command(cmRun);
    EXPECT_EQ(host.resets, 1);
    EXPECT_EQ(editor->currentLine(), 1);
    EXPECT_EQ(editor->execution.executionLineNumber, 1);
    EXPECT_EQ(host.starts, (Starts{{1, 5}}));
    EXPECT_TRUE(editor->continuousRun);
    EXPECT_TRUE(host.animation);
    command(cmFastRun);
    EXPECT_FALSE(host.animation);  // the fast run turns the animation off
}

TEST_F(RunCommandsTest, RunToTheCursor) {
    moveTo(1, 4);  // execution line and cursor on 4
    command(cmRunToCursor);
    EXPECT_EQ(host.starts.back(), (std::pair{4, 5}));  // the cursor's own line alone
    // The cursor above the execution line starts again from line 1.
    editor->execution = {editor->lines.current(), 4};
    editor->gotoPosition(1, 2);
    editor->execution = {editor->lines.current()->next->next, 4};
    command(cmRunToCursor);
    EXPECT_EQ(host.resets, 1);
    EXPECT_EQ(host.starts.back(), (std::pair{1, 2}));
    // Below it, the run goes from the execution line up to the cursor.
    const auto* third = editor->lines.head()->next->next;
    editor->execution = {const_cast<LineNode*>(third), 3};
    editor->gotoPosition(1, 5);
    editor->execution = {const_cast<LineNode*>(third), 3};
    command(cmRunToCursor);
    EXPECT_EQ(host.starts.back(), (std::pair{3, 5}));
}

TEST_F(RunCommandsTest, ClearRunKeepsTheCursor) {
    moveTo(3, 4);
    command(cmClearRun);
    EXPECT_EQ(host.resets, 1);
    EXPECT_EQ(editor->currentLine(), 4);
    EXPECT_EQ(editor->execution.executionLineNumber, 1);
    EXPECT_EQ(editor->execution.executionLine, editor->lines.head());
}

TEST_F(RunCommandsTest, EnterRunsWithTheEditorSwitchOff) {
    moveTo(1, 4);
    command(cmEnter);
    EXPECT_EQ(host.starts, (Starts{{4, 5}}));
    EXPECT_EQ(editor->count(), 5);  // no line was split
}

TEST_F(RunCommandsTest, NewWarnsOnlyForUnsavedTextOfSeveralLines) {
    editor->setModified(true);
    command(cmNew);
    EXPECT_EQ(host.boxes, (std::vector<std::string>{std::string("Файл не сохранен!"_cp)}));
    // The warning refuses the command: all five lines are still there.
    EXPECT_EQ(editor->count(), 5);
    editor->setModified(false);
    editor->fileName = "OLD.TRV";
    command(cmNew);
    EXPECT_EQ(editor->count(), 1);
    EXPECT_TRUE(editor->fileName.empty());
    EXPECT_EQ(host.boxes.back(), std::string("Внимание! Новый файл."_cp));
    // The boxes pile up over the whole test, so the absence of a new one shows only in the count.
    const auto shown = host.boxes.size();
    command(cmNew);  // on a single empty line: no notice
    EXPECT_EQ(host.boxes.size(), shown);
    load({"x"});
    editor->setModified(true);  // a modified one-line program is cleared without a warning
    command(cmNew);
    EXPECT_EQ(editor->count(), 1);
    EXPECT_EQ(line(1), "");
}

TEST_F(RunCommandsTest, WindowCommandsOpenTheirWindows) {
    // cmSave and cmSaveAs both reach openFileNameDialog and differ only in its saveAs argument.
    for (std::uint16_t c : {cmDeclarations, cmDeque, cmHeapCheck, cmProgramScreen, cmTree, cmOpen, cmSave, cmSaveAs})
        command(c);
    EXPECT_EQ(host.opened, (std::vector<std::string>{"declarations", "deque", "heap check", "screen", "tree",
                                                     "file list", "save", "save as"}));
}

}  // namespace
}  // namespace vetlan
