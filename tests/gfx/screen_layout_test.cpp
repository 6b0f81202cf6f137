/*
 * Compares the window rectangles from computeLayout with a table for screens of 480, 350 and 200
 * lines. Each case opens its screen first, because the layout depends on the device and on the
 * values openScreen leaves in setup.
 */
#include "gfx/screen_layout.h"

#include "gfx_fixture.h"

namespace vetlan {
namespace {

class ScreenLayoutTest : public GfxFixture {};

TEST_F(ScreenLayoutTest, WindowsHaveTheirPlacesOnEachScreen) {
    // Rectangles are x, y, width, height. Columns stand one pixel apart: 5 + 139 + 1 = 145 for the
    // editor, 145 + 423 + 1 = 569 for the stack.
    struct Case {
        int videoModeSwitch;
        Rect workArea, variables, screen, stack, editor, help, fileNameDialog, fileList;
        int gapY;
    };
    const Case cases[] = {
        {3, {3, 39, 635, 422}, {5, 41, 630, 131}, {5, 173, 139, 280}, {569, 173, 66, 280}, {145, 173, 423, 280},
         {42, 134, 554, 230}, {159, 203, 320, 73}, {183, 131, 272, 216}, 2},
        {2, {3, 39, 635, 292}, {5, 40, 630, 131}, {5, 171, 139, 150}, {569, 171, 66, 150}, {145, 171, 423, 150},
         {42, 69, 554, 230}, {159, 138, 320, 73}, {183, 66, 272, 216}, 1},
        {1, {3, 39, 635, 142}, {5, 41, 630, 82}, {5, 124, 139, 49}, {569, 124, 66, 49}, {145, 124, 423, 49},
         {42, 42, 554, 134}, {159, 63, 320, 73}, {183, 32, 272, 135}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("switch " + std::to_string(c.videoModeSwitch));
        openScreen(c.videoModeSwitch);
        WindowLayout layout;
        ASSERT_FALSE(computeLayout(device, setup, layout));
        // The gap shows in the rows: variables starts at 39 + 2 = 41, or at 39 + 1 = 40 with
        // switch 2.
        EXPECT_EQ(setup.gapY, c.gapY);
        EXPECT_EQ(layout.workArea, c.workArea);
        EXPECT_EQ(layout.variables, c.variables);
        EXPECT_EQ(layout.screen, c.screen);
        EXPECT_EQ(layout.stack, c.stack);
        EXPECT_EQ(layout.editor, c.editor);
        EXPECT_EQ(layout.help, c.help);
        EXPECT_EQ(layout.fileNameDialog, c.fileNameDialog);
        EXPECT_EQ(layout.fileList, c.fileList);
    }
}

}  // namespace
}  // namespace vetlan
