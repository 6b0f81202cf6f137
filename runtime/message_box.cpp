#include "runtime/message_box.h"

#include <algorithm>

#include "gfx/command.h"
#include "gfx/drawing_kit.h"
#include "gfx/event_slots.h"
#include "gfx/graphics_startup.h"
#include "platform/graphics_device.h"
#include "platform/text_codec.h"

namespace vetlan {

namespace {

constexpr char kNewLine = 13;

// The standard declarations, one line per carriage return.
constexpr std::string_view kDeclarations =
    "Type\r PTR=^Node;\r Node=Record\r  Info,LTag,RTag: Char;\r  LLink,RLink: PTR;\r End;\r"
    "Var\r I,J,K: Integer;\r A,B: Char;\r L,O: Boolean;\r P,Q,R,S: PTR;\r"
    "Процедуры:\r InL(P: Ptr);\r InR(P: Ptr);\r OutL(var P: Ptr; var Err: boolean);\r"
    " OutR(var P: Ptr; var Err: boolean);"_cp;

// Commands that close a box: New, Open, Save, Quit, F7, reset, any character,
// F5, Esc and Enter.
bool closesBox(std::uint16_t command) {
    switch (command) {
        case cmNew: case cmOpen: case cmSave: case cmQuit: case cmGoToLine: case cmReset: case cmTypeChar:
        case cmDeclarations: case 18: case cmEscape: case cmEnter:
            return true;
        default:
            return false;
    }
}

}  // namespace

MessageBox::MessageBox(WindowContext& context, Rect bounds_, std::string_view caption, std::string_view colors_,
                       std::string_view text_, bool hideEditorCursor_)
    : Panel(context, true, true, 0, bounds_, caption, colors_), text(text_), hideEditorCursor(hideEditorCursor_) {
    raisedFrame = true;
    textFont = context.setup.titleMetrics;
}

void MessageBox::draw() {
    DrawingKit& kit = context_.kit;
    GraphicsDevice& device = context_.device;
    kit.restoreDrawingState();
    drawPanelFrame();
    PointerHidden hidden(context_.input);
    kit.applyTextStyle(textFont);
    device.setColor(colorLight);
    const int startX = bounds.x + textFont.charWidth + 2;
    int x = startX, y = bounds.y + titleBarHeight + 9;
    for (char c : text) {
        if (c == kNewLine) {
            y += textFont.charHeight + 1;
            x = startX;
            continue;
        }
        const std::string_view one(&c, 1);
        device.outTextXY(x, y, one);
        x += device.textWidth(one);
    }
    kit.restoreDrawingState();
}

void MessageBox::handleEvent(Event& event) {
    Panel::handleEvent(event);
    if (event.kind != evCommand) return;
    if (event.code == cmContextHelp) {
        if (context_.help) context_.help->openHelp(helpTopic);
    } else if (closesBox(event.code)) {
        closeRequested = true;
    } else {
        return;  // the box stays open and the event stays as it is
    }
    context_.events.finishHandling(event);
}

MessageBoxes::~MessageBoxes() = default;

int MessageBoxes::standardOffset() const { return -8 * context_.setup.titleMetrics.charHeight; }

void MessageBoxes::showMessageBox(bool hideEditorCursor, std::string_view caption, std::string_view text,
                                  std::string_view colors, int dy) {
    GraphicsDevice& device = context_.device;
    const TextMetrics& tm = context_.setup.titleMetrics;
    // A box replaces the one before, putting back what that one covered first.
    dismissBox();
    context_.kit.restoreDrawingState();
    int lineWidth = 0, textWidth = 0, height = titleBarHeight + 34;
    for (char c : text) {
        lineWidth += device.textWidth(std::string_view(&c, 1));
        textWidth = std::max(textWidth, lineWidth);
        if (c == kNewLine) {
            lineWidth = 0;
            height += tm.charHeight + 1;
        }
    }
    const int captionWidth = 8 * static_cast<int>(caption.size()) + 68;
    const int width = std::max(textWidth, captionWidth) + 2 * tm.charWidth;
    const Rect bounds{(device.getMaxX() - width) / 2, (device.getMaxY() - height) / 2 + dy, width, height};
    if (hideEditorCursor && !host_.screenFocused()) host_.setEditorCursorVisible(false);
    box_ = std::make_unique<MessageBox>(context_, bounds, caption, colors, text, hideEditorCursor);
    box_->draw();
    open_ = true;
}

void MessageBoxes::showWarning(bool hideEditorCursor, std::string_view text) {
    showMessageBox(hideEditorCursor, "Предупреждение"_cp, text, kWarningColors, standardOffset());
}

void MessageBoxes::showError(bool hideEditorCursor, std::string_view text) {
    showMessageBox(hideEditorCursor, "Ошибка"_cp, text, kErrorColors, standardOffset());
}

void MessageBoxes::showErrorMessage(std::uint16_t code, std::string_view text, bool builtInText, bool runActive) {
    // The looping line is shown from its first column.
    if (code == ecLooping && builtInText) host_.editorLineHome();
    if (code == ecBreak || code == ecStop)
        showMessageBox(!runActive, "Сообщение"_cp, text, kWarningColors, standardOffset());
    else
        showError(!runActive, text);
}

void MessageBoxes::showDeclarations() { showMessageBox(true, "Объявления"_cp, kDeclarations, kPromptColors, 0); }

// Centred, as the other tall box (the declarations) is: its lines stay on the
// smallest screen, and the tree picture above stays in view beside it.
void MessageBoxes::showHeapCheck(std::string_view findings) {
    showMessageBox(true, "Куча"_cp, findings, kWarningColors, 0);
    box_->helpTopic = HelpRequest::heapCheck;
}

void MessageBoxes::showReadPrompt() {
    showMessageBox(false, "READ", "Введите значение переменной"_cp, kPromptColors, -20);
    open_ = false;
    readWaiting_ = true;
}

// The prompt is the only box on the screen that does not hold the input.
void MessageBoxes::hideReadPrompt() {
    if (box_ && !open_) dismissBox();
}

void MessageBoxes::dismissBox() {
    if (!box_) return;
    open_ = false;
    std::unique_ptr<MessageBox> closing = std::move(box_);
    closing->done();
    if (closing->hideEditorCursor && !host_.screenFocused()) host_.setEditorCursorVisible(true);
}

void MessageBoxes::closeMessageBox() {
    if (!box_) return;
    dismissBox();
    // While READ waits its prompt stays on the screen, though it no longer holds
    // the input: the cell being read does.
    if (readWaiting_) {
        showReadPrompt();
        host_.showReadCursor();
    }
}

void MessageBoxes::handleEvent(Event& event) {
    if (!box_) return;
    box_->handleEvent(event);
    if (box_->closeRequested) closeMessageBox();
}

}  // namespace vetlan
