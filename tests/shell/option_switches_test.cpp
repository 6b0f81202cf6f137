/*
 * Checks that toggling an option switch flips its state and rewrites the text beside it in the
 * menu. toggleSwitch takes the command, the editor and the menu tree: some flags live in the
 * editor, animation and warnings in OptionSwitches itself, and the param of the matching menu item
 * must follow. Most tests work on a bare tree; the last one opens the drawn box and reads the
 * states from its pixels.
 */
#include "shell/option_switches.h"

#include <gtest/gtest.h>

#include <set>

#include "../editor/editor_fixture.h"
#include "menu_fixture.h"
#include "shell/menu_bar_builder.h"
#include "shell/menu_item.h"

namespace vetlan {
namespace {

constexpr std::uint16_t kAllSwitches[] = {cmSwitchEditor,      cmSwitchMarking,   cmSwitchSyntax,  cmSwitchHighlight,
                                          cmSwitchCursorBlock, cmSwitchAnimation, cmSwitchWarnings};

class SwitchTest : public EditorFixture {
protected:
    // The command must belong to an entry of the tree, since the result is dereferenced at once.
    std::string textOf(std::uint16_t command) { return std::string(findMenuItem(tree->items.get(), command)->param); }
    void toggle(std::uint16_t command) { EXPECT_TRUE(switches.toggleSwitch(command, *editor, tree->items.get())); }
    // The colours of the column just right of the text, where the right edges
    // of the marking frames are drawn.
    std::set<int> frameColumnColours() {
        std::set<int> seen;
        const int x = editor->client.x + editor->columns * editor->cellWidth;
        // Covers four text rows and the pixel line just above the first.
        for (int y = editor->client.y - 1; y < editor->client.y + 4 * editor->cellHeight; ++y) seen.insert(pixel(x, y));
        return seen;
    }

