// The node pool: CREATE, disposal, link assignment with its warning, reference
// counts, a full heap and structures with cycles.

#include <functional>

#include "store_fixture.h"

namespace vetlan {
namespace {

// Exercises the pool of 256 nodes that NEW, CREATE, DISPOSE and link assignments share, mostly
// through the pointer cells P, Q, R and S. A live node's count holds one reference for its
// allocation, to which pointer cells and assigned links add theirs, so it stays in use until it is
// disposed of. Results are read as cell texts (ok with the Info, nil, or !!! for a dangling
// pointer) and as slotInfos, which writes the tree picture slot by slot with a dot for an empty
// one.
class NodeHeapTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        declareStandard();
    }
};

// Greater characters go left, smaller and equal ones right.
TEST_F(NodeHeapTest, CreateBuildsTheMirroredSearchTreeAndNamesItInCell10) {
    // D becomes the root at slot 1. B is smaller and goes right to 3, F is greater and goes left
    // to 2, and A goes right twice to 7, which leaves slots 4 to 6 empty.
    ASSERT_EQ(heap().createTree("DBFA"), ecNoError);
    EXPECT_EQ(slotInfos(), "DFB...A");
    Node* root = R().value.node;
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->info, 'D');
    EXPECT_EQ(root->lLink->info, 'F');
    EXPECT_EQ(root->rLink->info, 'B');
    EXPECT_EQ(root->rLink->rLink->info, 'A');
    EXPECT_EQ(root->rLink->rLink->parent, root->rLink);
    EXPECT_EQ(root->refCount, 2) << "one for the allocation, one for R";
    EXPECT_EQ(root->rLink->refCount, 1) << "CREATE's links are not counted";
    EXPECT_EQ(heap().createdRoot, root);
    EXPECT_EQ(R().valueText(), "ok:D");
    EXPECT_EQ(inUse(), 4);
}

TEST_F(NodeHeapTest, EqualCharactersGoRight) {
    ASSERT_EQ(heap().createTree("BBB"), ecNoError);
    EXPECT_EQ(slotInfos(), "B.B...B") << "slots 1, 3, 7";
}

TEST_F(NodeHeapTest, SecondCreateDisposesTheFirstAndItsPointersDangle) {
    ASSERT_EQ(heap().createTree("DBFA"), ecNoError);
    Node* first = R().value.node;
    copyPointer(P(), R());
    // Q names a node two levels down, so the test sees that the whole first tree goes, not just
    // its root.
    Q().assign(CellValue::ofPtr(first->rLink->rLink));  // A
    ASSERT_EQ(heap().createTree("XY"), ecNoError);
    EXPECT_EQ(P().valueText(), "!!!");
    EXPECT_EQ(Q().valueText(), "!!!");
    EXPECT_EQ(R().valueText(), "ok:X");
    EXPECT_EQ(inUse(), 2);
    EXPECT_EQ(slotInfos(), "XY");
}

// The text must be shorter than the number of free nodes; a refused text
// allocates nothing.
TEST_F(NodeHeapTest, CreateAcceptsOneCharacterFewerThanTheFreeNodes) {
    newInto(P());
    ASSERT_EQ(heap().freeCount(), 255);
    // With 255 nodes free, 255 characters are refused and 254 accepted, which leaves one node free
    // in the end.
    EXPECT_EQ(heap().createTree(std::string(255, 'a')), ecTooManyPtr);
    EXPECT_EQ(inUse(), 1);
    EXPECT_EQ(heap().createTree(std::string(254, 'a')), ecNoError);
    EXPECT_EQ(inUse(), 255);
}

TEST_F(NodeHeapTest, CreateInsertsIntoTheTreeNewMadeWhenThereIsNoEarlierCreate) {
    Node* n = newInto(P());
    heap().setInfo(*n, 'M');
    // M from NEW serves as the root: Z is greater and takes slot 2, A is smaller and takes slot 3,
    // and R is set to M's node rather than to a new one.
    ASSERT_EQ(heap().createTree("ZA"), ecNoError);
    EXPECT_EQ(slotInfos(), "MZA");
    EXPECT_EQ(R().value.node, n);
    EXPECT_TRUE(n->lLinkSet) << "the link CREATE made is shown as a line";
}

TEST_F(NodeHeapTest, DisposeMakesEveryPointerToTheNodeDangleAndFreesIt) {
    Node* n = newInto(P());
    copyPointer(Q(), P());
    // Taken while the node is live, because indexOf gives a negative number once it is freed.
    const int index = heap().indexOf(n);
    store->disposeVariable(P());
    EXPECT_EQ(P().valueText(), "!!!");
    EXPECT_EQ(Q().valueText(), "!!!");
    EXPECT_LT(heap().indexOf(n), 0);
    EXPECT_EQ(heap().freeCount(), 256);
    EXPECT_FALSE(view().slot(1).occupied);
    EXPECT_EQ(newInto(S()), &heap().node(index)) << "the entry is handed out again";
}

