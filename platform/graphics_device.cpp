/*
 * Draws into a framebuffer of one byte per pixel and keeps the palette that gives those bytes
 * their colours. A mode is opened through initGraph or setVideoMode, which both end in
 * openFramebuffer, where the palette, drawing state and clip area are reset. The drawing calls
 * then cut their marks to the clip area, write pixels and widen a single dirty rectangle.
 * takeDirty and takePaletteChanged hand over what changed and reset it. Errors from initGraph,
 * setFillStyle and setTextStyle wait in a result code until graphResult reads it.
 */
#include "platform/graphics_device.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/file_system.h"
#include "platform/line_pixels.h"
#include "platform/presenter.h"

namespace vetlan {

namespace {

// initGraph uses the mode number as the index here, so the order has to follow the mode constants.
constexpr VideoMode kVgaModes[] = {
    {640, 200, 16},  // kVgaLo
    {640, 350, 16},  // kVgaMed
    {640, 480, 16},  // kVgaHi
};

// The eight-by-eight patterns of the predefined fill styles, row by row.
constexpr FillPattern kFillPatterns[] = {
    {0, 0, 0, 0, 0, 0, 0, 0},                                  // kEmptyFill
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},          // kSolidFill
    {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0},                      // kLineFill
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},          // kLtSlashFill
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},          // kSlashFill
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},          // kBkSlashFill
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},          // kLtBkSlashFill
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},          // kHatchFill
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},          // kXHatchFill
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},          // kInterleaveFill
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},          // kWideDotFill
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},          // kCloseDotFill
};

// Messages of the result codes, indexed by -code.
constexpr const char* kResultMessages[] = {
    "No error",                                    // grOk
    "(BGI) graphics not installed",                // grNoInitGraph
    "Graphics hardware not detected",              // grNotDetected
    "Device driver file not found",                // grFileNotFound
    "Invalid device driver file",                  // grInvalidDriver
    "Not enough memory to load driver",            // grNoLoadMem
    "Out of memory in scan fill",                  // grNoScanMem
    "Out of memory in flood fill",                 // grNoFloodMem
    "Font file not found",                         // grFontNotFound
    "Not enough memory to load font",              // grNoFontMem
    "Invalid graphics mode for selected driver",   // grInvalidMode
    "Graphics error",                              // grError
    "Graphics I/O error",                          // grIoError
    "Invalid font file",                           // grInvalidFont
    "Invalid font number",                         // grInvalidFontNum
};

