/*
 * Drives a ProgramScreen with direct writes and command events, then checks its text lines, scroll
 * positions and focus colours. The fixture computes the window layout, builds the screen on it and
 * draws it before each test. A stub host stands in for the surroundings and records what the
 * screen hands back, so the focus test can tell handled keys from forwarded ones.
 */
#include "runtime/program_screen.h"

#include "../gfx/window_fixture.h"
#include "gfx/command.h"
#include "gfx/screen_layout.h"

namespace vetlan {
namespace {

// Records calls instead of acting on them: the latest cursor state, the number of declaration
// requests and the forwarded codes in order of arrival.
class StubScreenHost : public ProgramScreenHost {
public:
    void setEditorCursorVisible(bool visible) override { editorCursor = visible; }
    void showDeclarations() override { ++declarations; }
    void forwardToEditor(Event& event) override { forwarded.push_back(event.code); }
    bool editorCursor = false;
    int declarations = 0;
    std::vector<std::uint16_t> forwarded;
};

class ProgramScreenTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        ASSERT_FALSE(computeLayout(device, setup, layout));
        screen = std::make_unique<ProgramScreen>(context, host, layout.screen);
        screen->draw();
    }
    void command(std::uint16_t code) {
        Event e{evCommand, code, 0, 0};
        screen->handleEvent(e);
    }
    WindowLayout layout;
    StubScreenHost host;
    std::unique_ptr<ProgramScreen> screen;
};

TEST_F(ProgramScreenTest, OutputKeepsTheLastLineAtTheBottom) {
    EXPECT_EQ(screen->count(), 1);
    for (int i = 1; i <= 40; ++i) {
        screen->write(std::to_string(i));
        screen->newLine();
    }
    EXPECT_EQ(screen->count(), 41);
    EXPECT_EQ(screen->currentLine(), 41);
    EXPECT_EQ(screen->screenRow, screen->rows);
    EXPECT_EQ(screen->verticalScroll, 41 - screen->rows);
    EXPECT_EQ(screen->lines.getLine(40), "40");
}

TEST_F(ProgramScreenTest, WritesAreCutAtEighty) {
    screen->write(std::string(90, 'x'));
    EXPECT_EQ(screen->lines.getLine(1), std::string(80, 'x'));
    screen->newLine();
    screen->write("ab");
    screen->write("cd");
    EXPECT_EQ(screen->lines.getLine(2), "abcd");
}

TEST_F(ProgramScreenTest, FocusMarksTheLineAndFocusKeysGiveTheInputBack) {
    screen->setScreenFocus(true);
    EXPECT_TRUE(screen->screenFocused());
    EXPECT_EQ(screen->colour(7), 1);
    EXPECT_EQ(screen->colour(8), 15);
    for (std::uint16_t off : {cmEscape, cmEnter, cmTabulate, cmBackToProgram, cmProgramScreen}) {
        // Focus and the stub's flag are set afresh for each key, or the pass before would already
        // satisfy the checks.
        screen->setScreenFocus(true);
        host.editorCursor = false;
        command(off);
        EXPECT_FALSE(screen->screenFocused());
        EXPECT_TRUE(host.editorCursor);
        EXPECT_EQ(screen->colour(7), 3);
    }
    command(cmDeclarations);
    command(cmSave);
    EXPECT_EQ(host.declarations, 1);
    // The five focus keys and cmDeclarations must not show up here, as the screen deals with them
    // itself.
    EXPECT_EQ(host.forwarded, (std::vector<std::uint16_t>{cmSave}));
}

TEST_F(ProgramScreenTest, ScrollingKeysMoveTheView) {
    screen->write(std::string(60, 'y'));
    command(cmLineHome);
    EXPECT_EQ(screen->horizontalScroll, 0);
    command(cmCursorRight);
    EXPECT_EQ(screen->horizontalScroll, 1);
    command(cmCursorLeft);
    // This second step left starts at column 0 and must not go below it.
    command(cmCursorLeft);
    EXPECT_EQ(screen->horizontalScroll, 0);
    screen->clearScreen();
    EXPECT_EQ(screen->count(), 1);
    EXPECT_EQ(screen->lines.getLine(1), "");
}

}  // namespace
}  // namespace vetlan
