#pragma once
// The pixels of a line, both ends included, in order from the first end:
// Bresenham along the major axis, every pixel once, so that a line drawn twice
// in XOR mode leaves the screen as it was. The line goes one way in x and in
// y, so the pixels of it inside any rectangle are one run of them.

namespace vetlan {

template <typename Plot>
void forEachLinePixel(int x1, int y1, int x2, int y2, Plot&& plot) {
    const int dx = x2 > x1 ? x2 - x1 : x1 - x2, dy = y2 > y1 ? y2 - y1 : y1 - y2;
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = (dx > dy ? dx : -dy) / 2;
    for (int x = x1, y = y1;;) {
        plot(x, y);
        if (x == x2 && y == y2) break;
        const int e = err;
        if (e > -dx) {
            err -= dy;
            x += sx;
        }
        if (e < dy) {
            err += dx;
            y += sy;
        }
    }
}

}  // namespace vetlan
