/*
 * Opens the deque window over a drawn screen and judges it by pixels, by the window's own list of
 * element boxes and by what the stub host recorded. Tests first fill the store's deque through
 * pointer cells, then open the window and send commands straight to its handler. The colours
 * compared are palette numbers: 10 for a box's edge, 9 for the fill of a live node with Info, 2
 * for the other elements, 15 for a letter and 7 for the window's ground.
 */
#include "runtime/deque_window.h"

#include "gfx/command.h"
#include "platform/text_codec.h"
#include "views_fixture.h"

namespace vetlan {
namespace {

class DequeWindowTest : public ViewsFixture {
protected:
    void SetUp() override {
        ViewsFixture::SetUp();
        declareStandard();
    }
    void insertRight(VariableCell& v, int times) {
        for (int i = 0; i < times; ++i) ASSERT_EQ(store->deque.insertRight(v), ecNoError);
    }
    // Returns the event as the handler left it: evNothing if the window used the command, still
    // evCommand if it did not.
    Event press(std::uint16_t code) {
        Event e{evCommand, code, 0, 0};
        dequeWindows->handleEvent(e);
        return e;
    }
    const Rect& bounds() { return dequeWindows->window()->bounds; }
    // A box's fill, away from its letter; its light top-left corner.
    int fillAt(const Rect& b) const { return pixel(b.x + 1, b.y + 11); }
    // Counts colour 15 in the 11 by 11 pixels inside the box's edge; zero means that no letter was
    // drawn.
    int whiteIn(const Rect& b) const {
        int n = 0;
        for (int y = b.y + 1; y < b.y + 12; ++y)
            for (int x = b.x + 1; x < b.x + 12; ++x) n += pixel(x, y) == 15;
        return n;
    }
};

// 640x480: 539 pixels wide, so 38 boxes a row; 100 high, so four rows.
TEST_F(DequeWindowTest, BoxesFillThirtyEightARowInFourRows) {
    Node* a = newInto(P());
    heap().setInfo(*a, 'A');
    // Eight more than the 4 * 38 = 152 boxes that fit, so the title must count elements that get
    // no box.
    insertRight(P(), 160);
    dequeWindows->openDequeWindow();
    ASSERT_TRUE(dequeWindows->dequeWindowOpen());
    const Rect w = bounds();
    EXPECT_EQ(w, (Rect{50, 189, 539, 100}));
    EXPECT_EQ(dequeWindows->window()->title, "Дек (количество элементов 160)"_cp);
    const std::vector<Rect> shown = dequeWindows->window()->elementBoxes();
    ASSERT_EQ(shown.size(), 4u * 38u);
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        // Boxes stand 14 pixels apart across and 15 down. With the window's top at 189 the rows
        // begin at 219, 234, 249 and 264.
        const int y = w.y + 30 + 15 * row;
        EXPECT_EQ(pixel(w.x + 5, y), 10) << "the first box of the row";
        EXPECT_EQ(pixel(w.x + 5 + 37 * 14, y), 10) << "the 38th";
        EXPECT_EQ(pixel(w.x + 5 + 38 * 14, y), 7) << "no 39th";
        EXPECT_EQ(shown[static_cast<std::size_t>(38 * row)].y, y);
    }
    EXPECT_EQ(pixel(w.x + 5, w.y + 90), 7) << "no fifth row";
    EXPECT_EQ(fillAt(shown[0]), 9);
    EXPECT_GT(whiteIn(shown[0]), 0) << "the letter A";
}

TEST_F(DequeWindowTest, DisposedNilAndInfoLessNodesAreGreenWithoutALetter) {
    Node* a = newInto(P());
    heap().setInfo(*a, 'A');
    Node* b = newInto(Q());
    heap().setInfo(*b, 'B');
    newInto(R());  // no Info yet
    S().assign(CellValue::ofPtr(nullptr));
    for (VariableCell* v : {&P(), &Q(), &R(), &S()}) insertRight(*v, 1);
    // The node is freed after its pointer went into the deque, so the window has to recognise an
    // element that went dangling later.
    store->disposeVariable(Q());
    dequeWindows->openDequeWindow();
    const std::vector<Rect> shown = dequeWindows->window()->elementBoxes();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(fillAt(shown[0]), 9);
    EXPECT_GT(whiteIn(shown[0]), 0);
    for (std::size_t k : {1u, 2u, 3u}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(fillAt(shown[k]), 2);
        EXPECT_EQ(whiteIn(shown[k]), 0);
    }
}

TEST_F(DequeWindowTest, EmptyDequeShowsTheCountAndNoBoxes) {
    dequeWindows->openDequeWindow();
    EXPECT_EQ(dequeWindows->window()->title, "Дек (количество элементов 0)"_cp);
    const Rect w = bounds();
    int boxEdges = 0;
    // Starts below the title and stays three pixels off the frame; a first box would have its edge
    // 30 pixels down, inside this area.
    for (int y = w.y + 25; y < w.y + w.height - 3; ++y)
        for (int x = w.x + 3; x < w.x + w.width - 3; ++x) boxEdges += pixel(x, y) == 10;
    EXPECT_EQ(boxEdges, 0);
}

TEST_F(DequeWindowTest, ClosingKeysPutTheScreenBack) {
    newInto(P());
    insertRight(P(), 3);
    const std::vector<std::uint8_t> before = snapshot();
    for (std::uint16_t closing : {cmQuit, cmReset, cmEscape, cmEnter, cmBackToProgram, cmDeque}) {
        SCOPED_TRACE(closing);
        // The window is opened anew for each closing command, and the picture is compared each
        // time, so traces cannot build up unnoticed.
        dequeWindows->openDequeWindow();
        EXPECT_FALSE(host.editorCursorVisible);
        for (std::uint16_t staying : {cmCursorLeft, cmTypeChar, cmDeclarations}) {
            EXPECT_EQ(press(staying).kind, evCommand) << "left for the dispatcher";
            EXPECT_TRUE(dequeWindows->dequeWindowOpen());
        }
        EXPECT_EQ(press(closing).kind, evNothing);
        EXPECT_FALSE(dequeWindows->dequeWindowOpen());
        EXPECT_TRUE(host.editorCursorVisible);
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(DequeWindowTest, HelpKeyKeepsTheWindowOpen) {
    dequeWindows->openDequeWindow();
    EXPECT_EQ(press(cmContextHelp).kind, evNothing);
    ASSERT_EQ(host.helpRequests.size(), 1u);
    EXPECT_EQ(host.helpRequests[0], HelpRequest::warnings);
    EXPECT_TRUE(dequeWindows->dequeWindowOpen());
}

// While the program screen or the tree browsing holds the input the editor's
// cursor is not shown, and opening or closing the window must not show it.
TEST_F(DequeWindowTest, EditorCursorIsLeftAloneWhenAnotherWindowHoldsTheInput) {
    host.editorCursorVisible = false;
    variablesWindow->enterNavigation();
    dequeWindows->openDequeWindow();
    press(cmEscape);
    EXPECT_FALSE(host.editorCursorVisible);
    variablesWindow->leaveNavigation();
    // Hidden again so that the second case starts from the same state, whatever leaving the
    // navigation did to the flag.
    host.editorCursorVisible = false;
    host.focused = true;
    dequeWindows->openDequeWindow();
    press(cmEscape);
    EXPECT_FALSE(host.editorCursorVisible);
}

}  // namespace
}  // namespace vetlan
