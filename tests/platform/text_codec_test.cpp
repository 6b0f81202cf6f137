#include "platform/text_codec.h"

#include <gtest/gtest.h>

namespace vetlan {
namespace {

TEST(TextCodec, RoundTripsEveryByte) {
    for (int b = 0; b < 256; ++b) {
        std::string one(1, static_cast<char>(b));
        // Holds only if no two bytes share a UTF-8 form.
        EXPECT_EQ(utf8ToCp866(cp866ToUtf8(one)), one) << "byte " << b;
    }
}

TEST(TextCodec, ConvertsRussianBothWays) {
    std::string cp = utf8ToCp866("Сообщение: Ёж, №5");
    // 17 characters give 17 bytes, so positions below count characters.
    ASSERT_EQ(cp.size(), 17u);
    EXPECT_EQ(static_cast<unsigned char>(cp[0]), 0x91);   // С
    EXPECT_EQ(static_cast<unsigned char>(cp[11]), 0xF0);  // Ё
    EXPECT_EQ(static_cast<unsigned char>(cp[15]), 0xFC);  // №
    EXPECT_EQ(cp866ToUtf8(cp), "Сообщение: Ёж, №5");
}

// Plain text is passed over a word at a time: a letter of the upper half is
// found at any place, after any length of plain text.
TEST(TextCodec, FindsTheFirstUpperHalfByteAnywhere) {
    for (std::size_t at = 0; at < 20; ++at) {
        const std::string plain(at, 'a');
        EXPECT_EQ(cp866ToUtf8(plain + utf8ToCp866("Ж") + "bcdefghij"), plain + "Жbcdefghij") << at;
        EXPECT_EQ(cp866ToUtf8(plain), plain) << at;
    }
}

TEST(TextCodec, ReplacesWhatThePageLacks) {
    EXPECT_EQ(utf8ToCp866("a€b"), "a?b");
    // 0xC3 opens a two-byte sequence that never ends.
    EXPECT_EQ(utf8ToCp866("x\xC3"), "x?");         // cut sequence
    EXPECT_EQ(utf8ToCp866("\xFF\xFE"), "??");      // not UTF-8 at all
}

TEST(TextCodec, LiteralIsConvertedAtCompileTime) {
    constexpr std::string_view caption = "Сообщение"_cp;
    // Nine bytes, where UTF-8 would take 18.
    static_assert(caption.size() == 9);
    EXPECT_EQ(caption, utf8ToCp866("Сообщение"));
    EXPECT_EQ("ВКЛ"_cp.size(), 3u);
}

}  // namespace
}  // namespace vetlan
