/*
 * Puts up message boxes on a drawing device and checks their size, captions, colours and closing
 * against a stub host that records the calls it gets. A show call draws the box and, outside a
 * run, hides the editor's cursor; a closing command restores the screen and the cursor. A pending
 * READ prompt changes that path, since it returns when an error box over it is closed.
 */
#include "runtime/message_box.h"

#include "../gfx/window_fixture.h"
#include "gfx/command.h"
#include "gfx/desktop.h"
#include "platform/png_writer.h"
#include "platform/graphics_device.h"
#include "platform/text_codec.h"

namespace vetlan {
namespace {

class StubBoxHost : public MessageBoxHost {
public:
    void setEditorCursorVisible(bool visible) override { cursorVisible = visible; }
    bool screenFocused() const override { return focused; }
    void editorLineHome() override { ++lineHomes; }
    void showReadCursor() override { ++readCursors; }
    bool cursorVisible = true;
    bool focused = false;
    int lineHomes = 0;
    int readCursors = 0;
};

class MessageBoxTest : public WindowFixture {
protected:
    void press(std::uint16_t command) {
        Event e{evCommand, command, 0, 0};
        boxes.handleEvent(e);
    }
    StubBoxHost host;
    MessageBoxes boxes{context, host};
};

TEST_F(MessageBoxTest, SizeFollowsTheLinesAndTheCaption) {
    // In code page 866 a letter is one byte, so the caption counts as 6 characters and the width
    // is 48 + 68 = 116 plus two character widths.
    boxes.showMessageBox(false, "Ошибка"_cp, "x", kErrorColors, 0);
    const int charWidth = setup.titleMetrics.charWidth;
    EXPECT_EQ(boxes.box()->bounds.height, 51);
    // A short text under a caption: 8 pixels per caption character plus 68.
    EXPECT_EQ(boxes.box()->bounds.width, 8 * 6 + 68 + 2 * charWidth);
    boxes.showMessageBox(false, "A", "one\rtwo\rthree", kErrorColors, 0);
    // Two carriage returns make three lines, and each line after the first adds its character
    // height and one pixel.
    EXPECT_EQ(boxes.box()->bounds.height, 51 + 2 * (setup.titleMetrics.charHeight + 1));
    // Centred from top to bottom with whole-number division: a box 51 high would start at (479 -
    // 51) / 2 = 214.
    EXPECT_EQ(boxes.box()->bounds.y, (479 - boxes.box()->bounds.height) / 2);
}

TEST_F(MessageBoxTest, DeclarationsCloseOnEnterEscAndCharactersNotArrows) {
    for (std::uint16_t closing : {cmEnter, cmEscape, cmTypeChar}) {
        boxes.showDeclarations();
        EXPECT_EQ(std::count(boxes.box()->text.begin(), boxes.box()->text.end(), '\r'), 15);
        EXPECT_FALSE(host.cursorVisible);
        for (std::uint16_t staying : {cmCursorDown, cmCursorLeft, cmPageUp}) {
            press(staying);
            EXPECT_TRUE(boxes.messageBoxOpen());
        }
        press(closing);
        EXPECT_FALSE(boxes.messageBoxOpen());
        EXPECT_TRUE(host.cursorVisible);
    }
}

TEST_F(MessageBoxTest, ClosingPutsTheScreenBack) {
    // Fills the screen with one colour first, so a close that cleared the box's place to another
    // colour would be noticed.
    device.setFillStyle(kSolidFill, 9);
    device.bar(0, 0, 639, 479);
    std::vector<std::uint8_t> before = snapshot();
    boxes.showWarning(true, "Файл не сохранен!"_cp);
    EXPECT_NE(snapshot(), before);
    press(cmEscape);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(MessageBoxTest, NoticesAndErrorsTakeTheirCaptions) {
    boxes.showErrorMessage(ecBreak, "Break", true, true);
    EXPECT_EQ(boxes.box()->title, std::string("Сообщение"_cp));
    EXPECT_EQ(boxes.box()->colour(1), 2);
    EXPECT_TRUE(host.cursorVisible);  // during a run the editor's cursor is left alone
    // The last argument was true for the box before, during a run; with false the cursor is
    // hidden.
    boxes.showErrorMessage(ecDivByZero, "DivByZero", true, false);
    EXPECT_EQ(boxes.box()->title, std::string("Ошибка"_cp));
    EXPECT_EQ(boxes.box()->colour(1), 12);
    EXPECT_FALSE(host.cursorVisible);
    // The looping line is shown from column 1 only with the built-in text.
    boxes.showErrorMessage(ecLooping, "Looping", true, false);
    boxes.showErrorMessage(ecLooping, "Цикл"_cp, false, false);
    // Both calls pass ecLooping, so a total of 1 shows that just one of them moved the line.
    EXPECT_EQ(host.lineHomes, 1);
}

TEST_F(MessageBoxTest, ReadPromptComesBackAfterAnErrorBox) {
    boxes.showReadPrompt();
    const Rect prompt = boxes.box()->bounds;
    // Shown while the read is still pending, so closing it has to bring the prompt back at the
    // same bounds.
    boxes.showError(false, "NoDigit");
    press(cmEnter);
    ASSERT_NE(boxes.box(), nullptr);
    EXPECT_EQ(boxes.box()->title, "READ");
    EXPECT_EQ(boxes.box()->bounds, prompt);
    // A prompt can be on the screen, with box() not null, while no message box counts as open.
    EXPECT_FALSE(boxes.messageBoxOpen());  // the cell being read holds the input
    EXPECT_EQ(host.readCursors, 1);
    // The read is ended before the close, so no prompt is left to bring back.
    boxes.endReadPrompt();
    boxes.closeMessageBox();
    EXPECT_EQ(boxes.box(), nullptr);
}

TEST_F(MessageBoxTest, RendersOverTheDesktop) {
    drawDesktop(kit);
    boxes.showDeclarations();
    EXPECT_EQ(pixel(boxes.box()->bounds.x + 30, boxes.box()->bounds.y + 40), 2);  // green fill
    // The relative name puts the picture in the working directory of the run; only the success of
    // writing is checked.
    EXPECT_TRUE(writePng(device, "declarations.png"));
    boxes.showError(true, "Переменная используется до того, как ей присвоено значение."_cp);
    EXPECT_TRUE(writePng(device, "error.png"));
}

}  // namespace
}  // namespace vetlan
