#pragma once
// Keyboard and mouse from an SDL2 window, translated into the old machine's key
// codes through the key table.

#include <cstdint>
#include <thread>

#include "platform/event_source.h"

union SDL_Event;

namespace vetlan {

class SdlEventSource final : public EventSource {
public:
    SdlEventSource(GraphicsDevice& device, Presenter& presenter);
    ~SdlEventSource() override;

    void waitForInput() override;
    bool waitForKey() override;
    void pump() override;
    // Ended once the environment was told to end by a signal.
    bool ended() const override;
    bool altHeld() const override;

    // Translates one SDL event into the queues (public for tests).
    void handle(const SDL_Event& e);

protected:
    void pointerVisibilityChanged(bool visible) override;

private:
    bool queuesEmpty() const { return keys_.empty() && mouseEvents_.empty(); }
    // Blocks until a key (keyOnly) or any event is queued; false when SDL fails.
    bool waitFor(bool keyOnly);
    void handleMouseButton(const SDL_Event& e, bool down);
    // A signal wakes no SDL wait by itself: a thread waits for the signal's
    // byte and sends SDL an event.
    void watchForSignals();

    int stopPipe_[2] = {-1, -1};  // ends the watching thread
    std::thread signalWatcher_;

    GraphicsDevice& device_;
    Presenter& presenter_;
    // A key that types a character waits for its text, which carries the
    // character of the keyboard's layout; this is its scan code byte.
    int pendingTextScan_ = -1;
    std::uint8_t buttons_ = 0;
    std::uint32_t lastPoll_ = 0;  // coarse milliseconds of the last pump that asked for events
};

}  // namespace vetlan
