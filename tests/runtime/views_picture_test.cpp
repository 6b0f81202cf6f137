// The windows of the store over the desktop at 640x480, written out as pictures
// to look at: the variables window while browsing, the stack with entries, the
// deque window with some disposed elements, and READ in a cell.

#include "gfx/command.h"
#include "platform/png_writer.h"
#include "views_fixture.h"

namespace vetlan {
namespace {

class ViewsPicture : public ViewsFixture {
protected:
    void fillStore() {
        declareStandard();
        cell(1).assign(CellValue::ofInt(123));
        cell(4).assign(CellValue::ofChar('Z'));
        cell(6).assign(CellValue::ofBool(false));
        ASSERT_EQ(heap().createTree("MFTCHPWADKNRUY"), ecNoError);
        Node* root = R().value.node;
        copyPointer(P(), R());
        Q().assign(CellValue::ofPtr(root->rLink));
        heap().setLTag(*root->rLink, 'L');
        for (int k : {1, 4, 6, 8, 10}) ASSERT_EQ(store->stack.push(cell(k)), ecNoError);
        variablesWindow->updateCounters();
    }
};

TEST_F(ViewsPicture, BrowsingWithTheInfoPanel) {
    fillStore();
    variablesWindow->enterNavigation();
    for (std::uint16_t k : {cmCursorRight, cmCursorLeft}) browse(k);  // F, then H
    browse(cmCursorUp);  // back to F: its LTag is shown
    ASSERT_TRUE(writePng(device, "views_browsing.png"));
    ASSERT_TRUE(writeZoom(0, 20, 320, 140, 4, "views_browsing_left.png"));
    ASSERT_TRUE(writeZoom(560, 160, 80, 300, 3, "views_stack.png"));
    EXPECT_EQ(pixel(view().slot(3).bounds.x + 1, view().slot(3).bounds.y + 10), 2);
    EXPECT_EQ(store->stack.stackTop, 6);
}

// The store lays the stack cells out in the window drawn before it: cell 1 at
// the bottom, all of them inside the frame and below the title bar.
TEST_F(ViewsPicture, StackCellsStandInTheStackWindowFromTheBottomUp) {
    const Rect w = stackWindow->bounds;
    const ValueStack& stack = store->stack;
    ASSERT_GT(stack.stackCapacity, 0);
    for (int k = 1; k <= stack.stackCapacity; ++k) {
        SCOPED_TRACE(k);
        const Rect c = stack.cell(k).bounds;
        EXPECT_GE(c.y, w.y + 17);
        EXPECT_LE(c.y + c.height, w.y + w.height);
        EXPECT_GE(c.x, w.x);
        EXPECT_LE(c.x + c.width, w.x + w.width);
        if (k > 1) {
            EXPECT_LT(c.y, stack.cell(k - 1).bounds.y);
        }
        EXPECT_EQ(stack.cell(k).label, std::to_string(k - 1));
    }
}

TEST_F(ViewsPicture, DequeWindowWithDisposedElements) {
    fillStore();
    Node* a = store->allocateNode();
    S().assign(CellValue::ofPtr(a));
    heap().setInfo(*a, 'X');
    for (int i = 0; i < 50; ++i) {
        VariableCell& v = i % 7 == 3 ? S() : i % 2 ? P() : Q();
        ASSERT_EQ(store->deque.insertRight(v), ecNoError);
    }
    store->disposeVariable(S());
    variablesWindow->updateCounters();
    dequeWindows->openDequeWindow();
    ASSERT_TRUE(writePng(device, "views_deque.png"));
    const Rect w = dequeWindows->window()->bounds;
    ASSERT_TRUE(writeZoom(w.x, w.y, 320, w.height, 3, "views_deque_left.png"));
    EXPECT_EQ(variablesWindow->dequeTextShown(), " 50");
}

TEST_F(ViewsPicture, ReadInACell) {
    fillStore();
    readInput->startRead(2);
    for (char ch : std::string_view("-417")) {
        Event e = command(cmTypeChar, ch);
        cell(2).handleEvent(e);
    }
    ASSERT_TRUE(writePng(device, "views_read.png"));
    ASSERT_TRUE(writeZoom(60, 60, 80, 40, 8, "views_read_cell.png"));
    EXPECT_EQ(cell(2).currentText(), "-417");
}

}  // namespace
}  // namespace vetlan
