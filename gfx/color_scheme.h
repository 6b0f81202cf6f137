#pragma once
// The seven colours of the editor's syntax highlighting, replaceable as a whole
// from the colour file.

#include <array>
#include <cstdint>
#include <string_view>

namespace vetlan {

struct ColorScheme {
    // One colour per character class, in this order.
    enum Entry : std::size_t {
        comments = 0,     // braces, or parenthesis-star pairs
        reservedWords,
        identifiers,
        operators,        // operators and punctuation
        numbers,
        strings,          // quoted
        other,
    };
    std::array<std::uint8_t, 7> colours{8, 15, 14, 11, 10, 9, 6};

    std::uint8_t operator[](Entry e) const { return colours[e]; }
};

// Reads a colour file: one number a line (decimal, or "$" and hexadecimal, with
// an optional sign and leading blanks; anything else counts as 0); empty lines
// and lines starting with ";" are skipped. Exactly seven numbers replace the
// scheme; any other count, or a file that cannot be read, leaves it as it was.
// Returns true when the scheme was replaced.
bool loadColorFile(ColorScheme& scheme, std::string_view path);

// The same rules on a text already read (lines separated by CR, LF or CR LF).
bool applyColorText(ColorScheme& scheme, std::string_view text);

// The number conversion of the colour file: a whole line or nothing (0).
std::int32_t parseColorNumber(std::string_view line);

}  // namespace vetlan
