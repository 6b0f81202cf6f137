#pragma once
// The stack of the language (PUSH, POP, EMPTY): a column of variable cells in the
// stack window, cell 1 at the bottom. An entry keeps the pushed variable's type,
// value and colours; its node side marker is never drawn beside the tree.

#include <memory>
#include <vector>

#include "gfx/error_code.h"
#include "gfx/rect.h"
#include "runtime/variable_cell.h"

namespace vetlan {

class NodeHeap;
class OwedCellPaints;
class TreeView;
struct WindowContext;

class ValueStack {
public:
    static constexpr int kMaxCapacity = 10;

    // Creates as many cells as the stack window holds, at most ten, and draws them.
    ValueStack(WindowContext& context, NodeHeap& heap, const TreeView& view, Rect stackWindow,
               CellMeasures measures);

    // 81 "FullStack", 42 "NoInitial", 43 "SkipPtr" (a pointer to a node not shown
    // in the tree), else 0.
    ErrorCode push(const VariableCell& variable);
    // 82 "SkipStack", 8 "TypeMismatch" (stack unchanged), else 0.
    ErrorCode pop(VariableCell& variable);
    void popAll();
    // The list the entries join when they hold back their paints.
    void connectPaints(OwedCellPaints* paints);
    bool isEmpty() const { return stackTop == 1; }

    VariableCell& cell(int k) { return *cells_[static_cast<std::size_t>(k - 1)]; }
    const VariableCell& cell(int k) const { return *cells_[static_cast<std::size_t>(k - 1)]; }

    int stackCapacity = 0;  // cells, 0..10
    int stackTop = 1;       // number of the next free cell; 1 = empty

private:
    void emptyCell(VariableCell& c);

    NodeHeap& heap_;
    const TreeView& view_;
    std::vector<std::unique_ptr<VariableCell>> cells_;  // cell k at index k - 1
};

}  // namespace vetlan
