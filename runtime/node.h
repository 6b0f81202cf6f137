#pragma once
// One record of the node pool: the five fields a program sees (Info, LTag, RTag,
// LLink, RLink) and the bookkeeping the store and the tree view keep with them.

#include <cstdint>

namespace vetlan {

struct Node {
    std::int16_t refCount = 0;  // 0 = free; 1 for the allocation, +1 per counted reference
    std::uint8_t slot = 0;      // tree-view position 1..63; 0 = not shown
    char info = ' ';            // user field, code page 866
    char lTag = ' ';            // user field
    char rTag = ' ';            // user field
    Node* lLink = nullptr;      // user field: left child, nil, or the dangling node
    Node* rLink = nullptr;      // user field: right child
    Node* parent = nullptr;     // the node whose link first pointed here
    Node* root = nullptr;       // the view root when allocated, or the linking owner's root
    bool alive = false;         // handed out by NEW or CREATE
    bool infoSet = false;       // Info has been assigned
    bool rLinkSet = false;      // RLink has been assigned
    bool lLinkSet = false;      // LLink has been assigned

    // Every field back to its initial value: the node is free again.
    void reset() { *this = Node{}; }
};

// Which of a node's two links an operation works on.
enum class LinkSide { left, right };

}  // namespace vetlan
