/*
 * Checks wildcard masks, directory searches, path lookup, attributes and whole-file writes, mostly
 * against real files in a fresh temporary folder. Names on disk are UTF-8 while the functions
 * under test mostly take code page 866 paths, so the fixture makes files from UTF-8 names and
 * inside() converts the paths it hands over. Results of systemPath() are UTF-8 again and are
 * compared with paths under root_. Tests that use relative paths first make root_ or a folder in
 * it the current directory, and TearDown goes back to the saved one before it deletes the folder.
 */
#include "platform/file_system.h"

#include "platform/text_codec.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace vetlan {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Masks

struct MaskCase {
    std::string_view mask;
    std::string_view name;
    bool expected;
};

// Name and extension are matched separately and without regard to case. A "?" takes one character
// and never gives it back: in "PR?G" against "PRG" it takes the G, and the mask's own G then has
// nothing to match.
TEST(MatchesMask, FollowsTheOldWildcardRules) {
    const MaskCase cases[] = {
        {"*.TRV", "prog.trv", true},
        {"*.TRV", "prog.prv", false},
        {"*.?RV", "A.TRV", true},
        {"*.?RV", "B.PRV", true},
        {"*.?RV", "C.RV", false},         // "?" takes the R, then R meets V
        {"*.?RV", "D.TRVX", false},
        {"*.??V", "X.TRV", true},
        {"*.??V", "X.V", false},          // "?" matches nothing only at the end
        {"PROG?.TRV", "prog.trv", true},  // ... as here
        {"PROG?.TRV", "prog12.trv", false},
        {"PR?G.TRV", "PRG.TRV", false},
        {"P*X.TRV", "PROG.TRV", true},    // "*" takes the rest of its part
        {"*.T*", "prog.trv", true},
        {"*.*", "README", true},
        {"*.*", "archive.tar.gz", true},
        {"*", "README", true},
        {"*", "prog.trv", false},         // no dot: no extension asked for
        {"*.", "README", true},
        {"*.", "prog.trv", false},
        {"*.TRV", "a.b.trv", true},       // the extension follows the last dot
        {"A.*", "a.b.trv", false},
        {"*.TR", "prog.trv", false},
        {"PROGRAMS.TRV", "programs_old.trv", false},  // long names in full
        {"PROGRAMS_OLD.TRVX", "programs_old.trvx", true},
        {"*.*", ".", true},
        {"*.*", "..", true},
        {"*", "..", true},
        {"*.?RV", "..", false},
        {"*.TRV", ".hidden.trv", true},
        {"ПРОГРАММА.ТРВ"_cp, "программа.трв"_cp, true},
        {"АПРЯЁЎ"_cp, "апряёў"_cp, true},
        {"Р"_cp, "░"_cp, false},          // pseudographics have no case
        {"Ж"_cp, "Ё"_cp, false},
    };
    // The strings are code page 866 bytes, so the failure message converts them to UTF-8 to be
    // readable.
    for (const MaskCase& c : cases)
        EXPECT_EQ(matchesMask(c.mask, c.name), c.expected)
            << "mask \"" << cp866ToUtf8(c.mask) << "\" name \"" << cp866ToUtf8(c.name) << "\"";
}

// ---------------------------------------------------------------------------
// On a real folder

