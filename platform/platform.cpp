#include "platform/platform.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "platform/scripted_event_source.h"
#include "platform/sdl_event_source.h"

namespace vetlan {

std::unique_ptr<Platform> Platform::create(const PlatformOptions& options, std::string& error) {
    std::unique_ptr<Platform> p(new Platform());
    p->headless_ = options.headless;
    if (options.headless) {
        p->presenter_ = std::make_unique<HeadlessPresenter>();
    } else {
        // Events and timers first; video starts when the screen is opened, so a
        // machine without a display fails there with the device's own message.
        p->sdlStarted_ = SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0;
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