// In 16-colour modes the sixteen colours show these DAC entries, as the EGA
// palette registers of the VGA have it after a mode set.
constexpr std::uint8_t kEgaPaletteRegisters[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// DAC entry i of the first 64 holds the EGA colour whose six bits are
// (secondary red, green, blue, primary red, green, blue): 42 for a primary bit,
// 21 for a secondary one.
void egaColour(int i, std::uint8_t* rgb) {
    // Entry 20 is binary 010100, so bits 2 and 4 are set: red gets its primary 42, green its
    // secondary 21 and blue nothing, which is brown (42, 21, 0). Both bits of a channel add up to
    // 63, the top of the six-bit DAC range.
    auto channel = [i](int primaryBit, int secondaryBit) {
        return static_cast<std::uint8_t>(((i >> primaryBit) & 1) * 42 + ((i >> secondaryBit) & 1) * 21);
    };
    rgb[0] = channel(2, 5);
    rgb[1] = channel(1, 4);
    rgb[2] = channel(0, 3);
}

// Cuts blanks, tabs and carriage returns off both ends; a line of nothing else becomes empty. The
// carriage return matters because the driver file is read in binary mode, where lines ending in CR
// LF keep their CR.
std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

// Text is drawn through the fonts with this painter: clipped pixels in the
// current colour, always copied.
class GraphicsDevice::TextPainter final : public GlyphPainter {
public:
    explicit TextPainter(GraphicsDevice& device) : device_(device) {}
    void fillBlock(int x, int y, int w, int h) override {
        // Width and height become an inclusive last column and row, as clip and horizontalSpan
        // expect: a block at x 8 of width 8 covers 8..15.
        int x2 = x + w - 1, y2 = y + h - 1;
        if (!device_.clip(x, y, x2, y2)) return;
        for (int row = y; row <= y2; ++row) device_.horizontalSpan(x, x2, row, device_.colour_, WriteMode::copy);
    }
    void strokeLine(int x1, int y1, int x2, int y2) override {
        // line() draws in the device's write mode, so copy is set for the stroke and the caller's
        // mode is put back afterwards. Without this, text drawn while xor is set would mix with
        // what lies under it.
        WriteMode saved = device_.writeMode_;
        device_.writeMode_ = WriteMode::copy;
        device_.line(x1, y1, x2, y2);
        device_.writeMode_ = saved;
    }

private:
    GraphicsDevice& device_;
};

GraphicsDevice::GraphicsDevice(Presenter* presenter, Pixels pixels) : presenter_(presenter), pixels_(pixels) {}

GraphicsDevice::~GraphicsDevice() { closeGraph(); }

// ---------------------------------------------------------------------------
// Library set-up

int GraphicsDevice::registerBuiltinDriver() {
    // initGraph tests this flag before it opens a VGA mode; until it is set, VGA ends in
    // grNotDetected.
    vgaRegistered_ = true;
    return kVga;
}

int GraphicsDevice::installUserDriver(std::string_view name, std::function<int()> detect) {
    // A name that is already installed keeps its number and only gets the new detect function, so
    // numbers handed out earlier stay valid. Numbers count up from kFirstUserDriver in order of
    // installation, and initGraph subtracts that base again to find the entry.
    for (std::size_t i = 0; i < userDrivers_.size(); ++i)
        if (userDrivers_[i].name == name) {
            userDrivers_[i].detect = std::move(detect);
            return kFirstUserDriver + static_cast<int>(i);
        }
    userDrivers_.push_back({std::string(name), std::move(detect)});
    return kFirstUserDriver + static_cast<int>(userDrivers_.size() - 1);
}

// The loadable driver file is our own small text format:
//   ; comment lines
//   VETLAN-DRIVER <name>
//   MODE <number> <width> <height> <colours>     (numbers from 0, in order)
bool GraphicsDevice::loadUserDriver(std::string_view path, std::vector<VideoMode>& modes) {
    // Modes are appended as they are read, so `modes` has to come in empty, and a false return may
    // leave some of them in it. The first line that is neither blank nor a comment must carry the
    // header keyword; the name after it is not compared with anything.
    std::ifstream in(systemPath(path), std::ios::binary);
    if (!in) return false;
    std::string lineText;
    bool header = false;
    while (std::getline(in, lineText)) {
        lineText = trim(lineText);
        if (lineText.empty() || lineText[0] == ';') continue;
        std::istringstream words(lineText);
        std::string keyword;
        words >> keyword;
        if (!header) {
            if (keyword != "VETLAN-DRIVER") return false;
            header = true;
            continue;
        }
        int number = -1, w = 0, h = 0, colours = 0;
        if (keyword != "MODE" || !(words >> number >> w >> h >> colours)) return false;
        // The number must equal the count of modes read so far, which makes it the mode's index in
        // `modes` as well: after modes 0 and 1 only MODE 2 is accepted.
        if (number != static_cast<int>(modes.size()) || w < 1 || h < 1 || w > 4096 || h > 4096 ||
            (colours != 16 && colours != 256))
            return false;
        modes.push_back({w, h, colours});
    }
    return header && !modes.empty();
}

// `driver` and `mode` are also results: detection replaces kDetect with the driver it settled on,
// and the mode used is written back. An open mode is closed before anything is checked, so a
// failed call leaves no mode open and its reason in result_.
void GraphicsDevice::initGraph(int& driver, int& mode, std::string_view driverPath) {
    if (open_) closeGraph();
    VideoMode chosen{};
    // Detection prefers the first installed user driver, and takes VGA at 640x480 only when there
    // is none.
    if (driver == kDetect && !userDrivers_.empty()) driver = kFirstUserDriver;
    if (driver == kDetect) {
        driver = kVga;
        mode = kVgaHi;
    }
    if (driver == kVga) {
        if (!vgaRegistered_) {
            result_ = grNotDetected;
            return;
        }
        if (mode < kVgaLo || mode > kVgaHi) {
            result_ = grInvalidMode;
            return;
        }
        chosen = kVgaModes[mode];
    } else {
        std::size_t index = static_cast<std::size_t>(driver - kFirstUserDriver);
        if (driver < kFirstUserDriver || index >= userDrivers_.size()) {
            result_ = grInvalidDriver;
            return;
        }
        const UserDriver& user = userDrivers_[index];
        std::string fileName = user.name + ".BGI";
        // Kept before the file is looked for, so that graphErrorMsg can name it both when it is
        // missing and when its contents are rejected.
        driverFileName_ = fileName;
        std::string path = driverPath.empty() ? findDataFile(fileName)
                                              : std::string(driverPath) + kPathSeparator + fileName;
        std::uint8_t attr = 0;
        // findDataFile answers with an empty path when it finds nothing. A directory that happens
        // to bear the driver's name counts as a missing file too.
        if (path.empty() || getFileAttributes(path, attr) != deOk || (attr & faDirectory)) {
            result_ = grFileNotFound;
            return;
        }
        std::vector<VideoMode> modes;
        if (!loadUserDriver(path, modes)) {
            result_ = grInvalidDriver;
            return;
        }
        // The detect function's answer replaces the mode the caller passed; without a function
        // mode 0 is used. A negative answer, or one past the modes the file lists, ends in
        // grInvalidMode.
        mode = user.detect ? user.detect() : 0;
        if (mode < 0 || mode >= static_cast<int>(modes.size())) {
            result_ = grInvalidMode;
            return;
        }
        chosen = modes[static_cast<std::size_t>(mode)];
    }
    if (!openFramebuffer(chosen)) {
        result_ = grNotDetected;
        return;
    }
    result_ = grOk;
}

int GraphicsDevice::registerBuiltinFont(int font) {
    // The error comes back as the return value only; result_ is not touched, so graphResult will
    // not report it.
    if (font != kDefaultFont && font != kSmallFont) return grInvalidFontNum;
    fontRegistered_[static_cast<std::size_t>(font)] = true;
    return font;
}

// Opens a mode by its size and colours, without a driver. Failure shows only in the return value,
// and the mode that was open before is closed by then.
bool GraphicsDevice::setVideoMode(const VideoMode& mode) {
    if (open_) closeGraph();
    return openFramebuffer(mode);
}

bool GraphicsDevice::openFramebuffer(const VideoMode& mode) {
    // The presenter is asked first, so a refusal leaves the size, palette and drawing state as
    // they were.
    if (presenter_ && !presenter_->open(mode.width, mode.height)) return false;
    // The order below matters: loadDefaultPalette reads mode_.colours, and the dirty box and clip
    // area are worked out from the width and height.
    mode_ = mode;
    width_ = mode.width;
    height_ = mode.height;
    // Pixel memory is set up only for a device that keeps its pixels; assign also clears it to
    // colour 0 at every opening.
    if (pixels_ == Pixels::kept) framebuffer_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
    loadDefaultPalette();
    colour_ = getMaxColor();
    writeMode_ = WriteMode::copy;
    fill_ = FillSettings{};
    fill_.colour = getMaxColor();
    text_ = TextSettings{};
    // The bitmap font is made available at each opening, because setTextStyle falls back on it;
    // the small font has to be registered by the caller.
    fontRegistered_[kDefaultFont] = true;
    // The whole screen counts as changed, so the first takeDirty covers it even when nothing has
    // been drawn.
    dirty_ = {0, 0, width_ - 1, height_ - 1};
    clearClipArea();
    open_ = true;
    return true;
}

void GraphicsDevice::loadDefaultPalette() {
    // The 64 EGA colours are the base for both kinds of mode. With 16 colours a pixel reaches its
    // entry through paletteMap_: pixel 6 leads to entry 20, the EGA brown. With 256 colours the
    // lower entries are overwritten below and the map is one to one.
    for (int i = 0; i < 64; ++i) egaColour(i, &dac_[static_cast<std::size_t>(i) * 3]);
    if (mode_.colours == 16) {
        for (int c = 0; c < 256; ++c) paletteMap_[static_cast<std::size_t>(c)] = kEgaPaletteRegisters[c & 15];
    } else {
        // The sixteen interface colours first, then a grey ramp and a colour cube.
        for (int c = 0; c < 16; ++c) egaColour(kEgaPaletteRegisters[c], &dac_[static_cast<std::size_t>(c) * 3]);
        // Entries 16..31 rise evenly from black to white in whole numbers: g 1 gives 63 / 15 = 4
        // and g 15 gives 63.
        for (int g = 0; g < 16; ++g) {
            auto level = static_cast<std::uint8_t>(g * 63 / 15);
            std::fill_n(&dac_[static_cast<std::size_t>(16 + g) * 3], 3, level);
        }
        // Entries 32..247 hold six levels of each channel, with red changing slowest and blue
        // fastest. The levels are 0, 12, 25, 37, 50 and 63. For i 100 the steps are 2, 4 and 4, so
        // entry 132 becomes (25, 50, 50).
        for (int i = 0; i < 216; ++i) {
            std::uint8_t* rgb = &dac_[static_cast<std::size_t>(32 + i) * 3];
            rgb[0] = static_cast<std::uint8_t>(i / 36 * 63 / 5);
            rgb[1] = static_cast<std::uint8_t>(i / 6 % 6 * 63 / 5);
            rgb[2] = static_cast<std::uint8_t>(i % 6 * 63 / 5);
        }
        // The cube ends at 32 + 216 = 248. The last eight entries are blackened, or they would
        // keep values from an earlier setDacBlock.
        std::fill(dac_.begin() + 248 * 3, dac_.end(), std::uint8_t{0});
        for (int c = 0; c < 256; ++c) paletteMap_[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
    }
    paletteChanged_ = true;
}

void GraphicsDevice::closeGraph() {
    // A second call does nothing, so initGraph, setVideoMode and the destructor can share this
    // with a caller who has already closed the mode.
    if (!open_) return;
    open_ = false;
    if (presenter_) presenter_->close();
}

int GraphicsDevice::graphResult() {
    // Reading clears the code, so a second call gives grOk. A caller who wants both to test the
    // code and to show its message has to keep the value.
    int r = result_;
    result_ = grOk;
    return r;
}

std::string GraphicsDevice::graphErrorMsg(int code) const {
    // Result codes are zero or negative, so -code is the index into the table. This test keeps
    // that index inside it; other codes get a numbered text instead.
    if (code > 0 || code < grInvalidFontNum) return "Graphics error #" + std::to_string(code);
    std::string message = kResultMessages[-code];
    if ((code == grFileNotFound || code == grInvalidDriver) && !driverFileName_.empty())
        message += " (" + driverFileName_ + ")";
    return message;
}

// ---------------------------------------------------------------------------
// Drawing state

void GraphicsDevice::setColor(int colour) { colour_ = colour & getMaxColor(); }

// Selects the caller's own eight rows as the fill. They stay stored when setFillStyle picks
// another style, so choosing kUserFill there later brings them back.
void GraphicsDevice::setFillPattern(const FillPattern& pattern, int colour) {
    fill_.style = kUserFill;
    fill_.userPattern = pattern;
    fill_.colour = colour & getMaxColor();
}

void GraphicsDevice::setFillStyle(int style, int colour) {
    // A style out of range changes nothing, not even the colour. The check also protects the table
    // lookups in bar and fillSpan, which use the style as an index.
    if (style < kEmptyFill || style > kUserFill) {
        result_ = grError;
        return;
    }
    fill_.style = style;
    fill_.colour = colour & getMaxColor();
}

void GraphicsDevice::setTextStyle(int font, int size) {
    // A font that is unknown or not registered reports an error, yet the call still takes effect
    // with the bitmap font and the size asked for. Sizes are held to 1..10, so 0 becomes 1 and 25
    // becomes 10.
    if (font < 0 || font >= static_cast<int>(fontRegistered_.size()) || !fontRegistered_[static_cast<std::size_t>(font)]) {
        result_ = grInvalidFontNum;
        font = kDefaultFont;
    }
    text_.font = font;
    text_.size = std::clamp(size, 1, 10);
}

// ---------------------------------------------------------------------------
// Primitives

namespace {
// `n` pixels of one colour. The boxes of the tree and the squares of the
// markers are rows of a few pixels, written as two overlapping words rather
// than through a call that sets memory of any length.
[[gnu::always_inline]] inline void fillRun(std::uint8_t* p, std::size_t n, std::uint8_t colour) {
    if (n > 16) {
        std::memset(p, colour, n);
        return;
    }
    if (n >= 8) {
        // The multiplication repeats the colour in every byte of the word. One word from each end
        // covers 8 to 16 pixels: for n 11 they write bytes 0..7 and 3..10, and the overlap gets
        // the same value twice.
        const std::uint64_t v = colour * std::uint64_t{0x0101010101010101};
        std::memcpy(p, &v, 8);
        std::memcpy(p + n - 8, &v, 8);
        return;
    }
    if (n >= 4) {
        // The same with four-byte words for 4 to 7 pixels: n 5 writes bytes 0..3 and 1..4. Shorter
        // runs, an empty one included, are left to the loop.
        const std::uint32_t v = colour * std::uint32_t{0x01010101};
        std::memcpy(p, &v, 4);
        std::memcpy(p + n - 4, &v, 4);
        return;
    }
    for (std::size_t k = 0; k < n; ++k) p[k] = colour;
}

// The box grows to take in x1..x2, y1..y2; an empty box becomes that.
void growBox(DirtyRect& box, int x1, int y1, int x2, int y2) {
    if (box.empty()) {
        box = {x1, y1, x2, y2};
        return;
    }
    box.x1 = std::min(box.x1, x1);
    box.y1 = std::min(box.y1, y1);
    box.x2 = std::max(box.x2, x2);
    box.y2 = std::max(box.y2, y2);
}
}  // namespace

void GraphicsDevice::markDirty(int x1, int y1, int x2, int y2) { growBox(dirty_, x1, y1, x2, y2); }

void GraphicsDevice::setClipArea(int x1, int y1, int x2, int y2) {
    // The area is cut to the screen because the drawing code indexes the framebuffer after
    // checking against the clip area alone.
    clip_ = {std::max(x1, 0), std::max(y1, 0), std::min(x2, width_ - 1), std::min(y2, height_ - 1)};
}

void GraphicsDevice::clearClipArea() { clip_ = {0, 0, width_ - 1, height_ - 1}; }

// Puts the corners in order and cuts them to the clip area in place, both ends included. On a full
// 640x480 area x -5..10 becomes 0..10. After false the corners no longer describe a box, so the
// caller has to stop.
bool GraphicsDevice::clip(int& x1, int& y1, int& x2, int& y2) const {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::max(x1, clip_.x1);
    y1 = std::max(y1, clip_.y1);
    x2 = std::min(x2, clip_.x2);
    y2 = std::min(y2, clip_.y2);
    return x1 <= x2 && y1 <= y2;
}

void GraphicsDevice::plot(int x, int y, int colour, WriteMode mode) {
    if (x < clip_.x1 || y < clip_.y1 || x > clip_.x2 || y > clip_.y2) return;
    std::uint8_t& pixel = framebuffer_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    auto value = static_cast<std::uint8_t>(colour & getMaxColor());
    // Xor works on colour numbers, so drawing the same colour twice brings the old pixel back: 5 ^
    // 3 is 6, and 6 ^ 3 is 5 again.
    pixel = mode == WriteMode::xorMode ? static_cast<std::uint8_t>(pixel ^ value) : value;
    markDirty(x, y, x, y);
}

// A clipped run of one row; the caller has clipped y and both ends.
void GraphicsDevice::horizontalSpan(int x1, int x2, int y, int colour, WriteMode mode) {
    std::uint8_t* row = &framebuffer_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_)];
    auto value = static_cast<std::uint8_t>(colour & getMaxColor());
    if (mode == WriteMode::xorMode)
        for (int x = x1; x <= x2; ++x) row[x] = static_cast<std::uint8_t>(row[x] ^ value);
    else if (x1 <= x2)
        fillRun(row + x1, static_cast<std::size_t>(x2 - x1 + 1), value);
    markDirty(x1, y, x2, y);
}

