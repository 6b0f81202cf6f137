#pragma once
// What a run without animation holds back of the cells' insides. While it
// holds, a cell that would paint inside itself notes what it would paint and
// has itself listed here; paintOwed has every listed cell paint, once, what
// its paints since the last time would have left there. A pointer marker's
// square beside its node is never held: it lies in the tree area, where the
// tree is drawn in between, so it is painted in its order.

#include <vector>

namespace vetlan {

class VariableCell;

class OwedCellPaints {
public:
    bool holding() const { return holding_; }
    // Letting go leaves what is owed owed: each cell pays it before it paints
    // at once again, and paintOwed pays it all.
    void setHolding(bool on) { holding_ = on; }

    // A cell that has begun to owe; it asks once until paintOwed pays it.
    void owe(VariableCell& cell) { owing_.push_back(&cell); }
    void paintOwed();

private:
    bool holding_ = false;
    std::vector<VariableCell*> owing_;
};

}  // namespace vetlan
