#include "platform/file_system.h"

#include "platform/text_codec.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

namespace vetlan {

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------------------
// Names and masks

// Where the extension of `name` begins: at its last dot, unless only dots stand
// before that dot, so that ".", ".." and ".profile" are names without extension.
std::size_t extensionStart(std::string_view name) {
    std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return name.size();
    if (name.find_first_not_of('.') >= dot) return name.size();
    return dot;
}

// One part of a name against one part of a mask. Past the end of the name a "?"
// matches nothing, as the old system's blank-padded name fields did.
bool matchesPart(std::string_view mask, std::string_view name) {
    std::size_t at = 0;
    for (char m : mask) {
        if (m == '*') return true;
        if (m == '?') {
            if (at < name.size()) ++at;
            continue;
        }
        if (at == name.size() || upperCaseCp866(m) != upperCaseCp866(name[at])) return false;
        ++at;
    }
    return at == name.size();
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return upperCaseCp866(x) == upperCaseCp866(y);
           });
}

std::string withSeparator(std::string dir) {
    if (dir.empty() || dir.back() != kPathSeparator) dir += kPathSeparator;
    return dir;
}

bool isDotEntry(std::string_view name) { return name == "." || name == ".."; }

// The last part of a path, without a trailing separator.
std::string_view lastComponent(std::string_view path) {
    while (path.size() > 1 && path.back() == kPathSeparator) path.remove_suffix(1);
    std::size_t slash = path.rfind(kPathSeparator);
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// ---------------------------------------------------------------------------
// Entries on disk

bool inGroup(gid_t gid) {
    if (gid == getegid()) return true;
    int count = getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    count = getgroups(count, groups.data());
    if (count <= 0) return false;
    groups.resize(static_cast<std::size_t>(count));
    return std::find(groups.begin(), groups.end(), gid) != groups.end();
}

// Read-only when the permission bits that apply to this user deny writing, or the
// system does (a read-only mount). The bits are asked first because the system
// lets the superuser write anything, yet a file marked r--r--r-- should still
// show as read-only.
bool isReadOnly(const std::string& path, const struct stat& st) {
    mode_t writeBit = S_IWOTH;
    if (st.st_uid == geteuid()) writeBit = S_IWUSR;
    else if (inGroup(st.st_gid)) writeBit = S_IWGRP;
    return (st.st_mode & writeBit) == 0 || access(path.c_str(), W_OK) != 0;
}

std::uint8_t attributesOf(const std::string& path, const struct stat& st, std::string_view name) {
    std::uint8_t attr = 0;
    if (S_ISDIR(st.st_mode)) attr = faDirectory;
    else if (S_ISREG(st.st_mode)) attr = faArchive;
    else attr = faSysFile;  // devices, sockets, pipes, dangling links
    if (!name.empty() && name.front() == '.' && !isDotEntry(name)) attr |= faHidden;
    if (isReadOnly(path, st)) attr |= faReadOnly;
    return static_cast<std::uint8_t>(attr);
}

FileTime localFileTime(std::time_t t) {
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) return {};
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// Fills `rec` from the entry at `path`; a link is described by what it points to,
// a dangling one by the link itself.
bool describeEntry(const std::string& path, std::string_view name, SearchRec& rec) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 && lstat(path.c_str(), &st) != 0) return false;
    rec.name = std::string(name);
    rec.attr = attributesOf(path, st, name);
    rec.size = S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : 0;
    rec.time = localFileTime(st.st_mtime);
    return true;
}

// A root is its own parent.
bool isRootDirectory(const std::string& dir) {
    struct stat self {}, parent {};
    if (stat(dir.c_str(), &self) != 0 || stat((dir + "/..").c_str(), &parent) != 0) return false;
    return self.st_dev == parent.st_dev && self.st_ino == parent.st_ino;
}

bool exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// The UTF-8 name in `dir` that the code page 866 `name` denotes: the exact
// spelling when it exists, else an entry equal to it without regard to case, one
// that converts to exactly `name` first, then the smallest. Empty when none.
// `ambiguous` tells that no exact spelling exists and several entries match.
std::string findOnDisk(const std::string& dir, std::string_view name, bool& ambiguous) {
    ambiguous = false;
    std::string parent = dir.empty() ? "." : dir;
    std::string exact = cp866ToUtf8(name);
    if (exists(withSeparator(parent) + exact)) return exact;
    std::string best;
    bool bestIsExact = false;
    // The folder is read through the system's own calls: this runs for every
    // name looked for, over every entry of its folder.
    DIR* folder = opendir(parent.c_str());
    if (!folder) return best;
    while (const dirent* entry = readdir(folder)) {
        const std::string_view real = entry->d_name;
        if (isDotEntry(real)) continue;
        const std::string inside = utf8ToCp866(real);
        if (!equalsIgnoringCase(inside, name)) continue;
        if (!best.empty()) ambiguous = true;
        bool isExact = inside == name;
        if (best.empty() || (isExact && !bestIsExact) || (isExact == bestIsExact && real < best)) {
            best = real;
            bestIsExact = isExact;
        }
    }
    closedir(folder);
    return best;
}