void GraphicsDevice::fillSpan(int x1, int x2, int y) {
    // The pattern is fixed to the screen, not to the bar: y & 7 picks the row and x & 7 the bit,
    // so bars of one style that touch join without a seam. At x 10 the bit tested is 0x80 >> 2 =
    // 0x20. Clear bits write colour 0 instead of leaving the pixel alone. Both ends must be
    // clipped already, and the caller marks the changed area.
    const FillPattern& pattern = fill_.style == kUserFill ? fill_.userPattern : kFillPatterns[fill_.style];
    std::uint8_t bits = pattern[static_cast<std::size_t>(y & 7)];
    std::uint8_t* row = &framebuffer_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_)];
    auto colour = static_cast<std::uint8_t>(fill_.colour);
    // Solid rows, nearly every bar the windows draw, are one block write.
    if (bits == 0xFF || bits == 0x00)
        std::fill(row + x1, row + x2 + 1, bits ? colour : std::uint8_t{0});
    else
        for (int x = x1; x <= x2; ++x) row[x] = (bits & (0x80 >> (x & 7))) ? colour : std::uint8_t{0};
}

void GraphicsDevice::line(int x1, int y1, int x2, int y2) {
    if (!paints()) return;
    // Drops lines whose surrounding box misses the clip area. For a horizontal line this also
    // settles that its row is inside, and for a vertical one its column, so the two short cuts
    // below cut only along the line.
    if (std::max(x1, x2) < clip_.x1 || std::max(y1, y2) < clip_.y1 || std::min(x1, x2) > clip_.x2 ||
        std::min(y1, y2) > clip_.y2)
        return;
    if (y1 == y2) {
        int a = std::max(std::min(x1, x2), clip_.x1), b = std::min(std::max(x1, x2), clip_.x2);
        horizontalSpan(a, b, y1, colour_, writeMode_);
        return;
    }
    if (x1 == x2) {
        verticalSpan(x1, std::max(std::min(y1, y2), clip_.y1), std::min(std::max(y1, y2), clip_.y2));
        return;
    }
    // The pixels the line sets inside the clip area are one run of it, and
    // the changed area is the box of that run's two ends.
    const auto value = static_cast<std::uint8_t>(colour_ & getMaxColor());
    const bool xorMode = writeMode_ == WriteMode::xorMode;
    const auto width = static_cast<std::size_t>(width_);
    bool plotted = false;
    int firstX = 0, firstY = 0, lastX = 0, lastY = 0;
    // The line is stepped from its true ends and pixels outside the area are skipped. Cutting the
    // ends first could change the rounding, and a partly hidden line would then set other pixels
    // than the full one.
    forEachLinePixel(x1, y1, x2, y2, [&](int x, int y) {
        if (x < clip_.x1 || y < clip_.y1 || x > clip_.x2 || y > clip_.y2) return;
        std::uint8_t& pixel = framebuffer_[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)];
        pixel = xorMode ? static_cast<std::uint8_t>(pixel ^ value) : value;
        if (!plotted) {
            firstX = x;
            firstY = y;
            plotted = true;
        }
        lastX = x;
        lastY = y;
    });
    if (plotted)
        markDirty(std::min(firstX, lastX), std::min(firstY, lastY), std::max(firstX, lastX), std::max(firstY, lastY));
}

