#include "gfx/drawing_kit.h"

#include "gfx_fixture.h"
#include "platform/text_codec.h"

namespace vetlan {
namespace {

class DrawingKitTest : public GfxFixture {
protected:
    void SetUp() override { openScreen(3); }
};

TEST_F(DrawingKitTest, RaisedBoxHasItsFourEdgesAndFill) {
    kit.drawRaisedBox(10, 10, 60, 40);
    EXPECT_EQ(pixel(10, 10), colorFace);     // outer light edge, top-left
    EXPECT_EQ(pixel(10, 39), colorFace);
    EXPECT_EQ(pixel(10, 40), colorDark);     // the bottom edge runs to x1
    EXPECT_EQ(pixel(11, 11), colorLight);
    EXPECT_EQ(pixel(59, 11), colorShadow);
    EXPECT_EQ(pixel(60, 10), colorDark);
    EXPECT_EQ(pixel(35, 25), colorPanelFill);
    EXPECT_EQ(pixel(61, 25), 0);             // nothing outside
}

TEST_F(DrawingKitTest, WindowFrameHasTitleBarButtonsAndWell) {
    kit.drawWindowFrame({100, 100, 200, 120}, 1);
    EXPECT_EQ(pixel(150, 106), colorTitleBar);  // between logo box and buttons
    // The close button's face and cross, 17 pixels from the right edge.
    EXPECT_EQ(pixel(300 - 4 - 17 + 1, 106 + 1), colorFace);
    EXPECT_EQ(pixel(300 - 4 - 17 + 4, 106 + 3), colorDark);
    // The sunken well starts under the title bar: dark left edge, blue inside.
    const int wellTop = 100 + 17 + 3 + 4;
    EXPECT_EQ(pixel(104, wellTop), colorShadow);
    EXPECT_EQ(pixel(105, wellTop + 1), colorDark);
    EXPECT_EQ(pixel(150, wellTop + 20), 1);
    EXPECT_EQ(pixel(296, 216), colorLight);  // the well's bright lower right
}

TEST_F(DrawingKitTest, NarrowWindowsHaveNoTitleButtons) {
    // Buttons appear only when x2 - 4 - x1 > 100.
    for (auto [width, buttons] : {std::pair{104, false}, {105, true}}) {
        device.setFillStyle(kSolidFill, 0);
        device.bar(0, 0, 639, 479);
        int x1 = 0, y1 = 0, x2 = width, y2 = 60;
        kit.drawFrameBands(x1, y1, x2, y2, titleBarHeight, 0, 0);
        // The close button's top-left highlight pixel.
        EXPECT_EQ(pixel(width - 4 - 17, 6) == colorLight, buttons) << width;
    }
}

TEST_F(DrawingKitTest, FrameBandsReturnTheInnerArea) {
    int x1 = 0, y1 = 0, x2 = 639, y2 = 479;
    kit.drawFrameBands(x1, y1, x2, y2, titleBarHeight, menuBarHeight, statusBarHeight);
    EXPECT_EQ(x1, 4);
    EXPECT_EQ(y1, 17 + 19 + 4);
    EXPECT_EQ(x2, 635);
    EXPECT_EQ(y2, 479 - 4 - 17 - 5);
}

TEST_F(DrawingKitTest, HotkeyLabelDropsTildesAndUnderlinesItsLetter) {
    kit.fillRect(0, 0, 639, 479, 3);
    kit.drawHotkeyLabel(100, 50, "~О~ткрыть..."_cp, 15, 7);
    // Ten characters wide: the tildes take no room.
    EXPECT_EQ(pixel(100 + 8 * 10 - 1, 50), 7);
    EXPECT_EQ(pixel(100 + 8 * 10, 50), 3);
    // The underline starts a pixel before the letter; its last pixel lies under
    // the next part, whose box covers it.
    for (int x = 99; x < 108; ++x) EXPECT_EQ(pixel(x, 63), 15) << x;
    EXPECT_EQ(pixel(108, 63), 7);
    EXPECT_EQ(pixel(110, 63), 7);

    kit.drawHotkeyLabel(300, 100, "Plain", 15, 7);
    for (int x = 299; x < 340; ++x) EXPECT_NE(pixel(x, 113), 15) << x;
}

TEST_F(DrawingKitTest, GuardedFillSkipsEmptyRectanglesAndRestoresState) {
    kit.fillRectGuarded(10, 10, 10, 20, 4);
    kit.fillRectGuarded(10, 10, 20, 10, 4);
    EXPECT_EQ(pixel(10, 10), 0);
    kit.fillRectGuarded(10, 10, 11, 11, 4);
    EXPECT_EQ(pixel(11, 11), 4);
    EXPECT_EQ(kit.interruptHoldDepth(), 0);

    device.setFillStyle(kSolidFill, 12);
    kit.fillRect(0, 0, 3, 3, 2);
    EXPECT_EQ(device.getFillSettings().colour, 12);  // the caller's fill survives

    kit.drawLabel(0, 100, "x", 15, 1);
    EXPECT_EQ(device.getColor(), 0);
    EXPECT_EQ(device.getTextSettings().font, kSmallFont);
    EXPECT_EQ(device.getTextSettings().size, setup.titleMetrics.size);
    EXPECT_EQ(device.getFillSettings().colour, 7);
}

TEST_F(DrawingKitTest, HorizontalRunsGoBothWays) {
    kit.drawHorizontalRun(5, 20, 4, 9);
    kit.drawHorizontalRun(6, 20, -4, 9);
    EXPECT_EQ(pixel(23, 5), 9);
    EXPECT_EQ(pixel(24, 5), 0);
    EXPECT_EQ(pixel(17, 6), 9);
    EXPECT_EQ(pixel(16, 6), 0);
    EXPECT_EQ(pixel(21, 6), 0);
}

}  // namespace
}  // namespace vetlan
