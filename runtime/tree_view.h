#pragma once
// The node pool drawn as a binary tree of at most six levels in the lower part of
// the variables window: 63 fixed positions in heap order (slot 1 the root, the
// children of slot s at 2s for LLink and 2s+1 for RLink). The store calls these
// operations after each change, and each repaints only what changed: one box for
// a field, one line for a link, one square for a marker. Only a link that moves a
// subtree, SHOW, CREATE and the browsing moves lay out all 63 slots again.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "gfx/rect.h"
#include "platform/graphics_device.h"
#include "runtime/node.h"

namespace vetlan {

class NodeHeap;
class Panel;
class ProgramVariables;
class VariableCell;
struct WindowContext;

struct TreeSlot {
    std::int16_t hLength = 0;       // pixels of the horizontal part of a link line
    std::int16_t vLength = 0;       // pixels of its vertical part
    Node* node = nullptr;           // node shown here; nil when empty
    std::uint8_t slotIndex = 0;     // 1..63
    Rect bounds;                    // the 12 x 12 box
    std::string colors;             // 13 palette indices: 1 fill, 4 Info text, 13 fresh fill
    bool occupied = false;          // in use and drawn
    bool rLinkDrawn = false;        // the right link line is on the screen
    bool lLinkDrawn = false;        // the left link line is on the screen
    bool fresh = false;             // no field assigned yet: drawn in colour 13
    Node* rLinkShown = nullptr;     // the RLink value the drawn right line shows
    Node* lLinkShown = nullptr;     // the LLink value the drawn left line shows

    int colour(std::size_t i) const { return static_cast<std::uint8_t>(colors[i - 1]); }
};

class TreeView {
public:
    static constexpr int kSlotCount = 63;
    static constexpr int kFirstBottomSlot = 32;  // slots 32..63 have no children shown

    TreeView(WindowContext& context, const Panel& variablesWindow, NodeHeap& heap, ProgramVariables& variables);

    TreeSlot& slot(int s) { return slots_[static_cast<std::size_t>(s - 1)]; }
    const TreeSlot& slot(int s) const { return slots_[static_cast<std::size_t>(s - 1)]; }
    // The node is drawn in slot s.
    bool isShownAt(const Node* node, int s) const;
    // The first slot not occupied, 0 when all are.
    int firstFreeSlot() const;

    // --- Layout -------------------------------------------------------------------
    void clearAllSlots();
    // Placing moves the slots of the tree's nodes: each is noted as changed.
    void placeTree(Node* root);
    void redrawAllSlots();
    // Places from `root` and then draws every slot.
    void placeAndRedraw(Node* root);
    // Clear all slots, place from `root`, redraw.
    void relayout(Node* root);
    void occupyNew(int s);
    // SHOW: lays the picture out from the variable's node when it is live and not
    // already shown from slot 1; true when it did (the browsing cursor goes home).
    bool showFrom(const VariableCell& variable);

    // --- Slots --------------------------------------------------------------------
    void drawSlot(int s);
    void drawSlotContent(int s);
    void clearSlot(int s);
    void highlightSlot(int s);
    void slotSetInfo(int s, char ch);
    void slotSetLTag(int s, char ch);
    void slotSetRTag(int s, char ch);
    void slotSetLink(int s, LinkSide side, Node* target);
    void toggleLinkLine(int s, LinkSide side);
    void blankTreeArea();

    // --- Pointer markers ------------------------------------------------------------
    // The node side of a cell's marker, after the cell flipped markerShown.
    void toggleNodeMarker(VariableCell& cell);
    // After a link assignment: every shown marker off, then on at its node's slot.
    void refreshMarkers();

    // The slots whose node, occupation or freshness changed since the
    // timeline last took them, bit s - 1 for slot s: a line changes few of
    // the 63, and only those are written again.
    std::uint64_t changedSlots() const { return changedSlots_; }
    void forgetSlotChanges() { changedSlots_ = 0; }
    void noteAllSlotsChanged() { changedSlots_ = ~std::uint64_t{0}; }
    void noteSlotChanged(int s) { changedSlots_ |= std::uint64_t{1} << (s - 1); }
    // Where the marker of cell `cellIndex` stands beside slot s; none when that
    // cell has no place there.
    std::optional<Rect> markerRect(int s, int cellIndex) const;

private:
    void placeSubtree(Node* n, int s);
    void drawLinkFigure(const TreeSlot& t, LinkSide side, const Node* link, int colour);
    void redrawCellsNaming(const Node* node);
    int background() const;
    int darkEdge() const;
    // Confines drawing to the inside of the variables window's frame: on the
    // 82-pixel window of 640x200 the lower levels of the fixed layout would
    // fall on the windows below.
    ClipScope insideWindow() const;

    WindowContext& context_;
    const Panel& window_;
    NodeHeap& heap_;
    ProgramVariables& variables_;
    std::array<TreeSlot, kSlotCount> slots_;
    std::uint64_t changedSlots_ = ~std::uint64_t{0};
};

}  // namespace vetlan
