/*
 * Keeps one optional text per Latin letter and types it into the editor on request. Loading
 * empties the table and feeds the file to readMacroLine line by line; expandMacro goes from scan
 * code to letter to text. An entry is filled exactly while its fixed charge is held in the memory
 * budget, so freeMacros can release by looking at the entries alone.
 */
#include "shell/macro_table.h"

#include "editor/editor_window.h"
#include "gfx/event_slots.h"
#include "platform/text_line_reader.h"

namespace vetlan {

namespace {

// The letter keys by scan code, one row of the keyboard each.
struct ScanRow {
    std::uint8_t firstScanCode;  // scan code of the row's first letter
    std::string_view letters;    // the row from left to right
};
constexpr std::array<ScanRow, 3> kScanRows = {{
    {16, "QWERTYUIOP"},  // scan codes 16..25
    {30, "ASDFGHJKL"},   // scan codes 30..38
    {44, "ZXCVBNM"},     // scan codes 44..50
}};

char upperLatin(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

}  // namespace

MacroTable::MacroTable(MemoryBudget& budget) : budget_(budget) {}

// Gives the charges back, so the budget must outlive the table.
MacroTable::~MacroTable() { freeMacros(); }

void MacroTable::loadMacroFile(const std::string& path) {
    freeMacros();
    TextLineReader reader(path);
    std::string line;
    while (reader.readLine(line)) readMacroLine(line);
}

void MacroTable::readMacroLine(std::string_view line) {
    if (line.size() <= 2) return;
    const char letter = upperLatin(line[0]);
    if (letter < 'A' || letter > 'Z') return;
    std::optional<std::string>& entry = texts_[static_cast<std::size_t>(letter - 'A')];
    // The entry is tested before the charge, so a repeated letter costs no memory and the first
    // text stays.
    if (entry || !budget_.charge(kBufferBytes)) return;
    // The line "a=x_y" stores "x y" under A.
    std::string text(line.substr(2));
    for (char& c : text)
        if (c == '_') c = ' ';
    entry = std::move(text);
}

void MacroTable::freeMacros() {
    for (std::optional<std::string>& entry : texts_) {
        if (entry) budget_.release(kBufferBytes);
        entry.reset();
    }
}

std::string MacroTable::macroText(char letter) const {
    if (letter < 'A' || letter > 'Z') return {};
    const std::optional<std::string>& entry = texts_[static_cast<std::size_t>(letter - 'A')];
    return entry ? *entry : std::string();
}

char macroLetter(std::uint8_t scanCode) {
    // Scan code 18 lies in the first row, at index 18 - 16 = 2, and gives "E".
    for (const ScanRow& row : kScanRows)
        if (scanCode >= row.firstScanCode && scanCode < row.firstScanCode + row.letters.size())
            return row.letters[scanCode - row.firstScanCode];
    // macroText has no text for a blank, so expandMacro then types nothing but still finishes the
    // event.
    return ' ';
}

void expandMacro(const MacroTable& macros, EditorWindow& editor, EventSlots& events, Event& event) {
    // keyToCommand left the scan code in x: key code 0x1E00 gives 30, the letter "A".
    const std::string text = macros.macroText(macroLetter(static_cast<std::uint8_t>(event.x & 0xFF)));
    if (!text.empty()) {
        // The XOR cursor must not stand in the cells being repainted.
        const bool cursorWasVisible = editor.cursorVisible;
        editor.hideCursor();
        for (char c : text) editor.insertChar(c);
        if (cursorWasVisible) editor.showCursor();
    }
    events.finishHandling(event);
}

}  // namespace vetlan
