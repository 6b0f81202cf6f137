#pragma once
// Where a session started from the desktop menu opens: the folder the student
// last saved a program in, else the home folder, so never the folder the
// program is installed in, where nobody but root may write. The folder is
// remembered in one small file of the user's configuration folder,
// vetlan/last-folder, holding its full name on one line.

#include <filesystem>

namespace vetlan {

class StartFolder {
public:
    // Paths in the system's encoding: `configHome` holds vetlan/last-folder,
    // `home` is where to start when nothing usable is remembered.
    StartFolder(std::filesystem::path configHome, std::filesystem::path home);
    // The user's: $XDG_CONFIG_HOME (when a full name) else $HOME/.config, and
    // $HOME else the home folder of the user's account.
    static StartFolder ofUser();

    // The remembered folder while it is still a folder the user may write in;
    // else the home folder; empty when there is no home folder either.
    std::filesystem::path choose() const;
    // Remembers the folder `programFile` lies in. False when the memory cannot
    // be written, which costs nothing but the memory.
    bool rememberFolderOf(const std::filesystem::path& programFile) const;

private:
    std::filesystem::path memoryFile() const;
    std::filesystem::path remembered() const;

    std::filesystem::path configHome_;
    std::filesystem::path home_;
};

}  // namespace vetlan
