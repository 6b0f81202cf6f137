// The module vetlan_png.so: the PNG coder over libpng. It keeps to C, with
// malloc for its buffers, so that it needs no C++ runtime of its own.

#include "platform/png_codec.h"

#include <png.h>

#include <cstdlib>

// C linkage keeps the names unmangled, so dlsym finds them by their plain spelling; the visibility
// attribute exports them even from a build that hides symbols by default.
#define VETLAN_PNG_ENTRY extern "C" __attribute__((visibility("default")))

VETLAN_PNG_ENTRY bool vetlan_png_write(std::FILE* file, int width, int height, PngRowFill fillRow, void* context) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    auto* row = static_cast<png_bytep>(std::malloc(static_cast<std::size_t>(width) * 3));
    if (!info || !row) {
        // Either allocation may have failed: free accepts null, and a null info is passed on as no
        // info struct at all.
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::free(row);
        return false;
    }
    // libpng reports errors by jumping back here.
    if (setjmp(png_jmpbuf(png))) {
        // row and info were set before setjmp and do not change after it, so their values are
        // still defined after the jump.
        png_destroy_write_struct(&png, &info);
        std::free(row);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        fillRow(context, y, row);
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::free(row);
    return true;
}

VETLAN_PNG_ENTRY bool vetlan_png_read(const char* path, int* width, int* height, unsigned char** rgb) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) return false;
    // Set after the header is read, this asks for conversion to 3 bytes a pixel: 10 x 4 pixels
    // need a buffer of 120 bytes.
    image.format = PNG_FORMAT_RGB;
    auto* buffer = static_cast<png_bytep>(std::malloc(PNG_IMAGE_SIZE(image)));
    if (!buffer) {
        png_image_free(&image);
        return false;
    }
    // A row stride of 0 means rows packed without padding, as the caller's indexing expects.
    if (!png_image_finish_read(&image, nullptr, buffer, 0, nullptr)) {
        png_image_free(&image);
        std::free(buffer);
        return false;
    }
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    *rgb = buffer;
    return true;
}
