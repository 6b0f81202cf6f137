/*
 * Checks how an event passes between a handler's own copy and the shared currentEvent, and how a
 * posted command waits in a separate slot. After finishHandling the copy holds either the message
 * posted meanwhile or evNothing. takePending hands the waiting command out once and clears
 * pendingFlag.
 */
#include "gfx/event_slots.h"

#include <gtest/gtest.h>

namespace vetlan {
namespace {

constexpr std::uint16_t kCursorDown = 25;

Event keyCommand() {
    Event event;
    event.kind = evCommand;
    event.code = kCursorDown;
    event.x = 'q';  // a typed character travels in x and must survive setEvent
    return event;
}

TEST(EventSlots, MessagePostedWhileHandlingReplacesTheHandledEvent) {
    EventSlots slots;
    slots.currentEvent = keyCommand();
    // The handler works on this copy, so the error posted next reaches it through finishHandling.
    Event handled = slots.currentEvent;

    slots.postErrorEvent(3);
    slots.finishHandling(handled);

    EXPECT_EQ(handled.kind, evMessage);
    EXPECT_EQ(handled.code, 3);
    EXPECT_EQ(handled.x, 'q');
    EXPECT_EQ(slots.currentEvent.kind, evMessage) << "the message waits for the dispatcher";
}

TEST(EventSlots, HandledEventWithoutMessageIsConsumedWithCurrentEvent) {
    EventSlots slots;
    slots.currentEvent = keyCommand();
    Event handled = slots.currentEvent;

    slots.finishHandling(handled);

    EXPECT_EQ(handled.kind, evNothing);
    EXPECT_EQ(slots.currentEvent.kind, evNothing);
}

TEST(EventSlots, PendingCommandIsTakenOnce) {
    EventSlots slots;
    slots.currentEvent.kind = evKeyDown;
    slots.postPending(evCommand, 2);
    EXPECT_EQ(slots.currentEvent.kind, evKeyDown) << "posting a command leaves the current event";

    Event event;
    ASSERT_TRUE(slots.takePending(event));
    EXPECT_EQ(event.kind, evCommand);
    EXPECT_EQ(event.code, 2);
    EXPECT_FALSE(slots.pendingFlag);

    // Filled beforehand to show that a take from an empty slot returns false and writes nothing to
    // its argument.
    Event untouched = keyCommand();
    EXPECT_FALSE(slots.takePending(untouched));
    EXPECT_EQ(untouched.kind, evCommand);
    EXPECT_EQ(untouched.code, kCursorDown);
}

}  // namespace
}  // namespace vetlan
