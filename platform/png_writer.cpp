#include "platform/png_writer.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace vetlan {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Writes a width x height RGB picture whose row y `fillRow` puts into the
// buffer it is given, 3 bytes a pixel.
template <typename FillRow>
bool writeRows(std::FILE* file, int width, int height, FillRow fillRow) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    // libpng reports errors by jumping back here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        fillRow(y, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

void putRgb(png_byte* p, Rgb c) {
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
}

// Writes under a temporary name first, so a failure leaves nothing half-written
// under `path`.
template <typename Write>
bool writeWhole(const std::string& path, Write write) {
    std::string partial = path + ".part";
    bool ok;
    {
        FilePtr file(std::fopen(partial.c_str(), "wb"));
        if (!file) return false;
        ok = write(file.get());
        ok = (std::fflush(file.get()) == 0) && ok;
    }
    if (ok) ok = std::rename(partial.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(partial.c_str());
    return ok;
}

}  // namespace

bool writePng(const GraphicsDevice& device, const std::string& path) {
    if (!device.isOpen()) return false;
    return writeWhole(path, [&device](std::FILE* file) {
        return writeRows(file, device.width(), device.height(), [&device](int y, png_byte* row) {
            for (int x = 0; x < device.width(); ++x)
                putRgb(row + static_cast<std::size_t>(x) * 3, device.presentedColour(device.getPixel(x, y)));
        });
    });
}

bool writePng(const PngImage& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        return false;
    return writeWhole(path, [&image](std::FILE* file) {
        return writeRows(file, image.width, image.height, [&image](int y, png_byte* row) {
            for (int x = 0; x < image.width; ++x) putRgb(row + static_cast<std::size_t>(x) * 3, image.at(x, y));
        });
    });
}

bool readPng(const std::string& path, PngImage& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> buffer(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (std::size_t i = 0; i < out.pixels.size(); ++i) out.pixels[i] = {buffer[i * 3], buffer[i * 3 + 1], buffer[i * 3 + 2]};
    return true;
}

}  // namespace vetlan
