// The heap check over a store: the roots it starts from (variables, stack
// entries, deque elements), the names of its findings, the box's short lines,
// and random links over the whole pool, which it must survive unchanged.

#include <random>

#include "runtime/heap_check.h"
#include "store_fixture.h"

namespace vetlan {
namespace {

// Builds small heaps, runs a HeapCheck over the store and compares its findings: lost nodes, nodes
// with several links, cycles and dangling places. A check gathers its findings when it is
// constructed, so a new one is made after the heap changes. Findings name a node by its Info and
// its slot in the tree picture, where the root is 1 and the children of slot k are 2k and 2k + 1.
// The last test compares the lost nodes with a slower search of its own.
class HeapCheckTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        declareStandard();
    }
    // NEW(v); v^.INFO := info.
    Node* newNamed(VariableCell& v, char info) {
        Node* n = newInto(v);
        heap().setInfo(*n, info);
        return n;
    }
    std::vector<std::string> lostNames(const HeapCheck& check) {
        std::vector<std::string> names;
        for (const HeapCheckNode& n : check.lost) names.push_back(n.name());
        return names;
    }
};

TEST_F(HeapCheckTest, StackEntriesAndDequeElementsAreRootsAndNameTheirDanglingPlaces) {
    Node* a = newNamed(P(), 'A');
    Node* b = newChild(*a, LinkSide::left);
    heap().setInfo(*b, 'B');
    Node* c = newNamed(Q(), 'C');
    Node* d = newNamed(R(), 'D');
    ASSERT_EQ(store->stack.push(Q()), ecNoError);  // C on the stack
    ASSERT_EQ(store->deque.insertRight(R()), ecNoError);  // D in the deque
    // With Q and R nil, only the stack leads to C and only the deque to D; a check that started
    // from variables alone would call both lost.
    Q().assign(CellValue::ofPtr(nullptr));
    R().assign(CellValue::ofPtr(nullptr));
    EXPECT_TRUE(HeapCheck(*store).clean()) << "C is held by the stack, D by the deque";

    // DISPOSE(P^.LLINK): the parent's link, and no variable, names the freed node.
    store->disposeNode(b);
    // DISPOSE of D through S: S and the deque's element still name it.
    S().assign(CellValue::ofPtr(d));
    // Frees D while two places name it, so one disposal gives two dangling findings.
    store->disposeVariable(S());
    store->stack.popAll();  // the stack forgets C without a count: C is lost
    const HeapCheck check(*store);
    // The order is part of the result: variables first, then deque elements numbered from 1, then
    // links inside the heap.
    EXPECT_EQ(check.dangling, (std::vector<std::string>{"S", std::string("дек 1"_cp), "A[1]^.LLINK"}));
    // A slot needs no link from the root: C came from a plain NEW and still has slot 3.
    EXPECT_EQ(lostNames(check), (std::vector<std::string>{"C[3]"}));
    EXPECT_EQ(check.lost[0].index, heap().indexOf(c));
}

TEST_F(HeapCheckTest, NamesGiveInfoAndTheSlotNearestTheRoot) {
    Node* a = newNamed(P(), 'A');
    Node* b = newChild(*a, LinkSide::left);  // no Info
    Node* c = newChild(*a, LinkSide::right);
    // A space would not be seen in a name, so it is given by its code, #32; a node without Info is
    // called new.
    heap().setInfo(*c, ' ');
    // b's right link back to the root: the picture shows A again at slot 5.
    ASSERT_EQ(heap().setLink(*b, LinkSide::right, a), ecNoError);
    const HeapCheck check(*store);
    ASSERT_EQ(check.cycles.size(), 1u);
    std::vector<std::string> names;
    for (const HeapCheckNode& n : check.cycles[0]) names.push_back(n.name());
    // A is drawn at slot 1 and again at 2 * 2 + 1 = 5, and the name takes the smaller slot. The
    // cycle lists A once; only the printed line repeats it at the end.
    EXPECT_EQ(names, (std::vector<std::string>{"A[1]", "new[2]"}));
    EXPECT_EQ(check.findingLines(), (std::vector<std::string>{std::string("Цикл: A[1] -> new[2] -> A[1]"_cp)}));

    // Every node still has a link leading to it, A's from b, yet no root reaches them. Being lost
    // is a matter of reachability, not of having no links.
    P().assign(CellValue::ofPtr(nullptr));
    EXPECT_EQ(lostNames(HeapCheck(*store)), (std::vector<std::string>{"A[1]", "new[2]", "#32[3]"}));
}

