// The tree view: the fixed slot layout, the boxes and link figures, the pointer
// markers, and drawing held off while CREATE works.

#include "store_fixture.h"

namespace vetlan {
namespace {

class TreeViewTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        declareStandard();
    }
    // The colour inside the marker square of cell `cellIndex` beside slot s.
    int markerPixel(int s, int cellIndex) {
        auto r = view().markerRect(s, cellIndex);
        return r ? pixel(r->x, r->y) : -1;
    }
};

struct SlotPlace {
    int slot, x, y, hLength, vLength;
};

// The variables window at 640x480 is (5, 41, 630, 131): the tree origin is (9, 95).
TEST_F(TreeViewTest, SlotsStandAtTheFixedLayoutAt640x480) {
    ASSERT_EQ(layout.variables, (Rect{5, 41, 630, 131}));
    const SlotPlace places[] = {
        {1, 313, 95, 145, 6}, {2, 161, 107, 69, 6}, {3, 465, 107, 69, 6}, {4, 85, 119, 31, 6},
        {7, 541, 119, 31, 6}, {8, 47, 131, 12, 6},  {16, 28, 143, 2, 8},  {31, 598, 143, 2, 8},
        {32, 18, 157, 1, 4},  {63, 607, 157, 1, 4},
    };
    for (const SlotPlace& p : places) {
        SCOPED_TRACE(p.slot);
        const TreeSlot& t = view().slot(p.slot);
        EXPECT_EQ(t.bounds, (Rect{p.x, p.y, 12, 12}));
        EXPECT_EQ(t.hLength, p.hLength);
        EXPECT_EQ(t.vLength, p.vLength);
    }
}

TEST_F(TreeViewTest, NewNodeIsAWhiteBoxUntilAFieldIsAssigned) {
    Node* n = newInto(P());
    const Rect b = view().slot(1).bounds;
    EXPECT_EQ(n->slot, 1);
    EXPECT_EQ(pixel(b.x + 2, b.y + 10), 15);
    EXPECT_EQ(pixel(b.x, b.y), 11);
    EXPECT_EQ(pixel(b.x + 12, b.y + 12), 8);
    heap().setInfo(*n, 'A');
    EXPECT_EQ(pixel(b.x + 2, b.y + 10), 9);
    EXPECT_GT(countPixels(b.x + 1, b.y + 1, b.x + 11, b.y + 11, 15), 5) << "the letter";
    EXPECT_EQ(P().valueText(), "ok:A");
}

// A nil link shows an earth sign beside the box, except on the bottom level.
TEST_F(TreeViewTest, NilLinkShowsAnEarthSignAboveTheBottomLevel) {
    Node* n = newInto(P());
    for (int level = 1; level <= 5; ++level) n = newChild(*n, LinkSide::left);
    ASSERT_EQ(n->slot, 32);
    for (int s : {16, 32}) {
        SCOPED_TRACE(s);
        Node* node = view().slot(s).node;
        ASSERT_EQ(heap().setRLink(*node, nullptr), ecNoError);
        const Rect b = view().slot(s).bounds;
        const int blacks = countPixels(b.x + 13, b.y + 6, b.x + 18, b.y + 11, 0);
        EXPECT_EQ(blacks, s < 32 ? 3 + 5 + 5 : 0);
    }
}

TEST_F(TreeViewTest, FourPointersOnTheRootStandRightOfItsBox) {
    ASSERT_EQ(heap().createTree("DBFA"), ecNoError);
    copyPointer(P(), R());
    copyPointer(Q(), R());
    copyPointer(S(), R());
    const Rect b = view().slot(1).bounds;
    const int colours[] = {12, 14, 9, 0};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(countPixels(b.x + 14 + 4 * k, b.y + 2, b.x + 16 + 4 * k, b.y + 4, colours[k]), 9);
        EXPECT_EQ(pixel(b.x + 17 + 4 * k, b.y + 3), 7) << "a gap between the squares";
    }
    const VariableCell& q = Q();
    EXPECT_EQ(pixel(q.bounds.x + 3, q.bounds.y + 6), 14) << "the bar inside the cell";
}

// Linking the root's left child also to its right moves the grandchild from
// slot 4 to slot 6; dropping the left link takes slot 4 away. A marker must
// follow, for the cells with fixed places and for one declared in cell 3.
TEST_F(TreeViewTest, NoMarkerIsLeftBehindWhenALinkMovesASubtree) {
    store->resetStore();
    const char* names[] = {"I", "J", "X", "K", "A", "B", "L", "P", "Q", "R", "S"};
    for (int i = 0; i < 11; ++i) store->variables.declare(names[i], i == 2 || i >= 7 ? CellType::Ptr : CellType::Int);
    for (int markerCell : {8, 3}) {
        SCOPED_TRACE(markerCell);
        store->warnings = false;
        for (int i : {3, 8}) cell(i).assign(CellValue::ofPtr(nullptr));
        Node* root = newInto(Q());
        Node* c = newChild(*root, LinkSide::left);
        Node* g = newChild(*c, LinkSide::left);
        VariableCell& marker = cell(markerCell);
        marker.assign(CellValue::ofPtr(g));
        const int colour = marker.markerColour();
        ASSERT_EQ(markerPixel(4, markerCell), colour);

        ASSERT_EQ(heap().setRLink(*root, c), ecNoError);
        EXPECT_EQ(g->slot, 6) << "the highest of its two places";
        EXPECT_EQ(markerPixel(6, markerCell), colour);
        EXPECT_EQ(markerPixel(4, markerCell), 7);

        ASSERT_EQ(heap().setLLink(*root, nullptr), ecNoError);
        EXPECT_EQ(markerPixel(6, markerCell), colour);
        EXPECT_EQ(markerPixel(4, markerCell), 7);
        EXPECT_EQ(slotInfos(), "?.?..?");
        store->resetStore();
        for (int i = 0; i < 11; ++i)
            store->variables.declare(names[i], i == 2 || i >= 7 ? CellType::Ptr : CellType::Int);
    }
}

