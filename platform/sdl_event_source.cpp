#include "platform/sdl_event_source.h"

#include <SDL.h>

#include "platform/graphics_device.h"
#include "platform/key_table.h"
#include "platform/presenter.h"
#include "platform/text_codec.h"

namespace vetlan {

namespace {

// The PC keyboard's make code for each SDL key position.
PhysicalKey physicalKeyOf(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) return {static_cast<std::uint8_t>(0x02 + (sc - SDL_SCANCODE_1)), false};
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) return {static_cast<std::uint8_t>(0x3B + (sc - SDL_SCANCODE_F1)), false};
    switch (sc) {
        case SDL_SCANCODE_ESCAPE: return {0x01, false};
        case SDL_SCANCODE_MINUS: return {0x0C, false};
        case SDL_SCANCODE_EQUALS: return {0x0D, false};
        case SDL_SCANCODE_BACKSPACE: return {0x0E, false};
        case SDL_SCANCODE_TAB: return {0x0F, false};
        case SDL_SCANCODE_Q: return {0x10, false};
        case SDL_SCANCODE_W: return {0x11, false};
        case SDL_SCANCODE_E: return {0x12, false};
        case SDL_SCANCODE_R: return {0x13, false};
        case SDL_SCANCODE_T: return {0x14, false};
        case SDL_SCANCODE_Y: return {0x15, false};
        case SDL_SCANCODE_U: return {0x16, false};
        case SDL_SCANCODE_I: return {0x17, false};
        case SDL_SCANCODE_O: return {0x18, false};
        case SDL_SCANCODE_P: return {0x19, false};
        case SDL_SCANCODE_LEFTBRACKET: return {0x1A, false};
        case SDL_SCANCODE_RIGHTBRACKET: return {0x1B, false};
        case SDL_SCANCODE_RETURN: return {0x1C, false};
        case SDL_SCANCODE_A: return {0x1E, false};
        case SDL_SCANCODE_S: return {0x1F, false};
        case SDL_SCANCODE_D: return {0x20, false};
        case SDL_SCANCODE_F: return {0x21, false};
        case SDL_SCANCODE_G: return {0x22, false};
        case SDL_SCANCODE_H: return {0x23, false};
        case SDL_SCANCODE_J: return {0x24, false};
        case SDL_SCANCODE_K: return {0x25, false};
        case SDL_SCANCODE_L: return {0x26, false};
        case SDL_SCANCODE_SEMICOLON: return {0x27, false};
        case SDL_SCANCODE_APOSTROPHE: return {0x28, false};
        case SDL_SCANCODE_GRAVE: return {0x29, false};
        case SDL_SCANCODE_BACKSLASH: return {0x2B, false};
        case SDL_SCANCODE_Z: return {0x2C, false};
        case SDL_SCANCODE_X: return {0x2D, false};
        case SDL_SCANCODE_C: return {0x2E, false};
        case SDL_SCANCODE_V: return {0x2F, false};
        case SDL_SCANCODE_B: return {0x30, false};
        case SDL_SCANCODE_N: return {0x31, false};
        case SDL_SCANCODE_M: return {0x32, false};
        case SDL_SCANCODE_COMMA: return {0x33, false};
        case SDL_SCANCODE_PERIOD: return {0x34, false};
        case SDL_SCANCODE_SLASH: return {0x35, false};
        case SDL_SCANCODE_KP_MULTIPLY: return {0x37, false};
        case SDL_SCANCODE_SPACE: return {0x39, false};
        case SDL_SCANCODE_KP_7: return {0x47, false};
        case SDL_SCANCODE_KP_8: return {0x48, false};
        case SDL_SCANCODE_KP_9: return {0x49, false};
        case SDL_SCANCODE_KP_MINUS: return {0x4A, false};
        case SDL_SCANCODE_KP_4: return {0x4B, false};
        case SDL_SCANCODE_KP_5: return {0x4C, false};
        case SDL_SCANCODE_KP_6: return {0x4D, false};
        case SDL_SCANCODE_KP_PLUS: return {0x4E, false};
        case SDL_SCANCODE_KP_1: return {0x4F, false};
        case SDL_SCANCODE_KP_2: return {0x50, false};
        case SDL_SCANCODE_KP_3: return {0x51, false};
        case SDL_SCANCODE_KP_0: return {0x52, false};
        case SDL_SCANCODE_KP_PERIOD: return {0x53, false};
        case SDL_SCANCODE_F11: return {0x57, false};
        case SDL_SCANCODE_F12: return {0x58, false};
        case SDL_SCANCODE_KP_ENTER: return {0x1C, true};
        case SDL_SCANCODE_KP_DIVIDE: return {0x35, true};
        case SDL_SCANCODE_HOME: return {0x47, true};
        case SDL_SCANCODE_UP: return {0x48, true};
        case SDL_SCANCODE_PAGEUP: return {0x49, true};
        case SDL_SCANCODE_LEFT: return {0x4B, true};
        case SDL_SCANCODE_RIGHT: return {0x4D, true};
        case SDL_SCANCODE_END: return {0x4F, true};
        case SDL_SCANCODE_DOWN: return {0x50, true};
        case SDL_SCANCODE_PAGEDOWN: return {0x51, true};
        case SDL_SCANCODE_INSERT: return {0x52, true};
        case SDL_SCANCODE_DELETE: return {0x53, true};
        default: return {0, false};
    }
}

