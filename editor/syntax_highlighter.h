#pragma once
// Colours every character of a program line by its syntax class: comments,
// reserved words, other names, operators and punctuation, numbers, strings, and
// everything else. Each line is classified on its own: a comment or string left
// open ends with its line.

#include <cstdint>
#include <string_view>
#include <vector>

#include "gfx/color_scheme.h"

namespace vetlan {

// The highlighter's own list of reserved words (not the language's keywords).
bool isReservedWord(std::string_view lowerCaseWord);

// One colour per character of `line`, from `scheme`.
std::vector<std::uint8_t> highlightLine(std::string_view line, const ColorScheme& scheme);

}  // namespace vetlan
