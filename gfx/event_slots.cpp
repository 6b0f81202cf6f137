/*
 * Moves events between a handler's own copy and the two shared slots, so that a message posted
 * during handling outlives the event that caused it.
 */
#include "gfx/event_slots.h"

namespace vetlan {

void EventSlots::setEvent(std::uint16_t kind, std::uint16_t code) {
    currentEvent.kind = kind;
    currentEvent.code = code;
}

void EventSlots::postErrorEvent(std::uint16_t code) { setEvent(evMessage, code); }

void EventSlots::postPending(std::uint16_t kind, std::uint16_t code) {
    pendingEvent.kind = kind;
    pendingEvent.code = code;
    pendingFlag = true;
}

// Only the kinds are emptied; code and coordinates keep old values, so test kind first.
void EventSlots::clearEvent(Event& event) {
    event.kind = evNothing;
    currentEvent.kind = evNothing;
}

void EventSlots::finishHandling(Event& event) {
    if (currentEvent.kind == evMessage)
        event = currentEvent;
    else
        clearEvent(event);
}

bool EventSlots::takePending(Event& event) {
    bool taken = pendingFlag;
    if (taken) event = pendingEvent;
    pendingFlag = false;
    return taken;
}

}  // namespace vetlan
