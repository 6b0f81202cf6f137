#pragma once
// Opening the screen in the mode the command line asks for, checking that it is
// large enough, and measuring the fonts every window uses.

#include <optional>
#include <string>
#include <string_view>

#include "gfx/text_metrics.h"

namespace vetlan {

class GraphicsDevice;

// What start-up learns about the screen; the application owns one.
struct GraphicsSetup {
    int videoModeSwitch = 0;       // the digit of "/N" on the command line, 0 without
    bool largeEditorFont = false;  // the editor uses largeTextMetrics
    int titleSize = 6;             // size of the small stroked font in titles
    int gapX = 2;                  // pixels between windows, across
    int gapY = 2;                  // pixels between windows, down
    TextMetrics textMetrics;       // font 0 at size 1: text windows
    TextMetrics largeTextMetrics;  // font 0 at size 2: the large editor font
    TextMetrics titleMetrics;      // font 2 at the title size: the default drawing state
    TextMetrics cellMetrics;       // font 2 at size 4, char width 6: variable cells
};

// Opens the graphics screen for the video-mode switch. On failure returns the
// one line to print before the program ends with exit code 1.
std::optional<std::string> initGraphics(GraphicsDevice& device, int videoModeSwitch);

// Checks the screen (at least 640 pixels wide, 16 colours), applies the screen
// height table and measures the four text metrics. On failure returns the line
// to print, as initGraphics does.
std::optional<std::string> checkScreenAndMeasureFonts(GraphicsDevice& device, GraphicsSetup& setup);

// Selects a font at a size and measures its character cell.
TextMetrics measureFont(GraphicsDevice& device, int font, int size);

// The fatal line: the text, ": ", and the device's message for a result code.
std::string fatalGraphicsMessage(GraphicsDevice& device, std::string_view text, int result);

// Writes the line to standard output and ends the process with exit code 1.
[[noreturn]] void fatalGraphicsError(std::string_view line);

}  // namespace vetlan
