#pragma once
// What the executor needs of the runtime store while a program runs: the values
// of the variable cells, the node heap with its tree slots, the deque and the
// value stack. The store draws every change itself; the executor draws nothing.
// Checks that belong to the store (the stack's, the LinkInit warning, CREATE's
// node count) are made by the store and come back as ErrorCode numbers, which
// the executor raises as run errors. Labels and types of the cells come through
// VariableStore. The runtime store implements both.

#include <cstdint>
#include <string_view>

#include "gfx/error_code.h"

namespace vetlan {

// A pointer value as the evaluation stack and the cells hold it: NIL, one of
// the 256 nodes of the heap, or the DanglingNode that disposed pointers get.
using NodeRef = std::int32_t;
inline constexpr NodeRef kNilNode = 0;
inline constexpr int kNodeCount = 256;
// Table node i (0..255) is the reference i + 1.
constexpr NodeRef nodeRefOf(int tableIndex) { return tableIndex + 1; }
// The node outside the table; never live.
inline constexpr NodeRef kDanglingNode = kNodeCount + 1;

inline constexpr int kTreeSlotCount = 63;  // tree slots 1..63; the children of s are 2s and 2s + 1

// A node's fields as the executor reads them.
struct NodeFields {
    unsigned char info = ' ';
    unsigned char lTag = ' ';
    unsigned char rTag = ' ';
    NodeRef lLink = kNilNode;
    NodeRef rLink = kNilNode;
    bool alive = false;      // set when NEW or CREATE handed the node out
    bool infoSet = false;    // Info has been assigned
    bool lLinkSet = false;   // LLink has been assigned
    bool rLinkSet = false;   // RLink has been assigned
    std::uint8_t slot = 0;   // tree slot 1..63 where the node is shown; 0: not shown
};

class RuntimeStorePort {
public:
    virtual ~RuntimeStorePort() = default;

    // --- Variable cells 1..11 -------------------------------------------------

    // A value has been stored in the cell since the last reset.
    virtual bool hasValue(int cell) const = 0;
    // The cell's value: INTEGER sign-extended from 16 bits, BOOLEAN 0 or 1, CHAR
    // 0..255, PTR a NodeRef. A cell without a value returns what it holds.
    virtual std::int32_t value(int cell) const = 0;
    // Stores `value`, already narrowed by the caller to the cell's type
    // (INTEGER -32768..32767, BOOLEAN and CHAR 0..255, PTR any NodeRef), sets
    // hasValue and redraws the cell. For a PTR cell the old value, when the cell
    // had one, loses a reference and the new one gains one.
    virtual void assign(int cell, std::int32_t value) = 0;

    // --- Node heap --------------------------------------------------------------

    // The table index 0..255 of a live node (a table node with a reference count
    // of at least 1 and alive set); negative for NIL, the DanglingNode and every
    // other value.
    virtual int indexOf(NodeRef node) const = 0;
    // The node's fields; NIL, the DanglingNode and values that are not table
    // nodes read as a fresh node that is not alive.
    virtual NodeFields node(NodeRef node) const = 0;
    // The free node with the lowest table index, reset, with one reference; NIL
    // when all 256 are in use, and then nothing has changed. Neither sets alive
    // nor places the node in the tree view.
    virtual NodeRef allocate() = 0;
    // Tree slot 1..63 is in use.
    virtual bool slotOccupied(int slot) const = 0;
    // Completes NEW for a node that allocate has just returned: alive := true
    // and the node's slot := `slot`; for a slot 1..63 the slot takes the node
    // and is drawn as a fresh node. Slot 0 leaves the node unshown.
    virtual void placeNewNode(NodeRef node, int slot) = 0;
    // A field of a table node; the slot showing it is redrawn. setInfo also
    // marks Info as assigned. The caller has refused NIL and the DanglingNode.
    virtual void setInfo(NodeRef node, unsigned char c) = 0;
    virtual void setLTag(NodeRef node, unsigned char c) = 0;
    virtual void setRTag(NodeRef node, unsigned char c) = 0;
    // owner's LLink / RLink := target, with the reference counts, parents and
    // the tree view kept up. Returns ecLinkInit, changing nothing, when the
    // Warnings switch is on and the link being replaced holds the last
    // reference to a live node; otherwise ecNoError.
    virtual ErrorCode setLLink(NodeRef owner, NodeRef target) = 0;
    virtual ErrorCode setRLink(NodeRef owner, NodeRef target) = 0;
    // Frees the node (dispose on a copy of the pointer): a live node is taken
    // out of its tree slot, its parent's link to it becomes the DanglingNode and
    // it is reset to free; for a node that is not live, every node link naming
    // it becomes the DanglingNode. The caller makes the variables dangling.
    virtual void dispose(NodeRef node) = 0;
    // CREATE: builds a search tree of one node per character of `text` and
    // assigns its root to cell 10. Returns ecTooManyPtr, allocating nothing,
    // when the text is as long as the number of free nodes or longer.
    virtual ErrorCode createTree(std::string_view text) = 0;
    // SHOW: lays the tree view out from the node in the pointer cell, when it is
    // a live node not already shown at the top; otherwise nothing.
    virtual void showFrom(int cell) = 0;

    // --- Deque ------------------------------------------------------------------

    // Adds the pointer in `cell` at the left / right end. True when the deque
    // already held more than 990 elements; the element is added either way.
    virtual bool insertLeft(int cell) = 0;
    virtual bool insertRight(int cell) = 0;
    // Takes the element at the left / right end into the pointer `cell`, with
    // the BOOLEAN `errCell` := FALSE; on an empty deque only `errCell` := TRUE.
    virtual void takeLeft(int cell, int errCell) = 0;
    virtual void takeRight(int cell, int errCell) = 0;

    // --- Value stack --------------------------------------------------------------

    // PUSH: ecFullStack when all 10 entries are used, ecNoInitial when the cell
    // has no value, ecSkipPtr for a pointer that is not NIL and whose node is
    // not shown in the tree view; otherwise the entry takes the cell's type and
    // value and ecNoError.
    virtual ErrorCode push(int cell) = 0;
    // POP: ecSkipStack on the empty stack, ecTypeMismatch when the top entry's
    // type is not the cell's (the stack is then unchanged); otherwise the cell
    // takes the entry's value and ecNoError.
    virtual ErrorCode pop(int cell) = 0;
    // EMPTY: no entry is used.
    virtual bool stackIsEmpty() const = 0;

    // --- Switches -------------------------------------------------------------------

    // The Warnings switch: DISPOSE's strict checks and the LinkInit warning.
    virtual bool warningsOn() const = 0;
};

}  // namespace vetlan
