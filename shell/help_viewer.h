#pragma once
// The help viewer behind every window's F1: opens the help window at a topic,
// at the line it was left at, or at the macro table, hands it the events while
// it is open and closes it. The Application owns one; `helpOpen` is the flag
// the dispatcher asks first.

#include <cstdint>
#include <memory>

#include "gfx/rect.h"
#include "gfx/window_context.h"
#include "platform/event.h"
#include "shell/help_text.h"

namespace vetlan {

class DialogHost;
class HelpWindow;

class HelpViewer final : public HelpDesk {
public:
    HelpViewer(WindowContext& context, DialogHost& host, Rect bounds, HelpText& help);
    ~HelpViewer() override;

    // F1 in a window (its topic), Ctrl-F1, Shift-F1 and Alt-F1. While the window
    // is open the request moves it to that line instead of opening it again.
    void openHelp(HelpRequest request) override;
    // Opens the help window at `line`; a line <= 0 or beyond the text means the
    // line at the top when the window was last closed.
    void openHelpAt(int line);

    bool helpOpen() const { return window_ != nullptr; }
    // The open window's handling of an event; a closing command closes it.
    void handleEvent(Event& event);
    // Closes the window if it is open (shutdown).
    void close();

    int lastHelpLine() const { return lastHelpLine_; }
    const HelpWindow* window() const { return window_.get(); }

private:
    int lineOf(HelpRequest request) const;
    void closeIfDone();

    WindowContext& context_;
    DialogHost& host_;
    Rect bounds_;
    HelpText& help_;
    std::unique_ptr<HelpWindow> window_;
    std::int16_t lastHelpLine_ = 1;  // 1-based top line of the last closing
};

}  // namespace vetlan
