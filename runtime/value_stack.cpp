/*
 * Keeps pushed values in a column of cells that are drawn as they change. Pushing copies a
 * variable into the cell numbered stackTop and then raises it; popping takes the cell below
 * stackTop, so cells 1 to stackTop - 1 hold the entries. Failed checks return before anything is
 * altered.
 */
#include "runtime/value_stack.h"

#include <algorithm>
#include <string>

#include "gfx/graphics_startup.h"
#include "gfx/window_context.h"
#include "platform/graphics_device.h"
#include "runtime/node.h"
#include "runtime/node_heap.h"
#include "runtime/tree_view.h"

namespace vetlan {

ValueStack::ValueStack(WindowContext& context, NodeHeap& heap, const TreeView& view, Rect window,
                       CellMeasures measures)
    : heap_(heap), view_(view) {
    const int width = (context.device.getMaxX() - 13) / 11 - 4;
    const int height = 2 * measures.textHeight + 10;
    const int pitch = 2 * measures.textHeight + 12;
    // With a text height of 8 the pitch is 28, so a window 200 high with a charWidth of 8 gives
    // 192 / 28 = 6 cells.
    stackCapacity = std::clamp((window.height - context.setup.titleMetrics.charWidth) / pitch, 0, kMaxCapacity);
    const int top = window.y + window.height - pitch * stackCapacity - 3;
    cells_.resize(static_cast<std::size_t>(stackCapacity));
    // Cell k is labelled k - 1, and the highest number gets the topmost place.
    for (int k = stackCapacity; k >= 1; --k) {
        const Rect bounds{window.x + 7, top + (stackCapacity - k) * pitch, width, height};
        auto c = std::make_unique<VariableCell>(context, heap, 1, std::to_string(k - 1), CellType::None, bounds,
                                                CellTemplate::neutral, measures);
        c->drawCell();
        c->noNodeMarker = true;
        cells_[static_cast<std::size_t>(k - 1)] = std::move(c);
    }
}

ErrorCode ValueStack::push(const VariableCell& variable) {
    if (stackTop > stackCapacity) return ecFullStack;
    if (!variable.hasValue) return ecNoInitial;
    if (variable.cellType == CellType::Ptr) {
        const Node* p = variable.value.node;
        // The slot test must come first, since slot 0 has no entry in the view. A nil pointer
        // passes and can be pushed.
        if (p && (p->slot == 0 || !view_.slot(p->slot).occupied)) return ecSkipPtr;
    }
    VariableCell& c = cell(stackTop);
    c.cellType = variable.cellType;
    c.value = variable.value;
    c.colors = variable.colors;
    c.hasValue = true;
    // The value was copied directly, not through setValue, so the entry's own reference is counted
    // here.
    if (c.cellType == CellType::Ptr) heap_.addRef(c.value.node);
    c.drawCell();
    ++stackTop;
    return ecNoError;
}

void ValueStack::emptyCell(VariableCell& c) {
    // The old value stays in the cell; with hasValue false it is drawn as empty text.
    c.cellType = CellType::None;
    c.hasValue = false;
    c.setTemplate(CellTemplate::neutral);
    c.drawCell();
}

// The entry's reference moves to the variable with its value: no count changes.
ErrorCode ValueStack::pop(VariableCell& variable) {
    if (stackTop == 1) return ecSkipStack;
    VariableCell& c = cell(stackTop - 1);
    if (c.cellType != variable.cellType) return ecTypeMismatch;
    --stackTop;
    const CellValue value = c.value;
    // Read before emptyCell, which resets the flag.
    const bool hasValue = c.hasValue;
    emptyCell(c);
    // Must precede the new value, so that a shown marker is switched off while the variable still
    // holds its old node.
    variable.eraseValue();
    variable.value = value;
    variable.hasValue = hasValue;
    variable.drawCell();
    return ecNoError;
}

void ValueStack::popAll() {
    // With three entries stackTop is 4, and cells 3, 2 and 1 are emptied in that order.
    for (; stackTop > 1; --stackTop) emptyCell(cell(stackTop - 1));
}

void ValueStack::connectPaints(OwedCellPaints* paints) {
    for (auto& c : cells_) c->connectPaints(paints);
}

}  // namespace vetlan