    std::unique_ptr<Menu> tree = buildMenuTree();
    OptionSwitches switches;
};

TEST_F(SwitchTest, TheMenuTextsStartAsTheSwitchesStart) {
    EXPECT_EQ(textOf(cmSwitchEditor), "ВЫКЛ"_cp);
    for (std::uint16_t command : kAllSwitches) {
        SCOPED_TRACE(command);
        EXPECT_EQ(textOf(command), switches.isOn(command, *editor) ? kSwitchOnText : kSwitchOffText);
        EXPECT_EQ(switches.isOn(command, *editor), command != cmSwitchEditor);
    }
}

TEST_F(SwitchTest, ToggleTwiceReturnsStateAndText) {
    for (std::uint16_t command : kAllSwitches) {
        SCOPED_TRACE(command);
        const bool initially = switches.isOn(command, *editor);
        toggle(command);
        EXPECT_EQ(switches.isOn(command, *editor), !initially);
        EXPECT_EQ(textOf(command), initially ? kSwitchOffText : kSwitchOnText);
        toggle(command);
        EXPECT_EQ(switches.isOn(command, *editor), initially);
        EXPECT_EQ(textOf(command), initially ? kSwitchOnText : kSwitchOffText);
    }
    EXPECT_FALSE(editor->editorMode);
}

TEST_F(SwitchTest, TheEditorSwitchesLandInTheEditorAndTheOthersHere) {
    toggle(cmSwitchEditor);
    toggle(cmSwitchHighlight);
    toggle(cmSwitchAnimation);
    toggle(cmSwitchWarnings);
    EXPECT_TRUE(editor->editorMode);
    EXPECT_FALSE(editor->syntaxHighlight);
    EXPECT_FALSE(switches.animation);
    EXPECT_FALSE(switches.warnings);
    // markCurrentLine was not toggled and must keep its value. The two commands below are no
    // switches, so toggleSwitch answers false.
    EXPECT_TRUE(editor->markCurrentLine);
    EXPECT_FALSE(switches.toggleSwitch(cmRun, *editor, tree->items.get()));
    EXPECT_FALSE(switches.toggleSwitch(cmPalettePulse, *editor, tree->items.get()));
}

// Only the display switches repaint the editor, at once.
TEST_F(SwitchTest, DisplaySwitchesRepaintTheEditor) {
    load({"BEGIN", "  x := 12; { note }", "END."});
    moveTo(1, 2);
    command(cmCursorDown);  // the current line apart from the execution line
    const struct {
        std::uint16_t command;
        bool repaints;
    } cases[] = {
        {cmSwitchEditor, false},     {cmSwitchAnimation, false}, {cmSwitchWarnings, false},
        {cmSwitchHighlight, true},   {cmSwitchMarking, true},    {cmSwitchSyntax, true},
        {cmSwitchCursorBlock, true},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.command);
        // cellsPainted is a running count, so it is compared across the toggle; for the cases
        // marked false it must not rise at all.
        const long before = editor->cellsPainted;
        toggle(c.command);
        EXPECT_EQ(editor->cellsPainted > before, c.repaints);
        // Back to the starting state, so that a case does not depend on the one before.
        toggle(c.command);
    }
}

TEST_F(SwitchTest, CursorBlockOffAndOnLeavesNoFrames) {
    load({"BEGIN", "  x := 1;", "END."});
    moveTo(1, 2);
    command(cmCursorDown);  // the execution line on line 2, the cursor on line 3
    EXPECT_EQ(frameColumnColours(), (std::set<int>{3}));
    toggle(cmSwitchCursorBlock);
    EXPECT_EQ(textOf(cmSwitchCursorBlock), kSwitchOffText);
    // With the switch off, frames mark the lines: colours 4 and 1 now appear in a column that held
    // only colour 3.
    const std::set<int> framed = frameColumnColours();
    EXPECT_TRUE(framed.count(4) && framed.count(1)) << "the current and the execution line are outlined "
                                                    << ::testing::PrintToString(framed);
    toggle(cmSwitchCursorBlock);
    EXPECT_EQ(frameColumnColours(), (std::set<int>{3}));
    // The pixels alone would not show a frame still noted in the row cache or a cleanup still
    // pending.
    for (const auto& row : editor->rowCache) EXPECT_FALSE(row.frame);
    EXPECT_FALSE(editor->frameCleanup);
    EXPECT_TRUE(editor->colourMarking);
}

TEST_F(SwitchTest, AFastRunTurnsAnimationOffUntilItEnds) {
    for (bool chosen : {true, false}) {
        SCOPED_TRACE(chosen);
        // The switches are new for each case but the menu tree is shared, hence the toggle at the
        // end of the case that turned its text off.
        OptionSwitches fresh;
        if (!chosen) {
            EXPECT_TRUE(fresh.toggleSwitch(cmSwitchAnimation, *editor, tree->items.get()));
        }
        fresh.beginFastRun();
        EXPECT_FALSE(fresh.animation);
        // Set even where animation was already off, so the restore below turns it on in both
        // cases.
        EXPECT_TRUE(fresh.restoreAnimation);
        fresh.restoreAfterFastRun();
        EXPECT_TRUE(fresh.animation);  // on, whatever the menu chose, which still says so
        EXPECT_FALSE(fresh.restoreAnimation);
        EXPECT_EQ(textOf(cmSwitchAnimation), chosen ? kSwitchOnText : kSwitchOffText);
        // A second restore, with no run before it, must leave animation on.
        fresh.restoreAfterFastRun();
        EXPECT_TRUE(fresh.animation);
        // The menu's text back to on for the next case.
        if (!chosen) fresh.toggleSwitch(cmSwitchAnimation, *editor, tree->items.get());
    }
}

// The switch box is drawn afresh at each opening, with the texts of the moment.
class SwitchBoxTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        startDesktop();
    }
    // Ink of the first of the four state characters on each switch row.
    std::vector<bool> stateInk() {
        std::vector<bool> ink;
        // Three Rights reach "Опции", one Down opens its one-item box and the next the switch box.
        then([&] { press({kRight, kRight, kRight, kDown, kDown}); });
        then([&] {
            MenuBox* box = innermostBox();
            ASSERT_NE(box, nullptr);
            // The width less 4 pixels of edge, in columns of 8. The state takes the columns
            // numbered columns - 3 to columns, so x0 is the left edge of its first character.
            const int columns = (box->getBounds().width - 4) / 8 - 1;
            const int x0 = box->getBounds().x + 2 + 8 * (columns - 3);
            for (const MenuItem* p = box->menu.items.get(); p != nullptr; p = p->next.get()) {
                const Rect r = box->getItemRect(p);
                bool any = false;
                // The paper colour is read from the same row, so a highlighted row is compared
                // with its own paper and its highlight is not taken for ink.
                for (int x = x0; x < x0 + 8; ++x)
                    for (int y = r.y + 4; y < r.y + 12; ++y) any |= pixel(x, y) != pixel(x0, r.y + 1);
                ink.push_back(any);
            }
            press({kEsc});
        });
        EXPECT_EQ(openMenu(), 0);
        // Nothing queued may carry over, as the test opens the same bar twice.
        input.reset();
        return ink;
    }
};

TEST_F(SwitchBoxTest, TheBoxShowsTheStatesOfTheMoment) {
    const std::vector<bool> atStart{true, false, false, false, false, false, false};  // "ВЫКЛ", then " ВКЛ"
    EXPECT_EQ(stateInk(), atStart);
    // The texts are set directly, without a toggle, so the box must read them from the items at
    // its second opening. A picture kept from the first would still show the old states in rows 1
    // and 7.
    findMenuItem(bar->items(), cmSwitchEditor)->param = kSwitchOnText;
    findMenuItem(bar->items(), cmSwitchWarnings)->param = kSwitchOffText;
    EXPECT_EQ(stateInk(), (std::vector<bool>{false, false, false, false, false, false, true}));
}

}  // namespace
}  // namespace vetlan
