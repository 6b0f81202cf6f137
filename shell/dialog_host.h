#pragma once
// What the help viewer, the file list and the file-name dialog need of the
// environment around them; the Application answers from its routing flags.

#include <string_view>

namespace vetlan {

class DialogHost {
public:
    virtual ~DialogHost() = default;
    // No window but the editor (and the help window asking) holds the input: no
    // message box, file list, file-name dialog, program screen, READ input, tree
    // browsing or deque window. Only then do the help viewer hide and show the
    // editor's cursor.
    virtual bool editorHoldsInput() const = 0;
    // The program screen or tree browsing has the input, so the editor's text
    // cursor stays hidden whatever a dialog does.
    virtual bool screenOrTreeFocused() const = 0;
    virtual void setEditorCursorVisible(bool visible) = 0;
    // The help window is open over the caller.
    virtual bool helpOpen() const = 0;
    // The warning box ("Предупреждение") with a code page 866 text.
    virtual void showWarning(std::string_view text) = 0;
    // A program was loaded from the file list: the store, the program screen and
    // the engine start afresh.
    virtual void resetAfterLoad() = 0;
    // The program was saved under `fileName` (code page 866, as the editor
    // names it). Hosts that do not care need not answer.
    virtual void programSaved(std::string_view fileName) { (void)fileName; }
};

}  // namespace vetlan
