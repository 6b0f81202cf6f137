#pragma once
// Shows the framebuffer to a person (a window) or to nobody (headless: the
// framebuffer is all there is, for tests and batch runs).

#include <functional>
#include <memory>
#include <string_view>

namespace vetlan {

class GraphicsDevice;

class Presenter {
public:
    virtual ~Presenter() = default;
    // Opens the output for a mode of this size; false when no window can be had.
    virtual bool open(int width, int height) = 0;
    virtual void close() = 0;
    // Shows what changed in the framebuffer now.
    virtual void present(GraphicsDevice& device) = 0;
    // Shows the whole framebuffer again: the window was uncovered or resized.
    virtual void refresh(GraphicsDevice& device) { present(device); }
    // Shows the framebuffer when a display refresh has passed since the last
    // present; a run calls this as often as it likes.
    virtual void presentIfDue(GraphicsDevice& device) = 0;
    // A display refresh has passed since the last present: what a fast run
    // paints only once a frame is worth painting now. Nobody watches headless.
    virtual bool frameDue() const { return false; }
    // The mouse pointer: shown only while the environment waits for input.
    virtual void setPointerVisible(bool visible) = 0;
    // Converts a position in the output's own units to screen pixels.
    virtual void toScreen(int& x, int& y) const = 0;
    // Whether the text being edited has changes no file holds yet, for outputs
    // that can be left without asking the environment (a page can be closed).
    virtual void showUnsavedWork(bool) {}

    // Paints into the framebuffer, just before a frame is shown, what a run
    // holds back from it. A frame can be shown between any two steps of a run,
    // even in the middle of a window's drawing: the painting leaves the drawing
    // state as it found it.
    void setBeforeFrame(std::function<void()> paint) { beforeFrame_ = std::move(paint); }

protected:
    void paintBeforeFrame() const {
        if (beforeFrame_) beforeFrame_();
    }

private:
    std::function<void()> beforeFrame_;
};

class HeadlessPresenter final : public Presenter {
public:
    bool open(int, int) override { return true; }
    void close() override {}
    void present(GraphicsDevice&) override {
        paintBeforeFrame();
        ++presents_;
    }
    void presentIfDue(GraphicsDevice&) override {}
    void setPointerVisible(bool visible) override { pointerVisible_ = visible; }
    void toScreen(int&, int&) const override {}

    int presentCount() const { return presents_; }
    bool pointerVisible() const { return pointerVisible_; }

private:
    int presents_ = 0;
    bool pointerVisible_ = false;
};

// An SDL2 window with integer scaling (`scale` times the mode, resizable, the
// aspect kept). Its open fails when SDL cannot start video.
std::unique_ptr<Presenter> createSdlPresenter(int scale);

// SDL's video drivers that open no window a person can see (off-screen, dummy).
bool sdlDriverShowsNothing(std::string_view driver);

// A canvas of the web page, scaled by the page to fit the browser's window.
std::unique_ptr<Presenter> createWebPresenter();

}  // namespace vetlan
