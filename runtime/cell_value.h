#pragma once
// What a variable cell or a stack entry holds: a number for INTEGER, BOOLEAN and
// CHAR, a node pointer for PTR.

#include <cstdint>

#include "gfx/cell_type.h"

namespace vetlan {

struct Node;

struct CellValue {
    std::int32_t scalar = 0;  // Int: -32768..32767; Bool: 0 or 1; Char: 0..255
    Node* node = nullptr;     // Ptr: nil, a node of the pool, or the dangling node

    static CellValue ofInt(int v) { return {static_cast<std::int16_t>(v), nullptr}; }
    static CellValue ofBool(bool v) { return {v ? 1 : 0, nullptr}; }
    static CellValue ofChar(char c) { return {static_cast<std::uint8_t>(c), nullptr}; }
    static CellValue ofPtr(Node* p) { return {0, p}; }
    bool operator==(const CellValue&) const = default;
};

}  // namespace vetlan
