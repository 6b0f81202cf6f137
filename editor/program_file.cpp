#include "editor/program_file.h"

#include <algorithm>

#include "editor/editor_window.h"
#include "platform/file_system.h"
#include "platform/text_codec.h"

namespace vetlan {

namespace {

constexpr std::size_t kMaxLineLength = 255;       // characters kept of one line
constexpr std::size_t kMaxFileBytes = 16u << 20;  // more than any program the store can hold
constexpr char kEndOfText = 0x1A;                 // Ctrl-Z

// A text in UTF-8 is told by its mark, or by non-ASCII bytes that all form
// UTF-8; the environment's own files in code page 866 hardly ever do.
TextEncoding encodingOf(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Mark)) return TextEncoding::utf8WithMark;
    // Pure ASCII reads the same either way and counts as cp866.
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
    return !ascii && isValidUtf8(bytes) ? TextEncoding::utf8 : TextEncoding::cp866;
}

// Where the line from `pos` ends, or npos. A plain scan: a search for either
// of two characters looks each character up among them.
std::size_t lineEnd(std::string_view text, std::size_t pos) {
    const auto end = std::find_if(text.begin() + static_cast<std::ptrdiff_t>(pos), text.end(),
                                  [](char c) { return c == '\r' || c == '\n'; });
    return end == text.end() ? std::string_view::npos : static_cast<std::size_t>(end - text.begin());
}

// The next line of `text` from `pos`: a line ends at CR LF, LF or a lone CR.
std::string_view nextLine(std::string_view text, std::size_t& pos) {
    const std::size_t end = lineEnd(text, pos);
    std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    pos = end == std::string_view::npos ? text.size() : end + 1;
    if (end != std::string_view::npos && text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    return line;
}

// Appends one file line in parts of 80; false when memory ran out.
bool appendParts(EditorWindow& editor, std::string_view line) {
    std::size_t from = 0;
    // The body runs before the test so that an empty line is still appended. A line of 200
    // characters becomes parts of 80, 80 and 40.
    do {
        if (!editor.lines.appendLine(line.substr(from, LineList::kMaxLineLength))) return false;
        from += LineList::kMaxLineLength;
    } while (from < line.size());
    return true;
}

void readText(EditorWindow& editor, std::string_view bytes, FileOrigin& origin) {
    const bool utf8 = origin.encoding != TextEncoding::cp866;
    if (origin.encoding == TextEncoding::utf8WithMark) bytes.remove_prefix(kUtf8Mark.size());
    if (const std::size_t mark = bytes.find(kEndOfText); mark != std::string_view::npos) {
        origin.losses.afterEndMark = mark + 1 < bytes.size();
        bytes = bytes.substr(0, mark);
    }
    const std::size_t firstEnd = lineEnd(bytes, 0);
    origin.lineFeedsOnly = firstEnd != std::string_view::npos && bytes[firstEnd] == '\n';
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::string_view raw = nextLine(bytes, pos);
        std::string line = utf8 ? utf8ToCp866(raw, origin.losses.characters) : std::string(raw);
        if (line.size() > kMaxLineLength) {
            line.resize(kMaxLineLength);
            origin.losses.longLines = true;
        }
        if (!appendParts(editor, line)) {
            origin.losses.memory = true;
            return;
        }
    }
}

}  // namespace

// Raises Latin letters alone, in the folder part too, and fills in what is missing: "list" becomes
// "LIST.TRV".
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

LoadResult loadProgram(EditorWindow& editor, std::string_view name, const std::string& diskPath) {
    editor.fileName = name;
    const std::string real = diskPath.empty() ? systemPath(name) : diskPath;
    std::string bytes;
    bool tooLarge = false;
    switch (readRegularFile(real, bytes, kMaxFileBytes, tooLarge)) {
        case FileRead::ok: break;
        case FileRead::notRegular: return LoadResult::notRegular;
        default: return LoadResult::notOpened;
    }
    // Past this point the old text is gone; the failure returns above leave it in place.
    editor.clear();
    FileOrigin origin;
    origin.shownName = editor.fileName;
    origin.diskPath = absoluteSystemPath(real);
    origin.encoding = encodingOf(bytes);
    readText(editor, bytes, origin);
    // An oversized file is reported like exhausted memory, since in both cases the end is missing.
    origin.losses.memory = origin.losses.memory || tooLarge;
    editor.origin = origin;
    editor.lines.countEmptyLine();
    editor.execution = {editor.lines.current(), 1};  // the first line: appending does not move it
    editor.showFileName(editor.fileName);
    editor.setModified(false);
    return origin.losses.any() ? LoadResult::cut : LoadResult::loaded;
}

// The opening and closing lines are added even with no loss set, so call it when losses.any()
// holds.
std::string lossWarning(const LoadLosses& losses) {
    std::string text;
    text += "Файл прочитан не полностью:"_cp;
    if (losses.longLines) text += "\rстроки длиннее 255 символов обрезаны;"_cp;
    if (losses.memory) text += "\rне хватило памяти, конец файла не прочитан;"_cp;
    if (losses.afterEndMark) text += "\rтекст после символа Ctrl-Z пропущен;"_cp;
    if (losses.characters) text += "\rсимволы вне кодовой страницы 866 заменены на \"?\";"_cp;
    text += "\rсохраните его под другим именем."_cp;
    return text;
}

std::string_view notRegularWarning() { return "Это не обычный файл: он не читается и не записывается."_cp; }

}  // namespace vetlan
