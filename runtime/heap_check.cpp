// HeapCheck: gathering the roots and the links of the live nodes, the walks
// that find what is unreachable, shared and cyclic, and the lines that say so.
//
// The links form a graph of at most 256 nodes with two edges each. Every walk
// below marks what it has visited and works on the graph copied out of the pool
// (table indexes, -1 for no live child), so its length is bounded by the 512
// edges whatever the program linked to what.

#include "runtime/heap_check.h"

#include <array>
#include <string_view>

#include "platform/text_codec.h"
#include "runtime/runtime_store.h"

namespace vetlan {

namespace {

constexpr int kNodeCount = NodeHeap::kNodeCount;
constexpr int kNoChild = -1;

// The box stands inside a 640-pixel screen: its lines keep to this many
// characters, and it lists this many shared nodes and cycles before it counts
// the rest.
constexpr std::size_t kBoxLineChars = 52;
constexpr std::size_t kBoxListedFindings = 2;
// A line for standard error is never cut.
constexpr std::size_t kWholeLine = std::string::npos;

constexpr std::string_view kArrow = " -> ";
constexpr std::string_view kEllipsis = "...";
constexpr std::string_view kCycleHeading = "Цикл: "_cp;
constexpr std::string_view kLongCycleHeading = "Цикл из "_cp;  // the count of nodes follows
constexpr std::string_view kLongCycleNodes = " узлов: "_cp;

// The pool as the walks see it: every node as the findings name it, which of
// them are live, and the links between live ones.
struct LinkGraph {
    std::array<HeapCheckNode, kNodeCount> nodes{};
    std::array<bool, kNodeCount> live{};
    std::array<std::array<int, 2>, kNodeCount> children{};  // LLink, RLink: a live child's index or kNoChild
};

// The first slot each node of the table is shown in, 0 for none. A node the
// picture reaches along several paths (a shared node, a cycle) stands in several
// slots; its name gives the one nearest the root.
using SlotMap = std::array<int, kNodeCount>;

SlotMap firstSlots(const RuntimeStore& store) {
    SlotMap slots{};
    for (int s = TreeView::kSlotCount; s >= 1; --s) {
        const TreeSlot& slot = store.treeView.slot(s);
        const int i = store.heap.indexOf(slot.node);
        if (slot.occupied && i >= 0) slots[static_cast<std::size_t>(i)] = s;
    }
    return slots;
}

// --- Reading the store ------------------------------------------------------------

// The live nodes the pointer variables, the stack entries and the deque's
// elements name, in that order; the places that name a disposed node go to
// `dangling`.
std::vector<int> readRoots(const RuntimeStore& store, std::vector<std::string>& dangling) {
    std::vector<int> roots;
    auto holdPointer = [&](const Node* p, std::string place) {
        if (!p) return;
        const int i = store.heap.indexOf(p);
        if (i >= 0) roots.push_back(i);
        else dangling.push_back(std::move(place));
    };
    for (int i = 1; i <= ProgramVariables::kCellCount; ++i) {
        const VariableCell& cell = store.variables.cell(i);
        holdPointer(cell.pointee(), cell.label);
    }
    // Stack entries are named by the digit their cell shows, 0 at the bottom.
    for (int k = 1; k < store.stack.stackTop && k <= store.stack.stackCapacity; ++k)
        holdPointer(store.stack.cell(k).pointee(), std::string("стек "_cp) + std::to_string(k - 1));
    int position = 1;
    for (const DequeElement* e = store.deque.left; e; e = e->next, ++position)
        holdPointer(e->node, std::string("дек "_cp) + std::to_string(position));
    return roots;
}

// The live nodes and their links to live nodes; a link that names a disposed
// node goes to `dangling` as "B[1]^.LLINK".
LinkGraph readLinks(const RuntimeStore& store, std::vector<std::string>& dangling) {
    const NodeHeap& heap = store.heap;
    const SlotMap slots = firstSlots(store);
    LinkGraph graph;
    for (int i = 0; i < kNodeCount; ++i) {
        const Node& n = heap.node(i);
        const auto at = static_cast<std::size_t>(i);
        graph.nodes[at] = {i, slots[at], n.infoSet, n.info};
        graph.children[at] = {kNoChild, kNoChild};
        if (!heap.isLive(&n)) continue;
        graph.live[at] = true;
        const Node* links[2] = {n.lLink, n.rLink};
        constexpr std::string_view fields[2] = {"^.LLINK", "^.RLINK"};
        for (std::size_t side = 0; side < 2; ++side) {
            if (!links[side]) continue;
            const int child = heap.indexOf(links[side]);
            if (child >= 0) graph.children[at][side] = child;
            else dangling.push_back(graph.nodes[at].name() + std::string(fields[side]));
        }
    }
    return graph;
}

// --- The walks ----------------------------------------------------------------------

// Two links or more lead to the node; both links of one owner count.
std::vector<SharedNode> sharedNodes(const LinkGraph& graph) {
    std::array<int, kNodeCount> incoming{};
    for (const auto& children : graph.children)
        for (int child : children)
            if (child != kNoChild) ++incoming[static_cast<std::size_t>(child)];
    std::vector<SharedNode> shared;
    for (std::size_t i = 0; i < incoming.size(); ++i)
        if (incoming[i] >= 2) shared.push_back({graph.nodes[i], incoming[i]});
    return shared;
}

// Live and reached from no root.
std::vector<HeapCheckNode> lostNodes(const LinkGraph& graph, const std::vector<int>& roots) {
    std::array<bool, kNodeCount> reached{};
    std::vector<int> pending = roots;
    for (int r : roots) reached[static_cast<std::size_t>(r)] = true;
    while (!pending.empty()) {
        const int n = pending.back();
        pending.pop_back();
        for (int child : graph.children[static_cast<std::size_t>(n)])
            if (child != kNoChild && !reached[static_cast<std::size_t>(child)]) {
                reached[static_cast<std::size_t>(child)] = true;
                pending.push_back(child);
            }
    }
    std::vector<HeapCheckNode> lost;
    for (std::size_t i = 0; i < reached.size(); ++i)
        if (graph.live[i] && !reached[i]) lost.push_back(graph.nodes[i]);
    return lost;
}

// A depth-first walk from the roots, then from every other live node; each
// link back to a node still on the walk's path closes one cycle, the path from
// that node on. Left links are followed before right ones. A node that takes
// part in several cycles may appear in more than one.
std::vector<std::vector<HeapCheckNode>> cyclesOf(const LinkGraph& graph, const std::vector<int>& roots) {
    enum : std::uint8_t { unseen, onPath, finished };
    std::array<std::uint8_t, kNodeCount> state{};
    struct Step {
        int node;
        std::size_t nextSide;  // 0, 1: the link to follow next; 2: both done
    };
    std::vector<Step> path;
    std::vector<std::vector<HeapCheckNode>> cycles;
    std::vector<int> starts = roots;
    for (int i = 0; i < kNodeCount; ++i)
        if (graph.live[static_cast<std::size_t>(i)]) starts.push_back(i);
    for (int start : starts) {
        if (state[static_cast<std::size_t>(start)] != unseen) continue;
        state[static_cast<std::size_t>(start)] = onPath;
        path.push_back({start, 0});
        while (!path.empty()) {
            Step& top = path.back();
            if (top.nextSide == 2) {
                state[static_cast<std::size_t>(top.node)] = finished;
                path.pop_back();
                continue;
            }
            const auto& children = graph.children[static_cast<std::size_t>(top.node)];
            const std::size_t side = top.nextSide++;
            const int child = children[side];
            // Both links of one node to the same child walk the same path: the
            // cycle it may close is named once.
            if (child == kNoChild || (side == 1 && child == children[0])) continue;
            if (state[static_cast<std::size_t>(child)] == unseen) {
                state[static_cast<std::size_t>(child)] = onPath;
                path.push_back({child, 0});
            } else if (state[static_cast<std::size_t>(child)] == onPath) {
                std::size_t from = path.size();
                while (path[from - 1].node != child) --from;
                std::vector<HeapCheckNode> cycle;
                for (std::size_t k = from - 1; k < path.size(); ++k)
                    cycle.push_back(graph.nodes[static_cast<std::size_t>(path[k].node)]);
                cycles.push_back(std::move(cycle));
            }
        }
    }
    return cycles;
}

// --- The lines ----------------------------------------------------------------------

std::string characterName(char c) {
    const auto code = static_cast<std::uint8_t>(c);
    // A blank, a control character or the non-breaking blank would vanish in a
    // line or break it: they are written as Pascal writes a character code.
    if (code <= 0x20 || code == 0x7F || code == 0xFF) return "#" + std::to_string(code);
    return std::string(1, c);
}

// "A, B, C": as many of the texts as fit in `limit` characters together with
// `reserve` more, then "...".
std::string joinFitting(const std::vector<std::string>& texts, std::string_view separator, std::size_t limit,
                        std::size_t reserve) {
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::string next = i == 0 ? texts[i] : std::string(separator) + texts[i];
        const bool last = i + 1 == texts.size();
        const std::size_t room = last ? 0 : separator.size() + kEllipsis.size();
        if (limit != kWholeLine && out.size() + next.size() + room + reserve > limit) {
            out += (i == 0 ? "" : std::string(separator)) + std::string(kEllipsis);
            break;
        }
        out += next;
    }
    return out;
}

std::vector<std::string> namesOf(const std::vector<HeapCheckNode>& nodes) {
    std::vector<std::string> names;
    for (const HeapCheckNode& n : nodes) names.push_back(n.name());
    return names;
}

// "две ссылки", "5 ссылок", "21 ссылка".
std::string linksText(int links) {
    switch (links) {
        case 2: return std::string("две ссылки"_cp);
        case 3: return std::string("три ссылки"_cp);
        case 4: return std::string("четыре ссылки"_cp);
        default: break;
    }
    const int tens = links % 100, ones = links % 10;
    std::string_view word = "ссылок"_cp;
    if (ones == 1 && tens != 11) word = "ссылка"_cp;
    else if (ones >= 2 && ones <= 4 && (tens < 12 || tens > 14)) word = "ссылки"_cp;
    return std::to_string(links) + " " + std::string(word);
}

// "Потеряны узлы: A, F (2)": a group of names with its count; one name alone
// takes the singular heading and no count.
std::string groupLine(std::string_view one, std::string_view many, const std::vector<std::string>& names,
                      std::size_t limit) {
    if (names.size() == 1) return std::string(one) + names.front();
    const std::string count = " (" + std::to_string(names.size()) + ")";
    return std::string(many) + joinFitting(names, ", ", limit, many.size() + count.size()) + count;
}

std::string lostLine(const std::vector<HeapCheckNode>& lost, std::size_t limit) {
    return groupLine("Потерян узел: "_cp, "Потеряны узлы: "_cp, namesOf(lost), limit);
}

std::string danglingLine(const std::vector<std::string>& places, std::size_t limit) {
    return groupLine("Висячий указатель: "_cp, "Висячие указатели: "_cp, places, limit);
}

std::string sharedLine(const SharedNode& shared) {
    return std::string("Узел "_cp) + shared.node.name() + ": " + linksText(shared.links);
}

// "Цикл: B -> D -> B"; a cycle too long for the line names its first nodes
// and its length: "Цикл из 40 узлов: A -> B -> ...".
std::string cycleLine(const std::vector<HeapCheckNode>& cycle, std::size_t limit) {
    std::vector<std::string> names = namesOf(cycle);
    names.push_back(cycle.front().name());
    std::string line = std::string(kCycleHeading) + joinFitting(names, kArrow, kWholeLine, 0);
    if (limit == kWholeLine || line.size() <= limit) return line;
    line = std::string(kLongCycleHeading) + std::to_string(cycle.size()) + std::string(kLongCycleNodes);
    return line + joinFitting(names, kArrow, limit, line.size());
}

}  // namespace

