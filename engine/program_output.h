#pragma once
// Where WRITE and WRITELN put their text: the program screen in the
// environment, standard output in a batch run, a capture in a test. The engine
// writes nothing anywhere else.

#include <string_view>

namespace vetlan {

class ProgramOutput {
public:
    virtual ~ProgramOutput() = default;

    // WRITE: appends code page 866 text to the last output line, which keeps at
    // most 80 characters.
    virtual void write(std::string_view text) = 0;
    // WRITELN: starts a new, empty output line.
    virtual void newLine() = 0;
};

}  // namespace vetlan
