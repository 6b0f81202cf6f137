#pragma once
// A headless screen with everything a window needs around it.

#include "gfx/event_slots.h"
#include "gfx/window_context.h"
#include "gfx_fixture.h"
#include "platform/memory_budget.h"
#include "platform/scripted_event_source.h"

namespace vetlan {

class WindowFixture : public GfxFixture {
protected:
    void SetUp() override { openScreen(videoModeSwitch()); }
    // The screen the fixture opens: /3, 640x480, unless a test asks for another.
    virtual int videoModeSwitch() const { return 3; }
    std::vector<std::uint8_t> snapshot() const {
        return {device.pixels(), device.pixels() + device.width() * device.height()};
    }

    ScriptedEventSource input{device, nullptr};
    EventSlots events;
    MemoryBudget memory;
    WindowContext context{device, kit, setup, input, events, memory};
};

}  // namespace vetlan
