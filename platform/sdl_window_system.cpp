// The SDL2 window system: SDL's events and timers started for the window's
// lifetime, the SDL presenter and event source, and the delay that pumps them.

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/event_source.h"
#include "platform/presenter.h"
#include "platform/sdl_event_source.h"
#include "platform/window_system.h"

namespace vetlan {

namespace {

bool variableSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

std::string describeVariable(const char* name) {
    return variableSet(name) ? std::string(name) + "=" + std::getenv(name) : std::string(name) + " is not set";
}

// Starts SDL's video on a driver that shows a window to a person. Left to
// itself SDL falls back to its off-screen driver when no display answers, and
// the environment would wait in a window nobody sees; a driver named in
// SDL_VIDEODRIVER (CI's dummy) is the user's choice and starts with the screen
// as before. Wayland is tried only where WAYLAND_DISPLAY names a compositor:
// elsewhere its library prints a complaint of its own.
bool startVisibleVideo(const std::string& withoutDisplay, std::string& error) {
    if (variableSet("SDL_VIDEODRIVER")) return true;
    std::string candidates;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string_view name = SDL_GetVideoDriver(i);
        if (sdlDriverShowsNothing(name) || (name == "wayland" && !variableSet("WAYLAND_DISPLAY"))) continue;
        if (!candidates.empty()) candidates += ',';
        candidates += name;
    }
    if (!candidates.empty()) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, candidates.c_str());
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            const char* driver = SDL_GetCurrentVideoDriver();
            if (driver != nullptr && !sdlDriverShowsNothing(driver)) return true;
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    error = "no display could be opened (" + describeVariable("DISPLAY") + ", " + describeVariable("WAYLAND_DISPLAY") +
            "); " + withoutDisplay + " works without one";
    return false;
}

class SdlWindowSystem final : public WindowSystem {
public:
    SdlWindowSystem() = default;
    ~SdlWindowSystem() override {
        if (started_) SDL_Quit();
    }
    SdlWindowSystem(const SdlWindowSystem&) = delete;
    SdlWindowSystem& operator=(const SdlWindowSystem&) = delete;

    // Events and timers, then the video.
    bool start(bool leaveSignals, const std::string& withoutDisplay, std::string& error) override {
        // SDL's own handlers would turn a signal into a close of the window.
        if (leaveSignals) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        started_ = SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0;
        return startVisibleVideo(withoutDisplay, error);
    }

    std::unique_ptr<Presenter> createPresenter(int scale) override { return createSdlPresenter(scale); }

    std::unique_ptr<EventSource> createEventSource(GraphicsDevice& device, Presenter& presenter) override {
        return std::make_unique<SdlEventSource>(device, presenter);
    }

    void delay(int milliseconds, EventSource& events) override {
        std::uint32_t until = SDL_GetTicks() + static_cast<std::uint32_t>(milliseconds);
        while (static_cast<std::int32_t>(until - SDL_GetTicks()) > 0) {
            events.pump();
            SDL_Delay(std::min<std::uint32_t>(5, until - SDL_GetTicks()));
        }
    }

private:
    bool started_ = false;
};

}  // namespace

std::unique_ptr<WindowSystem> createSdlWindowSystem() { return std::make_unique<SdlWindowSystem>(); }

}  // namespace vetlan
