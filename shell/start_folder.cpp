#include "shell/start_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

namespace vetlan {

namespace fs = std::filesystem;

namespace {

// A folder name longer than this in the memory file is no folder of ours.
constexpr std::streamsize kMaxRememberedBytes = 4096;

fs::path environmentPath(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? fs::path(value) : fs::path();
}

fs::path accountHome() {
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir && *entry->pw_dir ? fs::path(entry->pw_dir) : fs::path();
}

bool writableFolder(const fs::path& folder) {
    std::error_code ec;
    return folder.is_absolute() && fs::is_directory(folder, ec) && access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

StartFolder::StartFolder(fs::path configHome, fs::path home)
    : configHome_(std::move(configHome)), home_(std::move(home)) {}

StartFolder StartFolder::ofUser() {
    fs::path home = environmentPath("HOME");
    if (home.empty()) home = accountHome();
    // A relative $XDG_CONFIG_HOME is to be ignored, as if it were not set.
    fs::path config = environmentPath("XDG_CONFIG_HOME");
    if (!config.is_absolute()) config = home.empty() ? fs::path() : home / ".config";
    return StartFolder(std::move(config), std::move(home));
}

fs::path StartFolder::memoryFile() const {
    return configHome_.empty() ? fs::path() : configHome_ / "vetlan" / "last-folder";
}

fs::path StartFolder::remembered() const {
    const fs::path file = memoryFile();
    if (file.empty()) return {};
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(kMaxRememberedBytes), '\0');
    in.read(text.data(), kMaxRememberedBytes);
    text.resize(static_cast<std::size_t>(in.gcount()));
    const std::size_t end = text.find('\n');
    if (end == std::string::npos) return {};  // cut short, or far too long for a name
    text.resize(end);
    if (text.find('\0') != std::string::npos) return {};
    return fs::path(text);
}

fs::path StartFolder::choose() const {
    if (fs::path folder = remembered(); writableFolder(folder)) return folder;
    std::error_code ec;
    return fs::is_directory(home_, ec) ? home_ : fs::path();
}

bool StartFolder::rememberFolderOf(const fs::path& programFile) const {
    const fs::path file = memoryFile();
    if (file.empty()) return false;
    std::error_code ec;
    const fs::path folder = fs::weakly_canonical(fs::absolute(programFile, ec), ec).parent_path();
    // One line holds the name, so a name with a line break in it is not kept.
    if (ec || folder.empty() || folder.string().find('\n') != std::string::npos) return false;
    fs::create_directories(file.parent_path(), ec);
    if (ec) return false;
    // A new file that replaces the old one whole, so a full disk or two
    // sessions saving at once never leave half a name behind.
    fs::path partial = file;
    partial += ".~" + std::to_string(getpid());
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << folder.string() << '\n';
        out.close();
        if (!out) {
            fs::remove(partial, ec);
            return false;
        }
    }
    fs::rename(partial, file, ec);
    if (!ec) return true;
    fs::remove(partial, ec);
    return false;
}

}  // namespace vetlan