std::string HeapCheckNode::name() const {
    std::string out = infoSet ? characterName(info) : std::string("new");
    if (slot >= 1) out += "[" + std::to_string(slot) + "]";
    return out;
}

HeapCheck::HeapCheck(const RuntimeStore& store) {
    const std::vector<int> roots = readRoots(store, dangling);
    const LinkGraph graph = readLinks(store, dangling);
    shared = sharedNodes(graph);
    lost = lostNodes(graph, roots);
    cycles = cyclesOf(graph, roots);
}

std::vector<std::string> HeapCheck::findingLines() const {
    std::vector<std::string> lines;
    if (!lost.empty()) lines.push_back(lostLine(lost, kWholeLine));
    for (const SharedNode& s : shared) lines.push_back(sharedLine(s));
    for (const auto& cycle : cycles) lines.push_back(cycleLine(cycle, kWholeLine));
    if (!dangling.empty()) lines.push_back(danglingLine(dangling, kWholeLine));
    return lines;
}

std::string HeapCheck::boxText() const {
    std::vector<std::string> lines;
    lines.push_back(lost.empty() ? std::string("Нет потерянных узлов"_cp) : lostLine(lost, kBoxLineChars));
    if (shared.empty()) lines.emplace_back("Нет узлов с двумя ссылками"_cp);
    for (std::size_t i = 0; i < shared.size() && i < kBoxListedFindings; ++i) lines.push_back(sharedLine(shared[i]));
    if (shared.size() > kBoxListedFindings)
        lines.push_back(std::string("Ещё узлов с двумя ссылками: "_cp) +
                        std::to_string(shared.size() - kBoxListedFindings));
    if (cycles.empty()) lines.emplace_back("Нет циклов"_cp);
    for (std::size_t i = 0; i < cycles.size() && i < kBoxListedFindings; ++i)
        lines.push_back(cycleLine(cycles[i], kBoxLineChars));
    if (cycles.size() > kBoxListedFindings)
        lines.push_back(std::string("Ещё циклов: "_cp) + std::to_string(cycles.size() - kBoxListedFindings));
    lines.push_back(dangling.empty() ? std::string("Нет висячих указателей"_cp) : danglingLine(dangling, kBoxLineChars));
    std::string text = lines.front();
    for (std::size_t i = 1; i < lines.size(); ++i) text += "\r" + lines[i];
    return text;
}

}  // namespace vetlan
