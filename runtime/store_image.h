#pragma once
// The runtime store as timeline sections, and back: the variable cells, the
// node heap, the tree view's slots, the value stack and the deque. Pointers are
// written as node numbers (0 nil, 1..256 the table, 257 the dangling node), so
// an image names the same nodes whenever it is restored.

#include <array>

#include "runtime/node.h"
#include "runtime/variable_cell.h"
#include "runtime/state_image.h"
#include "runtime/timeline.h"

namespace vetlan {

class NodeHeap;
class RuntimeStore;

// The parts of the store, as bits: which sections a save writes anew.
enum StorePart : std::uint8_t {
    spCells = 1,   // the variable cells and the next cell to declare
    spHeap = 2,    // the nodes and the view and CREATE roots
    spTree = 4,    // the tree view's slots
    spStack = 8,   // the value stack
    spDeque = 16,  // the deque
    spAllParts = 31,
};
// Bits 0..11 of the cells a save writes: bit i is cell i, bit 0 the next cell
// to declare.
inline constexpr std::uint16_t kAllCellBits = 0x0FFF;
// Bits 0..10 of the stack entries a save writes: bit k is entry k, bit 0
// the top.
inline constexpr std::uint16_t kAllStackBits = 0x07FF;

// What happened at the deque's ends since the timeline last took it, in
// order; when more happened than it holds, or anything else, `unknown`.
struct DequeMoves {
    enum Kind : std::uint8_t { insertLeft, insertRight, takeLeft, takeRight };
    struct Move {
        Kind kind;
        const Node* node;  // the pointer an insert copied in
    };
    static constexpr std::size_t kCapacity = 16;
    std::array<Move, kCapacity> moves{};
    std::size_t count = 0;
    bool unknown = true;

    void add(Kind kind, const Node* node) {
        if (count == kCapacity) unknown = true;
        if (unknown) return;
        moves[count++] = {kind, node};
    }
    void forget() {
        count = 0;
        unknown = false;
    }
};

class StoreImage {
public:
    // The store's parts, each its own section.
    struct Sections {
        ImageSection* cells = nullptr;
        ImageSection* heap = nullptr;
        ImageSection* tree = nullptr;
        ImageSection* stack = nullptr;
        ImageSection* deque = nullptr;
    };
    struct ConstSections {
        const ImageSection* cells = nullptr;
        const ImageSection* heap = nullptr;
        const ImageSection* tree = nullptr;
        const ImageSection* stack = nullptr;
        const ImageSection* deque = nullptr;
    };

    // Writes the sections of the parts named in `parts`, of the cells those
    // named in `cells`, and of those named in `values` only their value; the
    // others keep what they held.
    void save(const RuntimeStore& store, const Sections& out, std::uint8_t parts, std::uint16_t cells,
              std::uint16_t values = 0, const DequeMoves* dequeMoves = nullptr,
              std::uint16_t stackEntries = kAllStackBits);
    // The bytes of the heap section the last save wrote; empty when it wrote
    // the whole section.
    const std::vector<Timeline::ByteRange>& heapWritten() const { return heapWritten_; }
    const std::vector<Timeline::ByteRange>& cellsWritten() const { return cellsWritten_; }
    const std::vector<Timeline::ByteRange>& stackWritten() const { return stackWritten_; }
    const std::vector<Timeline::ByteRange>& dequeWritten() const { return dequeWritten_; }
    const std::vector<Timeline::ByteRange>& treeWritten() const { return treeWritten_; }
    // Puts every part back as the sections say and redraws the cells, the tree
    // area and the stack. False, with the store left as reset, when a section
    // cannot be read.
    bool restore(RuntimeStore& store, const ConstSections& in);

    // A heap save looks at the nodes the heap noted as changed, and the
    // deque's numbers are kept as the moves at its ends change them. Checked,
    // a save also compares every other node and takes the deque again, and
    // counts what changed untold (writing it all the same): for tests.
    void checkTracking(bool on) { checkTracking_ = on; }
    int untrackedChanges() const { return untracked_; }

