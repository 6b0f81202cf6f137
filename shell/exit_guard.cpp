/*
 * Holds back the end of the main loop while unsaved text may still be saved. confirmExit either
 * ends the loop at once or opens the save dialog and sets the pending flag; after that, commands
 * come through routeWhileExiting until the windows have closed.
 */
#include "shell/exit_guard.h"

#include "editor/editor_window.h"
#include "gfx/command.h"
#include "gfx/error_code.h"
#include "gfx/event_slots.h"
#include "platform/text_codec.h"
#include "shell/dialog_host.h"
#include "shell/file_dialogs.h"
#include "shell/help_viewer.h"

namespace vetlan {

void ExitGuard::endLoop(Event& event) {
    events_.setEvent(evCommand, cmEndLoop);
    event = events_.currentEvent;
}

void ExitGuard::confirmExit(Event& event) {
    exitPending_ = true;
    if (editor_.modified && editor_.holdsText()) {
        dialogs_.saveAs();
        host_.showWarning("Файл не сохранен. ESC - выйти без сохранения!"_cp);
        return;
    }
    endLoop(event);
}

void ExitGuard::routeWhileExiting(Event& event) {
    // A second request to close (the window's close button again, Alt-F4)
    // would discard the text; only Esc in the dialog does that.
    if (!help_.helpOpen() && dialogs_.fileNameDialogOpen() && event.kind == evCommand && event.code == cmQuit) {
        events_.clearEvent(event);
        return;
    }
    // The handler may close its window, so both flags are asked again below; the loop ends in the
    // same call that closes the last one.
    if (help_.helpOpen()) help_.handleEvent(event);
    else if (dialogs_.fileNameDialogOpen()) dialogs_.handleFileNameDialogEvent(event);
    if (help_.helpOpen() || dialogs_.fileNameDialogOpen()) return;
    if (event.kind == evMessage && event.code == ecCannotCreateFile) {
        exitPending_ = false;
        return;
    }
    endLoop(event);
}

}  // namespace vetlan
