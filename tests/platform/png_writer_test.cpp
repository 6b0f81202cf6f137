/*
 * Writes a small picture to a PNG file, reads it back and compares the pixels, then checks that
 * unusable pictures are refused without leaving a file.
 */
#include "platform/png_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace vetlan {
namespace {

namespace fs = std::filesystem;

TEST(PngWriter, APictureOfItsOwnReadsBackPixelForPixel) {
    const fs::path path = fs::temp_directory_path() / ("vetlan-picture-" + std::to_string(::getpid()) + ".png");
    PngImage picture;
    picture.width = 3;
    picture.height = 2;
    // Six pixels, row by row from the top. Their values differ, so swapped channels or rows would
    // show.
    picture.pixels = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {1, 2, 3}, {250, 128, 7}, {0, 0, 0}};
    ASSERT_TRUE(writePng(picture, path.string()));
    PngImage back;
    ASSERT_TRUE(readPng(path.string(), back));
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(back.at(x, y).r, picture.at(x, y).r) << x << "," << y;
            EXPECT_EQ(back.at(x, y).g, picture.at(x, y).g) << x << "," << y;
            EXPECT_EQ(back.at(x, y).b, picture.at(x, y).b) << x << "," << y;
        }
    // Must happen before the refusals below, or the old file would make the checks for its absence
    // fail.
    fs::remove(path);

    // Pixels that do not fill the picture write nothing at all.
    picture.pixels.pop_back();
    EXPECT_FALSE(writePng(picture, path.string()));
    EXPECT_FALSE(fs::exists(path));
    // A default picture has no pixels and is refused as well.
    EXPECT_FALSE(writePng(PngImage{}, path.string()));
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace vetlan
