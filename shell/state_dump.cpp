// The state dump: one JSON object that tests, teachers and tools read after a
// scripted or batch run. Texts are UTF-8.

#include <nlohmann/json.hpp>

#include "platform/file_system.h"
#include "platform/text_codec.h"
#include "runtime/heap_check.h"
#include "shell/application.h"
#include "shell/json_text.h"
#include "shell/state_json.h"

namespace vetlan {

namespace {

using nlohmann::json;

json editorState(const EditorWindow& editor) {
    // Starts as an array and not as a default json value, which is null: an editor or screen
    // without lines must come out as [] and not as null.
    json lines = json::array();
    for (const LineNode* n = editor.lines.head(); n; n = n->next) lines.push_back(cp866ToUtf8(n->text));
    // An editor that counts no lines is dumped as one empty line, [""], so a reader finds at least
    // one entry in "lines".
    if (editor.count() == 0) lines = json::array({""});
    return {{"fileName", cp866ToUtf8(editor.fileName)},
            {"lines", std::move(lines)},
            {"cursor", {{"line", editor.currentLine()}, {"column", editor.textColumn}}},
            {"executionLine", editor.execution.executionLineNumber},
            {"modified", editor.modified},
            {"insertMode", editor.insertMode},
            {"cursorVisible", editor.cursorVisible}};
}

json screenState(const ProgramScreen& screen) {
    json lines = json::array();
    for (const LineNode* n = screen.lines.head(); n; n = n->next) lines.push_back(cp866ToUtf8(n->text));
    return lines;
}

// The names are part of the dump's format, not text for the student. The switch has no default, so
// a compiler that warns about unhandled enumerators points here when CellType grows; the return
// after it covers a value outside the enumeration.
const char* typeName(CellType type) {
    switch (type) {
        case CellType::Int: return "int";
        case CellType::Bool: return "bool";
        case CellType::Char: return "char";
        case CellType::Ptr: return "ptr";
        case CellType::None: return "none";
    }
    return "none";
}

}  // namespace

// Stands between the two unnamed namespaces because state_json.h declares it for other source
// files; inside either of them it would have internal linkage and those callers would not link. A
// key changed here changes both "cells" and "stack".
json cellState(const VariableCell& cell, int index) {
    return {{"index", index},
            {"label", cp866ToUtf8(cell.label)},
            {"type", typeName(cell.cellType)},
            {"hasValue", cell.hasValue},
            {"text", cp866ToUtf8(cell.valueText())}};
}

namespace {

// The order of the tests matters: null is ruled out first, then the heap is asked whether the node
// is live, and only then is the node read. A disposed node and one whose info was never set both
// give JSON null. The character is made a one-character string because a bare char would be stored
// as a number: CP866 byte 0x80 becomes "А".
json infoOf(const Node* node, const NodeHeap& heap) {
    if (!node || !heap.isLive(node) || !node->infoSet) return nullptr;
    return cp866ToUtf8(std::string(1, node->info));
}

json storeCells(const RuntimeStore& store) {
    json cells = json::array();
    for (int i = 1; i <= ProgramVariables::kCellCount; ++i) cells.push_back(cellState(store.variables.cell(i), i));
    return cells;
}

json stackCells(const RuntimeStore& store) {
    json cells = json::array();
    // Runs over the whole capacity, not just the part in use, so the array's length does not tell
    // the stack's depth; each entry's hasValue shows whether it holds something.
    for (int k = 1; k <= store.stack.stackCapacity; ++k) cells.push_back(cellState(store.stack.cell(k), k));
    return cells;
}

// "count" is the deque's own field while "elements" comes from walking the links from the left
// end, so a test can hold one against the other. An element whose node is gone still takes its
// place, as null.
json dequeState(const RuntimeStore& store) {
    json elements = json::array();
    for (const DequeElement* e = store.deque.left; e; e = e->next) elements.push_back(infoOf(e->node, store.heap));
    return {{"count", store.deque.count}, {"elements", elements}};
}

json treeState(const RuntimeStore& store) {
    json slots = json::array();
    for (int s = 1; s <= TreeView::kSlotCount; ++s) {
        const TreeSlot& slot = store.treeView.slot(s);
        // Empty slots are left out, so the position in the array means nothing and each entry
        // carries its slot number: with slots 1 and 3 occupied, the array has two entries,
        // numbered 1 and 3.
        if (slot.occupied) slots.push_back({{"slot", s}, {"info", infoOf(slot.node, store.heap)}});
    }
    return slots;
}

json checkedNode(const HeapCheckNode& node) {
    return {{"index", node.index},
            {"slot", node.slot},
            {"info", node.infoSet ? json(cp866ToUtf8(std::string(1, node.info))) : json(nullptr)},
            {"name", cp866ToUtf8(node.name())}};
}

json checkedNodes(const std::vector<HeapCheckNode>& nodes) {
    json out = json::array();
    for (const HeapCheckNode& n : nodes) out.push_back(checkedNode(n));
    return out;
}

// The findings of the heap check: lost and shared nodes, each cycle as its
// nodes in link order, and the places that name a disposed node.
json heapCheckState(const RuntimeStore& store) {
    // The check runs in the constructor; what follows only turns its lists into JSON.
    const HeapCheck check(store);
    json shared = json::array(), cycles = json::array(), dangling = json::array();
    for (const SharedNode& s : check.shared) {
        json node = checkedNode(s.node);
        node["links"] = s.links;
        shared.push_back(node);
    }
    // Each cycle stays an array of its own: cycles of two nodes and of one node give two inner
    // arrays, of lengths 2 and 1.
    for (const auto& cycle : check.cycles) cycles.push_back(checkedNodes(cycle));
    for (const std::string& place : check.dangling) dangling.push_back(cp866ToUtf8(place));
    return {{"lost", checkedNodes(check.lost)}, {"shared", shared}, {"cycles", cycles}, {"dangling", dangling}};
}

json messageState(const MessageBoxes& boxes) {
    const MessageBox* box = boxes.box();
    if (!box) return nullptr;
    // A copy, so that changing the line breaks leaves the open box as it is: "A\rB" is dumped as
    // "A\nB".
    std::string text = box->text;
    for (char& c : text)
        if (c == '\r') c = '\n';
    return {{"caption", cp866ToUtf8(box->title)}, {"text", cp866ToUtf8(text)}};
}

}  // namespace

// Reads the live objects without changing them, and needs all the application's parts to exist, as
// it dereferences each one. The whole object is built before the file is touched; the result is
// that of the write.
bool Application::writeState(const std::string& path) {
    const EditorWindow& editor = *editor_;
    json state = {
        {"editor", editorState(editor)},
        {"run", {{"runActive", interpreter_->runActive()}, {"codeActive", interpreter_->codeActive()}}},
        {"cells", storeCells(*store_)},
        {"stack", stackCells(*store_)},
        {"deque", dequeState(*store_)},
        {"heap", {{"inUse", NodeHeap::kNodeCount - store_->heap.freeCount()}}},
        {"tree", treeState(*store_)},
        {"heapCheck", heapCheckState(*store_)},
        {"screen", screenState(*screen_)},
        {"message", messageState(*boxes_)},
        {"windows",
         {{"help", help_->helpOpen()},
          {"messageBox", boxes_->messageBoxOpen()},
          {"fileNameDialog", dialogs_->fileNameDialogOpen()},
          {"fileList", dialogs_->fileListOpen()},
          {"screenFocused", screen_->screenFocused()},
          {"inputActive", read_->inputActive()},
          {"treeNavigation", variablesWindow_->treeNavigationActive()},
          {"dequeWindow", deque_->dequeWindowOpen()}}},
        {"switches",
         {{"editorMode", editor.editorMode},
          {"markCurrentLine", editor.markCurrentLine},
          {"syntaxInMarkedLines", editor.syntaxInMarkedLines},
          {"syntaxHighlight", editor.syntaxHighlight},
          {"colourMarking", editor.colourMarking},
          {"animation", switches_.animation},
          {"warnings", switches_.warnings}}},
    };
    return writeWholeFile(path, jsonText(state, 2) + '\n');
}

}  // namespace vetlan
