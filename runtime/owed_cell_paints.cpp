#include "runtime/owed_cell_paints.h"

#include "runtime/variable_cell.h"

namespace vetlan {

// The insides of two cells never overlap, so the cells may pay in any order.
void OwedCellPaints::paintOwed() {
    for (VariableCell* cell : owing_) cell->paintOwed();
    owing_.clear();
}

}  // namespace vetlan