TEST_F(NodeHeapTest, DisposedChildLeavesItsParentADanglingStub) {
    Node* parent = newInto(P());
    Node* child = newChild(*parent, LinkSide::left);
    ASSERT_EQ(child->slot, 2);
    Q().assign(CellValue::ofPtr(child));
    store->disposeVariable(Q());
    EXPECT_TRUE(heap().isDangling(parent->lLink));
    EXPECT_FALSE(view().slot(2).occupied);
    // The line toward the child becomes a stub of 17 pixels, no longer bending down.
    const Rect b = view().slot(1).bounds;
    EXPECT_EQ(countPixels(b.x - 17, b.y + 6, b.x - 1, b.y + 6, 0), 17);
    EXPECT_EQ(pixel(b.x - 18, b.y + 6), 7);
    // The line used to turn down 146 pixels left of the box; nothing of that part may remain.
    EXPECT_EQ(countPixels(b.x - 146, b.y + 7, b.x - 146, b.y + 11, 0), 0);
}

// A parent whose link has moved on keeps that link when the child is disposed.
TEST_F(NodeHeapTest, DisposeTouchesOnlyLinksThatNameTheNode) {
    store->warnings = false;
    Node* parent = newInto(P());
    Node* child = newChild(*parent, LinkSide::left);
    Q().assign(CellValue::ofPtr(child));
    Node* other = newInto(S());
    ASSERT_EQ(heap().setRLink(*parent, other), ecNoError);
    ASSERT_EQ(heap().setLLink(*parent, nullptr), ecNoError);
    // The parent field outlives the link. Disposal therefore has to compare the parent's links
    // with the node; going by this field alone would spoil the link to `other` or the nil one.
    ASSERT_EQ(child->parent, parent);
    store->disposeVariable(Q());
    EXPECT_EQ(parent->rLink, other);
    EXPECT_EQ(parent->lLink, nullptr);
}

TEST_F(NodeHeapTest, DisposeOfNilOrADanglingPointerChangesNothing) {
    Node* n = newInto(P());
    // Gives the node a nil link that a careless search for links equal to the disposed pointer
    // would match.
    ASSERT_EQ(heap().setLLink(*n, nullptr), ecNoError);
    Node* nil = nullptr;
    heap().dispose(nil);
    EXPECT_EQ(n->lLink, nullptr) << "nil links must not turn dangling";
    Node* dangling = heap().danglingNode();
    heap().dispose(dangling);
    EXPECT_EQ(inUse(), 1);
}

// Overwriting a link that holds a node's last counted reference would lose the
// node; with the warnings on that is refused.
TEST_F(NodeHeapTest, LinkInitGuardsTheLastReferenceWhenWarningsAreOn) {
    for (bool warningsOn : {true, false}) {
        SCOPED_TRACE(warningsOn);
        store->resetStore();
        declareStandard();
        store->warnings = warningsOn;
        ASSERT_EQ(heap().createTree("DB"), ecNoError);
        Node* root = R().value.node;
        // CREATE does not count its links, so B has only the allocation's reference, count 1, and
        // clearing this link would leave nothing that leads to it.
        Node* b = root->rLink;
        const ErrorCode result = heap().setRLink(*root, nullptr);
        EXPECT_EQ(result, warningsOn ? ecLinkInit : ecNoError);
        EXPECT_EQ(root->rLink, warningsOn ? b : nullptr);
        // With the warnings off B vanishes from the picture but still occupies its pool entry.
        EXPECT_EQ(slotInfos(), warningsOn ? "D.B" : "D");
        EXPECT_TRUE(heap().isLive(b)) << "a node is freed only by DISPOSE";
    }
}

TEST_F(NodeHeapTest, LinkOverACountedNodeIsAllowedWithWarningsOn) {
    Node* parent = newInto(P());
    Node* child = newChild(*parent, LinkSide::right);
    // Unlike CREATE's links this one is counted: one for the allocation and one for the link. That
    // is why the assignment below is accepted where the same one after CREATE is refused.
    EXPECT_EQ(child->refCount, 2);
    EXPECT_EQ(heap().setRLink(*parent, nullptr), ecNoError);
    EXPECT_EQ(child->refCount, 1);
}

TEST_F(NodeHeapTest, NodeStaysInUseAfterItsOnlyPointerIsCleared) {
    Node* n = newInto(P());
    EXPECT_EQ(n->refCount, 2);
    P().assign(CellValue::ofPtr(nullptr));
    // The allocation's own reference remains, so clearing the last pointer loses the node without
    // freeing it.
    EXPECT_EQ(n->refCount, 1);
    EXPECT_EQ(inUse(), 1);
    EXPECT_EQ(P().valueText(), "nil");
}

TEST_F(NodeHeapTest, FirstNewBecomesTheViewRootAndAFullHeapGivesNoNode) {
    EXPECT_EQ(heap().viewRoot, nullptr);
    Node* first = newInto(P());
    EXPECT_EQ(heap().viewRoot, first);
    // Starts at 1 because `first` already took an entry; 255 more fill the pool.
    for (int i = 1; i < NodeHeap::kNodeCount; ++i) ASSERT_NE(store->allocateNode(), nullptr);
    EXPECT_EQ(heap().freeCount(), 0);
    // Slots count from 1, so 0 means that none is free.
    EXPECT_EQ(view().firstFreeSlot(), 0);
    EXPECT_EQ(store->allocateNode(), nullptr);
    EXPECT_EQ(heap().allocate(), nullptr);
}

