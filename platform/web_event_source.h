#pragma once
// Keyboard and mouse from the web page, translated into the old machine's key
// codes through the key table. Every wait hands control back to the browser,
// which fills the page's queue meanwhile: a page waiting for a key uses no CPU.

#include <cstdint>
#include <string_view>

#include "platform/event_source.h"

namespace vetlan {

// One input of the page's queue, as the page writes it.
struct WebInput {
    enum Kind : std::int32_t { none = 0, key = 1, mouseDown = 2, mouseUp = 3, mouseMove = 4 };
    enum Modifier : std::int32_t { shift = 1, ctrl = 2, alt = 4, numLock = 8 };
    std::int32_t kind = none;
    std::int32_t modifiers = 0;
    std::int32_t x = 0;       // canvas pixels
    std::int32_t y = 0;
    std::int32_t button = 0;  // 0 left, 2 right, as the browser numbers them
    double time = 0;          // milliseconds, the page's clock
    char code[32] = {};       // the key's position name ("KeyA"), UTF-8
    char text[16] = {};       // what the key types on the user's layout, UTF-8; empty: nothing
};

class WebEventSource final : public EventSource {
public:
    WebEventSource(GraphicsDevice& device, Presenter& presenter);

    void waitForInput() override;
    bool waitForKey() override;
    void pump() override;
    // At rest the inputs the browser queued meanwhile are taken at once.
    void pumpAtRest() override;
    bool ended() const override { return false; }
    bool altHeld() const override { return altHeld_; }

    // Translates one input of the page into the queues (public for tests).
    void handle(const WebInput& input);

protected:
    void pointerVisibilityChanged(bool visible) override;

private:
    bool queuesEmpty() const { return keys_.empty() && mouseEvents_.empty(); }
    void waitFor(bool keyOnly);
    void takeQueuedInputs();
    void handleKey(const WebInput& input);
    void handleMouseButton(const WebInput& input, bool down);

    GraphicsDevice& device_;
    Presenter& presenter_;
    std::uint8_t buttons_ = 0;
    bool altHeld_ = false;
    // The last press, for telling a double click: when and where.
    double lastPressTime_ = -1e9;
    int lastPressX_ = 0, lastPressY_ = 0;
    bool secondClick_ = false;
    unsigned pumpCount_ = 0;
    double lastTurn_ = 0;
};

}  // namespace vetlan