    // Bytes of one cell's record in the cells and stack sections, of one node's
    // in the heap section: the trace compares records to find what a line
    // changed. The sections start with a header of one word, and every record
    // is whole words, so a record is compared word by word where it stands.
    static constexpr std::size_t kHeaderBytes = 8;
    static constexpr std::size_t kCellBytes = 32;
    static constexpr std::size_t kNodeBytes = 16;
    // Where record `cell` (from 1) starts in the cells or the stack section.
    static constexpr std::size_t cellRecordAt(int cell) {
        return kHeaderBytes + static_cast<std::size_t>(cell - 1) * kCellBytes;
    }
    // A cell's value as the first word of its record (8 bytes at `r`): an
    // assignment of a plain value changes this word alone. Written at every
    // line that gives one: hasValue, a zero, the pointer's node number, the
    // scalar.
    [[gnu::always_inline]] static void packValue(std::uint8_t* r, const NodeHeap& heap, const VariableCell& cell) {
        const std::uint32_t number = cell.value.node ? nodeNumber(heap, cell.value.node) : 0;
        const auto scalar = static_cast<std::uint32_t>(cell.value.scalar);
        r[0] = cell.hasValue ? 1 : 0;
        r[1] = 0;
        r[2] = static_cast<std::uint8_t>(number & 0xFF);
        r[3] = static_cast<std::uint8_t>(number >> 8 & 0xFF);
        r[4] = static_cast<std::uint8_t>(scalar & 0xFF);
        r[5] = static_cast<std::uint8_t>(scalar >> 8 & 0xFF);
        r[6] = static_cast<std::uint8_t>(scalar >> 16 & 0xFF);
        r[7] = static_cast<std::uint8_t>(scalar >> 24);
    }
    // The number a pointer is written as.
    static std::uint32_t nodeNumber(const NodeHeap& heap, const Node* p);
    // The node numbers of the deque from its left end, as its section holds
    // them; none when the section is not one a save gives.
    static std::vector<std::uint16_t> dequeNumbers(const ImageSection& deque);

private:
    void saveHeap(const NodeHeap& heap, ImageSection& out);
    void saveChangedNodes(const NodeHeap& heap, ImageSection& out);
    void compareNodes(const NodeHeap& heap, ImageSection& out);
    bool saveNodeIfChanged(const NodeHeap& heap, ImageSection& out, int index);
    void saveCells(const RuntimeStore& store, ImageSection& out, std::uint16_t cells, std::uint16_t values);
    void saveDeque(const RuntimeStore& store, ImageSection& out, const DequeMoves* moves);
    bool moveDeque(const RuntimeStore& store, ImageSection& out, const DequeMoves& moves);
    void putRingNumber(ImageSection& out, std::uint32_t place, std::uint16_t number);
    void saveStack(const RuntimeStore& store, ImageSection& out, std::uint16_t entries);
    void saveTree(const RuntimeStore& store, ImageSection& out);
    void takeDeque(const RuntimeStore& store, ImageSection& out);

    // The nodes as the heap section last showed them: a line changes few of
    // the 256, and only those are written again.
    std::array<Node, 256> shownNodes_{};
    bool shownValid_ = false;
    // The deque's section as the last save left it: its ring holds
    // ringCount_ numbers from place ringLeft_ on.
    std::uint32_t ringLeft_ = 0;
    std::uint32_t ringCount_ = 0;
    bool dequeValid_ = false;
    bool treeValid_ = false;  // the tree's section holds every slot as the view last noted them
    bool checkTracking_ = false;
    int untracked_ = 0;
    std::vector<Timeline::ByteRange> heapWritten_;
    std::vector<Timeline::ByteRange> cellsWritten_;
    std::vector<Timeline::ByteRange> stackWritten_;
    std::vector<Timeline::ByteRange> dequeWritten_;
    std::vector<Timeline::ByteRange> treeWritten_;
};

}  // namespace vetlan
