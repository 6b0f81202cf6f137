#pragma once
// The text of every text window: a doubly linked list of lines of at most 80
// characters, with the line that holds the text cursor. The editor's program,
// the help text, the file list, the inputs and the program screen all keep
// their text this way; the lexer reads the program through getLine.
//
// Invariants: the list always holds at least one node; following `next` from
// head reaches tail and `prev` retraces the chain; current is a node of the
// list and currentLine its position from 1. Right after clear the list holds
// one empty node and count is 0 (the empty state): getLine gives empty text for
// every number and the next appendLine fills that node. Otherwise count is the
// number of nodes.
//
// Memory: every node but the first is charged against the budget the list is
// given (the first belongs to the window, like its other fields, so that a
// window can always be built and always holds a line). An operation that needs
// a new node when the budget cannot give one, or when count would pass 32767,
// changes nothing and returns false; the caller reports "Мало памяти.".

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/memory_budget.h"

namespace vetlan {

struct LineNode {
    std::string text;          // code page 866, 0..80 characters, no line end
    LineNode* next = nullptr;  // null for the last line
    LineNode* prev = nullptr;  // null for the first line
};

// The editor's execution line: where the next run step starts. The editor owns
// it and hands it to the operations that must keep it in step with the text.
struct ExecutionLine {
    LineNode* executionLine = nullptr;    // a node of the editor's list
    std::int16_t executionLineNumber = 1;  // its position, 1..count
};

enum class CaseMapping { upper, lower };

// What deleteLine did, so the window can move its view to match.
enum class LineDeletion {
    emptied,        // the line stayed and lost its text
    unlinked,       // the line went; the next one (or the new head) is current
    unlinkedTail,   // the last line went; current moved up one line
};

class LineList {
public:
    static constexpr int kMaxLineLength = 80;
    static constexpr std::int16_t kMaxLineCount = 32767;
    // A node as the old heap held it: a length byte, 80 characters, two 4-byte links.
    static constexpr std::int32_t kLineNodeBytes = 1 + kMaxLineLength + 2 * 4;

    explicit LineList(MemoryBudget& budget);
    ~LineList();
    LineList(const LineList&) = delete;
    LineList& operator=(const LineList&) = delete;

    const LineNode* head() const { return head_; }
    const LineNode* tail() const { return tail_; }
    const LineNode* current() const { return current_; }
    LineNode* current() { return current_; }
    std::int16_t count() const { return count_; }
    std::int16_t currentLine() const { return currentLine_; }

    // Back to one empty node, current on it, count 0, currentLine 1.
    void clear();
    // A window that edits its text right after clear counts the empty node as
    // line 1 (count 0 -> 1); does nothing outside the empty state.
    void countEmptyLine();

    // Adds `text`, cut to 80 characters, after the last line; in the empty state
    // it fills the existing node. current does not move.
    bool appendLine(std::string_view text);

    // The text of line n, or empty text when n is outside 1..count.
    std::string getLine(std::int16_t n) const;
    // The node of line n, or null outside 1..count. `known` with its number is a
    // line the caller already holds (the execution line), a place to start from.
    const LineNode* lineAt(std::int16_t n, const LineNode* known = nullptr, std::int16_t knownNumber = 0) const;
    std::int16_t indexOfCurrent() const;
    // Makes line n current; n is clamped into the list.
    void seekLine(std::int16_t n);
    // One line down or up along the links; false (and no move) at the end.
    bool moveToNext();
    bool moveToPrevious();

    // A new empty line before current, which it replaces as current and as
    // number currentLine.
    bool insertLineBefore();
    // The editor's form: the execution line keeps its node and its number
    // follows it when the new line comes at or above it.
    bool insertLineBefore(ExecutionLine& execution);

    // A new empty last line, which becomes current.
    bool appendEmptyLine();
    // The editor's form: the new line also becomes the execution line.
    bool appendEmptyLine(ExecutionLine& execution);

    // Removes current; the only line is emptied instead. The window saves the
    // text for restore before and moves its cursor and view after.
    LineDeletion deleteLine();
    // The editor's form: the last line is only emptied, never unlinked, and the
    // execution line keeps its node (or moves to the following line when it is
    // the one deleted) with a number that matches.
    LineDeletion deleteLine(ExecutionLine& execution);

    // Replaces the text of current, cut to 80 characters.
    void setLine(std::string_view text);
    // Maps the Latin letters of every line; Cyrillic letters keep their case.
    void mapCase(CaseMapping mapping);

    // Frees every node, the first included; only clear makes the list usable again.
    void disposeAll();

    // Exchanges the lines of two lists on the same budget, so that a window can
    // show a text it does not own (the help text, the file list) in place of its
    // own lines and give it back when it closes. Each list keeps an uncharged first node.
    void swap(LineList& other);

private:
    LineNode* newNode();          // charged; null when the budget or the count says no
    void freeNode(LineNode* node);  // releases the charge of a node that is not the last one
    void leaveEmptyState();
    void unlinkCurrent();

    MemoryBudget& budget_;
    LineNode* head_ = nullptr;
    LineNode* tail_ = nullptr;
    LineNode* current_ = nullptr;
    std::int16_t count_ = 0;        // lines; 0 only in the empty state
    std::int16_t currentLine_ = 1;  // 1..max(count, 1)
};

}  // namespace vetlan
