#pragma once
// The heap check: the node pool as a whole, seen from the program's roots (the
// pointer variables, the stack entries and the deque's elements). It finds the
// mistakes a course on linked structures is about: nodes nobody can reach any
// more (lost), nodes two links lead to (shared), link paths that come back to
// where they started (cycles) and pointers that still name a disposed node
// (dangling). It reads the store and never changes it; every walk visits each
// node once, so any links at all give an answer.

#include <string>
#include <vector>

namespace vetlan {

class RuntimeStore;
struct Node;

// A node as the findings name it, copied out of the pool, so a report stays
// valid whatever the program does to the store afterwards.
struct HeapCheckNode {
    int index = 0;         // 0..255 in the node table
    int slot = 0;          // first tree-view slot showing it, 1..63; 0 = not shown
    bool infoSet = false;  // Info has been assigned
    char info = ' ';       // code page 866

    // "A", "A[3]" when shown in slot 3, "new" before Info is assigned (as the
    // cells show it); blanks and control characters as "#13".
    std::string name() const;
};

struct SharedNode {
    HeapCheckNode node;
    int links = 0;  // links from nodes that lead here, 2 or more
};

class HeapCheck {
public:
    explicit HeapCheck(const RuntimeStore& store);

    bool clean() const { return lost.empty() && shared.empty() && cycles.empty() && dangling.empty(); }

    // One line per finding, code page 866, for the batch runner's warnings:
    // "Потеряны узлы: A, F (2)", "Узел B: две ссылки", "Цикл: B -> D -> B",
    // "Висячие указатели: Q, стек 0 (2)". None when the heap is clean.
    std::vector<std::string> findingLines() const;
    // The text of the "Куча" box: a line for each kind of finding, or the line
    // saying there is none, each short enough for the screen, a carriage
    // return between lines, as the message box breaks them.
    std::string boxText() const;

    std::vector<HeapCheckNode> lost;                 // live, reachable from no root; table order
    std::vector<SharedNode> shared;                  // table order
    std::vector<std::vector<HeapCheckNode>> cycles;  // each from the node the walk entered it at
    std::vector<std::string> dangling;               // where a disposed node is still named: "Q",
                                                     // "стек 0", "дек 2", "B[1]^.LLINK" (code page 866)
};

}  // namespace vetlan
