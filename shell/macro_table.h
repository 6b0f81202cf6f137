#pragma once
// Keyboard macros: each Latin letter can carry a one-line text fragment, read
// once at start-up from the macro file; Alt with the letter types it in the
// editor as if it had been typed.
//
// The macro file: one macro a line, lines of up to 255 characters (the rest is
// skipped). Character 1 is the letter (lower case counts as upper case),
// character 2 a separator that is ignored, and the text runs from character 3
// to the end of the line, every "_" standing for a blank. Lines of two
// characters or fewer, lines that do not start with a Latin letter and further
// lines for a letter that already has a text are ignored.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/event.h"
#include "platform/memory_budget.h"

namespace vetlan {

class EditorWindow;
class EventSlots;

class MacroTable {
public:
    static constexpr int kLetterCount = 26;
    // Each text held its own 256-byte buffer on the old heap.
    static constexpr std::int32_t kBufferBytes = 256;

    explicit MacroTable(MemoryBudget& budget);
    ~MacroTable();
    MacroTable(const MacroTable&) = delete;
    MacroTable& operator=(const MacroTable&) = delete;

    // Empties the table, then reads the macro file at `path` (code page 866, as
    // the data file search found it; empty when there is none). A missing file
    // leaves every letter empty, without a message; a text the memory budget
    // cannot hold is left out.
    void loadMacroFile(const std::string& path);
    // Gives every buffer back; all letters are empty afterwards.
    void freeMacros();

    // The text of a letter "A".."Z"; empty for an empty entry or any other character.
    std::string macroText(char letter) const;

private:
    void readMacroLine(std::string_view line);

    MemoryBudget& budget_;
    std::array<std::optional<std::string>, kLetterCount> texts_;  // "A" first; empty optional: no macro
};

// The letter of an Alt+letter key by its scan code, or a blank for a key outside
// the three letter rows.
char macroLetter(std::uint8_t scanCode);

// Command 38 in the editor: the macro of the key whose scan code is in the low
// byte of `event.x` is typed at the cursor, character by character, in the
// editor's insert or overwrite mode. The event is consumed by the usual rule.
void expandMacro(const MacroTable& macros, EditorWindow& editor, EventSlots& events, Event& event);

}  // namespace vetlan
