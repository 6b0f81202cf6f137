// The framebuffer in the web page's canvas: the canvas has the mode's own size
// and the page scales it by a whole number with crisp pixels; each present
// copies only the changed area, through the DAC, as RGBA.

#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "platform/graphics_device.h"
#include "platform/presenter.h"

// The page's side (web/page.js).
EM_JS(void, vetlan_canvas_open, (int width, int height, int rowRepeat), { Module.vetlanPage.openCanvas(width, height, rowRepeat); });
EM_JS(void, vetlan_canvas_close, (), { Module.vetlanPage.closeCanvas(); });
EM_JS(void, vetlan_canvas_put, (const void* rgba, int width, int height, int x, int y, int w, int h),
      { Module.vetlanPage.putPixels(rgba, width, height, x, y, w, h); });
EM_JS(void, vetlan_canvas_pointer, (int visible), { Module.vetlanPage.showPointer(visible !== 0); });
EM_JS(void, vetlan_page_unsaved, (int unsaved), { Module.vetlanPage.unsavedWork = unsaved !== 0; });

namespace vetlan {

namespace {

// 640x200 pixels were twice as tall as wide on the screens they were made for.
int rowRepeatOf(int width, int height) { return width >= 3 * height ? 2 : 1; }

class WebPresenter final : public Presenter {
public:
    bool open(int width, int height) override {
        width_ = width;
        height_ = height;
        pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFF000000u);
        vetlan_canvas_open(width, height, rowRepeatOf(width, height));
        needFullUpload_ = true;
        return true;
    }

    void close() override {
        if (width_ == 0) return;
        width_ = height_ = 0;
        vetlan_canvas_close();
    }

    void present(GraphicsDevice& device) override {
        lastPresent_ = emscripten_get_now();
        if (width_ == 0) return;
        paintBeforeFrame();
        DirtyRect d = device.takeDirty();
        if (device.takePaletteChanged() || needFullUpload_) {
            d = {0, 0, width_ - 1, height_ - 1};
            needFullUpload_ = false;
        }
        if (d.empty()) return;
        convert(device, d);
        vetlan_canvas_put(pixels_.data(), width_, height_, d.x1, d.y1, d.x2 - d.x1 + 1, d.y2 - d.y1 + 1);
    }

    void presentIfDue(GraphicsDevice& device) override {
        // One frame per display refresh at most, however fast a run goes.
        if (emscripten_get_now() - lastPresent_ >= kFrameMs) present(device);
    }

    void setPointerVisible(bool visible) override { vetlan_canvas_pointer(visible ? 1 : 0); }

    // The page reports mouse positions in canvas pixels, which are screen pixels.
    void toScreen(int&, int&) const override {}

    void showUnsavedWork(bool unsaved) override { vetlan_page_unsaved(unsaved ? 1 : 0); }

private:
    static constexpr double kFrameMs = 16;

    // The changed area through the palette, as the canvas's RGBA bytes (red first).
    void convert(GraphicsDevice& device, const DirtyRect& d) {
        std::uint32_t colours[256];
        for (int c = 0; c < 256; ++c) {
            const Rgb rgb = device.presentedColour(c);
            colours[c] = 0xFF000000u | static_cast<std::uint32_t>(rgb.b) << 16 | static_cast<std::uint32_t>(rgb.g) << 8 | rgb.r;
        }
        const std::uint8_t* src = device.pixels();
        for (int y = d.y1; y <= d.y2; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
            for (int x = d.x1; x <= d.x2; ++x) pixels_[row + static_cast<std::size_t>(x)] = colours[src[row + static_cast<std::size_t>(x)]];
        }
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
    bool needFullUpload_ = true;
    double lastPresent_ = 0;
};

}  // namespace

std::unique_ptr<Presenter> createWebPresenter() { return std::make_unique<WebPresenter>(); }

}  // namespace vetlan
