/*
 * Holds lines, cells, nodes, tree slots, deque and stack in plain containers and applies the
 * store's rules directly to them. A node reference n stands for table entry n - 1. The entry's
 * refCount ties the parts together: pointer cells, links and stack entries are counted through
 * addRef and release, which act only on live nodes. A new node goes through allocate and then
 * placeNewNode, which marks it alive, before references to it are counted. Typed input reaches a
 * cell through accept, which uses the same assign.
 */
#include "engine_fakes.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace vetlan {

// ---------------------------------------------------------------------------
// FakeProgramText

void FakeProgramText::gotoPosition(std::int16_t column, std::int16_t line) {
    if (line < 1 || line > count()) line = 1;
    cursor = Position{column, line};
    executionLine = line;
}

void FakeProgramText::advanceExecutionLine() {
    // The line stays where the message was posted, so it can still be read as the place of the
    // stop.
    if (events != nullptr && events->currentEvent.kind == evMessage) return;
    if (executionLine == count()) {
        if (lines.back().empty()) return;
        lines.emplace_back();
        executionLine = count();
    } else {
        ++executionLine;
    }
    cursor = Position{1, executionLine};
}

// ---------------------------------------------------------------------------
// FakeStore: cells

void FakeStore::assign(int cell, std::int32_t value) {
    Cell& target = cells.at(static_cast<std::size_t>(cell));
    bool pointer = target.type == CellType::Ptr;
    // Only a pointer cell that has a value holds a count, and the old reference must be released
    // before it is overwritten.
    if (pointer && target.hasValue) release(target.value);
    target.value = value;
    target.hasValue = true;
    if (pointer) addRef(value);
}

int FakeStore::cellNamed(std::string_view label) const {
    for (int cell = 1; cell <= kCellCount; ++cell)
        if (cells[static_cast<std::size_t>(cell)].label == label) return cell;
    return 0;
}

std::string FakeStore::cellText(int cell) const {
    const Cell& shown = cells.at(static_cast<std::size_t>(cell));
    if (!shown.hasValue) return "";
    switch (shown.type) {
    case CellType::Int: return std::to_string(shown.value);
    case CellType::Bool: return shown.value != 0 ? "TRUE" : "FALSE";
    case CellType::Char: return std::string(1, static_cast<char>(shown.value));
    case CellType::Ptr:
        if (shown.value == kNilNode) return "NIL";
        if (shown.value == kDanglingNode) return "!!!";
        // Shows the table index, so reference 1 reads "#0".
        return "#" + std::to_string(shown.value - 1);
    default: return "?";
    }
}

// ---------------------------------------------------------------------------
// FakeStore: nodes

int FakeStore::indexOf(NodeRef node) const {
    if (node < 1 || node > kNodeCount) return -1;
    const Node& entry = tableNode(node);
    // A count alone is not enough: an entry also needs the alive mark from placeNewNode.
    return entry.refCount >= 1 && entry.fields.alive ? node - 1 : -1;
}

NodeFields FakeStore::node(NodeRef node) const {
    if (node < 1 || node > kNodeCount) return NodeFields{};
    return tableNode(node).fields;
}

void FakeStore::addRef(NodeRef node) {
    if (live(node)) ++tableNode(node).refCount;
}

// At 0 the entry is free at once, but its fields and slot stay until allocate or dispose clears
// them.
void FakeStore::release(NodeRef node) {
    if (live(node)) --tableNode(node).refCount;
}

int FakeStore::freeCount() const {
    return static_cast<int>(std::count_if(nodes.begin(), nodes.end(), [](const Node& n) { return n.refCount == 0; }));
}

int FakeStore::nodeInSlot(int slot) const {
    NodeRef node = slotNodes.at(static_cast<std::size_t>(slot));
    return node == kNilNode ? -1 : node - 1;
}

NodeRef FakeStore::allocate() {
    for (int i = 0; i < kNodeCount; ++i) {
        Node& entry = nodes[static_cast<std::size_t>(i)];
        if (entry.refCount != 0) continue;
        entry = Node{};
        // The count starts at 1 so that another allocate cannot hand out this entry before
        // something refers to it.
        entry.refCount = 1;
        return nodeRefOf(i);
    }
    return kNilNode;
}

void FakeStore::placeNewNode(NodeRef node, int slot) {
    Node& entry = tableNode(node);
    entry.fields.alive = true;
    entry.fields.slot = static_cast<std::uint8_t>(slot);
    // Slot 0 means the node has no place in the tree, so no slot is filled.
    if (slot != 0) slotNodes.at(static_cast<std::size_t>(slot)) = node;
}

void FakeStore::setInfo(NodeRef node, unsigned char c) {
    NodeFields& fields = tableNode(node).fields;
    fields.info = c;
    fields.infoSet = true;
}

// The link rules of the store without the tree view's redraws and re-layout.
ErrorCode FakeStore::setLink(NodeRef owner, NodeRef target, bool left) {
    Node& entry = tableNode(owner);
    NodeRef& link = left ? entry.fields.lLink : entry.fields.rLink;
    bool set = left ? entry.fields.lLinkSet : entry.fields.rLinkSet;
    if (set && live(link)) {
        // A count below 2 means this link is the node's last reference, and overwriting it would
        // lose the node. The refusal comes before any change.
        if (warnings && tableNode(link).refCount < 2) return ecLinkInit;
        tableNode(link).parent = owner;
    }
    if (set) release(link);
    link = target;
    // The first owner stays the parent; later links to the same node do not replace it.
    if (target >= 1 && target <= kNodeCount && tableNode(target).parent == kNilNode) tableNode(target).parent = owner;
    addRef(target);
    (left ? entry.fields.lLinkSet : entry.fields.rLinkSet) = true;
    return ecNoError;
}

