#pragma once
// The eleven variable cells in a row along the top of the variables window. The
// program's declarations fill them in order from cell 1; the executor, the tree
// view and the shell reach them by number.

#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include "runtime/variable_cell.h"

namespace vetlan {

class NodeHeap;
class OwedCellPaints;
class TreeView;
struct WindowContext;

class ProgramVariables {
public:
    static constexpr int kCellCount = 11;

    // Measures the small font, creates the cells undeclared and draws them.
    ProgramVariables(WindowContext& context, NodeHeap& heap);

    VariableCell& cell(int index) { return *cells_[static_cast<std::size_t>(index - 1)]; }
    const VariableCell& cell(int index) const { return *cells_[static_cast<std::size_t>(index - 1)]; }

    // Gives the next undeclared cell a name and a type and redraws it; the cell's
    // number, or 0 when all eleven are taken.
    int declare(std::string_view name, CellType type);
    // Every cell back to no name, type None and the neutral colours.
    void undeclareAll();
    int nextCell() const { return nextCell_; }
    // The compiler keeps the count itself while it declares a VAR group.
    void setNextCell(int next) { nextCell_ = next < 1 ? 1 : (next > kCellCount + 1 ? kCellCount + 1 : next); }

    // Calls `action` for every PTR cell holding a value that names `node` (not nil).
    void forEachNaming(const Node* node, const std::function<void(VariableCell&)>& action);
    // Calls `action` for every PTR cell.
    void forEachPointer(const std::function<void(VariableCell&)>& action);

    void connectTreeView(TreeView* view);
    void connectPaints(OwedCellPaints* paints);
    const CellMeasures& measures() const { return measures_; }

    // Bounds of cell i (1..11) on the current screen.
    static Rect cellBounds(const WindowContext& context, const CellMeasures& measures, int index);
    static CellMeasures measure(WindowContext& context);

private:
    CellMeasures measures_;
    std::array<std::unique_ptr<VariableCell>, kCellCount> cells_;
    int nextCell_ = 1;  // 1..12; 12 = all declared
};

}  // namespace vetlan
