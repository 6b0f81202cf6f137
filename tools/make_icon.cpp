// Makes the menu icon from the splash picture: a square cut around one node of its
// tree with its tag, the link from its parent and its two children, shrunk to
// SIZE x SIZE pixels by averaging, and written as a PNG. The build runs it, so the
// icon is never kept as a binary file.
//
//   make_icon TROV.PAL TROV.SCR SIZE OUTPUT.png

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/png_writer.h"

using namespace vetlan;

namespace {

constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 200;
constexpr std::size_t kPaletteBytes = 256 * 3;

// The square of the picture the icon shows, in picture pixels.
constexpr int kCutLeft = 84, kCutTop = 106, kCutSize = 84;

std::vector<std::uint8_t> readBytes(const char* path, std::size_t expected) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() != expected) bytes.clear();
    return bytes;
}

// A palette entry of 6-bit components as 8-bit ones.
Rgb colourOf(const std::vector<std::uint8_t>& palette, std::uint8_t index) {
    auto eight = [](std::uint8_t six) { return static_cast<std::uint8_t>((six & 63) * 255 / 63); };
    const std::size_t at = static_cast<std::size_t>(index) * 3;
    return {eight(palette[at]), eight(palette[at + 1]), eight(palette[at + 2])};
}

// Each icon pixel is the mean of the picture pixels its square covers, weighted
// by how much of each it covers, so the shrunken tree keeps its soft edges.
PngImage shrink(const std::vector<std::uint8_t>& palette, const std::vector<std::uint8_t>& picture, int size) {
    PngImage icon;
    icon.width = icon.height = size;
    const double scale = static_cast<double>(kCutSize) / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double sum[3] = {0, 0, 0}, weight = 0;
            const double x0 = kCutLeft + x * scale, x1 = x0 + scale;
            const double y0 = kCutTop + y * scale, y1 = y0 + scale;
            for (int py = static_cast<int>(y0); py < y1; ++py)
                for (int px = static_cast<int>(x0); px < x1; ++px) {
                    const double w = (std::min<double>(px + 1, x1) - std::max<double>(px, x0)) *
                                     (std::min<double>(py + 1, y1) - std::max<double>(py, y0));
                    const Rgb c = colourOf(palette, picture[static_cast<std::size_t>(py * kPictureWidth + px)]);
                    sum[0] += w * c.r;
                    sum[1] += w * c.g;
                    sum[2] += w * c.b;
                    weight += w;
                }
            auto mean = [weight](double s) { return static_cast<std::uint8_t>(s / weight + 0.5); };
            icon.pixels.push_back({mean(sum[0]), mean(sum[1]), mean(sum[2])});
        }
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    int size = 0;
    const std::string_view sizeText = argc == 5 ? argv[3] : "";
    auto [end, ec] = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
    if (argc != 5 || ec != std::errc{} || end != sizeText.data() + sizeText.size() || size < 1 || size > kCutSize) {
        std::fprintf(stderr, "usage: make_icon TROV.PAL TROV.SCR SIZE OUTPUT.png (SIZE 1..%d)\n", kCutSize);
        return 2;
    }
    const std::vector<std::uint8_t> palette = readBytes(argv[1], kPaletteBytes);
    const std::vector<std::uint8_t> picture =
        readBytes(argv[2], static_cast<std::size_t>(kPictureWidth) * kPictureHeight);
    if (palette.empty() || picture.empty()) {
        std::fprintf(stderr, "make_icon: %s or %s is not the splash picture\n", argv[1], argv[2]);
        return 1;
    }
    if (!writePng(shrink(palette, picture, size), argv[4])) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[4]);
        return 1;
    }
    return 0;
}
