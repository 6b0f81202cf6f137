// FileListWindow and the directory listing behind it.
//
//   [listing]  formatEntry, buildFileList
//   [window]   construction, drawing, the command table, the replaced moves
//   [opening]  openSelectedEntry, walking directories, loading, done

#include "shell/file_list_window.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "editor/editor_window.h"
#include "editor/program_file.h"
#include "gfx/command.h"
#include "gfx/drawing_kit.h"
#include "gfx/error_code.h"
#include "gfx/event_slots.h"
#include "platform/event_source.h"
#include "platform/graphics_device.h"
#include "platform/text_codec.h"
#include "shell/dialog_host.h"

namespace vetlan {

namespace {

constexpr std::size_t kLineWidth = 32;   // characters of a list line
constexpr std::size_t kBaseWidth = 8;    // characters of the base name shown
constexpr std::size_t kExtWidth = 3;     // characters of the extension shown
constexpr std::string_view kFallbackMask = "*.??V";

// The month names of the date column, January first.
constexpr std::array<std::string_view, 12> kMonthNames = {
    "Янв"_cp, "Фев"_cp, "Мар"_cp, "Апр"_cp, "Мая"_cp, "Июн"_cp,
    "Июл"_cp, "Авг"_cp, "Сен"_cp, "Окт"_cp, "Ноя"_cp, "Дек"_cp,
};

std::string padded(std::string text, std::size_t width) {
    text.resize(std::max(text.size(), width), ' ');
    return text;
}

std::string rightAligned(std::string text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The size in the 8 columns; a file too large for them is shown in kilobytes.
std::string sizeColumn(std::int64_t size) {
    // Eight digits still fit: 99999999 is shown as it is, 100000000 becomes "97656K".
    std::string text = std::to_string(size);
    if (text.size() > 8) text = std::to_string(size / 1024) + "K";
    return rightAligned(text, 8);
}

bool lessByName(const SearchRec& a, const SearchRec& b) {
    // Compared as unsigned bytes, because code page 866 keeps Cyrillic above 127 and a signed char
    // would sort it before Latin.
    return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                        [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
}

bool isDirectory(const SearchRec& entry) { return (entry.attr & faDirectory) != 0; }

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return upperCaseCp866(x) == upperCaseCp866(y);
           });
}

std::string directoryOf(std::string_view mask) {
    std::string dir, name, ext;
    splitPath(mask, dir, name, ext);
    return dir;
}

std::string withSeparator(std::string dir) {
    // An empty directory becomes the bare separator, so a caller that means the current directory
    // has to test for empty first.
    if (dir.empty() || dir.back() != kPathSeparator) dir += kPathSeparator;
    return dir;
}

// Both searches of one reading: the directories, then the files of the pattern.
void readDirectory(const std::string& mask, std::vector<SearchRec>& found) {
    auto search = [&found](const std::string& path, std::uint8_t attr, bool directoriesOnly) {
        FileSearch finder;
        SearchRec rec;
        for (int r = finder.findFirst(path, attr, rec); r == deOk; r = finder.findNext(rec)) {
            // The limit is shared by both searches: directories take their places first and files
            // get what remains of the 512.
            if (found.size() >= FileListWindow::kMaxDirectoryEntries) return;
            // The attribute lets directories in but need not keep plain files out, so those are
            // dropped here and not listed twice.
            if (directoriesOnly && !isDirectory(rec)) continue;
            found.push_back(rec);
        }
    };
    search(directoryOf(mask) + "*.*", faDirectory, true);
    search(mask, faReadOnly | faArchive, false);
}

}  // namespace

// --- [listing] ------------------------------------------------------------------

std::string formatEntry(const SearchRec& entry) {
    const std::string& name = entry.name;
    // Leading dots belong to the name, so ".." is shown whole.
    const std::size_t first = name.find_first_not_of('.');
    // The search for the dot begins at the first character that is not a dot, and at index 1 at
    // the earliest. "a.tar.gz" gives "a" and "tar", ".profile.txt" gives ".profile" and "txt", and
    // ".." has nothing to split at, so its extension is empty.
    const std::size_t dot = first == std::string::npos ? first : name.find('.', std::max<std::size_t>(first, 1));
    const std::string base = name.substr(0, std::min(dot, kBaseWidth));
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1, kExtWidth);
    std::string line = padded(base, 9) + padded(ext, 4);
    line += isDirectory(entry) ? std::string("<DIR>   ") : sizeColumn(entry.size);
    line += rightAligned(std::to_string(entry.time.day), 4);
    line += '-';
    // Keeps the table index valid when a date holds month 0 or one above 12; month 0 shows as
    // January.
    const int month = std::clamp(entry.time.month, 1, 12);
    line += kMonthNames[static_cast<std::size_t>(month - 1)];
    char year[4];
    // The double remainder keeps the number from 0 to 99 even for a negative year: 2024 gives 24,
    // -1 gives 99. With the dash and the closing zero that fills the four bytes exactly.
    std::snprintf(year, sizeof year, "-%02d", ((entry.time.year % 100) + 100) % 100);
    line += year;
    return line.substr(0, kLineWidth);
}

