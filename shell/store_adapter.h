#pragma once
// The runtime store as the engine sees it: variable cells by number, nodes by
// reference number, the deque and the stack. The store keeps its own pointers
// and pictures; this adapter only translates between the two.

#include <functional>

#include "engine/runtime_store_port.h"
#include "engine/variable_store.h"
#include "runtime/runtime_store.h"
#include "runtime/store_image.h"

namespace vetlan {

class StoreAdapter final : public RuntimeStorePort, public VariableStore {
public:
    explicit StoreAdapter(RuntimeStore& store) : store_(store) {}

    // --- VariableStore ------------------------------------------------------------
    std::int16_t varCount() const override;
    void setVarCount(std::int16_t count) override;
    std::string_view cellLabel(int cell) const override;
    CellType cellType(int cell) const override;
    int cellNamed(std::string_view name, int last) const override;
    void setCellLabel(int cell, std::string_view label) override;
    void declareCell(int cell, CellType type) override;

    // --- RuntimeStorePort ---------------------------------------------------------
    bool hasValue(int cell) const override;
    std::int32_t value(int cell) const override;
    void assign(int cell, std::int32_t value) override;
    int indexOf(NodeRef node) const override;
    NodeFields node(NodeRef node) const override;
    NodeRef allocate() override;
    bool slotOccupied(int slot) const override;
    void placeNewNode(NodeRef node, int slot) override;
    void setInfo(NodeRef node, unsigned char c) override;
    void setLTag(NodeRef node, unsigned char c) override;
    void setRTag(NodeRef node, unsigned char c) override;
    ErrorCode setLLink(NodeRef owner, NodeRef target) override;
    ErrorCode setRLink(NodeRef owner, NodeRef target) override;
    void dispose(NodeRef node) override;
    ErrorCode createTree(std::string_view text) override;
    void showFrom(int cell) override;
    bool insertLeft(int cell) override;
    bool insertRight(int cell) override;
    void takeLeft(int cell, int errCell) override;
    void takeRight(int cell, int errCell) override;
    ErrorCode push(int cell) override;
    ErrorCode pop(int cell) override;
    bool stackIsEmpty() const override;
    bool warningsOn() const override { return store_.warnings; }

    // The parts of the store (StorePart bits) the engine may have changed since
    // the timeline last took them; it clears them once it has.
    std::uint8_t touchedParts = spAllParts;
    // Which cells (bit i: cell i; bit 0: the next cell to declare) among them,
    // and which only took a plain value (an INTEGER, BOOLEAN or CHAR).
    std::uint16_t touchedCells = kAllCellBits;
    std::uint16_t touchedValues = 0;
    // What happened at the deque's ends among them, and which entries of
    // the stack may have changed (bit k: entry k; bit 0: the top).
    DequeMoves dequeMoves;
    std::uint16_t touchedStack = kAllStackBits;

    // Called when SHOW lays the picture out anew, so tree browsing starts at its top.
    std::function<void()> treeLaidOutAnew;

    // Reference numbers and the store's own pointers.
    Node* nodeOf(NodeRef ref) const;
    NodeRef refOf(const Node* node) const;

private:
    void touchCells(std::uint32_t bits) {
        touchedParts |= spCells;
        touchedCells = static_cast<std::uint16_t>(touchedCells | bits);
    }
    // The top and entry `entry`, when there is one.
    void touchStack(int entry) {
        const unsigned bit = entry >= 1 && entry < 16 ? 1u << entry : 0u;
        touchedStack = static_cast<std::uint16_t>(touchedStack | ((1u | bit) & kAllStackBits));
    }
    // CREATE may change any part: all is taken again.
    void touchAll() {
        touchedParts |= spAllParts;
        touchCells(kAllCellBits);
        touchedStack = kAllStackBits;
        dequeMoves.unknown = true;
    }
    void touchValue(int index) {
        touchedParts |= spCells;
        touchedValues = static_cast<std::uint16_t>(touchedValues | 1u << index);
    }
    VariableCell& cell(int index) { return store_.variables.cell(index); }
    const VariableCell& cell(int index) const { return store_.variables.cell(index); }

    RuntimeStore& store_;
};

}  // namespace vetlan