void FakeStore::dispose(NodeRef node) {
    if (live(node)) {
        Node& entry = tableNode(node);
        // Slot 1 is the root's place, so only nodes in higher slots have a parent link to mark as
        // dangling.
        if (entry.fields.slot > 1 && entry.parent >= 1 && entry.parent <= kNodeCount) {
            NodeFields& parent = tableNode(entry.parent).fields;
            if (parent.lLink == node) parent.lLink = kDanglingNode;
            if (parent.rLink == node) parent.rLink = kDanglingNode;
        }
        if (entry.fields.slot != 0) slotNodes[entry.fields.slot] = kNilNode;
        // Wiping comes last because the steps above read the parent and slot. It also drops the
        // count to 0, however many references remain.
        entry = Node{};
        return;
    }
    for (Node& other : nodes) {
        if (other.fields.lLink == node) other.fields.lLink = kDanglingNode;
        if (other.fields.rLink == node) other.fields.rLink = kDanglingNode;
        if (other.parent == node) other.parent = kDanglingNode;
    }
}

// Only CREATE's refusal matters to the executor; the tree itself is not built.
ErrorCode FakeStore::createTree(std::string_view text) {
    createdTexts.emplace_back(text);
    // One node must be left over: four characters are refused with 4 free nodes and accepted with
    // 5.
    if (static_cast<int>(text.size()) >= freeCount()) return ecTooManyPtr;
    return ecNoError;
}

// ---------------------------------------------------------------------------
// FakeStore: deque and stack

bool FakeStore::insertLeft(int cell) {
    // Measured before the insert, so the 991st element reports false and the 992nd true.
    bool overfull = static_cast<int>(dequeNodes.size()) > kDequeLimit;
    dequeNodes.push_front(value(cell));
    return overfull;
}

bool FakeStore::insertRight(int cell) {
    bool overfull = static_cast<int>(dequeNodes.size()) > kDequeLimit;
    dequeNodes.push_back(value(cell));
    return overfull;
}

void FakeStore::take(int cell, int errCell, bool left) {
    if (dequeNodes.empty()) {
        // On an empty deque only the error cell changes; the target cell keeps its old value.
        assign(errCell, 1);
        return;
    }
    assign(errCell, 0);
    assign(cell, left ? dequeNodes.front() : dequeNodes.back());
    if (left)
        dequeNodes.pop_front();
    else
        dequeNodes.pop_back();
}

ErrorCode FakeStore::push(int cell) {
    const Cell& source = cells.at(static_cast<std::size_t>(cell));
    // Checked first, so a full stack is reported even for a cell without a value.
    if (static_cast<int>(stack.size()) == kStackCapacity) return ecFullStack;
    if (!source.hasValue) return ecNoInitial;
    if (source.type == CellType::Ptr && source.value != kNilNode) {
        NodeFields fields = node(source.value);
        // Judged by the tree slot, not by the count: a node without a slot, or whose slot is
        // empty, is refused. NIL skips this check.
        if (fields.slot == 0 || !slotOccupied(fields.slot)) return ecSkipPtr;
    }
    stack.push_back(StackEntry{source.type, source.value, source.hasValue});
    if (source.type == CellType::Ptr) addRef(source.value);
    return ecNoError;
}

ErrorCode FakeStore::pop(int cell) {
    if (stack.empty()) return ecSkipStack;
    Cell& target = cells.at(static_cast<std::size_t>(cell));
    // A mismatch leaves the entry on the stack.
    if (stack.back().type != target.type) return ecTypeMismatch;
    // The count taken by push passes to the cell with the value, so addRef would count it twice.
    target.value = stack.back().value;
    target.hasValue = stack.back().hasValue;
    stack.pop_back();
    return ecNoError;
}

// ---------------------------------------------------------------------------
// CaptureOutput, FakeReadInput

void CaptureOutput::write(std::string_view text) {
    std::string& last = lines.back();
    last += text;
    // Text past column 80 is dropped, not wrapped: five characters after 78 keep only two.
    if (last.size() > 80) last.resize(80);
}

bool FakeReadInput::accept(FakeStore& store, std::string_view text) {
    std::int32_t value = 0;
    switch (store.cellType(variable)) {
    case CellType::Int: {
        auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be a number, so "12a", an empty text and a leading plus sign are
        // refused.
        if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return false;
        if (std::abs(value) >= 32767) return false;
        break;
    }
    case CellType::Char:
        if (text.size() != 1) return false;
        // Going through unsigned char keeps high bytes positive: 0xA0 becomes 160.
        value = static_cast<unsigned char>(text[0]);
        break;
    case CellType::Bool: {
        std::string upper(text);
        for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        if (upper != "TRUE" && upper != "FALSE") return false;
        value = upper == "TRUE" ? 1 : 0;
        break;
    }
    default: return false;
    }
    store.assign(variable, value);
    // Reached only by accepted text; after a refusal the read still waits and can be answered
    // again.
    reading = false;
    pending = true;
    return true;
}

}  // namespace vetlan
