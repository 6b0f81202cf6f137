#pragma once
// READ: the variable's own cell becomes a one-line input, a prompt box asks for
// the value, and Enter in the cell checks the text against the variable's type.
// A refused text leaves READ going with the text as typed; the error box takes
// the prompt's place and the prompt comes back when it closes. An accepted value
// is stored in the cell and left for the executor to echo.

#include <optional>
#include <string>
#include <string_view>

#include "gfx/error_code.h"
#include "runtime/cell_read_host.h"
#include "runtime/cell_value.h"

namespace vetlan {

class MessageBoxes;
class ProgramVariables;
class VariableCell;
struct WindowContext;

// What the READ input needs of the windows around it.
class ReadInputHost {
public:
    virtual ~ReadInputHost() = default;
    // The help window is open: the cell's text cursor stays hidden under it.
    virtual bool helpOpen() const = 0;
};

class ReadInput final : public CellReadHost {
public:
    // Connects itself to the eleven variable cells as their READ host.
    ReadInput(WindowContext& context, ReadInputHost& host, ProgramVariables& variables, MessageBoxes& boxes);
    ReadInput(const ReadInput&) = delete;
    ReadInput& operator=(const ReadInput&) = delete;

    // The executor's READ of cell 1..11: the cell takes the input and the prompt
    // is shown. Another number does nothing.
    void startRead(int variable);
    // The cell as input line (empty, in the READ colours, with its cursor) or
    // back to showing its value.
    void setReadMode(VariableCell& cell, bool on);
    // Enter: the text checked and stored, or an error posted (62, 58, 4, 59, 60)
    // with READ still going.
    void acceptInput(VariableCell& cell);
    // Esc, reset, quit: nothing stored, READ ends and the run is asked to stop.
    void cancelRead(VariableCell& cell);

    // --- CellReadHost: the cell being read hands its commands here ----------------
    bool readActive() const override { return inputActive_; }
    bool dialogOpen() const override;
    void cancelRead() override;
    void acceptInput() override;
    void openVariableHelp() override;

    // A box closed while READ waits: the cell being read shows its cursor again
    // (MessageBoxHost::showReadCursor).
    void showReadCursor();
    // The executor's echo at its next step: a blank, the value read and a blank
    // (" 5 ", " TRUE ", " A "); none when nothing waits. Clears echoPending.
    std::optional<std::string> takeEcho();
    // The main loop's key poll has seen the stop.
    void clearStopRequested() { stopRequested_ = false; }

    // Checks `text` against a variable type. 0 and the value, or the error code:
    // 62 empty; INTEGER: 58 unless blanks, an optional sign, digits, blanks, and 4
    // for a magnitude of 32767 or more; CHAR: 59 unless one character; BOOLEAN: 60
    // unless "TRUE" or "FALSE" in any case. PTR and no type take nothing: 0 and no
    // value.
    static ErrorCode parseInput(CellType type, std::string_view text, std::optional<CellValue>& value);
    // The value as the echo writes it: INTEGER in decimal, BOOLEAN as "TRUE" or
    // "FALSE", CHAR as the character.
    static std::string echoText(const VariableCell& cell);

    int readVariable() const { return readVariable_; }
    bool inputActive() const { return inputActive_; }
    bool readPromptShown() const { return readPromptShown_; }
    bool echoPending() const { return echoPending_; }
    bool stopRequested() const { return stopRequested_; }

private:
    VariableCell& readCell();
    // The prompt goes for good: READ ended one way or the other.
    void endPrompt();
    // Cursor and input line are drawn in the font the cell edits its input in,
    // so that a cursor drawn here is erased in the same place by the cell; the
    // cell's font is put back after, since this may run inside its handleEvent.
    template <typename Action>
    void inInputFont(VariableCell& cell, Action action);

    WindowContext& context_;
    ReadInputHost& host_;
    ProgramVariables& variables_;
    MessageBoxes& boxes_;
    int readVariable_ = 1;          // cell 1..11 being read, or read last
    bool inputActive_ = false;      // the cell holds the input
    bool readPromptShown_ = false;  // the prompt belongs on the screen until READ ends
    bool echoPending_ = false;      // a value was accepted and waits for its echo
    bool stopRequested_ = false;    // READ was cancelled; the run is to stop
};

}  // namespace vetlan
