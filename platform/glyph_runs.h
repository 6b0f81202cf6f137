#pragma once
// The pixels a font sets for one glyph, as runs along rows relative to where
// the glyph is drawn, made the first time the glyph is drawn at a size. Text
// drawn from them sets exactly the pixels the font's own marks would, without
// stepping along each stroke again: a glyph's marks are whole pixels from its
// origin, and text is drawn glyph by glyph, each a glyph's width further on.

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "platform/font.h"

namespace vetlan {

struct GlyphRun {
    int y;   // row, from the glyph's origin
    int x1;  // first and last column of the run
    int x2;
};

class GlyphRuns {
public:
    static constexpr int kMaxSize = 10;

    explicit GlyphRuns(const Font& font) : font_(font) {}

    // Size 1..kMaxSize.
    const std::vector<GlyphRun>& of(unsigned char code, int size);
    // How far the next glyph starts; the glyph's runs are asked for first.
    int advance(unsigned char code, int size) const {
        return advances_[static_cast<std::size_t>(std::clamp(size, 1, kMaxSize))][code];
    }

private:
    std::vector<GlyphRun> make(unsigned char code, int size) const;

    const Font& font_;
    std::array<std::vector<std::vector<GlyphRun>>, kMaxSize + 1> bySize_;  // 256 glyphs once one is asked for
    std::array<std::vector<bool>, kMaxSize + 1> made_;
    std::array<std::vector<int>, kMaxSize + 1> advances_;
};

}  // namespace vetlan
