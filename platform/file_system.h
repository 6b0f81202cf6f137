#pragma once
// The disk services the environment uses, in the old system's terms: find first
// and next with attributes and wildcard masks, attributes, path expansion and
// splitting, the current directory. Names inside are code page 866 and are
// matched without regard to case; on disk they are UTF-8 in the platform's own
// separators.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vetlan {

// File attribute bits of a directory entry.
enum FileAttribute : std::uint8_t {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSysFile = 0x04,
    faVolumeId = 0x08,
    faDirectory = 0x10,
    faArchive = 0x20,
    faAnyFile = 0x3F,
};

// Result codes of the disk services, numbered as the old system numbered them.
enum DiskError : int {
    deOk = 0,
    deFileNotFound = 2,
    dePathNotFound = 3,
    deAccessDenied = 5,
    deNoMoreFiles = 18,
};

struct FileTime {
    int year = 1980;  // four digits
    int month = 1;    // 1..12
    int day = 1;      // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// One directory entry found by a search.
struct SearchRec {
    std::string name;        // the entry's name, code page 866, no directory
    std::string systemName;  // the same as on disk (UTF-8): the one file it is
    std::uint8_t attr = 0;   // FileAttribute bits
    std::int64_t size = 0;   // bytes; 0 for directories
    FileTime time;           // last modification, local time
};

// Find first / find next over one directory. Entries come in the order the
// directory gives them; callers sort. A mask is a wildcard pattern of the old
// system ("*.TRV", "*.?RV", "*.*") matched without regard to case.
class FileSearch {
public:
    FileSearch();
    ~FileSearch();
    FileSearch(const FileSearch&) = delete;
    FileSearch& operator=(const FileSearch&) = delete;

    // `path` is a directory part (may be empty: the current directory) followed by
    // a mask. Ordinary files are always candidates; hidden, system and directory
    // entries only when `attr` has their bit. "." and ".." are reported first, like
    // the old system did (".." not in a root). Returns deOk with the first entry,
    // dePathNotFound when the directory cannot be read, deFileNotFound when
    // nothing matches.
    int findFirst(std::string_view path, std::uint8_t attr, SearchRec& out);
    // The next entry of the search, or deNoMoreFiles.
    int findNext(SearchRec& out);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// True when `name` matches the wildcard `mask`: the name and the extension (after
// the last dot) are matched separately, "*" takes the rest of its part, "?" one
// character or none at the end of its part; letters without regard to case.
// A mask without a dot has an empty extension, so "*" alone finds only names
// without one, as the old system's search did; "*.*" finds every name. Leading
// dots belong to the name: ".", ".." and ".profile" have no extension.
bool matchesMask(std::string_view mask, std::string_view name);

// Upper case of a code page 866 character: ASCII and Cyrillic letters.
char upperCaseCp866(char c);

// The attributes of a file or directory: deOk, deFileNotFound when there is none,
// dePathNotFound when its directory does not exist either.
int getFileAttributes(std::string_view path, std::uint8_t& attr);

// The current directory, ending without a separator (except a root).
std::string currentDirectory();
bool setCurrentDirectory(std::string_view path);

// The directory of the running program, ending with a separator.
std::string programDirectory();

// The platform's path separator.
inline constexpr char kPathSeparator = '/';

// Absolute form of `path`, relative to the current directory, with "." and ".."
// parts resolved by their spelling, not by the disk. A trailing separator stays,
// so a directory named as one still ends in one.
std::string fullPath(std::string_view path);

// Splits `path` into its directory (with a trailing separator), its name and its
// extension (with the dot), so that dir + name + ext gives `path` back. The
// extension follows the last dot of the name, as in matchesMask.
void splitPath(std::string_view path, std::string& dir, std::string& name, std::string& ext);

// The UTF-8 path on disk for a code page 866 path: each existing part is matched
// without regard to case, so "PROG.TRV" names an existing "prog.trv"; parts that do
// not exist keep their spelling, so a new file is created as written. An exact
// spelling wins over other cases. A name with characters code page 866 lacks is
// known inside by its converted form ("?" for each) and is found by it.
std::string systemPath(std::string_view path);

// Where an installed copy keeps its data files: "../share/vetlan/" from the
// program's directory, so the copy works wherever it was installed. Ends with a
// separator.
std::string installedDataDirectory();

// systemPath for a file about to be written: empty when a part of `path` would
// match several entries and none is spelt exactly so (other cases, characters
// code page 866 lacks), since writing then might replace the wrong one.
std::string unambiguousSystemPath(std::string_view path);

// Reads a whole regular file, at most `limit` bytes of it. Anything else (a
// pipe, a device, a directory) is left alone: not even opened in a way that
// could wait for a writer.
enum class FileRead { ok, missing, notRegular, failed };
FileRead readRegularFile(const std::string& systemName, std::string& bytes, std::size_t limit, bool& cut);

// True when something other than a regular file (or a link to one) stands at
// the UTF-8 path.
bool isSpecialFile(const std::string& systemName);

// True when an entry of exactly this UTF-8 path exists (a dangling link too).
bool entryExists(const std::string& systemName);

// Absolute UTF-8 form of a UTF-8 path, against the current directory.
std::string absoluteSystemPath(const std::string& systemName);

// A data file ("TROV.ERR", ...) in the current directory, else in the program's
// directory, else in the installed data directory: the code page 866 path,
// spelt as on disk, of the first readable regular file found without regard to
// case, or empty.
std::string findDataFile(std::string_view name);

// Files our tools write for people and programs to read (state dumps), at a
// system path: the bytes go to a temporary file beside it that is renamed into
// place once all of them are written, so the file is whole or not there. False
// when the folder is missing, the path is a directory or the disk is full.
bool writeWholeFile(const std::string& path, std::string_view bytes);

// A system path naming a regular file: no directory, device, FIFO or terminal.
bool isRegularFile(const std::string& path);

}  // namespace vetlan
