#pragma once
// Everything a running program can change, in one owner: the variable cells, the
// node pool with its tree view, the deque and the stack. The parts reach each
// other through this object's wiring, made once at construction.

#include "gfx/rect.h"
#include "runtime/deque.h"
#include "runtime/node_heap.h"
#include "runtime/owed_cell_paints.h"
#include "runtime/program_variables.h"
#include "runtime/tree_view.h"
#include "runtime/value_stack.h"

namespace vetlan {

class Panel;
struct WindowContext;

class RuntimeStore {
public:
    // `variablesWindow` holds the cells and the tree area; `stackWindow` is the
    // rectangle of the stack window its cells are laid out in.
    RuntimeStore(WindowContext& context, const Panel& variablesWindow, Rect stackWindow);
    RuntimeStore(const RuntimeStore&) = delete;
    RuntimeStore& operator=(const RuntimeStore&) = delete;

    // Back to the state at start: no values, no declarations, an empty stack,
    // picture and deque, every node free.
    void resetStore();

    // NEW: a node in the first free tree slot, or unplaced when all 63 are taken;
    // null when all 256 nodes are in use (the executor reports 53 "TooManyPtr").
    Node* allocateNode();
    // NEW(P^.LLINK), NEW(P^.RLINK): the child's own slot below the parent when it
    // is free and shown, else as allocateNode. The caller then links it.
    Node* allocateChild(Node& parent, LinkSide side);
    // DISPOSE(v) after the executor's checks: every variable naming the node,
    // whatever its cell, becomes dangling with it.
    void disposeVariable(VariableCell& variable);
    // DISPOSE(P^.LLINK...) after the checks: the node a pointer expression names.
    void disposeNode(Node* node);

    bool warnings = true;  // the switch of the strict pointer checks (91, 92)
    // What the cells of the variables and of the stack hold back of their
    // insides during a run without animation.
    OwedCellPaints cellPaints;
    NodeHeap heap;
    ProgramVariables variables;
    TreeView treeView;
    Deque deque;
    ValueStack stack;

private:
    Node* allocateInSlot(int s);
    void makeNamesDangling(Node* node, const VariableCell* except);
};

}  // namespace vetlan
