/*
 * Turns a variable cell into an input line, checks what was typed and hands the accepted value on
 * for echoing. startRead() picks the cell and opens the input; the cell's commands then come back
 * through acceptInput() or cancelRead(), which act on the cell in readVariable_. A refusal leaves
 * the input active, while acceptance stores the value and sets echoPending_ until takeEcho()
 * collects it. Cancelling raises stopRequested_, which stays set until clearStopRequested().
 */
#include "runtime/read_input.h"

#include "gfx/event_slots.h"
#include "gfx/graphics_startup.h"
#include "gfx/window_context.h"
#include "runtime/message_box.h"
#include "runtime/program_variables.h"
#include "runtime/variable_cell.h"

namespace vetlan {

namespace {

// Colour string positions a cell switches between for READ.
enum ReadColour : std::size_t {
    // setReadMode() writes only positions 7 and 8; the other four are the sources it copies from,
    // so both looks can be restored at will.
    kFill = 1,            // normal value background
    kValueText = 5,       // normal value text
    kValueBackground = 7, // current value background
    kCurrentText = 8,     // current value text
    kReadBackground = 9,
    kReadText = 10,
};

// Accepted integers lie strictly between -32767 and 32767.
constexpr long kIntegerLimit = 32767;

bool isBlank(char c) { return c == ' '; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Only a to z change; other bytes pass through as they are.
char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Blanks, an optional sign, one or more decimal digits, blanks: nothing else is a
// number. Digits beyond what the limit needs only keep the magnitude too large,
// so no length of input can overflow.
ErrorCode parseInteger(std::string_view text, CellValue& value) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    // One sign at most is taken: in "--5" the second one stops the digit loop at once and the text
    // is refused.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t firstDigit = i;
    long magnitude = 0;
    // Digits are still consumed after the magnitude stops growing, so "999999" stops at 99999,
    // reaches the end of the text and is reported as too large, not as malformed.
    for (; i < text.size() && isDigit(text[i]); ++i)
        if (magnitude < kIntegerLimit) magnitude = magnitude * 10 + (text[i] - '0');
    const bool noDigits = i == firstDigit;
    while (i < text.size() && isBlank(text[i])) ++i;
    // Form is checked before size: "99999x" gives ecNoDigit, and so does "1 2", where the scan
    // stops at the 2.
    if (noDigits || i != text.size()) return ecNoDigit;
    if (magnitude >= kIntegerLimit) return ecLargeNumber;
    value = CellValue::ofInt(static_cast<int>(negative ? -magnitude : magnitude));
    return ecNoError;
}

// Unlike parseInteger(), blanks are not skipped, so " TRUE" is refused.
ErrorCode parseBoolean(std::string_view text, CellValue& value) {
    std::string upper(text);
    for (char& c : upper) c = upperAscii(c);
    if (upper == "TRUE") value = CellValue::ofBool(true);
    else if (upper == "FALSE") value = CellValue::ofBool(false);
    else return ecNoBool;
    return ecNoError;
}

}  // namespace

ReadInput::ReadInput(WindowContext& context, ReadInputHost& host, ProgramVariables& variables, MessageBoxes& boxes)
    : context_(context), host_(host), variables_(variables), boxes_(boxes) {
    // The cells are given this object's address, so it must outlive their use of it.
    for (int i = 1; i <= ProgramVariables::kCellCount; ++i) variables_.cell(i).connectReadHost(this);
}

VariableCell& ReadInput::readCell() { return variables_.cell(readVariable_); }

template <typename Action>
void ReadInput::inInputFont(VariableCell& cell, Action action) {
    const TextMetrics kept = cell.textFont;
    cell.textFont = context_.setup.textMetrics;
    action();
    cell.textFont = kept;
}

// --- The flow -------------------------------------------------------------------

void ReadInput::startRead(int variable) {
    if (variable < 1 || variable > ProgramVariables::kCellCount) return;
    // A READ still going in another cell gives up its input first.
    if (inputActive_ && variable != readVariable_) setReadMode(readCell(), false);
    // Changed only after the old cell has left input mode, because readCell() follows this number.
    readVariable_ = variable;
    setReadMode(readCell(), true);
    boxes_.showReadPrompt();
    readPromptShown_ = true;
}

// Typing happens in the input font, but the closing drawValue() runs outside inInputFont() and so
// uses the cell's own font. The colours must be back in place before it draws.
void ReadInput::setReadMode(VariableCell& cell, bool on) {
    inputActive_ = on;
    if (on) {
        inInputFont(cell, [&] {
            cell.lineHome();
            cell.lines.setLine("");
            cell.setColour(kValueBackground, cell.colour(kReadBackground));
            cell.setColour(kCurrentText, cell.colour(kReadText));
            cell.drawCursorLines(kCurrentRowOnly);
            cell.showCursor();
        });
    } else {
        inInputFont(cell, [&] { cell.hideCursor(); });
        cell.setColour(kValueBackground, cell.colour(kFill));
        cell.setColour(kCurrentText, cell.colour(kValueText));
        cell.drawValue();
    }
}

// The value is reset first, so a refusal cannot leave an old one behind. The empty test precedes
// the type switch and therefore applies to PTR as well.
ErrorCode ReadInput::parseInput(CellType type, std::string_view text, std::optional<CellValue>& value) {
    value.reset();
    if (text.empty()) return ecNoInput;
    CellValue v;
    ErrorCode code = ecNoError;
    switch (type) {
        case CellType::Int: code = parseInteger(text, v); break;
        case CellType::Char:
            // Blanks count here: a single blank is a valid CHAR, while "A " is refused.
            if (text.size() != 1) return ecLongChar;
            v = CellValue::ofChar(text[0]);
            break;
        case CellType::Bool: code = parseBoolean(text, v); break;
        case CellType::Ptr:
        case CellType::None: return ecNoError;
    }
    if (code == ecNoError) value = v;
    return code;
}

// A refused text stays in the cell for the student to correct; the prompt makes
// room for the error box and comes back when that box closes.
void ReadInput::acceptInput(VariableCell& cell) {
    inInputFont(cell, [&] { cell.hideCursor(); });
    if (readPromptShown_) boxes_.hideReadPrompt();
    std::optional<CellValue> value;
    const ErrorCode code = parseInput(cell.cellType, cell.currentText(), value);
    if (code != ecNoError) {
        // Returning here keeps inputActive_, readPromptShown_ and the READ colours as they are,
        // which is what lets the student go on correcting.
        context_.events.postErrorEvent(code);
        return;
    }
    // PTR and untyped cells pass the check without a value; READ then ends with nothing assigned
    // and no echo.
    if (value) {
        // Assigned before setReadMode() ends the input, since that call redraws the cell's value.
        cell.assign(*value);
        echoPending_ = true;
    }
    endPrompt();
    setReadMode(cell, false);
}

void ReadInput::cancelRead(VariableCell& cell) {
    stopRequested_ = true;
    if (readPromptShown_) {
        boxes_.endReadPrompt();
        boxes_.closeMessageBox();
    }
    endPrompt();
    // A value accepted earlier but not yet echoed is dropped too.
    echoPending_ = false;
    setReadMode(cell, false);
}

void ReadInput::endPrompt() {
    boxes_.endReadPrompt();
    readPromptShown_ = false;
}

// --- The cell's side ------------------------------------------------------------

bool ReadInput::dialogOpen() const { return host_.helpOpen() || boxes_.messageBoxOpen(); }

void ReadInput::cancelRead() { cancelRead(readCell()); }

void ReadInput::acceptInput() { acceptInput(readCell()); }

void ReadInput::openVariableHelp() {
    if (context_.help) context_.help->openHelp(HelpRequest::readInput);
}

// Does nothing once READ has ended, so a box closing later leaves no cursor in the cell.
void ReadInput::showReadCursor() {
    if (!inputActive_) return;
    VariableCell& cell = readCell();
    inInputFont(cell, [&] { cell.showCursor(); });
}

// --- The echo -------------------------------------------------------------------

std::string ReadInput::echoText(const VariableCell& cell) {
    switch (cell.cellType) {
        // Narrowing to 16 bits restores the sign: a scalar of 65531 prints as -5.
        case CellType::Int: return std::to_string(static_cast<std::int16_t>(cell.value.scalar));
        case CellType::Bool: return cell.value.scalar != 0 ? "TRUE" : "FALSE";
        case CellType::Char: return std::string(1, static_cast<char>(cell.value.scalar));
        case CellType::Ptr:
        case CellType::None: break;
    }
    return "";
}

// The flag is cleared so each accepted value is echoed once. The text is made now from the cell,
// not saved at acceptance, so this must run before the cell is assigned again or another READ
// starts; -12 comes out as " -12 ".
std::optional<std::string> ReadInput::takeEcho() {
    if (!echoPending_) return std::nullopt;
    echoPending_ = false;
    return " " + echoText(readCell()) + " ";
}

}  // namespace vetlan