KeyModifiers modifiersOf(std::uint16_t mod) {
    KeyModifiers m;
    m.shift = (mod & KMOD_SHIFT) != 0;
    m.ctrl = (mod & KMOD_CTRL) != 0;
    m.alt = (mod & KMOD_ALT) != 0;
    m.numLock = (mod & KMOD_NUM) != 0;
    return m;
}

std::uint8_t buttonBit(std::uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return kLeftButton;
        case SDL_BUTTON_RIGHT: return kRightButton;
        default: return 0;
    }
}

// Closing the window asks the environment to quit the way Alt-F4 does, so the
// not-saved check applies.
constexpr std::uint16_t kAltF4 = 0x6B00;

}  // namespace

SdlEventSource::SdlEventSource(GraphicsDevice& device, Presenter& presenter) : device_(device), presenter_(presenter) {
    SDL_StartTextInput();
}

void SdlEventSource::waitForInput() { waitFor(false); }

bool SdlEventSource::waitForKey() { return waitFor(true); }

bool SdlEventSource::waitFor(bool keyOnly) {
    presenter_.present(device_);
    while (keyOnly ? keys_.empty() : queuesEmpty()) {
        SDL_Event e;
        if (!SDL_WaitEvent(&e)) return false;
        handle(e);
        while (SDL_PollEvent(&e)) handle(e);
    }
    return true;
}

void SdlEventSource::pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    presenter_.presentIfDue(device_);
}

bool SdlEventSource::altHeld() const { return (SDL_GetModState() & KMOD_ALT) != 0; }

void SdlEventSource::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            pushKey(kAltF4, true);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                presenter_.present(device_);
            break;
        case SDL_KEYDOWN: {
            PhysicalKey key = physicalKeyOf(e.key.keysym.scancode);
            if (key.scan == 0) break;
            KeyModifiers mods = modifiersOf(e.key.keysym.mod);
            std::uint16_t code = biosKeyCode(key, mods);
            if (typesCharacter(key, mods)) {
                pendingTextScan_ = code >> 8;
                break;
            }
            pendingTextScan_ = -1;
            if (code != 0) pushKey(code, mods.alt);
            break;
        }
        case SDL_TEXTINPUT: {
            // Alt+X and Ctrl+X also send the letter as text; their key press was
            // already taken.
            if (SDL_GetModState() & (KMOD_CTRL | KMOD_ALT)) break;
            for (char c : utf8ToCp866(e.text.text)) {
                auto character = static_cast<std::uint8_t>(c);
                int scan = pendingTextScan_ >= 0 ? pendingTextScan_ : scanCodeForCharacter(character);
                pendingTextScan_ = -1;
                pushKey(static_cast<std::uint16_t>(scan << 8 | character));
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            int x = e.motion.x, y = e.motion.y;
            presenter_.toScreen(x, y);
            pushMouse(evMouseMove, buttons_, false, x, y);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            handleMouseButton(e, true);
            break;
        case SDL_MOUSEBUTTONUP:
            handleMouseButton(e, false);
            break;
        default:
            break;
    }
}

void SdlEventSource::handleMouseButton(const SDL_Event& e, bool down) {
    std::uint8_t bit = buttonBit(e.button.button);
    if (bit == 0) return;
    buttons_ = down ? static_cast<std::uint8_t>(buttons_ | bit) : static_cast<std::uint8_t>(buttons_ & ~bit);
    int x = e.button.x, y = e.button.y;
    presenter_.toScreen(x, y);
    // The double-click flag marks the release of the second click.
    bool doubleClick = !down && e.button.clicks == 2;
    pushMouse(down ? evMouseDown : evMouseUp, buttons_, doubleClick, x, y);
}

void SdlEventSource::pointerVisibilityChanged(bool visible) { presenter_.setPointerVisible(visible); }

}  // namespace vetlan
