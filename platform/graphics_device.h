#pragma once
// The graphics device: an indexed framebuffer in one of the old adapter's modes,
// with the drawing state and operations the environment's windows are drawn with
// (lines, rectangles, bars, pixels, text, saved images), a 256-entry DAC palette and
// result codes with their messages. Coordinates outside the screen are clipped.
//
// Every raster primitive has the same shape: clip, return when nothing is left,
// then walk rows.

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/font.h"
#include "platform/glyph_runs.h"

namespace vetlan {

class Presenter;

// Result codes of the graphics device, numbered as the old library numbered them.
enum GraphResult : int {
    grOk = 0,
    grNoInitGraph = -1,
    grNotDetected = -2,
    grFileNotFound = -3,
    grInvalidDriver = -4,
    grNoLoadMem = -5,
    grNoScanMem = -6,
    grNoFloodMem = -7,
    grFontNotFound = -8,
    grNoFontMem = -9,
    grInvalidMode = -10,
    grError = -11,
    grIoError = -12,
    grInvalidFont = -13,
    grInvalidFontNum = -14,
};

// Driver numbers. User drivers installed with installUserDriver get kFirstUserDriver
// and up.
enum GraphDriver : int {
    kDetect = 0,
    kVga = 9,
    kFirstUserDriver = 10,
};

// Modes of the built-in VGA driver.
enum VgaMode : int {
    kVgaLo = 0,   // 640x200, 16 colours
    kVgaMed = 1,  // 640x350, 16 colours
    kVgaHi = 2,   // 640x480, 16 colours
};

enum class WriteMode { copy, xorMode };

// How putImage combines an image with the screen.
enum class PutMode { copy, xorMode, orMode, andMode, notMode };

// Fill styles; kUserFill is the pattern given to setFillPattern.
enum FillStyle : int {
    kEmptyFill = 0,
    kSolidFill = 1,
    kLineFill = 2,
    kLtSlashFill = 3,
    kSlashFill = 4,
    kBkSlashFill = 5,
    kLtBkSlashFill = 6,
    kHatchFill = 7,
    kXHatchFill = 8,
    kInterleaveFill = 9,
    kWideDotFill = 10,
    kCloseDotFill = 11,
    kUserFill = 12,
};

using FillPattern = std::array<std::uint8_t, 8>;  // row y & 7, bit 0x80 >> (x & 7)

struct FillSettings {
    int style = kSolidFill;
    int colour = 15;
    FillPattern userPattern{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
};

struct TextSettings {
    int font = kDefaultFont;
    int size = 1;
};

struct VideoMode {
    int width;
    int height;
    int colours;  // 16 or 256
};

// A screen rectangle saved by getImage. `bytes` is what the old library would have
// used for it (imageSize), which callers charge against the memory budget.
struct Image {
    int width = 0;
    int height = 0;
    std::uint32_t bytes = 0;
    std::vector<std::uint8_t> pixels;  // width x height palette indices, rows top first
};

struct Rgb {
    std::uint8_t r, g, b;  // 8 bits each, as presented
};

// The rectangle of the framebuffer written since the last present.
struct DirtyRect {
    int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
    bool empty() const { return x2 < x1 || y2 < y1; }
};

// The part of the screen drawing may change: the whole screen, or a window's
// area while it draws a picture that must not spill over its frame.
struct ClipArea {
    int x1 = 0, y1 = 0, x2 = -1, y2 = -1;  // both corners included
};

// Whether anything ever looks at the pixels. A batch run's screen is never
// shown, written to a picture or read back: its device keeps the drawing state,
// the metrics and the image sizes, but no pixels, and draws nothing.
enum class Pixels { kept, unseen };

class GraphicsDevice {
public:
    // `presenter` shows the framebuffer (may be null: nobody sees it).
    explicit GraphicsDevice(Presenter* presenter = nullptr, Pixels pixels = Pixels::kept);
    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    // --- Library set-up -------------------------------------------------------
    // Makes the built-in VGA driver known; returns kVga, or a negative result code.
    int registerBuiltinDriver();
    // Makes a loadable driver known by its file name ("SVGA256" for SVGA256.BGI);
    // `detect` returns the mode to use when the driver is chosen by autodetection.
    int installUserDriver(std::string_view name, std::function<int()> detect);
    // Opens the screen. With kDetect the installed user driver wins (its detect
    // hook gives the mode), else the VGA driver in its best mode; `driverPath` is
    // where driver files are looked for (empty: the current directory, then the
    // program's directory). Afterwards `driver` and `mode` say what was opened;
    // graphResult tells whether it worked.
    void initGraph(int& driver, int& mode, std::string_view driverPath);
    // Makes a built-in font available; returns its number or a negative result.
    int registerBuiltinFont(int font);
    // Opens a mode directly, without drivers (the splash program's 320x200 mode).
    bool setVideoMode(const VideoMode& mode);
    void closeGraph();
    bool isOpen() const { return open_; }

    // The latest result code; reading it resets it to grOk.
    int graphResult();
    // The message of a result code; the driver file's name goes with the messages
    // about driver files.
    std::string graphErrorMsg(int code) const;

    // --- Screen -------------------------------------------------------------
    int getMaxX() const { return width_ - 1; }
    int getMaxY() const { return height_ - 1; }
    int getMaxColor() const { return mode_.colours - 1; }
    int width() const { return width_; }
    int height() const { return height_; }
    const VideoMode& mode() const { return mode_; }
    // False on a screen nothing ever looks at (Pixels::unseen).
    bool keepsPixels() const { return pixels_ == Pixels::kept; }

