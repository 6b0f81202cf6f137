#include "platform/png_writer.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace vetlan {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

bool writeRows(std::FILE* file, const GraphicsDevice& device) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_byte> row(static_cast<std::size_t>(device.width()) * 3);
    // libpng reports errors by jumping back here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(device.width()), static_cast<png_uint_32>(device.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < device.height(); ++y) {
        for (int x = 0; x < device.width(); ++x) {
            Rgb c = device.presentedColour(device.getPixel(x, y));
            png_byte* p = &row[static_cast<std::size_t>(x) * 3];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writePng(const GraphicsDevice& device, const std::string& path) {
    if (!device.isOpen()) return false;
    std::string partial = path + ".part";
    bool ok;
    {
        FilePtr file(std::fopen(partial.c_str(), "wb"));
        if (!file) return false;
        ok = writeRows(file.get(), device);
        ok = (std::fflush(file.get()) == 0) && ok;
    }
    if (ok) ok = std::rename(partial.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(partial.c_str());
    return ok;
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
