// The deque: both ends, the overflow rule, an empty deque, the memory budget.

#include "store_fixture.h"

namespace vetlan {
namespace {

// Works the store's one deque through pointer cells: newInto puts a fresh node in a cell, an
// insert passes that pointer to an element, and a take writes the element's pointer to the target
// cell and the outcome to L. Checks then read the count, the end links and the free memory
// directly.
class DequeTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        declareStandard();
    }
    Deque& deque() { return store->deque; }
    VariableCell& err() { return cell(6); }  // L, BOOLEAN
};

// More than 990 elements already held: the element is added, then 96.
TEST_F(DequeTest, InsertReportsOverflowBeyond991Elements) {
    newInto(P());
    // Insert i finds i - 1 elements held, so the 991st sees 990 and passes; the next sees 991 and
    // reports the overflow.
    for (int i = 1; i <= 991; ++i) ASSERT_EQ(deque().insertLeft(P()), ecNoError) << i;
    EXPECT_EQ(deque().insertLeft(P()), ecDeqOver);
    EXPECT_EQ(deque().count, 992);
    EXPECT_EQ(deque().insertRight(P()), ecDeqOver);
    EXPECT_EQ(deque().count, 993);
}

TEST_F(DequeTest, TakeFromAnEmptyDequeOnlySetsErr) {
    Node* n = newInto(P());
    deque().takeLeft(P(), err());
    EXPECT_EQ(err().valueText(), "true");
    // The target keeps its old pointer when there is nothing to take.
    EXPECT_EQ(P().value.node, n);
    deque().takeRight(P(), err());
    EXPECT_EQ(P().value.node, n);
}

TEST_F(DequeTest, ElementsLeaveFromTheEndTheyAreTakenAt) {
    Node* a = newInto(P());
    Node* b = newInto(Q());
    Node* c = newInto(S());
    deque().insertLeft(P());
    deque().insertLeft(Q());
    deque().insertRight(S());  // b a c
    // The two references are the allocation and P.
    EXPECT_EQ(a->refCount, 2) << "elements hold no counted reference";
    deque().takeLeft(R(), err());
    EXPECT_EQ(err().valueText(), "false");
    EXPECT_EQ(R().value.node, b);
    deque().takeRight(R(), err());
    EXPECT_EQ(R().value.node, c);
    // With one element left both ends must name it, and no link to a taken neighbour may remain.
    EXPECT_EQ(deque().left, deque().right);
    EXPECT_EQ(deque().left->prev, nullptr);
    EXPECT_EQ(deque().left->next, nullptr);
    deque().takeRight(R(), err());
    EXPECT_EQ(R().value.node, a);
    EXPECT_TRUE(deque().isEmpty());
    EXPECT_EQ(deque().left, nullptr);
    EXPECT_EQ(deque().right, nullptr);
}

TEST_F(DequeTest, ElementsAreChargedAgainstTheMemoryBudget) {
    newInto(P());
    const auto before = memory.freeTotal();
    deque().insertLeft(P());
    deque().insertRight(P());
    EXPECT_EQ(memory.freeTotal(), before - 2 * Deque::kElementBytes);
    deque().takeLeft(Q(), err());
    EXPECT_EQ(memory.freeTotal(), before - Deque::kElementBytes);
    deque().clearDeque();
    EXPECT_EQ(memory.freeTotal(), before);
    // Leaves 4 bytes free, too few for an element; the refused insert must link nothing in.
    ASSERT_TRUE(memory.charge(memory.freeTotal() - 4));
    EXPECT_EQ(deque().insertLeft(P()), ecLowMemory);
    EXPECT_TRUE(deque().isEmpty());
}

}  // namespace
}  // namespace vetlan
