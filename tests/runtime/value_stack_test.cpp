// The stack: capacity, the order of PUSH's checks, POP's type rule, EMPTY.

#include "store_fixture.h"

namespace vetlan {
namespace {

// Drives a ValueStack by moving values between it and the standard variables, which SetUp declares
// once the base fixture is ready. Entries fill the cells from number 1 upwards, and stackTop is
// the number of the next free cell, so an empty stack has stackTop 1. The checks read the returned
// error code first, then the cells, the counts and the pixels left behind.
class ValueStackTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        declareStandard();
    }
    ValueStack& stack() { return store->stack; }
};

// The window's height gives the number of cells, at most ten: the stack window
// of the 640x480 layout holds nine; a window too short for one refuses every PUSH.
TEST_F(ValueStackTest, PushesFillTheStackAndPopEmptiesIt) {
    EXPECT_EQ(stack().stackCapacity, 9);
    struct Case {
        int height, capacity;
    };
    for (const Case c : {Case{400, 10}, Case{280, 9}, Case{20, 0}}) {
        SCOPED_TRACE(c.height);
        Rect area = layout.stack;
        area.height = c.height;
        // A separate stack over the same heap and view, given its own area, so the fixture's stack
        // takes no part in these pushes.
        ValueStack s(context, heap(), view(), area, store->variables.measures());
        ASSERT_EQ(s.stackCapacity, c.capacity);
        if (c.capacity > 0) {
            EXPECT_EQ(s.cell(1).label, "0");
            EXPECT_GT(s.cell(1).bounds.y, s.cell(c.capacity).bounds.y) << "cell 1 at the bottom";
        }
        EXPECT_TRUE(s.isEmpty());
        for (int k = 1; k <= c.capacity; ++k) {
            // The one variable is overwritten before each PUSH, so the countdown below comes out
            // right only if every entry keeps its own copy of the value.
            cell(1).assign(CellValue::ofInt(k));
            ASSERT_EQ(s.push(cell(1)), ecNoError);
            EXPECT_FALSE(s.isEmpty());
        }
        // With capacity 0 the loop above does not run, but cell 1 still holds 9 from the case
        // before, so the refusal cannot come from a missing value. A refused PUSH leaves stackTop
        // alone: 11, 10 and 1 in the three cases.
        EXPECT_EQ(s.push(cell(1)), ecFullStack);
        EXPECT_EQ(s.stackTop, c.capacity + 1);
        for (int k = c.capacity; k >= 1; --k) {
            ASSERT_EQ(s.pop(cell(2)), ecNoError);
            EXPECT_EQ(cell(2).valueText(), std::to_string(k));
        }
        EXPECT_TRUE(s.isEmpty());
        EXPECT_EQ(s.pop(cell(2)), ecSkipStack);
    }
}

TEST_F(ValueStackTest, PushChecksInOrder) {
    EXPECT_EQ(stack().push(P()), ecNoInitial);
    P().assign(CellValue::ofPtr(heap().danglingNode()));
    EXPECT_EQ(stack().push(P()), ecSkipPtr);
    Node* unplaced = heap().allocate();
    // Set by hand so that the node counts as live and the missing slot is the reason for the
    // refusal. The nil pushed afterwards needs no slot.
    unplaced->alive = true;
    P().assign(CellValue::ofPtr(unplaced));
    EXPECT_EQ(stack().push(P()), ecSkipPtr) << "not shown in the tree";
    P().assign(CellValue::ofPtr(nullptr));
    EXPECT_EQ(stack().push(P()), ecNoError);
    EXPECT_FALSE(stack().isEmpty());
}

TEST_F(ValueStackTest, EntryKeepsTypeAndPopIntoAnotherTypeFails) {
    cell(4).assign(CellValue::ofChar('z'));
    ASSERT_EQ(stack().push(cell(4)), ecNoError);
    EXPECT_EQ(stack().cell(1).cellType, CellType::Char);
    EXPECT_EQ(stack().cell(1).valueText(), "z");
    // The entry is a char and cell 1 an int. The refused POP must keep the entry, because the next
    // one takes the same 'z' into cell 5.
    EXPECT_EQ(stack().pop(cell(1)), ecTypeMismatch);
    EXPECT_EQ(stack().stackTop, 2) << "stack unchanged";
    ASSERT_EQ(stack().pop(cell(5)), ecNoError);
    EXPECT_EQ(cell(5).valueText(), "z");
    EXPECT_EQ(stack().cell(1).cellType, CellType::None);
}

// A pushed pointer counts as a reference; POP moves it without counting. Its
// marker stands in the stack cell only.
TEST_F(ValueStackTest, PointerEntryMarksOnlyInsideItsCell) {
    Node* n = newInto(P());
    P().forget();  // hide P's own marker, keep the count
    P().hasValue = true;
    const Rect b = view().slot(1).bounds;
    const auto treeBefore = countPixels(b.x + 13, b.y - 6, b.x + 40, b.y + 12, 7);
    ASSERT_EQ(stack().push(P()), ecNoError);
    EXPECT_EQ(n->refCount, 3);
    const VariableCell& entry = stack().cell(1);
    EXPECT_EQ(entry.valueText(), "ok:new");
    EXPECT_EQ(pixel(entry.bounds.x + 3, entry.bounds.y + 6), 12);
    EXPECT_EQ(countPixels(b.x + 13, b.y - 6, b.x + 40, b.y + 12, 7), treeBefore);
    ASSERT_EQ(stack().pop(Q()), ecNoError);
    // Q now points to the node too, yet the count stays at 3: the entry's reference has passed to
    // Q.
    EXPECT_EQ(n->refCount, 3);
    EXPECT_EQ(Q().value.node, n);
}

TEST_F(ValueStackTest, PopAllEmptiesEveryUsedCell) {
    cell(1).assign(CellValue::ofInt(7));
    for (int k = 0; k < 3; ++k) ASSERT_EQ(stack().push(cell(1)), ecNoError);
    stack().popAll();
    EXPECT_TRUE(stack().isEmpty());
    // An emptied cell loses its type as well as its value, just as after a single POP.
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(stack().cell(k).cellType, CellType::None);
    EXPECT_EQ(pixel(stack().cell(2).bounds.x + 30, stack().cell(2).bounds.y + 16), 7);
}

}  // namespace
}  // namespace vetlan
