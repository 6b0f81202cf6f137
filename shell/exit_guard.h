#pragma once
// Quitting with unsaved work: command 4 first offers "Сохранить как" with a
// warning, and from then on only the help window and the file-name dialog take
// commands; once neither is open the main loop ends (command 9), whether the
// dialog saved or was cancelled with Esc. Further quit requests while the
// dialog is open are ignored, so closing the window twice does not discard
// the text.

#include "platform/event.h"

namespace vetlan {

class DialogHost;
class EditorWindow;
class EventSlots;
class FileDialogs;
class HelpViewer;

class ExitGuard {
public:
    ExitGuard(EventSlots& events, EditorWindow& editor, HelpViewer& help, FileDialogs& dialogs, DialogHost& host)
        : events_(events), editor_(editor), help_(help), dialogs_(dialogs), host_(host) {}

    bool exitPending() const { return exitPending_; }

    // Command 4 that no window took: ends the loop at once, or, when the program
    // holds unsaved text (anything but a single empty line), opens "Сохранить
    // как" first.
    void confirmExit(Event& event);
    // A command while exitPending is set (the dispatcher's first question).
    // A save that failed on the way out does not quit: message 2 is passed on
    // and the quit is called off, so the program is not lost.
    void routeWhileExiting(Event& event);

private:
    void endLoop(Event& event);

    EventSlots& events_;
    EditorWindow& editor_;
    HelpViewer& help_;
    FileDialogs& dialogs_;
    DialogHost& host_;
    bool exitPending_ = false;
};

}  // namespace vetlan
