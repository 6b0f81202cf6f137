#include "platform/platform.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "platform/scripted_event_source.h"
#include "platform/sdl_event_source.h"
#include "platform/termination_signals.h"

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

}  // namespace

std::unique_ptr<Platform> Platform::create(const PlatformOptions& options, std::string& error) {
    std::unique_ptr<Platform> p(new Platform());
    p->headless_ = options.headless;
    if (options.catchTermination) {
        // The environment's own handlers, not SDL's, which would turn a signal
        // into a close of the window.
        TerminationSignals::install();
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    } else {
        TerminationSignals::ignoreFileSizeSignal();
        TerminationSignals::reset();
    }
    if (options.headless) {
        p->presenter_ = std::make_unique<HeadlessPresenter>();
    } else {
        // Events and timers, then the video a window needs, before anything is
        // read or drawn.
        p->sdlStarted_ = SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0;
        if (!startVisibleVideo(options.withoutDisplay, error)) return nullptr;
        p->presenter_ = createSdlPresenter(options.scale);
    }
    p->graphics_ = std::make_unique<GraphicsDevice>(p->presenter_.get());

    if (!options.scriptPath.empty() || options.headless) {
        auto script = std::make_unique<ScriptedEventSource>(*p->graphics_, p->presenter_.get());
        if (!options.scriptPath.empty() && !script->loadFile(options.scriptPath, error)) return nullptr;
        p->script_ = script.get();
        p->events_ = std::move(script);
    } else {
        p->events_ = std::make_unique<SdlEventSource>(*p->graphics_, *p->presenter_);
    }
    p->random_.seedFromClock();
    return p;
}

Platform::~Platform() {
    events_.reset();
    graphics_.reset();
    presenter_.reset();
    if (sdlStarted_) SDL_Quit();
}

void Platform::delay(int milliseconds) {
    if (milliseconds <= 0) return;
    if (headless_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return;
    }
    std::uint32_t until = SDL_GetTicks() + static_cast<std::uint32_t>(milliseconds);
    while (static_cast<std::int32_t>(until - SDL_GetTicks()) > 0) {
        events_->pump();
        SDL_Delay(std::min<std::uint32_t>(5, until - SDL_GetTicks()));
    }
}

std::uint32_t Platform::ticks() const {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace vetlan
