#include "editor/program_file.h"

#include "editor/editor_window.h"
#include "platform/file_system.h"
#include "platform/text_line_reader.h"

namespace vetlan {

std::string normalizeFileName(std::string_view name) {
    std::string upper(name);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    std::string dir, base, ext;
    splitPath(upper, dir, base, ext);
    if (ext.empty()) ext = ".TRV";
    if (base.empty()) base = "NONAME";
    return dir + base + ext;
}

LoadResult loadProgram(EditorWindow& editor, std::string_view name) {
    editor.fileName = name;
    std::uint8_t attr = 0;
    if (getFileAttributes(name, attr) != deOk || (attr & faDirectory)) return LoadResult::notOpened;
    TextLineReader reader{std::string(name)};
    if (!reader.isOpen()) return LoadResult::notOpened;

    editor.clear();
    LoadResult result = LoadResult::loaded;
    std::string line;
    while (result == LoadResult::loaded && reader.readLine(line)) {
        std::size_t from = 0;
        do {
            if (!editor.lines.appendLine(std::string_view(line).substr(from, LineList::kMaxLineLength))) {
                result = LoadResult::truncated;
                break;
            }
            from += LineList::kMaxLineLength;
        } while (from < line.size());
    }
    // A read error is an end of the text too: what was read stays.
    editor.lines.countEmptyLine();
    editor.execution = {editor.lines.current(), 1};  // the first line: appending does not move it
    // A text that did not fit must not be saved over the whole file by accident.
    if (result == LoadResult::truncated) editor.fileName.clear();
    editor.showFileName(editor.fileName);
    editor.setModified(false);
    return result;
}

}  // namespace vetlan
