#pragma once
// The font, size and character cell of a text style, measured once at start-up.

#include <cstdint>

namespace vetlan {

struct TextMetrics {
    std::uint8_t font = 0;        // graphics device font number
    std::uint8_t size = 1;        // character size
    std::uint8_t charWidth = 8;   // pixels, measured on "Щ"
    std::uint8_t charHeight = 8;  // pixels, measured on "Wyqjk"
};

}  // namespace vetlan
