#pragma once
// The two fonts of the graphics device: the 8x8 bitmap font (font 0) and the small
// stroked font (font 2). A font knows its glyphs and metrics; the device gives it a
// painter that draws clipped pixels in the current colour.

#include <string_view>

namespace vetlan {

// Font numbers as the graphics device knows them.
enum FontNumber : int {
    kDefaultFont = 0,  // 8x8 bitmap, scaled n x n at size n
    kSmallFont = 2,    // stroked, scaled by size / 4
};

// Receives the marks a font makes, in screen pixels.
class GlyphPainter {
public:
    virtual ~GlyphPainter() = default;
    virtual void fillBlock(int x, int y, int width, int height) = 0;
    virtual void strokeLine(int x1, int y1, int x2, int y2) = 0;  // both ends drawn
};

class Font {
public:
    virtual ~Font() = default;
    // Draws `text` (code page 866) with its top-left corner at (x, y).
    virtual void drawText(GlyphPainter& painter, int x, int y, std::string_view text, int size) const = 0;
    virtual int textWidth(std::string_view text, int size) const = 0;
    virtual int textHeight(std::string_view text, int size) const = 0;
};

const Font& bitmapFont();
// The 8 rows of a glyph of the bitmap font at size 1, bit 0x80 the leftmost
// pixel: a device draws its text of that size straight from them.
const std::uint8_t* bitmapGlyphRows(unsigned char code);
const Font& strokedFont();

}  // namespace vetlan
