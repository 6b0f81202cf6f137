#pragma once
// The keyboard and the mouse as the environment reads them: a keyboard buffer of
// key codes (scan code x 256 + character) and a queue of mouse events, each read
// without blocking, and one blocking wait that uses no CPU. Two sources: SDL2 and
// a scripted queue for tests and --script.

#include <cstdint>
#include <deque>
#include <memory>

#include "platform/event.h"

namespace vetlan {

class GraphicsDevice;
class Presenter;

struct MouseState {
    std::uint8_t buttons = 0;  // kLeftButton | kRightButton
    int x = 0;                 // screen pixels
    int y = 0;
};

class EventSource {
public:
    virtual ~EventSource() = default;

    // Blocks until a key or a mouse event is waiting (or the source has ended),
    // presenting the screen first.
    virtual void waitForInput() = 0;
    // Blocks until a key is waiting, leaving mouse events queued for later;
    // false when no key can come any more.
    virtual bool waitForKey() = 0;
    // Takes in what the outside world has sent, without blocking, and shows the
    // screen when a display refresh has passed (a run's polls call this).
    virtual void pump() = 0;
    // Like pump, while the environment waits for input without blocking (an
    // animation lasting until a key): a script may go on past its idle here.
    virtual void pumpAtRest() { pump(); }
    // True once the source can give nothing more (the script is over, the window
    // was destroyed without a way to ask).
    virtual bool ended() const = 0;

    // Fetches the next mouse event (kind evNothing when none).
    bool getMouseEvent(Event& out);
    // Fetches the next key as an evKeyDown event (kind evNothing when none).
    bool getKeyEvent(Event& out);
    // The console's key-waiting test and key read (readKey blocks).
    bool keyPressed();
    std::uint16_t readKey();

    // The keyboard's shift state: Alt held down. Sources without a live keyboard
    // report the Alt of the key fetched last.
    virtual bool altHeld() const { return lastKeyAlt_; }
    MouseState mouseState() const { return mouse_; }

    // The mouse pointer, counted like the old mouse driver's: each hide needs a
    // show before the pointer appears again.
    void showMouse();
    void hideMouse();
    bool mouseVisible() const { return hideCount_ == 0; }

    // What the sources feed.
    void pushKey(std::uint16_t keyCode, bool alt = false);
    void pushMouse(std::uint16_t kind, std::uint8_t buttons, bool doubleClick, int x, int y);

protected:
    virtual void pointerVisibilityChanged(bool visible) = 0;

    struct QueuedKey {
        std::uint16_t code;  // scan code x 256 + character
        bool alt;            // Alt was held when it was pressed
    };
    std::deque<QueuedKey> keys_;  // the keyboard buffer
    std::deque<Event> mouseEvents_;
    MouseState mouse_;
    int hideCount_ = 1;  // the pointer starts hidden
    bool lastKeyAlt_ = false;
};

}  // namespace vetlan
