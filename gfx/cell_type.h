#pragma once
// The type of a variable cell of the runtime store. The type tag of a value of
// the cell's variable is its CellType + 1 (see TypeTag). The engine and the store
// both speak of it, so it lives below them.

#include <cstdint>

namespace vetlan {

enum class CellType : std::uint8_t {
    Int = 0,   // INTEGER
    Bool = 1,  // BOOLEAN
    Char = 2,  // CHAR
    Ptr = 3,   // PTR: a pointer to a node
    None = 4,  // not declared, or an empty stack cell
};

}  // namespace vetlan
