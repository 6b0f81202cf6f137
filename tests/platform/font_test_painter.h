#pragma once
// A painter for font tests: draws what a font makes into a small picture of '#'
// and '.', and keeps the marks' extent.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/font.h"

namespace vetlan {

class PicturePainter final : public GlyphPainter {
public:
    PicturePainter(int width, int height) : width_(width), height_(height), rows_(height, std::string(width, '.')) {}

    void fillBlock(int x, int y, int w, int h) override {
        for (int row = y; row < y + h; ++row)
            for (int column = x; column < x + w; ++column) plot(column, row);
    }

    // Only lines whose pixels nobody can dispute: horizontal, vertical, diagonal.
    void strokeLine(int x1, int y1, int x2, int y2) override {
        int dx = x2 - x1, dy = y2 - y1;
        if (dx != 0 && dy != 0 && std::abs(dx) != std::abs(dy)) {
            ADD_FAILURE() << "slanted line (" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ")";
            return;
        }
        int steps = std::max(std::abs(dx), std::abs(dy));
        int sx = dx > 0 ? 1 : dx < 0 ? -1 : 0, sy = dy > 0 ? 1 : dy < 0 ? -1 : 0;
        for (int i = 0; i <= steps; ++i) plot(x1 + i * sx, y1 + i * sy);
    }

    const std::vector<std::string>& rows() const { return rows_; }
    std::string picture() const {
        std::string s = "\n";
        for (const std::string& row : rows_) s += row + "\n";
        return s;
    }
    int marks() const {
        int n = 0;
        for (const std::string& row : rows_) n += static_cast<int>(std::count(row.begin(), row.end(), '#'));
        return n;
    }

private:
    void plot(int x, int y) {
        ASSERT_TRUE(x >= 0 && y >= 0 && x < width_ && y < height_) << "mark outside the picture at " << x << "," << y;
        rows_[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '#';
    }

    int width_, height_;
    std::vector<std::string> rows_;
};

// Records the extent of the marks: the farthest pixel right of and below the origin.
class ExtentPainter final : public GlyphPainter {
public:
    void fillBlock(int x, int y, int w, int h) override { mark(x + w - 1, y + h - 1); }
    void strokeLine(int x1, int y1, int x2, int y2) override {
        mark(std::max(x1, x2), std::max(y1, y2));
        lowest_ = std::min({lowest_, x1, x2, y1, y2});
    }
    int right = -1;
    int bottom = -1;
    bool marked() const { return right >= 0; }
    int lowestCoordinate() const { return lowest_; }

private:
    void mark(int x, int y) {
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    int lowest_ = 0;
};

}  // namespace vetlan