TEST_F(HeapCheckTest, SharedNodesCountEveryLinkAndTheWordsAgree) {
    const struct {
        int links;
        const char* line;
    } cases[] = {
        {2, "Узел X[1]: две ссылки"}, {4, "Узел X[1]: четыре ссылки"}, {5, "Узел X[1]: 5 ссылок"},
        {11, "Узел X[1]: 11 ссылок"}, {21, "Узел X[1]: 21 ссылка"},    {22, "Узел X[1]: 22 ссылки"},
    };
    // The noun follows the Russian number rule: 21 takes the singular, 22 the same form as 2, but
    // 11 the same form as 5. In these cases 2 and 4 are spelled out and the larger numbers are
    // digits.
    for (const auto& c : cases) {
        store->resetStore();
        declareStandard();
        Node* x = newNamed(P(), 'X');
        // Owners hang off a chain of right links; every left link names X.
        Node* owner = newInto(Q());
        // Each owner gives X one left link, and a further owner is added only while links remain
        // to be made. P also points to X but is a variable, so it must not raise the number: two
        // owners give 2, not 3.
        for (int i = 0; i < c.links; ++i) {
            ASSERT_EQ(heap().setLink(*owner, LinkSide::left, x), ecNoError);
            if (i + 1 < c.links) owner = newChild(*owner, LinkSide::right);
        }
        const HeapCheck check(*store);
        ASSERT_EQ(check.shared.size(), 1u) << c.links;
        EXPECT_EQ(check.shared[0].links, c.links);
        EXPECT_EQ(check.findingLines(), (std::vector<std::string>{utf8ToCp866(c.line)}));
    }
}

TEST_F(HeapCheckTest, TheBoxSaysWhatIsCleanAndKeepsLongFindingsShort) {
    newNamed(P(), 'A');
    EXPECT_EQ(cp866ToUtf8(HeapCheck(*store).boxText()),
              "Нет потерянных узлов\rНет узлов с двумя ссылками\rНет циклов\rНет висячих указателей");

    // Forty lost nodes, five shared ones and five self-loops.
    store->resetStore();
    declareStandard();
    // Each NEW overwrites P, so of the 40 nodes only the last keeps a root and 39 are lost.
    for (int i = 0; i < 40; ++i) newNamed(P(), static_cast<char>('a' + i % 26));
    for (int i = 0; i < 5; ++i) {
        Node& n = heap().node(i);
        // Both links of a node now lead to itself. That makes it shared and a cycle at once, and
        // it stays lost, because a node's own link is no root.
        n.lLink = n.rLink = &n;
    }
    const HeapCheck check(*store);
    EXPECT_EQ(check.lost.size(), 39u);
    EXPECT_EQ(check.shared.size(), 5u);
    EXPECT_EQ(check.cycles.size(), 5u) << "one per node: its two links make one cycle";
    std::string text = check.boxText();
    std::vector<std::string> lines;
    // Lines are parted by a carriage return with none at the end, so the last piece runs to the
    // end of the text and setting `at` to npos stops the loop.
    for (std::size_t at = 0; at != std::string::npos;) {
        const std::size_t end = text.find('\r', at);
        lines.push_back(text.substr(at, end == std::string::npos ? end : end - at));
        at = end == std::string::npos ? end : end + 1;
    }
    for (const std::string& line : lines) EXPECT_LE(line.size(), 52u) << cp866ToUtf8(line);
    // One line for the lost nodes, two shared nodes and a line for the other 3, two cycles and a
    // line for the other 3, one for no dangling pointers: 1 + 3 + 3 + 1 = 8.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_TRUE(cp866ToUtf8(lines[0]).starts_with("Потеряны узлы: a[1], b[2], ")) << cp866ToUtf8(lines[0]);
    EXPECT_TRUE(cp866ToUtf8(lines[0]).ends_with(", ... (39)")) << cp866ToUtf8(lines[0]);
    EXPECT_EQ(cp866ToUtf8(lines[3]), "Ещё узлов с двумя ссылками: 3");
    EXPECT_EQ(cp866ToUtf8(lines[6]), "Ещё циклов: 3");
    EXPECT_EQ(cp866ToUtf8(lines[7]), "Нет висячих указателей");
    // Standard error gets every finding whole.
    EXPECT_EQ(check.findingLines().size(), 1u + 5u + 5u);
}

