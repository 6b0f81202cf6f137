#pragma once
// What the engine needs of the editor: the text of a program line and a way to
// show where an error is. The editor implements it; the engine never sees the
// editor itself.

#include <cstdint>
#include <string_view>

namespace vetlan {

class ProgramText {
public:
    virtual ~ProgramText() = default;

    // The text of line n (1-based), code page 866, or empty text when n lies
    // outside 1..line count. The view stays valid until the text changes; the
    // lexer copies it at once.
    virtual std::string_view getLine(std::int16_t n) const = 0;

    // Puts the editor's cursor and its execution line on `column` of `line`.
    virtual void gotoPosition(std::int16_t column, std::int16_t line) = 0;
};

}  // namespace vetlan