// P^.LLINK := P, and two nodes that link to each other: placing, CREATE,
// disposal and the reset all end.
TEST_F(NodeHeapTest, CyclesMadeByAProgramNeverHang) {
    store->warnings = false;
    Node* a = newInto(P());
    ASSERT_EQ(heap().setLLink(*a, a), ecNoError);
    // A node without Info is written as a question mark. The self-link is followed left from slot
    // 1 to 2, 4, 8, 16 and 32, where the depth of the picture ends the walk.
    EXPECT_EQ(slotInfos(), "??.?...?.......?...............?") << "placed down the left edge, six levels";
    Node* b = newInto(Q());
    ASSERT_EQ(heap().setRLink(*a, b), ecNoError);
    ASSERT_EQ(heap().setRLink(*b, a), ecNoError);

    ASSERT_EQ(heap().createTree("KC"), ecNoError);
    Node* root = R().value.node;
    EXPECT_EQ(root->info, 'K') << "CREATE builds beside the cyclic structure";
    EXPECT_EQ(slotInfos(), "K.C");
    EXPECT_EQ(inUse(), 4);

    // disposeSubtree sets the pointer it is given to nil, so it gets a copy and `a` can still be
    // asked about below.
    Node* ref = a;
    heap().disposeSubtree(ref);
    EXPECT_EQ(ref, nullptr);
    EXPECT_FALSE(heap().isLive(a));
    EXPECT_FALSE(heap().isLive(b));
    EXPECT_EQ(P().valueText(), "!!!");
    EXPECT_EQ(Q().valueText(), "!!!");
    // The walk from a meets a again and also b, and must free each once: of the four nodes, K and
    // C remain.
    EXPECT_EQ(inUse(), 2);

    Node* c = newInto(S());
    ASSERT_EQ(heap().setLLink(*c, c), ecNoError);
    // K's tree is no longer named here, yet the count below must be 0, so the reset has to free
    // more than the tree this pointer names.
    heap().createdRoot = c;  // as if CREATE had made it
    store->resetStore();
    EXPECT_EQ(inUse(), 0);
}

TEST_F(NodeHeapTest, ResetReturnsTheStoreToItsStart) {
    ASSERT_EQ(heap().createTree("DBFA"), ecNoError);
    copyPointer(P(), R());
    ASSERT_EQ(store->stack.push(P()), ecNoError);
    ASSERT_EQ(store->deque.insertLeft(P()), ecNoError);
    store->resetStore();
    EXPECT_EQ(inUse(), 0);
    EXPECT_EQ(heap().viewRoot, nullptr);
    EXPECT_EQ(heap().createdRoot, nullptr);
    EXPECT_EQ(slotInfos(), "");
    EXPECT_TRUE(store->stack.isEmpty());
    EXPECT_TRUE(store->deque.isEmpty());
    // The reset also undoes the declarations, so a test that goes on afterwards has to call
    // declareStandard again.
    EXPECT_EQ(store->variables.nextCell(), 1);
    for (int i = 1; i <= 11; ++i) {
        EXPECT_EQ(cell(i).cellType, CellType::None);
        EXPECT_FALSE(cell(i).hasValue);
    }
}

// The free count is kept as nodes are taken and given back, so it must always
// be what a walk over the pool finds.
TEST_F(NodeHeapTest, TheFreeCountFollowsEveryWayNodesComeAndGo) {
    // An entry is free exactly when its reference count is 0, and the kept number is measured
    // against that.
    auto walked = [&] {
        int free = 0;
        for (int i = 0; i < NodeHeap::kNodeCount; ++i) free += heap().node(i).refCount == 0 ? 1 : 0;
        return free;
    };
    // The steps share one heap, each starting where the last ended. Two NEWs leave 254 free and
    // DISPOSE makes it 255; the second DISPOSE finds P dangling and must not add one again.
    const struct {
        const char* what;
        std::function<void()> step;
    } steps[] = {
        {"NEW", [&] { newInto(P()); newInto(Q()); }},
        {"DISPOSE", [&] { heap().dispose(P().value.node); }},
        {"DISPOSE of a dangling pointer", [&] { heap().dispose(P().value.node); }},
        {"CREATE", [&] { ASSERT_EQ(heap().createTree("DBFA"), ecNoError); }},
        {"a second CREATE", [&] { ASSERT_EQ(heap().createTree("XYZ"), ecNoError); }},
        {"a refused CREATE", [&] { EXPECT_EQ(heap().createTree(std::string(300, 'a')), ecTooManyPtr); }},
        {"a whole subtree", [&] { heap().disposeSubtree(R().value.node); }},
        {"the reset", [&] { heap().resetAllNodes(); }},
    };
    for (const auto& s : steps) {
        s.step();
        EXPECT_EQ(heap().freeCount(), walked()) << s.what;
    }
    EXPECT_EQ(heap().freeCount(), NodeHeap::kNodeCount);
}

}  // namespace
}  // namespace vetlan
