// Text through the graphics device: the device chooses the font, paints in the
// current colour and clips at the screen's edges.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/graphics_device.h"
#include "platform/text_codec.h"

namespace vetlan {
namespace {

class DeviceFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        device.registerBuiltinDriver();
        int driver = kVga, mode = kVgaHi;
        device.initGraph(driver, mode, "");
        ASSERT_EQ(device.graphResult(), grOk);
        ASSERT_EQ(device.registerBuiltinFont(kSmallFont), kSmallFont);
        device.setColor(14);
    }
    // The pixels of colour 14 in a w x h rectangle at (x, y), as rows of '#' and '.'.
    std::string pixels(int x, int y, int w, int h) const {
        std::string s;
        for (int row = y; row < y + h; ++row) {
            for (int column = x; column < x + w; ++column) s += device.getPixel(column, row) == 14 ? '#' : '.';
            s += '\n';
        }
        return s;
    }
    GraphicsDevice device;
};

TEST_F(DeviceFontTest, MeasuresWithTheSelectedFont) {
    device.setTextStyle(kDefaultFont, 1);
    EXPECT_EQ(device.textWidth("Щ"_cp), 8);
    EXPECT_EQ(device.textHeight("Wyqjk"), 8);
    device.setTextStyle(kSmallFont, 4);
    EXPECT_EQ(device.textWidth("Щ"_cp), strokedFont().textWidth("Щ"_cp, 4));
    EXPECT_EQ(device.textHeight("Wy"), strokedFont().textHeight("Wy", 4));
}

TEST_F(DeviceFontTest, TextAtTheScreenEdgeIsClipped) {
    device.setFillStyle(kSolidFill, 0);
    for (auto [font, size] : {std::pair{kDefaultFont, 1}, {kDefaultFont, 2}, {kSmallFont, 4}, {kSmallFont, 6}}) {
        device.setTextStyle(font, size);
        std::string text("ЩW"_cp);
        int w = device.textWidth(text), h = device.textHeight("Wyqjk");
        device.bar(0, 0, 639, 479);
        device.outTextXY(100, 100, text);
        ASSERT_NE(pixels(100, 100, w, h).find('#'), std::string::npos);
        // Half off the bottom right corner: the visible part is the text's top left.
        int x = 640 - w / 2, y = 480 - h / 2;
        device.bar(0, 0, 639, 479);
        device.outTextXY(x, y, text);
        device.outTextXY(100, 100, text);
        EXPECT_EQ(pixels(x, y, 640 - x, 480 - y), pixels(100, 100, 640 - x, 480 - y)) << font << " " << size;
        // Nothing wrapped round to the left edge or the top.
        EXPECT_EQ(pixels(0, 0, 640, 100).find('#'), std::string::npos);
        EXPECT_EQ(pixels(0, 0, 100, 480).find('#'), std::string::npos);
        // Half off the top left corner: the visible part is the text's bottom right.
        device.bar(0, 0, 639, 479);
        device.outTextXY(-w / 2, -h / 2, text);
        device.outTextXY(100, 100, text);
        EXPECT_EQ(pixels(0, 0, w - w / 2, h - h / 2), pixels(100 + w / 2, 100 + h / 2, w - w / 2, h - h / 2))
            << font << " " << size;
    }
}

// The small font's text is drawn from the runs of pixels its glyphs set; it
// must set the very pixels, and mark the very area, that drawing each stroke
// as a line does: every code at every size, inside a clip area and cut by it.
TEST_F(DeviceFontTest, TheSmallFontSetsThePixelsItsStrokesDraw) {
    class LinePainter final : public GlyphPainter {
    public:
        explicit LinePainter(GraphicsDevice& device) : device_(device) {}
        void fillBlock(int, int, int, int) override {}
        void strokeLine(int x1, int y1, int x2, int y2) override { device_.line(x1, y1, x2, y2); }

    private:
        GraphicsDevice& device_;
    };
    GraphicsDevice strokes;
    strokes.registerBuiltinDriver();
    int driver = kVga, mode = kVgaHi;
    strokes.initGraph(driver, mode, "");
    ASSERT_EQ(strokes.registerBuiltinFont(kSmallFont), kSmallFont);
    strokes.setColor(14);
    LinePainter painter(strokes);
    std::string codes;
    for (int c = 0; c < 256; ++c) codes += static_cast<char>(c);
    for (int size = 1; size <= 10; ++size) {
        device.setTextStyle(kSmallFont, size);
        for (const auto& [x, y] : {std::pair{7, 30}, {-13, 3}, {600, 470}}) {
            // Each row of the text is cut at the clip area's right end.
            for (GraphicsDevice* d : {&device, &strokes}) {
                d->clearClipArea();
                d->setFillStyle(kSolidFill, 0);
                d->bar(0, 0, 639, 479);
                d->takeDirty();
                d->setClipArea(0, 0, 400, 479);
            }
            for (std::size_t at = 0; at < codes.size(); at += 32) {
                const std::string row = codes.substr(at, 32);
                const int top = y + static_cast<int>(at / 32) * (size * 4 + 2);
                device.outTextXY(x, top, row);
                strokedFont().drawText(painter, x, top, row, size);
            }
            ASSERT_EQ(std::vector<std::uint8_t>(device.pixels(), device.pixels() + 640 * 480),
                      std::vector<std::uint8_t>(strokes.pixels(), strokes.pixels() + 640 * 480))
                << "size " << size << " at " << x << "," << y;
            const DirtyRect a = device.takeDirty(), b = strokes.takeDirty();
            EXPECT_EQ(std::tie(a.x1, a.y1, a.x2, a.y2), std::tie(b.x1, b.y1, b.x2, b.y2)) << "size " << size;
        }
    }
}

TEST_F(DeviceFontTest, TextFarOutsideTheScreenDrawsNothing) {
    device.setFillStyle(kSolidFill, 0);
    device.bar(0, 0, 639, 479);
    for (int font : {kDefaultFont, kSmallFont}) {
        device.setTextStyle(font, 6);
        device.outTextXY(-1000, 20, "Предупреждение"_cp);
        device.outTextXY(700, 20, "Предупреждение"_cp);
        device.outTextXY(20, 500, "Предупреждение"_cp);
        device.outTextXY(20, -200, "Предупреждение"_cp);
    }
    EXPECT_EQ(pixels(0, 0, 640, 480).find('#'), std::string::npos);
}

}  // namespace
}  // namespace vetlan
