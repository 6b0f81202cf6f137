#pragma once
// "Чтение": lists the directories and program files of one directory, walks
// into directories and loads the chosen file into the editor.
//
// A list line, by column: 1-9 the base name (before the first "." that is not
// the name's first character, at most 8 characters), 10-13 the extension (at
// most 3), 14-21 "<DIR>" or the size, 22-25 the day, 26-32 "-month-year".
// Names longer than these columns exist on this system: the line shows them
// cut, and the window keeps every line's real name, which is what it opens.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/graph_window.h"
#include "platform/file_system.h"

namespace vetlan {

class DialogHost;
class EditorWindow;

// Where the file list looks and what it shows; the Application owns it, and the
// file-name dialog puts a bare name into the same directory.
struct FileSelection {
    std::string fileMask;             // code page 866: directory (with separator) + pattern
    bool fallbackMaskPending = true;  // the one-time "*.??V" retry is still unused
};

// One shown entry, in the order of the lines.
struct ListedEntry {
    std::string name;          // the name on disk, code page 866
    std::string systemName;    // the same as on disk (UTF-8): the file it opens
    bool isDirectory = false;
};

// The directory list: its lines and, for each line, the entry it shows (none
// for the " Каталог пуст." line).
struct DirectoryListing {
    std::vector<std::string> lines;  // at most 32 characters each
    std::vector<ListedEntry> entries;
};

// Reads, sorts and formats the directory `selection.fileMask` names: directories
// first, then the files the pattern matches, each group in character-code order,
// "." left out, at most 512 entries. The first empty listing since start-up is
// tried again once with "*.??V" in the current directory.
DirectoryListing buildFileList(FileSelection& selection);

// One list line of an entry, 32 characters.
std::string formatEntry(const SearchRec& entry);

class FileListWindow final : public GraphWindow {
public:
    static constexpr int kMaxDirectoryEntries = 512;
    // Light blue paper; white frame, text and mask line; the selected line
    // white on red.
    static constexpr std::string_view kColors{"\x09\x0F\x0F\x0F\x0F\x06\x04\x0F", 8};

    FileListWindow(WindowContext& context, DialogHost& host, Rect bounds, EditorWindow& editor,
                   FileSelection& selection);
    ~FileListWindow() override;

    void draw() override;                     // 0
    void handleEvent(Event& event) override;  // 2
    void done() override;                     // 3
    void toggleCursor() override {}           // 10: the marked line is the selection
    void pageDown() override;                 // 16
    void deleteChar() override {}             // 23: the list is not edited
    void lineHome() override;                 // 26
    void lineEnd() override;                  // 27
    void deleteWord() override {}             // 36

    // Opens the directory or loads the file of the current line.
    void openSelectedEntry();

    bool closed() const { return closed_; }
    const std::vector<ListedEntry>& entries() const { return entries_; }

private:
    void fillList();
    void enterDirectory(const ListedEntry& entry);
    void loadFile(const ListedEntry& entry);
    // Makes line `n` current, as far down the window as moving there would put it.
    void selectLine(int n);

    DialogHost& host_;
    EditorWindow& editor_;
    FileSelection& selection_;
    LineList ownLines_;                 // the window's own lines, set aside while the list is shown
    std::vector<ListedEntry> entries_;  // the entry of each list line
    std::string savedFileName;          // the editor's name when the window opened or a file was chosen
    bool fileNotFound = false;
    std::string loadWarning;            // what the load could not take, shown once the window has closed
    bool programLoaded = false;
    bool closed_ = false;
};

}  // namespace vetlan
