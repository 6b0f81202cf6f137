#include "runtime/variables_window.h"

#include "gfx/command.h"
#include "views_fixture.h"

namespace vetlan {
namespace {

class VariablesWindowTest : public ViewsFixture {
protected:
    void SetUp() override {
        ViewsFixture::SetUp();
        declareStandard();
    }
    VariablesWindow& vw() { return *variablesWindow; }
    // The Info of the node in slot s, '.' when the slot is empty.
    char infoAt(int s) {
        const TreeSlot& t = view().slot(s);
        return t.occupied && t.node ? t.node->info : '.';
    }
    char infoUnderCursor() { return infoAt(vw().cursorSlot); }
    void keys(std::string_view script) {
        for (char k : script) {
            switch (k) {
                case '<': browse(cmCursorLeft); break;
                case '>': browse(cmCursorRight); break;
                case '^': browse(cmCursorUp); break;
                case 'v': browse(cmCursorDown); break;
                case 'h': browse(cmLineHome); break;
                default: browse(cmTypeChar, k); break;
            }
        }
    }
    // A point of the window relative to its corner.
    int windowPixel(int dx, int dy) const { return pixel(layout.variables.x + dx, layout.variables.y + dy); }
    int slotFill(int s) { return pixel(view().slot(s).bounds.x + 1, view().slot(s).bounds.y + 10); }
};

// --- The counters ---------------------------------------------------------------

TEST_F(VariablesWindowTest, CounterTextIsRightAlignedInThreeCharacters) {
    EXPECT_EQ(VariablesWindow::counterText(0), "  0");
    EXPECT_EQ(VariablesWindow::counterText(1), "  1");
    EXPECT_EQ(VariablesWindow::counterText(42), " 42");
    EXPECT_EQ(VariablesWindow::counterText(256), "256");
    EXPECT_EQ(VariablesWindow::counterText(999), "999");
    EXPECT_EQ(VariablesWindow::counterText(1000), "***") << "a wider number would run into the text beside it";
}

TEST_F(VariablesWindowTest, CountersShowTheNodesInUseAndTheDequeElements) {
    vw().updateCounters();
    EXPECT_EQ(vw().heapTextShown(), "  0");
    EXPECT_EQ(vw().dequeTextShown(), "  0");
    EXPECT_EQ(windowPixel(130, 17), 1) << "the blue band";
    newInto(P());
    vw().updateCounters();
    EXPECT_EQ(vw().heapTextShown(), "  1") << "the nodes in use, not the free ones";
    ASSERT_EQ(store->deque.insertRight(P()), ecNoError);
    vw().updateCounters();
    EXPECT_EQ(vw().dequeTextShown(), "  1");
    // Both fields now show "  1": the same picture, right-aligned in the third
    // character.
    int whiteInThird = 0;
    for (int dy = 9; dy <= 18; ++dy) {
        for (int dx = 0; dx < 24; ++dx) {
            EXPECT_EQ(windowPixel(170 + dx, dy), windowPixel(274 + dx, dy));
            if (dx < 16) EXPECT_NE(windowPixel(170 + dx, dy), 15) << "blank first two characters";
            else whiteInThird += windowPixel(170 + dx, dy) == 15;
        }
    }
    EXPECT_GT(whiteInThird, 0);
}

// After the first pass only a field whose number changed is painted again.
TEST_F(VariablesWindowTest, CountersRepaintOnlyAChangedField) {
    vw().updateCounters();
    const int y = layout.variables.y + 17;
    const int label = layout.variables.x + 140, heapField = layout.variables.x + 175,
              dequeField = layout.variables.x + 280;
    for (int x : {label, heapField, dequeField}) device.putPixel(x, y, 4);
    vw().updateCounters();
    EXPECT_EQ(pixel(heapField, y), 4) << "nothing changed: nothing drawn";
    newInto(P());
    vw().updateCounters();
    EXPECT_EQ(pixel(heapField, y), 1) << "the heap field is painted again";
    EXPECT_EQ(pixel(label, y), 4) << "the line is not drawn in full again";
    EXPECT_EQ(pixel(dequeField, y), 4) << "the deque field did not change";
}

// --- Browsing -------------------------------------------------------------------

struct BottomLevelCase {
    const char* tree;     // CREATE text: greater characters go left
    const char* keys;     // down to a bottom-level node
    int bottomSlot;       // where those keys end
    char bottomNode;
    const char* lastKey;  // the move past the bottom level
    char newTop;          // the level-1 ancestor, now in slot 1
    int newSlot;          // the node's slot one level higher
    char childShown;      // the child that came into view below it
};

const BottomLevelCase kBottomLevelCases[] = {
    {"ABCDEFG", "<<<<<", 32, 'F', "<", 'B', 16, 'G'},   // under slot 2: s - 16
    {"MABCDEFG", "><<<<", 48, 'E', "<", 'A', 16, 'F'},  // under slot 3: s - 32
    {"GFEDCBA", ">>>>>", 63, 'B', ">", 'F', 31, 'A'},
};

TEST_F(VariablesWindowTest, PastTheBottomLevelThePictureMovesUpOneLevel) {
    for (const BottomLevelCase& c : kBottomLevelCases) {
        SCOPED_TRACE(c.tree);
        store->resetStore();
        declareStandard();
        ASSERT_EQ(heap().createTree(c.tree), ecNoError);
        Node* root = heap().viewRoot;
        vw().enterNavigation();
        keys(c.keys);
        ASSERT_EQ(vw().cursorSlot, c.bottomSlot);
        ASSERT_EQ(infoUnderCursor(), c.bottomNode);
        keys(c.lastKey);
        EXPECT_EQ(infoAt(1), c.newTop);
        EXPECT_EQ(vw().cursorSlot, c.newSlot);
        EXPECT_EQ(infoUnderCursor(), c.bottomNode) << "the cursor stays on the same node";
        const int child = c.lastKey[0] == '<' ? 2 * c.newSlot : 2 * c.newSlot + 1;
        EXPECT_EQ(infoAt(child), c.childShown);
        EXPECT_EQ(heap().viewRoot, root) << "moves do not change the view root";
        vw().leaveNavigation();
    }
}

TEST_F(VariablesWindowTest, MovesAtTheEdgesChangeNothing) {
    ASSERT_EQ(heap().createTree("DBFA"), ecNoError);  // D; F left, B right; A right of B
    vw().enterNavigation();
    const std::vector<std::uint8_t> before = snapshot();
    // Up and Home at the root that has no parent and is its own root, Down at
    // slot 1, "\" without a parent.
    for (std::string_view key : {"^", "v", "h", "\\"}) {
        keys(key);
        EXPECT_EQ(vw().cursorSlot, 1) << key;
        EXPECT_EQ(snapshot(), before) << key;
    }
    keys("<");  // to F, a leaf: nil links both sides
    const std::vector<std::uint8_t> atLeaf = snapshot();
    for (std::string_view key : {"<", ">"}) {
        keys(key);
        EXPECT_EQ(vw().cursorSlot, 2) << key;
        EXPECT_EQ(snapshot(), atLeaf) << key;
    }
}

TEST_F(VariablesWindowTest, UpHomeZoomAndTopmostReRootThePicture) {
    ASSERT_EQ(heap().createTree("ABCDEFG"), ecNoError);  // a left chain, A on top
    vw().enterNavigation();
    keys("<<<<<<");  // past the bottom: B on top, the cursor on F
    ASSERT_EQ(infoAt(1), 'B');
    keys("h");  // F's recorded root
    EXPECT_EQ(infoAt(1), 'A');
    EXPECT_EQ(vw().cursorSlot, 1);
    keys("<<<<<");
    ASSERT_EQ(infoUnderCursor(), 'F');
    keys("v");
    EXPECT_EQ(infoAt(1), 'F');
    EXPECT_EQ(infoAt(2), 'G');
    EXPECT_EQ(vw().cursorSlot, 1);
    keys("^");
    EXPECT_EQ(infoAt(1), 'E');
    EXPECT_EQ(infoAt(2), 'F');
    keys("\\");
    EXPECT_EQ(infoAt(1), 'A');
    EXPECT_EQ(vw().cursorSlot, 1);
}

// Two nodes linked to each other are each other's parent; "\" must come back.
TEST_F(VariablesWindowTest, TopmostStopsOnACycleOfParents) {
    Node* p = newInto(P());
    Node* q = newChild(*p, LinkSide::left);
    ASSERT_EQ(heap().setLink(*q, LinkSide::left, p), ecNoError);
    ASSERT_EQ(p->parent, q);
    ASSERT_EQ(q->parent, p);
    vw().enterNavigation();
    ASSERT_EQ(view().slot(1).node, p);
    keys("\\");
    EXPECT_EQ(view().slot(1).node, q) << "the last node before the walk comes back to P";
    keys("\\");
    EXPECT_EQ(view().slot(1).node, p);

    Node* s = newInto(S());
    ASSERT_EQ(heap().setLink(*s, LinkSide::right, s), ecNoError);
    ASSERT_EQ(s->parent, s);
    keys("s\\");
    EXPECT_EQ(view().slot(1).node, s);
    EXPECT_EQ(view().slot(3).node, s) << "its own right child";
}

// A parent that was disposed is no node to lay the picture out from.
TEST_F(VariablesWindowTest, UpAndTopmostStopBelowADisposedParent) {
    Node* p = newInto(P());
    Node* c = newChild(*p, LinkSide::left);
    Q().assign(CellValue::ofPtr(c));
    vw().enterNavigation();
    keys("<v");  // the child on top
    ASSERT_EQ(view().slot(1).node, c);
    store->disposeVariable(P());
    ASSERT_FALSE(heap().isLive(c->parent));
    keys("^");
    EXPECT_EQ(view().slot(1).node, c);
    keys("\\");
    EXPECT_EQ(view().slot(1).node, c);
}

TEST_F(VariablesWindowTest, LettersPickCellsEightToElevenWhateverTheirNames) {
    store->resetStore();
    for (const char* name : {"N1", "N2", "N3", "N4", "N5", "N6", "N7"}) store->variables.declare(name, CellType::Int);
    store->variables.declare("ROOT", CellType::Ptr);  // cell 8
    store->variables.declare("LEAF", CellType::Ptr);  // cell 9
    store->variables.declare("K", CellType::Int);     // cell 10: no node to show
    Node* a = newInto(cell(8));
    Node* b = newInto(cell(9));
    ASSERT_EQ(heap().viewRoot, a);
    vw().enterNavigation();
    keys("<");
    keys("q");
    EXPECT_EQ(view().slot(1).node, b);
    EXPECT_EQ(heap().viewRoot, b);
    EXPECT_EQ(vw().cursorSlot, 1);
    keys("P");
    EXPECT_EQ(view().slot(1).node, a);
    for (std::string_view key : {"r", "s"}) {
        keys(key);
        EXPECT_EQ(heap().viewRoot, a) << key;
    }
}

TEST_F(VariablesWindowTest, InfoPanelAndHighlightFollowTheCursor) {
    ASSERT_EQ(heap().createTree("DBFA"), ecNoError);
    const auto [x1, y1, x2, y2] = vw().infoPanel;
    EXPECT_EQ(pixel(x1 + 10, y2 - 3), 7);
    vw().enterNavigation();
    EXPECT_FALSE(host.editorCursorVisible);
    EXPECT_TRUE(vw().treeNavigationActive());
    EXPECT_EQ(pixel(x1 + 30, y2 - 1), 9) << "the panel's light blue";
    EXPECT_EQ(pixel(x1 + 37, y2 - 2), 11) << "the divider of the tags";
    EXPECT_EQ(pixel(x2, y1 + 5), 8) << "the dark right edge";
    EXPECT_EQ(slotFill(1), 2) << "the cursor's slot is green";
    keys(">");
    EXPECT_EQ(slotFill(1), 9);
    EXPECT_EQ(slotFill(3), 2);
    EXPECT_EQ(vw().highlightedSlot, 3);
    browse(cmEscape);
    EXPECT_FALSE(vw().treeNavigationActive());
    EXPECT_TRUE(host.editorCursorVisible);
    EXPECT_EQ(slotFill(3), 9);
    EXPECT_EQ(pixel(x1 + 30, y2 - 1), 7);
    EXPECT_EQ(vw().highlightedSlot, 0);
}

TEST_F(VariablesWindowTest, EmptyTreeLeavesThePanelEmpty) {
    vw().enterNavigation();
    for (std::string_view key : {"<", ">", "^", "v", "h", "\\", "p"}) keys(key);
    EXPECT_EQ(vw().cursorSlot, 1);
    EXPECT_EQ(vw().highlightedSlot, 0);
    const auto [x1, y1, x2, y2] = vw().infoPanel;
    EXPECT_EQ(pixel(x1 + 30, y2 - 1), 9);
    EXPECT_EQ(pixel(x1 + 3, y1 + 16), 9) << "no tags written";
}

TEST_F(VariablesWindowTest, KeysOfTheCommandTable) {
    for (std::uint16_t leaving : {cmQuit, cmGoToLine, cmTabulate, cmEscape, cmEnter, cmBackToProgram, cmTree}) {
        vw().enterNavigation();
        EXPECT_EQ(browse(leaving).kind, evNothing) << leaving;
        EXPECT_FALSE(vw().treeNavigationActive()) << leaving;
    }
    vw().enterNavigation();
    EXPECT_EQ(browse(cmContextHelp).kind, evNothing);
    ASSERT_EQ(host.helpRequests.size(), 1u);
    EXPECT_EQ(host.helpRequests[0], HelpRequest::treeBrowsing);
    browse(cmDeclarations);
    EXPECT_EQ(host.declarations, 1);
    for (std::uint16_t forwarded : {cmNew, cmOpen, cmSave, cmPrint, cmReset}) EXPECT_EQ(browse(forwarded).kind, evNothing);
    EXPECT_EQ(host.forwarded, (std::vector<std::uint16_t>{cmNew, cmOpen, cmSave, cmPrint, cmReset}));
    EXPECT_TRUE(vw().treeNavigationActive());
    const Event other = browse(cmTextEnd);
    EXPECT_EQ(other.kind, evCommand) << "not a browsing key: left as it is";
    // A message posted while a key is handled comes back in its place.
    events.postErrorEvent(ecLowMemory);
    const Event replaced = browse(cmCursorUp);
    EXPECT_EQ(replaced.kind, evMessage);
    EXPECT_EQ(replaced.code, ecLowMemory);
}

}  // namespace
}  // namespace vetlan
