/*
 * Carries the engine's calls over to the runtime store, turning cell numbers into variable cells
 * and reference numbers into node pointers, and turning pointers back into numbers in the results.
 * Methods that change something also mark the parts, cells or stack entries concerned, which the
 * timeline later collects and clears. The marks are set before the store acts, so they stand even
 * when the call is refused. Only the deque's moves are recorded afterwards, because they depend on
 * what really happened.
 */
#include "shell/store_adapter.h"

namespace vetlan {

// --- Reference numbers -------------------------------------------------------------

Node* StoreAdapter::nodeOf(NodeRef ref) const {
    // References count from 1 and the table from 0, so reference 1 is node(0). A number that is
    // neither nil nor in the table falls through to the heap's dangling node.
    if (ref == kNilNode) return nullptr;
    if (ref >= 1 && ref <= NodeHeap::kNodeCount) return &store_.heap.node(ref - 1);
    return store_.heap.danglingNode();
}

NodeRef StoreAdapter::refOf(const Node* node) const {
    if (!node) return kNilNode;
    // The table test must come before the subtraction, which has a meaning only for a pointer into
    // the table. A non-null pointer from elsewhere becomes kDanglingNode.
    if (store_.heap.isTableNode(node)) return nodeRefOf(static_cast<int>(node - &store_.heap.node(0)));
    return kDanglingNode;
}

// --- Declarations --------------------------------------------------------------------

std::int16_t StoreAdapter::varCount() const { return static_cast<std::int16_t>(store_.variables.nextCell()); }

void StoreAdapter::setVarCount(std::int16_t count) {
    touchCells(1u);
    store_.variables.setNextCell(count);
}

std::string_view StoreAdapter::cellLabel(int index) const { return cell(index).label; }

CellType StoreAdapter::cellType(int index) const { return cell(index).cellType; }

// Labels are at most four characters: compared in place, not through a call.
int StoreAdapter::cellNamed(std::string_view name, int last) const {
    // The search runs upwards from cell 1, so the lowest number wins when a label occurs twice.
    for (int index = 1; index <= last; ++index) {
        const std::string& label = cell(index).label;
        // Equal lengths keep label[k] in range below and rule out a match on a mere prefix.
        if (label.size() != name.size()) continue;
        std::size_t k = 0;
        while (k < name.size() && label[k] == name[k]) ++k;
        if (k == name.size()) return index;
    }
    // Cells are searched from 1, which leaves 0 free to mean that no label matched.
    return 0;
}

void StoreAdapter::setCellLabel(int index, std::string_view label) {
    touchCells(1u << index);
    // A longer label is cut: "COUNT" is stored as "COUN", and cellNamed then no longer finds it by
    // the full name.
    cell(index).label = label.substr(0, 4);
}

void StoreAdapter::declareCell(int index, CellType type) {
    touchCells(1u << index);
    VariableCell& c = cell(index);
    // The cell keeps the label it already has, so a new one must be set with setCellLabel first.
    // It is passed as a copy, so that the argument does not refer into the cell being declared.
    c.declare(std::string(c.label), type);
    c.drawCell();
}

// --- Cells -----------------------------------------------------------------------------

bool StoreAdapter::hasValue(int index) const { return cell(index).hasValue; }

std::int32_t StoreAdapter::value(int index) const {
    const VariableCell& c = cell(index);
    // A pointer leaves as a reference number, the same form in which assign takes it back.
    return c.cellType == CellType::Ptr ? refOf(c.value.node) : c.value.scalar;
}

void StoreAdapter::assign(int index, std::int32_t v) {
    VariableCell& c = cell(index);
    // Only a pointer's assignment counts references in the heap.
    if (c.cellType == CellType::Ptr) {
        touchValue(index);
        touchedParts |= spHeap;
        c.assign(CellValue::ofPtr(nodeOf(v)));
        return;
    }
    CellValue value;
    switch (c.cellType) {
        case CellType::Int: value = CellValue::ofInt(v); break;
        // Any non-zero number counts as true, so 5 is stored as true.
        case CellType::Bool: value = CellValue::ofBool(v != 0); break;
        case CellType::Char: value = CellValue::ofChar(static_cast<char>(v)); break;
        default:
            // A cell of any other type takes no value, but it is still marked as possibly changed.
            touchCells(1u << index);
            return;
    }
    touchValue(index);
    c.assign(value);
}

// --- Nodes -------------------------------------------------------------------------------

int StoreAdapter::indexOf(NodeRef ref) const { return store_.heap.indexOf(nodeOf(ref)); }

NodeFields StoreAdapter::node(NodeRef ref) const {
    const Node* n = nodeOf(ref);
    // Nil and dangling references give a default NodeFields, so the caller gets no fields of a
    // node outside the table.
    if (!n || !store_.heap.isTableNode(n)) return {};
    // The casts keep character codes from 128 up from turning negative where char is signed.
    return {static_cast<unsigned char>(n->info), static_cast<unsigned char>(n->lTag), static_cast<unsigned char>(n->rTag),
            refOf(n->lLink), refOf(n->rLink), n->alive, n->infoSet, n->lLinkSet, n->rLinkSet, n->slot};
}

NodeRef StoreAdapter::allocate() {
    touchedParts |= spHeap | spTree;
    // If the heap hands back null, refOf turns it into kNilNode.
    return refOf(store_.heap.allocate());
}

bool StoreAdapter::slotOccupied(int slot) const { return store_.treeView.slot(slot).occupied; }

void StoreAdapter::placeNewNode(NodeRef ref, int slot) {
    touchedParts |= spHeap | spTree;
    Node* n = nodeOf(ref);
    if (!n || !store_.heap.isTableNode(n)) return;
    n->alive = true;
    store_.heap.noteChanged(n);
    // The node is already alive at this point, so one without a valid slot exists in the heap but
    // gets no place in the tree picture.
    if (slot < 1 || slot > TreeView::kSlotCount) return;
    n->slot = static_cast<std::uint8_t>(slot);
    // Node and slot refer to each other, so both sides are set before the slot is marked as
    // occupied.
    store_.treeView.slot(slot).node = n;
    store_.treeView.occupyNew(slot);
}

void StoreAdapter::setInfo(NodeRef ref, unsigned char c) {
    touchedParts |= spHeap | spTree;
    // The reference is dereferenced at once here and in the tag and link setters, so it must not
    // be kNilNode.
    store_.heap.setInfo(*nodeOf(ref), static_cast<char>(c));
}

void StoreAdapter::setLTag(NodeRef ref, unsigned char c) {
    touchedParts |= spHeap | spTree;
    store_.heap.setLTag(*nodeOf(ref), static_cast<char>(c));
}

void StoreAdapter::setRTag(NodeRef ref, unsigned char c) {
    touchedParts |= spHeap | spTree;
    store_.heap.setRTag(*nodeOf(ref), static_cast<char>(c));
}

ErrorCode StoreAdapter::setLLink(NodeRef owner, NodeRef target) {
    touchedParts |= spHeap | spTree;
    // Only the owner has to be a node. The target may be kNilNode, which passes a null link to the
    // heap.
    return store_.heap.setLLink(*nodeOf(owner), nodeOf(target));
}

ErrorCode StoreAdapter::setRLink(NodeRef owner, NodeRef target) {
    touchedParts |= spHeap | spTree;
    return store_.heap.setRLink(*nodeOf(owner), nodeOf(target));
}

// DISPOSE changes the nodes (each noted as it changes), the roots and the
// tree's slots; the variables that named the node are assigned through the
// port, and the stack and the deque keep the node's number.
void StoreAdapter::dispose(NodeRef ref) {
    touchedParts |= spHeap | spTree;
    // The heap works on this local pointer, so the caller's reference number stays as it was.
    Node* copy = nodeOf(ref);
    store_.heap.dispose(copy);
}

ErrorCode StoreAdapter::createTree(std::string_view text) {
    touchAll();
    return store_.heap.createTree(text);
}

void StoreAdapter::showFrom(int index) {
    touchedParts |= spHeap | spTree;
    // The view is asked first, so the picture is updated even when no callback is set. The
    // callback runs only if the view reports true.
    if (store_.treeView.showFrom(cell(index)) && treeLaidOutAnew) treeLaidOutAnew();
}

// --- Deque and stack ----------------------------------------------------------------------

// The moves are told to the timeline as they happened: an insert the budget
// refused and a take from an empty deque move nothing.
bool StoreAdapter::insertLeft(int index) {
    touchedParts |= spDeque;
    const std::int32_t before = store_.deque.count;
    // Only ecDeqOver is passed on as true; any other result reads as false.
    const bool over = store_.deque.insertLeft(cell(index)) == ecDeqOver;
    // A changed count means the insert took place, so the leftmost element is the new one.
    if (store_.deque.count != before) dequeMoves.add(DequeMoves::insertLeft, store_.deque.left->node);
    return over;
}

bool StoreAdapter::insertRight(int index) {
    touchedParts |= spDeque;
    const std::int32_t before = store_.deque.count;
    const bool over = store_.deque.insertRight(cell(index)) == ecDeqOver;
    if (store_.deque.count != before) dequeMoves.add(DequeMoves::insertRight, store_.deque.right->node);
    return over;
}

void StoreAdapter::takeLeft(int index, int errCell) {
    touchedParts |= spDeque | spHeap;
    // Both the receiving cell and the error cell are marked, whether or not an element is taken.
    touchValue(index);
    touchValue(errCell);
    const std::int32_t before = store_.deque.count;
    store_.deque.takeLeft(cell(index), cell(errCell));
    if (store_.deque.count != before) dequeMoves.add(DequeMoves::takeLeft, nullptr);
}

void StoreAdapter::takeRight(int index, int errCell) {
    touchedParts |= spDeque | spHeap;
    touchValue(index);
    touchValue(errCell);
    const std::int32_t before = store_.deque.count;
    store_.deque.takeRight(cell(index), cell(errCell));
    if (store_.deque.count != before) dequeMoves.add(DequeMoves::takeRight, nullptr);
}

// A push fills the entry at the top, a pop empties the one below it.
ErrorCode StoreAdapter::push(int index) {
    touchedParts |= spStack | spHeap;
    // This must precede the push, which may move stackTop. With stackTop at 4, entry 4 and the top
    // are marked.
    touchStack(store_.stack.stackTop);
    return store_.stack.push(cell(index));
}

ErrorCode StoreAdapter::pop(int index) {
    touchedParts |= spStack | spHeap;
    touchValue(index);
    // With stackTop at 4, entry 3 is marked. With stackTop at 1 the argument is 0, and touchStack
    // then marks the top alone.
    touchStack(store_.stack.stackTop - 1);
    return store_.stack.pop(cell(index));
}

bool StoreAdapter::stackIsEmpty() const { return store_.stack.isEmpty(); }

}  // namespace vetlan
