#pragma once

namespace vetlan {

// A screen rectangle by its corner and size, in pixels.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

}  // namespace vetlan
