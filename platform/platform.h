#pragma once
// Everything the old PC gave a program, in one object: the graphics device with
// its presenter, the keyboard and mouse, the memory budget, the clock and the
// random numbers. The application owns exactly one.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/event_source.h"
#include "platform/graphics_device.h"
#include "platform/memory_budget.h"
#include "platform/presenter.h"
#include "platform/random_generator.h"

namespace vetlan {

class ScriptedEventSource;
class WindowSystem;

struct PlatformOptions {
    bool headless = false;   // no window: the framebuffer only
    int scale = 2;           // window pixels per screen pixel
    std::string scriptPath;  // drive the input from this script (UTF-8 path); empty: the keyboard
    // How the program runs without a display, for the message when none opens.
    std::string withoutDisplay = "--headless with --script=FILE";
    bool catchTermination = false;  // SIGTERM, SIGINT, SIGHUP end the environment through its own code
    Pixels pixels = Pixels::kept;   // unseen: nothing ever looks at the screen (a batch run)
};

class Platform {
public:
    // Builds the platform; null with a message when the script cannot be read, or
    // when a window is wanted and no display can show one.
    static std::unique_ptr<Platform> create(const PlatformOptions& options, std::string& error);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    GraphicsDevice& graphics() { return *graphics_; }
    EventSource& events() { return *events_; }
    Presenter& presenter() { return *presenter_; }
    MemoryBudget& memory() { return memory_; }
    RandomGenerator& random() { return random_; }
    // The script source when input comes from a script, else null.
    ScriptedEventSource* script() { return script_; }
    bool headless() const { return headless_; }

    // The console's millisecond delay; the window stays alive meanwhile.
    void delay(int milliseconds);
    // Milliseconds since some fixed point.
    std::uint32_t ticks() const;

private:
    Platform() = default;

    bool headless_ = true;
    std::unique_ptr<WindowSystem> window_;  // loaded only when there is a window
    std::unique_ptr<Presenter> presenter_;
    std::unique_ptr<GraphicsDevice> graphics_;
    std::unique_ptr<EventSource> events_;
    ScriptedEventSource* script_ = nullptr;
    MemoryBudget memory_;
    RandomGenerator random_;
};

}  // namespace vetlan
