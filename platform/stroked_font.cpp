// The small stroked font (font 2): line drawings on a grid two units to a pixel at
// size 4 (see stroked_font_glyphs.h), scaled by size / 4.

#include <algorithm>

#include "platform/font.h"
#include "platform/stroked_font_glyphs.h"

namespace vetlan {
namespace {

using detail::StrokeGlyph;

// Grid units to pixels, halves rounded up.
constexpr int scale(int units, int size) { return (units * size + 4) / 8; }

// The glyph a byte is drawn with; codes the font leaves out take the room of a space.
const StrokeGlyph& glyphOf(unsigned char code) {
    const StrokeGlyph* glyph = detail::strokeGlyph(code);
    return glyph != nullptr ? *glyph : *detail::strokeGlyph(' ');
}

struct GlyphExtent {
    int right = 0;   // widest column
    int bottom = 0;  // lowest row
    bool blank = true;
};

GlyphExtent extentOf(const StrokeGlyph& glyph) {
    GlyphExtent e;
    detail::forEachStroke(glyph.path, [&e](int c1, int r1, int c2, int r2) {
        e.right = std::max({e.right, c1, c2});
        e.bottom = std::max({e.bottom, r1, r2});
        e.blank = false;
    });
    return e;
}

// A column is rounded from the nearer side of the glyph, so that a glyph drawn
// symmetric on the grid stays symmetric at every size: plain rounding would take
// the half pixels of both sides the same way.
int columnPixel(int column, int right, int size) {
    if (2 * column <= right) return scale(column, size);
    return scale(right, size) - scale(right - column, size);
}

// The pixels from a glyph's origin to the next one's: its advance scaled, but at
// least its marks and one blank column, so that glyphs do not run together at the
// small sizes where the rounding of both would leave no gap.
int advancePixels(const StrokeGlyph& glyph, int size) {
    GlyphExtent e = extentOf(glyph);
    int advance = scale(glyph.advance, size);
    return e.blank ? advance : std::max(advance, scale(e.right, size) + 2);
}

class StrokedFont final : public Font {
public:
    void drawText(GlyphPainter& painter, int x, int y, std::string_view text, int size) const override {
        size = std::max(size, 1);
        for (unsigned char code : text) {
            const StrokeGlyph& glyph = glyphOf(code);
            int right = extentOf(glyph).right;
            detail::forEachStroke(glyph.path, [&](int c1, int r1, int c2, int r2) {
                painter.strokeLine(x + columnPixel(c1, right, size), y + scale(r1, size),
                                   x + columnPixel(c2, right, size), y + scale(r2, size));
            });
            x += advancePixels(glyph, size);
        }
    }

    int textWidth(std::string_view text, int size) const override {
        size = std::max(size, 1);
        int width = 0;
        for (unsigned char code : text) width += advancePixels(glyphOf(code), size);
        return width;
    }

    // From the top of the cell (the top of a capital) down to the lowest mark of the
    // string; a glyph without marks reaches the base line.
    int textHeight(std::string_view text, int size) const override {
        size = std::max(size, 1);
        int bottom = -1;
        for (unsigned char code : text) {
            GlyphExtent e = extentOf(glyphOf(code));
            bottom = std::max(bottom, e.blank ? detail::kStrokeGridBaseLine : e.bottom);
        }
        return bottom < 0 ? 0 : scale(bottom, size) + 1;
    }
};

}  // namespace

const Font& strokedFont() {
    static const StrokedFont font;
    return font;
}

}  // namespace vetlan
