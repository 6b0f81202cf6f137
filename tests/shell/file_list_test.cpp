/*
 * Checks the list from which a program file is opened, from the text of one line to the whole
 * dialog. The early tests build a listing directly from dialogs->selection; the later ones call
 * dialogs->open() and steer the list with dialogCommand. The selection is shared state: building a
 * list or entering a directory can rewrite its fileMask, so tests read it back. Outcomes show in
 * the editor's text and file name, and in the warnings and resets that host records.
 */
#include "shell/file_list_window.h"

#include <sys/stat.h>
#include <utime.h>

#include <ctime>

#include "dialog_fixture.h"
#include "editor/program_file.h"
#include "platform/file_system.h"

namespace vetlan {
namespace {

class FileListTest : public DialogFixture {
protected:
    // Sets a file's modification time to noon of a local date.
    void date(const std::string& name, int year, int month, int day) {
        std::tm tm{};
        // tm counts years from 1900 and months from 0, so 5 January 1996 is stored as 96, 0, 5.
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = 12;
        // A negative value lets mktime work out whether summer time applies on that date.
        tm.tm_isdst = -1;
        const std::time_t t = std::mktime(&tm);
        utimbuf times{t, t};
        ASSERT_EQ(::utime((dir / name).c_str(), &times), 0);
    }
    void mkdir(const std::string& name) { std::filesystem::create_directories(dir / name); }
    // Builds the listing afresh on every call, which can also use up the fallback and change the
    // mask.
    std::vector<std::string> listLines() {
        return buildFileList(dialogs->selection).lines;
    }
    std::vector<std::string> shownNames() const {
        std::vector<std::string> out;
        for (const ListedEntry& e : dialogs->fileList()->entries()) out.push_back(e.name);
        return out;
    }
    int selected() const { return dialogs->fileList()->currentLine(); }
};

// The columns are 8 for the name, a space, 3 for the extension, a space, 8 for the size and 11 for
// the date: 32 in all.
TEST_F(FileListTest, AnEntryLineHasTheThirtyTwoColumns) {
    write("ABC.TRV", std::string(1234, 'x'));
    date("ABC.TRV", 1996, 1, 5);
    dialogs->selection.fileMask = inside("*.TRV");
    const auto lines = listLines();
    ASSERT_EQ(lines.size(), 2u);  // ".." and the file
    EXPECT_EQ(lines[1], "ABC      TRV     1234   5-Янв-96"_cp);
    EXPECT_EQ(lines[1].size(), 32u);

    SearchRec rec;
    // Eight digits still fit the size column. Nine do not, so 123456789 is divided by 1024 and
    // shown as 120563K. Long names are cut to 8 and 3 characters, and a leading dot does not start
    // an extension.
    const struct { const char* name; std::uint8_t attr; std::int64_t size; FileTime time; const char* line; } cases[] = {
        {"..", faDirectory, 0, {2001, 12, 31}, "..           <DIR>     31-\x84\xa5\xaa-01"},
        {"PROGRAM1.TRV", faArchive, 99999999, {2010, 7, 14}, "PROGRAM1 TRV 99999999  14-\x88\xee\xab-10"},
        {"big.trv", faArchive, 123456789, {1999, 5, 1}, "big      trv  120563K   1-\x8c\xa0\xef-99"},
        {"a_very_long_name.trvx", faArchive, 5, {2024, 3, 9}, "a_very_l trv        5   9-\x8c\xa0\xe0-24"},
        {".profile", faDirectory, 0, {1980, 1, 1}, ".profile     <DIR>      1-\x9f\xad\xa2-80"},
    };
    for (const auto& c : cases) {
        rec.name = c.name;
        rec.attr = c.attr;
        rec.size = c.size;
        rec.time = c.time;
        EXPECT_EQ(formatEntry(rec), c.line) << c.name;
    }
}

TEST_F(FileListTest, DirectoriesFirstThenFilesEachSortedAndTheDotLeftOut) {
    mkdir("ZETA");
    mkdir("ALPHA");
    mkdir("!BANG");  // sorts before "." yet "." still goes
    mkdir(".hidden");
    write("B.TRV", "x");
    write("a.trv", "x");
    write("C.PRV", "x");
    write("NOTES.TXT", "x");
    write("D.TRV/inner.trv", "x");  // a directory with an extension
    const auto lines = listLines();
    DirectoryListing listing = buildFileList(dialogs->selection);
    std::vector<std::string> names;
    for (const ListedEntry& e : listing.entries) names.push_back(e.name);
    // Sorting goes by character code, so "!" comes before "." and the small a.trv after C.PRV. The
    // hidden directory, NOTES.TXT and the file inside D.TRV are absent.
    EXPECT_EQ(names, (std::vector<std::string>{"!BANG", "..", "ALPHA", "D.TRV", "ZETA", "B.TRV", "C.PRV", "a.trv"}));
    EXPECT_EQ(listing.lines.size(), names.size());
    EXPECT_EQ(listing.lines[3].substr(0, 21), "D        TRV <DIR>   ");
}

TEST_F(FileListTest, TheFirstEmptyListingIsRetriedOnceInTheCurrentDirectory) {
    write("HERE.TRV", "x");
    write("OTHER.PAV", "x");
    const std::string start = currentDirectory();
    // The fallback searches the current directory, so the test must stand in the folder that holds
    // the files.
    ASSERT_TRUE(setCurrentDirectory(inside("")));
    dialogs->selection.fileMask = inside("missing/*.?RV");
    const auto first = listLines();
    EXPECT_EQ(dialogs->selection.fileMask, "*.??V");
    EXPECT_FALSE(dialogs->selection.fallbackMaskPending);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[1].substr(0, 12), "HERE     TRV");
    EXPECT_EQ(first[2].substr(0, 12), "OTHER    PAV");

