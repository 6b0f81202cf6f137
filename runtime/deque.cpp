/*
 * Links elements in at either end of a list and unlinks them, matching each allocation with a
 * charge to the memory budget and each deletion with an equal release. Both ends are null together
 * when the list is empty. Restoring clears first, so the old elements' bytes can pay for the new.
 */
#include "runtime/deque.h"

#include "platform/memory_budget.h"
#include "runtime/variable_cell.h"

namespace vetlan {

ErrorCode Deque::insert(const VariableCell& variable, End end) {
    if (!memory_.charge(kElementBytes)) return ecLowMemory;
    // Taken before the count rises: with 990 held the insert reports nothing, with 991 it reports.
    const bool overfull = count > kOverfullCount;
    auto* e = new DequeElement{nullptr, nullptr, variable.value.node};
    if (!left) {
        left = right = e;
    } else if (end == End::left) {
        e->next = left;
        left->prev = e;
        left = e;
    } else {
        e->prev = right;
        right->next = e;
        right = e;
    }
    ++count;
    return overfull ? ecDeqOver : ecNoError;
}

void Deque::take(VariableCell& pointer, VariableCell& err, End end) {
    if (isEmpty()) {
        err.assign(CellValue::ofBool(true));
        return;
    }
    err.assign(CellValue::ofBool(false));
    DequeElement* e = end == End::left ? left : right;
    pointer.assign(CellValue::ofPtr(e->node));
    if (end == End::left) {
        left = e->next;
        if (left) left->prev = nullptr;
    } else {
        right = e->prev;
        if (right) right->next = nullptr;
    }
    // Taking the sole element nulls one end only; the other would still point at the deleted
    // element.
    if (!left || !right) left = right = nullptr;
    delete e;
    memory_.release(kElementBytes);
    --count;
}

void Deque::clearDeque() {
    for (DequeElement* e = left; e;) {
        DequeElement* next = e->next;
        delete e;
        memory_.release(kElementBytes);
        e = next;
    }
    left = right = nullptr;
    count = 0;
}

void Deque::restoreElements(const std::vector<Node*>& nodes) {
    clearDeque();
    for (Node* node : nodes) {
        // A refused charge drops this node and those after it.
        if (!memory_.charge(kElementBytes)) return;
        auto* e = new DequeElement{nullptr, right, node};
        if (right) right->next = e;
        else left = e;
        right = e;
        ++count;
    }
}

}  // namespace vetlan
