/*
 * Turns SDL events into queued key codes and mouse events, and shows the framebuffer while doing
 * so. The blocking waits and the polling pump both feed events to handle, which pairs a key press
 * with the text that follows it through pendingTextScan_ and tracks held buttons in buttons_. A
 * second thread touches no queue: it watches for a termination signal and posts an SDL event, so
 * that a blocked wait wakes and checks ended again.
 */
#include "platform/sdl_event_source.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "platform/coarse_clock.h"
#include "platform/graphics_device.h"
#include "platform/key_table.h"
#include "platform/presenter.h"
#include "platform/termination_signals.h"
#include "platform/text_codec.h"

namespace vetlan {

namespace {

KeyModifiers modifiersOf(std::uint16_t mod) {
    KeyModifiers m;
    m.shift = (mod & KMOD_SHIFT) != 0;
    m.ctrl = (mod & KMOD_CTRL) != 0;
    m.alt = (mod & KMOD_ALT) != 0;
    m.numLock = (mod & KMOD_NUM) != 0;
    return m;
}

// Zero stands for a button without a bit here, such as the middle one; handleMouseButton then
// drops the event.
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
    // Without a descriptor to watch no thread starts, and stopPipe_ keeps its -1 entries, which
    // the destructor skips.
    if (TerminationSignals::wakeDescriptor() >= 0 && ::pipe2(stopPipe_, O_CLOEXEC) == 0)
        signalWatcher_ = std::thread([this] { watchForSignals(); });
}

SdlEventSource::~SdlEventSource() {
    // A watcher that already returned after a signal is still joinable; the byte then stays unread
    // and the join returns at once.
    if (signalWatcher_.joinable()) {
        const char byte = 1;
        if (::write(stopPipe_[1], &byte, 1) == 1) signalWatcher_.join();
        else signalWatcher_.detach();
    }
    for (int fd : stopPipe_)
        if (fd >= 0) ::close(fd);
}

void SdlEventSource::watchForSignals() {
    pollfd fds[2] = {{TerminationSignals::wakeDescriptor(), POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    for (;;) {
        // A signal handler can interrupt poll with EINTR, so a negative result means polling
        // again.
        if (::poll(fds, 2, -1) < 0) continue;
        // The stop pipe is checked first, so that no event is posted during destruction even if a
        // signal arrived too.
        if (fds[1].revents != 0) return;
        if (fds[0].revents != 0) {
            SDL_Event wake{};
            wake.type = SDL_USEREVENT;
            SDL_PushEvent(&wake);
            return;  // once told to end, the source stays ended
        }
    }
}

bool SdlEventSource::ended() const { return TerminationSignals::pending() != 0; }

void SdlEventSource::waitForInput() { waitFor(false); }

bool SdlEventSource::waitForKey() { return waitFor(true); }

bool SdlEventSource::waitFor(bool keyOnly) {
    // Drawing still held back by pump's frame limit must be on screen before the thread blocks.
    presenter_.present(device_);
    // With keyOnly, mouse events are queued but do not end the wait. A key already queued ends it
    // without asking SDL.
    while ((keyOnly ? keys_.empty() : queuesEmpty()) && !ended()) {
        SDL_Event e;
        if (!SDL_WaitEvent(&e)) return false;
        handle(e);
        while (SDL_PollEvent(&e)) handle(e);
    }
    return !ended();
}

// A run polls on every turn; asking the window system more than once a clock
// tick (a few milliseconds) would cost more than the turn, and nobody types
// that fast.
void SdlEventSource::pump() {
    const std::uint32_t now = coarseMilliseconds();
    if (now != lastPoll_) {
        lastPoll_ = now;
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
    }
    // Outside the tick check, as a frame can fall due on a call that polls nothing.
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
                presenter_.refresh(device_);
            break;
        case SDL_KEYDOWN: {
            // SDL's scan codes are the keys' USB HID usages.
            PhysicalKey key = physicalKeyOfUsage(e.key.keysym.scancode);
            if (key.scan == 0) break;
            KeyModifiers mods = modifiersOf(e.key.keysym.mod);
            std::uint16_t code = biosKeyCode(key, mods);
            if (typesCharacter(key, mods)) {
                // A code of 0x1E61 leaves 0x1E here; if the layout then sends text byte 0xE4, the
                // queued key is 0x1EE4.
                pendingTextScan_ = code >> 8;
                break;
            }
            // A key that types nothing clears the scan code, or later text would take it from the
            // wrong key.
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
                // Only the first character of a text can use the pending scan code; the rest look
                // theirs up.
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
    // Updated before the push, so the event carries the state after the change: releasing left
    // while right is held reports right alone.
    buttons_ = down ? static_cast<std::uint8_t>(buttons_ | bit) : static_cast<std::uint8_t>(buttons_ & ~bit);
    int x = e.button.x, y = e.button.y;
    presenter_.toScreen(x, y);
    // The double-click flag marks the release of the second click.
    bool doubleClick = !down && e.button.clicks == 2;
    pushMouse(down ? evMouseDown : evMouseUp, buttons_, doubleClick, x, y);
}

void SdlEventSource::pointerVisibilityChanged(bool visible) { presenter_.setPointerVisible(visible); }

}  // namespace vetlan
