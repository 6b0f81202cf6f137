#pragma once
// Program files: plain text in code page 866, one program line per text line.

#include <string>
#include <string_view>

namespace vetlan {

class EditorWindow;

// Upper-cases a name (a..z only) and completes it: no extension gives ".TRV",
// no name gives "NONAME".
std::string normalizeFileName(std::string_view name);

// What reading a program file into the editor came to.
enum class LoadResult {
    loaded,
    notOpened,  // no such file, or not a file: the editor keeps its text
    truncated,  // memory ran out; what fitted is shown and the name is dropped,
                // and the caller tells the student memory is low
};

// Reads a program file into the editor: lines longer than 255 characters lose
// the rest, every line is cut into parts of 80, Ctrl-Z ends the text as in old
// text files. The editor's name is set to `name` first.
LoadResult loadProgram(EditorWindow& editor, std::string_view name);

}  // namespace vetlan
