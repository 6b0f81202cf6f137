#include "runtime/variable_cell.h"

#include <array>
#include <string>

#include "gfx/command.h"
#include "gfx/drawing_kit.h"
#include "gfx/event_slots.h"
#include "gfx/graphics_startup.h"
#include "platform/event_source.h"
#include "platform/graphics_device.h"
#include "runtime/cell_read_host.h"
#include "runtime/node.h"
#include "runtime/node_heap.h"
#include "runtime/tree_view.h"

namespace vetlan {

namespace {

// Colour string positions (1-based) the cell reads.
enum CellColour : std::size_t {
    kFill = 1,           // whole cell, normal value background
    kLightEdge = 2,      // top and left edges
    kDarkEdge = 3,       // right and bottom edges
    kHeaderText = 4,
    kValueBackground = 7,  // current value background (normal or READ)
    kValueText = 8,        // current value text
    kDivider = 12,         // line under the header
    kMarker = 13,
};

// Entries 1..12 of each template, in CellTemplate order.
constexpr std::array<std::array<std::uint8_t, 12>, 5> kTemplates = {{
    {7, 11, 8, 15, 15, 15, 7, 15, 7, 14, 7, 3},  // neutral: grey
    {4, 11, 8, 15, 15, 15, 4, 15, 4, 14, 7, 3},  // Integer: red
    {1, 11, 8, 15, 15, 15, 1, 15, 1, 14, 7, 3},  // Char: blue
    {6, 11, 8, 15, 15, 15, 6, 15, 6, 14, 7, 3},  // Boolean: brown
    {5, 11, 8, 15, 15, 15, 5, 15, 5, 14, 7, 3},  // PTR: magenta
}};

// The enum value is the row index, so a new CellTemplate needs its row at the same place. The rows
// differ only in entries 1, 7 and 9.
std::string templateString(CellTemplate t) {
    const auto& entries = kTemplates[static_cast<std::size_t>(t)];
    return std::string(entries.begin(), entries.end());
}

}  // namespace

VariableCell::VariableCell(WindowContext& context, NodeHeap& heap, int index, std::string_view name, CellType type,
                           Rect bounds_, CellTemplate colourTemplate, CellMeasures measures)
    : GraphWindow(context, true, false, 0, bounds_, "", templateString(colourTemplate)),
      heap_(heap),
      measures_(measures) {
    titleFont = context.setup.cellMetrics;
    textFont = context.setup.cellMetrics;
    cellWidth = 8;
    cellHeight = 8;
    columns = 5;
    rows = 1;
    marginX = 0;
    marginY = 0;
    // Input area of one line by five characters. With textHeight 8 and charWidth 8 it is 40 by 8
    // pixels and starts 15 pixels below the cell's top.
    client = {bounds.x + 4, bounds.y + measures.textHeight + 7, 5 * measures.charWidth, measures.textHeight};
    cursorThickness = 2;
    framePending = false;
    cellIndex = static_cast<std::uint8_t>(index);
    label = std::string(name.substr(0, 4));
    cellType = type;
    // The template string ends at entry 12, so the marker colour has to be set separately.
    setColour(kMarker, markerColourFor(index));
}

int VariableCell::markerColourFor(int index) {
    switch (index) {
        case 8: return 12;   // light red
        case 9: return 14;   // yellow
        case 10: return 9;   // light blue
        case 11: return 0;   // black
        // Cells 1 to 7 end here, and so do the stack's cells, which are built with index 1.
        default: return kOtherMarkerColour;
    }
}

std::string_view VariableCell::typeName(CellType type) {
    switch (type) {
        case CellType::Int: return "int";
        case CellType::Bool: return "bool";
        case CellType::Char: return "char";
        case CellType::Ptr: return "ptr";
        case CellType::None: break;
    }
    // The header is then just label and colon, as in "0:" for the lowest stack cell when empty.
    return "";
}

CellTemplate VariableCell::templateFor(CellType type) {
    switch (type) {
        case CellType::Int: return CellTemplate::integer;
        case CellType::Bool: return CellTemplate::boolean;
        case CellType::Char: return CellTemplate::character;
        case CellType::Ptr: return CellTemplate::pointer;
        case CellType::None: break;
    }
    return CellTemplate::neutral;
}

void VariableCell::setTemplate(CellTemplate colourTemplate) {
    // Read first, because the next line replaces the whole colour string.
    const int marker = colour(kMarker);
    colors = templateString(colourTemplate);
    setColour(kMarker, marker);
}

void VariableCell::declare(std::string_view name, CellType type) {
    label = std::string(name.substr(0, 4));
    cellType = type;
    setTemplate(templateFor(type));
}

// --- Values -----------------------------------------------------------------------

void VariableCell::assign(const CellValue& newValue) {
    // The marker goes off while the cell still holds the old node, because toggleMarker hands the
    // cell to the tree view. drawValue then finds markerShown false and toggles it only for the
    // new value.
    if (markerShown) toggleMarker();
    setValue(newValue);
    drawValue();
}

void VariableCell::setValue(const CellValue& newValue) {
    // hasValue is tested too because `value` can still name a node the cell has given up, as in a
    // popped stack cell.
    if (cellType == CellType::Ptr && hasValue) heap_.release(value.node);
    switch (cellType) {
        case CellType::Int: value = CellValue::ofInt(newValue.scalar); break;
        // Only the low byte is kept: 256 is stored as 0 and shows as false, 258 as 2 and shows as
        // true.
        case CellType::Bool: value = CellValue{newValue.scalar & 0xFF, nullptr}; break;
        case CellType::Char: value = CellValue::ofChar(static_cast<char>(newValue.scalar)); break;
        case CellType::Ptr: value = CellValue::ofPtr(newValue.node); break;
        case CellType::None: value = newValue; break;
    }
    hasValue = true;
    if (cellType == CellType::Ptr) heap_.addRef(value.node);
}

void VariableCell::eraseValue() {
    if (markerShown) toggleMarker();
    ValueLook blank;
    blank.background = static_cast<std::uint8_t>(colour(kValueBackground));
    paintValue(blank);
}

void VariableCell::forget() {
    hasValue = false;
    eraseValue();
}

std::string VariableCell::valueText() const { return valueFacts().text(); }

VariableCell::ValueFacts VariableCell::valueFacts() const {
    ValueFacts facts;
    facts.hasValue = hasValue;
    facts.type = cellType;
    facts.scalar = value.scalar;
    if (cellType != CellType::Ptr || !hasValue) return facts;
    const Node* p = value.node;
    if (!p) return facts;
    if (heap_.isDangling(p)) {
        facts.target = ValueFacts::Target::dangling;
        return facts;
    }
    facts.target = ValueFacts::Target::node;
    facts.placed = p->slot != 0;
    facts.infoSet = p->infoSet;
    facts.info = p->info;
    return facts;
}

std::string VariableCell::ValueFacts::text() const {
    if (!hasValue) return "";
    switch (type) {
        case CellType::Int: return std::to_string(static_cast<std::int16_t>(scalar));
        case CellType::Bool: return scalar != 0 ? "true" : "false";
        case CellType::Char: return std::string(1, static_cast<char>(scalar));
        case CellType::Ptr: {
            if (target == Target::nil) return "nil";
            if (target == Target::dangling) return "!!!";
            std::string text = placed ? "ok:" : "+ ";
            if (infoSet) text += info;
            else text += "new";
            return text;
        }
        case CellType::None: break;
    }
    return "";
}

std::string VariableCell::headerText() const { return label + ":" + std::string(typeName(cellType)); }

// --- Drawing ----------------------------------------------------------------------

void VariableCell::drawCell() {
    if (holdsPaints()) {
        holdFrame();
    } else {
        payOwed();
        paintFrame(frameLook());
    }
    drawValue();
}

// The marker goes off and on around the value as eraseValue and the text
// would have it; the value area lies apart from the bar and the tree, so it is
// painted after both toggles, at once or held.
void VariableCell::drawValue() {
    if (markerShown) toggleMarker();
    const ValueLook look = valueLook();
    const Node* p = pointee();
    if (p && !heap_.isDangling(p)) toggleMarker();
    paintValue(look);
}

// Only the bar waits: the toggle's square beside the node is painted at once,
// in its order with the tree's own paints.
void VariableCell::drawMarkerBar(int colourIndex) {
    if (holdsPaints()) {
        owed_.bar = true;
        owed_.barColour = static_cast<std::uint8_t>(colourIndex);
        listOwing();
        return;
    }
    payOwed();
    paintMarkerBar(colourIndex);
}

void VariableCell::toggleMarker() {
    markerShown = !markerShown;
    // Off is painted in entry 7, which equals the fill colour in every template, so the bar
    // vanishes into the header.
    drawMarkerBar(markerShown ? colour(kMarker) : colour(kValueBackground));
    // The tree view receives the cell with markerShown already flipped.
    if (treeView_) treeView_->toggleNodeMarker(*this);
}

// --- The looks a paint takes, at the moment it is asked for --------------------------

VariableCell::FrameLook VariableCell::frameLook() const {
    auto entry = [this](std::size_t i) { return static_cast<std::uint8_t>(colour(i)); };
    return {entry(kFill), entry(kLightEdge), entry(kDarkEdge), entry(kDivider), entry(kHeaderText), headerText()};
}

VariableCell::ValueLook VariableCell::valueLook() const {
    return {static_cast<std::uint8_t>(colour(kValueBackground)), static_cast<std::uint8_t>(colour(kValueText)), false,
            valueFacts()};
}

// --- Held paints ----------------------------------------------------------------------

// A frame covers its whole cell, header and all, unless the header is wider
// than the cell: what it paints beside the cell stays there under the next
// frame. An owed frame whose header does that is painted before another
// replaces it.
void VariableCell::holdFrame() {
    FrameLook look = frameLook();
    if (owed_.frame && (look.header != owed_.frameLook.header || look.headerColour != owed_.frameLook.headerColour) &&
        headerReachesOut(owed_.frameLook.header))
        payOwed();
    owed_.frame = true;
    owed_.frameLook = std::move(look);
    owed_.bar = false;
    listOwing();
}

// The small font's strokes stay inside each glyph's width, so the header's
// width tells where it paints.
bool VariableCell::headerReachesOut(std::string_view header) const {
    GraphicsDevice& device = context_.device;
    const TextSettings kept = device.getTextSettings();
    context_.kit.applyTextStyle(context_.setup.cellMetrics);
    const int width = device.textWidth(header);
    device.setTextStyle(kept.font, kept.size);
    const int left = (bounds.width - width) / 2 + 2;
    return left < 0 || left + width - 1 > bounds.width;
}

// The value area lies below the header and the marker bar: a later value
// replaces an earlier one whatever was painted around it.
void VariableCell::holdValue(const ValueLook& look) {
    owed_.value = true;
    owed_.valueLook = look;
    listOwing();
}

void VariableCell::listOwing() {
    if (listed_) return;
    listed_ = true;
    paints_->owe(*this);
}

void VariableCell::paintOwed() {
    payOwed();
    listed_ = false;
}

void VariableCell::payOwed() {
    if (!owed_.frame && !owed_.value && !owed_.bar) return;
    PointerHidden hidden(context_.input);
    if (owed_.frame) paintFrame(owed_.frameLook);
    if (owed_.value) paintValueNow(owed_.valueLook);
    if (owed_.bar) paintMarkerBar(owed_.barColour);
    owed_.frame = owed_.value = owed_.bar = false;
}

// --- Paints ------------------------------------------------------------------------------

void VariableCell::paintFrame(const FrameLook& look) {
    PointerHidden hidden(context_.input);
    GraphicsDevice& device = context_.device;
    const int x = bounds.x, y = bounds.y, w = bounds.width, h = bounds.height;
    context_.kit.fillRect(x + 1, y + 1, x + w - 1, y + h - 1, look.fill);
    device.setColor(look.lightEdge);
    device.line(x, y, x + w, y);
    device.line(x, y, x, y + h);
    device.setColor(look.divider);
    device.line(x + 1, y + 12, x + w - 1, y + 12);
    device.setColor(look.darkEdge);
    device.line(x + w, y + 1, x + w, y + h);
    device.line(x + 1, y + h, x + w, y + h);
    context_.kit.applyTextStyle(context_.setup.cellMetrics);
    device.setColor(look.headerColour);
    device.outTextXY((w - device.textWidth(look.header)) / 2 + x + 2, y + 1, look.header);
    context_.kit.restoreDrawingState();
}

void VariableCell::paintValue(const ValueLook& look) {
    if (holdsPaints()) {
        holdValue(look);
        return;
    }
    payOwed();
    paintValueNow(look);
}

void VariableCell::paintValueNow(const ValueLook& look) {
    paintValueArea(look.background);
    if (!look.blank) paintValueText(look);
}

void VariableCell::paintValueArea(int background) {
    PointerHidden hidden(context_.input);
    context_.kit.fillRect(bounds.x + 1, bounds.y + measures_.textHeight + 5, bounds.x + bounds.width - 1,
                          bounds.y + bounds.height - 1, background);
}

void VariableCell::paintValueText(const ValueLook& look) {
    PointerHidden hidden(context_.input);
    GraphicsDevice& device = context_.device;
    context_.kit.applyTextStyle(context_.setup.cellMetrics);
    const std::string text = look.facts.text();
    device.setColor(look.textColour);
    device.outTextXY((bounds.width - device.textWidth(text)) / 2 + bounds.x, bounds.y + measures_.textHeight + 5, text);
    context_.kit.restoreDrawingState();
}

void VariableCell::paintMarkerBar(int colourIndex) {
    context_.kit.fillRect(bounds.x + 2, bounds.y + 2, bounds.x + 4, bounds.y + 10, colourIndex);
}

// --- READ input -------------------------------------------------------------------

bool VariableCell::isCommandEvent(const Event& event, std::uint16_t code) const {
    return event.kind == evCommand && event.code == code;
}

// While READ reads into this cell the shell routes the events here. The input is
// edited in the environment's text font; vertical moves mean nothing on one line.
void VariableCell::handleEvent(Event& event) {
    textFont = context_.setup.textMetrics;
    const bool reading = readHost_ && readHost_->readActive();
    if (!isCommandEvent(event, cmContextHelp)) hideCursor();
    if (event.kind == evCommand) {
        switch (event.code) {
            case cmCursorUp:
            case cmCursorDown:
            case cmPageUp:
            case cmPageDown:
            case cmTextHome:
            // Cleared before the base window's handler runs, so that it does not act on these
            // moves.
            case cmTextEnd: context_.events.clearEvent(event); break;
            default: break;
        }
    }
    GraphWindow::handleEvent(event);
    // Tested again because the base handler may have changed the event.
    if (event.kind == evCommand) {
        bool handled = true;
        switch (event.code) {
            case cmContextHelp:
                if (readHost_) readHost_->openVariableHelp();
                break;
            case cmQuit:
            case cmReset:
            case cmEscape:
                if (readHost_) readHost_->cancelRead();
                break;
            case cmEnter:
                if (readHost_) readHost_->acceptInput();
                break;
            case cmDeleteLine: deleteLine(); break;
            case cmTypeChar: insertChar(static_cast<char>(event.x & 0xFF)); break;
            case cmBackspace: backspace(); break;
            default:
                handled = false;
                if (reading) showCursor();
                break;
        }
        if (handled) context_.events.finishHandling(event);
    }
    // The host is asked afresh, since acceptInput or cancelRead may have ended the read above; the
    // cursor also stays hidden while a dialog is open.
    if (readHost_ && readHost_->readActive() && !readHost_->dialogOpen() && event.kind != evMessage) showCursor();
    // Undoes the font switch made at the top, so the text font applies only while an event is
    // handled.
    textFont = context_.setup.cellMetrics;
}

// After each typed character the whole input is scrolled back into the five
// visible columns with the cursor at its end.
void VariableCell::insertChar(char ch) {
    // The qualified name runs the base insertion; an unqualified call would enter this override
    // again without end.
    GraphWindow::insertChar(ch);
    lineHome();
    lineEnd();
}

}  // namespace vetlan
