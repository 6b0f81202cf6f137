/*
 * Queues keys and mouse events apart and hands them out oldest first. Sources fill the queues
 * through pushKey() and pushMouse(); the two get calls take from them without pumping, while
 * keyPressed() pumps first. The pointer's visibility follows a hide count that starts at 1, so the
 * first show reveals it.
 */
#include "platform/event_source.h"

namespace vetlan {

bool EventSource::getMouseEvent(Event& out) {
    out = Event{};
    if (mouseEvents_.empty()) return false;
    out = mouseEvents_.front();
    mouseEvents_.pop_front();
    // The position and buttons the driver reports are those of the event taken.
    mouse_ = {static_cast<std::uint8_t>(out.code & 0xFF), out.x, out.y};
    return true;
}

bool EventSource::getKeyEvent(Event& out) {
    out = Event{};
    if (keys_.empty()) return false;
    out.kind = evKeyDown;
    out.code = keys_.front().code;
    lastKeyAlt_ = keys_.front().alt;
    keys_.pop_front();
    return true;
}

bool EventSource::keyPressed() {
    pump();
    return !keys_.empty();
}

std::uint16_t EventSource::readKey() {
    // Buffered keys are still delivered after the source has ended; 0 comes back once the buffer
    // is empty and no key can follow.
    while (keys_.empty())
        if (ended() || !waitForKey()) return 0;
    Event e;
    getKeyEvent(e);
    return e.code;
}

void EventSource::showMouse() {
    // A surplus show is ignored, so it cannot cancel a later hide.
    if (hideCount_ > 0 && --hideCount_ == 0) pointerVisibilityChanged(true);
}

void EventSource::hideMouse() {
    if (hideCount_++ == 0) pointerVisibilityChanged(false);
}

void EventSource::pushKey(std::uint16_t keyCode, bool alt) { keys_.push_back({keyCode, alt}); }

void EventSource::pushMouse(std::uint16_t kind, std::uint8_t buttons, bool doubleClick, int x, int y) {
    Event e;
    e.kind = kind;
    e.code = static_cast<std::uint16_t>(buttons | (doubleClick ? kDoubleClickFlag : 0));
    e.x = static_cast<std::int16_t>(x);
    e.y = static_cast<std::int16_t>(y);
    // Moves are collapsed, as a mouse driver reports only where the pointer is now.
    if (kind == evMouseMove && !mouseEvents_.empty() && mouseEvents_.back().kind == evMouseMove) {
        // Only the newest queued event is replaced, so a move never jumps over a click: move,
        // move, press leaves one move and the press.
        mouseEvents_.back() = e;
        return;
    }
    mouseEvents_.push_back(e);
}

}  // namespace vetlan
