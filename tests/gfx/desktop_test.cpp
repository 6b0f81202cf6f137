/*
 * Paints the whole workspace on a headless screen at two heights, probes a few pixels and saves
 * each picture as a PNG. openScreen has to come first, because computeLayout works from the device
 * and setup it prepares. The desktop is painted before the windows, and the message box last, so
 * that it lies over the editor.
 */
#include "gfx/desktop.h"

#include "gfx/graph_window.h"
#include "gfx/screen_layout.h"
#include "platform/png_writer.h"
#include "platform/text_codec.h"
#include "window_fixture.h"

namespace vetlan {
namespace {

using namespace std::string_view_literals;

class DesktopTest : public WindowFixture {
protected:
    // The desktop with one window of each kind where the environment puts them.
    void drawWorkspace() {
        WindowLayout layout;
        ASSERT_FALSE(computeLayout(device, setup, layout));
        drawDesktop(kit);
        // The colour string ends in a zero byte, so it needs the sv suffix: read as a plain C
        // string it would stop after three bytes.
        Panel variables(context, true, false, 1, layout.variables, "Переменные"_cp, "\x07\x0F\x08\x00"sv);
        variables.raisedFrame = true;
        variables.windowStyle = false;
        variables.draw();
        GraphWindow editor(context, false, false, 2, layout.editor, "Редактор"_cp,
                           "\x0F\x07\x08\x00\x00\x01\x0B\x00\x0E\x00"sv);
        editor.appendLine("BEGIN");
        editor.appendLine("  WRITELN('Привет')"_cp);
        editor.appendLine("END.");
        editor.draw();
        editor.showCursor();
        Panel box(context, true, false, 4, {180, layout.editor.y + 40, 280, 60}, "Сообщение"_cp, "\x07\x0F\x08\x01"sv);
        box.draw();
    }
};

TEST_F(DesktopTest, StartupScreenAt640x480And640x200) {
    for (int videoModeSwitch : {3, 1}) {
        openScreen(videoModeSwitch);
        drawWorkspace();
        const int maxY = device.getMaxY();
        EXPECT_EQ(pixel(100, 8), colorTitleBar);         // title bar
        EXPECT_EQ(pixel(300, 30), colorPanelFill);       // menu band
        EXPECT_EQ(pixel(2, 45), colorPanelFill);         // the raised frame's face
        // Measured up from maxY, so one offset fits both heights: row 456 of 480 lines, row 176 of
        // 200.
        EXPECT_EQ(pixel(75, maxY - 23), colorLight);     // a status groove
        EXPECT_EQ(pixel(40, maxY - 12), colorStatusFill);
        EXPECT_TRUE(writePng(device, "desktop-" + std::to_string(device.getMaxY() + 1) + ".png"));
    }
}

}  // namespace
}  // namespace vetlan
