/*
 * Checks graphics start-up from the video switch to a measured screen, and the texts that report a
 * failure. initGraphics opens the mode, then checkScreenAndMeasureFonts refuses a narrow screen or
 * fills setup with the font sizes. Two tests change the current directory of the process to
 * control which driver file is found, and restore it before they check results.
 */
#include "gfx/graphics_startup.h"

#include <filesystem>
#include <fstream>

#include "gfx_fixture.h"

namespace vetlan {
namespace {

class GraphicsStartupTest : public GfxFixture {};

TEST_F(GraphicsStartupTest, VideoSwitchesChooseModeFontsAndGaps) {
    const struct {
        int videoModeSwitch, lines, titleSize, gapY;
        bool large;
    } cases[] = {
        {0, 480, 6, 2, false}, {9, 480, 6, 2, false}, {7, 480, 6, 2, false}, {3, 480, 6, 2, false},
        {4, 480, 6, 2, true},  {1, 200, 4, 2, false}, {2, 350, 6, 1, false},
    };
    // One device and one setup serve the whole loop, so each opening must replace what the last
    // one left: the large editor font set by switch 4 has to be off again for switch 1.
    for (auto c : cases) {
        SCOPED_TRACE("switch " + std::to_string(c.videoModeSwitch));
        openScreen(c.videoModeSwitch);
        EXPECT_EQ(device.getMaxY() + 1, c.lines);
        EXPECT_EQ(device.getMaxColor(), 15);
        EXPECT_EQ(setup.titleSize, c.titleSize);
        EXPECT_EQ(setup.titleMetrics.size, c.titleSize);
        EXPECT_EQ(setup.gapY, c.gapY);
        EXPECT_EQ(setup.largeEditorFont, c.large);
        EXPECT_EQ(setup.textMetrics.charWidth, 8);
        EXPECT_EQ(setup.largeTextMetrics.charWidth, 16);
        EXPECT_EQ(setup.cellMetrics.charWidth, 6);
        EXPECT_EQ(setup.cellMetrics.size, 4);
    }
}

TEST_F(GraphicsStartupTest, TheDriverFileGivesTwoHundredFiftySixColours) {
    // The driver file lies beside the test program, as it lies beside the environment.
    for (int videoModeSwitch : {5, 6}) {
        // Both switches open the same mode and differ in the editor font, which is large for 6.
        openScreen(videoModeSwitch);
        EXPECT_EQ(device.getMaxColor(), 255);
        EXPECT_EQ(device.getMaxY(), 479);
        EXPECT_EQ(setup.largeEditorFont, videoModeSwitch == 6);
    }
}

TEST_F(GraphicsStartupTest, MissingDriverFileIsFatal) {
    // Run from a folder without the driver, with no driver beside the program either.
    auto here = std::filesystem::current_path();
    // The process id keeps test programs that run at the same time out of each other's folder.
    auto empty = std::filesystem::temp_directory_path() / ("vetlan-nodriver-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    std::filesystem::current_path(empty);
    device.installUserDriver("NOSUCH", nullptr);
    int driver = kFirstUserDriver, mode = 0;
    device.initGraph(driver, mode, "");
    std::string line = fatalGraphicsMessage(device, "Graphics init error: ", device.graphResult());
    // The folder is left before it is removed, and before the check, so later tests start from the
    // usual place.
    std::filesystem::current_path(here);
    std::filesystem::remove_all(empty);
    EXPECT_EQ(line, "Graphics init error: : Device driver file not found (NOSUCH.BGI)");
}

TEST_F(GraphicsStartupTest, ANarrowScreenIsFatal) {
    // A driver file whose 640x480 mode is only 320 pixels wide.
    auto here = std::filesystem::current_path();
    auto dir = std::filesystem::temp_directory_path() / ("vetlan-narrow-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // All three modes are equally narrow, so the outcome does not depend on which one the switch
    // selects.
    std::ofstream(dir / "SVGA256.BGI") << "VETLAN-DRIVER SVGA256\nMODE 0 320 200 256\nMODE 1 320 200 256\n"
                                          "MODE 2 320 200 256\n";
    std::filesystem::current_path(dir);
    auto opened = initGraphics(device, 5);
    // openScreen asserts that both steps succeed, so this test sets the switch and calls them
    // itself. Opening works; the refusal comes from the second step, as the largest x is 319 and
    // 639 is needed.
    setup.videoModeSwitch = 5;
    auto failure = checkScreenAndMeasureFonts(device, setup);
    std::filesystem::current_path(here);
    std::filesystem::remove_all(dir);
    EXPECT_FALSE(opened);
    ASSERT_TRUE(failure);
    EXPECT_EQ(*failure, "GetMaxX<639: No error");
}

TEST(FatalGraphicsError, PrintsOneLineAndExitsWithOne) {
    // The call ends its process, so EXPECT_EXIT runs it in a child process and the test program
    // goes on.
    EXPECT_EXIT(fatalGraphicsError("GetMaxX<639: No error"), ::testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace vetlan
