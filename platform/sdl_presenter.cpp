// The framebuffer in an SDL2 window: opened at a whole multiple of the mode's
// size that fits the display, scaled to whatever size the window is given with
// its aspect kept, with the colours of the DAC.

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/coarse_clock.h"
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
        if (renderer_ && drawsInSoftware(renderer_)) {
            // Without a GPU every frame would repaint the whole window; the
            // window's own surface takes only the changed rectangles.
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
            // Left to itself SDL would put the surface on a renderer of its own.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            SDL_Surface* surface = SDL_GetWindowSurface(window_);
            if (surface && surface->format->BytesPerPixel == 4) {
                onSurface_ = true;
                SDL_SetWindowMinimumSize(window_, width, height * rowRepeat_);
                needFullUpload_ = true;
                frameLost_ = true;
                return true;
            }
        }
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
        onSurface_ = false;
    }

    void present(GraphicsDevice& device) override {
        paintBeforeFrame();
        if (onSurface_) {
            lastPresent_ = coarseMilliseconds();
            presentOnSurface(device);
            return;
        }
        if (!renderer_) return;
        lastPresent_ = coarseMilliseconds();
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

    bool frameDue() const override { return coarseMilliseconds() - lastPresent_ >= kFrameMs; }

    void setPointerVisible(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

    void toScreen(int& x, int& y) const override {
        if (!renderer_ && !onSurface_) return;
        SDL_Rect dest = destination();
        int outW = 0, outH = 0;
        outputSize(outW, outH);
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
        outputSize(outW, outH);
        const int pictureH = height_ * rowRepeat_;
        int w = std::max(outW, 1), h = static_cast<int>(static_cast<long long>(w) * pictureH / width_);
        if (h > outH) {
            h = std::max(outH, 1);
            w = static_cast<int>(static_cast<long long>(h) * width_ / pictureH);
        }
        return {(outW - w) / 2, (outH - h) / 2, w, h};
    }

    // The pixels the picture is drawn into: the renderer's, or the window surface's.
    void outputSize(int& w, int& h) const {
        if (renderer_) {
            SDL_GetRendererOutputSize(renderer_, &w, &h);
            return;
        }
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        w = surface ? surface->w : 0;
        h = surface ? surface->h : 0;
    }

    // A renderer whose drawing the processor does: SDL's own, or OpenGL
    // carried out by a software rasteriser.
    static bool drawsInSoftware(SDL_Renderer* renderer) {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
        if (info.flags & SDL_RENDERER_SOFTWARE) return true;
        if (std::string_view(info.name).substr(0, 6) != "opengl") return false;
        using GetString = const unsigned char* (*)(unsigned);
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        constexpr unsigned kGlRenderer = 0x1F01;
        const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
        if (!name) return false;
        const std::string_view text(reinterpret_cast<const char*>(name));
        return text.find("llvmpipe") != std::string_view::npos || text.find("softpipe") != std::string_view::npos ||
               text.find("Software") != std::string_view::npos;
    }

    // The changed part of the framebuffer; a palette change or a new output
    // repaints everything.
    DirtyRect changedArea(GraphicsDevice& device) {
        DirtyRect d = device.takeDirty();
        if (device.takePaletteChanged() || needFullUpload_) {
            d = {0, 0, width_ - 1, height_ - 1};
            needFullUpload_ = false;
        }
        return d;
    }

    // The DAC's colours as the output's 32-bit pixels.
    template <typename Map>
    static void paletteOf(GraphicsDevice& device, std::uint32_t (&colours)[256], Map map) {
        for (int c = 0; c < 256; ++c) {
            Rgb rgb = device.presentedColour(c);
            colours[c] = map(rgb);
        }
    }

    // The changed rectangle, scaled as the renderer would scale it, written into
    // the window surface and sent alone.
    void presentOnSurface(GraphicsDevice& device) {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (!surface || surface->format->BytesPerPixel != 4) return;
        if (surface != lastSurface_ || surface->w != lastSurfaceW_ || surface->h != lastSurfaceH_) {
            lastSurface_ = surface;
            lastSurfaceW_ = surface->w;
            lastSurfaceH_ = surface->h;
            frameLost_ = true;
        }
        DirtyRect d = changedArea(device);
        if (frameLost_) {
            d = {0, 0, width_ - 1, height_ - 1};
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        }
        if (d.empty()) return;
        std::uint32_t colours[256];
        paletteOf(device, colours, [surface](Rgb rgb) { return SDL_MapRGB(surface->format, rgb.r, rgb.g, rgb.b); });
        const SDL_Rect dest = destination();
        const int pictureH = height_ * rowRepeat_;
        // Each output pixel shows the source pixel under its centre, as the
        // renderer's nearest scaling does; these are the first output pixels
        // of a source pixel, and the source pixel of an output one.
        auto firstOut = [](int source, int outSize, int sourceSize) {
            const long long twice = 2LL * source * outSize - sourceSize;
            return twice <= 0 ? 0 : static_cast<int>((twice + 2LL * sourceSize - 1) / (2LL * sourceSize));
        };
        auto sourceOf = [](int out, int outSize, int sourceSize) {
            return static_cast<int>((2LL * out + 1) * sourceSize / (2LL * outSize));
        };
        const int x0 = firstOut(d.x1, dest.w, width_), x1 = firstOut(d.x2 + 1, dest.w, width_);
        const int y0 = firstOut(d.y1 * rowRepeat_, dest.h, pictureH);
        const int y1 = firstOut((d.y2 + 1) * rowRepeat_, dest.h, pictureH);
        if (x1 <= x0 || y1 <= y0) return;
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
        columns_.resize(static_cast<std::size_t>(x1 - x0));
        for (int x = x0; x < x1; ++x) columns_[static_cast<std::size_t>(x - x0)] = sourceOf(x, dest.w, width_);
        const std::uint8_t* src = device.pixels();
        auto* out = static_cast<std::uint8_t*>(surface->pixels);
        auto rowAt = [&](int y) {
            const std::size_t offset = static_cast<std::size_t>(dest.y + y) * static_cast<std::size_t>(surface->pitch);
            return reinterpret_cast<std::uint32_t*>(out + offset) + dest.x + x0;
        };
        int previous = -1;
        for (int y = y0; y < y1; ++y) {
            const int sy = sourceOf(y, dest.h, pictureH) / rowRepeat_;
            std::uint32_t* target = rowAt(y);
            // A scaled picture repeats each row: the row above is copied.
            if (sy == previous) {
                std::copy_n(rowAt(y - 1), x1 - x0, target);
                continue;
            }
            previous = sy;
            const std::uint8_t* row = src + static_cast<std::size_t>(sy) * static_cast<std::size_t>(width_);
            for (std::size_t k = 0; k < columns_.size(); ++k) target[k] = colours[row[columns_[k]]];
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        if (frameLost_) {
            SDL_UpdateWindowSurface(window_);
        } else {
            SDL_Rect area{dest.x + x0, dest.y + y0, x1 - x0, y1 - y0};
            SDL_UpdateWindowSurfaceRects(window_, &area, 1);
        }
        frameLost_ = false;
    }

    // Converts the changed part of the framebuffer through the palette into the
    // texture; false when nothing changed.
    bool upload(GraphicsDevice& device) {
        const DirtyRect d = changedArea(device);
        if (d.empty()) return false;
        std::uint32_t colours[256];
        paletteOf(device, colours, [](Rgb rgb) {
            return 0xFF000000u | static_cast<std::uint32_t>(rgb.r) << 16 | static_cast<std::uint32_t>(rgb.g) << 8 | rgb.b;
        });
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
    bool onSurface_ = false;  // no GPU: the picture goes through the window surface
    std::vector<int> columns_;  // the source column of each output column being drawn
    const SDL_Surface* lastSurface_ = nullptr;  // the surface the last frame went to
    int lastSurfaceW_ = 0;
    int lastSurfaceH_ = 0;
    std::uint32_t lastPresent_ = 0;
};

}  // namespace

std::unique_ptr<Presenter> createSdlPresenter(int scale) { return std::make_unique<SdlPresenter>(scale); }

bool sdlDriverShowsNothing(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

}  // namespace vetlan
