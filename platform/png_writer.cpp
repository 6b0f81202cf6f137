/*
 * Writes the framebuffer or a stored picture as a PNG, and reads one back, through function
 * pointers fetched from the coder's module. Both writing functions nest the same two helpers:
 * writeWhole opens and finally renames the file, and writeRows, running inside it, hands a row
 * callback to the coder. Rows are converted one at a time, so writing builds no full RGB copy.
 */
#include "platform/png_writer.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/module_loader.h"
#include "platform/png_codec.h"

namespace vetlan {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// The coder's entry points in its module, loaded the first time a picture is
// written or read; null when the module cannot be had.
struct PngCodec {
    decltype(&vetlan_png_write) write = nullptr;
    decltype(&vetlan_png_read) read = nullptr;
};

// A missing module and a missing symbol both end as a null pointer, since dlsym gives null too, so
// callers need only one test.
PngCodec loadCodec() {
    std::string why;
    void* module = loadModule("vetlan_png.so", why);
    if (!module) return {};
    return {reinterpret_cast<decltype(&vetlan_png_write)>(dlsym(module, "vetlan_png_write")),
            reinterpret_cast<decltype(&vetlan_png_read)>(dlsym(module, "vetlan_png_read"))};
}

// Writes a width x height RGB picture whose row y `fillRow` puts into the
// buffer it is given, 3 bytes a pixel.
template <typename FillRow>
bool writeRows(std::FILE* file, int width, int height, FillRow fillRow) {
    const PngCodec codec = loadCodec();
    if (!codec.write) return false;
    // A C function pointer cannot carry captures, so the address of fillRow travels as the context
    // and is cast back here. The coder calls it only before returning, while fillRow still exists.
    auto fill = [](void* context, int y, unsigned char* row) { (*static_cast<FillRow*>(context))(y, row); };
    return codec.write(file, width, height, fill, &fillRow);
}

void putRgb(unsigned char* p, Rgb c) {
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
}

// Writes under a temporary name first, so a failure leaves nothing half-written
// under `path`.
template <typename Write>
bool writeWhole(const std::string& path, Write write) {
    // Lying beside the target, the partial file is on the same file system as a rename needs.
    std::string partial = path + ".part";
    bool ok;
    {
        FilePtr file(std::fopen(partial.c_str(), "wb"));
        if (!file) return false;
        ok = write(file.get());
        // A full disk may show only when the buffer is flushed. The flush stands first so that it
        // runs even after a failed write.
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
        return writeRows(file, device.width(), device.height(), [&device](int y, unsigned char* row) {
            for (int x = 0; x < device.width(); ++x)
                putRgb(row + static_cast<std::size_t>(x) * 3, device.presentedColour(device.getPixel(x, y)));
        });
    });
}

bool writePng(const PngImage& image, const std::string& path) {
    // Non-positive sizes go first, as a negative one would turn into a huge std::size_t;
    // multiplying in that type avoids int overflow.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        return false;
    return writeWhole(path, [&image](std::FILE* file) {
        return writeRows(file, image.width, image.height, [&image](int y, unsigned char* row) {
            for (int x = 0; x < image.width; ++x) putRgb(row + static_cast<std::size_t>(x) * 3, image.at(x, y));
        });
    });
}

bool readPng(const std::string& path, PngImage& out) {
    const PngCodec codec = loadCodec();
    int width = 0, height = 0;
    unsigned char* rgb = nullptr;
    if (!codec.read || !codec.read(path.c_str(), &width, &height, &rgb)) return false;
    // The buffer came from malloc, so free must end it, also when the resize below throws.
    std::unique_ptr<unsigned char, decltype(&std::free)> buffer(rgb, &std::free);
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    // Pixel i takes bytes 3i to 3i + 2: pixel 2 is read from bytes 6, 7 and 8.
    for (std::size_t i = 0; i < out.pixels.size(); ++i) out.pixels[i] = {rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]};
    return true;
}

}  // namespace vetlan