    // --- Drawing state -----------------------------------------------------------
    void setColor(int colour);
    int getColor() const { return colour_; }
    void setWriteMode(WriteMode mode) { writeMode_ = mode; }
    WriteMode getWriteMode() const { return writeMode_; }
    void setFillPattern(const FillPattern& pattern, int colour);
    void setFillStyle(int style, int colour);
    FillSettings getFillSettings() const { return fill_; }
    void setFillSettings(const FillSettings& settings) { fill_ = settings; }
    // Selects a font and its size; an unregistered font leaves the default font
    // selected and sets grInvalidFontNum.
    void setTextStyle(int font, int size);
    TextSettings getTextSettings() const { return text_; }

    // --- Clipping -------------------------------------------------------------------
    // Primitives draw only inside the clip area, which never reaches past the
    // screen; opening a mode sets it to the whole screen.
    void setClipArea(int x1, int y1, int x2, int y2);
    void clearClipArea();
    ClipArea clipArea() const { return clip_; }

    // --- Primitives ---------------------------------------------------------------
    // All take screen pixels; a rectangle (x1, y1)-(x2, y2) includes both corners.
    void line(int x1, int y1, int x2, int y2);       // current colour and write mode, both ends
    void rectangle(int x1, int y1, int x2, int y2);  // each outline pixel once
    void bar(int x1, int y1, int x2, int y2);        // current fill, copy mode
    void putPixel(int x, int y, int colour);
    int getPixel(int x, int y) const;                // 0 outside the screen, and on an unseen screen
    void outTextXY(int x, int y, std::string_view text);  // current colour and text style
    int textWidth(std::string_view text) const;
    int textHeight(std::string_view text) const;

    // Bytes an image of the rectangle takes: 6 + 4 x ((w + 7) / 8) x h in 16-colour
    // modes, 6 + w x h with 256 colours; 0 when that exceeds 65535.
    std::uint32_t imageSize(int x1, int y1, int x2, int y2) const;
    void getImage(int x1, int y1, int x2, int y2, Image& out) const;
    void putImage(int x, int y, const Image& image, PutMode mode);

    // --- Palette ------------------------------------------------------------------
    // The DAC: 256 entries of 6-bit red, green, blue, three bytes each.
    void setDacBlock(int first, int count, const std::uint8_t* rgb);
    void readDacBlock(int first, int count, std::uint8_t* rgb) const;
    // The DAC entry a pixel value shows: in 16-colour modes colour c shows entry
    // 0, 1, 2, 3, 4, 5, 20, 7, 56 ... 63; with 256 colours entry c.
    int dacIndexOf(int pixel) const { return paletteMap_[pixel & 0xFF]; }
    Rgb presentedColour(int pixel) const;

    // --- For presenters -------------------------------------------------------
    const std::uint8_t* pixels() const { return framebuffer_.data(); }
    DirtyRect takeDirty();
    bool takePaletteChanged();
    Presenter* presenter() const { return presenter_; }

private:
    class TextPainter;

    bool openFramebuffer(const VideoMode& mode);
    // Open, with pixels to draw into.
    bool paints() const { return open_ && keepsPixels(); }
    void loadDefaultPalette();
    void markDirty(int x1, int y1, int x2, int y2);
    void plot(int x, int y, int colour, WriteMode mode);
    // Cuts a rectangle to the clip area; false when nothing is left.
    bool clip(int& x1, int& y1, int& x2, int& y2) const;
    void horizontalSpan(int x1, int x2, int y, int colour, WriteMode mode);
    void verticalSpan(int x, int y1, int y2);
    void drawGlyphRuns(int x, int y, std::string_view text);
    void drawBitmapGlyphs(int x, int y, std::string_view text);
    void fillSpan(int x1, int x2, int y);  // one row of a bar; the bar marks its area dirty
    bool loadUserDriver(std::string_view path, std::vector<VideoMode>& modes);

    Presenter* presenter_;
    Pixels pixels_;
    bool open_ = false;
    VideoMode mode_{640, 480, 16};
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> framebuffer_;
    std::array<std::uint8_t, 768> dac_{};
    std::array<std::uint8_t, 256> paletteMap_{};
    DirtyRect dirty_;
    ClipArea clip_;
    GlyphRuns strokedGlyphs_{strokedFont()};  // the small font's glyphs, as they are first drawn
    bool paletteChanged_ = true;

    int result_ = grOk;
    bool vgaRegistered_ = false;
    std::array<bool, 11> fontRegistered_{};
    struct UserDriver {
        std::string name;
        std::function<int()> detect;
    };
    std::vector<UserDriver> userDrivers_;
    std::string driverFileName_;  // the driver file last looked for

    int colour_ = 15;
    WriteMode writeMode_ = WriteMode::copy;
    FillSettings fill_;
    TextSettings text_;
};

// Drawing confined to an area for as long as this lives; the area before it
// comes back afterwards.
class ClipScope {
public:
    ClipScope(GraphicsDevice& device, int x1, int y1, int x2, int y2) : device_(device), saved_(device.clipArea()) {
        device.setClipArea(std::max(x1, saved_.x1), std::max(y1, saved_.y1), std::min(x2, saved_.x2),
                           std::min(y2, saved_.y2));
    }
    ~ClipScope() { device_.setClipArea(saved_.x1, saved_.y1, saved_.x2, saved_.y2); }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    GraphicsDevice& device_;
    ClipArea saved_;
};

}  // namespace vetlan
