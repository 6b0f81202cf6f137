/*
 * Derives the rescue copy's path from the program's own path, then either writes the unsaved text
 * there or compares the two files' times. Writing and looking up share one derivation, so a later
 * start finds the copy only if the editor's name and the file mask lead to the same path.
 */
#include "shell/rescue_copy.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "editor/editor_window.h"
#include "platform/file_system.h"
#include "shell/program_saver.h"

namespace vetlan {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kRescueExtension = ".SAV";

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return upperCaseCp866(x) == upperCaseCp866(y);
           });
}

// The program's file on disk (UTF-8), as far as it is known.
std::string programPathOf(const EditorWindow& editor, std::string_view fileMask) {
    // The loaded path counts only while the name is unchanged; after a rename the path is built
    // from the new name.
    if (!editor.origin.diskPath.empty() && editor.fileName == editor.origin.shownName) return editor.origin.diskPath;
    std::string name = editor.fileName.empty() ? std::string("NONAME.TRV") : editor.fileName;
    if (name.find(kPathSeparator) == std::string::npos) {
        std::string dir, pattern, ext;
        splitPath(fileMask, dir, pattern, ext);
        name = dir + name;
    }
    return absoluteSystemPath(systemPath(name));
}

}  // namespace

std::string rescuePathOf(const EditorWindow& editor, std::string_view fileMask) {
    const fs::path program(programPathOf(editor, fileMask));
    // PROG.TRV gives PROG.SAV, but prog.sav gives prog.sav.SAV: replacing its extension could name
    // the program itself, and the copy would overwrite it.
    if (equalsIgnoringCase(program.extension().string(), kRescueExtension))
        return program.string() + std::string(kRescueExtension);
    fs::path rescue = program;
    rescue.replace_extension(kRescueExtension);
    return rescue.string();
}

std::string writeRescueCopy(const EditorWindow& editor, std::string_view fileMask, bool& failed) {
    failed = false;
    if (!editor.modified || !editor.holdsText()) return {};
    const std::string path = rescuePathOf(editor, fileMask);
    if (writeProgramText(editor, path)) return path;
    failed = true;
    // The path is returned on failure too, so a non-empty result alone doesn't mean a copy was
    // written.
    return path;
}

std::string newerRescueCopy(const EditorWindow& editor, std::string_view fileMask) {
    const std::string program = programPathOf(editor, fileMask);
    const std::string rescue = rescuePathOf(editor, fileMask);
    std::error_code ec;
    const fs::file_time_type rescueTime = fs::last_write_time(rescue, ec);
    if (ec || !fs::is_regular_file(rescue, ec)) return {};
    const fs::file_time_type programTime = fs::last_write_time(program, ec);
    // Equal times count as not newer. If the program's time can't be read, for instance because it
    // was never saved, the copy is still reported.
    if (!ec && programTime >= rescueTime) return {};
    return rescue;
}

}  // namespace vetlan
