// The platform inside a web page: the canvas presenter and the page's events in
// place of SDL's window, the browser's clock, and delays that give the browser
// control while they last. Headless and scripted runs work as on the desktop.

#include <emscripten.h>

#include "platform/platform.h"
#include "platform/scripted_event_source.h"
#include "platform/web_event_source.h"
#include "platform/window_system.h"

// How long to sleep for a delay of this many milliseconds (web/page.js).
EM_JS(int, vetlan_delay_due, (int milliseconds), { return Module.vetlanPage.delayDue(milliseconds); });

namespace vetlan {

std::unique_ptr<Platform> Platform::create(const PlatformOptions& options, std::string& error) {
    std::unique_ptr<Platform> p(new Platform());
    p->headless_ = options.headless;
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

// A browser's timers fire no sooner than some milliseconds, so short delays
// (the palette pulse waits 1 ms at a time) are added up by the page and slept
// together once they are worth a timer: a fade takes as long as on a desktop.
void Platform::delay(int milliseconds) {
    if (milliseconds <= 0) return;
    const int due = vetlan_delay_due(milliseconds);
    if (due <= 0) return;
    // The screen as it is now stays up while the browser has control.
    if (!headless_) presenter_->present(*graphics_);
    emscripten_sleep(static_cast<unsigned>(due));
}

std::uint32_t Platform::ticks() const { return static_cast<std::uint32_t>(emscripten_get_now()); }

}  // namespace vetlan
