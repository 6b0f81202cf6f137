#pragma once
// A headless screen in one of the environment's modes, with the fonts measured
// as start-up measures them.

#include <gtest/gtest.h>

#include "gfx/drawing_kit.h"
#include "gfx/graphics_startup.h"
#include "platform/graphics_device.h"

namespace vetlan {

class GfxFixture : public ::testing::Test {
protected:
    void openScreen(int videoModeSwitch) {
        setup.videoModeSwitch = videoModeSwitch;
        auto failure = initGraphics(device, videoModeSwitch);
        ASSERT_FALSE(failure) << *failure;
        failure = checkScreenAndMeasureFonts(device, setup);
        ASSERT_FALSE(failure) << *failure;
        kit.restoreDrawingState();
    }
    int pixel(int x, int y) const { return device.getPixel(x, y); }

    GraphicsDevice device;
    GraphicsSetup setup;
    DrawingKit kit{device, setup.titleMetrics};
};

}  // namespace vetlan
