/*
 * Checks the stroked font by drawing into painters that record marks instead of showing them.
 * ExtentPainter answers how far a glyph reaches and PicturePainter shows its exact pixels; both
 * are compared with what textWidth() and textHeight() promise. Text is in CP866, one byte per
 * character, so a loop over 256 codes covers the whole font. The limits on width and height matter
 * because screen layout relies on them.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/font.h"
#include "platform/stroked_font_glyphs.h"
#include "platform/text_codec.h"
#include "tests/platform/font_test_painter.h"

namespace vetlan {
namespace {

// Returns a reference, so the tests share one font and build none of their own.
const Font& font() { return strokedFont(); }

// A string of one CP866 byte. The count-and-character constructor also works for code 0, which
// would end a C string at once.
std::string one(int code) { return std::string(1, static_cast<char>(code)); }

// The codes the stroked font draws: ASCII, the Cyrillic letters with Ё and ё, and
// the symbols of the last row; the box-drawing codes 0xB0-0xDF are left out.
bool isPrintable(int code) {
    // 0x20 and 0xFF are absent because they are blank, and 0x7F because it has no glyph.
    return (code > 0x20 && code < 0x7F) || (code >= 0x80 && code <= 0xAF) || (code >= 0xE0 && code <= 0xFE);
}

TEST(StrokedFont, EveryPrintableCodeHasAGlyphWithMarks) {
    for (int code = 0; code < 256; ++code) {
        if (!isPrintable(code)) continue;
        const detail::StrokeGlyph* glyph = detail::strokeGlyph(static_cast<std::uint8_t>(code));
        ASSERT_NE(glyph, nullptr) << "code 0x" << std::hex << code;
        // A new painter for each code, since an extent only grows and would keep the marks of
        // earlier glyphs.
        ExtentPainter painter;
        font().drawText(painter, 0, 0, one(code), 4);
        EXPECT_TRUE(painter.marked()) << "code 0x" << std::hex << code << " is blank";
        EXPECT_GT(font().textWidth(one(code), 4), 0) << "code 0x" << std::hex << code;
    }
}

TEST(StrokedFont, SpacesAreBlankAndAdvance) {
    // 0xFF is the no-break space of CP866.
    for (int code : {0x20, 0xFF}) {
        ExtentPainter painter;
        font().drawText(painter, 0, 0, one(code), 4);
        EXPECT_FALSE(painter.marked());
        EXPECT_EQ(font().textWidth(one(code), 4), 4);
    }
}

TEST(StrokedFont, LeftOutCodesDrawNothingAndTakeTheRoomOfASpace) {
    for (int code : {0x00, 0x01, 0x1F, 0x7F, 0xB0, 0xC4, 0xDB, 0xDF}) {
        // A null glyph is a normal answer for these codes, so code that looks up strokes must
        // allow for it. Drawing skips them while the text position still moves on.
        EXPECT_EQ(detail::strokeGlyph(static_cast<std::uint8_t>(code)), nullptr) << code;
        ExtentPainter painter;
        font().drawText(painter, 0, 0, one(code), 6);
        EXPECT_FALSE(painter.marked()) << code;
        EXPECT_EQ(font().textWidth(one(code), 6), font().textWidth(" ", 6)) << code;
    }
}

TEST(StrokedFont, CyrillicLettersShapedLikeLatinOnesShareTheirStrokes) {
    // Returns the glyph's address, so equality below means the very same strokes and not just a
    // similar shape. Changing such a Latin letter changes its Cyrillic twin too.
    auto glyph = [](std::string_view cp866) { return detail::strokeGlyph(static_cast<std::uint8_t>(cp866[0])); };
    EXPECT_EQ(glyph("А"_cp), glyph("A"));
    EXPECT_EQ(glyph("Р"_cp), glyph("P"));
    EXPECT_EQ(glyph("Х"_cp), glyph("X"));
    EXPECT_EQ(glyph("о"_cp), glyph("o"));
    EXPECT_EQ(glyph("у"_cp), glyph("y"));
    EXPECT_NE(glyph("И"_cp), glyph("N"));
    EXPECT_NE(glyph("п"_cp), glyph("n"));
}

// The fixed screen layout is built around these measures.
TEST(StrokedFont, MetricsFitTheScreenLayout) {
    int cellHeight = font().textHeight("Wy", 4);
    EXPECT_GE(cellHeight, 7);
    EXPECT_LE(cellHeight, 8);
    // Щ stands in for the wide letters, so this range bounds the room that one letter may need.
    int widest = font().textWidth("Щ"_cp, 4);
    EXPECT_GE(widest, 6);
    EXPECT_LE(widest, 8);
    int titleHeight = font().textHeight("Wyqjk", 6);
    EXPECT_GE(titleHeight, 10);
    EXPECT_LE(titleHeight, 12);
    // A variable cell's value area is 5 x 6 pixels of cell width, about 30.
    for (std::string_view value : {"!!!", "123", "nil", "true", "false", "-9999", "ok:D", "+ new"})
        EXPECT_LE(font().textWidth(value, 4), 30) << value;
}

TEST(StrokedFont, LettersAndDigitsAdvanceFiveOrSixPixelsAtSizeFour) {
    // Wide letters such as W, M and Щ and narrow ones such as i and l are left out, as the range
    // of 5 to 6 is not meant for them.
    std::string ordinary = "ABCDEFGHKLNOPRSTUVXYZabcdeghknopqsuvxyz0123456789" +
                           std::string("АБВГДЕЗИКЛНОПРСТУХЧЬЭЯабвгезийклнопрстухчьэя"_cp);
    for (char c : ordinary) {
        int advance = font().textWidth(std::string(1, c), 4);
        EXPECT_GE(advance, 5) << cp866ToUtf8(std::string(1, c));
        EXPECT_LE(advance, 6) << cp866ToUtf8(std::string(1, c));
    }
}

// Each advance is rounded to whole pixels by itself, with no adjustment between neighbours.
// Callers can therefore add up the widths of pieces of a text and find the same end position.
TEST(StrokedFont, WidthIsTheSumOfTheAdvances) {
    for (int size : {2, 4, 6}) {
        std::string text("Предупреждение: Kys 42!"_cp);
        int sum = 0;
        for (char c : text) sum += font().textWidth(std::string(1, c), size);
        EXPECT_EQ(font().textWidth(text, size), sum) << size;
    }
    EXPECT_EQ(font().textWidth("", 4), 0);
}

TEST(StrokedFont, HeightReachesTheLowestMarkOfTheString) {
    EXPECT_EQ(font().textHeight("HE", 4), 6);     // capitals: down to the base line
    EXPECT_EQ(font().textHeight("Hy", 4), 8);     // a descender takes the full cell
    EXPECT_EQ(font().textHeight("Wyqjk", 4), 8);
    EXPECT_EQ(font().textHeight("Wyqjk", 6), 12);
    EXPECT_EQ(font().textHeight("ace", 4), 6);    // lower case is measured from the cell's top too
    // A space has no marks but still counts as high as a capital; just the empty string has height
    // 0.
    EXPECT_EQ(font().textHeight(" ", 4), 6);
    EXPECT_EQ(font().textHeight("", 4), 0);
}

// Marks stay in the cell: right of and below the origin, above the bottom of a
// descender. (Their right edge: GlyphsKeepABlankColumnAtEverySize.)
TEST(StrokedFont, MarksStayInsideTheirCell) {
    for (int size : {2, 4, 6}) {
        for (int code = 0; code < 256; ++code) {
            ExtentPainter painter;
            font().drawText(painter, 0, 0, one(code), size);
            // The recorded minimum starts at 0, so it can only fall below when a stroke goes left
            // of or above the origin. Blank codes pass both checks with a bottom of -1.
            EXPECT_GE(painter.lowestCoordinate(), 0) << code;
            EXPECT_LT(painter.bottom, font().textHeight("Wyqjk", size)) << code;
        }
    }
}

TEST(StrokedFont, DoublingTheSizeDoublesEveryGlyph) {
    for (int size = 1; size <= 5; ++size) {
        for (int code = 0; code < 256; ++code) {
            ExtentPainter small, large;
            font().drawText(small, 0, 0, one(code), size);
            font().drawText(large, 0, 0, one(code), 2 * size);
            // Without marks both extents stay at -1, and there is no size to double.
            if (!small.marked()) continue;
            // Each size is rounded on its own, hence the tolerance of one pixel: a right edge of 3
            // may become 5, 6 or 7.
            EXPECT_NEAR(large.right, 2 * small.right, 1) << "code " << code << " size " << size;
            EXPECT_NEAR(large.bottom, 2 * small.bottom, 1) << "code " << code << " size " << size;
        }
    }
}

TEST(StrokedFont, DrawsAtTheOriginItIsGiven) {
    ExtentPainter there;
    font().drawText(there, 100, 50, "Wy", 4);
    // Extents are absolute positions, so the origin is added to the word's own reach: 9 columns to
    // the right, and row 7, the last of the 8 rows at this size.
    EXPECT_EQ(there.right, 100 + 9);
    EXPECT_EQ(there.bottom, 50 + 7);
}

TEST(StrokedFont, WordAtSizeFourHasItsPixels) {
    std::string word("Помощь"_cp);
    // The picture is exactly as large as the font's own measures, so a mark outside them fails
    // inside the painter. The height comes from a string with descenders, which leaves an empty
    // row at the bottom here.
    PicturePainter painter(font().textWidth(word, 4), font().textHeight("Wyqjk", 4));
    font().drawText(painter, 0, 0, word, 4);
    // picture() begins with a line break to match the one that follows the opening of the raw
    // string.
    EXPECT_EQ(painter.picture(), R"(
#####.............................
#...#.............................
#...#..##..#...#..##..#.#.#..#....
#...#.#..#.##.##.#..#.#.#.#..###..
#...#.#..#.#.#.#.#..#.#.#.#..#..#.
#...#..##..#...#..##..######.###..
...........................#......
..................................
)");
}

// The title bar's logo mark, at size 2: its three letters fit the 12 pixels of the
// logo box and keep a blank column between them.
TEST(StrokedFont, LogoMarkKeepsItsLettersApart) {
    EXPECT_EQ(font().textWidth("Kys", 2), 12);
    for (char c : std::string("Kys")) {
        ExtentPainter painter;
        font().drawText(painter, 0, 0, std::string(1, c), 2);
        // Columns count from 0, so a glyph of advance w may mark columns 0 to w - 2, and column w
        // - 1 stays blank before the next letter.
        EXPECT_LT(painter.right, font().textWidth(std::string(1, c), 2) - 1) << c;
    }
}

// Small sizes never run glyphs together, whatever the rounding.
TEST(StrokedFont, GlyphsKeepABlankColumnAtEverySize) {
    for (int size = 1; size <= 10; ++size) {
        for (int code = 0; code < 256; ++code) {
            ExtentPainter painter;
            font().drawText(painter, 0, 0, one(code), size);
            if (painter.marked()) {
                // Width and strokes are scaled separately, so rounding could bring them together
                // at some sizes; that is why the whole range from 1 to 10 is tried.
                EXPECT_LT(painter.right, font().textWidth(one(code), size) - 1) << code << " " << size;
            }
        }
    }
}

}  // namespace
}  // namespace vetlan