    // With the fallback spent, the same missing directory gives one line of text and leaves the
    // mask alone.
    dialogs->selection.fileMask = inside("missing/*.?RV");
    EXPECT_EQ(listLines(), (std::vector<std::string>{std::string(" Каталог пуст."_cp)})) << "the retry is used once";
    EXPECT_EQ(dialogs->selection.fileMask, inside("missing/*.?RV"));
    ASSERT_TRUE(setCurrentDirectory(start));
}

// The limit counts the dot entries too: ".", ".." and SUB take three places, which leaves 509 for
// the 513 files. Dropping "." then gives 511 lines.
TEST_F(FileListTest, AtMost512EntriesDirectoriesFoundFirst) {
    mkdir("SUB");
    for (int i = 0; i < 513; ++i) write("F" + std::to_string(1000 + i) + ".TRV", "");
    DirectoryListing listing = buildFileList(dialogs->selection);
    ASSERT_EQ(listing.lines.size(), 511u) << "512 found, less the \".\" entry";
    EXPECT_EQ(listing.entries[0].name, "..");
    EXPECT_EQ(listing.entries[1].name, "SUB");
}

TEST_F(FileListTest, WalkingDownAndBackLandsOnTheDirectoryJustLeft) {
    for (const char* d : {"AAA", "BBB", "CCC", "DDD"}) mkdir(d);
    write("CCC/INNER.TRV", "x");
    dialogs->open();
    ASSERT_TRUE(dialogs->fileListOpen());
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"..", "AAA", "BBB", "CCC", "DDD"}));
    for (int i = 0; i < 3; ++i) dialogCommand(cmCursorDown);
    dialogCommand(cmEnter);
    EXPECT_EQ(dialogs->selection.fileMask, inside("CCC/*.?RV"));
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"..", "INNER.TRV"}));
    EXPECT_EQ(selected(), 1);
    // The new list starts on its first line, so this goes up without moving the selection.
    dialogCommand(cmOpen);  // ".."
    EXPECT_EQ(dialogs->selection.fileMask, inside("*.?RV"));
    EXPECT_EQ(selected(), 4) << "back on CCC";
    dialogCommand(cmEscape);
    EXPECT_FALSE(dialogs->fileListOpen());
    EXPECT_EQ(editor->fileName, "") << "nothing loaded";
}

TEST_F(FileListTest, AnUnreadableDirectoryKeepsTheList) {
    mkdir("GONE");
    dialogs->open();
    dialogCommand(cmCursorDown);
    // The directory vanishes after it was listed, so entering it fails. The list and its mask must
    // then stay as they were.
    std::filesystem::remove(dir / "GONE");
    dialogCommand(cmEnter);
    EXPECT_TRUE(dialogs->fileListOpen());
    EXPECT_EQ(dialogs->selection.fileMask, inside("*.?RV"));
    ASSERT_EQ(host.warnings.size(), 1u);
    EXPECT_EQ(host.warnings[0], "Каталог недоступен."_cp);
}

TEST_F(FileListTest, ChoosingAFileLoadsItAndResetsTheRun) {
    write("prog.trv", "BEGIN\r\nEND.\r\n");
    load({"old", "text"});
    // A modified program would add a warning on opening, and this test expects none.
    editor->setModified(false);
    dialogs->open();
    dialogCommand(cmCursorDown);
    dialogCommand(cmEnter);
    EXPECT_FALSE(dialogs->fileListOpen());
    EXPECT_EQ(text(), (std::vector<std::string>{"BEGIN", "END."}));
    EXPECT_EQ(editor->fileName, normalizeFileName(inside("prog.trv"))) << "shown completed, in capitals";
    EXPECT_EQ(host.resets, 1);
    EXPECT_TRUE(host.warnings.empty());
    EXPECT_TRUE(host.editorCursor);
}

