/*
 * Checks how a macro file becomes one text per letter, which scan codes stand for letters, and how
 * an Alt key types a macro into the editor. loadMacros writes the bytes to a file and hands it to
 * the table; altKey then sends one cmMacro event through expandMacro, which reads that table and
 * edits the fixture's editor. Macros and text have to be loaded before the first key.
 */
#include "shell/macro_table.h"

#include "dialog_fixture.h"

namespace vetlan {
namespace {

class MacroTableTest : public DialogFixture {
protected:
    void loadMacros(const std::string& bytes) { macros.loadMacroFile(write("TROV.ALT", bytes)); }
    void altKey(std::uint8_t scanCode) {
        Event e{evCommand, cmMacro, scanCode, 0};
        // The event carries the scan code in its third field. Consumption is checked for keys
        // without a macro too.
        expandMacro(macros, *editor, events, e);
        EXPECT_EQ(e.kind, evNothing) << "the key is consumed";
    }
};

TEST_F(MacroTableTest, FileLinesDefineTheLettersTheyName) {
    loadMacros(
        "a IF_A_THEN\r\n"  // lower case letter; underscores are blanks
        "A=ignored\r\n"    // the first definition wins
        "B:\r\n"           // two characters: nothing
        "C\r\n"            // one character
        "1 digit\r\n"      // not a letter
        "\xE0 Cyrillic\r\n"  // not a Latin letter
        "z_END_\n"         // the separator may be anything; LF alone ends a line
        "W:" + std::string(300, 'w') + "\r\n"  // cut at 255 characters of the line
        "Q:BEGIN\x1A" "R:after the end\r\n");
    EXPECT_EQ(macros.macroText('A'), "IF A THEN");
    EXPECT_EQ(macros.macroText('B'), "");
    EXPECT_EQ(macros.macroText('C'), "");
    EXPECT_EQ(macros.macroText('Z'), "END ");
    // The 255 characters kept include the letter and the separator, so 255 - 2 = 253 remain.
    EXPECT_EQ(macros.macroText('W'), std::string(253, 'w'));
    EXPECT_EQ(macros.macroText('Q'), "BEGIN");
    EXPECT_EQ(macros.macroText('R'), "") << "Ctrl-Z ends the file";
    EXPECT_EQ(macros.macroText('a'), "") << "only upper-case letters are looked up";
    // Only A, Z, W and Q hold a buffer: an empty definition such as B takes none, and neither does
    // the second A line.
    EXPECT_EQ(memory.freeTotal(), MemoryBudget::kStartBytes - 4 * MacroTable::kBufferBytes);
    macros.freeMacros();
    EXPECT_EQ(macros.macroText('A'), "");
    EXPECT_EQ(memory.freeTotal(), MemoryBudget::kStartBytes);
}

TEST_F(MacroTableTest, MissingOrBinaryFilesGiveNoMacrosAndNoHarm) {
    macros.loadMacroFile("");
    for (char c = 'A'; c <= 'Z'; ++c) EXPECT_EQ(macros.macroText(c), "");
    macros.loadMacroFile(inside("NOSUCH.ALT"));
    macros.loadMacroFile(inside(""));  // the folder itself
    EXPECT_EQ(macros.macroText('A'), "");
    std::string binary;
    // 37 is odd, so i * 37 takes each byte value once in 256 steps, control characters included.
    for (int i = 0; i < 5000; ++i) binary += static_cast<char>((i * 37) & 0xFF);
    loadMacros(binary);
    for (char c = 'A'; c <= 'Z'; ++c) EXPECT_LE(macros.macroText(c).size(), 253u);
}

TEST_F(MacroTableTest, ScanCodesOfTheThreeLetterRows) {
    const std::string rows = std::string("QWERTYUIOP") + "ASDFGHJKL" + "ZXCVBNM";
    std::string found;
    // The counter is an int, since a std::uint8_t could never reach 256 and end the loop.
    for (int code = 0; code < 256; ++code)
        if (char c = macroLetter(static_cast<std::uint8_t>(code)); c != ' ') found += c;
    EXPECT_EQ(found, rows);
    EXPECT_EQ(macroLetter(16), 'Q');
    EXPECT_EQ(macroLetter(38), 'L');
    EXPECT_EQ(macroLetter(44), 'Z');
    EXPECT_EQ(macroLetter(50), 'M');
    EXPECT_EQ(macroLetter(2), ' ') << "Alt+1 is no letter";
}

TEST_F(MacroTableTest, AltLetterTypesTheMacroInInsertAndOverwriteMode) {
    loadMacros("I IF_\r\nT _THEN\r\n");
    load({"x := 1"});
    moveTo(1, 1);
    altKey(23);  // Alt-I
    EXPECT_EQ(line(1), "IF x := 1");
    EXPECT_EQ(editor->textColumn, 4);
    EXPECT_TRUE(editor->modified);

    editor->toggleInsert();
    moveTo(3, 1);
    altKey(20);  // Alt-T over " x := "
    // Overwriting replaces columns 3 to 7 by the five characters of " THEN"; the blank in column 8
    // stays, and the cursor stops on it.
    EXPECT_EQ(line(1), "IF THEN 1");
    EXPECT_EQ(editor->textColumn, 8);

    altKey(2);   // no letter: nothing
    altKey(30);  // Alt-A has no macro
    EXPECT_EQ(line(1), "IF THEN 1");
}

}  // namespace
}  // namespace vetlan
