#include "runtime/store_image.h"

#include <bit>
#include <cstring>
#include <string>

#include "runtime/runtime_store.h"

namespace vetlan {

namespace {

constexpr std::uint32_t kDanglingNumber = NodeHeap::kNodeCount + 1;
constexpr std::size_t kColourCount = 13;
constexpr std::size_t kLabelBytes = 4;

// The table is one array: a node's number is its place in it. The test is
// written out here, as the heap's own is a call: the tree's slots and every
// pointer take it at each line start that wrote them.
[[gnu::always_inline]] inline std::uint32_t numberOf(const NodeHeap& heap, const Node* p) {
    if (!p) return 0;
    const Node* first = &heap.node(0);
    if (p >= first && p < first + NodeHeap::kNodeCount) return static_cast<std::uint32_t>(p - first + 1);
    if (heap.isDangling(p)) return kDanglingNumber;
    return 0;
}

// The inverse of numberOf. A number above 257 gives null, so a damaged section cannot index
// outside the node table.
Node* nodeOf(NodeHeap& heap, std::uint32_t number) {
    if (number == 0 || number > kDanglingNumber) return nullptr;
    if (number == kDanglingNumber) return heap.danglingNode();
    return &heap.node(static_cast<int>(number - 1));
}

// The heap section's header: the roots of the view and of CREATE.
constexpr Timeline::ByteRange kHeapHeader{0, static_cast<std::uint32_t>(StoreImage::kHeaderBytes)};

// The whole word of a section around byte `at`: the place a timeline compares.
Timeline::ByteRange wordAround(std::size_t at) {
    const auto word = static_cast<std::uint32_t>(at / 8 * 8);
    return {word, word + 8};
}

// Low byte first, as ImageReader::u16 expects: 256 becomes the bytes 0 and 1.
void put16(std::uint8_t* at, std::uint32_t v) {
    at[0] = static_cast<std::uint8_t>(v & 0xFF);
    at[1] = static_cast<std::uint8_t>(v >> 8 & 0xFF);
}

// A cell in a fixed-size record of whole words: the value's word, then label
// length and label, type, colour count, a zero, then the colours, zeros to
// the end.
void packCell(std::uint8_t* r, const NodeHeap& heap, const VariableCell& c) {
    std::memset(r, 0, StoreImage::kCellBytes);
    StoreImage::packValue(r, heap, c);
    const std::size_t labelLength = c.label.size() < kLabelBytes ? c.label.size() : kLabelBytes;
    r[8] = static_cast<std::uint8_t>(labelLength);
    std::memcpy(r + 9, c.label.data(), labelLength);
    r[13] = static_cast<std::uint8_t>(c.cellType);
    const std::size_t colourCount = c.colors.size() < kColourCount ? c.colors.size() : kColourCount;
    r[14] = static_cast<std::uint8_t>(colourCount);
    std::memcpy(r + 16, c.colors.data(), colourCount);
}

void saveCell(ImageWriter& out, const NodeHeap& heap, const VariableCell& c) {
    std::uint8_t r[StoreImage::kCellBytes];
    packCell(r, heap, c);
    out.bytes(r, sizeof r);
}

// Past the last field of a record, to its end.
void skipTo(ImageReader& in, std::size_t used, std::size_t recordBytes) {
    for (std::size_t k = used; k < recordBytes; ++k) in.u8();
}

// Reads the fields in the order packCell laid them out: 8 bytes of value, 5 of label, then type,
// colour count and a zero reach offset 16, 13 colours reach 29, and three more bytes are skipped
// to end at 32. The next record is read from where this one stops, so a change to either function
// must be matched in the other.
void loadCell(ImageReader& in, NodeHeap& heap, VariableCell& c) {
    c.hasValue = in.u8() != 0;
    in.u8();
    c.value.node = nodeOf(heap, in.u16());
    c.value.scalar = static_cast<std::int32_t>(in.u32());
    const std::size_t labelLength = in.u8();
    char label[kLabelBytes];
    in.bytes(label, kLabelBytes);
    // The stored length is limited again, because it comes from the section and may exceed the
    // buffer.
    c.label.assign(label, labelLength < kLabelBytes ? labelLength : kLabelBytes);
    const std::uint32_t type = in.u8();
    // A type number beyond the last known one becomes None instead of an invalid enum value.
    c.cellType = type <= static_cast<std::uint32_t>(CellType::Ptr) ? static_cast<CellType>(type) : CellType::None;
    const std::size_t colourCount = in.u8();
    in.u8();
    char colours[kColourCount];
    in.bytes(colours, kColourCount);
    skipTo(in, 16 + kColourCount, StoreImage::kCellBytes);
    // With a count of zero the cell keeps the colours it already has.
    if (colourCount > 0) c.colors.assign(colours, colourCount < kColourCount ? colourCount : kColourCount);
    // Markers are drawn again with the value; nothing of the old picture is left.
    c.markerShown = false;
    c.markerSlot = 0;
}

// A node's record into the 16 bytes at `r`.
void packNode(std::uint8_t* r, const NodeHeap& heap, const Node& n) {
    put16(r, static_cast<std::uint16_t>(n.refCount));
    r[2] = n.slot;
    r[3] = static_cast<std::uint8_t>(n.info);
    r[4] = static_cast<std::uint8_t>(n.lTag);
    r[5] = static_cast<std::uint8_t>(n.rTag);
    put16(r + 6, numberOf(heap, n.lLink));
    put16(r + 8, numberOf(heap, n.rLink));
    put16(r + 10, numberOf(heap, n.parent));
    put16(r + 12, numberOf(heap, n.root));
    r[14] = static_cast<std::uint8_t>((n.alive ? 1u : 0u) | (n.infoSet ? 2u : 0u) | (n.lLinkSet ? 4u : 0u) |
                                      (n.rLinkSet ? 8u : 0u));
    r[15] = 0;
}

void saveNode(ImageWriter& out, const NodeHeap& heap, const Node& n) {
    std::uint8_t r[StoreImage::kNodeBytes];
    packNode(r, heap, n);
    out.bytes(r, sizeof r);
}

// Links can be resolved in a single pass, even to nodes not loaded yet, because nodeOf gives the
// address of a table entry and does not look at its contents.
void loadNode(ImageReader& in, NodeHeap& heap, Node& n) {
    n.refCount = static_cast<std::int16_t>(in.u16());
    n.slot = static_cast<std::uint8_t>(in.u8());
    n.info = static_cast<char>(in.u8());
    n.lTag = static_cast<char>(in.u8());
    n.rTag = static_cast<char>(in.u8());
    n.lLink = nodeOf(heap, in.u16());
    n.rLink = nodeOf(heap, in.u16());
    n.parent = nodeOf(heap, in.u16());
    n.root = nodeOf(heap, in.u16());
    const std::uint32_t flags = in.u8();
    in.u8();
    n.alive = flags & 1u;
    n.infoSet = flags & 2u;
    n.lLinkSet = flags & 4u;
    n.rLinkSet = flags & 8u;
}

}  // namespace

std::uint32_t StoreImage::nodeNumber(const NodeHeap& heap, const Node* p) { return numberOf(heap, p); }

void StoreImage::saveHeap(const NodeHeap& heap, ImageSection& out) {
    static_assert(NodeHeap::kNodeCount == 256);
    const std::size_t size = kHeaderBytes + NodeHeap::kNodeCount * kNodeBytes;
    heapWritten_.clear();
    if (!shownValid_ || out.size() < size) {
        ImageWriter w(out);
        w.u16(numberOf(heap, heap.viewRoot));
        w.u16(numberOf(heap, heap.createdRoot));
        w.u32(0);
        for (int i = 0; i < NodeHeap::kNodeCount; ++i) saveNode(w, heap, heap.node(i));
        w.finish();
        for (int i = 0; i < NodeHeap::kNodeCount; ++i) shownNodes_[static_cast<std::size_t>(i)] = heap.node(i);
        shownValid_ = true;
        return;
    }
    // The roots seldom move: the header is written only when they did.
    std::uint8_t roots[4];
    put16(roots, numberOf(heap, heap.viewRoot));
    put16(roots + 2, numberOf(heap, heap.createdRoot));
    if (std::memcmp(out.data(), roots, sizeof roots) != 0) {
        std::memcpy(out.data(), roots, sizeof roots);
        heapWritten_.push_back(kHeapHeader);
    }
    saveChangedNodes(heap, out);
    // No range at all would stand for the whole section.
    if (heapWritten_.empty()) heapWritten_.push_back(kHeapHeader);
}

void StoreImage::saveChangedNodes(const NodeHeap& heap, ImageSection& out) {
    if (heap.allNodesChanged()) {
        compareNodes(heap, out);
        return;
    }
    const NodeHeap::ChangedNodes& changed = heap.changedNodes();
    for (std::size_t w = 0; w < changed.size(); ++w)
        for (std::uint64_t bits = changed[w]; bits != 0; bits &= bits - 1)
            saveNodeIfChanged(heap, out, static_cast<int>(w * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
    if (!checkTracking_) return;
    for (int i = 0; i < NodeHeap::kNodeCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (changed[k / 64] >> (k % 64) & 1u) continue;
        if (saveNodeIfChanged(heap, out, i)) ++untracked_;
    }
}

// Every node against its last record. Nodes are compared as bytes, sixteen
// at a time first: their padding is never written, so it stays as
// zero-filled as it started, and a false difference would only write the
// same record again.
void StoreImage::compareNodes(const NodeHeap& heap, ImageSection& out) {
    constexpr int kChunk = 16;
    for (int first = 0; first < NodeHeap::kNodeCount; first += kChunk) {
        if (std::memcmp(&shownNodes_[static_cast<std::size_t>(first)], &heap.node(first), kChunk * sizeof(Node)) == 0)
            continue;
        for (int i = first; i < first + kChunk; ++i) saveNodeIfChanged(heap, out, i);
    }
}

bool StoreImage::saveNodeIfChanged(const NodeHeap& heap, ImageSection& out, int index) {
    Node& shown = shownNodes_[static_cast<std::size_t>(index)];
    const Node& n = heap.node(index);
    if (std::memcmp(&shown, &n, sizeof(Node)) == 0) return false;
    // The section holds every node's record (saveHeap made it whole first).
    const std::size_t at = kHeaderBytes + static_cast<std::size_t>(index) * kNodeBytes;
    packNode(out.data() + at, heap, n);
    shown = n;
    heapWritten_.push_back({static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(at + kNodeBytes)});
    return true;
}

// Cells named in `cells` are written over their records when the section is
// whole; otherwise the section is written anew.
void StoreImage::saveCells(const RuntimeStore& store, ImageSection& out, std::uint16_t cells, std::uint16_t values) {
    const std::size_t size = kHeaderBytes + ProgramVariables::kCellCount * kCellBytes;
    cellsWritten_.clear();
    if ((cells & kAllCellBits) == kAllCellBits || out.size() < size) {
        ImageWriter w(out);
        w.u32(static_cast<std::uint32_t>(store.variables.nextCell()));
        w.u32(0);
        for (int i = 1; i <= ProgramVariables::kCellCount; ++i) saveCell(w, store.heap, store.variables.cell(i));
        w.finish();
        return;
    }
    if (cells & 1u) {
        ImageWriter w(out, 0);
        w.u32(static_cast<std::uint32_t>(store.variables.nextCell()));
        cellsWritten_.push_back({0, static_cast<std::uint32_t>(kHeaderBytes)});
    }
    for (int i = 1; i <= ProgramVariables::kCellCount; ++i) {
        const std::size_t at = cellRecordAt(i);
        if (!(cells >> i & 1u)) {
            if (values >> i & 1u) {
                packValue(out.data() + at, store.heap, store.variables.cell(i));
                cellsWritten_.push_back({static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(at + 8)});
            }
            continue;
        }
        packCell(out.data() + at, store.heap, store.variables.cell(i));
        cellsWritten_.push_back({static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(at + kCellBytes)});
    }
}

void StoreImage::save(const RuntimeStore& store, const Sections& out, std::uint8_t parts, std::uint16_t cells,
                      std::uint16_t values, const DequeMoves* dequeMoves, std::uint16_t stackEntries) {
    const NodeHeap& heap = store.heap;
    if (parts & spCells) saveCells(store, *out.cells, cells, values);
    if (parts & spHeap) saveHeap(heap, *out.heap);
    if (parts & spTree) saveTree(store, *out.tree);
    if (parts & spStack) saveStack(store, *out.stack, stackEntries);
    if (parts & spDeque) saveDeque(store, *out.deque, dequeMoves);
}

// Four bytes a slot: its node's number, then its flags. Only the slots the
// view noted as changed are written again.
namespace {
constexpr std::size_t kSlotBytes = 4;
constexpr std::size_t kTreeBytes = (TreeView::kSlotCount * kSlotBytes + 7) / 8 * 8;
void packSlot(std::uint8_t* r, const NodeHeap& heap, const TreeSlot& t) {
    put16(r, numberOf(heap, t.node));
    r[2] = static_cast<std::uint8_t>((t.occupied ? 1u : 0u) | (t.fresh ? 2u : 0u));
    r[3] = 0;
}
}  // namespace

void StoreImage::saveTree(const RuntimeStore& store, ImageSection& out) {
    const TreeView& view = store.treeView;
    treeWritten_.clear();
    const bool whole = !treeValid_ || out.size() != kTreeBytes;
    if (whole) out.assign(kTreeBytes, 0);
    const std::uint64_t all = ~std::uint64_t{0} >> (64 - TreeView::kSlotCount);
    const std::uint64_t noted = whole ? all : view.changedSlots() & all;
    for (std::uint64_t bits = noted; bits != 0; bits &= bits - 1) {
        const int s = std::countr_zero(bits) + 1;
        const std::size_t at = static_cast<std::size_t>(s - 1) * kSlotBytes;
        packSlot(out.data() + at, store.heap, view.slot(s));
        if (!whole) treeWritten_.push_back(wordAround(at));
    }
    treeValid_ = true;
    if (!checkTracking_ || whole) return;
    for (std::uint64_t bits = all & ~noted; bits != 0; bits &= bits - 1) {
        const int s = std::countr_zero(bits) + 1;
        const std::size_t at = static_cast<std::size_t>(s - 1) * kSlotBytes;
        std::uint8_t r[kSlotBytes];
        packSlot(r, store.heap, view.slot(s));
        if (std::memcmp(r, out.data() + at, kSlotBytes) == 0) continue;
        ++untracked_;
        std::memcpy(out.data() + at, r, kSlotBytes);
        treeWritten_.push_back(wordAround(at));
    }
}

// The top, then every entry's record. A push or a pop changes the top and
// one entry: the others are written only when all are named.
void StoreImage::saveStack(const RuntimeStore& store, ImageSection& out, std::uint16_t entries) {
    const ValueStack& stack = store.stack;
    const std::size_t size = kHeaderBytes + static_cast<std::size_t>(stack.stackCapacity) * kCellBytes;
    stackWritten_.clear();
    if ((entries & kAllStackBits) == kAllStackBits || out.size() != size) {
        ImageWriter w(out);
        w.u32(static_cast<std::uint32_t>(stack.stackTop));
        w.u32(0);
        for (int k = 1; k <= stack.stackCapacity; ++k) saveCell(w, store.heap, stack.cell(k));
        w.finish();
        return;
    }
    if (entries & 1u) {
        ImageWriter w(out, 0);
        w.u32(static_cast<std::uint32_t>(stack.stackTop));
        stackWritten_.push_back({0, static_cast<std::uint32_t>(kHeaderBytes)});
    }
    for (int k = 1; k <= stack.stackCapacity; ++k) {
        if (!(entries >> k & 1u)) continue;
        const std::size_t at = cellRecordAt(k);
        packCell(out.data() + at, store.heap, stack.cell(k));
        stackWritten_.push_back({static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(at + kCellBytes)});
    }
    if (!checkTracking_) return;
    const ImageSection named = out;
    saveStack(store, out, kAllStackBits);
    if (named != out) ++untracked_;
}

// The deque's section: the count and the place of the left end, then a ring
// of node numbers whose size is a power of two; the places no element holds
// are 0. An element put in or taken out at an end changes the header and one
// number, however long the deque.
namespace {
constexpr std::uint32_t kRingStart = 16;
std::uint32_t ringSizeOf(const ImageSection& deque) {
    return deque.size() >= StoreImage::kHeaderBytes
               ? static_cast<std::uint32_t>((deque.size() - StoreImage::kHeaderBytes) / 2)
               : 0;
}
}  // namespace

void StoreImage::takeDeque(const RuntimeStore& store, ImageSection& out) {
    std::uint32_t count = 0;
    for (const DequeElement* e = store.deque.left; e; e = e->next) ++count;
    std::uint32_t ring = kRingStart;
    while (ring < count) ring *= 2;
    out.assign(kHeaderBytes + ring * 2, 0);
    std::uint8_t* at = out.data() + kHeaderBytes;
    for (const DequeElement* e = store.deque.left; e; e = e->next, at += 2) put16(at, numberOf(store.heap, e->node));
    ringLeft_ = 0;
    ringCount_ = count;
    put16(out.data(), count & 0xFFFF);
    put16(out.data() + 2, count >> 16);
    dequeValid_ = true;
    dequeWritten_.clear();
}

void StoreImage::putRingNumber(ImageSection& out, std::uint32_t place, std::uint16_t number) {
    const std::size_t at = kHeaderBytes + std::size_t{place} * 2;
    put16(out.data() + at, number);
    dequeWritten_.push_back(wordAround(at));
}

// The moves at the ends, made on the section; false when the ring is full or
// the deque does not hold what the moves left.
bool StoreImage::moveDeque(const RuntimeStore& store, ImageSection& out, const DequeMoves& moves) {
    const std::uint32_t ring = ringSizeOf(out);
    if (ring == 0 || (ring & (ring - 1)) != 0) return false;
    const std::uint32_t mask = ring - 1;
    dequeWritten_.clear();
    for (std::size_t k = 0; k < moves.count; ++k) {
        const DequeMoves::Move& m = moves.moves[k];
        const bool insert = m.kind == DequeMoves::insertLeft || m.kind == DequeMoves::insertRight;
        if (insert && ringCount_ == ring) return false;
        if (!insert && ringCount_ == 0) continue;
        switch (m.kind) {
            case DequeMoves::insertLeft:
                ringLeft_ = (ringLeft_ - 1) & mask;
                putRingNumber(out, ringLeft_, static_cast<std::uint16_t>(numberOf(store.heap, m.node)));
                break;
            case DequeMoves::insertRight:
                putRingNumber(out, (ringLeft_ + ringCount_) & mask,
                              static_cast<std::uint16_t>(numberOf(store.heap, m.node)));
                break;
            case DequeMoves::takeLeft:
                putRingNumber(out, ringLeft_, 0);
                ringLeft_ = (ringLeft_ + 1) & mask;
                break;
            case DequeMoves::takeRight: putRingNumber(out, (ringLeft_ + ringCount_ - 1) & mask, 0); break;
        }
        ringCount_ = insert ? ringCount_ + 1 : ringCount_ - 1;
    }
    if (ringCount_ != static_cast<std::uint32_t>(store.deque.count)) return false;
    put16(out.data(), ringCount_ & 0xFFFF);
    put16(out.data() + 2, ringCount_ >> 16);
    put16(out.data() + 4, ringLeft_ & 0xFFFF);
    put16(out.data() + 6, ringLeft_ >> 16);
    dequeWritten_.push_back({0, static_cast<std::uint32_t>(kHeaderBytes)});
    return true;
}

// The deque's numbers from its left end, as a section holds them.
std::vector<std::uint16_t> StoreImage::dequeNumbers(const ImageSection& deque) {
    std::vector<std::uint16_t> numbers;
    const std::uint32_t ring = ringSizeOf(deque);
    if (ring == 0 || (ring & (ring - 1)) != 0) return numbers;
    ImageReader header(deque);
    const std::uint32_t count = header.u32();
    const std::uint32_t left = header.u32();
    if (count > ring) return numbers;
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint8_t* at = deque.data() + kHeaderBytes + std::size_t{(left + k) & (ring - 1)} * 2;
        numbers.push_back(static_cast<std::uint16_t>(at[0] | at[1] << 8));
    }
    return numbers;
}

// The moves at the ends are made on the section as it stands: a deque of
// hundreds is not walked again for every element put in or taken out.
void StoreImage::saveDeque(const RuntimeStore& store, ImageSection& out, const DequeMoves* moves) {
    if (!dequeValid_ || !moves || moves->unknown || !moveDeque(store, out, *moves)) {
        takeDeque(store, out);
        return;
    }
    if (!checkTracking_) return;
    std::vector<std::uint16_t> held;
    for (const DequeElement* e = store.deque.left; e; e = e->next)
        held.push_back(static_cast<std::uint16_t>(numberOf(store.heap, e->node)));
    if (dequeNumbers(out) == held) return;
    ++untracked_;
    takeDeque(store, out);
}

bool StoreImage::restore(RuntimeStore& store, const ConstSections& in) {
    shownValid_ = false;
    dequeValid_ = false;
    treeValid_ = false;
    NodeHeap& heap = store.heap;
    TreeView& view = store.treeView;
    // The old picture goes first, while its slots still say what is drawn.
    view.clearAllSlots();
    view.blankTreeArea();

    ImageReader heapIn(*in.heap);
    heap.viewRoot = nodeOf(heap, heapIn.u16());
    heap.createdRoot = nodeOf(heap, heapIn.u16());
    heapIn.u32();
    for (int i = 0; i < NodeHeap::kNodeCount; ++i) loadNode(heapIn, heap, heap.node(i));
    heap.recountFree();

    ImageReader cellsIn(*in.cells);
    store.variables.setNextCell(static_cast<int>(cellsIn.u32()));
    cellsIn.u32();
    for (int i = 1; i <= ProgramVariables::kCellCount; ++i) loadCell(cellsIn, heap, store.variables.cell(i));

    ImageReader stackIn(*in.stack);
    const auto stackTop = static_cast<int>(stackIn.u32());
    stackIn.u32();
    store.stack.stackTop = stackTop >= 1 && stackTop <= store.stack.stackCapacity + 1 ? stackTop : 1;
    for (int k = 1; k <= store.stack.stackCapacity; ++k) loadCell(stackIn, heap, store.stack.cell(k));

    ImageReader dequeIn(*in.deque);
    const std::uint32_t dequeCount = dequeIn.u32();
    const std::vector<std::uint16_t> numbers = dequeNumbers(*in.deque);
    std::vector<Node*> elements;
    elements.reserve(numbers.size());
    for (const std::uint16_t number : numbers) elements.push_back(nodeOf(heap, number));
    store.deque.restoreElements(elements);

    ImageReader treeIn(*in.tree);
    for (int s = 1; s <= TreeView::kSlotCount; ++s) {
        TreeSlot& t = view.slot(s);
        t.node = nodeOf(heap, treeIn.u16());
        const std::uint32_t flags = treeIn.u8();
        t.occupied = flags & 1u;
        t.fresh = flags & 2u;
        treeIn.u8();
        t.lLinkDrawn = t.rLinkDrawn = false;
        t.lLinkShown = t.rLinkShown = nullptr;
    }

    const bool failed = heapIn.failed() || cellsIn.failed() || stackIn.failed() || dequeIn.failed() ||
                        numbers.size() != dequeCount || treeIn.failed();
    if (failed) {
        store.resetStore();
        return false;
    }
    for (int s = 1; s <= TreeView::kSlotCount; ++s) view.drawSlot(s);
    for (int i = 1; i <= ProgramVariables::kCellCount; ++i) store.variables.cell(i).drawCell();
    for (int k = 1; k <= store.stack.stackCapacity; ++k) store.stack.cell(k).drawCell();
    return true;
}

}  // namespace vetlan
