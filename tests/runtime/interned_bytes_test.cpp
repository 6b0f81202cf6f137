// Byte strings kept once: the same bytes get the same number while they are
// held, the last release frees them, and a number given out again stands for
// its new bytes only.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/interned_bytes.h"

namespace vetlan {
namespace {

std::uint32_t internText(InternedBytes& interned, const std::string& text) {
    return interned.intern(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

bool holds(const InternedBytes& interned, std::uint32_t id, const std::string& text) {
    const ImageSection& b = interned.bytes(id);
    return std::string(b.begin(), b.end()) == text;
}

TEST(InternedBytesTest, TheSameBytesAreKeptOnceUntilTheirLastHolderLetsThemGo) {
    InternedBytes interned;
    const std::size_t empty = interned.bytesUsed();
    const std::uint32_t a = internText(interned, "while-begin");
    const std::uint32_t b = internText(interned, "if-else");
    EXPECT_NE(a, b);
    EXPECT_EQ(internText(interned, "while-begin"), a);
    EXPECT_EQ(interned.count(), 2u);

    const std::uint32_t generationOfA = interned.generation(a);
    interned.release(a);
    EXPECT_TRUE(holds(interned, a, "while-begin")) << "one holder is left";
    interned.release(a);
    EXPECT_EQ(interned.count(), 1u);
    // A freed number is given to other bytes, and stands for those only: a
    // holder that knew it in its old generation is refused.
    const std::uint32_t c = internText(interned, "for");
    EXPECT_EQ(c, a);
    EXPECT_TRUE(holds(interned, c, "for"));
    EXPECT_FALSE(interned.holdIfGeneration(c, generationOfA));
    EXPECT_FALSE(interned.holdIfGeneration(999, 0));
    EXPECT_TRUE(interned.holdIfGeneration(c, interned.generation(c)));
    interned.release(c);

    interned.release(b);
    interned.release(c);
    EXPECT_EQ(interned.count(), 0u);
    EXPECT_LE(interned.bytesUsed(), empty + 64 * sizeof(std::uint32_t)) << "only the search table is left";
}

// Thousands of contents, some of them freed on the way, are all found again
// as the table grows; the empty string and strings that differ in their last
// byte alone are told apart.
TEST(InternedBytesTest, ManyContentsAreFoundAgainAsTheTableGrows) {
    InternedBytes interned;
    std::vector<std::string> texts = {""};
    for (int k = 0; k < 3000; ++k) texts.push_back("state " + std::to_string(k) + std::string(k % 23, 'x'));
    texts.push_back("state 1z");
    texts.push_back("state 1y");
    std::vector<std::uint32_t> ids;
    for (const std::string& t : texts) ids.push_back(internText(interned, t));
    for (std::size_t k = 0; k < texts.size(); k += 3) interned.release(ids[k]);
    for (std::size_t k = 0; k < texts.size(); ++k) {
        if (k % 3 == 0) continue;
        EXPECT_EQ(internText(interned, texts[k]), ids[k]) << texts[k];
        EXPECT_TRUE(holds(interned, ids[k], texts[k]));
    }
    EXPECT_EQ(interned.count(), texts.size() - (texts.size() + 2) / 3);
}

}  // namespace
}  // namespace vetlan
