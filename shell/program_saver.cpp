#include "shell/program_saver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>

#include "editor/editor_window.h"
#include "editor/program_file.h"
#include "engine/message_table.h"
#include "gfx/error_code.h"
#include "gfx/event_slots.h"
#include "platform/file_system.h"
#include "platform/text_codec.h"

namespace vetlan {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxNameLength = 255;  // the editor's fileName holds no more
constexpr int kTemporaryNameTries = 1000;    // random names, each tried once

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

bool hasDirectoryPart(std::string_view name) { return name.find(kPathSeparator) != std::string_view::npos; }

// The path the file really lives at: a link is followed, so saving replaces the
// file it points to, not the link.
fs::path targetOf(const std::string& systemName) {
    std::error_code ec;
    fs::path path(systemName);
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        fs::path resolved = fs::weakly_canonical(path, ec);
        if (!ec) return resolved;
    }
    return path;
}

// A new file beside `target` under a name nothing else uses: opened
// exclusively, so that no other file is ever overwritten by the temporary, and
// random, so that the names left by saves that were cut short never run out.
FilePtr createTemporary(const fs::path& target, fs::path& temporary) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    fs::path dir = target.parent_path();
    for (int i = 0; i < kTemporaryNameTries; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, ".~trov%012llx", static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
        temporary = dir / name;
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            FilePtr file(::fdopen(fd, "wb"));
            if (!file) {
                ::close(fd);
                std::error_code ec;
                fs::remove(temporary, ec);
            }
            return file;
        }
        if (errno != EEXIST) return nullptr;  // not a name clash: the directory refuses
    }
    return nullptr;
}

// One editor line as the file spells it.
std::string encodedLine(const std::string& text, TextEncoding encoding) {
    return encoding == TextEncoding::cp866 ? text : cp866ToUtf8(text);
}

bool writeLines(std::FILE* file, const EditorWindow& editor) {
    const TextEncoding encoding = editor.origin.encoding;
    const char* lineEnd = encoding != TextEncoding::cp866 && editor.origin.lineFeedsOnly ? "\n" : "\r\n";
    if (encoding == TextEncoding::utf8WithMark &&
        std::fwrite(kUtf8Mark.data(), 1, kUtf8Mark.size(), file) != kUtf8Mark.size())
        return false;
    for (const LineNode* line = editor.lines.head(); line != nullptr; line = line->next) {
        const std::string bytes = encodedLine(line->text, encoding);
        if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) return false;
        if (std::fputs(lineEnd, file) == EOF) return false;
    }
    return std::fflush(file) == 0 && std::ferror(file) == 0;
}

// An existing file marked read-only is not replaced, as the old system refused
// to rewrite one; a directory of that name cannot be replaced by a file.
bool mayReplace(const std::string& systemName) {
    struct stat st {};
    if (stat(systemName.c_str(), &st) != 0) return true;
    if (S_ISDIR(st.st_mode)) return false;
    std::uint8_t attr = 0;
    if (getFileAttributes(utf8ToCp866(systemName), attr) != deOk) return true;
    return (attr & (faReadOnly | faDirectory)) == 0;
}

// The file a loaded text came from, when the name shown is still its name.
bool namesItsOrigin(const EditorWindow& editor) {
    return !editor.origin.diskPath.empty() && editor.fileName == editor.origin.shownName;
}

}  // namespace

SaveTarget saveTargetOf(const EditorWindow& editor, std::string_view fileMask) {
    SaveTarget target;
    std::string name = editor.fileName;
    if (!hasDirectoryPart(name)) {
        std::string dir, pattern, ext;
        splitPath(fileMask, dir, pattern, ext);
        name = dir + name;
    }
    target.name = normalizeFileName(name);
    if (namesItsOrigin(editor)) {
        target.path = editor.origin.diskPath;
        // The completed name is shown only when it still names that same file.
        if (absoluteSystemPath(systemPath(target.name)) != target.path) target.name = editor.fileName;
    } else {
        target.path = unambiguousSystemPath(target.name);
        if (target.path.empty()) {
            target.problem = "Этому имени отвечают несколько файлов. Введите другое имя."_cp;
            return target;
        }
    }
    if (target.name.size() > kMaxNameLength) target.problem = "Имя файла длиннее 255 символов. Введите другое имя."_cp;
    else if (isSpecialFile(target.path)) target.problem = notRegularWarning();
    return target;
}

bool saveNeedsConfirmation(const EditorWindow& editor) {
    return editor.origin.losses.any() && editor.fileName == editor.origin.shownName;
}

bool writeProgramText(const EditorWindow& editor, const std::string& systemName) {
    const fs::path target = targetOf(systemName);
    if (!mayReplace(target.string()) || isSpecialFile(target.string())) return false;
    fs::path temporary;
    FilePtr file = createTemporary(target, temporary);
    if (!file) return false;
    bool ok = writeLines(file.get(), editor);
    ok = std::fclose(file.release()) == 0 && ok;
    std::error_code ec;
    // The new file takes over the old one's permissions; a new one gets the
    // ordinary ones the creation mask allows.
    const fs::file_status old = fs::status(target, ec);
    if (ok && !ec && fs::exists(old)) fs::permissions(temporary, old.permissions(), ec);
    if (ok) {
        fs::rename(temporary, target, ec);
        ok = !ec;
    }
    if (!ok) fs::remove(temporary, ec);
    return ok;
}

bool saveProgramFile(EditorWindow& editor, std::string_view fileMask, EventSlots& events, MessageTable& messages) {
    if (editor.holdsText()) {
        const SaveTarget target = saveTargetOf(editor, fileMask);
        editor.fileName = target.name;
        if (!target.problem.empty() || !writeProgramText(editor, target.path)) {
            events.postErrorEvent(ecCannotCreateFile);
            messages.setFailedFileName(editor.fileName);
            editor.fileName.clear();
            return false;
        }
        editor.origin.shownName = editor.fileName;
        editor.origin.diskPath = absoluteSystemPath(target.path);
        editor.origin.losses = {};
    }
    editor.showFileName(editor.fileName);
    editor.setModified(false);
    return true;
}

}  // namespace vetlan
