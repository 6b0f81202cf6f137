/*
 * Draws the grey 3-D look by layering one-pixel edge lines and solid bars on a graphics device.
 * Raised edges are light at the top and left and dark at the bottom and right; sunken areas
 * reverse that. Window and desktop frames both go through drawFrameBands, which paints the box and
 * its bands, then moves the caller's corners to the free inner area. Corners are inclusive.
 * Colour, fill and text style are shared device state, which is why the frame and label routines
 * end with restoreDrawingState.
 */
#include "gfx/drawing_kit.h"

#include "platform/graphics_device.h"
#include "platform/text_codec.h"

namespace vetlan {

namespace {
constexpr FillPattern kSolidPattern = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
}  // namespace

void DrawingKit::applyTextStyle(const TextMetrics& metrics) { device_.setTextStyle(metrics.font, metrics.size); }

// Reads titleMetrics_ through the reference held since construction, so that object and the device
// must outlive the kit.
void DrawingKit::restoreDrawingState() {
    applyTextStyle(titleMetrics_);
    device_.setFillPattern(kSolidPattern, colorPanelFill);
    device_.setColor(colorDark);
}

void DrawingKit::lineIn(int colour, int x1, int y1, int x2, int y2) {
    device_.setColor(colour);
    device_.line(x1, y1, x2, y2);
}

void DrawingKit::fillRect(int x1, int y1, int x2, int y2, int colour) {
    FillSettings saved = device_.getFillSettings();
    device_.setFillPattern(kSolidPattern, colour);
    device_.bar(x1, y1, x2, y2);
    device_.setFillSettings(saved);
}

void DrawingKit::fillRectGuarded(int x1, int y1, int x2, int y2, int colour) {
    if (x1 >= x2 || y1 >= y2) return;
    ++interruptHoldDepth_;
    fillRect(x1, y1, x2, y2, colour);
    --interruptHoldDepth_;
}

// The light lines stop one pixel short, which gives the top-right and bottom-left corners to the
// dark edge.
void DrawingKit::drawRaisedBox(int x1, int y1, int x2, int y2) {
    lineIn(colorFace, x1, y2 - 1, x1, y1);
    lineIn(colorFace, x1, y1, x2 - 1, y1);
    lineIn(colorLight, x1 + 1, y2 - 2, x1 + 1, y1 + 1);
    lineIn(colorLight, x1 + 1, y1 + 1, x2 - 2, y1 + 1);
    lineIn(colorShadow, x2 - 1, y1 + 1, x2 - 1, y2 - 1);
    lineIn(colorShadow, x2 - 1, y2 - 1, x1 + 1, y2 - 1);
    lineIn(colorDark, x2, y1, x2, y2);
    lineIn(colorDark, x2, y2, x1, y2);
    fillRect(x1 + 2, y1 + 2, x2 - 2, y2 - 2, colorPanelFill);
}

void DrawingKit::drawLogoBox(int x, int y) {
    // With titleBarHeight 17 the box spans x to x + 15 and y to y + 14, inside the title fill that
    // drawFrameBands paints first.
    const int r = x + titleBarHeight - 2, b = y + titleBarHeight - 3;
    device_.setColor(colorShadow);
    device_.rectangle(x, y, r - 1, b - 1);
    device_.putPixel(r, y, colorShadow);
    device_.line(x + 2, y + 4, r - 2, y + 4);
    lineIn(colorDark, x, b, r, b);
    lineIn(colorDark, r, y + 1, r, b);
    lineIn(colorFace, x + 1, b - 1, x + 1, y + 1);
    lineIn(colorFace, x + 1, y + 1, r - 2, y + 1);
    fillRect(x + 2, y + 5, r - 2, b - 2, colorFace);
    device_.setColor(4);
    device_.setTextStyle(kSmallFont, 2);
    device_.outTextXY(x + 3, y + 5, "Kys");
    for (int i = 0; i < 3; ++i) {
        device_.putPixel(r - 2 - 2 * i, y + 3, colorDark);
        device_.putPixel(r - 3 - 2 * i, y + 3, colorLight);
    }
    restoreDrawingState();
}

// w and h are distances between inclusive corners: 15 by 13 covers 16 by 14 pixels.
void DrawingKit::drawSmallButton(int x, int y, int w, int h) {
    const int x2 = x + w, y2 = y + h;
    lineIn(colorLight, x, y, x, y2 - 1);
    lineIn(colorLight, x, y, x2 - 1, y);
    lineIn(colorDark, x, y2, x2, y2);
    lineIn(colorDark, x2, y, x2, y2);
    lineIn(colorShadow, x + 1, y2 - 1, x2 - 1, y2 - 1);
    lineIn(colorShadow, x2 - 1, y + 1, x2 - 1, y2 - 1);
    fillRect(x + 1, y + 1, x2 - 2, y2 - 2, colorFace);
}

void DrawingKit::drawTitleButton(int x, int y, TitleButton kind) {
    // The glyph offsets below are fixed for this size, so a change here means moving them too.
    drawSmallButton(x, y, 15, 13);
    device_.setColor(colorDark);
    switch (kind) {
        case TitleButton::minimize:  // a thick underscore
            device_.line(x + 4, y + 10, x + 9, y + 10);
            device_.line(x + 4, y + 9, x + 9, y + 9);
            break;
        case TitleButton::maximize:  // a box with a thick top
            device_.rectangle(x + 3, y + 2, x + 11, y + 10);
            device_.line(x + 4, y + 3, x + 10, y + 3);
            break;
        case TitleButton::close:  // a thick cross
            device_.line(x + 4, y + 3, x + 10, y + 9);
            device_.line(x + 4, y + 9, x + 10, y + 3);
            device_.line(x + 5, y + 3, x + 11, y + 9);
            device_.line(x + 5, y + 9, x + 11, y + 3);
            break;
    }
}

// With a = 17, b = 0 and c = 0, a box from (0, 0) to (200, 100) comes back as (4, 24) to (196,
// 96).
void DrawingKit::drawFrameBands(int& x1, int& y1, int& x2, int& y2, int a, int b, int c) {
    drawRaisedBox(x1, y1, x2, y2);
    if (a > 0) {
        fillRect(x1 + 4, y1 + 4, x2 - 4, y1 + a + 4, colorTitleBar);
        drawLogoBox(x1 + 6, y1 + 5);
    }
    x2 -= 4;
    // Narrow windows have no room for the buttons.
    if (a > 0 && x2 - x1 > 100) {
        // Buttons are 16 pixels wide: minimize ends at x2 - 36, right beside maximize at x2 - 35,
        // and two free columns separate maximize from close.
        drawTitleButton(x2 - 17, y1 + 6, TitleButton::close);
        drawTitleButton(x2 - 35, y1 + 6, TitleButton::maximize);
        drawTitleButton(x2 - 51, y1 + 6, TitleButton::minimize);
    }
    // The title fill reaches y1 + a + 4, the row the inner area would start on without a menu
    // band; the extra 3 leaves two panel rows between them.
    if (b == 0 && a > 0) y1 += 3;
    x1 += 4;
    y1 += a + b + 4;
    y2 -= 4;
    if (c > 0) {
        lineIn(colorShadow, x1, y2 - c - 2, x1, y2 - 1);
        lineIn(colorShadow, x1, y2 - c - 2, x2 - 1, y2 - c - 2);
        lineIn(colorLight, x1, y2, x2, y2);
        lineIn(colorLight, x2, y2 - c - 2, x2, y2);
        fillRect(x1 + 5, y2 - c - 1, x2 - 5, y2 - 1, colorStatusFill);
        // The resize grip in the corner.
        for (int i = 0; i < 3; ++i) {
            const int d = 4 * i;
            lineIn(colorLight, x2 - d - 4, y2 - 1, x2 - 1, y2 - d - 4);
            lineIn(colorDark, x2 - d - 3, y2 - 1, x2 - 1, y2 - d - 3);
            lineIn(colorDark, x2 - d - 2, y2 - 1, x2 - 1, y2 - d - 2);
        }
        // Paints over the last pixels of the band's light edges, so this has to follow them.
        lineIn(colorFace, x2, y2, x2, y2 - 12);
        lineIn(colorFace, x2 - 12, y2, x2, y2);
        // With c = 17 the band's top line is at y2 - 19 and the inner area ends at y2 - 22.
        y2 -= c + 5;
    }
    restoreDrawingState();
}

void DrawingKit::drawWindowFrame(const Rect& r, int wellColour) {
    int x1 = r.x, y1 = r.y, x2 = r.x + r.width, y2 = r.y + r.height;
    drawFrameBands(x1, y1, x2, y2, titleBarHeight, 0, 0);
    // The sunken well of the client area.
    lineIn(colorShadow, x1, y2 - 1, x1, y1);
    lineIn(colorShadow, x1, y1, x2 - 1, y1);
    lineIn(colorLight, x2, y1, x2, y2);
    lineIn(colorLight, x2, y2, x1, y2);
    lineIn(colorDark, x1 + 1, y2 - 2, x1 + 1, y1 + 1);
    lineIn(colorDark, x1 + 1, y1 + 1, x2 - 2, y1 + 1);
    lineIn(colorFace, x2 - 1, y1 + 1, x2 - 1, y2 - 1);
    lineIn(colorFace, x2 - 1, y2 - 1, x1 + 1, y2 - 1);
    fillRect(x1 + 2, y1 + 2, x2 - 2, y2 - 2, wellColour);
    restoreDrawingState();
}

void DrawingKit::drawDesktopFrame(int x1, int y1, int x2, int y2, int a, int b, int c, int fill) {
    // Moves the local corners inward, so the fill that follows covers just the work area between
    // the bands.
    drawFrameBands(x1, y1, x2, y2, a, b, c);
    fillRect(x1, y1, x2, y2, fill);
    // The grooves between the status fields, wherever the frame itself is.
    for (int x : {75, 242, 262, 188, 222, 143}) drawStatusSeparator(x, 2);
    restoreDrawingState();
}

// Measures from the bottom of the screen, not from a frame: with getMaxY() at 479 the groove runs
// from row 456 to 475, the edge rows of a 17-pixel status band whose frame ends on the last screen
// row.
void DrawingKit::drawStatusSeparator(int x, int w) {
    const int y0 = device_.getMaxY() - statusBarHeight - 6;
    lineIn(colorLight, x, y0, x, y0 + 18);
    lineIn(colorFace, x + 1, y0, x + w, y0);
    lineIn(colorFace, x + 1, y0 + 19, x + w, y0 + 19);
    lineIn(colorShadow, x + w + 1, y0, x + w + 1, y0 + 18);
    restoreDrawingState();
}

void DrawingKit::drawHorizontalRun(int y, int x, int length, int colour) {
    if (length == 0) return;
    // A length of 5 from x = 10 ends at 14 and -5 ends at 6; both draw five pixels.
    const int end = length > 0 ? x + length - 1 : x + length + 1;
    lineIn(colour, x, y, end, y);
    restoreDrawingState();
}

void DrawingKit::drawLabel(int x, int y, std::string_view text, int colour, int background) {
    if (text.empty()) return;
    // Each byte takes one 8-pixel cell: three characters at x = 0 fill columns 0 to 23.
    fillRectGuarded(x, y, x + 8 * static_cast<int>(text.size()) - 1, y + 15, background);
    device_.setColor(colour);
    device_.setTextStyle(kDefaultFont, 1);
    device_.outTextXY(x, y + 4, text);
    restoreDrawingState();
}

// Parts between tildes alternate between plain and hot. "~F1~ Help" gives an empty plain part,
// "F1" underlined, then " Help" 16 pixels further on.
void DrawingKit::drawHotkeyLabel(int x, int y, std::string_view text, int colour, int background) {
    bool hotPart = false;
    for (;;) {
        std::size_t tilde = text.find('~');
        std::string_view part = text.substr(0, tilde);
        const int length = static_cast<int>(part.size());
        drawLabel(x, y, part, colour, background);
        if (hotPart && length > 0) {
            lineIn(colour, x - 1, y + 13, x + 8 * length, y + 13);
            restoreDrawingState();
        }
        x += 8 * length;
        if (tilde == std::string_view::npos) break;
        text.remove_prefix(tilde + 1);
        hotPart = !hotPart;
    }
}

int DrawingKit::statusRow() const { return device_.getMaxY() - statusBarHeight; }

// The whole text is passed on, so the caller must keep it within width.
void DrawingKit::drawStatusField(int x, int width, std::string_view text) {
    const int y = statusRow();
    fillRect(x, y, x + width, y + 9, colorStatusFill);
    device_.setColor(colorShadow);
    device_.setTextStyle(kDefaultFont, 1);
    device_.outTextXY(x, y, text);
    restoreDrawingState();
}

}  // namespace vetlan
