// NodeHeap: liveness and counts, field and link assignment, disposal, and the
// search tree of CREATE.
//
// Programs can link nodes into cycles (P^.LLINK := P). Every walk here is
// bounded: disposeSubtree marks the nodes it has visited, and CREATE checks the
// structure it would insert into before it descends (see createTree).

#include "runtime/node_heap.h"

#include "runtime/program_variables.h"
#include "runtime/tree_view.h"
#include "runtime/variable_cell.h"

namespace vetlan {

NodeHeap::NodeHeap(const bool& warnings) : warnings_(warnings) {}

void NodeHeap::connect(ProgramVariables& variables, TreeView& view) {
    variables_ = &variables;
    view_ = &view;
}

// --- Liveness and counts ------------------------------------------------------------

int NodeHeap::tableIndex(const Node* p) const {
    if (!p || p < nodes_.data() || p >= nodes_.data() + kNodeCount) return -1;
    return static_cast<int>(p - nodes_.data());
}

bool NodeHeap::isTableNode(const Node* p) const { return tableIndex(p) >= 0; }

int NodeHeap::indexOf(const Node* p) const {
    if (!p) return -1;
    if (isDangling(p)) return -2;
    const int i = tableIndex(p);
    if (i < 0 || p->refCount < 1 || !p->alive) return -3;
    return i;
}

void NodeHeap::addRef(Node* p) {
    if (!isLive(p)) return;
    ++p->refCount;
    noteChanged(p);
}

// A count never drops below the allocation's own 1: nodes become free only by
// DISPOSE and the reset, never because the last counted reference went. (CREATE's
// links are not counted, so replacing one would otherwise free a node that the
// tree still holds.)
void NodeHeap::release(Node* p) {
    if (!isLive(p) || p->refCount < 2) return;
    --p->refCount;
    noteChanged(p);
}

Node* NodeHeap::allocate() {
    for (Node& n : nodes_) {
        if (n.refCount != 0) continue;
        n.reset();
        n.refCount = 1;
        noteChanged(&n);
        --freeCount_;
        if (!viewRoot) viewRoot = &n;
        n.root = viewRoot;
        return &n;
    }
    return nullptr;
}

void NodeHeap::recountFree() {
    freeCount_ = 0;
    for (const Node& n : nodes_)
        if (n.refCount == 0) ++freeCount_;
}

void NodeHeap::resetAllNodes() {
    for (Node& n : nodes_) n.reset();
    noteAllChanged();
    freeCount_ = kNodeCount;
    viewRoot = nullptr;
    createdRoot = nullptr;
}

// --- Fields -----------------------------------------------------------------------------

void NodeHeap::setInfo(Node& node, char ch) {
    if (node.slot != 0 && view_) view_->slotSetInfo(node.slot, ch);
    node.info = ch;
    node.infoSet = true;
    noteChanged(&node);
}

void NodeHeap::setLTag(Node& node, char ch) {
    if (node.slot != 0 && view_) view_->slotSetLTag(node.slot, ch);
    node.lTag = ch;
    noteChanged(&node);
}

void NodeHeap::setRTag(Node& node, char ch) {
    if (node.slot != 0 && view_) view_->slotSetRTag(node.slot, ch);
    node.rTag = ch;
    noteChanged(&node);
}

ErrorCode NodeHeap::setLink(Node& owner, LinkSide side, Node* target) {
    Node*& link = linkOf(owner, side);
    bool& linkSet = linkSetOf(owner, side);
    if (linkSet && isLive(link)) {
        // Overwriting the last reference to a node would lose it.
        if (warnings_ && link->refCount < 2) return ecLinkInit;
        link->parent = &owner;
        noteChanged(link);
    }
    if (linkSet) release(link);
    if (owner.slot != 0 && view_) view_->slotSetLink(owner.slot, side, target);
    link = target;
    noteChanged(&owner);
    // Only a node of the table takes a root and a parent; the dangling node and
    // nil stay as they are.
    if (isTableNode(target)) {
        if (!target->root) target->root = owner.root;
        if (!target->parent) target->parent = &owner;
        noteChanged(target);
    }
    addRef(target);
    linkSet = true;
    relayoutAfterLink(owner, side, target);
    if (view_) view_->refreshMarkers();
    return ecNoError;
}

// A link moves a subtree in the picture when the owner has children shown and
// the child slot does not already show the target: then the whole picture is
// laid out again. A nil link over an empty child slot and an owner that is not
// shown change nothing in the picture.
void NodeHeap::relayoutAfterLink(const Node& owner, LinkSide side, const Node* target) {
    if (!view_) return;
    const int s = owner.slot;
    if (s < 1 || s >= TreeView::kFirstBottomSlot) return;
    const int child = side == LinkSide::left ? 2 * s : 2 * s + 1;
    if (view_->isShownAt(target, child)) return;
    if (!target && !view_->slot(child).occupied) return;
    view_->relayout(viewRoot);
}

// --- Disposal ---------------------------------------------------------------------------

// Every link, parent and root that still names p is made dangling, so no later
// read follows it into a freed (or handed-out-again) node. Slots whose lines
// changed are redrawn: their stubs show the dangling links.
void NodeHeap::danglePointersTo(const Node* p) {
    for (Node& q : nodes_) {
        if (&q == p) continue;
        bool linkChanged = false;
        if (q.lLink == p) {
            q.lLink = &dangling_;
            linkChanged = true;
        }
        if (q.rLink == p) {
            q.rLink = &dangling_;
            linkChanged = true;
        }
        bool changed = linkChanged;
        if (q.parent == p) {
            q.parent = &dangling_;
            changed = true;
        }
        if (q.root == p) {
            q.root = &dangling_;
            changed = true;
        }
        if (changed) noteChanged(&q);
        if (!linkChanged || !view_) continue;
        for (int s = 1; s <= TreeView::kSlotCount; ++s)
            if (view_->isShownAt(&q, s)) view_->drawSlot(s);
    }
}

void NodeHeap::dispose(Node*& ref) {
    Node* p = ref;
    if (!p) return;
    if (!isLive(p)) {
        danglePointersTo(p);
        return;
    }
    danglePointersTo(p);
    if (view_)
        for (int s = 1; s <= TreeView::kSlotCount; ++s)
            if (view_->isShownAt(p, s)) view_->clearSlot(s);
    // The roots must not name a freed node: it could be handed out again, and the
    // next CREATE would dispose whatever grew from it.
    if (viewRoot == p) viewRoot = nullptr;
    if (createdRoot == p) createdRoot = nullptr;
    p->reset();
    noteChanged(p);
    ++freeCount_;
    ref = &dangling_;
}

void NodeHeap::disposeSubtree(Node*& ref) {
    NodeSet visited;
    disposeSubtree(ref, visited);
}

void NodeHeap::disposeSubtree(Node*& ref, NodeSet& visited) {
    Node* p = ref;
    if (!isLive(p)) return;
    const auto i = static_cast<std::size_t>(tableIndex(p));
    if (visited[i]) return;
    visited.set(i);
    disposeSubtree(p->lLink, visited);
    disposeSubtree(p->rLink, visited);
    if (variables_) {
        variables_->forEachNaming(p, [this](VariableCell& c) {
            c.eraseValue();
            c.value.node = &dangling_;
            c.drawCell();
        });
    }
    dispose(ref);
    ref = nullptr;
}

// --- CREATE -----------------------------------------------------------------------------

bool NodeHeap::hasCycleBelow(const Node* p, NodeSet& onPath, NodeSet& done) const {
    if (!isLive(p)) return false;
    const auto i = static_cast<std::size_t>(tableIndex(p));
    if (onPath[i]) return true;
    if (done[i]) return false;
    onPath.set(i);
    const bool cycle = hasCycleBelow(p->lLink, onPath, done) || hasCycleBelow(p->rLink, onPath, done);
    onPath.reset(i);
    done.set(i);
    return cycle;
}

// One character into the search tree: greater characters go left, smaller and
// equal ones right (character codes, unsigned). The descent follows live links
// only and ends where the link is nil, dangling or names a free node. CREATE's
// links add no references.
void NodeHeap::insertCreated(char c) {
    const auto code = static_cast<std::uint8_t>(c);
    Node* parent = nullptr;
    Node* at = viewRoot;
    for (int steps = 0; isLive(at) && steps < kNodeCount; ++steps) {
        parent = at;
        at = static_cast<std::uint8_t>(at->info) < code ? at->lLink : at->rLink;
    }
    Node* node = allocate();
    node->infoSet = node->rLinkSet = node->lLinkSet = node->alive = true;
    node->info = c;
    if (!parent) {
        viewRoot = node;
    } else if (static_cast<std::uint8_t>(parent->info) < code) {
        parent->lLink = node;
        parent->lLinkSet = true;
    } else {
        parent->rLink = node;
        parent->rLinkSet = true;
    }
    node->parent = parent;
    node->root = viewRoot;
}

// The tree view root a CREATE inserts into may be a structure the program made
// with NEW. When that structure holds a cycle, the descent could run round it for
// ever, so CREATE leaves it as it is and builds its tree from a new root.
ErrorCode NodeHeap::createTree(std::string_view text) {
    // Old tree freed, new one built and placed: the nodes are looked at all again.
    noteAllChanged();
    if (createdRoot) {
        viewRoot = createdRoot;
        if (view_) view_->clearAllSlots();
        disposeSubtree(viewRoot);
        createdRoot = nullptr;
    }
    if (view_) view_->blankTreeArea();
    if (static_cast<int>(text.size()) >= freeCount()) {
        if (view_) view_->relayout(viewRoot);
        return ecTooManyPtr;
    }
    NodeSet onPath, done;
    if (!isLive(viewRoot) || hasCycleBelow(viewRoot, onPath, done)) viewRoot = nullptr;
    if (view_) view_->clearAllSlots();
    drawingSuspended = true;
    for (char c : text) insertCreated(c);
    if (view_) view_->placeTree(viewRoot);
    drawingSuspended = false;
    if (variables_) {
        VariableCell& r = variables_->cell(10);
        if (r.cellType == CellType::Ptr) r.assign(CellValue::ofPtr(viewRoot));
    }
    if (view_) {
        view_->blankTreeArea();
        view_->redrawAllSlots();
    }
    createdRoot = viewRoot;
    return ecNoError;
}

}  // namespace vetlan