DirectoryListing buildFileList(FileSelection& selection) {
    std::vector<SearchRec> found;
    readDirectory(selection.fileMask, found);
    // Directories count as found too, so the retry needs a reading without a single entry. It
    // replaces the mask in `selection` itself, so later readings use the new one.
    if (found.empty() && selection.fallbackMaskPending) {
        selection.fallbackMaskPending = false;
        selection.fileMask = kFallbackMask;
        readDirectory(selection.fileMask, found);
    }
    std::sort(found.begin(), found.end(), [](const SearchRec& a, const SearchRec& b) {
        if (isDirectory(a) != isDirectory(b)) return isDirectory(a);
        return lessByName(a, b);
    });
    DirectoryListing listing;
    for (const SearchRec& entry : found) {
        // The directory's own "." entry is no place to go; ".." is.
        if (entry.name == ".") continue;
        // Both vectors grow together, so line i shows entry i.
        listing.lines.push_back(formatEntry(entry));
        listing.entries.push_back({entry.name, entry.systemName, isDirectory(entry)});
    }
    if (listing.lines.empty()) listing.lines.emplace_back(" Каталог пуст."_cp);
    return listing;
}

// --- [window] -------------------------------------------------------------------

FileListWindow::FileListWindow(WindowContext& context, DialogHost& host, Rect bounds_, EditorWindow& editor,
                               FileSelection& selection)
    : GraphWindow(context, true, true, 0, bounds_, "Чтение"_cp, kColors),
      host_(host),
      editor_(editor),
      selection_(selection),
      ownLines_(context.memory) {
    if (!host_.screenOrTreeFocused()) host_.setEditorCursorVisible(false);
    // The inherited list now holds the directory, and ownLines_ the window's former lines. This
    // swap is undone once, by done() or, if that never ran, by the destructor.
    lines.swap(ownLines_);
    fillList();
    savedFileName = editor_.fileName;
    // Room for the mask line above the list.
    const int shift = textFont.charHeight + 10;
    client.y += shift;
    client.height -= shift;
    rows -= 2;
}

FileListWindow::~FileListWindow() {
    // After done() the lines are already back; a second swap would undo that.
    if (!closed_) lines.swap(ownLines_);
}

void FileListWindow::fillList() {
    clear();
    DirectoryListing listing = buildFileList(selection_);
    entries_.clear();
    for (std::size_t i = 0; i < listing.lines.size(); ++i) {
        if (!lines.appendLine(listing.lines[i])) {
            reportLowMemory();
            break;
        }
        // The entry is added after its line went in, so when memory runs out entries_ still
        // matches the lines shown.
        if (i < listing.entries.size()) entries_.push_back(listing.entries[i]);
    }
}

void FileListWindow::draw() {
    GraphWindow::draw();
    PointerHidden hidden(context_.input);
    DrawingKit& kit = context_.kit;
    kit.applyTextStyle(textFont);
    kit.fillRect(client.x, client.y - 15, client.x + columns * textFont.charWidth, client.y - 7, colour(1));
    context_.device.setColor(colour(4));
    context_.device.outTextXY(client.x, client.y - 15, std::string_view(selection_.fileMask).substr(0, kLineWidth));
    kit.restoreDrawingState();
}

void FileListWindow::handleEvent(Event& event) {
    GraphWindow::handleEvent(event);
    // The base class has had the event first; what is still a command afterwards is handled here.
    if (event.kind != evCommand) return;
    switch (event.code) {
        case cmOpen: case cmEnter: openSelectedEntry(); break;
        case cmQuit: case cmReset: case cmEscape: done(); break;
        case cmContextHelp:
            if (context_.help) context_.help->openHelp(HelpRequest::fileList);
            break;
        case cmGoToLine: cursorDown(); break;
        case cmPageTop: pageTop(); break;
        case cmPageBottom: pageBottom(); break;
        default: break;  // typed characters and the rest change nothing
    }
    // Runs even after done() has closed the window: the object lives until FileDialogs sees
    // closed().
    context_.events.finishHandling(event);
}

// The list is redrawn whole at once; no repaint waits for the keyboard.
void FileListWindow::pageDown() {
    GraphWindow::pageDown();
    redrawAll = false;
}

void FileListWindow::lineHome() { textHome(); }

void FileListWindow::lineEnd() { showLastLine(); }