std::string resolveOnDisk(std::string_view path, bool& ambiguous) {
    ambiguous = false;
    // A path that exists as spelt, the usual case, is its own answer: the walk
    // below would take the exact spelling of every part. Only a doubled
    // separator would come out of the walk spelt otherwise.
    if (path.find("//") == std::string_view::npos) {
        std::string exact = cp866ToUtf8(path);
        if (exists(exact)) return exact;
    }
    std::string out;
    if (!path.empty() && path.front() == kPathSeparator) out = kPathSeparator;
    bool resolving = true;  // false once a part is missing: nothing below it exists
    std::string_view rest = path;
    while (!rest.empty()) {
        std::size_t slash = rest.find(kPathSeparator);
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? "" : rest.substr(slash + 1);
        if (part.empty()) continue;
        bool partAmbiguous = false;
        std::string real = resolving ? findOnDisk(out, part, partAmbiguous) : "";
        ambiguous = ambiguous || partAmbiguous;
        if (real.empty()) {
            resolving = false;
            real = cp866ToUtf8(part);
        }
        if (!out.empty() && out.back() != kPathSeparator) out += kPathSeparator;
        out += real;
    }
    if (!path.empty() && path.back() == kPathSeparator && (out.empty() || out.back() != kPathSeparator))
        out += kPathSeparator;
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// Case and masks

char upperCaseCp866(char c) {
    auto b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z') return static_cast<char>(b - 0x20);
    if (b >= 0xA0 && b <= 0xAF) return static_cast<char>(b - 0x20);  // а..п -> А..П
    if (b >= 0xE0 && b <= 0xEF) return static_cast<char>(b - 0x50);  // р..я -> Р..Я
    if (b >= 0xF1 && b <= 0xF7 && (b & 1) != 0) return static_cast<char>(b - 1);  // ё є ї ў
    return c;
}

bool matchesMask(std::string_view mask, std::string_view name) {
    std::size_t maskDot = extensionStart(mask);
    std::size_t nameDot = extensionStart(name);
    std::string_view maskExt = maskDot < mask.size() ? mask.substr(maskDot + 1) : "";
    std::string_view nameExt = nameDot < name.size() ? name.substr(nameDot + 1) : "";
    return matchesPart(mask.substr(0, maskDot), name.substr(0, nameDot)) &&
           matchesPart(maskExt, nameExt);
}

// ---------------------------------------------------------------------------
// Find first / find next

// The whole directory is read at find first, so that a later find next sees the
// directory as it was and nothing is held open between the calls.
struct FileSearch::State {
    std::vector<SearchRec> found;
    std::size_t next = 0;  // index of the entry find next reports
};

FileSearch::FileSearch() : state_(std::make_unique<State>()) {}
FileSearch::~FileSearch() = default;

int FileSearch::findFirst(std::string_view path, std::uint8_t attr, SearchRec& out) {
    state_->found.clear();
    state_->next = 0;
    std::size_t slash = path.rfind(kPathSeparator);
    std::string_view dirPart = slash == std::string_view::npos ? "" : path.substr(0, slash + 1);
    std::string_view mask = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::string dir = dirPart.empty() ? "." : systemPath(dirPart);

    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) return dePathNotFound;

    // Hidden, system and directory entries are found only when asked for; the
    // read-only and archive bits never hide an entry.
    auto take = [&](const std::string& entryPath, std::string_view name) {
        SearchRec rec;
        if (!matchesMask(mask, name) || !describeEntry(entryPath, name, rec)) return;
        if ((rec.attr & (faHidden | faSysFile | faDirectory) & ~attr) != 0) return;
        state_->found.push_back(std::move(rec));
    };
    take(dir, ".");
    if (!isRootDirectory(dir)) take(dir + "/..", "..");
    for (SearchRec& rec : state_->found) rec.systemName = cp866ToUtf8(rec.name);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path& entry = it->path();
        const std::size_t before = state_->found.size();
        take(entry.string(), utf8ToCp866(entry.filename().string()));
        if (state_->found.size() > before) state_->found.back().systemName = entry.filename().string();
    }
    if (state_->found.empty()) return deFileNotFound;
    return findNext(out);
}

int FileSearch::findNext(SearchRec& out) {
    if (state_->next >= state_->found.size()) return deNoMoreFiles;
    out = state_->found[state_->next++];
    return deOk;
}

// ---------------------------------------------------------------------------
// Attributes and directories

