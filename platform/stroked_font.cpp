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

// A column is rounded from the nearer side of the glyph, so that a glyph drawn
// symmetric on the grid stays symmetric at every size: plain rounding would take
// the half pixels of both sides the same way.
int columnPixel(int column, int right, int size) {
    if (2 * column <= right) return scale(column, size);
    return scale(right, size) - scale(right - column, size);
}

// The pixels from a glyph's origin to the next one's: its advance scaled, but at
// least its marks and one blank column, so that glyphs do not run together at the
// small sizes where rounding would leave no gap.
int advancePixels(const StrokeGlyph& glyph, int size) {
    int advance = scale(glyph.advance, size);
    return glyph.right < 0 ? advance : std::max(advance, scale(glyph.right, size) + 2);
}

class StrokedFont final : public Font {
public:
    void drawText(GlyphPainter& painter, int x, int y, std::string_view text, int size) const override {
        size = std::max(size, 1);
        for (unsigned char code : text) {
            const StrokeGlyph& glyph = glyphOf(code);
            detail::forEachStroke(glyph.path, [&](int c1, int r1, int c2, int r2) {
                painter.strokeLine(x + columnPixel(c1, glyph.right, size), y + scale(r1, size),
                                   x + columnPixel(c2, glyph.right, size), y + scale(r2, size));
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

    // From the top of the cell (the top of a capital) down to the base line, or to
    // the lowest descender of the string.
    int textHeight(std::string_view text, int size) const override {
        if (text.empty()) return 0;
        size = std::max(size, 1);
        int bottom = detail::kStrokeGridBaseLine;
        for (unsigned char code : text) bottom = std::max(bottom, glyphOf(code).bottom);
        return scale(bottom, size) + 1;
    }
};

}  // namespace

const Font& strokedFont() {
    static const StrokedFont font;
    return font;
}

}  // namespace vetlan
