/*
 * Builds the row of variable cells and hands out its places one after another. The cells are made
 * once; declaring and undeclaring change only their contents, while nextCell_ says which cell the
 * next declaration takes.
 */
#include "runtime/program_variables.h"

#include "gfx/drawing_kit.h"
#include "gfx/graphics_startup.h"
#include "platform/graphics_device.h"
#include "platform/text_codec.h"
#include "runtime/node.h"

namespace vetlan {

CellMeasures ProgramVariables::measure(WindowContext& context) {
    GraphicsDevice& device = context.device;
    // The style decides the sizes the device reports, so it is applied before measuring and the
    // drawing state is put back after.
    context.kit.applyTextStyle(context.setup.cellMetrics);
    CellMeasures m{device.textHeight("Wy"), device.textWidth("Щ"_cp)};
    context.kit.restoreDrawingState();
    return m;
}

Rect ProgramVariables::cellBounds(const WindowContext& context, const CellMeasures& measures, int index) {
    // The division drops the remainder, so the row stays within the screen: with getMaxX() 639 the
    // pitch is 626 / 11 = 56, cell 1 starts at 14, cell 11 at 574, each 52 wide with a gap of 4.
    const int pitch = (context.device.getMaxX() - 13) / kCellCount;
    return {14 + (index - 1) * pitch, 55 + context.setup.titleMetrics.charHeight, pitch - 4,
            2 * measures.textHeight + 8};
}

ProgramVariables::ProgramVariables(WindowContext& context, NodeHeap& heap) : measures_(measure(context)) {
    for (int i = 1; i <= kCellCount; ++i) {
        cells_[static_cast<std::size_t>(i - 1)] = std::make_unique<VariableCell>(
            context, heap, i, "", CellType::None, cellBounds(context, measures_, i), CellTemplate::neutral, measures_);
    }
    for (auto& c : cells_) c->drawCell();
}

int ProgramVariables::declare(std::string_view name, CellType type) {
    // Giving out cell 11 leaves nextCell_ at 12, so further calls fail until the count is set
    // back.
    if (nextCell_ > kCellCount) return 0;
    const int index = nextCell_++;
    VariableCell& c = cell(index);
    c.declare(name, type);
    c.drawCell();
    return index;
}

void ProgramVariables::undeclareAll() {
    for (auto& c : cells_) {
        c->declare("", CellType::None);
        c->drawCell();
    }
    nextCell_ = 1;
}

// A null node matches nothing, even a cell whose pointee() is null.
void ProgramVariables::forEachNaming(const Node* node, const std::function<void(VariableCell&)>& action) {
    for (auto& c : cells_)
        if (c->pointee() == node && node) action(*c);
}

void ProgramVariables::forEachPointer(const std::function<void(VariableCell&)>& action) {
    for (auto& c : cells_)
        if (c->cellType == CellType::Ptr) action(*c);
}

void ProgramVariables::connectTreeView(TreeView* view) {
    for (auto& c : cells_) c->connectTreeView(view);
}

void ProgramVariables::connectPaints(OwedCellPaints* paints) {
    for (auto& c : cells_) c->connectPaints(paints);
}

}  // namespace vetlan
