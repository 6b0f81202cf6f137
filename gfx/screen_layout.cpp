/*
 * Computes the window rectangles from the screen limits and the measured fonts. The font check
 * runs first because the character width and gaps come from the setup it fills; if it fails, the
 * layout is left untouched. After that each rectangle builds on earlier ones, from the work area
 * down to the editor, so their order matters.
 */
#include "gfx/screen_layout.h"

#include "gfx/drawing_kit.h"
#include "gfx/graphics_startup.h"
#include "platform/graphics_device.h"

namespace vetlan {

namespace {

// The help window grows by 16 pixels a step, 8 up and 8 down, while the screen
// under it still fits in one saved image and the screen is tall enough.
Rect helpRect(const GraphicsDevice& device) {
    const int maxX = device.getMaxX(), maxY = device.getMaxY();
    Rect r{(maxX - 554) / 2, (maxY - 54) / 2, 554, 54};
    std::uint32_t size;
    do {
        size = device.imageSize(r.x, r.y, r.x + r.width, r.y + r.height);
        r.y -= 8;
        r.height += 16;
    } while (size != 0 && r.height + 40 <= maxY);
    // The loop has grown past the last size it measured, so two steps are taken back and the
    // window sits 10 pixels lower. With maxY = 479 and every size non-zero, 25 passes end at y =
    // 12 and height 454, giving 38 and 422.
    r.y += 26;
    r.height -= 32;
    return r;
}

Rect centred(const GraphicsDevice& device, int width, int height) {
    return {(device.getMaxX() - width) / 2, (device.getMaxY() - height) / 2, width, height};
}

}  // namespace

std::optional<std::string> computeLayout(GraphicsDevice& device, GraphicsSetup& setup, WindowLayout& layout) {
    if (auto failure = checkScreenAndMeasureFonts(device, setup)) return failure;
    const int maxX = device.getMaxX(), maxY = device.getMaxY();
    const int charW = setup.textMetrics.charWidth;
    const int gapX = setup.gapX, gapY = setup.gapY;

    Rect& work = layout.workArea;
    work = {3, titleBarHeight + menuBarHeight + 3, maxX - 4, 0};
    work.height = maxY - work.y - statusBarHeight - 1;

    Rect& vars = layout.variables;
    vars = {work.x + gapX, work.y + gapY, work.width - gapX - 3, maxY <= 200 ? 82 : 131};

    Rect& screen = layout.screen;
    screen = {vars.x, vars.y + vars.height + gapY - 1, charW * 17 + 3, work.height - vars.height - 11};

    const int stackWidth = (maxX - 13) / 11 + 14;
    layout.stack = {maxX - stackWidth, screen.y, stackWidth - 4, screen.height};

    const int editorX = screen.x + screen.width + gapX - 1;
    // Leaves gapX - 1 pixels between the editor and its neighbour on either side.
    layout.editor = {editorX, screen.y, maxX - editorX - gapX - layout.stack.width - 3, screen.height};

    layout.help = helpRect(device);
    layout.fileNameDialog = centred(device, charW * 40, titleBarHeight + 56);
    layout.fileList = centred(device, 272, maxY <= 300 ? 135 : 216);
    return std::nullopt;
}

}  // namespace vetlan
