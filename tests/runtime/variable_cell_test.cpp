// Variable cells: geometry, colours, the texts they show, the header, the
// declarations, and the READ-time editing hooks.

#include "gfx/command.h"
#include "runtime/cell_read_host.h"
#include "store_fixture.h"

namespace vetlan {
namespace {

// Checks a cell through its bounds, its header and value texts, and the pixels it leaves on the
// device. There is no SetUp here: the cells start undeclared, with ":" as header, and a test that
// needs typed variables calls declareStandard itself. The last test feeds command events straight
// to a cell and watches a stub host for the calls that come out.
class VariableCellTest : public StoreFixture {};

TEST_F(VariableCellTest, ElevenCellsStandInARowUnderTheTitle) {
    const CellMeasures& m = store->variables.measures();
    for (int i = 1; i <= 11; ++i) {
        SCOPED_TRACE(i);
        // The cells are 56 apart and 52 wide, which leaves gaps of 4. Cell 11 starts at 14 + 10 *
        // 56 = 574 and ends at 626, inside a screen 640 wide.
        EXPECT_EQ(cell(i).bounds, (Rect{14 + (i - 1) * 56, 55 + setup.titleMetrics.charHeight, 52, 2 * m.textHeight + 8}));
        EXPECT_EQ(cell(i).headerText(), ":");
        EXPECT_EQ(cell(i).cellIndex, i);
    }
    const VariableCell& last = cell(11);
    EXPECT_LT(last.bounds.y + last.bounds.height, view().slot(1).bounds.y) << "the cells stay above the tree";
}

TEST_F(VariableCellTest, DeclarationGivesNameTypeAndColours) {
    struct Case {
        const char* name;
        CellType type;
        const char* header;
        int fill;
    };
    // "CHARS" has five letters and its header shows four, so a long name is cut to leave room for
    // the type.
    const Case cases[] = {
        {"I", CellType::Int, "I:int", 4},         {"CHARS", CellType::Char, "CHAR:char", 1},
        {"L", CellType::Bool, "L:bool", 6},       {"P", CellType::Ptr, "P:ptr", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // declare returns the number of the cell it took, counted from 1, so a result above 0
        // means success. The four cases take cells one after the other.
        const int i = store->variables.declare(c.name, c.type);
        ASSERT_GT(i, 0);
        EXPECT_EQ(cell(i).headerText(), c.header);
        EXPECT_EQ(pixel(cell(i).bounds.x + 45, cell(i).bounds.y + 16), c.fill) << "the empty value area";
        EXPECT_EQ(cell(i).markerColour(), VariableCell::markerColourFor(i)) << "the template keeps colour 13";
    }
    store->variables.undeclareAll();
    EXPECT_EQ(cell(2).headerText(), ":");
    EXPECT_EQ(pixel(cell(2).bounds.x + 45, cell(2).bounds.y + 16), 7);
    // undeclareAll frees the numbers too: the next declaration starts again at cell 1.
    EXPECT_EQ(store->variables.declare("J", CellType::Int), 1);
}

TEST_F(VariableCellTest, MarkerColoursByCellNumber) {
    // Cells 1 to 7 share colour 10; cells 8 to 11 each have their own, so that pointers to the
    // same node can be told apart in the tree.
    const int expected[] = {10, 10, 10, 10, 10, 10, 10, 12, 14, 9, 0};
    for (int i = 1; i <= 11; ++i) EXPECT_EQ(cell(i).markerColour(), expected[i - 1]) << i;
}

TEST_F(VariableCellTest, ValueTexts) {
    declareStandard();
    Node* unplaced = heap().allocate();  // NEW without a slot
    unplaced->alive = true;
    Node* placed = newInto(S());
    struct Case {
        int cell;
        CellValue value;
        const char* text;
    };
    // An int is shown as a signed 16-bit number: 40000 - 65536 = -25536. A pointer shows "nil",
    // "!!!" for the dangling node, "+ " before a live node without a slot and "ok:" before one
    // that has a slot. The word "new" stands in for the Info until it is set.
    const Case cases[] = {
        {1, CellValue::ofInt(5), "5"},
        {1, CellValue::ofInt(40000), "-25536"},  // the low 16 bits
        {1, CellValue::ofInt(-32768), "-32768"},
        {6, CellValue::ofBool(true), "true"},
        {6, CellValue::ofBool(false), "false"},
        {4, CellValue::ofChar('A'), "A"},
        {8, CellValue::ofPtr(nullptr), "nil"},
        {8, CellValue::ofPtr(heap().danglingNode()), "!!!"},
        {8, CellValue::ofPtr(unplaced), "+ new"},
        {8, CellValue::ofPtr(placed), "ok:new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        cell(c.cell).assign(c.value);
        EXPECT_EQ(cell(c.cell).valueText(), c.text);
    }
    P().assign(CellValue::ofPtr(unplaced));
    // The Info is set after the pointers were assigned, so the texts below are right only if
    // valueText looks at the node each time and does not keep an earlier text.
    heap().setInfo(*unplaced, 'x');
    heap().setInfo(*placed, 'y');
    EXPECT_EQ(P().valueText(), "+ x");
    EXPECT_EQ(S().valueText(), "ok:y");
    P().forget();
    EXPECT_EQ(P().valueText(), "");
}

TEST_F(VariableCellTest, ForgetBlanksTheValueAndItsMarker) {
    declareStandard();
    newInto(Q());
    const Rect b = view().slot(1).bounds;
    // Checks first that Q's marker is there, in colour 14; otherwise the 7 expected after forget
    // would prove nothing.
    ASSERT_EQ(pixel(b.x + 19, b.y + 3), 14);
    Q().forget();
    EXPECT_FALSE(Q().hasValue);
    EXPECT_FALSE(Q().markerShown);
    EXPECT_EQ(pixel(b.x + 19, b.y + 3), 7);
    // The count starts 13 pixels down, below the header, and looks for the text colour 15, so any
    // remainder of the old value would show up.
    EXPECT_EQ(countPixels(Q().bounds.x + 1, Q().bounds.y + 13, Q().bounds.x + 51, Q().bounds.y + Q().bounds.height - 1, 15),
              0);
}

// Answers as if READ were running with no dialog open, and counts the calls the cell makes. It
// changes nothing in the cell, so the input survives Enter and Esc in the test.
class StubReadHost : public CellReadHost {
public:
    bool readActive() const override { return true; }
    bool dialogOpen() const override { return false; }
    void cancelRead() override { ++cancelled; }
    void acceptInput() override { ++accepted; }
    void openVariableHelp() override { ++helped; }
    int cancelled = 0, accepted = 0, helped = 0;
};

// While READ reads into it the cell is a one-line input: vertical moves are
// dropped, typing keeps the end of the input in view, and Enter, Esc and F1 go
// to the READ flow.
TEST_F(VariableCellTest, ReadInputHooks) {
    declareStandard();
    VariableCell& c = cell(1);
    StubReadHost host;
    c.connectReadHost(&host);
    // Returns the kind the event has after handling: evNothing means that the cell consumed it.
    auto command = [&](std::uint16_t code, int x = 0) {
        Event e{evCommand, code, static_cast<std::int16_t>(x), 0};
        c.handleEvent(e);
        return e.kind;
    };
    for (char ch : std::string("1234567")) command(cmTypeChar, ch);
    EXPECT_EQ(c.currentText(), "1234567");
    // Columns count from 1, so after seven characters the cursor stands at column 8. Only five
    // columns are visible, hence the scroll checked next.
    EXPECT_EQ(c.textColumn, 8);
    EXPECT_GT(c.horizontalScroll, 0) << "the end of the input stays in the five columns";
    EXPECT_LE(c.screenColumn, c.columns);
    // The vertical move is consumed although it does nothing, so it cannot travel on to another
    // handler.
    EXPECT_EQ(command(cmCursorUp), evNothing);
    EXPECT_EQ(c.textColumn, 8);
    command(cmBackspace);
    EXPECT_EQ(c.currentText(), "123456");
    command(cmLineHome);
    EXPECT_EQ(c.textColumn, 1);
    EXPECT_EQ(command(cmEnter), evNothing);
    EXPECT_EQ(command(cmEscape), evNothing);
    command(cmContextHelp);
    EXPECT_EQ(host.accepted, 1);
    EXPECT_EQ(host.cancelled, 1);
    EXPECT_EQ(host.helped, 1);
    command(cmDeleteLine);
    EXPECT_EQ(c.currentText(), "");
    EXPECT_EQ(c.textFont.size, setup.cellMetrics.size) << "the cell font is back after each event";
}

}  // namespace
}  // namespace vetlan
