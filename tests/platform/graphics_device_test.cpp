/*
 * Drives a GraphicsDevice the way a program would and judges it by what can be read back: single
 * pixels, counts of a colour over the whole screen, error codes and sizes. The first fixture opens
 * a built-in VGA mode before a test starts, so its tests draw at once and then compare. A separate
 * test opens a device with unseen pixels and checks that state and sizes still follow while the
 * screen stays blank. The last fixture writes small driver files into a temporary folder and opens
 * them through an installed driver, whose hook chooses the mode.
 */
#include "platform/graphics_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/file_system.h"

namespace vetlan {
namespace {

class GraphicsDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { open(kVgaHi); }
    // Opens the built-in driver in the given mode, and may be called again on a device already
    // open. initGraph writes to its driver and mode arguments, hence the local variables. A failed
    // ASSERT here leaves this helper but not a test body that called it.
    void open(int vgaMode) {
        device.registerBuiltinDriver();
        int driver = kVga, mode = vgaMode;
        device.initGraph(driver, mode, "");
        ASSERT_EQ(device.graphResult(), grOk);
    }
    // Scans the whole screen, so a count joined with a few getPixel checks also catches stray
    // pixels far from the shape.
    int countColour(int colour) const {
        int n = 0;
        for (int y = 0; y < device.height(); ++y)
            for (int x = 0; x < device.width(); ++x) n += device.getPixel(x, y) == colour;
        return n;
    }
    // Copies the screen, one byte a pixel, so that later drawing can't change it. The two braced
    // pointers select the vector's range constructor.
    std::vector<std::uint8_t> snapshot() const {
        return {device.pixels(), device.pixels() + device.width() * device.height()};
    }
    GraphicsDevice device;
};

TEST_F(GraphicsDeviceTest, VgaModesHaveTheirSizes) {
    struct Case { int mode, width, height; } cases[] = {{kVgaLo, 640, 200}, {kVgaMed, 640, 350}, {kVgaHi, 640, 480}};
    for (auto c : cases) {
        open(c.mode);
        EXPECT_EQ(device.getMaxX(), c.width - 1);
        EXPECT_EQ(device.getMaxY(), c.height - 1);
        EXPECT_EQ(device.getMaxColor(), 15);
    }
}

TEST_F(GraphicsDeviceTest, AutodetectionGivesVgaHi) {
    // A second, unopened device is used because the fixture's own has already been given its
    // driver and mode.
    GraphicsDevice other;
    other.registerBuiltinDriver();
    // Both are overwritten: kDetect becomes kVga, and the mode of 0 becomes kVgaHi.
    int driver = kDetect, mode = 0;
    other.initGraph(driver, mode, "");
    EXPECT_EQ(other.graphResult(), grOk);
    EXPECT_EQ(driver, kVga);
    EXPECT_EQ(mode, kVgaHi);
    EXPECT_EQ(other.getMaxY(), 479);
}

TEST_F(GraphicsDeviceTest, LineDrawsBothEndsAndClipsAtEveryEdge) {
    device.setColor(4);
    device.line(10, 10, 20, 15);
    EXPECT_EQ(device.getPixel(10, 10), 4);
    EXPECT_EQ(device.getPixel(20, 15), 4);
    EXPECT_EQ(countColour(4), 11);  // one pixel per column of the major axis

    device.setColor(2);
    device.line(-50, 5, 700, 5);     // across left and right edges
    device.line(3, -40, 3, 900);     // across top and bottom edges
    device.line(-10, -10, -1, -1);   // wholly outside
    device.line(640, 480, 700, 500);
    EXPECT_EQ(device.getPixel(0, 5), 2);
    EXPECT_EQ(device.getPixel(639, 5), 2);
    EXPECT_EQ(device.getPixel(3, 0), 2);
    EXPECT_EQ(device.getPixel(3, 479), 2);
    // The row gives 640 pixels and the column 480; they share (3, 5), which is counted once. The
    // two lines outside the screen must add nothing.
    EXPECT_EQ(countColour(2), 640 + 480 - 1);

    device.setColor(5);
    device.line(7, 30, 7, 20);  // upwards: the same pixels as downwards
    EXPECT_EQ(device.getPixel(7, 30), 5);
    EXPECT_EQ(device.getPixel(7, 20), 5);
    EXPECT_EQ(countColour(5), 11);
}

TEST_F(GraphicsDeviceTest, XorTwiceRestoresTheScreen) {
    // A filled area and a line lie underneath, so the XOR must bring back several colours: 7
    // becomes 7 ^ 6 = 1, and 1 ^ 6 is 7 again.
    device.setFillStyle(kSolidFill, 7);
    device.bar(0, 0, 100, 100);
    device.setColor(9);
    device.line(5, 50, 90, 60);
    auto before = snapshot();

    device.setWriteMode(WriteMode::xorMode);
    device.setColor(6);
    device.line(0, 0, 99, 37);
    device.rectangle(10, 10, 60, 40);
    // Without this check, a device that drew nothing in XOR mode would pass.
    EXPECT_NE(snapshot(), before);
    // The same calls must touch the same pixels again. Where line and rectangle cross, order
    // doesn't matter, as XOR gives the same result in any order.
    device.line(0, 0, 99, 37);
    device.rectangle(10, 10, 60, 40);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(GraphicsDeviceTest, RectangleTouchesEachOutlinePixelOnce) {
    device.setWriteMode(WriteMode::xorMode);
    device.setColor(15);
    device.rectangle(10, 10, 20, 15);
    // Corners drawn twice would cancel out in XOR mode.
    for (auto [x, y] : {std::pair{10, 10}, {20, 10}, {10, 15}, {20, 15}}) EXPECT_EQ(device.getPixel(x, y), 15);
    // Top and bottom take columns 10 to 20, 11 pixels each; the sides add only rows 11 to 14, 4
    // pixels each, which makes 30.
    EXPECT_EQ(countColour(15), 2 * 11 + 2 * 4);
    EXPECT_EQ(device.getPixel(15, 12), 0);
}

TEST_F(GraphicsDeviceTest, BarIncludesBothCornersAndUsesThePattern) {
    device.setFillStyle(kSolidFill, 3);
    device.bar(20, 30, 24, 33);
    EXPECT_EQ(device.getPixel(20, 30), 3);
    EXPECT_EQ(device.getPixel(24, 33), 3);
    EXPECT_EQ(device.getPixel(25, 33), 0);
    EXPECT_EQ(device.getPixel(24, 34), 0);
    // Columns 20 to 24 by rows 30 to 33, both ends included: 5 * 4 = 20.
    EXPECT_EQ(countColour(3), 20);

    // A user pattern: set bits in the fill colour, clear bits in colour 0.
    device.setFillPattern({0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}, 12);
    // 0xAA is 10101010 with its high bit at the left, so row 0 starts with a set pixel; 0x55
    // starts row 1 with a clear one.
    device.bar(0, 0, 7, 1);
    EXPECT_EQ(device.getPixel(0, 0), 12);
    EXPECT_EQ(device.getPixel(1, 0), 0);
    EXPECT_EQ(device.getPixel(0, 1), 0);
    EXPECT_EQ(device.getPixel(1, 1), 12);

    device.setFillStyle(kSolidFill, 5);
    device.bar(630, 470, 700, 500);  // clipped to the corner
    EXPECT_EQ(device.getPixel(639, 479), 5);
    // Columns 630 to 639 and rows 470 to 479 are what remains of the bar.
    EXPECT_EQ(countColour(5), 10 * 10);
}

// A solid bar of every width from 1 to 40, short rows included, sets exactly
// its own pixels, on a screen whose other pixels keep another colour.
TEST_F(GraphicsDeviceTest, SolidBarsOfEveryWidthSetTheirPixelsAndNoOthers) {
    for (int w = 1; w <= 40; ++w) {
        device.setFillStyle(kSolidFill, 9);
        // Repaints the whole screen, which also wipes out the bar of the previous width.
        device.bar(0, 0, device.getMaxX(), device.getMaxY());
        // The left edge moves between 12 and 18 with the width, so bars start at different
        // alignments: width 1 at 13, width 7 at 12.
        const int x1 = 12 + w % 7, y1 = 5;
        device.setFillStyle(kSolidFill, 4);
        device.bar(x1, y1, x1 + w - 1, y1 + 2);
        // Looks one row above and below the bar and nine columns to either side. As x1 is at least
        // 12, the scan starts at column 3 or later and stays on the screen.
        for (int y = y1 - 1; y <= y1 + 3; ++y)
            for (int x = x1 - 9; x <= x1 + w + 8; ++x) {
                const bool inside = x >= x1 && x < x1 + w && y >= y1 && y <= y1 + 2;
                ASSERT_EQ(device.getPixel(x, y), inside ? 4 : 9) << "width " << w << " at " << x << "," << y;
            }
        // Finds pixels of the bar's colour beyond the scanned surroundings; the bar is three rows
        // high.
        ASSERT_EQ(countColour(4), 3 * w) << w;
    }
}

TEST_F(GraphicsDeviceTest, ImageSizeFollowsTheModeAndItsLimit) {
    // Six bytes of header, then four planes of whole bytes per row: 8 pixels need one byte in each
    // plane.
    EXPECT_EQ(device.imageSize(0, 0, 7, 0), 6u + 4u);
    // 555 pixels round up to 70 bytes a plane, so 231 rows come to 64686 bytes. With 247 rows it
    // would be 69166, and the answer is 0.
    EXPECT_EQ(device.imageSize(0, 0, 554, 230), 6u + 4u * 70u * 231u);  // 555 x 231 fits
    EXPECT_EQ(device.imageSize(0, 0, 554, 246), 0u);                    // 555 x 247 does not
}

TEST_F(GraphicsDeviceTest, ImagesRoundTripAndCombine) {
    device.setFillStyle(kSolidFill, 9);
    device.bar(10, 10, 19, 14);
    Image image;
    // The image reaches two pixels beyond the bar on each side, so the bar starts at (2, 2) inside
    // it.
    device.getImage(8, 8, 21, 16, image);
    EXPECT_EQ(image.width, 14);
    EXPECT_EQ(image.height, 9);
    EXPECT_EQ(image.bytes, device.imageSize(8, 8, 21, 16));

    device.putImage(100, 100, image, PutMode::copy);
    EXPECT_EQ(device.getPixel(102, 102), 9);
    EXPECT_EQ(device.getPixel(101, 101), 0);
    // The same image over its own copy: 9 ^ 9 = 0.
    device.putImage(100, 100, image, PutMode::xorMode);
    EXPECT_EQ(device.getPixel(102, 102), 0);
    device.putImage(635, 475, image, PutMode::copy);  // partly off the screen
    // The screen's corner shows image pixel (4, 4), which lies in the bar.
    EXPECT_EQ(device.getPixel(639, 479), 9);
}

TEST_F(GraphicsDeviceTest, SixteenColoursShowTheEgaEntriesOfTheDac) {
    // In a 16-colour mode a colour number isn't its DAC entry: colour 6 is shown through entry 20.
    EXPECT_EQ(device.dacIndexOf(6), 20);
    EXPECT_EQ(device.dacIndexOf(8), 56);
    EXPECT_EQ(device.dacIndexOf(15), 63);
    Rgb brown = device.presentedColour(6);
    // DAC parts run from 0 to 63 and are stretched to 0 to 255, so 42 becomes 170.
    EXPECT_EQ(brown.r, 42 * 255 / 63);
    EXPECT_EQ(brown.g, 21 * 255 / 63);
    EXPECT_EQ(brown.b, 0);

    std::uint8_t block[768];
    device.readDacBlock(0, 256, block);
    // Entry 20 starts at byte 60, three bytes an entry; changing it must change how colour 6 is
    // shown.
    block[20 * 3] = 63;
    block[20 * 3 + 1] = 0;
    device.setDacBlock(0, 256, block);
    std::uint8_t back[768];
    device.readDacBlock(0, 256, back);
    EXPECT_TRUE(std::equal(block, block + 768, back));
    EXPECT_EQ(device.presentedColour(6).r, 255);
}

TEST_F(GraphicsDeviceTest, UnknownFontKeepsTheDefault) {
    device.setTextStyle(4, 2);
    EXPECT_EQ(device.graphResult(), grInvalidFontNum);
    EXPECT_EQ(device.getTextSettings().font, kDefaultFont);
    // The font must be registered before setTextStyle can choose it.
    device.registerBuiltinFont(kSmallFont);
    device.setTextStyle(kSmallFont, 4);
    EXPECT_EQ(device.graphResult(), grOk);
    EXPECT_EQ(device.getTextSettings().font, kSmallFont);
}

// A batch run's screen: the same mode, state, metrics and image sizes as a
// shown one, and not one pixel drawn.
TEST(UnseenGraphicsDeviceTest, KeepsTheStateAndSizesButDrawsNothing) {
    GraphicsDevice unseen(nullptr, Pixels::unseen);
    unseen.registerBuiltinDriver();
    int driver = kVga, mode = kVgaHi;
    unseen.initGraph(driver, mode, "");
    ASSERT_EQ(unseen.graphResult(), grOk);
    EXPECT_TRUE(unseen.isOpen());
    EXPECT_EQ(unseen.getMaxX(), 639);
    EXPECT_EQ(unseen.getMaxY(), 479);

    unseen.setColor(4);
    unseen.setFillStyle(kSolidFill, 9);
    unseen.line(0, 0, 20, 15);
    unseen.rectangle(5, 5, 30, 30);
    unseen.bar(10, 10, 19, 14);
    unseen.putPixel(3, 3, 7);
    unseen.outTextXY(40, 40, "BEGIN");
    EXPECT_EQ(unseen.getColor(), 4);
    EXPECT_EQ(unseen.getFillSettings().colour, 9);
    // Five characters of 8 pixels: text is measured although none is drawn.
    EXPECT_EQ(unseen.textWidth("BEGIN"), 40);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) ASSERT_EQ(unseen.getPixel(x, y), 0) << x << "," << y;

    Image image;
    unseen.getImage(8, 8, 21, 16, image);
    EXPECT_EQ(image.width, 14);
    EXPECT_EQ(image.height, 9);
    EXPECT_EQ(image.bytes, unseen.imageSize(8, 8, 21, 16));
    EXPECT_EQ(image.pixels.size(), 14u * 9u);
    unseen.putImage(100, 100, image, PutMode::notMode);
    EXPECT_EQ(unseen.getPixel(102, 102), 0);
}

// The 256-colour driver is a file that must be found and valid.
class UserDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number and test name keep tests running side by side out of each other's
        // folder.
        dir = std::filesystem::temp_directory_path() / ("vetlan-driver-" + std::to_string(::getpid()) + "-" +
                                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the text is in the file before a
    // driver is opened. A second call replaces the first text.
    void writeDriver(const std::string& text) { std::ofstream(dir / "SVGA256.BGI") << text; }
    // The driver must be installed before initGraph; with kDetect, the hook's answer of 2 becomes
    // the mode.
    int openDriver(GraphicsDevice& device, int& mode) {
        device.registerBuiltinDriver();
        device.installUserDriver("SVGA256", [] { return 2; });
        int driver = kDetect;
        device.initGraph(driver, mode, dir.string());
        return device.graphResult();
    }
    std::filesystem::path dir;
};

TEST_F(UserDriverTest, ValidDriverOpensItsModeTwo) {
    writeDriver("; test driver\nVETLAN-DRIVER SVGA256\nMODE 0 320 200 256\nMODE 1 640 400 256\nMODE 2 640 480 256\n");
    GraphicsDevice device;
    int mode = 0;
    ASSERT_EQ(openDriver(device, mode), grOk);
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(device.getMaxX(), 639);
    EXPECT_EQ(device.getMaxY(), 479);
    EXPECT_EQ(device.getMaxColor(), 255);
    // One byte a pixel here: 6 + 10 * 10.
    EXPECT_EQ(device.imageSize(0, 0, 9, 9), 106u);
    EXPECT_EQ(device.dacIndexOf(6), 6);
    EXPECT_EQ(device.presentedColour(6).g, 21 * 255 / 63);  // the interface colours stay
}

TEST_F(UserDriverTest, MissingOrBrokenDriverFails) {
    GraphicsDevice device;
    int mode = 0;
    // No driver file has been written yet, so this must come before the loop.
    EXPECT_EQ(openDriver(device, mode), grFileNotFound);
    EXPECT_FALSE(device.isOpen());
    // In turn: an empty file, no heading line, modes that start at 1, a negative width, and binary
    // data.
    for (const char* broken : {"", "MODE 0 320 200 256\n", "VETLAN-DRIVER SVGA256\nMODE 1 640 480 256\n",
                               "VETLAN-DRIVER SVGA256\nMODE 0 -5 200 256\n", "\x7f" "ELF\x01\x02"}) {
        writeDriver(broken);
        EXPECT_EQ(openDriver(device, mode), grInvalidDriver) << broken;
    }
    writeDriver("VETLAN-DRIVER SVGA256\nMODE 0 320 200 256\n");
    EXPECT_EQ(openDriver(device, mode), grInvalidMode);  // the hook asks for mode 2
}

TEST_F(UserDriverTest, MessagesNameTheDriverFile) {
    GraphicsDevice device;
    EXPECT_EQ(device.graphErrorMsg(grFileNotFound), "Device driver file not found");
    int mode = 0;
    // Fails, as the folder holds no driver; the call is made so that the device knows the file's
    // name for the message.
    openDriver(device, mode);
    EXPECT_EQ(device.graphErrorMsg(grOk), "No error");
    EXPECT_EQ(device.graphErrorMsg(grFileNotFound), "Device driver file not found (SVGA256.BGI)");
    EXPECT_EQ(device.graphErrorMsg(grNotDetected), "Graphics hardware not detected");
    EXPECT_EQ(device.graphErrorMsg(-99), "Graphics error #-99");
}

}  // namespace
}  // namespace vetlan
