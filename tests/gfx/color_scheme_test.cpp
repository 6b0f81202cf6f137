/*
 * Checks how colour text becomes a ColorScheme, from a single number up to a whole file. A text
 * that yields seven numbers replaces the colours; with other counts applyColorText returns false
 * and the scheme keeps its defaults. Each test builds its own scheme, so no state passes between
 * them.
 */
#include "gfx/color_scheme.h"

#include "platform/file_system.h"

#include <gtest/gtest.h>

namespace vetlan {
namespace {

TEST(ColorScheme, NumbersReadAsTheColourFileReadsThem) {
    const struct {
        const char* line;
        std::int32_t value;
    } cases[] = {
        {"12", 12}, {"  7", 7}, {"-3", -3}, {"+4", 4}, {"$0F", 15}, {"$ff", 255},
        {"12 ", 0},  // a trailing blank spoils the number
        {"1x", 0},   {"$", 0},  {"-", 0}, {"$G1", 0}, {"99999999999", 0},
    };
    for (auto c : cases) EXPECT_EQ(parseColorNumber(c.line), c.value) << '"' << c.line << '"';
}

TEST(ColorScheme, SevenNumbersReplaceTheScheme) {
    ColorScheme scheme;
    // The comment lines and the blank line are not counted, which leaves seven numbers. $107 is
    // 263, stored as 263 - 256 = 7.
    EXPECT_TRUE(applyColorText(scheme, "; syntax colours\r\n1\r\n\r\n2\n;x\n3\n4\n5\n6\n$107"));
    EXPECT_EQ(scheme.colours, (std::array<std::uint8_t, 7>{1, 2, 3, 4, 5, 6, 7}));  // low byte of $107
}

TEST(ColorScheme, AnyOtherCountLeavesTheDefaults) {
    const ColorScheme defaults;
    for (const char* text : {"1\n2\n3\n4\n5\n6\n7\n8\n", "1\n2\n", "", "\x01\x02\x03\n\xff\n"}) {
        ColorScheme scheme;
        EXPECT_FALSE(applyColorText(scheme, text));
        EXPECT_EQ(scheme.colours, defaults.colours);
    }
    ColorScheme scheme;
    EXPECT_FALSE(loadColorFile(scheme, "/nonexistent/TROV.COL"));
    EXPECT_EQ(scheme.colours, defaults.colours);
}

TEST(ColorScheme, ABadLineStillCountsAsColourZero) {
    ColorScheme scheme;
    // Without the spoiled first line only six numbers would remain and the text would be refused.
    EXPECT_TRUE(applyColorText(scheme, "12 \n1\n2\n3\n4\n5\n6\n"));
    EXPECT_EQ(scheme[ColorScheme::comments], 0);
}

TEST(ColorScheme, ShippedFileHoldsTheDefaults) {
    ColorScheme scheme;
    // Zeroed first, so that the match below must come from the file and not from the constructor.
    scheme.colours.fill(0);
    ASSERT_TRUE(loadColorFile(scheme, findDataFile("TROV.COL")));  // beside the test programs
    EXPECT_EQ(scheme.colours, ColorScheme{}.colours);
}

}  // namespace
}  // namespace vetlan
