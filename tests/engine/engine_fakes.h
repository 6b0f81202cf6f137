#pragma once
// In-memory stand-ins for everything the engine works through: an editor over a
// vector of lines with its execution line, a store with the eleven cells, 256
// nodes, 63 tree slots, the deque and the value stack, an output capture and a
// READ input. They keep the rules the executor relies on (liveness, reference
// counts, the stack's and the LinkInit checks, the deque's limit); what only
// the pictures need (layout, markers, redraws) they leave out.

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/program_output.h"
#include "engine/program_text.h"
#include "engine/read_port.h"
#include "engine/runtime_store_port.h"
#include "engine/variable_store.h"
#include "gfx/event_slots.h"

namespace vetlan {

class FakeProgramText : public ProgramText {
public:
    struct Position {
        int column = 0;
        int line = 0;
    };

    explicit FakeProgramText(std::vector<std::string> text, const EventSlots* slots = nullptr)
        : lines(std::move(text)), events(slots) {
        if (lines.empty()) lines.emplace_back();
    }

    std::string_view getLine(std::int16_t n) const override {
        ++fetches;
        if (n < 1 || static_cast<std::size_t>(n) > lines.size()) return {};
        return lines[static_cast<std::size_t>(n - 1)];
    }
    void gotoPosition(std::int16_t column, std::int16_t line) override;
    std::int16_t count() const override { return static_cast<std::int16_t>(lines.size()); }
    std::int16_t executionLineNumber() const override { return executionLine; }
    bool continuousRun() const override { return continuous; }
    void advanceExecutionLine() override;
    void draw() override { ++draws; }

    std::vector<std::string> lines;   // line n at index n - 1
    std::optional<Position> cursor;   // the last gotoPosition
    std::int16_t executionLine = 1;
    bool continuous = false;
    mutable int fetches = 0;          // getLine calls
    int draws = 0;                    // draw calls: one per ended run
    const EventSlots* events;         // a posted message holds the execution line
};

class FakeStore : public VariableStore, public RuntimeStorePort {
public:
    struct Cell {
        std::string label;
        CellType type = CellType::None;
        int declarations = 0;  // declareCell calls: each one redraws the cell
        bool hasValue = false;
        std::int32_t value = 0;
    };
    struct Node {
        int refCount = 0;  // 0: free
        NodeFields fields;
        NodeRef parent = kNilNode;
    };
    struct StackEntry {
        CellType type = CellType::None;
        std::int32_t value = 0;
        bool hasValue = false;
    };
    static constexpr int kStackCapacity = 10;
    static constexpr int kDequeLimit = 990;

    // VariableStore
    std::int16_t varCount() const override { return count; }
    void setVarCount(std::int16_t value) override { count = value; }
    std::string_view cellLabel(int cell) const override { return cells.at(static_cast<std::size_t>(cell)).label; }
    CellType cellType(int cell) const override { return cells.at(static_cast<std::size_t>(cell)).type; }
    int cellNamed(std::string_view name, int last) const override {
        for (int cell = 1; cell <= last; ++cell)
            if (cellLabel(cell) == name) return cell;
        return 0;
    }
    void setCellLabel(int cell, std::string_view label) override {
        cells.at(static_cast<std::size_t>(cell)).label = std::string(label);
    }
    void declareCell(int cell, CellType type) override {
        Cell& declared = cells.at(static_cast<std::size_t>(cell));
        declared.type = type;
        ++declared.declarations;
    }

    // RuntimeStorePort
    bool hasValue(int cell) const override { return cells.at(static_cast<std::size_t>(cell)).hasValue; }
    std::int32_t value(int cell) const override { return cells.at(static_cast<std::size_t>(cell)).value; }
    void assign(int cell, std::int32_t value) override;
    int indexOf(NodeRef node) const override;
    NodeFields node(NodeRef node) const override;
    NodeRef allocate() override;
    bool slotOccupied(int slot) const override { return slotNodes.at(static_cast<std::size_t>(slot)) != kNilNode; }
    void placeNewNode(NodeRef node, int slot) override;
    void setInfo(NodeRef node, unsigned char c) override;
    void setLTag(NodeRef node, unsigned char c) override { tableNode(node).fields.lTag = c; }
    void setRTag(NodeRef node, unsigned char c) override { tableNode(node).fields.rTag = c; }
    ErrorCode setLLink(NodeRef owner, NodeRef target) override { return setLink(owner, target, true); }
    ErrorCode setRLink(NodeRef owner, NodeRef target) override { return setLink(owner, target, false); }
    void dispose(NodeRef node) override;
    ErrorCode createTree(std::string_view text) override;
    void showFrom(int cell) override { shownFrom.push_back(cell); }
    bool insertLeft(int cell) override;
    bool insertRight(int cell) override;
    void takeLeft(int cell, int errCell) override { take(cell, errCell, true); }
    void takeRight(int cell, int errCell) override { take(cell, errCell, false); }
    ErrorCode push(int cell) override;
    ErrorCode pop(int cell) override;
    bool stackIsEmpty() const override { return stack.empty(); }
    bool warningsOn() const override { return warnings; }

    // Cell 1..11 by its label; the test fails at() on an unknown label.
    int cellNamed(std::string_view label) const;
    // What a cell shows: the number, TRUE/FALSE, the character, NIL, "!!!" for
    // the DanglingNode, "#n" for table node n; empty without a value.
    std::string cellText(int cell) const;
    int freeCount() const;
    // The table index of the node in slot 1..63, or -1.
    int nodeInSlot(int slot) const;
    Node& tableNode(NodeRef node) { return nodes.at(static_cast<std::size_t>(node - 1)); }
    const Node& tableNode(NodeRef node) const { return nodes.at(static_cast<std::size_t>(node - 1)); }

    std::array<Cell, kCellCount + 1> cells{};  // 1..11; at() catches any other index
    std::int16_t count = 1;
    std::array<Node, kNodeCount> nodes{};
    std::array<NodeRef, kTreeSlotCount + 1> slotNodes{};  // 1..63: the node shown there
    std::deque<NodeRef> dequeNodes;                       // from the left end
    std::vector<StackEntry> stack;                        // from the bottom
    std::vector<std::string> createdTexts;                // CREATE's texts in order
    std::vector<int> shownFrom;                           // SHOW's cells in order
    bool warnings = true;

private:
    bool live(NodeRef node) const { return indexOf(node) >= 0; }
    void addRef(NodeRef node);
    void release(NodeRef node);
    ErrorCode setLink(NodeRef owner, NodeRef target, bool left);
    void take(int cell, int errCell, bool left);
};

// The program screen as text: starts with one empty line.
class CaptureOutput : public ProgramOutput {
public:
    void write(std::string_view text) override;
    void newLine() override { lines.emplace_back(); }

    std::vector<std::string> lines{1};
};

// READ input that the test answers: the value typed into the cell.
class FakeReadInput : public ReadPort {
public:
    void startRead(int cell) override {
        variable = cell;
        reading = true;
        ++starts;
    }
    bool echoPending() const override { return pending; }
    int readVariable() const override { return variable; }
    bool readWaiting() const override { return reading; }
    void clearEchoPending() override { pending = false; }

    // Accepts `text` as the cell's input: stores the value and sets the echo.
    // False, with nothing stored, for text the cell's type refuses.
    bool accept(FakeStore& store, std::string_view text);

    int variable = 0;
    bool reading = false;  // a cell waits for its input
    bool pending = false;
    int starts = 0;
};

}  // namespace vetlan
