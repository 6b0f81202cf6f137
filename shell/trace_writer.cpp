/*
 * Writes each recorded step as a JSON object that holds only what the step changed. The before and
 * after images decide which items are listed, while their contents are read from the live store
 * and screen. A step must therefore be written while these still stand as the after image shows
 * them. Nodes are compared first, because cells and stack entries that point to a changed node are
 * listed too.
 */
#include "shell/trace_writer.h"

#include <cstring>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/text_codec.h"
#include "runtime/program_screen.h"
#include "runtime/runtime_store.h"
#include "runtime/store_image.h"
#include "shell/json_text.h"
#include "shell/state_json.h"

namespace vetlan {

namespace {

using nlohmann::json;

// Record `index` of a section of fixed-size records after a header differs
// between the two images (or exists in one only).
bool recordChanged(const ImageSection& a, const ImageSection& b, std::size_t index, std::size_t bytes) {
    // With index 2 and 10-byte records, the record starts 20 bytes after the header. One that lies
    // beyond the end of both images counts as unchanged, and memcmp runs only when both hold it in
    // full.
    const std::size_t at = StoreImage::kHeaderBytes + index * bytes;
    const bool inA = at + bytes <= a.size(), inB = at + bytes <= b.size();
    if (inA != inB) return true;
    return inA && std::memcmp(a.data() + at, b.data() + at, bytes) != 0;
}

// A link becomes null, the word "dangling" or the node's number counted from 1. The dangling node
// is sorted out before the subtraction, which needs a pointer into the table.
json linkOf(const NodeHeap& heap, const Node* p) {
    if (!p) return nullptr;
    if (heap.isDangling(p)) return "dangling";
    return static_cast<int>(p - &heap.node(0) + 1);
}

json nodeState(const NodeHeap& heap, int index) {
    const Node& n = heap.node(index);
    return {{"node", index + 1},
            {"alive", heap.isLive(&n)},
            {"info", n.infoSet ? json(cp866ToUtf8(std::string(1, n.info))) : json(nullptr)},
            {"lTag", cp866ToUtf8(std::string(1, n.lTag))},
            {"rTag", cp866ToUtf8(std::string(1, n.rTag))},
            {"lLink", linkOf(heap, n.lLink)},
            {"rLink", linkOf(heap, n.rLink)},
            {"slot", n.slot}};
}

// The screen section begins with a 16-bit number, which writeStep uses as the number of the last
// line.
int screenCount(const ImageSection& section) {
    ImageReader r(section);
    return static_cast<int>(r.u16());
}

}  // namespace

TraceWriter::~TraceWriter() {
    if (file_) std::fclose(file_);
}

bool TraceWriter::open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

void TraceWriter::writeStep(const RunHistory::StepRecord& step) {
    // Without an open file the step is not counted either, so numbering starts at 1 with the first
    // step written.
    if (!file_) return;
    const StateImage& before = *step.before;
    const StateImage& after = *step.after;
    auto section = [](const StateImage& image, RunHistory::Section s) -> const ImageSection& { return image[s]; };
    json line = {{"step", ++steps_}, {"line", step.line}, {"column", step.column}};
    if (step.error != 0) line["error"] = step.error;

    // A pointer's text shows its node's Info and whether the node is drawn, so
    // a cell or a stack entry whose node changed has changed too.
    std::vector<bool> nodeChanged(NodeHeap::kNodeCount + 2, false);
    json nodes = json::array();
    for (int i = 0; i < NodeHeap::kNodeCount; ++i)
        if (recordChanged(section(before, RunHistory::secHeap), section(after, RunHistory::secHeap),
                          static_cast<std::size_t>(i), StoreImage::kNodeBytes)) {
            nodes.push_back(nodeState(store_.heap, i));
            nodeChanged[static_cast<std::size_t>(i)] = true;
        }
    auto namesChangedNode = [&](const VariableCell& c) {
        // Null and dangling pointers have no entry in nodeChanged, so they are excluded before the
        // index is formed.
        const Node* p = c.pointee();
        return p && store_.heap.isTableNode(p) && nodeChanged[static_cast<std::size_t>(p - &store_.heap.node(0))];
    };

    json cells = json::array();
    // Cells count from 1 but their records from 0, so cell 1 is compared as record 0.
    for (int i = 1; i <= ProgramVariables::kCellCount; ++i)
        if (recordChanged(section(before, RunHistory::secCells), section(after, RunHistory::secCells),
                          static_cast<std::size_t>(i - 1), StoreImage::kCellBytes) ||
            namesChangedNode(store_.variables.cell(i)))
            cells.push_back(cellState(store_.variables.cell(i), i));
    if (!cells.empty()) line["cells"] = cells;
    if (!nodes.empty()) line["nodes"] = nodes;

    bool stackChanged = section(before, RunHistory::secStack) != section(after, RunHistory::secStack);
    // The top is the next free entry, so the entries in use run from 1 to stackTop - 1.
    for (int k = 1; k < store_.stack.stackTop; ++k) stackChanged = stackChanged || namesChangedNode(store_.stack.cell(k));
    if (stackChanged) {
        // Unlike the cells, the stack is written whole after any change. A stack that has just
        // become empty gives an empty array.
        json stack = json::array();
        for (int k = 1; k < store_.stack.stackTop; ++k) stack.push_back(cellState(store_.stack.cell(k), k));
        line["stack"] = stack;
    }
    if (StoreImage::dequeNumbers(section(before, RunHistory::secDeque)) !=
        StoreImage::dequeNumbers(section(after, RunHistory::secDeque))) {
        json elements = json::array();
        // The elements are listed from left to right, each by its node's number.
        for (const DequeElement* e = store_.deque.left; e; e = e->next) elements.push_back(linkOf(store_.heap, e->node));
        line["deque"] = {{"count", store_.deque.count}, {"elements", elements}};
    }
    if (section(before, RunHistory::secScreen) != section(after, RunHistory::secScreen)) {
        // The lines from the one the output went on to the last.
        // Walked from the end: a long output is not read again at every line.
        const int first = screenCount(section(before, RunHistory::secScreen));
        int n = screen_.count();
        const LineNode* l = screen_.lines.tail();
        while (l && l->prev && n > first) {
            l = l->prev;
            --n;
        }
        json screen = json::array();
        for (; l; l = l->next, ++n) screen.push_back({{"line", n}, {"text", cp866ToUtf8(l->text)}});
        line["screen"] = screen;
    }
    const std::string text = jsonText(line);
    // Output is buffered, so the last steps are sure to reach the file only when the destructor
    // closes it.
    std::fprintf(file_, "%s\n", text.c_str());
}

}  // namespace vetlan
