#pragma once
// What a variable cell needs from the READ input while it is the input line: the
// prompt, the acceptance of the typed value and the help belong to the READ flow
// and the shell; the cell only hands them the commands it is given.

namespace vetlan {

class CellReadHost {
public:
    virtual ~CellReadHost() = default;
    virtual bool readActive() const = 0;
    // The help window or the message box is open: the text cursor stays hidden.
    virtual bool dialogOpen() const = 0;
    virtual void cancelRead() = 0;
    virtual void acceptInput() = 0;
    // F1 while reading: help at the topic "VAR".
    virtual void openVariableHelp() = 0;
};

}  // namespace vetlan
