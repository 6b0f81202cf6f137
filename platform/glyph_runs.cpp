/*
 * Turns a font's drawing of one character into horizontal runs of pixels and keeps them by size
 * and character code. The first request for a glyph lets the font draw it at the origin into a
 * recorder, whose pixels are then sorted and merged; later requests return the stored runs. The
 * glyph's width is stored in the same step.
 */
#include "platform/glyph_runs.h"

#include <algorithm>
#include <utility>

#include "platform/line_pixels.h"

namespace vetlan {

namespace {

// Takes the pixels of a glyph's marks, as the device would set them.
class PixelRecorder final : public GlyphPainter {
public:
    void fillBlock(int x, int y, int width, int height) override {
        for (int row = y; row < y + height; ++row)
            for (int column = x; column < x + width; ++column) pixels.emplace_back(row, column);
    }
    void strokeLine(int x1, int y1, int x2, int y2) override {
        forEachLinePixel(x1, y1, x2, y2, [this](int x, int y) { pixels.emplace_back(y, x); });
    }

    std::vector<std::pair<int, int>> pixels;  // (row, column)
};

}  // namespace

const std::vector<GlyphRun>& GlyphRuns::of(unsigned char code, int size) {
    size = std::clamp(size, 1, kMaxSize);
    auto& glyphs = bySize_[static_cast<std::size_t>(size)];
    auto& made = made_[static_cast<std::size_t>(size)];
    if (glyphs.empty()) {
        glyphs.resize(256);
        made.assign(256, false);
        advances_[static_cast<std::size_t>(size)].assign(256, 0);
    }
    // Readiness has its own flag because a glyph without marks has an empty run list even when
    // made.
    if (!made[code]) {
        glyphs[code] = make(code, size);
        made[code] = true;
        const char c = static_cast<char>(code);
        advances_[static_cast<std::size_t>(size)][code] = font_.textWidth(std::string_view(&c, 1), size);
    }
    return glyphs[code];
}

std::vector<GlyphRun> GlyphRuns::make(unsigned char code, int size) const {
    PixelRecorder recorder;
    const char c = static_cast<char>(code);
    font_.drawText(recorder, 0, 0, std::string_view(&c, 1), size);
    std::vector<std::pair<int, int>>& pixels = recorder.pixels;
    // Crossing strokes can record a pixel twice, so duplicates go before merging. Columns 3, 4, 5
    // and 9 of one row then become the runs 3..5 and 9..9.
    std::sort(pixels.begin(), pixels.end());
    pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
    std::vector<GlyphRun> runs;
    for (const auto& [row, column] : pixels) {
        if (!runs.empty() && runs.back().y == row && runs.back().x2 + 1 == column) runs.back().x2 = column;
        else runs.push_back({row, column, column});
    }
    return runs;
}

}  // namespace vetlan
