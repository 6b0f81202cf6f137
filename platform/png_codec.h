#pragma once
// The PNG coder: libpng and zlib, built as the module vetlan_png.so and loaded
// the first time a picture is written or read, so that a start that writes
// none, every batch run among them, loads neither library. Its entry points
// are plain C functions: the program and the module share no C++ runtime.

#include <cstdio>

extern "C" {

// Puts row `y` of a picture into `row`: width x 3 bytes of 8-bit red, green, blue.
typedef void (*PngRowFill)(void* context, int y, unsigned char* row);

// Writes a width x height RGB picture, row by row from `fillRow`, to the open
// `file`; false on any failure.
bool vetlan_png_write(std::FILE* file, int width, int height, PngRowFill fillRow, void* context);

// Reads an 8-bit RGB or RGBA PNG as RGB: `*rgb` gets width x height x 3 bytes
// from malloc, rows top first, which the caller frees. False, with nothing to
// free, on any failure.
bool vetlan_png_read(const char* path, int* width, int* height, unsigned char** rgb);
}
