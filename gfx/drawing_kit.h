#pragma once
// The routines every window, bar and button is drawn with: one raised,
// light-grey 3-D look in the sixteen colours, built from lines and solid bars
// only so the whole desktop repaints quickly. Each routine leaves the default
// drawing state behind it (title text style, solid fill in colour 7, colour 0).

#include <string_view>

#include "gfx/rect.h"
#include "gfx/text_metrics.h"

namespace vetlan {

class GraphicsDevice;

// Fixed colours and heights of the interface.
inline constexpr int colorDark = 0;        // outermost shadow lines, glyphs on buttons
inline constexpr int colorFace = 7;        // outer light edge, button faces, logo box
inline constexpr int colorShadow = 8;      // inner shadow lines; the desktop's fill
inline constexpr int colorLight = 15;      // highlight lines; window titles
inline constexpr int colorTitleBar = 1;    // fill of title bars
inline constexpr int colorPanelFill = 7;   // fill inside a raised box
inline constexpr int colorStatusFill = 7;  // fill of the status band
inline constexpr int titleBarHeight = 17;
inline constexpr int menuBarHeight = 19;
inline constexpr int statusBarHeight = 17;

// The three buttons at the right end of a title bar.
enum class TitleButton { minimize = 0, maximize = 1, close = 2 };

class DrawingKit {
public:
    DrawingKit(GraphicsDevice& device, const TextMetrics& titleMetrics) : device_(device), titleMetrics_(titleMetrics) {}

    GraphicsDevice& device() { return device_; }
    const TextMetrics& titleMetrics() const { return titleMetrics_; }

    void applyTextStyle(const TextMetrics& metrics);
    void restoreDrawingState();

    // A solid bar in a colour; the caller's fill settings survive it.
    void fillRect(int x1, int y1, int x2, int y2, int colour);
    // Nothing for an empty rectangle (x1 >= x2 or y1 >= y2); else fillRect with
    // interruptions held off, nested.
    void fillRectGuarded(int x1, int y1, int x2, int y2, int colour);
    int interruptHoldDepth() const { return interruptHoldDepth_; }

    void drawRaisedBox(int x1, int y1, int x2, int y2);
    void drawLogoBox(int x, int y);
    void drawSmallButton(int x, int y, int width, int height);
    void drawTitleButton(int x, int y, TitleButton kind);
    // A raised box with title bar, buttons and status band; the corners are
    // moved to the inner area.
    void drawFrameBands(int& x1, int& y1, int& x2, int& y2, int titleHeight, int menuHeight, int statusHeight);
    void drawWindowFrame(const Rect& bounds, int wellColour);
    void drawDesktopFrame(int x1, int y1, int x2, int y2, int titleHeight, int menuHeight, int statusHeight, int fill);
    void drawStatusSeparator(int x, int width);
    // A horizontal line of `length` pixels from x, to the left when negative.
    void drawHorizontalRun(int y, int x, int length, int colour);
    // Text of the 8x8 font on a filled box 16 pixels high.
    void drawLabel(int x, int y, std::string_view text, int colour, int background);
    // As drawLabel, with "~"-marked hot-key parts underlined and no tildes.
    void drawHotkeyLabel(int x, int y, std::string_view text, int colour, int background);
    // One field of the status band at column x: cleared, then the text. Owners
    // repaint a field only when its value changed.
    void drawStatusField(int x, int width, std::string_view text);
    int statusRow() const;

private:
    void lineIn(int colour, int x1, int y1, int x2, int y2);

    GraphicsDevice& device_;
    const TextMetrics& titleMetrics_;
    int interruptHoldDepth_ = 0;
};

}  // namespace vetlan
