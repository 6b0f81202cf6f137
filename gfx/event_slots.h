#pragma once
// The event slots every window handler and the main loop share: the current
// event, which input, commands and posted messages are written into, and one
// command left for the next loop turn. One instance belongs to the Application
// and is handed down by reference.

#include <cstdint>

#include "platform/event.h"

namespace vetlan {

class EventSlots {
public:
    Event currentEvent;         // the latest input, command or posted message
    Event pendingEvent;         // kind and code of the command left for the next turn
    bool pendingFlag = false;   // pendingEvent is waiting to be taken

    // Writes kind and code of currentEvent; x and y keep what they hold.
    void setEvent(std::uint16_t kind, std::uint16_t code);

    // Posts a message number (an ErrorCode) for the dispatcher to show. Only one
    // message can wait: a second post before the dispatcher runs replaces it.
    void postErrorEvent(std::uint16_t code);

    void postPending(std::uint16_t kind, std::uint16_t code);

    // Consumes `event` and empties currentEvent with it.
    void clearEvent(Event& event);

    // The rule every handler ends with once it has handled `event`: a message
    // posted while handling comes back to the dispatcher in place of the event;
    // otherwise the event is consumed.
    void finishHandling(Event& event);

    // The main loop's start of an interactive turn: true and `event` := the
    // pending command when one waits. The flag is cleared either way.
    bool takePending(Event& event);
};

}  // namespace vetlan
