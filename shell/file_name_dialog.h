#pragma once
// "Сохранить" and "Сохранить как": a one-line window under a prompt in which
// the student types the name to save the program under, with the ordinary
// line-editing keys. Enter or F2 saves, Esc cancels.

#include <string>
#include <string_view>

#include "gfx/graph_window.h"

namespace vetlan {

class DialogHost;
class EditorWindow;
class MessageTable;
struct FileSelection;

enum class FileNameForm {
    save,    // "Сохранить": the program has no name yet
    saveAs,  // "Сохранить как"
};

class FileNameDialog final : public GraphWindow {
public:
    // Light blue paper, white frame and text, cyan cursor; the input line keeps
    // the paper colour when current.
    static constexpr std::string_view kColors{"\x09\x0F\x0F\x0F\x0F\x06\x09\x0F", 8};

    FileNameDialog(WindowContext& context, DialogHost& host, Rect bounds, FileNameForm form, EditorWindow& editor,
                   const FileSelection& selection, MessageTable& messages);

    void draw() override;                     // 0
    void handleEvent(Event& event) override;  // 2
    void done() override;                     // 3

    // Puts a text into the input line (the current name for "Сохранить как").
    void setInput(std::string_view text);
    // The whole name: the part out of sight and the input line.
    std::string input() const { return hiddenStart_ + currentText(); }

    std::string prompt;  // code page 866, drawn above the input line
    bool closed() const { return closed_; }

private:
    bool handleDialogCommand(Event& event);
    void accept();

    DialogHost& host_;
    EditorWindow& editor_;
    const FileSelection& selection_;
    MessageTable& messages_;
    std::string hiddenStart_;  // the beginning of a name longer than the input line
    bool closed_ = false;
};

}  // namespace vetlan
