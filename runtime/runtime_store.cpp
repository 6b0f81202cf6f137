/*
 * Wires together the parts of a run's state and makes the changes that touch several of them:
 * reset, NEW and DISPOSE. Allocation takes a node from the heap and, where there is room, ties it
 * to a tree slot; disposal makes the variables naming a node dangling before the heap disposes of
 * it.
 */
#include "runtime/runtime_store.h"

#include "gfx/window_context.h"

namespace vetlan {

RuntimeStore::RuntimeStore(WindowContext& context, const Panel& variablesWindow, Rect stackWindow)
    : heap(warnings),
      variables(context, heap),
      treeView(context, variablesWindow, heap, variables),
      deque(context.memory),
      stack(context, heap, treeView, stackWindow, variables.measures()) {
    // The heap and the variables are built before the tree view, so they can be connected to it
    // only here.
    heap.connect(variables, treeView);
    variables.connectTreeView(&treeView);
    variables.connectPaints(&cellPaints);
    stack.connectPaints(&cellPaints);
}

void RuntimeStore::resetStore() {
    for (int i = 1; i <= ProgramVariables::kCellCount; ++i) variables.cell(i).forget();
    stack.popAll();
    variables.undeclareAll();
    treeView.clearAllSlots();
    treeView.blankTreeArea();
    // createdRoot must still name the subtree here, so it is set to null only afterwards.
    heap.disposeSubtree(heap.createdRoot);
    heap.viewRoot = nullptr;
    heap.createdRoot = nullptr;
    heap.resetAllNodes();
    deque.clearDeque();
}

Node* RuntimeStore::allocateInSlot(int s) {
    Node* node = heap.allocate();
    if (!node) return nullptr;
    node->alive = true;
    heap.noteChanged(node);
    if (s != 0) {
        node->slot = static_cast<std::uint8_t>(s);
        treeView.slot(s).node = node;
        treeView.occupyNew(s);
    }
    return node;
}

Node* RuntimeStore::allocateNode() { return allocateInSlot(treeView.firstFreeSlot()); }

// A parent on the bottom level or not shown has no child slot; neither has one
// whose left link is dangling (the test covers both links, as NEW has always
// made it).
Node* RuntimeStore::allocateChild(Node& parent, LinkSide side) {
    const int s = parent.slot;
    if (s == 0 || s >= TreeView::kFirstBottomSlot || (parent.lLinkSet && heap.isDangling(parent.lLink)))
        return allocateNode();
    // The children of slot 5 are slots 10 and 11; the bottom level was ruled out above, as it has
    // no slots below it.
    const int child = side == LinkSide::left ? 2 * s : 2 * s + 1;
    if (treeView.slot(child).occupied) return allocateNode();
    return allocateInSlot(child);
}

void RuntimeStore::makeNamesDangling(Node* node, const VariableCell* except) {
    variables.forEachNaming(node, [&](VariableCell& c) {
        if (&c != except) c.assign(CellValue::ofPtr(heap.danglingNode()));
    });
}

void RuntimeStore::disposeVariable(VariableCell& variable) {
    // The variable itself is left out because its value.node is read again on the next line; made
    // dangling now, it would pass the dangling node to the heap instead.
    makeNamesDangling(variable.value.node, &variable);
    heap.dispose(variable.value.node);
    variable.assign(CellValue::ofPtr(heap.danglingNode()));
}

void RuntimeStore::disposeNode(Node* node) {
    makeNamesDangling(node, nullptr);
    heap.dispose(node);
}

}  // namespace vetlan