// A fresh folder under the system's temporary directory; the current directory is
// put back and the folder removed afterwards.
class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the real name over the six X's, so it needs a modifiable buffer.
        std::string pattern = (fs::temp_directory_path() / "vetlan-fs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // Symbolic links are resolved here because the system reports the current directory
        // without them; otherwise comparing currentDirectory() with inside("") could fail where
        // the temporary directory is reached through a link.
        root_ = fs::canonical(pattern);
        saved_ = fs::current_path();
    }

    void TearDown() override {
        // The error_code overloads keep a failed cleanup step from throwing out of TearDown.
        std::error_code ec;
        fs::current_path(saved_, ec);
        // Gives the owner full rights first, since remove_all cannot list a folder closed by a
        // test. An entry's rights are changed before increment() descends into it, so even a
        // folder with no rights at all is opened in time.
        for (auto it = fs::recursive_directory_iterator(root_, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_, ec);
    }

    // `rel` is UTF-8, as on disk.
    void makeFile(const std::string& rel, const std::string& content = "") {
        // The stream is a temporary, closed at the end of the statement, so the content is on disk
        // when the test goes on.
        std::ofstream(root_ / rel, std::ios::binary) << content;
    }
    void makeDir(const std::string& rel) { fs::create_directories(root_ / rel); }

    // The code page 866 path of `rel` (UTF-8) inside the folder; the folder itself,
    // without a trailing separator, for an empty `rel`.
    std::string inside(const std::string& rel) const {
        // Joining an empty path to root_ would add a separator at the end, hence the separate
        // case.
        return utf8ToCp866((rel.empty() ? root_ : root_ / rel).string());
    }

    // Gathers the records in the order the search gives them. Any code but deOk ends the loop, so
    // a missing folder and a mask without matches both give an empty list; tests that must tell
    // them apart call FileSearch themselves.
    static std::vector<SearchRec> search(const std::string& path, std::uint8_t attr) {
        std::vector<SearchRec> found;
        FileSearch s;
        SearchRec rec;
        for (int rc = s.findFirst(path, attr, rec); rc == deOk; rc = s.findNext(rec))
            found.push_back(rec);
        return found;
    }

    // Directory order is not fixed, so names are sorted before comparing. The order is by byte
    // value: a dot comes before capitals, and capitals before small letters, as in "..", "B.PRV",
    // "lib.trv".
    static std::vector<std::string> sortedNames(const std::vector<SearchRec>& found) {
        std::vector<std::string> names;
        for (const SearchRec& r : found) names.push_back(r.name);
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path root_;
    fs::path saved_;
};

TEST_F(FileSystemTest, FindsByMaskAndAttributes) {
    makeFile("prog.trv");
    makeFile("B.PRV");
    makeFile("notes.txt");
    makeFile(".hidden.trv");
    makeDir("lib.trv");
    makeDir("sub");
    makeDir(".git");

    using Names = std::vector<std::string>;
    // "lib.trv" fits the mask but is a directory, and ".hidden.trv" is hidden; neither comes
    // unless its attribute is asked for.
    EXPECT_EQ(sortedNames(search(inside("*.?RV"), faReadOnly | faArchive)), (Names{"B.PRV", "prog.trv"}));
    EXPECT_EQ(sortedNames(search(inside("*.?RV"), faHidden | faArchive)),
              (Names{".hidden.trv", "B.PRV", "prog.trv"}));

    // Attributes widen a search and do not narrow it: with faDirectory alone the ordinary files
    // still come.
    std::vector<SearchRec> all = search(inside("*.*"), faDirectory);
    ASSERT_GE(all.size(), 2u);
    // Checked on the unsorted list, because the two dot entries must come first from the search
    // itself.
    EXPECT_EQ(all[0].name, ".");
    EXPECT_EQ(all[1].name, "..");
    EXPECT_EQ(sortedNames(all), (Names{".", "..", "B.PRV", "lib.trv", "notes.txt", "prog.trv", "sub"}));
    for (const SearchRec& r : all) {
        bool isDir = r.name == "." || r.name == ".." || r.name == "lib.trv" || r.name == "sub";
        EXPECT_EQ((r.attr & faDirectory) != 0, isDir) << r.name;
        // "." and ".." begin with a dot, yet they must not count as hidden the way ".git" does.
        EXPECT_EQ(r.attr & faHidden, 0) << r.name;
    }
    // The two more are ".hidden.trv" and ".git": 7 entries become 9.
    EXPECT_EQ(sortedNames(search(inside("*.*"), faDirectory | faHidden)).size(), all.size() + 2);
}

TEST_F(FileSystemTest, ReportsSizeTimeAndReadOnly) {
    makeFile("abc.trv", std::string(1234, 'x'));
    makeFile("locked.trv");
    makeDir("sub");
    std::tm when{};
    // tm_year counts from 1900 and tm_mon from 0, so 96 and 0 must come back as year 1996 and
    // month 1.
    when.tm_year = 96;
    when.tm_mon = 0;
    when.tm_mday = 5;
    when.tm_hour = 10;
    when.tm_min = 20;
    when.tm_sec = 30;
    // Minus one lets mktime work out whether summer time applies, so the hour stays 10 in local
    // time.
    when.tm_isdst = -1;
    utimbuf times{std::mktime(&when), std::mktime(&when)};
    ASSERT_EQ(utime((root_ / "abc.trv").c_str(), &times), 0);
    // No write permission is left for anyone, which must show as faReadOnly.
    fs::permissions(root_ / "locked.trv", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    std::vector<SearchRec> found = search(inside("*.*"), faDirectory);
    // Returns a copy of the record and dereferences the result of the find directly, so the name
    // asked for must be in the list.
    auto byName = [&](std::string_view name) {
        return *std::find_if(found.begin(), found.end(), [&](const SearchRec& r) { return r.name == name; });
    };
    // Two files, one folder and the two dot entries.
    ASSERT_EQ(found.size(), 5u);
    SearchRec abc = byName("abc.trv");
    EXPECT_EQ(abc.size, 1234);
    EXPECT_EQ(abc.attr, faArchive);
    EXPECT_EQ(abc.time.year, 1996);
    EXPECT_EQ(abc.time.month, 1);
    EXPECT_EQ(abc.time.day, 5);
    EXPECT_EQ(abc.time.hour, 10);
    EXPECT_EQ(abc.time.minute, 20);
    EXPECT_EQ(abc.time.second, 30);
    EXPECT_EQ(byName("locked.trv").attr, faArchive | faReadOnly);
    EXPECT_EQ(byName("sub").attr, faDirectory);
    // A directory's size is given as 0, whatever the disk says its entry takes.
    EXPECT_EQ(byName("sub").size, 0);
}

TEST_F(FileSystemTest, RootHasNoParentEntry) {
    std::vector<std::string> names = sortedNames(search("/*.*", faDirectory));
    EXPECT_NE(std::find(names.begin(), names.end(), "."), names.end());
    // The system's root does have a "..", leading to itself; the search has to leave it out.
    EXPECT_EQ(std::find(names.begin(), names.end(), ".."), names.end());
}

TEST_F(FileSystemTest, FailuresAreResultCodes) {
    makeFile("prog.trv");
    FileSearch s;
    SearchRec rec;
    // Asking for the next record before any search was started is an ordinary end of search.
    EXPECT_EQ(s.findNext(rec), deNoMoreFiles);
    // A missing folder, and a file used as a folder, are path errors; an existing folder where
    // nothing fits the mask is a file error.
    EXPECT_EQ(s.findFirst(inside("missing/*.*"), faAnyFile, rec), dePathNotFound);
    EXPECT_EQ(s.findFirst(inside("prog.trv/*.*"), faAnyFile, rec), dePathNotFound);
    EXPECT_EQ(s.findFirst(inside("*.PAS"), faAnyFile, rec), deFileNotFound);
    EXPECT_EQ(s.findFirst(inside("") + "/", faArchive, rec), deFileNotFound);  // empty mask

    // The same object starts anew after failed searches, and once it has run out it keeps giving
    // the same code.
    ASSERT_EQ(s.findFirst(inside("*.TRV"), faArchive, rec), deOk);
    EXPECT_EQ(rec.name, "prog.trv");
    EXPECT_EQ(s.findNext(rec), deNoMoreFiles);
    EXPECT_EQ(s.findNext(rec), deNoMoreFiles);
}

TEST_F(FileSystemTest, UnreadableDirectoryIsPathNotFound) {
    if (geteuid() == 0) GTEST_SKIP() << "the superuser reads every directory";
    makeDir("closed");
    makeFile("closed/prog.trv");
    // Closed only after its file is made, since creating a file needs write permission on the
    // folder.
    fs::permissions(root_ / "closed", fs::perms::none);
    FileSearch s;
    SearchRec rec;
    EXPECT_EQ(s.findFirst(inside("closed/*.*"), faAnyFile, rec), dePathNotFound);
}

TEST_F(FileSystemTest, EmptyDirectoryPartSearchesTheCurrentDirectory) {
    makeFile("prog.trv");
    makeDir("Sub");
    ASSERT_TRUE(setCurrentDirectory(inside("")));
    EXPECT_EQ(sortedNames(search("*.TRV", faArchive)), std::vector<std::string>{"prog.trv"});
    // The folder is empty, but search() would give the same for a folder not found. The findFirst
    // below settles it: with faDirectory a folder that was found yields at least its "." entry.
    EXPECT_EQ(sortedNames(search("SUB/*.*", faArchive)), std::vector<std::string>{});
    SearchRec rec;
    EXPECT_EQ(FileSearch().findFirst("SUB/*.*", faDirectory, rec), deOk);  // found case-blind
}

TEST_F(FileSystemTest, OpensAndReplacesAnExistingFileWhateverItsCase) {
    makeDir("Progs");
    makeFile("Progs/prog.trv", "old");

    std::string real = systemPath(inside("PROGS/PROG.TRV"));
    EXPECT_EQ(real, (root_ / "Progs/prog.trv").string());
    std::ofstream(real, std::ios::binary) << "new";

    // Had systemPath kept the spelling asked for, a case-sensitive disk would now hold a second
    // file, PROG.TRV; one entry shows that the old file was written over.
    std::vector<fs::path> entries(fs::directory_iterator(root_ / "Progs"), fs::directory_iterator{});
    ASSERT_EQ(entries.size(), 1u);
    std::ifstream in(root_ / "Progs/prog.trv");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
}

TEST_F(FileSystemTest, NewFilesKeepTheirSpelling) {
    makeDir("progs");
    // Parts that exist take their spelling from the disk, and the part that does not is kept as
    // given: PROGS becomes progs, NEW.TRV stays.
    EXPECT_EQ(systemPath(inside("PROGS/NEW.TRV")), (root_ / "progs/NEW.TRV").string());
    EXPECT_EQ(systemPath(inside("NewDir/Prog/X.TRV")), (root_ / "NewDir/Prog/X.TRV").string());
    EXPECT_EQ(systemPath(inside("PROGS/")), (root_ / "progs/").string());
    // The ".." is kept, not folded away, and the part after it is looked up in the folder it leads
    // to.
    EXPECT_EQ(systemPath(inside("progs/../PROGS")), (root_ / "progs/../progs").string());
}

// A path that exists as spelt is found without a search for other spellings,
// and comes out as a search would give it: doubled separators made single.
TEST_F(FileSystemTest, AnExistingPathComesOutAsSpelt) {
    makeDir("Progs/Sub");
    makeFile("Progs/prog.trv");
    EXPECT_EQ(systemPath(inside("Progs/prog.trv")), (root_ / "Progs/prog.trv").string());
    EXPECT_EQ(systemPath(inside("Progs/Sub/")), (root_ / "Progs/Sub/").string());
    EXPECT_EQ(systemPath(inside("Progs/Sub/../prog.trv")), (root_ / "Progs/Sub/../prog.trv").string());
    EXPECT_EQ(systemPath(inside("Progs//prog.trv")), (root_ / "Progs/prog.trv").string());
    EXPECT_EQ(systemPath(inside("Progs/prog.trv/")), (root_ / "Progs/prog.trv/").string());  // no folder: kept as asked
}

TEST_F(FileSystemTest, ExactSpellingWinsOverOtherCases) {
    makeFile("Data.txt");
    makeFile("data.txt");
    EXPECT_EQ(systemPath(inside("data.txt")), (root_ / "data.txt").string());
    EXPECT_EQ(systemPath(inside("Data.txt")), (root_ / "Data.txt").string());
    // Neither file is spelt this way, so either answer is accepted; callers cannot count on one of
    // them.
    std::string either = systemPath(inside("DATA.TXT"));
    EXPECT_TRUE(either == (root_ / "data.txt").string() || either == (root_ / "Data.txt").string()) << either;
}

TEST_F(FileSystemTest, CyrillicNamesAreUtf8OnDiskAndCp866Inside) {
    // The same folder path is built twice, from code page 866 bytes and by converting UTF-8, and
    // both must agree before the path is used.
    std::string dir = inside("") + "/" + std::string("Уроки"_cp);
    ASSERT_EQ(dir, inside("Уроки"));
    makeDir("Уроки");
    std::ofstream(systemPath(dir + "/" + std::string("Ёлка.trv"_cp))) << "x";
    // Looks on the disk by the UTF-8 name, without the functions under test, to prove what was
    // really written.
    EXPECT_TRUE(fs::exists(root_ / "Уроки" / "Ёлка.trv"));

    EXPECT_EQ(sortedNames(search(dir + "/*.TRV", faArchive)), std::vector<std::string>{std::string("Ёлка.trv"_cp)});
    // Ё and ё lie apart from the rest of the alphabet in code page 866, so their case pair needs
    // its own check.
    EXPECT_EQ(systemPath(inside("") + std::string("/УРОКИ/ёЛКА.TRV"_cp)),
              (root_ / "Уроки" / "Ёлка.trv").string());
}

// A character code page 866 lacks shows as "?" inside; the name still leads back to
// its file, before a file whose name differs from it only in case.
TEST_F(FileSystemTest, NamesThePageLacksStillLeadToTheirFile) {
    makeFile("café.trv");
    EXPECT_EQ(sortedNames(search(inside("*.TRV"), faArchive)), std::vector<std::string>{"caf?.trv"});
    // So far no file has a real "?" in its name, so the lookup gets to the é by way of its
    // replacement, and case is ignored too.
    EXPECT_EQ(systemPath(inside("CAF?.TRV")), (root_ / "café.trv").string());
    makeFile("CAF?.trv");
    // "caf?.trv" is exactly how "café.trv" shows inside, while "CAF?.trv" differs in case, so the
    // former wins. In the next check the name is spelt exactly as on disk, and that comes before
    // both.
    EXPECT_EQ(systemPath(inside("caf?.trv")), (root_ / "café.trv").string());
    EXPECT_EQ(systemPath(inside("CAF?.trv")), (root_ / "CAF?.trv").string());
}

// In each row dir, name and ext joined together give back path, so nothing is lost by splitting.
struct SplitCase {
    std::string_view path, dir, name, ext;
};

// The extension starts at the last dot and includes it: "a.b.c" gives "a.b" and ".c". A dot that
// begins the name starts no extension, and ".." is a name as a whole.
TEST(SplitPath, SeparatesDirectoryNameAndExtension) {
    const SplitCase cases[] = {
        {"/a/b/prog.trv", "/a/b/", "prog", ".trv"},
        {"prog", "", "prog", ""},
        {"/a/b/", "/a/b/", "", ""},
        {"/x/*.?RV", "/x/", "*", ".?RV"},
        {"/x/a.b.c", "/x/", "a.b", ".c"},
        {"dir/.profile", "dir/", ".profile", ""},
        {"/x/..", "/x/", "..", ""},
        {"name.", "", "name", "."},
        {"", "", "", ""},
    };
    for (const SplitCase& c : cases) {
        std::string dir, name, ext;
        splitPath(c.path, dir, name, ext);
        EXPECT_EQ(dir, c.dir) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
        EXPECT_EQ(ext, c.ext) << c.path;
    }
}

TEST_F(FileSystemTest, FullPathResolvesAgainstTheCurrentDirectory) {
    makeDir("sub");
    // Entered as SUB but reported as sub below: the current directory takes the spelling on disk.
    ASSERT_TRUE(setCurrentDirectory(inside("SUB")));
    const std::string cwd = currentDirectory();
    EXPECT_EQ(cwd, inside("sub"));
    const std::string parent = inside("");
    // Neither "a" nor "lib" exists, so the dots are worked out on the text alone: "a/./b/../c"
    // gives "a/c". A separator at the end is kept, and ".." at the root stays at the root.
    struct {
        std::string_view path;
        std::string expected;
    } const cases[] = {
        {"", cwd},
        {".", cwd},
        {"prog.trv", cwd + "/prog.trv"},
        {"a/./b/../c", cwd + "/a/c"},
        {"lib/", cwd + "/lib/"},
        {"..", parent},
        {"../*.?RV", parent + "/*.?RV"},
        {"/usr//lib/", "/usr/lib/"},
        {"/../..", "/"},
        {"/", "/"},
    };
    for (const auto& c : cases) EXPECT_EQ(fullPath(c.path), c.expected) << c.path;
}

TEST_F(FileSystemTest, CurrentDirectoryChangesOnlyToWhatExists) {
    makeDir("sub");
    ASSERT_TRUE(setCurrentDirectory(inside("")));
    EXPECT_FALSE(setCurrentDirectory(inside("missing")));
    // An empty path is refused here, though fullPath takes it to mean the current directory. After
    // both failures the current directory must be unchanged.
    EXPECT_FALSE(setCurrentDirectory(""));
    EXPECT_EQ(currentDirectory(), inside(""));
    EXPECT_TRUE(setCurrentDirectory("Sub"));
    EXPECT_EQ(currentDirectory(), inside("sub"));
    EXPECT_TRUE(setCurrentDirectory(".."));
    EXPECT_EQ(currentDirectory(), inside(""));
}

TEST_F(FileSystemTest, AttributesOfOnePath) {
    makeFile("prog.trv");
    makeFile(".secret");
    makeDir("sub");
    std::uint8_t attr = 0;
    ASSERT_EQ(getFileAttributes(inside("PROG.TRV"), attr), deOk);
    EXPECT_EQ(attr, faArchive);
    ASSERT_EQ(getFileAttributes(inside(".secret"), attr), deOk);
    EXPECT_EQ(attr, faArchive | faHidden);
    ASSERT_EQ(getFileAttributes(inside("SUB"), attr), deOk);
    EXPECT_EQ(attr, faDirectory);
    ASSERT_EQ(getFileAttributes(inside("sub/"), attr), deOk);
    EXPECT_EQ(attr, faDirectory);
    // The folder exists and only the last part is missing; on the next line the folder itself is
    // missing, which gives the other code.
    EXPECT_EQ(getFileAttributes(inside("none.trv"), attr), deFileNotFound);
    EXPECT_EQ(getFileAttributes(inside("nodir/none.trv"), attr), dePathNotFound);
}

TEST(ProgramDirectory, HoldsTheRunningProgram) {
    std::string dir = programDirectory();
    ASSERT_FALSE(dir.empty());
    // Callers append a file name directly, so the separator at the end is part of the contract.
    EXPECT_EQ(dir.back(), kPathSeparator);
    // Relies on the test program being named platform_tests; renaming that target means changing
    // this line.
    EXPECT_TRUE(fs::exists(cp866ToUtf8(dir) + "platform_tests"));
}

TEST(InstalledDataDirectory, IsShareVetlanBesideTheProgramsFolder) {
    // The directory ends in a separator, so the first parent_path only strips it: "/x/bin/"
    // becomes "/x/bin". The second goes up to "/x", giving "/x/share/vetlan/".
    const fs::path programs = fs::path(cp866ToUtf8(programDirectory())).parent_path();
    EXPECT_EQ(installedDataDirectory(), utf8ToCp866((programs.parent_path() / "share" / "vetlan").string()) + "/");
}

// A data file is taken from the current directory, else from beside the
// program, else from the installed data directory: each place is filled in turn
// and the nearer one must win.
TEST_F(FileSystemTest, DataFileIsLookedForHereThenBesideTheProgramThenInstalled) {
    // Some of the files lie outside the temporary folder, so the process number in the name keeps
    // test runs going on at the same time apart.
    const std::string name = "VTEST" + std::to_string(getpid()) + ".ERR";
    std::string lower = name;
    // The installed file and the one in the current directory are named in small letters while the
    // lookup uses capitals, so both must be found case-blind.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
    const fs::path besideProgram = fs::path(cp866ToUtf8(programDirectory())) / name;
    const fs::path shared = fs::path(cp866ToUtf8(installedDataDirectory())).parent_path();  // without the separator
    const fs::path installed = shared / lower;
    // Destroyed last: the folders the test makes go once the files in them have.
    struct RemoveCreatedFolders {
        fs::path folder;
        // True when the folder was there before the test; it is then left in place. It is read
        // before create_directories below, which would make it true every time.
        bool keep;
        ~RemoveCreatedFolders() {
            std::error_code ec;
            if (keep) return;
            // fs::remove deletes a directory only when it is empty, so files put there by others
            // keep it.
            fs::remove(folder, ec);                // share/vetlan
            fs::remove(folder.parent_path(), ec);  // share, when empty
        }
    } cleanupFolders{shared, fs::exists(shared)};
    // Removes the file when the test function is left, even if a failed ASSERT returns early; a
    // file already gone is no error.
    struct Remove {
        fs::path path;
        ~Remove() {
            std::error_code ec;
            fs::remove(path, ec);
        }
    } cleanup{besideProgram}, cleanupInstalled{installed};
    ASSERT_TRUE(setCurrentDirectory(inside("")));
    EXPECT_EQ(findDataFile(name), "");

    fs::create_directories(shared);
    std::ofstream(installed) << "installed";
    EXPECT_EQ(findDataFile(name), utf8ToCp866(installed.string()));
    std::ofstream(besideProgram) << "beside the program";
    EXPECT_EQ(findDataFile(name), utf8ToCp866(besideProgram.string()));
    // Placed in the current directory, the first place looked in, so it would win if directories
    // were accepted.
    makeDir(name);  // a directory of that name is no data file
    EXPECT_EQ(findDataFile(name), utf8ToCp866(besideProgram.string()));
    fs::remove(root_ / name);
    makeFile(lower, "here");
    EXPECT_EQ(findDataFile(name), inside(lower));
    // Taking the nearer files away makes the lookup fall back to the installed one, so no earlier
    // answer may be remembered.
    fs::remove(besideProgram);
    fs::remove(root_ / lower);
    EXPECT_EQ(findDataFile(name), utf8ToCp866(installed.string()));
    fs::remove(installed);
    EXPECT_EQ(findDataFile(name), "");
}

// A state file is whole or not there: never a truncated one in place of the
// old, never a temporary file left beside it.
TEST_F(FileSystemTest, WholeFilesReplaceTheOldOneOrLeaveNothing) {
    makeFile("s.json", "old");
    const std::string file = (root_ / "s.json").string();
    EXPECT_TRUE(writeWholeFile(file, "new"));
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");

    makeDir("folder");
    EXPECT_FALSE(writeWholeFile((root_ / "missing" / "s.json").string(), "x"));
    // A directory cannot be replaced by a file, so the write must fail and leave the directory as
    // it was, with nothing put inside it.
    EXPECT_FALSE(writeWholeFile((root_ / "folder").string(), "x"));
    EXPECT_TRUE(fs::is_empty(root_ / "folder"));
    // A temporary file left in root_ by the successful write or by a failed one would raise this
    // count.
    EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 2);  // s.json, folder
}

TEST_F(FileSystemTest, OnlyRegularFilesAreRegular) {
    makeFile("P.TRV");
    makeDir("D.TRV");
    // A named pipe has a file name like any other, but opening it for reading normally waits for a
    // writer, so it must be told apart without being opened.
    ASSERT_EQ(::mkfifo((root_ / "F.TRV").c_str(), 0600), 0);
    EXPECT_TRUE(isRegularFile((root_ / "P.TRV").string()));
    // A missing path gives false as well, so false does not mean that something else is there.
    for (const std::string& path : {(root_ / "D.TRV").string(), (root_ / "F.TRV").string(), std::string("/dev/null"),
                                   (root_ / "NONE.TRV").string()})
        EXPECT_FALSE(isRegularFile(path)) << path;
}

}  // namespace
}  // namespace vetlan
