#pragma once
// The deque of the language (INL, INR, OUTL, OUTR): a doubly linked list of
// elements that copy a pointer variable's value. Elements hold no counted
// reference. They are the only store objects made while a program runs, and each
// is charged against the memory budget as the old heap would have charged it.

#include <cstdint>
#include <vector>

#include "gfx/error_code.h"

namespace vetlan {

class MemoryBudget;
class VariableCell;
struct Node;

struct DequeElement {
    DequeElement* next = nullptr;  // toward the right end; null at the right end
    DequeElement* prev = nullptr;  // toward the left end; null at the left end
    Node* node = nullptr;          // the pointer value copied in
};

class Deque {
public:
    // Inserting when more than this many elements are already held reports 96.
    static constexpr std::int32_t kOverfullCount = 990;
    // Three 4-byte pointers, rounded up to the old heap's 8-byte granule.
    static constexpr std::int32_t kElementBytes = 16;

    explicit Deque(MemoryBudget& memory) : memory_(memory) {}
    ~Deque() { clearDeque(); }
    Deque(const Deque&) = delete;
    Deque& operator=(const Deque&) = delete;

    // Adds the variable's pointer at one end. 96 "DeqOver" when more than 990
    // elements were held before (the element is added all the same); 1 "Мало
    // памяти." when the budget cannot give the element (nothing added).
    ErrorCode insertLeft(const VariableCell& variable) { return insert(variable, End::left); }
    ErrorCode insertRight(const VariableCell& variable) { return insert(variable, End::right); }
    // An empty deque only sets `err` true; otherwise `err` becomes false and the
    // end element's pointer moves into `pointer`.
    void takeLeft(VariableCell& pointer, VariableCell& err) { take(pointer, err, End::left); }
    void takeRight(VariableCell& pointer, VariableCell& err) { take(pointer, err, End::right); }
    bool isEmpty() const { return count == 0; }
    void clearDeque();
    // The deque as the timeline kept it: these pointers from the left end. An
    // element the budget cannot give is left out, as INL would leave it.
    void restoreElements(const std::vector<Node*>& nodes);

    DequeElement* left = nullptr;   // first element; null when empty
    DequeElement* right = nullptr;  // last element; null when empty
    std::int32_t count = 0;         // elements held; wider than 16 bits, which the budget would let it pass

private:
    enum class End { left, right };
    ErrorCode insert(const VariableCell& variable, End end);
    void take(VariableCell& pointer, VariableCell& err, End end);

    MemoryBudget& memory_;
};

}  // namespace vetlan
