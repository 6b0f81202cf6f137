// VariablesWindow: the counters line in the title bar, the node information
// panel and the browsing of the tree.
//
//   [counters]  updateCounters and its fields
//   [info]      showInfo: the panel and the highlighted slot
//   [browsing]  entering and leaving, the moves, the letter keys
//   [events]    handleEvent and done

#include "runtime/variables_window.h"

#include <bitset>

#include "gfx/command.h"
#include "gfx/drawing_kit.h"
#include "gfx/event_slots.h"
#include "gfx/graphics_startup.h"
#include "platform/graphics_device.h"
#include "platform/text_codec.h"
#include "runtime/runtime_store.h"

namespace vetlan {

namespace {

// The counters line, relative to the window's corner: the whole line, then the
// two three-character fields inside it.
constexpr int kCountersX = 130;
constexpr int kCountersY = 9;
constexpr int kCountersRight = 370;
constexpr int kCountersBottom = 18;
constexpr int kHeapFieldX = 170;
constexpr int kDequeFieldX = 274;
constexpr int kFieldWidth = 24;
constexpr int kCountersText = 15;
constexpr int kCountersBand = 1;

// The information panel.
constexpr int kInfoFill = 9;
constexpr int kInfoLines = 11;
constexpr int kInfoText = 15;
constexpr int kTreeBackground = 7;

// Slots of the two lowest levels the browsing moves work with.
constexpr int kLastLevelFourSlot = TreeView::kFirstBottomSlot - 1;
constexpr int kFirstRightHalfBottomSlot = 48;  // slots 48..63 lie under slot 3

char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

VariablesWindow::VariablesWindow(WindowContext& context, VariablesWindowHost& host, Rect bounds_)
    : Panel(context, true, false, 1, bounds_, "Переменные"_cp, kColors), host_(host) {
    raisedFrame = true;
    windowStyle = false;
    infoPanel = {bounds.x + 4, bounds.y + 53, bounds.x + 78, bounds.y + 79};
}

// --- [counters] -------------------------------------------------------------------

std::string VariablesWindow::counterText(int value) {
    if (value < 0 || value > 999) return "***";
    std::string digits = std::to_string(value);
    return std::string(3 - digits.size(), ' ') + digits;
}

void VariablesWindow::drawCounterField(int dx, const std::string& text) {
    DrawingKit& kit = context_.kit;
    kit.fillRect(bounds.x + dx, bounds.y + kCountersY, bounds.x + dx + kFieldWidth, bounds.y + kCountersBottom,
                 kCountersBand);
    context_.device.outTextXY(bounds.x + dx, bounds.y + kCountersY, text);
}

// Computed on every idle pass, repainted only where a three-character field
// changed, so an idle environment draws nothing.
void VariablesWindow::updateCounters() {
    if (!store_) return;
    const int inUse = NodeHeap::kNodeCount - store_->heap.freeCount();
    const int queued = store_->deque.count;
    // The texts follow from the numbers: equal numbers, nothing to draw.
    if (!countersFirstPass_ && inUse == heapShown_ && queued == dequeShown_) return;
    heapShown_ = inUse;
    dequeShown_ = queued;
    const std::string heap = counterText(inUse);
    const std::string deque = counterText(queued);
    PointerHidden hidden(context_.input);
    DrawingKit& kit = context_.kit;
    GraphicsDevice& device = context_.device;
    kit.applyTextStyle(context_.setup.textMetrics);
    device.setColor(kCountersText);
    if (countersFirstPass_) {
        kit.fillRect(bounds.x + kCountersX, bounds.y + kCountersY, bounds.x + kCountersRight,
                     bounds.y + kCountersBottom, kCountersBand);
        device.outTextXY(bounds.x + kCountersX, bounds.y + kCountersY, "Куча:000/256  Дек:000/990"_cp);
        countersFirstPass_ = false;
    }
    if (heap != heapText_) {
        drawCounterField(kHeapFieldX, heap);
        heapText_ = heap;
    }
    if (deque != dequeText_) {
        drawCounterField(kDequeFieldX, deque);
        dequeText_ = deque;
    }
    kit.restoreDrawingState();
}

// --- [info] -----------------------------------------------------------------------

Node* VariablesWindow::cursorNode() const {
    if (!store_ || cursorSlot < 1 || cursorSlot > TreeView::kSlotCount) return nullptr;
    const TreeSlot& t = store_->treeView.slot(cursorSlot);
    return t.occupied ? t.node : nullptr;
}

// Two rows: the links either side of Info, then the two tags; light lines at the
// top and left, dark ones at the right and bottom, like a raised box.
void VariablesWindow::drawInfoFrame() {
    const auto [x1, y1, x2, y2] = infoPanel;
    GraphicsDevice& device = context_.device;
    context_.kit.fillRect(x1, y1, x2, y2, kInfoFill);
    device.setColor(kInfoLines);
    device.line(x1, y1, x2, y1);
    device.line(x1, y1, x1, y2);
    device.line(x1 + 1, y1 + 13, x2 - 1, y1 + 13);
    device.line(x1 + 18, y1 + 1, x1 + 18, y1 + 12);
    device.line(x1 + 56, y1 + 1, x1 + 56, y1 + 12);
    device.line(x1 + 37, y1 + 14, x1 + 37, y2 - 1);
    device.setColor(colour(3));
    device.line(x2, y1, x2, y2);
    device.line(x1, y2, x2, y2);
}

// A link shows " +" for anything but nil, a dangling link included.
void VariablesWindow::drawInfoTexts(const Node& n) {
    const auto [x1, y1, x2, y2] = infoPanel;
    GraphicsDevice& device = context_.device;
    context_.kit.applyTextStyle(context_.setup.cellMetrics);
    device.setColor(kInfoText);
    if (n.lLinkSet) device.outTextXY(x1 + 2, y1 + 1, n.lLink ? " +" : "nil");
    if (n.rLinkSet) device.outTextXY(x1 + 58, y1 + 1, n.rLink ? " +" : "nil");
    if (n.infoSet) device.outTextXY(x1 + 21, y1 + 1, std::string("Info:") + n.info);
    device.outTextXY(x1 + 2, y1 + 14, std::string("Ltag:") + n.lTag);
    device.outTextXY(x1 + 39, y1 + 14, std::string("Rtag:") + n.rTag);
}

void VariablesWindow::showInfo() {
    PointerHidden hidden(context_.input);
    drawInfoFrame();
    Node* n = cursorNode();
    if (store_ && store_->heap.viewRoot && n) {
        drawInfoTexts(*n);
        TreeView& view = store_->treeView;
        if (highlightedSlot != 0) view.drawSlot(highlightedSlot);
        view.highlightSlot(cursorSlot);
        highlightedSlot = cursorSlot;
    }
    context_.kit.restoreDrawingState();
}

// --- [browsing] -------------------------------------------------------------------

void VariablesWindow::enterNavigation() {
    host_.setEditorCursorVisible(false);
    treeNavigationActive_ = true;
    cursorSlot = 1;
    highlightedSlot = 0;
    showInfo();
}

// The highlight is taken off where it was drawn, which is the cursor's slot
// unless the cursor stands on an empty one.
void VariablesWindow::leaveNavigation() {
    treeNavigationActive_ = false;
    {
        PointerHidden hidden(context_.input);
        context_.kit.fillRect(infoPanel.x1, infoPanel.y1, infoPanel.x2, infoPanel.y2, kTreeBackground);
    }
    if (store_ && highlightedSlot != 0) store_->treeView.drawSlot(highlightedSlot);
    highlightedSlot = 0;
    host_.setEditorCursorVisible(true);
}

void VariablesWindow::rerootAt(Node* node) {
    store_->treeView.relayout(node);
    cursorSlot = 1;
    showInfo();
}

void VariablesWindow::goLeft() { goDown(LinkSide::left); }
void VariablesWindow::goRight() { goDown(LinkSide::right); }

// Above the bottom level the cursor steps to the child's slot. From the bottom
// level the picture is laid out again from the cursor node's ancestor on level 1,
// so that everything moves up one level and the child comes into view; the
// cursor stays on the same node. The ancestor is the one the picture shows four
// slots up, not the one the parent links lead to: those record the first owner
// of a node and can name a node the picture does not show at all.
void VariablesWindow::goDown(LinkSide side) {
    Node* n = cursorNode();
    if (!n) return;
    const Node* child = side == LinkSide::left ? n->lLink : n->rLink;
    if (!child || store_->heap.isDangling(child)) return;
    const int s = cursorSlot;
    if (s <= kLastLevelFourSlot) {
        const int childSlot = side == LinkSide::left ? 2 * s : 2 * s + 1;
        if (!store_->treeView.slot(childSlot).occupied) return;
        cursorSlot = childSlot;
        showInfo();
        return;
    }
    Node* ancestor = store_->treeView.slot(s / 16).node;
    if (!ancestor) return;
    store_->treeView.relayout(ancestor);
    cursorSlot = s < kFirstRightHalfBottomSlot ? s - 16 : s - 32;
    showInfo();
}

// From slot 1 the picture moves up to the parent, when the parent is still a
// node in use (a disposed one would leave an empty picture).
void VariablesWindow::goUp() {
    if (cursorSlot > 1) {
        cursorSlot /= 2;
        showInfo();
        return;
    }
    Node* n = cursorNode();
    if (n && n->parent && store_->heap.isLive(n->parent)) rerootAt(n->parent);
}

void VariablesWindow::zoomIn() {
    Node* n = cursorNode();
    if (cursorSlot > 1 && n) rerootAt(n);
}

void VariablesWindow::goHome() {
    Node* n = cursorNode();
    if (n && n->root != n && store_->heap.isLive(n->root)) rerootAt(n->root);
}

// A program can make the parent links circular (two nodes linked to each other
// are each other's parent). The walk stops at the first node it would pass a
// second time, so it ends on the last new node before the circle closes. It also
// stops before a parent that is no longer in use.
void VariablesWindow::goTopmost() {
    Node* n = cursorNode();
    if (!n || !n->parent) return;
    NodeHeap& heap = store_->heap;
    if (!heap.isLive(n)) return;
    std::bitset<NodeHeap::kNodeCount> passed;
    Node* top = n;
    passed.set(static_cast<std::size_t>(heap.indexOf(top)));
    while (top->parent && heap.isLive(top->parent)) {
        const auto next = static_cast<std::size_t>(heap.indexOf(top->parent));
        if (passed.test(next)) break;
        passed.set(next);
        top = top->parent;
    }
    rerootAt(top);
}

// The keys name cells 8 to 11 whatever the program called its variables.
void VariablesWindow::jumpToVariable(char letter) {
    const int index = 8 + (upperAscii(letter) - 'P');
    if (index < 8 || index > 11 || !store_) return;
    if (store_->treeView.showFrom(store_->variables.cell(index))) {
        cursorSlot = 1;
        showInfo();
    }
}

void VariablesWindow::handleLetter(char letter) {
    switch (upperAscii(letter)) {
        case '\\': goTopmost(); break;
        case 'P':
        case 'Q':
        case 'R':
        case 'S': jumpToVariable(letter); break;
        default: break;
    }
}

// --- [events] ---------------------------------------------------------------------

void VariablesWindow::handleEvent(Event& event) {
    Panel::handleEvent(event);
    if (event.kind != evCommand) return;
    switch (event.code) {
        case cmCursorLeft: goLeft(); break;
        case cmCursorRight: goRight(); break;
        case cmCursorUp: goUp(); break;
        case cmCursorDown: zoomIn(); break;
        case cmLineHome: goHome(); break;
        case cmTypeChar: handleLetter(static_cast<char>(event.x & 0xFF)); break;
        case cmQuit:
        case cmGoToLine:
        case cmTabulate:
        case cmEscape:
        case cmEnter:
        case cmBackToProgram:
        case cmTree: leaveNavigation(); break;
        case cmContextHelp:
            if (context_.help) context_.help->openHelp(HelpRequest::treeBrowsing);
            break;
        case cmDeclarations: host_.showDeclarations(); break;
        case cmNew:
        case cmOpen:
        case cmSave:
        case cmPrint:
        case cmReset: host_.forwardToEditor(event); break;
        default: return;  // not a browsing key: left for the dispatcher
    }
    context_.events.finishHandling(event);
}

void VariablesWindow::done() {
    Panel::done();
    host_.setEditorCursorVisible(true);
}

}  // namespace vetlan
