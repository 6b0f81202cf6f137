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
#include "runtime/owed_cell_paints.h"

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
    // The list a cell joins when it holds back the paints of its inside; none:
    // it always paints at once.
    void connectPaints(OwedCellPaints* paints) { paints_ = paints; }
    // Paints what the cell owes its inside, as its held paints would have left
    // it, and leaves the list.
    void paintOwed();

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
    // What drawCell paints before the value: fill, edges, divider and header.
    struct FrameLook {
        std::uint8_t fill = 0, lightEdge = 0, darkEdge = 0, divider = 0, headerColour = 0;
        std::string header;
    };
    // What the value's text is made of, copied as it is when the text is
    // asked for, so that holding a paint costs no formatting. A pointer's text
    // follows its node, which changes (a field, a slot) without the cell being
    // painted: the node's part is copied too.
    struct ValueFacts {
        enum class Target : std::uint8_t { nil, dangling, node };
        bool hasValue = false;
        CellType type = CellType::None;
        std::int32_t scalar = 0;
        Target target = Target::nil;
        bool placed = false;  // the node stands in a slot of the tree
        bool infoSet = false;
        char info = 0;
        std::string text() const;
    };
    // What drawValue paints in the value area.
    struct ValueLook {
        std::uint8_t background = 0, textColour = 0;
        bool blank = true;  // eraseValue's area, no text
        ValueFacts facts;
    };
    // What the cell owes its inside while its paints are held: the last frame
    // and, over it, the last value area and the last colour of the marker bar.
    // The three are painted in that order: the frame covers the other two,
    // which lie apart.
    struct OwedPaint {
        bool frame = false;
        FrameLook frameLook;
        bool value = false;
        ValueLook valueLook;
        bool bar = false;
        std::uint8_t barColour = 0;
    };

    ValueFacts valueFacts() const;
    FrameLook frameLook() const;
    ValueLook valueLook() const;

    bool holdsPaints() const { return paints_ && paints_->holding(); }
    void holdFrame();
    bool headerReachesOut(std::string_view header) const;
    void holdValue(const ValueLook& look);
    void listOwing();
    void payOwed();

    void paintFrame(const FrameLook& look);
    void paintValue(const ValueLook& look);
    void paintValueNow(const ValueLook& look);
    void paintValueArea(int background);
    void paintValueText(const ValueLook& look);
    void drawMarkerBar(int colourIndex);
    void paintMarkerBar(int colourIndex);
    bool isCommandEvent(const Event& event, std::uint16_t code) const;

    NodeHeap& heap_;
    TreeView* treeView_ = nullptr;
    CellReadHost* readHost_ = nullptr;
    OwedCellPaints* paints_ = nullptr;
    CellMeasures measures_;
    OwedPaint owed_;
    bool listed_ = false;  // on the list of paints_ until it pays
};

}  // namespace vetlan
