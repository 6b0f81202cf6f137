/*
 * Draws a framed panel in a flat or a raised style and keeps a copy of the screen it covers. The
 * constructor takes that copy, so a panel has to be built while the screen still shows what done()
 * is to put back. Both draw() and drawFrame() lead to drawPanelFrame(), which reads the style
 * flags at each call. The image and its memory charge end together, in done() or the destructor.
 */
#include "gfx/panel.h"

#include <string>

#include "gfx/drawing_kit.h"
#include "gfx/error_code.h"
#include "gfx/event_slots.h"
#include "gfx/graphics_startup.h"
#include "platform/event_source.h"
#include "platform/graphics_device.h"
#include "platform/memory_budget.h"

namespace vetlan {

// Hides are counted by the source, so a guard inside another guard does not bring the pointer back
// early.
PointerHidden::PointerHidden(EventSource& input) : input_(input) { input_.hideMouse(); }
PointerHidden::~PointerHidden() { input_.showMouse(); }

Panel::Panel(WindowContext& context, bool centerTitle_, bool saveBackground_, int number_, Rect bounds_,
             std::string_view title_, std::string_view colors_)
    : bounds(bounds_),
      number(number_),
      title(title_),
      colors(colors_),
      centerTitle(centerTitle_),
      saveBackground(saveBackground_),
      context_(context) {
    titleFont = context.setup.titleMetrics;
    textFont = context.setup.textMetrics;
    // Only the left and top are inset: bounds {10, 10, 100, 60} give client {14, 32, 96, 38},
    // which still ends at 110 and 70 like the outer rectangle.
    client = {bounds.x + 4, bounds.y + 22, bounds.width - 4, bounds.height - 22};
    if (saveBackground) saveScreenArea();
}

// Frees the image without drawing it; the covered screen returns only through done().
Panel::~Panel() { releaseSavedImage(); }

void Panel::setColour(std::size_t i, int value) {
    if (i < 1) return;
    // Padding reads back as colour 0: setting colour 4 in a two-character string leaves colour 3
    // at 0.
    if (colors.size() < i) colors.resize(i, '\0');
    colors[i - 1] = static_cast<char>(value);
}

// A panel whose background cannot be kept (the area is too large for one image,
// or the memory budget is short) still works; only its closing leaves the screen
// as it is. Message 1 tells the student memory is low.
void Panel::saveScreenArea() {
    GraphicsDevice& device = context_.device;
    const int x2 = bounds.x + bounds.width, y2 = bounds.y + bounds.height;
    std::uint32_t size = device.imageSize(bounds.x, bounds.y, x2, y2);
    // The charge is tried last, so a panel turned away by the first two tests has nothing to
    // release.
    if (size == 0 || context_.memory.largestBlock() <= static_cast<std::int32_t>(size) ||
        !context_.memory.charge(static_cast<std::int32_t>(size))) {
        saveBackground = false;
        context_.events.postErrorEvent(ecLowMemory);
        return;
    }
    savedImage = std::make_unique<Image>();
    savedImageSize = static_cast<std::uint16_t>(size);
    device.getImage(bounds.x, bounds.y, x2, y2, *savedImage);
}

void Panel::releaseSavedImage() {
    // Keeps the charge from being released twice when the destructor runs after done().
    if (!savedImage) return;
    savedImage.reset();
    context_.memory.release(savedImageSize);
    savedImageSize = 0;
}

void Panel::draw() { drawPanelFrame(); }

void Panel::drawFrame() { drawPanelFrame(); }

void Panel::handleEvent(Event&) {}

void Panel::done() {
    if (savedImage) context_.device.putImage(bounds.x, bounds.y, *savedImage, PutMode::copy);
    releaseSavedImage();
}

void Panel::drawPanelFrame() {
    PointerHidden hidden(context_.input);
    DrawingKit& kit = context_.kit;
    if (!raisedFrame) {
        drawFlatFrame();
    } else if (windowStyle) {
        kit.drawWindowFrame(bounds, colour(1));
        drawRaisedTitle();
    } else {
        kit.drawDesktopFrame(bounds.x, bounds.y, bounds.x + bounds.width, bounds.y + bounds.height, titleBarHeight, 0, 0,
                             colour(1));
        drawRaisedTitle();
    }
    kit.restoreDrawingState();
}

void Panel::drawRaisedTitle() {
    if (title.empty()) return;
    GraphicsDevice& device = context_.device;
    device.setColor(colorLight);
    device.setTextStyle(kDefaultFont, 1);
    device.outTextXY(bounds.x + 24, bounds.y + 9, title);
}

void Panel::drawFlatFrame() {
    GraphicsDevice& device = context_.device;
    DrawingKit& kit = context_.kit;
    const int x = bounds.x, y = bounds.y, w = bounds.width, h = bounds.height;
    kit.fillRect(x + 1, y + 1, x + w - 1, y + h - 1, colour(1));
    device.setColor(colour(2));
    device.line(x, y, x + w, y);
    device.line(x, y, x, y + h);
    if (!title.empty()) {
        kit.restoreDrawingState();
        const TextMetrics& tm = context_.setup.titleMetrics;
        // With a character height of 8 the line lies at y + 12 on a 200-line screen and at y + 13
        // on others.
        const int separator = y + tm.charHeight + 4 + (device.getMaxY() + 1 == 200 ? 0 : 1);
        device.setColor(colour(3));
        device.line(x + 1, separator, x + w - 1, separator);
        // With w = 200, a centred title 172 pixels wide starts at 28 / 2 + 1 = 15 and suppresses
        // the number; at 170 pixels it starts at 16 and the number is drawn.
        const int t = centerTitle ? (w - device.textWidth(title)) / 2 + 1 : tm.charWidth + 1;
        device.setColor(colour(4));
        device.outTextXY(x + t, y, title);
        // A centred title that starts near the left edge leaves no room for the number.
        if ((!centerTitle || t > 15) && number > 0) {
            std::string digits = std::to_string(number);
            device.outTextXY(x + w - device.textWidth(digits) - 2, y, digits);
        }
    }
    // Set again because colour 4 is current after a title and colour 2 without one. These edges
    // come last and take over the two corners they share with the top and left lines.
    device.setColor(colour(3));
    device.line(x + w, y, x + w, y + h);
    device.line(x, y + h, x + w, y + h);
}

}  // namespace vetlan
