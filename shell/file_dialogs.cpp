/*
 * Opens the file list or the file-name dialog for the editor's commands, passes events to the open
 * one and destroys it once it has closed. The two share one mask, `selection`, and exclude each
 * other, because a command does nothing while either is open. A window marks itself closed in its
 * own done(); the object is freed here after that call has returned, so it is not destroyed while
 * its own code runs.
 */
#include "shell/file_dialogs.h"

#include "editor/editor_window.h"
#include "editor/program_file.h"
#include "platform/text_codec.h"
#include "shell/dialog_host.h"
#include "shell/program_saver.h"

namespace vetlan {

FileDialogs::FileDialogs(WindowContext& context, DialogHost& host, const WindowLayout& layout, EditorWindow& editor,
                         MessageTable& messages)
    : context_(context), host_(host), layout_(layout), editor_(editor), messages_(messages) {}

FileDialogs::~FileDialogs() = default;

void FileDialogs::open() {
    if (fileList_ || fileNameDialog_) return;
    fileList_ = std::make_unique<FileListWindow>(context_, host_, layout_.fileList, editor_, selection);
    fileList_->draw();
    if (editor_.modified) host_.showWarning("Файл не сохранен!"_cp);
}

void FileDialogs::save() {
    if (fileList_ || fileNameDialog_) return;
    savedDirectly_ = !editor_.fileName.empty();
    if (!savedDirectly_) {
        openFileNameDialog(FileNameForm::save);
        return;
    }
    // A text not read whole, or a name that cannot take it, is saved only
    // under a name the student confirms.
    std::string warning;
    // Losses are tested first; the target name is examined when they raise no warning. An editor
    // without text skips both tests and goes straight to saving.
    if (editor_.holdsText() && saveNeedsConfirmation(editor_)) warning = lossWarning(editor_.origin.losses);
    else if (editor_.holdsText()) warning = saveTargetOf(editor_, selection.fileMask).problem;
    if (!warning.empty()) {
        // Opened before the warning, so that the warning comes on top of it. The call also turns
        // savedDirectly_ back to false.
        saveAs();
        host_.showWarning(warning);
        return;
    }
    if (saveProgramFile(editor_, selection.fileMask, context_.events, messages_)) host_.programSaved(editor_.fileName);
}

void FileDialogs::saveAs() {
    if (fileList_ || fileNameDialog_) return;
    savedDirectly_ = false;
    openFileNameDialog(FileNameForm::saveAs);
    fileNameDialog_->setInput(editor_.fileName);
    fileNameDialog_->draw();
    fileNameDialog_->showCursor();
}

void FileDialogs::openFileNameDialog(FileNameForm form) {
    fileNameDialog_ = std::make_unique<FileNameDialog>(context_, host_, layout_.fileNameDialog, form, editor_,
                                                       selection, messages_);
    // The save form starts with an empty input line and can be drawn now. saveAs() still has to
    // put the name in, so it draws the form itself.
    if (form == FileNameForm::save) {
        fileNameDialog_->draw();
        fileNameDialog_->showCursor();
    }
}

void FileDialogs::handleFileListEvent(Event& event) {
    if (!fileList_) return;
    fileList_->handleEvent(event);
    if (fileList_->closed()) {
        fileList_.reset();
        editor_.showFileName(editor_.fileName);
    }
}

void FileDialogs::handleFileNameDialogEvent(Event& event) {
    if (!fileNameDialog_) return;
    fileNameDialog_->handleEvent(event);
    dropClosedWindows();
}

void FileDialogs::dropClosedWindows() {
    if (fileNameDialog_ && fileNameDialog_->closed()) fileNameDialog_.reset();
    if (fileList_ && fileList_->closed()) fileList_.reset();
}

void FileDialogs::closeAll() {
    // done() marks the window closed; dropClosedWindows() then frees it.
    if (fileNameDialog_) fileNameDialog_->done();
    if (fileList_) fileList_->done();
    dropClosedWindows();
}

}  // namespace vetlan
