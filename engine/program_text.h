#pragma once
// What the engine needs of the editor: the text of a program line, a way to
// show where an error is, and the execution line that a run follows from line
// to line. The editor implements it; the engine never sees the editor itself.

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

    // Puts the editor's cursor and its execution line on `column` of `line`;
    // a line outside 1..count() means line 1. The engine uses it to show an
    // error and to send a loop back to its first line.
    virtual void gotoPosition(std::int16_t column, std::int16_t line) = 0;

    // The number of lines in the text, at least 1.
    virtual std::int16_t count() const = 0;

    // The 1-based number of the execution line: where the next line of a run
    // starts. The run commands put it there before they start a line.
    virtual std::int16_t executionLineNumber() const = 0;

    // Set by the run commands when the run goes on from line to line; clear for
    // a one-line step. Read by the loop detection and by a loop's jump back.
    virtual bool continuousRun() const = 0;

    // Called when the engine has finished a line: the next line becomes the
    // execution line. Does nothing while an error message is pending; at a
    // non-empty last line it appends an empty line and makes that the
    // execution line; at an empty last line it does nothing.
    virtual void advanceExecutionLine() = 0;

    // Redraws the editor once a run has ended (a fast run does not draw it on
    // the way).
    virtual void draw() = 0;
};

}  // namespace vetlan
