/*
 * Turns the switch number into a driver and mode, opens the device, then derives title size, gaps
 * and font metrics from the screen it got. initGraphics has to come first, because the size checks
 * and measurements query the opened device. Failures travel back as finished text, so the caller
 * decides when to print it, and an empty optional means success.
 */
#include "gfx/graphics_startup.h"

#include <cstdio>
#include <cstdlib>

#include "platform/graphics_device.h"
#include "platform/text_codec.h"

namespace vetlan {

namespace {

// The loadable 256-colour driver always runs in its 640x480 mode.
constexpr int kSvga640x480 = 2;

struct VideoChoice {
    int driver;
    int mode;
};

// The video-mode switch: 1 VGA 640x200, 2 VGA 640x350, 3 and 4 VGA 640x480, 5 and
// 6 the loadable 256-colour driver, anything else autodetection.
VideoChoice chooseVideoMode(int videoModeSwitch) {
    // Switches 3 and 4 open the same mode, as do 5 and 6; the even one of each pair later gives
    // the large editor font on a 480-line screen.
    switch (videoModeSwitch) {
        case 1: return {kVga, kVgaLo};
        case 2: return {kVga, kVgaMed};
        case 3:
        case 4: return {kVga, kVgaHi};
        case 5:
        case 6: return {kDetect, kSvga640x480};
        default: return {kDetect, 0};
    }
}

struct HeightRow {
    int lines;      // GetMaxY + 1
    int titleSize;  // small font size of titles
    int gapY;       // vertical gap between windows
};

// The screen-height table; other heights get title size 0 and a gap of 1.
constexpr HeightRow kHeightTable[] = {
    {200, 4, 2},
    {350, 6, 1},
    {480, 6, 2},
};

}  // namespace

std::string fatalGraphicsMessage(GraphicsDevice& device, std::string_view text, int result) {
    return std::string(text) + ": " + device.graphErrorMsg(result);
}

void fatalGraphicsError(std::string_view line) {
    // The precision bounds the output, since a string_view need not end in a null character.
    std::printf("%.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(stdout);
    std::exit(1);
}

std::optional<std::string> initGraphics(GraphicsDevice& device, int videoModeSwitch) {
    VideoChoice choice = chooseVideoMode(videoModeSwitch);
    if (device.registerBuiltinDriver() < 0) return fatalGraphicsMessage(device, "EGA/VGA", device.graphResult());
    if (videoModeSwitch == 5 || videoModeSwitch == 6)
        device.installUserDriver("SVGA256", [] { return kSvga640x480; });
    device.initGraph(choice.driver, choice.mode, "");
    // The code is kept in a variable so that the value tested is also the one reported.
    if (int result = device.graphResult(); result != grOk) return fatalGraphicsMessage(device, "Graphics init error: ", result);
    if (videoModeSwitch == 5 || videoModeSwitch == 6) device.setColor(15);
    if (device.registerBuiltinFont(kSmallFont) < 0) return fatalGraphicsMessage(device, "Small", device.graphResult());
    return std::nullopt;
}

// Leaves the device set to the measured font and size, so every call changes the current text
// style.
TextMetrics measureFont(GraphicsDevice& device, int font, int size) {
    device.setTextStyle(font, size);
    TextMetrics m;
    m.font = static_cast<std::uint8_t>(font);
    m.size = static_cast<std::uint8_t>(size);
    m.charWidth = static_cast<std::uint8_t>(device.textWidth("Щ"_cp));
    m.charHeight = static_cast<std::uint8_t>(device.textHeight("Wyqjk"));
    return m;
}

std::optional<std::string> checkScreenAndMeasureFonts(GraphicsDevice& device, GraphicsSetup& setup) {
    // These values stand for a height the table lacks. videoModeSwitch is only read here, so it
    // must be filled in before the call.
    setup.gapX = 2;
    setup.gapY = 1;
    setup.largeEditorFont = false;
    setup.titleSize = 0;
    if (device.getMaxX() < 639) return fatalGraphicsMessage(device, "GetMaxX<639", device.graphResult());
    if (device.getMaxColor() < 15) return fatalGraphicsMessage(device, "GetMaxColor<15", device.graphResult());
    for (const HeightRow& row : kHeightTable) {
        // getMaxY is the index of the last row: 479 + 1 matches the 480 row and gives title size 6
        // and gap 2, with the large editor font for switch 4 but not for 3.
        if (device.getMaxY() + 1 != row.lines) continue;
        setup.titleSize = row.titleSize;
        setup.gapY = row.gapY;
        setup.largeEditorFont = row.lines == 480 && (setup.videoModeSwitch == 4 || setup.videoModeSwitch == 6);
    }
    setup.textMetrics = measureFont(device, kDefaultFont, 1);
    setup.largeTextMetrics = measureFont(device, kDefaultFont, 2);
    setup.titleMetrics = measureFont(device, kSmallFont, setup.titleSize);
    setup.cellMetrics = measureFont(device, kSmallFont, 4);
    // Replaces only the measured width; the height stays as measured.
    setup.cellMetrics.charWidth = 6;
    return std::nullopt;
}

}  // namespace vetlan
