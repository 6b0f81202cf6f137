#include "platform/web_event_source.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/graphics_device.h"
#include "platform/key_table.h"
#include "platform/presenter.h"
#include "platform/text_codec.h"

// The page's side (web/page.js). The two waits give the browser control until
// it calls back: the one for input when the page's queue has something, the
// yield as soon as the browser has taken its own turn.
EM_JS(int, vetlan_take_input, (void* record), { return Module.vetlanPage.takeInput(record); });
EM_ASYNC_JS(void, vetlan_wait_for_input, (), { await Module.vetlanPage.inputArrived(); });
EM_ASYNC_JS(void, vetlan_yield, (), { await Module.vetlanPage.browserTurn(); });

namespace vetlan {

namespace {

// Events arrive only while the browser has control, so a run gives it a turn
// once per display refresh: often enough for the page to stay responsive and
// to show the run, rarely enough to cost the run nothing it would notice.
constexpr double kTurnMs = 16;
// A run polls the keyboard at every step; the clock is read at every 64th.
constexpr unsigned kPollsPerClockRead = 64;
// A second press this soon and this near the first makes a double click.
constexpr double kDoubleClickMs = 500;
constexpr int kDoubleClickPixels = 4;

std::uint8_t buttonBit(int browserButton) {
    switch (browserButton) {
        case 0: return kLeftButton;
        case 2: return kRightButton;
        default: return 0;
    }
}

KeyModifiers modifiersOf(std::int32_t bits) {
    KeyModifiers m;
    m.shift = (bits & WebInput::shift) != 0;
    m.ctrl = (bits & WebInput::ctrl) != 0;
    m.alt = (bits & WebInput::alt) != 0;
    m.numLock = (bits & WebInput::numLock) != 0;
    return m;
}

}  // namespace

WebEventSource::WebEventSource(GraphicsDevice& device, Presenter& presenter) : device_(device), presenter_(presenter) {}

void WebEventSource::waitForInput() { waitFor(false); }

bool WebEventSource::waitForKey() {
    waitFor(true);
    return true;
}

void WebEventSource::waitFor(bool keyOnly) {
    presenter_.present(device_);
    takeQueuedInputs();
    while (keyOnly ? keys_.empty() : queuesEmpty()) {
        vetlan_wait_for_input();
        takeQueuedInputs();
    }
}

void WebEventSource::pump() {
    if (++pumpCount_ % kPollsPerClockRead != 0) return;
    const double now = emscripten_get_now();
    if (now - lastTurn_ < kTurnMs) return;
    presenter_.present(device_);
    vetlan_yield();
    lastTurn_ = emscripten_get_now();
    takeQueuedInputs();
}

void WebEventSource::pumpAtRest() {
    takeQueuedInputs();
    pump();
}

void WebEventSource::takeQueuedInputs() {
    WebInput input;
    while (vetlan_take_input(&input)) handle(input);
}

void WebEventSource::handle(const WebInput& input) {
    switch (input.kind) {
        case WebInput::key: handleKey(input); break;
        case WebInput::mouseDown: handleMouseButton(input, true); break;
        case WebInput::mouseUp: handleMouseButton(input, false); break;
        case WebInput::mouseMove: pushMouse(evMouseMove, buttons_, false, input.x, input.y); break;
        default: break;
    }
}

// A key that types a character gives the character of the user's layout (so
// Cyrillic arrives as Cyrillic) with the scan code of the key; every other key
// gives the key table's code, so commands work on any layout.
void WebEventSource::handleKey(const WebInput& input) {
    const KeyModifiers mods = modifiersOf(input.modifiers);
    altHeld_ = mods.alt;
    const PhysicalKey key = physicalKeyOfCode(input.code);
    const std::string typed = mods.ctrl || mods.alt ? std::string() : utf8ToCp866(input.text);
    if (!typed.empty() && (key.scan == 0 || typesCharacter(key, mods))) {
        for (char c : typed) {
            const auto character = static_cast<std::uint8_t>(c);
            const int scan = key.scan != 0 ? (biosKeyCode(key, mods) >> 8) : scanCodeForCharacter(character);
            pushKey(static_cast<std::uint16_t>(scan << 8 | character));
        }
        return;
    }
    if (key.scan == 0) return;
    if (const std::uint16_t code = biosKeyCode(key, mods); code != 0) pushKey(code, mods.alt);
}

void WebEventSource::handleMouseButton(const WebInput& input, bool down) {
    const std::uint8_t bit = buttonBit(input.button);
    if (bit == 0) return;
    buttons_ = down ? static_cast<std::uint8_t>(buttons_ | bit) : static_cast<std::uint8_t>(buttons_ & ~bit);
    if (down) {
        secondClick_ = input.time - lastPressTime_ <= kDoubleClickMs && std::abs(input.x - lastPressX_) <= kDoubleClickPixels &&
                       std::abs(input.y - lastPressY_) <= kDoubleClickPixels;
        // A third press starts counting again.
        lastPressTime_ = secondClick_ ? -1e9 : input.time;
        lastPressX_ = input.x;
        lastPressY_ = input.y;
    }
    // The double-click flag marks the release of the second click.
    const bool doubleClick = !down && secondClick_;
    if (!down) secondClick_ = false;
    pushMouse(down ? evMouseDown : evMouseUp, buttons_, doubleClick, input.x, input.y);
}

void WebEventSource::pointerVisibilityChanged(bool visible) { presenter_.setPointerVisible(visible); }

}  // namespace vetlan