TEST_F(FileListTest, ALongNameOpensTheRealFile) {
    write("a_very_long_name.trv", "LONG\r\nNAME\r\n");
    // Both names are shown as "a_very_l trv", so the right file can be found only by the full name
    // kept in the entry.
    write("a_very_long_other.trv", "OTHER\r\nFILE\r\n");
    dialogs->open();
    EXPECT_EQ(shownNames()[1], "a_very_long_name.trv");
    dialogCommand(cmCursorDown);
    dialogCommand(cmEnter);
    EXPECT_EQ(text(), (std::vector<std::string>{"LONG", "NAME"}));
}

// The fallback mask has no directory: its files are in the current one.
TEST_F(FileListTest, AFileListedWithoutADirectoryOpensFromTheCurrentOne) {
    write("HERE.TRV", "HERE\r\n");
    const std::string start = currentDirectory();
    ASSERT_TRUE(setCurrentDirectory(inside("")));
    dialogs->selection.fileMask = "*.??V";
    dialogs->open();
    dialogCommand(cmCursorDown);
    dialogCommand(cmEnter);
    // Done before the checks, since TearDown removes the folder that is current until here.
    ASSERT_TRUE(setCurrentDirectory(start));
    EXPECT_EQ(text(), (std::vector<std::string>{"HERE"}));
    EXPECT_TRUE(host.warnings.empty());
}

TEST_F(FileListTest, AFileThatCannotBeOpenedWarnsAndKeepsTheProgram) {
    write("LOST.TRV", "x");
    load({"kept", "text"});
    editor->fileName = "KEPT.TRV";
    dialogs->open();
    // The list still shows the file when Enter is pressed. Unlike a failed directory, a failed
    // file closes the list, but the text, the name and the run stay untouched.
    std::filesystem::remove(dir / "LOST.TRV");
    dialogCommand(cmCursorDown);
    dialogCommand(cmEnter);
    EXPECT_FALSE(dialogs->fileListOpen());
    EXPECT_EQ(text(), (std::vector<std::string>{"kept", "text"}));
    EXPECT_EQ(editor->fileName, "KEPT.TRV");
    ASSERT_EQ(host.warnings.size(), 1u);
    EXPECT_EQ(host.warnings[0], "Файл не найден."_cp);
    EXPECT_EQ(host.resets, 0);
}

// The warning does not prevent the list from opening.
TEST_F(FileListTest, OpeningAModifiedProgramWarnsOverTheList) {
    load({"x", "y"});
    editor->setModified(true);
    dialogs->open();
    EXPECT_TRUE(dialogs->fileListOpen());
    ASSERT_EQ(host.warnings.size(), 1u);
    EXPECT_EQ(host.warnings[0], "Файл не сохранен!"_cp);
}

TEST_F(FileListTest, KeysMoveTheSelectionAndNeverEditTheList) {
    for (int i = 0; i < 40; ++i) write("P" + std::to_string(10 + i) + ".TRV", "");
    dialogs->open();
    const FileListWindow& w = *dialogs->fileList();
    const std::string second = w.lines.getLine(2);
    dialogCommand(cmLineEnd);
    EXPECT_EQ(selected(), 41);
    // At the end of the list the selection sits on the window's bottom row.
    EXPECT_EQ(w.screenRow, w.rows);
    dialogCommand(cmLineHome);
    EXPECT_EQ(selected(), 1);
    // In this list the command simply moves one line on, from 1 to 2.
    dialogCommand(cmGoToLine);
    EXPECT_EQ(selected(), 2);
    // The window keeps its text in lines like an editor, so editing commands must leave both the
    // text and the selection alone.
    for (std::uint16_t code : {cmDeleteChar, cmDeleteWord, cmTypeChar, cmBackspace, cmDeleteLine})
        dialogCommand(code, 'x');
    EXPECT_EQ(w.lines.getLine(2), second);
    dialogCommand(cmPageDown);
    EXPECT_EQ(selected(), 2 + w.rows - 1);
    EXPECT_FALSE(w.redrawAll);
    dialogCommand(cmMenu);
    EXPECT_EQ(lastEvent.kind, evNothing) << "every command is consumed";
}

TEST_F(FileListTest, ClosingRestoresTheScreenAndRender) {
    mkdir("EXAMPLES");
    write("ABC.TRV", std::string(1234, 'x'));
    date("ABC.TRV", 1996, 1, 5);
    write("TREE.TRV", "x");
    write("DEQUE.TRV", "x");
    drawScene();
    // Taken with the scene already drawn, so that closing the list must bring back exactly these
    // pixels.
    const auto before = snapshot();
    dialogs->open();
    // Two steps pass EXAMPLES and select ABC.TRV for the picture.
    dialogCommand(cmCursorDown);
    dialogCommand(cmCursorDown);
    shot("file_list.png");
    dialogCommand(cmEscape);
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
}  // namespace vetlan
