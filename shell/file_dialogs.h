#pragma once
// The file list and the file-name dialogs as the Application sees them: the
// editor's Open, Save and Save-as commands open them, the dispatcher hands
// them the events while `fileListOpen` or `fileNameDialogOpen` is true, and a
// window is destroyed as soon as it has closed.

#include <memory>

#include "gfx/screen_layout.h"
#include "gfx/window_context.h"
#include "platform/event.h"
#include "shell/file_list_window.h"
#include "shell/file_name_dialog.h"

namespace vetlan {

class DialogHost;
class EditorWindow;
class MessageTable;

class FileDialogs {
public:
    FileDialogs(WindowContext& context, DialogHost& host, const WindowLayout& layout, EditorWindow& editor,
                MessageTable& messages);
    ~FileDialogs();

    // Command 2: the file list "Чтение", with the warning "Файл не сохранен!"
    // over it when the program is modified.
    void open();
    // Command 3: saves at once when the program has a name, else opens "Сохранить".
    void save();
    // Command 40: "Сохранить как" with the current name in the input line.
    void saveAs();

    bool fileListOpen() const { return fileList_ != nullptr; }
    bool fileNameDialogOpen() const { return fileNameDialog_ != nullptr; }
    // The last save command wrote the file without opening the dialog.
    bool savedDirectly() const { return savedDirectly_; }

    // The open window's handling of an event. When the file list closes, the
    // editor's file name is shown again.
    void handleFileListEvent(Event& event);
    void handleFileNameDialogEvent(Event& event);

    // Closes whatever is open (shutdown).
    void closeAll();

    const FileListWindow* fileList() const { return fileList_.get(); }
    FileNameDialog* fileNameDialog() { return fileNameDialog_.get(); }

    FileSelection selection;  // the file mask both kinds of dialog work from

private:
    void openFileNameDialog(FileNameForm form);
    void dropClosedWindows();

    WindowContext& context_;
    DialogHost& host_;
    const WindowLayout& layout_;
    EditorWindow& editor_;
    MessageTable& messages_;
    std::unique_ptr<FileListWindow> fileList_;
    std::unique_ptr<FileNameDialog> fileNameDialog_;
    bool savedDirectly_ = false;
};

}  // namespace vetlan