// Cells 1..7 have no fixed marker colour and no fixed place: they get light
// green, left of the box on the upper levels, and none between the crowded
// boxes of the bottom level.
TEST_F(TreeViewTest, MarkersOfTheFirstSevenCellsKeepClearOfTheBoxes) {
    EXPECT_EQ(VariableCell::markerColourFor(3), VariableCell::kOtherMarkerColour);
    for (int s = 1; s <= TreeView::kSlotCount; ++s) {
        const Rect box = view().slot(s).bounds;
        for (int i = 1; i <= 11; ++i) {
            auto r = view().markerRect(s, i);
            if (!r) continue;
            const bool apart = r->x + r->width <= box.x || r->x > box.x + box.width || r->y + r->height <= box.y ||
                               r->y > box.y + box.height;
            EXPECT_TRUE(apart) << "cell " << i << " at slot " << s;
        }
    }
    EXPECT_FALSE(view().markerRect(40, 3));
    EXPECT_TRUE(view().markerRect(40, 9));
}

TEST_F(TreeViewTest, ClearedSlotLeavesTheMarkerOnlyInsideTheCell) {
    Node* n = newInto(P());
    const Rect b = view().slot(1).bounds;
    ASSERT_EQ(pixel(b.x + 15, b.y + 3), 12);
    view().clearSlot(1);
    EXPECT_EQ(pixel(b.x + 15, b.y + 3), 7);
    EXPECT_EQ(countPixels(b.x, b.y, b.x + 12, b.y + 12, 7), 13 * 13);
    EXPECT_EQ(n->slot, 0);
    EXPECT_EQ(P().valueText(), "+ new");
    EXPECT_TRUE(P().markerShown);
    EXPECT_EQ(pixel(P().bounds.x + 3, P().bounds.y + 6), 12);
}

TEST_F(TreeViewTest, SlotsAreNotDrawnWhileDrawingIsSuspended) {
    Node* n = newInto(P());
    const auto before = snapshot();
    heap().drawingSuspended = true;
    heap().setInfo(*n, 'Z');
    view().drawSlot(1);
    EXPECT_EQ(snapshot(), before);
    heap().drawingSuspended = false;
    view().drawSlot(1);
    EXPECT_NE(snapshot(), before);
}

TEST_F(TreeViewTest, ShowLaysThePictureOutFromALiveNodeOnly) {
    ASSERT_EQ(heap().createTree("DBFA"), ecNoError);
    Q().assign(CellValue::ofPtr(R().value.node->rLink));  // B
    EXPECT_TRUE(view().showFrom(Q()));
    EXPECT_EQ(slotInfos(), "B.A");
    EXPECT_FALSE(view().showFrom(Q())) << "already shown from slot 1";
    P().assign(CellValue::ofPtr(heap().danglingNode()));
    EXPECT_FALSE(view().showFrom(P()));
    EXPECT_EQ(R().valueText(), "+ D");
    // The tick over slot 1 tells that B has a parent above the picture.
    const Rect b = view().slot(1).bounds;
    EXPECT_EQ(pixel(b.x + 6, b.y - 1), 0);
}

// The fixed layout is six levels deep whatever the window's height: on the
// 82-pixel window of 640x200 the lower levels fall past its frame.
class TreeViewOnEveryScreenTest : public TreeViewTest, public ::testing::WithParamInterface<int> {
protected:
    int videoModeSwitch() const override { return GetParam(); }

    // Every slot of the six levels filled, links down to the bottom level.
    void fillEveryLevel(Node& n, int s) {
        heap().setInfo(n, static_cast<char>('A' + s % 26));
        if (2 * s > TreeView::kSlotCount) return;
        fillEveryLevel(*newChild(n, LinkSide::left), 2 * s);
        fillEveryLevel(*newChild(n, LinkSide::right), 2 * s + 1);
    }
    // The pixels of the screen outside the variables window's inside: its frame
    // and everything around it.
    std::vector<std::uint8_t> outsideWindow() const {
        const Rect& w = layout.variables;
        std::vector<std::uint8_t> out;
        for (int y = 0; y < device.height(); ++y)
            for (int x = 0; x < device.width(); ++x)
                if (x < w.x + 2 || x > w.x + w.width - 2 || y < w.y + 22 || y > w.y + w.height - 2)
                    out.push_back(static_cast<std::uint8_t>(pixel(x, y)));
        return out;
    }
};

TEST_P(TreeViewOnEveryScreenTest, NothingOutsideTheVariablesWindowChanges) {
    const auto before = outsideWindow();
    Node* root = newInto(P());
    fillEveryLevel(*root, 1);
    ASSERT_TRUE(view().slot(63).occupied);
    // Markers on the deepest levels, a dangling link, the browsing highlight.
    Q().assign(CellValue::ofPtr(view().slot(40).node));
    R().assign(CellValue::ofPtr(view().slot(20).node));
    S().assign(CellValue::ofPtr(view().slot(63).node));
    view().slotSetLink(33, LinkSide::left, heap().danglingNode());
    view().highlightSlot(45);
    view().refreshMarkers();
    EXPECT_TRUE(outsideWindow() == before) << "drawn";
    view().clearAllSlots();
    EXPECT_TRUE(outsideWindow() == before) << "erased";
}

INSTANTIATE_TEST_SUITE_P(Screens, TreeViewOnEveryScreenTest, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace vetlan
