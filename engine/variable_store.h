#pragma once
// What the compiler needs of the runtime store's variable cells 1..11: their
// labels and types, and the index of the next cell to declare. VAR and USES
// declare cells through it; lookupVariable reads it. The runtime store
// implements it.

#include <cstdint>
#include <string_view>

#include "gfx/cell_type.h"

namespace vetlan {

class VariableStore {
public:
    static constexpr int kCellCount = 11;

    virtual ~VariableStore() = default;

    // The index of the next cell to declare, 1..12; 1 after the store's reset.
    virtual std::int16_t varCount() const = 0;
    virtual void setVarCount(std::int16_t count) = 0;

    // Cell 1..11: its label (the first 4 characters of the variable's name,
    // empty when none) and its type.
    virtual std::string_view cellLabel(int cell) const = 0;
    virtual CellType cellType(int cell) const = 0;
    // The first of cells 1..last whose label is `name`, or 0: the compiler
    // asks it for every name it meets, and the store answers in one call.
    virtual int cellNamed(std::string_view name, int last) const = 0;

    // Names cell 1..11 without giving it a type or drawing it; VAR names each
    // cell of a group before the group's type is read.
    virtual void setCellLabel(int cell, std::string_view label) = 0;
    // Gives cell 1..11 its type and the colour set of that type, and redraws it.
    virtual void declareCell(int cell, CellType type) = 0;
};

}  // namespace vetlan
