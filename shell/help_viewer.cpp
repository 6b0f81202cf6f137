/*
 * Turns help requests into lines of the shared help text and keeps at most one help window.
 * openHelp resolves the request to a line, and openHelpAt creates the window or moves the open
 * one. Both ways of closing, a command seen by handleEvent and a call of close, end in
 * closeIfDone, which saves the top line before it destroys the window.
 */
#include "shell/help_viewer.h"

#include "shell/help_window.h"

namespace vetlan {

HelpViewer::HelpViewer(WindowContext& context, DialogHost& host, Rect bounds, HelpText& help)
    : context_(context), host_(host), bounds_(bounds), help_(help) {}

// Defined here because unique_ptr needs the complete HelpWindow type to delete it, and the header
// only declares that class.
HelpViewer::~HelpViewer() = default;

int HelpViewer::lineOf(HelpRequest request) const {
    const HelpTopics& topics = help_.topics;
    switch (request) {
        // F1 with no window holding the input reaches the editor.
        case HelpRequest::context: case HelpRequest::editor: return topics.lineOf(HelpTopic::edit);
        case HelpRequest::syntax: return topics.lineOf(HelpTopic::language);
        // No line is numbered -1, so openHelpAt falls back: to the last closing's line for a new
        // window, to the present top line for an open one.
        case HelpRequest::lastTopic: return -1;
        case HelpRequest::macros: return help_.macroHelpLine;
        case HelpRequest::warnings: return topics.lineOf(HelpTopic::war);
        case HelpRequest::inputOutput: return topics.lineOf(HelpTopic::io);
        case HelpRequest::treeBrowsing: return topics.lineOf(HelpTopic::tree);
        case HelpRequest::readInput: return topics.lineOf(HelpTopic::var);
        case HelpRequest::fileList: return topics.lineOf(HelpTopic::load);
        case HelpRequest::saving: return topics.lineOf(HelpTopic::save);
        case HelpRequest::heapCheck: return topics.lineOf(HelpTopic::heap);
    }
    return -1;
}

void HelpViewer::openHelp(HelpRequest request) { openHelpAt(lineOf(request)); }

void HelpViewer::openHelpAt(int line) {
    if (window_) {
        // Asked again while open: move there rather than stack a second window.
        if (line <= 0 || line > window_->count()) line = window_->topLine();
        window_->gotoPosition(1, line);
        return;
    }
    window_ = std::make_unique<HelpWindow>(context_, host_, bounds_, help_);
    // The range can be checked only now, because the constructor has just swapped the text into
    // the window.
    if (line <= 0 || line > window_->count()) line = lastHelpLine_;
    window_->gotoPosition(1, line);
}

void HelpViewer::handleEvent(Event& event) {
    if (!window_) return;
    window_->handleEvent(event);
    closeIfDone();
}

void HelpViewer::closeIfDone() {
    if (!window_ || !window_->closed()) return;
    // Must come before the reset; the scroll position still holds after done has given the lines
    // back.
    lastHelpLine_ = static_cast<std::int16_t>(window_->topLine());
    window_.reset();
}

void HelpViewer::close() {
    if (!window_) return;
    window_->done();
    closeIfDone();
}

}  // namespace vetlan
