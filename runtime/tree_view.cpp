// TreeView: the fixed slot layout, placing a tree into the slots, drawing a slot
// with its link lines, and the pointer markers beside the nodes.
//
//   [layout]   constructor, placeSubtree, relayout, redrawAllSlots, showFrom
//   [slots]    drawSlot, drawSlotContent, clearSlot, highlightSlot, field changes
//   [links]    the three link figures and their toggling
//   [markers]  markerRect, toggleNodeMarker, refreshMarkers

#include "runtime/tree_view.h"

#include <algorithm>

#include "gfx/drawing_kit.h"
#include "gfx/graphics_startup.h"
#include "gfx/panel.h"
#include "platform/event_source.h"
#include "platform/graphics_device.h"
#include "runtime/node_heap.h"
#include "runtime/program_variables.h"
#include "runtime/variable_cell.h"

namespace vetlan {

namespace {

// Fill, edges, Info text ... and the fill of a fresh node (colour 13).
constexpr char kSlotColours[] = {9, 11, 8, 15, 15, 15, 5, 15, 5, 14, 7, 11, 15};
constexpr std::size_t kSlotFill = 1;
constexpr std::size_t kSlotInfoText = 4;
constexpr std::size_t kSlotFreshFill = 13;

constexpr int kBoxSize = 12;
constexpr int kLayoutWidth = 608;  // the row width every level is divided from
constexpr int kLineColour = 0;     // link lines and the tick are black
constexpr int kLightEdge = 11;
constexpr int kHighlightFill = 2;
constexpr int kStubLimit = 17;     // a dangling link's stub is at most this long

int levelOf(int s) {
    int level = 0;
    while (s > 1) {
        s /= 2;
        ++level;
    }
    return level;
}

}  // namespace

// --- [layout] ---------------------------------------------------------------------

// Level L holds slots 2^L .. 2^(L+1) - 1, spread evenly over 608 pixels; a link
// line's horizontal part ends over the centre of the child's box. The bottom
// level has no children shown: its lines are short stubs, and it sits 2 pixels
// lower to leave room for the markers above its boxes.
TreeView::TreeView(WindowContext& context, const Panel& variablesWindow, NodeHeap& heap, ProgramVariables& variables)
    : context_(context), window_(variablesWindow), heap_(heap), variables_(variables) {
    const int tx = window_.bounds.x + 4, ty = window_.bounds.y + 54;
    for (int s = 1; s <= kSlotCount; ++s) {
        TreeSlot& t = slot(s);
        const int level = levelOf(s);
        const int step = kLayoutWidth >> level, offset = kLayoutWidth >> (level + 1);
        const int j = s - (1 << level);
        const bool bottom = s >= kFirstBottomSlot;
        t.slotIndex = static_cast<std::uint8_t>(s);
        t.bounds = {tx + offset + step * j, bottom ? ty + 62 : ty + 12 * level, kBoxSize, kBoxSize};
        t.hLength = static_cast<std::int16_t>(bottom ? 1 : offset / 2 - 7);
        t.vLength = static_cast<std::int16_t>(bottom ? 4 : level == 4 ? 8 : 6);
        t.colors.assign(kSlotColours, sizeof kSlotColours);
    }
}

int TreeView::background() const { return window_.colour(1); }

ClipScope TreeView::insideWindow() const {
    const Rect& b = window_.bounds;
    return ClipScope(context_.device, b.x + 2, window_.client.y, b.x + b.width - 2, b.y + b.height - 2);
}
int TreeView::darkEdge() const { return window_.colour(3); }

bool TreeView::isShownAt(const Node* node, int s) const {
    if (s < 1 || s > kSlotCount || !node) return false;
    const TreeSlot& t = slot(s);
    return t.occupied && t.node == node;
}

int TreeView::firstFreeSlot() const {
    for (int s = 1; s <= kSlotCount; ++s)
        if (!slot(s).occupied) return s;
    return 0;
}

void TreeView::clearAllSlots() {
    for (int s = 1; s <= kSlotCount; ++s)
        if (slot(s).occupied) clearSlot(s);
}

// The six levels bound every walk, so a node reachable twice (or along a cycle)
// is simply placed again further down.
void TreeView::placeSubtree(Node* n, int s) {
    if (!n || n->refCount <= 0 || !n->alive || s > kSlotCount || !heap_.isTableNode(n)) return;
    occupyNew(s);
    slot(s).node = n;
    noteSlotChanged(s);
    n->slot = static_cast<std::uint8_t>(s);
    heap_.noteChanged(n);
    placeSubtree(n->lLink, 2 * s);
    placeSubtree(n->rLink, 2 * s + 1);
}

void TreeView::placeTree(Node* root) { placeSubtree(root, 1); }

// The slots are placed without being drawn: each is drawn once, when all are
// placed, over what an empty slot placed first would have shown.
void TreeView::placeAndRedraw(Node* root) {
    const bool suspended = heap_.drawingSuspended;
    heap_.drawingSuspended = true;
    placeTree(root);
    heap_.drawingSuspended = suspended;
    redrawAllSlots();
}

void TreeView::relayout(Node* root) {
    clearAllSlots();
    placeAndRedraw(root);
}

void TreeView::redrawCellsNaming(const Node* node) {
    variables_.forEachNaming(node, [](VariableCell& c) { c.drawCell(); });
}

// A node placed twice ends with the highest of its slots, where its markers go.
void TreeView::redrawAllSlots() {
    for (int s = 1; s <= kSlotCount; ++s) {
        drawSlot(s);
        if (Node* n = slot(s).node) {
            n->slot = static_cast<std::uint8_t>(s);
            heap_.noteChanged(n);
            redrawCellsNaming(n);
        }
    }
}

void TreeView::occupyNew(int s) {
    TreeSlot& t = slot(s);
    t.occupied = true;
    t.fresh = true;
    noteSlotChanged(s);
    drawSlot(s);
}

bool TreeView::showFrom(const VariableCell& variable) {
    Node* p = variable.pointee();
    if (!heap_.isLive(p)) return false;
    if (heap_.viewRoot == p && isShownAt(p, 1)) return false;
    clearAllSlots();
    heap_.viewRoot = p;
    placeAndRedraw(p);
    return true;
}

void TreeView::blankTreeArea() {
    PointerHidden hidden(context_.input);
    const Rect& b = window_.bounds;
    context_.kit.fillRect(b.x + 2, b.y + 54, b.x + b.width - 2, b.y + b.height - 2, background());
}

// --- [slots] ------------------------------------------------------------------------

void TreeView::drawSlot(int s) {
    TreeSlot& t = slot(s);
    if (heap_.drawingSuspended || !t.occupied) return;
    PointerHidden hidden(context_.input);
    const ClipScope clipped = insideWindow();
    GraphicsDevice& device = context_.device;
    const int x = t.bounds.x, y = t.bounds.y, w = t.bounds.width, h = t.bounds.height;
    // The tick over slot 1 tells that the picture starts below the real root.
    if (s == 1) {
        device.setColor(t.node && t.node->parent ? kLineColour : background());
        device.line(x + 6, y - 1, x + 6, y - 2);
    }
    device.setColor(kLightEdge);
    device.line(x, y, x + w, y);
    device.line(x, y, x, y + h);
    device.setColor(darkEdge());
    device.line(x + w, y + 1, x + w, y + h);
    device.line(x, y + h, x + w, y + h);
    drawSlotContent(s);
}

void TreeView::drawSlotContent(int s) {
    TreeSlot& t = slot(s);
    if (heap_.drawingSuspended) return;
    const Node* n = t.node;
    if (t.fresh && heap_.isLive(n) && (n->infoSet || n->lLinkSet || n->rLinkSet)) {
        t.fresh = false;
        noteSlotChanged(s);
    }
    PointerHidden hidden(context_.input);
    const ClipScope clipped = insideWindow();
    GraphicsDevice& device = context_.device;
    const int x = t.bounds.x, y = t.bounds.y, w = t.bounds.width, h = t.bounds.height;
    context_.kit.fillRect(x + 1, y + 1, x + w - 1, y + h - 1, t.colour(t.fresh ? kSlotFreshFill : kSlotFill));
    if (t.rLinkDrawn) toggleLinkLine(s, LinkSide::right);
    if (t.lLinkDrawn) toggleLinkLine(s, LinkSide::left);
    if (n) {
        context_.kit.applyTextStyle(context_.setup.cellMetrics);
        if (n->infoSet) {
            device.setColor(t.colour(kSlotInfoText));
            device.outTextXY(x + 4, y + 1, std::string(1, n->info));
        }
        if (n->rLinkSet) toggleLinkLine(s, LinkSide::right);
        if (n->lLinkSet) toggleLinkLine(s, LinkSide::left);
    }
    context_.kit.restoreDrawingState();
}

// The node's markers are drawn again inside their cells only, since the node
// leaves the picture here.
void TreeView::clearSlot(int s) {
    TreeSlot& t = slot(s);
    if (t.rLinkDrawn) toggleLinkLine(s, LinkSide::right);
    if (t.lLinkDrawn) toggleLinkLine(s, LinkSide::left);
    t.occupied = false;
    noteSlotChanged(s);
    {
        PointerHidden hidden(context_.input);
        const ClipScope clipped = insideWindow();
        const int x = t.bounds.x, y = t.bounds.y;
        context_.kit.fillRect(x, y, x + t.bounds.width, y + t.bounds.height, background());
        if (s == 1) {
            context_.device.setColor(background());
            context_.device.line(x + 6, y - 1, x + 6, y - 2);
            context_.kit.restoreDrawingState();
        }
    }
    if (Node* n = t.node) {
        const std::uint8_t kept = n->slot;
        variables_.forEachNaming(n, [&](VariableCell& c) {
            if (c.markerShown) c.toggleMarker();
            n->slot = 0;
            c.drawCell();
            n->slot = kept;
        });
        n->slot = 0;
        heap_.noteChanged(n);
        t.node = nullptr;
    }
}

void TreeView::highlightSlot(int s) {
    TreeSlot& t = slot(s);
    if (!t.occupied) return;
    PointerHidden hidden(context_.input);
    const ClipScope clipped = insideWindow();
    GraphicsDevice& device = context_.device;
    const int x = t.bounds.x, y = t.bounds.y, w = t.bounds.width, h = t.bounds.height;
    device.setColor(darkEdge());
    device.line(x, y, x + w, y);
    device.line(x, y, x, y + h);
    device.setColor(kLightEdge);
    device.line(x + w, y + 1, x + w, y + h);
    device.line(x, y + h, x + w, y + h);
    context_.kit.fillRect(x + 1, y + 1, x + w - 1, y + h - 1, kHighlightFill);
    if (t.node && t.node->infoSet) {
        context_.kit.applyTextStyle(context_.setup.cellMetrics);
        device.setColor(t.colour(kSlotInfoText));
        device.outTextXY(x + 4, y + 1, std::string(1, t.node->info));
    }
    context_.kit.restoreDrawingState();
}

void TreeView::slotSetInfo(int s, char ch) {
    if (Node* n = slot(s).node) {
        n->infoSet = true;
        n->info = ch;
        heap_.noteChanged(n);
    }
    drawSlotContent(s);
}

void TreeView::slotSetLTag(int s, char ch) {
    if (Node* n = slot(s).node) {
        n->lTag = ch;
        heap_.noteChanged(n);
    }
    drawSlotContent(s);
}

void TreeView::slotSetRTag(int s, char ch) {
    if (Node* n = slot(s).node) {
        n->rTag = ch;
        heap_.noteChanged(n);
    }
    drawSlotContent(s);
}

void TreeView::slotSetLink(int s, LinkSide side, Node* target) {
    TreeSlot& t = slot(s);
    if (side == LinkSide::right ? t.rLinkDrawn : t.lLinkDrawn) toggleLinkLine(s, side);
    if (Node* n = t.node) {
        if (side == LinkSide::right) {
            n->rLinkSet = true;
            n->rLink = target;
        } else {
            n->lLinkSet = true;
            n->lLink = target;
        }
        heap_.noteChanged(n);
    }
    drawSlotContent(s);
}

// --- [links] ------------------------------------------------------------------------

// A line is erased by drawing the figure it was drawn with again in the
// background colour, so the figure drawn is remembered with the line.
void TreeView::toggleLinkLine(int s, LinkSide side) {
    TreeSlot& t = slot(s);
    bool& drawn = side == LinkSide::right ? t.rLinkDrawn : t.lLinkDrawn;
    Node*& shown = side == LinkSide::right ? t.rLinkShown : t.lLinkShown;
    drawn = !drawn;
    if (drawn) shown = t.node ? (side == LinkSide::right ? t.node->rLink : t.node->lLink) : nullptr;
    PointerHidden hidden(context_.input);
    const ClipScope clipped = insideWindow();
    drawLinkFigure(t, side, shown, drawn ? kLineColour : background());
}

// nil: a small earth sign beside the box (none on the bottom level); the
// dangling node: a stub ending in the air; a node: a line bending down to the
// centre of the child's box.
void TreeView::drawLinkFigure(const TreeSlot& t, LinkSide side, const Node* link, int colour) {
    GraphicsDevice& device = context_.device;
    device.setColor(colour);
    const int x = t.bounds.x, y = t.bounds.y, w = t.bounds.width;
    const int hl = t.hLength, vl = t.vLength;
    // Mirror the right-hand figure for the left link: d is the x of the pixel
    // next to the box, dir the direction away from it.
    const int dir = side == LinkSide::right ? 1 : -1;
    const int d = side == LinkSide::right ? x + w : x;
    if (!link) {
        if (t.slotIndex >= kFirstBottomSlot) return;
        device.line(d + dir * 1, y + 6, d + dir * 3, y + 6);
        device.line(d + dir * 4, y + 6, d + dir * 4, y + 10);
        device.line(d + dir * 2, y + 11, d + dir * 6, y + 11);
    } else if (heap_.isDangling(link)) {
        device.line(d + dir * 1, y + 6, d + dir * std::min(hl, kStubLimit), y + 6);
    } else {
        device.line(d + dir * 1, y + 6, d + dir * hl, y + 6);
        device.line(d + dir * (hl + 1), y + 6, d + dir * (hl + 1), y + vl + 5);
    }
    context_.kit.restoreDrawingState();
}

// --- [markers] ------------------------------------------------------------------------

// Cells 8..11 (k = 0..3) have fixed places: 3 x 3 squares right of the box on the
// upper four levels, 2 x 2 squares above it below. The cells 1..7 (k < 0) stand
// left of the box on the upper levels, where the right-hand squares' mirror
// place is free, and above it on level 4; the bottom level has no room left
// between its boxes, so they are marked only inside their cells there.
std::optional<Rect> TreeView::markerRect(int s, int cellIndex) const {
    if (s < 1 || s > kSlotCount) return std::nullopt;
    const Rect& b = slot(s).bounds;
    const int k = cellIndex - 8;
    if (s < 16) {
        if (k >= 0) return Rect{b.x + 14 + 4 * k, b.y + 2, 3, 3};
        return Rect{b.x - 5 - 4 * (-k - 1), b.y + 2, 3, 3};
    }
    if (s < kFirstBottomSlot) return Rect{b.x + 3 * k + (k >= 2 ? 2 : 0), b.y - 3, 2, 2};
    if (k < 0 || k > 3) return std::nullopt;
    const int dx = (s % 2 == 0 ? 0 : 8) + 3 * (k % 2);
    return Rect{b.x + dx, k < 2 ? b.y - 3 : b.y - 6, 2, 2};
}

// Shown: the square goes beside the node's current slot and that slot is
// remembered; hidden: the square is wiped where it was drawn, even when the
// node has moved since.
void TreeView::toggleNodeMarker(VariableCell& cell) {
    PointerHidden hidden(context_.input);
    const ClipScope clipped = insideWindow();
    if (!cell.markerShown) {
        if (cell.markerSlot == 0) return;
        if (auto r = markerRect(cell.markerSlot, cell.cellIndex))
            context_.kit.fillRect(r->x, r->y, r->x + r->width - 1, r->y + r->height - 1, background());
        cell.markerSlot = 0;
        return;
    }
    const Node* p = cell.value.node;
    if (cell.noNodeMarker || !p || heap_.isDangling(p) || p->slot < 1 || p->slot > kSlotCount) return;
    auto r = markerRect(p->slot, cell.cellIndex);
    if (!r) return;
    context_.kit.fillRect(r->x, r->y, r->x + r->width - 1, r->y + r->height - 1, cell.markerColour());
    cell.markerSlot = p->slot;
}

// The markers come back at the nodes' current slots. Each hides where it was
// drawn (markerSlot), so none stays at an old place; the squares are not wiped
// wholesale at every slot, since the places of the bottom level's markers cross
// the earth signs of the level above.
void TreeView::refreshMarkers() {
    std::array<VariableCell*, ProgramVariables::kCellCount> wasShown{};
    std::size_t count = 0;
    variables_.forEachPointer([&](VariableCell& c) {
        if (!c.markerShown) return;
        c.toggleMarker();
        wasShown[count++] = &c;
    });
    for (std::size_t i = 0; i < count; ++i) wasShown[i]->toggleMarker();
}

}  // namespace vetlan
