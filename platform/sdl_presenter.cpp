// The framebuffer in an SDL2 window: opened at a whole multiple of the mode's
// size that fits the display, scaled to whatever size the window is given with
// its aspect kept, with the colours of the DAC.

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/graphics_device.h"
#include "platform/presenter.h"

namespace vetlan {

namespace {

// 640x200 pixels were twice as tall as wide on the screens they were made for;
// 320x200 ones nearly square.
int rowRepeatOf(int width, int height) { return width >= 3 * height ? 2 : 1; }

// Where a window of a given scale opens: the largest scale up to the one asked
// for whose window fits the usable area of the first display, centred there.
struct WindowPlace {
    int scale;
    SDL_Rect area;  // the window's position and size in desktop units
};

WindowPlace placeWindow(int pictureW, int pictureH, int asked) {
    SDL_Rect usable{};
    // A driver without a screen has only a made-up display to fit.
    const char* driver = SDL_GetCurrentVideoDriver();
    if ((driver != nullptr && sdlDriverShowsNothing(driver)) || SDL_GetDisplayUsableBounds(0, &usable) != 0 ||
        usable.w <= 0 || usable.h <= 0)
        return {asked, {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, pictureW * asked, pictureH * asked}};
    int scale = asked;
    while (scale > 1 && (pictureW * scale > usable.w || pictureH * scale > usable.h)) --scale;
    if (scale < asked)
        std::fprintf(stderr, "--scale=%d does not fit the display's %dx%d pixels; the window opens at --scale=%d\n",
                     asked, usable.w, usable.h, scale);
    const int w = pictureW * scale, h = pictureH * scale;
    // A display smaller than the mode itself gets the window at its corner, so
    // the banner and the menu bar stay in sight.
    return {scale, {usable.x + std::max(0, (usable.w - w) / 2), usable.y + std::max(0, (usable.h - h) / 2), w, h}};
}

class SdlPresenter final : public Presenter {
public:
    explicit SdlPresenter(int scale) : scale_(std::clamp(scale, 1, 8)) {}
    ~SdlPresenter() override { close(); }

    bool open(int width, int height) override {
        close();
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        width_ = width;
        height_ = height;
        rowRepeat_ = rowRepeatOf(width, height);
        const WindowPlace place = placeWindow(width, height * rowRepeat_, scale_);
        window_ = SDL_CreateWindow("Vetlan", place.area.x, place.area.y, place.area.w, place.area.h,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) return false;
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            close();
            return false;
        }
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!texture_) {
            close();
            return false;
        }
        SDL_SetWindowMinimumSize(window_, width, height * rowRepeat_);
        pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        needFullUpload_ = true;
        frameLost_ = true;
        return true;
    }

    void close() override {
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        texture_ = nullptr;
        renderer_ = nullptr;
        window_ = nullptr;
    }

    void present(GraphicsDevice& device) override {
        if (!renderer_) return;
        lastPresent_ = SDL_GetTicks();
        // Nothing changed: the window shows the framebuffer already, and sending
        // the same frame again would cost a whole repaint of the window.
        if (!upload(device) && !frameLost_) return;
        frameLost_ = false;
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_Rect dest = destination();
        SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
        SDL_RenderPresent(renderer_);
    }

    void presentIfDue(GraphicsDevice& device) override {
        // One frame per display refresh at most, however fast a run goes.
        if (frameDue()) present(device);
    }

    void refresh(GraphicsDevice& device) override {
        frameLost_ = true;
        present(device);
    }

    bool frameDue() const override { return SDL_GetTicks() - lastPresent_ >= kFrameMs; }

    void setPointerVisible(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

    void toScreen(int& x, int& y) const override {
        if (!renderer_) return;
        SDL_Rect dest = destination();
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(renderer_, &outW, &outH);
        int winW = 0, winH = 0;
        SDL_GetWindowSize(window_, &winW, &winH);
        // Mouse positions come in window units; high-density screens have more pixels.
        if (winW > 0 && winH > 0) {
            x = x * outW / winW;
            y = y * outH / winH;
        }
        x = std::clamp((x - dest.x) * width_ / std::max(dest.w, 1), 0, width_ - 1);
        y = std::clamp((y - dest.y) * height_ / std::max(dest.h, 1), 0, height_ - 1);
    }

private:
    static constexpr std::uint32_t kFrameMs = 16;

    // The whole picture as large as the window allows with its aspect kept;
    // bands fill the rest. A window of a whole multiple shows whole pixels.
    SDL_Rect destination() const {
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(renderer_, &outW, &outH);
        const int pictureH = height_ * rowRepeat_;
        int w = std::max(outW, 1), h = static_cast<int>(static_cast<long long>(w) * pictureH / width_);
        if (h > outH) {
            h = std::max(outH, 1);
            w = static_cast<int>(static_cast<long long>(h) * width_ / pictureH);
        }
        return {(outW - w) / 2, (outH - h) / 2, w, h};
    }

    // Converts the changed part of the framebuffer through the palette; a palette
    // change repaints everything.
    // False when nothing changed.
    bool upload(GraphicsDevice& device) {
        DirtyRect d = device.takeDirty();
        if (device.takePaletteChanged() || needFullUpload_) {
            d = {0, 0, width_ - 1, height_ - 1};
            needFullUpload_ = false;
        }
        if (d.empty()) return false;
        std::uint32_t colours[256];
        for (int c = 0; c < 256; ++c) {
            Rgb rgb = device.presentedColour(c);
            colours[c] = 0xFF000000u | static_cast<std::uint32_t>(rgb.r) << 16 | static_cast<std::uint32_t>(rgb.g) << 8 | rgb.b;
        }
        const std::uint8_t* src = device.pixels();
        for (int y = d.y1; y <= d.y2; ++y)
            for (int x = d.x1; x <= d.x2; ++x) {
                std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
                pixels_[i] = colours[src[i]];
            }
        SDL_Rect area{d.x1, d.y1, d.x2 - d.x1 + 1, d.y2 - d.y1 + 1};
        const std::uint32_t* first = &pixels_[static_cast<std::size_t>(d.y1) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(d.x1)];
        SDL_UpdateTexture(texture_, &area, first, width_ * 4);
        return true;
    }

    int scale_;
    int width_ = 0;
    int height_ = 0;
    int rowRepeat_ = 1;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::vector<std::uint32_t> pixels_;
    bool needFullUpload_ = true;
    bool frameLost_ = true;  // the window's contents must be sent again, changed or not
    std::uint32_t lastPresent_ = 0;
};

}  // namespace

std::unique_ptr<Presenter> createSdlPresenter(int scale) { return std::make_unique<SdlPresenter>(scale); }

bool sdlDriverShowsNothing(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

}  // namespace vetlan
