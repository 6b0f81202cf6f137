#include "shell/program_saver.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "editor/editor_window.h"
#include "editor/program_file.h"
#include "engine/message_table.h"
#include "gfx/error_code.h"
#include "gfx/event_slots.h"
#include "platform/file_system.h"

namespace vetlan {

namespace fs = std::filesystem;

namespace {

constexpr int kTemporaryNameTries = 100;  // numbered names tried for the new file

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

// A new file beside `target` that did not exist before: opened exclusively, so
// that no other file is ever overwritten by the temporary.
FilePtr createTemporary(const fs::path& target, fs::path& temporary) {
    for (int i = 0; i < kTemporaryNameTries; ++i) {
        temporary = target;
        temporary += ".~" + std::to_string(i);
        FilePtr file(std::fopen(temporary.c_str(), "wbx"));
        if (file) return file;
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(temporary, ec))) return nullptr;  // not a name clash: the directory refuses
    }
    return nullptr;
}

bool writeLines(std::FILE* file, const EditorWindow& editor) {
    for (const LineNode* line = editor.lines.head(); line != nullptr; line = line->next) {
        if (std::fwrite(line->text.data(), 1, line->text.size(), file) != line->text.size()) return false;
        if (std::fputs("\r\n", file) == EOF) return false;
    }
    return std::fflush(file) == 0 && std::ferror(file) == 0;
}

// An existing file marked read-only is not replaced, as the old system refused
// to rewrite one; a directory of that name cannot be replaced by a file.
bool mayReplace(std::string_view name) {
    std::uint8_t attr = 0;
    if (getFileAttributes(name, attr) != deOk) return true;
    return (attr & (faReadOnly | faDirectory)) == 0;
}

bool writeProgramFile(const EditorWindow& editor, std::string_view name) {
    if (!mayReplace(name)) return false;
    const fs::path target = targetOf(systemPath(name));
    fs::path temporary;
    FilePtr file = createTemporary(target, temporary);
    if (!file) return false;
    bool ok = writeLines(file.get(), editor);
    ok = std::fclose(file.release()) == 0 && ok;
    std::error_code ec;
    // The new file takes over the old one's permissions.
    const fs::file_status old = fs::status(target, ec);
    if (ok && !ec && fs::exists(old)) fs::permissions(temporary, old.permissions(), ec);
    if (ok) {
        fs::rename(temporary, target, ec);
        ok = !ec;
    }
    if (!ok) fs::remove(temporary, ec);
    return ok;
}

}  // namespace

bool saveProgramFile(EditorWindow& editor, std::string_view fileMask, EventSlots& events, MessageTable& messages) {
    if (editor.count() > 1) {
        std::string name = editor.fileName;
        if (!hasDirectoryPart(name)) {
            std::string dir, pattern, ext;
            splitPath(fileMask, dir, pattern, ext);
            name = dir + name;
        }
        editor.fileName = normalizeFileName(name);
        if (!writeProgramFile(editor, editor.fileName)) {
            events.postErrorEvent(ecCannotCreateFile);
            messages.setFailedFileName(editor.fileName);
            editor.fileName.clear();
            return false;
        }
    }
    editor.showFileName(editor.fileName);
    editor.setModified(false);
    return true;
}

}  // namespace vetlan
