#pragma once
// The one modal box every warning, error, notice, the READ prompt and the
// declarations list are shown in: a window frame centred on the screen with a
// caption and lines of text, saving the screen under it. A new box replaces the
// old one; almost any key closes it.

#include <memory>
#include <string>
#include <string_view>

#include "gfx/error_code.h"
#include "gfx/panel.h"

namespace vetlan {

// What the boxes need of the windows around them.
class MessageBoxHost {
public:
    virtual ~MessageBoxHost() = default;
    // The editor's text cursor, hidden while a box that asks for it is open.
    virtual void setEditorCursorVisible(bool visible) = 0;
    // The program screen holds the input (and the editor's cursor is not shown).
    virtual bool screenFocused() const = 0;
    // The editor's lineHome, for the looping message.
    virtual void editorLineHome() = 0;
    // READ waits for input: the cell being read shows its text cursor again.
    virtual void showReadCursor() = 0;
};

// The colour strings of the boxes: fill, light edge, dark edge, title, text.
inline constexpr std::string_view kPromptColors{"\x02\x0A\x08\x04\x0F", 5};
inline constexpr std::string_view kWarningColors{"\x02\x0A\x08\x04\x0F", 5};
inline constexpr std::string_view kErrorColors{"\x0C\x0A\x08\x04\x0F", 5};

class MessageBox final : public Panel {
public:
    MessageBox(WindowContext& context, Rect bounds, std::string_view caption, std::string_view colors,
               std::string_view text, bool hideEditorCursor);

    void draw() override;                  // 0
    void handleEvent(Event& event) override;  // 2

    std::string text;              // code page 866; character 13 starts a new line
    bool hideEditorCursor = false;
    HelpRequest helpTopic = HelpRequest::warnings;  // where F1 opens the help
    bool closeRequested = false;   // a closing key arrived
};

class MessageBoxes {
public:
    MessageBoxes(WindowContext& context, MessageBoxHost& host) : context_(context), host_(host) {}
    ~MessageBoxes();

    void showMessageBox(bool hideEditorCursor, std::string_view caption, std::string_view text,
                        std::string_view colors, int dy);
    void showWarning(bool hideEditorCursor, std::string_view text);
    void showError(bool hideEditorCursor, std::string_view text);
    // A posted message: notices 78 and 79 in the "Сообщение" box, every other
    // code as an error. `builtInText` says the text is not from the message file.
    void showErrorMessage(std::uint16_t code, std::string_view text, bool builtInText, bool runActive);
    void showDeclarations();
    // The heap check's findings in the box "Куча"; F1 there explains them.
    void showHeapCheck(std::string_view findings);
    // READ's prompt; while READ waits it comes back whenever another box closes.
    // It does not hold the input: the cell being read does.
    void showReadPrompt();
    // READ no longer waits: the prompt does not come back.
    void endReadPrompt() { readWaiting_ = false; }
    // Takes the prompt off the screen while READ still waits, so that the error
    // box for a refused value can take its place; the prompt returns when that
    // box closes.
    void hideReadPrompt();
    void closeMessageBox();

    // The box holds the input.
    bool messageBoxOpen() const { return open_; }
    // Gives the open box an event; a closing key closes it.
    void handleEvent(Event& event);
    const MessageBox* box() const { return box_.get(); }

    // The vertical offset of warnings, errors and notices.
    int standardOffset() const;

private:
    // Closes the box without bringing READ's prompt back.
    void dismissBox();

    WindowContext& context_;
    MessageBoxHost& host_;
    std::unique_ptr<MessageBox> box_;
    bool open_ = false;
    bool readWaiting_ = false;  // READ waits and its prompt is to come back
};

}  // namespace vetlan