TEST_F(HeapCheckTest, ALongCycleIsNamedByItsLengthInTheBox) {
    Node* first = newNamed(P(), 'A');
    Node* n = first;
    for (int i = 1; i < 30; ++i) {
        n = newChild(*n, LinkSide::left);
        heap().setInfo(*n, static_cast<char>('A' + i % 26));
    }
    ASSERT_EQ(heap().setLink(*n, LinkSide::left, first), ecNoError);
    const HeapCheck check(*store);
    ASSERT_EQ(check.cycles.size(), 1u);
    const std::string box = cp866ToUtf8(check.boxText());
    EXPECT_NE(box.find("Цикл из 30 узлов: A[1] -> B[2] -> C[4] -> "), std::string::npos) << box;
    // The 30th node has i = 29, and 29 % 26 = 3 gives D. It has no slot in its name because left
    // links double the slot and the picture ends after six levels, at slot 32.
    EXPECT_TRUE(cp866ToUtf8(check.findingLines()[0]).ends_with(" -> D -> A[1]")) << cp866ToUtf8(check.findingLines()[0]);
}

// --- Random links over the whole pool ------------------------------------------------

struct NodeFields {
    std::int16_t refCount;
    std::uint8_t slot;
    char info;
    Node* lLink;
    Node* rLink;
    bool alive, infoSet;
    // Compares member by member, pointers by address, so comparing two vectors shows any change to
    // these fields.
    bool operator==(const NodeFields&) const = default;
};

// Copies in pool order, so entry i of two copies describes the same node.
std::vector<NodeFields> fieldsOf(const NodeHeap& heap) {
    std::vector<NodeFields> out;
    for (int i = 0; i < NodeHeap::kNodeCount; ++i) {
        const Node& n = heap.node(i);
        out.push_back({n.refCount, n.slot, n.info, n.lLink, n.rLink, n.alive, n.infoSet});
    }
    return out;
}

