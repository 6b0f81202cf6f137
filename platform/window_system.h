#pragma once
// What only a real window needs: the window's presenter, its keyboard and mouse,
// and a delay that keeps the window answering. It is built as a module of its
// own and loaded when a window is asked for, so that batch runs and headless
// scripts never load the windowing libraries and start as fast as a plain
// program.

#include <memory>
#include <string>

namespace vetlan {

class EventSource;
class GraphicsDevice;
class Presenter;

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // Starts the window system and its video on a driver that shows a window
    // to a person, leaving the termination signals to the program's own
    // handlers when `leaveSignals`; false with `error` naming `withoutDisplay`,
    // the way to run without a display, when none opens.
    virtual bool start(bool leaveSignals, const std::string& withoutDisplay, std::string& error) = 0;
    // A window `scale` times the mode's size; its open fails when no display can be had.
    virtual std::unique_ptr<Presenter> createPresenter(int scale) = 0;
    // The window's keyboard and mouse.
    virtual std::unique_ptr<EventSource> createEventSource(GraphicsDevice& device, Presenter& presenter) = 0;
    // Waits `milliseconds` while the window goes on answering.
    virtual void delay(int milliseconds, EventSource& events) = 0;

    // Loads the module where loadModule looks for it; null with `error`
    // saying why when it cannot be loaded.
    static std::unique_ptr<WindowSystem> load(std::string& error);
};

// The SDL2 window system; the module hands out one of these.
std::unique_ptr<WindowSystem> createSdlWindowSystem();

}  // namespace vetlan

// The module's one entry point, looked up by name once it is loaded.
extern "C" vetlan::WindowSystem* vetlan_create_window_system();