// Pixels y1..y2 of column x, all inside the clip area: the pixels a line
// from one end to the other sets, a row's width apart.
void GraphicsDevice::verticalSpan(int x, int y1, int y2) {
    const auto value = static_cast<std::uint8_t>(colour_ & getMaxColor());
    const auto width = static_cast<std::size_t>(width_);
    std::uint8_t* pixel = &framebuffer_[static_cast<std::size_t>(y1) * width + static_cast<std::size_t>(x)];
    if (writeMode_ == WriteMode::xorMode)
        for (int y = y1; y <= y2; ++y, pixel += width) *pixel = static_cast<std::uint8_t>(*pixel ^ value);
    else
        for (int y = y1; y <= y2; ++y, pixel += width) *pixel = value;
    markDirty(x, y1, x, y2);
}

void GraphicsDevice::rectangle(int x1, int y1, int x2, int y2) {
    if (!paints()) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // Each outline pixel is drawn once: the horizontal edges own the corners and the vertical ones
    // run from y1 + 1 to y2 - 1. In xor mode a pixel drawn twice would vanish again, which is also
    // why shapes one or two rows high return early and a single column gets only one side.
    line(x1, y1, x2, y1);
    if (y2 == y1) return;
    line(x1, y2, x2, y2);
    if (y2 - y1 < 2) return;
    line(x1, y1 + 1, x1, y2 - 1);
    if (x2 != x1) line(x2, y1 + 1, x2, y2 - 1);
}

