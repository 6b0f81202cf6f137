/*
 * Builds the presenter, graphics device, input source and random seed in order of dependency, and
 * takes the objects apart in reverse. The graphics device is given the presenter, and the event
 * source is given both, so neither order can be changed alone. A headless run has no window
 * system, so delay sleeps there instead of handing the wait to the window.
 */
#include "platform/platform.h"

#include <chrono>
#include <thread>

#include "platform/scripted_event_source.h"
#include "platform/termination_signals.h"
#include "platform/window_system.h"

namespace vetlan {

std::unique_ptr<Platform> Platform::create(const PlatformOptions& options, std::string& error) {
    std::unique_ptr<Platform> p(new Platform());
    p->headless_ = options.headless;
    if (options.catchTermination) {
        // The environment's own handlers; a window system leaves the signals to them.
        TerminationSignals::install();
    } else {
        TerminationSignals::ignoreFileSizeSignal();
        TerminationSignals::reset();
    }
    if (options.headless) {
        p->presenter_ = std::make_unique<HeadlessPresenter>();
    } else {
        // The window system and its video, before anything is read or drawn.
        p->window_ = WindowSystem::load(error);
        if (!p->window_ || !p->window_->start(options.catchTermination, options.withoutDisplay, error)) return nullptr;
        p->presenter_ = p->window_->createPresenter(options.scale);
    }
    p->graphics_ = std::make_unique<GraphicsDevice>(p->presenter_.get(), options.pixels);

    if (!options.scriptPath.empty() || options.headless) {
        // A headless run without a script gets this source too, with no commands in it, so ended()
        // is true from the start.
        auto script = std::make_unique<ScriptedEventSource>(*p->graphics_, p->presenter_.get());
        if (!options.scriptPath.empty() && !script->loadFile(options.scriptPath, error)) return nullptr;
        // script_ only borrows the object; it is read here because the move on the next line
        // leaves script empty.
        p->script_ = script.get();
        p->events_ = std::move(script);
    } else {
        p->events_ = p->window_->createEventSource(*p->graphics_, *p->presenter_);
    }
    p->random_.seedFromClock();
    return p;
}

Platform::~Platform() {
    events_.reset();
    graphics_.reset();
    presenter_.reset();
    window_.reset();
}

void Platform::delay(int milliseconds) {
    if (milliseconds <= 0) return;
    if (headless_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return;
    }
    window_->delay(milliseconds, *events_);
}

std::uint32_t Platform::ticks() const {
    using namespace std::chrono;
    // The cast wraps after 2^32 ms, about 49.7 days, so two readings are compared by unsigned
    // subtraction.
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace vetlan
