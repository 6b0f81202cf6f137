// A run without animation holds back what the cells paint inside themselves
// and pays it later. Whatever the store did in between, the screen must then
// be what painting everything at once gives, pixel for pixel.

#include <functional>
#include <vector>

#include "store_fixture.h"

namespace vetlan {
namespace {

// Runs the same steps twice, each time on a fresh store and a repainted screen, once painting at
// once and once holding paints back, so that the two screens can be compared byte by byte.
class HeldPaintsTest : public StoreFixture {
protected:
    using Steps = std::function<void()>;

    // The same store from the same screen, with the standard declarations.
    void freshStore() {
        // The old store must go before the screen is cleared. Assignment alone would destroy it
        // only after the new one had been built.
        store.reset();
        kit.fillRect(0, 0, device.getMaxX(), device.getMaxY(), 0);
        window->draw();
        store = std::make_unique<RuntimeStore>(context, *window, layout.stack);
        declareStandard();
    }
    std::vector<std::uint8_t> paintedAtOnce(const Steps& steps) {
        freshStore();
        steps();
        return snapshot();
    }
    // The screen while the paints are still owed, then once they are paid.
    std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>> paintedHeld(const Steps& steps) {
        freshStore();
        store->cellPaints.setHolding(true);
        steps();
        // Ends the holding without paying, so the snapshot that follows still shows what is owed.
        // It must be taken before paintOwed.
        store->cellPaints.setHolding(false);
        std::vector<std::uint8_t> owed = snapshot();
        store->cellPaints.paintOwed();
        return {owed, snapshot()};
    }
    // Lets steps end the holding midway. In the run that paints at once it changes nothing, as
    // holding wasn't turned on.
    void letGo() { store->cellPaints.setHolding(false); }
};

TEST_F(HeldPaintsTest, PaidPaintsLeaveWhatPaintingAtOnceLeaves) {
    const char* const wide = "\xFC\xFC\xFC\xFC";  // four of the widest glyph: the header passes the cell's edge
    const struct {
        const char* what;
        Steps steps;
    } cases[] = {
        {"plain values, one over another",
         [this] {
             cell(1).assign(CellValue::ofInt(1));
             cell(1).assign(CellValue::ofInt(-22));
             cell(4).assign(CellValue::ofChar('x'));
             cell(6).assign(CellValue::ofBool(true));
             cell(6).assign(CellValue::ofBool(false));
         }},
        {"pointers taking nodes and nil, their markers going with them",
         [this] {
             // The pointers cross over: b ends up under P and R, a under S, and Q holds nil. Then
             // b's field changes under markers already given.
             Node* a = newInto(P());
             Node* b = newInto(Q());
             P().assign(CellValue::ofPtr(b));
             copyPointer(R(), P());
             Q().assign(CellValue::ofPtr(nullptr));
             S().assign(CellValue::ofPtr(a));
             heap().setInfo(*b, 'B');
         }},
        {"a node's field changing after its cell was painted",
         [this] {
             // The field changes after newInto, so the paint owed for P is older than the node's
             // present content.
             Node* a = newInto(P());
             heap().setInfo(*a, 'Z');
             cell(1).assign(CellValue::ofInt(9));
         }},
        {"links that lay the tree out again and a node leaving the picture",
         [this] {
             // P's node is disposed of while Q still holds a copy of the pointer; the picture then
             // starts at R, the former left child.
             Node* a = newInto(P());
             copyPointer(Q(), P());
             Node* left = newChild(*a, LinkSide::left);
             R().assign(CellValue::ofPtr(left));
             newChild(*left, LinkSide::right);
             store->disposeVariable(P());
             view().showFrom(R());
         }},
        {"a node leaving the picture alive, under the cell naming it",
         [this] {
             // P still names a, which stays alive but is outside the picture once that starts at
             // b.
             Node* a = newInto(P());
             Node* b = newChild(*a, LinkSide::left);
             Q().assign(CellValue::ofPtr(b));
             view().showFrom(Q());
         }},
        {"the stack taking and giving values",
         [this] {
             // Last in, first out: Q gets the pointer and cell 2 the 3. Afterwards cell 3 takes
             // the 3 and the pointer stays on the stack.
             cell(1).assign(CellValue::ofInt(3));
             store->stack.push(cell(1));
             newInto(P());
             store->stack.push(P());
             store->stack.pop(Q());
             store->stack.pop(cell(2));
             store->stack.push(Q());
             store->stack.push(cell(2));
             store->stack.pop(cell(3));
         }},
        {"CREATE over a tree that cells name",
         [this] {
             // The tree's root is read from R. P names that root and Q its left child when the
             // second tree replaces the first.
             heap().createTree("DBFACEG");
             copyPointer(P(), R());
             Q().assign(CellValue::ofPtr(R().value.node->lLink));
             heap().createTree("XYZ");
         }},
        {"the deque given a pointer and taken from until empty",
         [this] {
             // One pointer goes in and two are asked for, so the second take finds the deque
             // empty.
             newInto(P());
             store->deque.insertRight(P());
             store->deque.takeLeft(Q(), cell(6));
             store->deque.takeLeft(S(), cell(7));
         }},
        {"a header wider than the cell, then another header",
         [this, wide] {
             // The header reaches beyond the cell, so a held paint must also account for pixels
             // outside it.
             cell(1).declare(wide, CellType::Char);
             cell(1).drawCell();
             cell(1).declare(wide, CellType::Int);
             cell(1).drawCell();
         }},
        {"a pointer cell whose header reaches into its marker bar, drawn again after the marker",
         [this, wide] {
             P().declare(wide, CellType::Ptr);
             P().drawCell();
             Q().assign(CellValue::ofPtr(nullptr));
             store->stack.push(Q());
             newInto(P());
             P().assign(CellValue::ofPtr(nullptr));
             store->stack.pop(P());
         }},
        {"paints at once after letting go, over a cell that still owes",
         [this] {
             // Cells 1 and 2 and P still owe when the holding ends. What follows paints at once,
             // and the debts left must not spoil it when paid.
             cell(2).assign(CellValue::ofInt(7));
             cell(1).assign(CellValue::ofInt(5));
             newInto(P());
             letGo();
             cell(1).forget();
             P().assign(CellValue::ofPtr(nullptr));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint8_t> atOnce = paintedAtOnce(c.steps);
        const auto [owed, paid] = paintedHeld(c.steps);
        // Guards the next check: if nothing had been held back, equal screens at the end would
        // prove nothing.
        EXPECT_NE(owed, atOnce) << "something was held back";
        EXPECT_EQ(paid, atOnce);
    }
}

}  // namespace
}  // namespace vetlan