void GraphicsDevice::bar(int x1, int y1, int x2, int y2) {
    if (!paints() || !clip(x1, y1, x2, y2)) return;
    const FillPattern& pattern = fill_.style == kUserFill ? fill_.userPattern : kFillPatterns[fill_.style];
    // The rows are tested rather than the style, so a user pattern of eight 0xFF rows takes the
    // quick path as well. The write mode plays no part: bars overwrite what is there.
    const bool solid = std::all_of(pattern.begin(), pattern.end(), [](std::uint8_t bits) { return bits == 0xFF; });
    if (solid) {
        // Nearly every bar the windows draw: each row one block write.
        const auto colour = static_cast<std::uint8_t>(fill_.colour);
        const auto width = static_cast<std::size_t>(width_);
        std::uint8_t* row = &framebuffer_[static_cast<std::size_t>(y1) * width] + x1;
        const auto run = static_cast<std::size_t>(x2 - x1 + 1);
        for (int y = y1; y <= y2; ++y, row += width) fillRun(row, run, colour);
    } else {
        for (int y = y1; y <= y2; ++y) fillSpan(x1, x2, y);
    }
    // One mark for the whole box, since neither fillRun nor fillSpan makes any.
    markDirty(x1, y1, x2, y2);
}

void GraphicsDevice::putPixel(int x, int y, int colour) {
    if (paints()) plot(x, y, colour, WriteMode::copy);
}

