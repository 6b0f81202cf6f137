#pragma once
// The pool of tree nodes: a fixed table of 256 nodes made once, handed out and
// taken back but never created or destroyed while the environment runs, and one
// extra node outside the table that disposed pointers are set to. Every change to
// a node that is shown is drawn at once through the tree view and the cells.

#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>

#include "gfx/error_code.h"
#include "runtime/node.h"

namespace vetlan {

class ProgramVariables;
class TreeView;

class NodeHeap {
public:
    static constexpr int kNodeCount = 256;

    // `warnings` is the switch that turns on the strict pointer checks; the heap
    // reads it at each link assignment.
    explicit NodeHeap(const bool& warnings);
    NodeHeap(const NodeHeap&) = delete;
    NodeHeap& operator=(const NodeHeap&) = delete;

    // The displays a change is drawn on; until connected nothing is drawn.
    void connect(ProgramVariables& variables, TreeView& view);

    // --- Liveness and counts ------------------------------------------------------
    // The table index 0..255 of a live node (in the table, counted, alive); -1 for
    // nil, -2 for the dangling node, -3 for anything else.
    int indexOf(const Node* p) const;
    bool isLive(const Node* p) const { return indexOf(p) >= 0; }
    bool isTableNode(const Node* p) const;
    bool isDangling(const Node* p) const { return p == &dangling_; }
    Node* danglingNode() { return &dangling_; }
    Node& node(int index) { return nodes_[static_cast<std::size_t>(index)]; }
    const Node& node(int index) const { return nodes_[static_cast<std::size_t>(index)]; }

    void addRef(Node* p);
    void release(Node* p);
    // Kept as nodes are taken and given back: the main loop reads it every turn.
    int freeCount() const { return freeCount_; }
    // The free count taken again from the nodes, after they were put back as
    // an earlier state of the run held them.
    void recountFree();
    // The free node with the lowest index, reset, counted once, rooted at the view
    // root (becoming it when there is none). Null when all 256 are in use: NEW must
    // then report 53 "TooManyPtr" and touch no node.
    Node* allocate();

    // --- Fields -------------------------------------------------------------------
    // The caller has refused nil and dangling pointers.
    void setInfo(Node& node, char ch);
    void setLTag(Node& node, char ch);
    void setRTag(Node& node, char ch);
    // 0, or 92 "LinkInit" (link unchanged) when the warnings are on and the link
    // held the last reference to a live node.
    ErrorCode setLLink(Node& owner, Node* target) { return setLink(owner, LinkSide::left, target); }
    ErrorCode setRLink(Node& owner, Node* target) { return setLink(owner, LinkSide::right, target); }
    ErrorCode setLink(Node& owner, LinkSide side, Node* target);

    // --- Disposal -----------------------------------------------------------------
    // `ref` is the place of a pointer: a variable's value or a node's link. A live
    // node is freed and `ref` becomes the dangling node; for a pointer that is not
    // live, the links and back-pointers that still name it are made dangling.
    void dispose(Node*& ref);
    // Frees a whole tree below `ref`, each node once however the links run, and
    // leaves `ref` nil.
    void disposeSubtree(Node*& ref);
    // CREATE: a search tree with one node per character, greater characters to the
    // left. 53 "TooManyPtr" (nothing allocated) when the text is as long as the
    // number of free nodes or longer.
    ErrorCode createTree(std::string_view text);
    // Every node of the table free again; the view and created roots forgotten.
    void resetAllNodes();

    // --- Changes --------------------------------------------------------------------
    // The nodes whose records may have changed since the owner last forgot
    // the changes: the timeline looks at those alone. Every change of a
    // node's fields is noted here, by the heap and by the tree view.
    // Bit i % 64 of word i / 64 stands for node i.
    using ChangedNodes = std::array<std::uint64_t, kNodeCount / 64>;
    void noteChanged(const Node* p) {
        if (!p || p < nodes_.data() || p >= nodes_.data() + kNodeCount) return;
        const auto i = static_cast<std::size_t>(p - nodes_.data());
        changed_[i / 64] |= std::uint64_t{1} << (i % 64);
    }
    void noteAllChanged() { allChanged_ = true; }
    const ChangedNodes& changedNodes() const { return changed_; }
    bool allNodesChanged() const { return allChanged_; }
    void forgetChanges() {
        changed_ = {};
        allChanged_ = false;
    }

    Node* viewRoot = nullptr;       // the node the tree view is laid out from
    Node* createdRoot = nullptr;    // root of the tree the last CREATE made
    bool drawingSuspended = false;  // tree-slot drawing is off while CREATE works

private:
    using NodeSet = std::bitset<kNodeCount>;

    int tableIndex(const Node* p) const;
    Node*& linkOf(Node& n, LinkSide side) { return side == LinkSide::left ? n.lLink : n.rLink; }
    bool& linkSetOf(Node& n, LinkSide side) { return side == LinkSide::left ? n.lLinkSet : n.rLinkSet; }
    void relayoutAfterLink(const Node& owner, LinkSide side, const Node* target);
    void unlinkFromOthers(Node* p);
    void danglePointersTo(const Node* p);
    void disposeSubtree(Node*& ref, NodeSet& visited);
    bool hasCycleBelow(const Node* p, NodeSet& onPath, NodeSet& done) const;
    void insertCreated(char c);

    const bool& warnings_;
    ProgramVariables* variables_ = nullptr;
    TreeView* view_ = nullptr;
    std::array<Node, kNodeCount> nodes_{};
    int freeCount_ = kNodeCount;  // nodes whose refCount is 0
    ChangedNodes changed_{};
    bool allChanged_ = true;
    Node dangling_;
};

}  // namespace vetlan
