// The platform inside a web page: the canvas presenter and the page's events in
// place of SDL's window, the browser's clock, and delays that give the browser
// control while they last. Headless and scripted runs work as on the desktop.

#include <emscripten.h>

#include "platform/platform.h"
#include "platform/scripted_event_source.h"
#include "platform/web_event_source.h"

namespace vetlan {

std::unique_ptr<Platform> Platform::create(const PlatformOptions& options, std::string& error) {
    std::unique_ptr<Platform> p(new Platform());
    p->headless_ = options.headless;
    p->sdlStarted_ = false;  // a page has no SDL to start or stop
    p->presenter_ = options.headless ? std::unique_ptr<Presenter>(std::make_unique<HeadlessPresenter>()) : createWebPresenter();
    p->graphics_ = std::make_unique<GraphicsDevice>(p->presenter_.get());

    if (!options.scriptPath.empty() || options.headless) {
        auto script = std::make_unique<ScriptedEventSource>(*p->graphics_, p->presenter_.get());
        if (!options.scriptPath.empty() && !script->loadFile(options.scriptPath, error)) return nullptr;
        p->script_ = script.get();
        p->events_ = std::move(script);
    } else {
        p->events_ = std::make_unique<WebEventSource>(*p->graphics_, *p->presenter_);
    }
    p->random_.seedFromClock();
    return p;
}

Platform::~Platform() {
    events_.reset();
    graphics_.reset();
    presenter_.reset();
}

void Platform::delay(int milliseconds) {
    if (milliseconds <= 0) return;
    // The screen as it is now stays up while the browser has control.
    if (!headless_) presenter_->present(*graphics_);
    emscripten_sleep(static_cast<unsigned>(milliseconds));
}

std::uint32_t Platform::ticks() const { return static_cast<std::uint32_t>(emscripten_get_now()); }

}  // namespace vetlan
