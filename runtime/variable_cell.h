#pragma once
// One variable of the running program, shown and stored in a small window of its
// own: a header with the name, a colon and the type name, and the value below
// it. The value lives here and nowhere else. The stack window's entries are
// cells too. While READ reads into it, the cell is a one-line text input.

#include <cstdint>
#include <string>
#include <string_view>

#include "gfx/graph_window.h"
#include "runtime/cell_value.h"

namespace vetlan {

class CellReadHost;
class NodeHeap;
class TreeView;

// The colour templates of the cells, entries 1 to 12 of their colour strings.
enum class CellTemplate { neutral, integer, character, boolean, pointer };

// The small-font measures every cell is laid out with, taken once at creation.
struct CellMeasures {
    int textHeight = 0;  // pixels of "Wy" in the small font at size 4
    int charWidth = 0;   // pixels of "Щ" in the small font at size 4
};

class VariableCell : public GraphWindow {
public:
    // Colour 13 of a cell whose number has no marker colour of its own: light
    // green, apart from the four colours of cells 8 to 11 and visible both on the
    // magenta of a PTR cell and on the grey of the tree area.
    static constexpr int kOtherMarkerColour = 10;

    VariableCell(WindowContext& context, NodeHeap& heap, int index, std::string_view label, CellType type,
                 Rect bounds, CellTemplate colourTemplate, CellMeasures measures);

    // --- Slots -------------------------------------------------------------------
    void handleEvent(Event& event) override;  // 2: the READ input
    void insertChar(char ch) override;         // 21
    virtual void drawCell();                   // 40: the whole cell, then the value
    virtual void drawValue();                  // 41: the value area

    // Stores a value and redraws it; a pointer's old node loses a reference and
    // its new one gains one.
    void assign(const CellValue& newValue);
    // The same without the redraw, for a value that is drawn later with
    // drawValue; only a cell that shows no marker may hold back its drawing.
    void setValue(const CellValue& newValue);
    // Marker off and value area blanked; the value is kept.
    void eraseValue();
    // The value is gone: hasValue false, value area blanked.
    void forget();
    // Gives the cell a name (its first 4 characters), a type and the type's
    // colours; the caller redraws the frame.
    void declare(std::string_view name, CellType type);
    // Entries 1 to 12 of the colour string; entry 13, the marker colour, stays.
    void setTemplate(CellTemplate colourTemplate);
    // Flips the pointer marker: the bar inside the cell and, through the tree
    // view, the square beside the node.
    void toggleMarker();

    // The text drawValue writes: "5", "true", "A", "nil", "!!!", "ok:A", "+ new"...
    std::string valueText() const;
    // The header: label, ":" and the type name.
    std::string headerText() const;
    // The node the value names when the cell is a PTR cell with a value.
    Node* pointee() const { return cellType == CellType::Ptr && hasValue ? value.node : nullptr; }

    // The tree view that draws the node side of the marker; none: only the bar.
    void connectTreeView(TreeView* view) { treeView_ = view; }
    void connectReadHost(CellReadHost* host) { readHost_ = host; }

    int markerColour() const { return colour(13); }
    static int markerColourFor(int cellIndex);
    static std::string_view typeName(CellType type);
    static std::string_view templateColours(CellTemplate colourTemplate);
    static CellTemplate templateFor(CellType type);

    std::uint8_t cellIndex = 0;         // 1..11; every stack cell has 1
    std::string label;                  // 0..4 characters, empty when undeclared
    CellType cellType = CellType::None;
    bool hasValue = false;              // a value was stored since the last reset
    bool markerShown = false;           // the pointer marker is drawn
    bool noNodeMarker = false;          // marker only inside the cell (stack cells)
    CellValue value;
    std::uint8_t markerSlot = 0;        // slot the node-side marker was drawn at, 0 = none

private:
    void drawMarkerBar(int colourIndex);
    bool isCommandEvent(const Event& event, std::uint16_t code) const;

    NodeHeap& heap_;
    TreeView* treeView_ = nullptr;
    CellReadHost* readHost_ = nullptr;
    CellMeasures measures_;
};

}  // namespace vetlan
