/*
 * Scans a line from left to right; the first character of each run picks the syntax class, and the
 * whole run is painted before the scan moves behind it. The scan position is shared: painting a
 * run also advances it, so every branch must paint at least one character or the loop would not
 * end. Words are lower-cased on the way to the reserved-word search, while the text itself stays
 * as it is.
 */
#include "editor/syntax_highlighter.h"

#include <algorithm>
#include <array>
#include <string>

namespace vetlan {

namespace {

// ORDER: sorted, searched by bisection. Lower case.
constexpr std::array<std::string_view, 51> kReservedWords = {
    "and",       "array",     "asm",       "begin",   "case",           "const",     "constructor", "destructor",
    "div",       "do",        "downto",    "else",    "end",            "exports",   "file",        "for",
    "function",  "goto",      "if",        "implementation", "in",      "inherited", "inline",      "interface",
    "label",     "library",   "mod",       "nil",     "not",            "object",    "of",          "or",
    "packed",    "procedure", "program",   "record",  "repeat",         "set",       "shl",         "shr",
    "string",    "then",      "to",        "type",    "unit",           "until",     "uses",        "var",
    "while",     "with",      "xor",
};

bool isIdentifierChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

// Characters that read as operators and punctuation.
bool isOperatorChar(char c) {
    // The opening parenthesis is absent because the caller tests it separately, after ruling out a
    // comment start.
    constexpr std::string_view kOperators = "#$)*+,-./:;<=>@[]^";
    return kOperators.find(c) != std::string_view::npos;
}

}  // namespace

// The search compares bytes, so a word with capitals is not found.
bool isReservedWord(std::string_view word) {
    return std::binary_search(kReservedWords.begin(), kReservedWords.end(), word);
}

std::vector<std::uint8_t> highlightLine(std::string_view line, const ColorScheme& scheme) {
    std::vector<std::uint8_t> colours(line.size());
    const std::size_t n = line.size();
    std::size_t i = 0;
    // Paints [from, to) in one colour and moves on behind it.
    auto paint = [&](std::size_t to, ColorScheme::Entry entry) {
        to = std::min(to, n);
        std::fill(colours.begin() + static_cast<std::ptrdiff_t>(i), colours.begin() + static_cast<std::ptrdiff_t>(to),
                  scheme[entry]);
        i = to;
    };
    // The position just behind `closer` searched from `from`, or the line's end.
    auto behind = [&](std::string_view closer, std::size_t from) {
        // A start at or past the line's end finds nothing and gives n, so an opener in the last
        // column is still painted.
        std::size_t at = line.find(closer, from);
        return at == std::string_view::npos ? n : at + closer.size();
    };
    while (i < n) {
        const char c = line[i];
        if (c == '\'') {
            // A doubled quote needs no special case: 'a''b' is painted as two adjacent strings,
            // columns 0 to 2 and 3 to 5.
            paint(behind("'", i + 1), ColorScheme::strings);
        } else if (c == '{') {
            paint(behind("}", i + 1), ColorScheme::comments);
        } else if (c == '(' && i + 1 < n && line[i + 1] == '*') {
            // The search starts behind both opening characters, so the star in (*) cannot also
            // close the comment.
            paint(behind("*)", i + 2), ColorScheme::comments);
        } else if (c >= '0' && c <= '9') {
            // Only digits belong to the run: 12ab gives the number 12 and then the name ab,
            // whereas a12 is one name.
            std::size_t end = i;
            while (end < n && line[end] >= '0' && line[end] <= '9') ++end;
            paint(end, ColorScheme::numbers);
        } else if (isLetter(c)) {
            std::size_t end = i;
            std::string word;
            for (; end < n && isIdentifierChar(line[end]); ++end)
                word += (line[end] >= 'A' && line[end] <= 'Z') ? static_cast<char>(line[end] + 32) : line[end];
            paint(end, isReservedWord(word) ? ColorScheme::reservedWords : ColorScheme::identifiers);
        } else {
            paint(i + 1, c == '(' || isOperatorChar(c) ? ColorScheme::operators : ColorScheme::other);
        }
    }
    return colours;
}

}  // namespace vetlan
