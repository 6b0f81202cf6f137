#include "shell/option_switches.h"

#include "editor/editor_window.h"
#include "gfx/command.h"
#include "shell/menu_item.h"

namespace vetlan {

namespace {

// What a switch repaints when it changes.
enum class Repaint {
    none,
    editor,             // the editor's text, with its cursor hidden meanwhile
    editorAfterFrames,  // the same, once the marking frames are erased
};

struct Switch {
    std::uint16_t command;
    bool EditorWindow::*editorField;   // the editor's switch; null for one of ours
    bool OptionSwitches::*ownField;    // our switch; null for one of the editor's
    Repaint repaint;
};

// The switches with where each lives and what it repaints.
constexpr Switch kSwitches[] = {
    {cmSwitchEditor, &EditorWindow::editorMode, nullptr, Repaint::none},             // Enter splits the line
    {cmSwitchMarking, &EditorWindow::markCurrentLine, nullptr, Repaint::editor},     // the current line is marked
    {cmSwitchSyntax, &EditorWindow::syntaxInMarkedLines, nullptr, Repaint::editor},  // colours in marked lines
    {cmSwitchHighlight, &EditorWindow::syntaxHighlight, nullptr, Repaint::editor},   // syntax colouring
    {cmSwitchCursorBlock, &EditorWindow::colourMarking, nullptr, Repaint::editorAfterFrames},  // bars, not frames
    {cmSwitchAnimation, nullptr, &OptionSwitches::animation, Repaint::none},  // a run repaints as it goes
    {cmSwitchWarnings, nullptr, &OptionSwitches::warnings, Repaint::none},    // pointer warnings 91, 92
};

const Switch* findSwitch(std::uint16_t command) {
    for (const Switch& s : kSwitches)
        if (s.command == command) return &s;
    return nullptr;
}

// OptionCommands: the switches and the palette pulse.
constexpr std::uint8_t kOptionCommands[] = {106, 107, 137, 141, 197, 198, 205, 207};

void repaintEditor(EditorWindow& editor, Repaint repaint) {
    if (repaint == Repaint::none) return;
    editor.hideCursor();
    if (repaint == Repaint::editorAfterFrames) editor.eraseMarkingFrames();
    editor.draw();
    editor.showCursor();
}

}  // namespace

bool isOptionCommand(std::uint16_t command) {
    const auto low = static_cast<std::uint8_t>(command & 0xFF);
    for (std::uint8_t c : kOptionCommands)
        if (c == low) return true;
    return false;
}

bool OptionSwitches::toggleSwitch(std::uint16_t command, EditorWindow& editor, MenuItem* menuItems) {
    const Switch* s = findSwitch(command);
    if (s == nullptr) return false;
    bool& state = s->editorField != nullptr ? editor.*(s->editorField) : this->*(s->ownField);
    state = !state;
    if (s->repaint == Repaint::editorAfterFrames) {
        // The frames of the outline marking are erased while this flag is set.
        editor.frameCleanup = true;
        // The editor outlines the execution line only once it has moved; after
        // the switch it is outlined (or barred) at once.
        editor.lastDrawnExecution = nullptr;
    }
    repaintEditor(editor, s->repaint);
    // The text follows the state, so it cannot drift from it.
    if (MenuItem* item = findMenuItem(menuItems, command); item != nullptr && !item->param.empty())
        item->param = state ? kSwitchOnText : kSwitchOffText;
    editor.frameCleanup = false;
    return true;
}

bool OptionSwitches::isOn(std::uint16_t command, const EditorWindow& editor) const {
    const Switch* s = findSwitch(command);
    if (s == nullptr) return false;
    return s->editorField != nullptr ? editor.*(s->editorField) : this->*(s->ownField);
}

void OptionSwitches::beginFastRun() {
    animation = false;
    restoreAnimation = true;
}

// The switch comes back on whatever the menu chose before the run; the menu
// text keeps showing that choice.
void OptionSwitches::restoreAfterFastRun() {
    if (!restoreAnimation) return;
    restoreAnimation = false;
    animation = true;
}

}  // namespace vetlan
