#pragma once
// Screenshots: the framebuffer as a person sees it, through the current palette;
// and pictures of their own, such as the icon the build draws. The PNG coder
// is a module of its own (png_codec.h), loaded the first time it is needed.

#include <string>
#include <vector>

#include "platform/graphics_device.h"

namespace vetlan {

// Writes the screen to a PNG file (path in the system's encoding); false on any
// failure, with nothing left half-written under that name.
bool writePng(const GraphicsDevice& device, const std::string& path);

// Reads an 8-bit RGB or RGBA PNG back (for tests and tools).
struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // rows top first
    Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};
bool readPng(const std::string& path, PngImage& out);

// Writes a picture of its own (the icon the build draws); false on any failure
// or when the pixels do not fill width x height, with nothing half-written.
bool writePng(const PngImage& image, const std::string& path);

}  // namespace vetlan