int getFileAttributes(std::string_view path, std::uint8_t& attr) {
    std::string real = systemPath(path);
    struct stat st {};
    if (!real.empty() && stat(real.c_str(), &st) == 0) {
        attr = attributesOf(real, st, lastComponent(path));
        return deOk;
    }
    std::error_code ec;
    fs::path parent = fs::path(real).parent_path();
    if (parent.empty()) parent = ".";
    return fs::is_directory(parent, ec) ? deFileNotFound : dePathNotFound;
}

std::string currentDirectory() {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    // A current directory that was removed has no name; the root stands in for it.
    if (ec || cwd.empty()) return std::string(1, kPathSeparator);
    return utf8ToCp866(cwd.string());
}

bool setCurrentDirectory(std::string_view path) {
    if (path.empty()) return false;
    std::error_code ec;
    fs::current_path(systemPath(path), ec);
    return !ec;
}

std::string programDirectory() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || !exe.has_parent_path()) return withSeparator(currentDirectory());
    return withSeparator(utf8ToCp866(exe.parent_path().string()));
}

// ---------------------------------------------------------------------------
// Paths

std::string fullPath(std::string_view path) {
    std::string base = !path.empty() && path.front() == kPathSeparator ? "" : currentDirectory();
    std::vector<std::string_view> parts;
    auto collect = [&parts](std::string_view text) {
        while (!text.empty()) {
            std::size_t slash = text.find(kPathSeparator);
            std::string_view part = text.substr(0, slash);
            text = slash == std::string_view::npos ? "" : text.substr(slash + 1);
            if (part.empty() || part == ".") continue;
            if (part == "..") {
                if (!parts.empty()) parts.pop_back();
                continue;
            }
            parts.push_back(part);
        }
    };
    collect(base);
    collect(path);
    std::string out;
    for (std::string_view part : parts) {
        out += kPathSeparator;
        out += part;
    }
    if (out.empty() || (!path.empty() && path.back() == kPathSeparator)) out += kPathSeparator;
    return out;
}

void splitPath(std::string_view path, std::string& dir, std::string& name, std::string& ext) {
    std::size_t slash = path.rfind(kPathSeparator);
    std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    std::string_view file = path.substr(nameStart);
    std::size_t dot = extensionStart(file);
    dir = std::string(path.substr(0, nameStart));
    name = std::string(file.substr(0, dot));
    ext = std::string(file.substr(dot));
}

std::string systemPath(std::string_view path) {
    bool ambiguous = false;
    return resolveOnDisk(path, ambiguous);
}

std::string unambiguousSystemPath(std::string_view path) {
    bool ambiguous = false;
    std::string real = resolveOnDisk(path, ambiguous);
    return ambiguous ? std::string() : real;
}

FileRead readRegularFile(const std::string& systemName, std::string& bytes, std::size_t limit, bool& cut) {
    bytes.clear();
    cut = false;
    // Non-blocking, so that a pipe without a writer does not hold the open.
    const int fd = ::open(systemName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? FileRead::missing : FileRead::failed;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return S_ISDIR(st.st_mode) ? FileRead::missing : FileRead::notRegular;
    }
    char buffer[1 << 16];
    FileRead result = FileRead::ok;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result = FileRead::failed;
            break;
        }
        if (n == 0) break;
        const std::size_t room = limit - bytes.size();
        bytes.append(buffer, std::min(room, static_cast<std::size_t>(n)));
        if (static_cast<std::size_t>(n) > room) {
            cut = true;
            break;
        }
    }
    ::close(fd);
    return result;
}

bool isSpecialFile(const std::string& systemName) {
    struct stat st {};
    if (stat(systemName.c_str(), &st) != 0) return lstat(systemName.c_str(), &st) == 0 && !S_ISLNK(st.st_mode);
    return !S_ISREG(st.st_mode);
}

bool entryExists(const std::string& systemName) { return !systemName.empty() && exists(systemName); }

std::string absoluteSystemPath(const std::string& systemName) {
    std::error_code ec;
    fs::path absolute = fs::absolute(systemName, ec);
    return ec ? systemName : absolute.lexically_normal().string();
}

namespace {
std::string installedDataDirectoryOf(const std::string& programFolder) {
    return fullPath(programFolder + "../share/vetlan/");
}
}  // namespace

std::string installedDataDirectory() { return installedDataDirectoryOf(programDirectory()); }

std::string findDataFile(std::string_view name) {
    const std::string program = programDirectory();
    for (const std::string& dir : {withSeparator(currentDirectory()), program, installedDataDirectoryOf(program)}) {
        std::string real = systemPath(dir + std::string(name));
        struct stat st {};
        if (stat(real.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(real.c_str(), R_OK) == 0)
            return utf8ToCp866(real);
    }
    return {};
}

// ---------------------------------------------------------------------------
// Whole files

bool writeWholeFile(const std::string& path, std::string_view bytes) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return false;
    const std::string partial = path + ".part";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok) ok = std::rename(partial.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(partial.c_str());
    return ok;
}

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

}  // namespace vetlan
