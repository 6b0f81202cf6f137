// Draws a test pattern of the graphics device: the sixteen colours, lines, XOR
// figures, bars with patterns and both fonts. With --shot it writes a PNG; in a
// window it stays until a key is pressed or --wait milliseconds have passed.
//
//   testpattern [--headless] [--mode=lo|med|hi|256] [--shot=FILE.png] [--wait=MS]

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/png_writer.h"
#include "platform/text_codec.h"

using namespace vetlan;

namespace {

// The coordinates of the colour bars suit a screen 640 pixels wide: the last one, c = 15, runs
// from x = 580 to 615. On return the drawing colour and fill pattern stay changed, while write
// mode and text style are set back.
void drawPattern(GraphicsDevice& g) {
    int maxX = g.getMaxX(), maxY = g.getMaxY();
    g.setFillStyle(kSolidFill, 8);
    g.bar(0, 0, maxX, maxY);
    for (int c = 0; c < 16; ++c) {
        g.setFillStyle(kSolidFill, c);
        g.bar(10 + c * 38, 10, 10 + c * 38 + 35, 40);
    }
    g.setColor(15);
    g.rectangle(0, 0, maxX, maxY);
    g.line(0, 0, maxX, maxY);
    g.line(maxX, 0, 0, maxY);
    // In XOR mode the colour is combined with what is already there, so where this figure crosses
    // a white diagonal the pixel becomes 15 ^ 14 = 1.
    g.setWriteMode(WriteMode::xorMode);
    g.setColor(14);
    g.rectangle(200, 50, 440, maxY / 2);
    g.line(200, 50, 440, maxY / 2);
    g.setWriteMode(WriteMode::copy);
    g.setFillPattern({0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}, 11);
    g.bar(500, 50, 620, 90);

    // y carries the top of the next text row through both loops. textHeight measures in the
    // current style, so it has to follow setTextStyle.
    int y = 50;
    g.setColor(15);
    for (int size = 1; size <= 2; ++size) {
        g.setTextStyle(kDefaultFont, size);
        g.outTextXY(10, y, "Bitmap font: Переменные Экран 0123 ~!@#"_cp);
        y += g.textHeight("W") + 4;
    }
    g.registerBuiltinFont(kSmallFont);
    for (int size : {2, 4, 6}) {
        g.setTextStyle(kSmallFont, size);
        g.outTextXY(10, y, "Stroked font: Переменные Стек Kys Wyqjk 0123"_cp);
        y += g.textHeight("Wyqjk") + 6;
    }
    g.setTextStyle(kDefaultFont, 1);
}

}  // namespace

int main(int argc, char** argv) {
    PlatformOptions options;
    std::string shot;
    int waitMs = 10000;
    int mode = kVgaHi;
    // Once set this is never cleared, so --mode=256 wins over the other modes in whatever order
    // they come.
    bool user256 = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--headless") options.headless = true;
        else if (a.starts_with("--shot=")) shot = a.substr(7);
        else if (a.starts_with("--wait=")) waitMs = std::stoi(std::string(a.substr(7)));
        else if (a == "--mode=lo") mode = kVgaLo;
        else if (a == "--mode=med") mode = kVgaMed;
        else if (a == "--mode=hi") mode = kVgaHi;
        else if (a == "--mode=256") user256 = true;
        else {
            std::fprintf(stderr, "testpattern: unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    std::string error;
    auto platform = Platform::create(options, error);
    if (!platform) {
        std::fprintf(stderr, "testpattern: %s\n", error.c_str());
        return 2;
    }
    GraphicsDevice& g = platform->graphics();
    g.registerBuiltinDriver();
    int driver = kVga;
    // kDetect leaves the choice of driver to initGraph, so the user driver has to be installed
    // before that call.
    if (user256) {
        driver = kDetect;
        g.installUserDriver("SVGA256", [] { return 2; });
    }
    g.initGraph(driver, mode, "");
    // In BGI reading the result also resets it, so the code is kept in r for the message.
    if (int r = g.graphResult(); r != grOk) {
        std::printf("Graphics init error: %s\n", g.graphErrorMsg(r).c_str());
        return 1;
    }
    drawPattern(g);
    // The PNG is written before anything is presented, so it needs no window and a failed write
    // ends the run without the wait.
    if (!shot.empty() && !writePng(g, shot)) {
        std::fprintf(stderr, "testpattern: cannot write %s\n", shot.c_str());
        return 1;
    }
    if (!options.headless) {
        platform->presenter().present(g);
        // Keys are polled between 20 ms delays: --wait=50 gives at most three, about 60 ms, and
        // --wait=0 ends at once.
        for (int waited = 0; waited < waitMs && !platform->events().keyPressed(); waited += 20) platform->delay(20);
    }
    return 0;
}
