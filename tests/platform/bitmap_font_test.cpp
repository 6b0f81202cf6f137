/*
 * Renders short strings with the bitmap font into a picture made of text rows, then checks its
 * size, its number of marked pixels and single rows. The painter is sized by the font's own
 * textWidth and textHeight, so the drawing checks rely on the measures being right.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/font.h"
#include "platform/text_codec.h"
#include "tests/platform/font_test_painter.h"

namespace vetlan {
namespace {

const Font& font() { return bitmapFont(); }

// Builds the one-character string from the raw code, with an explicit length, so code 0 gives a
// string of length one and not an empty one.
std::string one(int code) { return std::string(1, static_cast<char>(code)); }

PicturePainter drawn(std::string_view text, int size) {
    PicturePainter painter(font().textWidth(text, size), font().textHeight(text, size));
    font().drawText(painter, 0, 0, text, size);
    return painter;
}

TEST(BitmapFont, MeasuresEightPixelsASideTimesTheSize) {
    EXPECT_EQ(font().textWidth("Щ"_cp, 1), 8);
    EXPECT_EQ(font().textHeight("Wyqjk", 1), 8);
    EXPECT_EQ(font().textWidth("Щ"_cp, 2), 16);
    EXPECT_EQ(font().textHeight("Wyqjk", 2), 16);
    EXPECT_EQ(font().textWidth("Редактор"_cp, 1), 64);
    EXPECT_EQ(font().textWidth("abc", 3), 72);
    EXPECT_EQ(font().textWidth("", 1), 0);
}

TEST(BitmapFont, LettersHaveMarksAndTheSpaceHasNone) {
    // A cell has 8 x 8 = 64 pixels; the bound only shows that a glyph is there, not its shape.
    for (std::string_view letter : {"A"_cp, "Щ"_cp, "ё"_cp, "z"_cp, "7"_cp}) EXPECT_GT(drawn(letter, 1).marks(), 8);
    EXPECT_EQ(drawn(" ", 1).marks(), 0);
    EXPECT_EQ(drawn(one(0), 1).marks(), 0);
}

// The block elements sit where code page 866 has them.
TEST(BitmapFont, BlockElementsAreInTheirCodePagePlaces) {
    EXPECT_EQ(drawn(one(0xDB), 1).marks(), 64);  // full block
    PicturePainter lower = drawn(one(0xDC), 1);  // lower half
    EXPECT_EQ(lower.rows()[0], "........");
    EXPECT_EQ(lower.rows()[7], "########");
    PicturePainter left = drawn(one(0xDD), 1);  // left half
    for (const std::string& row : left.rows()) EXPECT_EQ(row, "####....");
    PicturePainter line = drawn(one(0xC4), 1);  // horizontal box line
    EXPECT_EQ(line.marks(), 8);
}

TEST(BitmapFont, SizeTwoDrawsEveryPixelAsATwoByTwoBlock) {
    std::string text("Aж#"_cp);
    // Three characters at size 2 are 3 * 8 * 2 = 48 wide and 16 high; pixel (47, 15) there must
    // equal pixel (23, 7) at size 1.
    PicturePainter single = drawn(text, 1), twice = drawn(text, 2);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 48; ++x)
            ASSERT_EQ(twice.rows()[y][x], single.rows()[y / 2][x / 2]) << x << "," << y;
}

TEST(BitmapFont, GlyphsFollowEachOtherEveryEightPixels) {
    PicturePainter pair = drawn("AA", 1), a = drawn("A", 1);
    for (int y = 0; y < 8; ++y) EXPECT_EQ(pair.rows()[y], a.rows()[y] + a.rows()[y]);
}

}  // namespace
}  // namespace vetlan
