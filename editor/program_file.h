#pragma once
// Program files: plain text, one program line per text line. The environment
// writes code page 866 with CR LF; a file from today's editors in UTF-8 (with or
// without the byte order mark) is read converted and written back as it came.

#include <string>
#include <string_view>

#include "editor/file_origin.h"

namespace vetlan {

class EditorWindow;

// Upper-cases a name (a..z only) and completes it: no extension gives ".TRV",
// no name gives "NONAME".
std::string normalizeFileName(std::string_view name);

// What reading a program file into the editor came to.
enum class LoadResult {
    loaded,
    notOpened,   // no such file, or a directory: the editor keeps its text
    notRegular,  // a pipe, a device or the like: left alone, the editor keeps its text
    cut,         // read, but something was lost (the editor's origin says what)
};

// Reads a program file into the editor: lines longer than 255 characters lose
// the rest, every line is cut into parts of 80, Ctrl-Z ends the text as in old
// text files. The editor's name is set to `name` first. `diskPath` is the exact
// file (UTF-8) when the caller knows it; otherwise the name is looked up on disk.
// Whatever was lost is recorded in the editor's origin, so that a save does not
// replace the whole file with what was kept without asking.
LoadResult loadProgram(EditorWindow& editor, std::string_view name, const std::string& diskPath = {});

// The warning that names what a load lost (code page 866, lines apart).
std::string lossWarning(const LoadLosses& losses);

// The warning for a file that is not a regular file.
std::string_view notRegularWarning();

}  // namespace vetlan
