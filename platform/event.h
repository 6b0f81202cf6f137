#pragma once
// The 8-byte record every input, command and message travels in.

#include <cstdint>

namespace vetlan {

enum EventKind : std::uint16_t {
    evNothing = 0,  // empty: consumed
    evMouseDown = 0x0001,
    evMouseUp = 0x0002,
    evMouseMove = 0x0004,
    evMouseAuto = 0x0008,
    evMouse = 0x000F,  // any of the mouse kinds
    evKeyDown = 0x0010,
    evCommand = 0x0100,
    evMessage = 0x0400,
};

// Mouse events carry the button mask in the low byte of `code` and the
// double-click flag in the high byte.
inline constexpr std::uint16_t kDoubleClickFlag = 0x0100;
inline constexpr std::uint8_t kLeftButton = 0x01;
inline constexpr std::uint8_t kRightButton = 0x02;

struct Event {
    std::uint16_t kind = evNothing;
    std::uint16_t code = 0;  // command, key code (scan x 256 + character), button mask, message
    std::int16_t x = 0;      // mouse column; typed character; scan code
    std::int16_t y = 0;      // mouse row
};

}  // namespace vetlan