TEST_F(HeapCheckTest, RandomLinksOverAllNodesGiveConsistentFindingsAndChangeNothing) {
    // The fixed seed gives the same sequence on every run, so a failing round can be repeated.
    std::mt19937 random(26);
    for (int round = 0; round < 200; ++round) {
        store->resetStore();
        declareStandard();
        // Most nodes live; links to anything: nil, the dangling node, a free
        // node, a live one, the node itself.
        const int freeEvery = 2 + round % 7;
        // Of 300 equally likely picks, 256 name a node of the pool, live or not, 24 are nil and 20
        // are the dangling node.
        auto anyPointer = [&]() -> Node* {
            const auto pick = random() % 300;
            if (pick < 256) return &heap().node(static_cast<int>(pick));
            if (pick < 280) return nullptr;
            return heap().danglingNode();
        };
        for (int i = 0; i < NodeHeap::kNodeCount; ++i) {
            // Free nodes occur in every third round only. In round 3 freeEvery is 2 + 3 = 5, so
            // nodes 0, 5, 10 and so on stay free.
            if (i % freeEvery == 0 && round % 3 == 0) continue;
            Node& n = heap().node(i);
            n.refCount = 1;
            n.alive = true;
            n.infoSet = true;
            n.info = static_cast<char>(random());
        }
        for (int i = 0; i < NodeHeap::kNodeCount; ++i) {
            heap().node(i).lLink = anyPointer();
            heap().node(i).rLink = anyPointer();
        }
        for (int v = 8; v <= 11; ++v) {
            // Written past assign, so the reference counts stay as set above.
            cell(v).value = CellValue::ofPtr(anyPointer());
            // About one cell in four has no value; its pointer is set all the same and must not
            // count as a root.
            cell(v).hasValue = random() % 4 != 0;
        }
        if (round % 2) {
            ASSERT_EQ(store->deque.insertLeft(P()), ecNoError);
        }
        // Taken after the last change and just before the check, so a difference can only come
        // from the check.
        const auto before = fieldsOf(heap());

        const HeapCheck check(*store);
        EXPECT_EQ(fieldsOf(heap()), before) << "round " << round;

        // Reachability the slow way: grow the set until it stops growing.
        std::vector<bool> reached(NodeHeap::kNodeCount, false);
        auto mark = [&](const Node* p) {
            // The index is negative for a pointer that names no live node, so such pointers stay
            // out of the set and nothing is followed through them.
            const int i = heap().indexOf(p);
            if (i >= 0) reached[static_cast<std::size_t>(i)] = true;
        };
        for (int v = 8; v <= 11; ++v)
            if (cell(v).hasValue) mark(cell(v).value.node);
        for (const DequeElement* e = store->deque.left; e; e = e->next) mark(e->node);
        // Each pass adds the children of marked nodes. The set only grows and holds at most
        // kNodeCount nodes, so a pass without an addition must come, cycles or not.
        for (bool grew = true; grew;) {
            grew = false;
            for (int i = 0; i < NodeHeap::kNodeCount; ++i) {
                if (!reached[static_cast<std::size_t>(i)]) continue;
                for (const Node* child : {heap().node(i).lLink, heap().node(i).rLink}) {
                    const int c = heap().indexOf(child);
                    if (c >= 0 && !reached[static_cast<std::size_t>(c)]) reached[static_cast<std::size_t>(c)] = grew = true;
                }
            }
        }
        // Both lists are compared in order, so the check must report lost nodes by rising pool
        // index.
        std::vector<int> expectedLost, lost;
        for (int i = 0; i < NodeHeap::kNodeCount; ++i)
            if (heap().isLive(&heap().node(i)) && !reached[static_cast<std::size_t>(i)]) expectedLost.push_back(i);
        for (const HeapCheckNode& n : check.lost) lost.push_back(n.index);
        EXPECT_EQ(lost, expectedLost) << "round " << round;

        // Every cycle is a path of live links that closes, with no node twice.
        for (const auto& cycle : check.cycles) {
            ASSERT_FALSE(cycle.empty());
            std::vector<bool> seen(NodeHeap::kNodeCount, false);
            for (std::size_t k = 0; k < cycle.size(); ++k) {
                const Node& from = heap().node(cycle[k].index);
                // The remainder leads from the last node back to the first; for a cycle of one
                // node it asks for a link to itself.
                const Node* to = &heap().node(cycle[(k + 1) % cycle.size()].index);
                EXPECT_TRUE(from.lLink == to || from.rLink == to) << "round " << round;
                EXPECT_FALSE(seen[static_cast<std::size_t>(cycle[k].index)]);
                seen[static_cast<std::size_t>(cycle[k].index)] = true;
            }
        }
        // A walk that finds cycles finds at most one per link.
        EXPECT_LE(check.cycles.size(), 2u * NodeHeap::kNodeCount);
        for (const std::string& line : check.findingLines()) EXPECT_FALSE(line.empty());
        store->deque.clearDeque();
    }
}

}  // namespace
}  // namespace vetlan