void FileListWindow::selectLine(int n) {
    n = std::clamp(n, 1, std::max(1, static_cast<int>(count())));
    verticalScroll = std::max(0, n - rows);
    screenRow = n - verticalScroll;
    lines.seekLine(static_cast<std::int16_t>(n));
}

// --- [opening] ------------------------------------------------------------------

void FileListWindow::openSelectedEntry() {
    const int index = currentLine() - 1;
    // The " Каталог пуст." line names nothing.
    if (index < 0 || index >= static_cast<int>(entries_.size())) return;
    // A copy, because fillList() and done() clear entries_ and a reference into it would dangle.
    const ListedEntry entry = entries_[static_cast<std::size_t>(index)];
    if (entry.isDirectory) enterDirectory(entry);
    else loadFile(entry);
}

void FileListWindow::enterDirectory(const ListedEntry& entry) {
    std::string dir, pattern, patternExt;
    splitPath(selection_.fileMask, dir, pattern, patternExt);
    const std::string from = withSeparator(fullPath(dir));
    const std::string to = withSeparator(fullPath(from + entry.name + kPathSeparator));
    // A directory that cannot be read keeps the list where it is.
    std::uint8_t attr = 0;
    FileSearch probe;
    SearchRec rec;
    // Tested before selection_ is touched. An existing directory with nothing in it passes, since
    // the probe refuses on dePathNotFound alone.
    if (getFileAttributes(to, attr) != deOk || (attr & faDirectory) == 0 ||
        probe.findFirst(to + "*.*", faDirectory, rec) == dePathNotFound) {
        host_.showWarning("Каталог недоступен."_cp);
        return;
    }
    // Going up, the selection lands on the directory just left.
    std::string left;
    if (entry.name == "..") {
        std::string parent, last, lastExt;
        // The closing separator is cut off first, so that the last part of the path is the
        // directory's name: "C:\WORK\LAB\" leaves "LAB".
        splitPath(from.substr(0, from.size() - 1), parent, last, lastExt);
        left = last + lastExt;
    }
    selection_.fileMask = to + pattern + patternExt;
    fillList();
    // Stays 1 when going down, or when the directory just left is not among the entries, for
    // instance because the limit cut it off.
    int line = 1;
    if (!left.empty()) {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].isDirectory && sameName(entries_[i].name, left)) line = static_cast<int>(i) + 1;
    }
    selectLine(line);
    draw();
}

// The listed entry itself is opened, whatever other files its name could stand
// for (other cases, characters code page 866 lacks).
void FileListWindow::loadFile(const ListedEntry& entry) {
    // Taken before loadProgram(), so that done() can put the old name back if the load fails.
    savedFileName = editor_.fileName;
    const std::string real = directoryOf(selection_.fileMask) + entry.name;
    const std::string dir = directoryOf(selection_.fileMask);
    // An empty directory has to stay empty here; withSeparator() would turn it into the root.
    const std::string diskPath = (dir.empty() ? std::string() : withSeparator(systemPath(dir))) + entry.systemName;
    // The name is shown completed and in capitals, unless that would name
    // another file than the one listed.
    std::string name = normalizeFileName(real);
    if (absoluteSystemPath(systemPath(name)) != absoluteSystemPath(diskPath)) name = real;
    const LoadResult result = loadProgram(editor_, name, diskPath);
    // These members tell done() how to end. A cut load counts as loaded and also carries a
    // warning; a file that is not regular sets the warning alone, which done() treats as a
    // failure.
    if (result == LoadResult::notOpened) fileNotFound = true;
    else if (result == LoadResult::notRegular) loadWarning = notRegularWarning();
    else programLoaded = true;
    if (result == LoadResult::cut) loadWarning = lossWarning(editor_.origin.losses);
    done();
}

void FileListWindow::done() {
    // A second call must not swap the lines again or repeat the warnings.
    if (closed_) return;
    lines.swap(ownLines_);
    ownLines_.clear();
    entries_.clear();
    closed_ = true;
    GraphWindow::done();
    // A failed load warns and restores the name, a successful one redraws the editor and then
    // shows its warning on top, and a cancelled list does neither. GraphWindow::done() has run by
    // now, so closing the window cannot wipe a warning off the screen.
    if (fileNotFound || (!programLoaded && !loadWarning.empty())) {
        host_.showWarning(fileNotFound ? std::string("Файл не найден."_cp) : loadWarning);
        editor_.fileName = savedFileName;
    } else if (programLoaded) {
        editor_.draw();
        host_.resetAfterLoad();
        if (!loadWarning.empty()) host_.showWarning(loadWarning);
    }
    if (!host_.screenOrTreeFocused()) host_.setEditorCursorVisible(true);
}

}  // namespace vetlan
