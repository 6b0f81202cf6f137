#include "gfx/desktop.h"

#include "gfx/drawing_kit.h"
#include "platform/graphics_device.h"
#include "platform/text_codec.h"

namespace vetlan {

namespace {
constexpr std::string_view kBanner = "Vetlan: учебная среда для динамических структур данных"_cp;
}  // namespace

void drawDesktop(DrawingKit& kit) {
    GraphicsDevice& device = kit.device();
    kit.drawDesktopFrame(0, 0, device.getMaxX(), device.getMaxY(), titleBarHeight, menuBarHeight, statusBarHeight,
                         colorShadow);
    // The banner sits where window titles sit, centred in the bar between the
    // logo box and the buttons.
    device.setTextStyle(kDefaultFont, 1);
    const int width = device.textWidth(kBanner);
    device.setColor(colorLight);
    device.outTextXY((device.getMaxX() - width) / 2, 9, kBanner);
    kit.restoreDrawingState();
}

}  // namespace vetlan