int GraphicsDevice::getPixel(int x, int y) const {
    // Reading is bounded by the screen and not by the clip area, so pixels outside the area can
    // still be read; beyond the screen the answer is 0.
    if (!paints() || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return framebuffer_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

namespace {
const Font& fontOf(int number) { return number == kSmallFont ? strokedFont() : bitmapFont(); }
}  // namespace

void GraphicsDevice::outTextXY(int x, int y, std::string_view text) {
    if (!paints() || text.empty()) return;
    // The small font is drawn from cached pixel runs, the bitmap font at size 1 straight from its
    // glyph rows, and larger bitmap text through the font's own marks. All three ways copy pixels,
    // whatever write mode is set.
    if (text_.font == kSmallFont) {
        drawGlyphRuns(x, y, text);
        return;
    }
    if (text_.size <= 1) {
        drawBitmapGlyphs(x, y, text);
        return;
    }
    TextPainter painter(*this);
    fontOf(text_.font).drawText(painter, x, y, text, text_.size);
}

// The bitmap font at size 1, nearly all the text the windows show: each set
// pixel of a glyph inside the clip area is written, always copied, and the
// box of those pixels is marked, as drawing its runs would mark it.
void GraphicsDevice::drawBitmapGlyphs(int x, int y, std::string_view text) {
    constexpr int kCell = 8;
    const auto value = static_cast<std::uint8_t>(colour_ & getMaxColor());
    const auto width = static_cast<std::size_t>(width_);
    DirtyRect box;
    for (unsigned char code : text) {
        const std::uint8_t* rows = bitmapGlyphRows(code);
        for (int row = 0; row < kCell; ++row) {
            const int py = y + row;
            unsigned bits = rows[row];
            if (bits == 0 || py < clip_.y1 || py > clip_.y2) continue;
            std::uint8_t* line = &framebuffer_[static_cast<std::size_t>(py) * width];
            // These start crossed, so `last` is still -1 when every set pixel of the row was
            // clipped, and the box then does not grow.
            int first = width_, last = -1;
            // Each shift brings the next column to bit 0x80 and the mask drops the used one, so
            // the loop ends after the last set bit. A row of 0x18 drawn at x 100 sets pixels 103
            // and 104 and stops after five steps.
            for (int column = 0; bits != 0; ++column, bits = bits << 1 & 0xFF) {
                const int px = x + column;
                if (!(bits & 0x80) || px < clip_.x1 || px > clip_.x2) continue;
                line[px] = value;
                first = std::min(first, px);
                last = px;
            }
            if (last >= 0) growBox(box, first, py, last, py);
        }
        x += kCell;
    }
    if (!box.empty()) markDirty(box.x1, box.y1, box.x2, box.y2);
}

// The small font's strokes are many short lines: its glyphs are drawn from
// the runs of pixels they set, cut to the clip area, always copied.
void GraphicsDevice::drawGlyphRuns(int x, int y, std::string_view text) {
    const auto value = static_cast<std::uint8_t>(colour_ & getMaxColor());
    const auto width = static_cast<std::size_t>(width_);
    // The box starts inside out, so the first visible run sets all four sides, and a boxX2 still
    // at -1 means that nothing was drawn.
    int boxX1 = width_, boxY1 = height_, boxX2 = -1, boxY2 = -1;
    for (unsigned char code : text) {
        for (const GlyphRun& run : strokedGlyphs_.of(code, text_.size)) {
            const int row = y + run.y;
            if (row < clip_.y1 || row > clip_.y2) continue;
            const int from = std::max(x + run.x1, clip_.x1), to = std::min(x + run.x2, clip_.x2);
            if (from > to) continue;
            fillRun(&framebuffer_[static_cast<std::size_t>(row) * width] + from, static_cast<std::size_t>(to - from + 1), value);
            boxX1 = std::min(boxX1, from);
            boxX2 = std::max(boxX2, to);
            boxY1 = std::min(boxY1, row);
            boxY2 = std::max(boxY2, row);
        }
        // of() in the loop head stores the width that is read here, so it has to come first. A
        // glyph that was clipped away entirely still moves x on, which keeps the following ones in
        // place.
        x += strokedGlyphs_.advance(code, text_.size);
    }
    if (boxX2 >= 0) markDirty(boxX1, boxY1, boxX2, boxY2);
}

int GraphicsDevice::textWidth(std::string_view text) const { return fontOf(text_.font).textWidth(text, text_.size); }

int GraphicsDevice::textHeight(std::string_view text) const { return fontOf(text_.font).textHeight(text, text_.size); }

std::uint32_t GraphicsDevice::imageSize(int x1, int y1, int x2, int y2) const {
    auto w = static_cast<std::uint64_t>(std::abs(x2 - x1) + 1);
    auto h = static_cast<std::uint64_t>(std::abs(y2 - y1) + 1);
    // With 256 colours a pixel takes one byte. With 16 a row takes four times its width in bits,
    // rounded up to whole bytes, so 10x10 gives 6 + 4 * 2 * 10 = 86. A result above 65535 is
    // reported as 0, as for a full 640x480 screen.
    std::uint64_t bytes = mode_.colours == 256 ? 6 + w * h : 6 + 4 * ((w + 7) / 8) * h;
    return bytes > 65535 ? 0 : static_cast<std::uint32_t>(bytes);
}

void GraphicsDevice::getImage(int x1, int y1, int x2, int y2, Image& out) const {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    out.width = x2 - x1 + 1;
    out.height = y2 - y1 + 1;
    // This is the size imageSize reports, not that of `pixels`, which holds one byte per pixel,
    // row after row, in every mode. It can be 0 for a large area whose pixels are copied all the
    // same; parts beyond the screen read as 0.
    out.bytes = imageSize(x1, y1, x2, y2);
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    std::size_t i = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) out.pixels[i++] = static_cast<std::uint8_t>(getPixel(x, y));
}

void GraphicsDevice::putImage(int x, int y, const Image& image, PutMode mode) {
    if (!paints()) return;
    // clip works on copies because x and y are still needed to find the source pixel: for an image
    // at x -3, screen column 0 reads image column 3.
    int x1 = x, y1 = y, x2 = x + image.width - 1, y2 = y + image.height - 1;
    if (!clip(x1, y1, x2, y2)) return;
    for (int row = y1; row <= y2; ++row) {
        const std::uint8_t* src = &image.pixels[static_cast<std::size_t>(row - y) * static_cast<std::size_t>(image.width)];
        std::uint8_t* dst = &framebuffer_[static_cast<std::size_t>(row) * static_cast<std::size_t>(width_)];
        for (int col = x1; col <= x2; ++col) {
            std::uint8_t s = src[col - x];
            std::uint8_t& d = dst[col];
            switch (mode) {
                case PutMode::copy: d = s; break;
                case PutMode::xorMode: d ^= s; break;
                case PutMode::orMode: d |= s; break;
                case PutMode::andMode: d &= s; break;
                // Inverting also sets bits above the mode's colours and the mask removes them, so
                // with 16 colours 5 becomes 10.
                case PutMode::notMode: d = static_cast<std::uint8_t>(~s & getMaxColor()); break;
            }
        }
    }
    markDirty(x1, y1, x2, y2);
}

// ---------------------------------------------------------------------------
// Palette

void GraphicsDevice::setDacBlock(int first, int count, const std::uint8_t* rgb) {
    // `first` counts DAC entries and not pixel values: in a default 16-colour palette, changing
    // pixel 6 means setting entry 20. Entries past 255 are ignored, and each channel is cut to six
    // bits, so 64 turns into 0.
    for (int i = 0; i < count && first + i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            dac_[static_cast<std::size_t>(first + i) * 3 + static_cast<std::size_t>(c)] = rgb[i * 3 + c] & 0x3F;
    paletteChanged_ = true;
}

void GraphicsDevice::readDacBlock(int first, int count, std::uint8_t* rgb) const {
    // The values come back in the six-bit form that setDacBlock takes, so a block can be saved and
    // restored unchanged. Places in `rgb` for entries past 255 are not written.
    for (int i = 0; i < count && first + i < 256; ++i)
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = dac_[static_cast<std::size_t>(first + i) * 3 + static_cast<std::size_t>(c)];
}

Rgb GraphicsDevice::presentedColour(int pixel) const {
    const std::uint8_t* e = &dac_[static_cast<std::size_t>(dacIndexOf(pixel)) * 3];
    // Scales six bits to eight so that the ends meet: 63 becomes 255, 42 becomes 170 and 21
    // becomes 85.
    auto eight = [](std::uint8_t six) { return static_cast<std::uint8_t>(six * 255 / 63); };
    return {eight(e[0]), eight(e[1]), eight(e[2])};
}

DirtyRect GraphicsDevice::takeDirty() {
    // The box is emptied as it is handed over, so a change is reported once. It surrounds all
    // marks since the last call, so two small marks in opposite corners report everything between
    // them as well.
    DirtyRect d = dirty_;
    dirty_ = DirtyRect{};
    return d;
}

bool GraphicsDevice::takePaletteChanged() {
    // Reported apart from the dirty box, because a palette change can alter how pixels look that
    // nobody has drawn again.
    bool changed = paletteChanged_;
    paletteChanged_ = false;
    return changed;
}

}  // namespace vetlan
