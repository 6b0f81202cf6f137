#include "editor/syntax_highlighter.h"

#include <gtest/gtest.h>

namespace vetlan {
namespace {

// One letter per character: c comment, r reserved, i identifier, o operator,
// n number, s string, x other.
std::string classes(std::string_view line) {
    const ColorScheme scheme;
    std::string out;
    for (std::uint8_t colour : highlightLine(line, scheme)) {
        const char* names = "crionsx";
        auto at = std::find(scheme.colours.begin(), scheme.colours.end(), colour) - scheme.colours.begin();
        out += names[at];
    }
    return out;
}

TEST(SyntaxHighlighter, ClassesOfALine) {
    const struct {
        const char* line;
        const char* classes;
    } cases[] = {
        {"x:=12.5", "ioonnon"},
        {"BEGIN begin BeGiN", "rrrrrxrrrrrxrrrrr"},
        {"begin1", "iiiiii"},  // a digit makes it a name
        {"{c} (*d*) x", "cccxcccccxi"},
        {"(* open", "ccccccc"},
        {"a(b)", "ioio"},
        {"'it''s'", "sssssss"},
        {"'open", "sssss"},
        {"P^.INFO := 'Я';", "iooiiiixoo" "xsssso"},
    };
    for (auto c : cases) EXPECT_EQ(classes(c.line), c.classes) << c.line;
}

TEST(SyntaxHighlighter, ReservedWordsAreSortedForBisection) {
    for (const char* word : {"and", "array", "asm", "xor", "implementation", "in", "with"})
        EXPECT_TRUE(isReservedWord(word)) << word;
    EXPECT_FALSE(isReservedWord("writeln"));
    EXPECT_FALSE(isReservedWord("BEGIN"));  // callers lower-case first
}

}  // namespace
}  // namespace vetlan
