#include "shell/file_name_dialog.h"

#include <algorithm>

#include "editor/editor_window.h"
#include "editor/program_file.h"
#include "gfx/command.h"
#include "gfx/drawing_kit.h"
#include "gfx/event_slots.h"
#include "platform/event_source.h"
#include "platform/graphics_device.h"
#include "platform/text_codec.h"
#include "shell/dialog_host.h"
#include "shell/file_list_window.h"
#include "shell/program_saver.h"

namespace vetlan {

namespace {

// The title and the prompt of each form.
struct FormTexts {
    std::string_view title;
    std::string_view prompt;
};
FormTexts textsOf(FileNameForm form) {
    if (form == FileNameForm::save) return {"Сохранить"_cp, "Введите имя нового файла:"_cp};
    return {"Сохранить как"_cp, "   Введите имя файла:"_cp};
}

// Vertical moves: the dialog has one line.
bool isVerticalMove(std::uint16_t code) {
    switch (code) {
        case cmCursorUp: case cmCursorDown: case cmPageUp: case cmPageDown: case cmTextHome: case cmTextEnd:
            return true;
        default:
            return false;
    }
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

FileNameDialog::FileNameDialog(WindowContext& context, DialogHost& host, Rect bounds_, FileNameForm form,
                               EditorWindow& editor, const FileSelection& selection, MessageTable& messages)
    : GraphWindow(context, true, true, 0, bounds_, textsOf(form).title, kColors),
      prompt(textsOf(form).prompt),
      host_(host),
      editor_(editor),
      selection_(selection),
      messages_(messages) {
    if (!host_.screenOrTreeFocused()) host_.setEditorCursorVisible(false);
    lines.countEmptyLine();  // the input line
    // The prompt takes the upper part of the text area.
    const int charHeight = textFont.charHeight;
    client.y += charHeight + 15;
    client.height -= charHeight + 16;
    rows = 1;
}

// A name longer than the input line keeps its beginning out of sight, so the
// line shows its end, and the whole name is what is saved.
void FileNameDialog::setInput(std::string_view text) {
    const std::size_t shown = std::min<std::size_t>(text.size(), LineList::kMaxLineLength);
    hiddenStart_ = std::string(text.substr(0, text.size() - shown));
    lines.setLine(text.substr(text.size() - shown));
    if (text.size() > static_cast<std::size_t>(columns)) lineEnd();
}

void FileNameDialog::draw() {
    GraphWindow::draw();
    PointerHidden hidden(context_.input);
    context_.kit.applyTextStyle(textFont);
    context_.device.setColor(colour(4));
    context_.device.outTextXY(bounds.x + 52, bounds.y + 17 + 16, prompt);
    context_.kit.restoreDrawingState();
}

void FileNameDialog::handleEvent(Event& event) {
    const bool isCommand = event.kind == evCommand;
    if (!(isCommand && event.code == cmContextHelp)) hideCursor();
    if (isCommand && isVerticalMove(event.code)) {
        context_.events.clearEvent(event);
    } else {
        GraphWindow::handleEvent(event);
        if (event.kind == evCommand && !handleDialogCommand(event)) showCursor();
        if (event.kind == evCommand) context_.events.finishHandling(event);
    }
    if (!closed_ && !host_.helpOpen()) showCursor();
}

bool FileNameDialog::handleDialogCommand(Event& event) {
    switch (event.code) {
        case cmSave: case cmEnter: accept(); return true;
        case cmQuit: case cmReset: case cmEscape: done(); return true;
        case cmContextHelp:
            if (context_.help) context_.help->openHelp(HelpRequest::saving);
            return true;
        case cmBackspace: backspace(); return true;
        case cmTypeChar: insertChar(static_cast<char>(event.x & 0xFF)); return true;
        case cmDeleteLine:
            hiddenStart_.clear();
            deleteLine();
            return true;
        default: return false;
    }
}

// Blanks around the typed name are no part of it; the name as it stood stays
// as it is, so it still names the file the text came from. A name the text
// cannot be saved under keeps the dialog open with the reason.
void FileNameDialog::accept() {
    const std::string previous = editor_.fileName;
    const std::string typed = trimmed(input());
    editor_.fileName = typed == previous && !typed.empty() ? previous : normalizeFileName(typed);
    if (editor_.holdsText()) {
        const std::string_view problem = saveTargetOf(editor_, selection_.fileMask).problem;
        if (!problem.empty()) {
            editor_.fileName = previous;
            host_.showWarning(problem);
            return;
        }
    }
    if (saveProgramFile(editor_, selection_.fileMask, context_.events, messages_)) host_.programSaved(editor_.fileName);
    done();
}

void FileNameDialog::done() {
    if (closed_) return;
    closed_ = true;
    hideCursor();
    GraphWindow::done();
    if (!host_.screenOrTreeFocused()) host_.setEditorCursorVisible(true);
}

}  // namespace vetlan
