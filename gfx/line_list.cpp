/*
 * Keeps a text as a doubly linked chain of line nodes, with a cursor held both as a node pointer
 * and as a 1-based line number that must move together. The chain keeps at least one node from
 * clear() until disposeAll(), so a count of 0 means one blank node that is not yet counted as a
 * line. Nodes beyond that first one are charged to the shared memory budget when linked and
 * released when freed. The overloads taking an ExecutionLine do the same edits and also keep a
 * second position, the line being executed, on its node and number.
 */
#include "gfx/line_list.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <utility>

namespace vetlan {

namespace {

std::string cutToLine(std::string_view text) {
    return std::string(text.substr(0, LineList::kMaxLineLength));
}

}  // namespace

LineList::LineList(MemoryBudget& budget) : budget_(budget) { clear(); }

LineList::~LineList() { disposeAll(); }

void LineList::clear() {
    if (head_ == nullptr) head_ = new LineNode;  // the window's own first line, not charged
    for (LineNode* node = head_->next; node != nullptr;) {
        LineNode* following = node->next;
        freeNode(node);
        node = following;
    }
    head_->text.clear();
    head_->next = nullptr;
    head_->prev = nullptr;
    tail_ = head_;
    current_ = head_;
    count_ = 0;
    currentLine_ = 1;
}

void LineList::countEmptyLine() { leaveEmptyState(); }

// In the empty state the text goes into the existing head node, so the first line needs no budget
// and cannot fail. The cursor stays where it was.
bool LineList::appendLine(std::string_view text) {
    assert(head_ != nullptr);
    LineNode* target = head_;
    if (count_ != 0) {
        target = newNode();
        if (target == nullptr) return false;
        target->prev = tail_;
        tail_->next = target;
    }
    target->text = cutToLine(text);
    target->next = nullptr;
    tail_ = target;
    ++count_;
    return true;
}

// A number out of range gives the same empty string as a blank line.
std::string LineList::getLine(std::int16_t n) const {
    const LineNode* node = lineAt(n);
    return node ? node->text : std::string();
}

// The walk starts from whichever known line is nearest: the head, the tail, the
// current line or the caller's own, so that reaching a line costs the distance
// from there and not the line's number.
const LineNode* LineList::lineAt(std::int16_t n, const LineNode* known, std::int16_t knownNumber) const {
    if (n < 1 || n > count_) return nullptr;
    // A run reads its execution line, the caller's own, nearly every time.
    if (known && n == knownNumber) return known;
    const LineNode* node = head_;
    int at = 1;
    auto consider = [&](const LineNode* candidate, int number) {
        if (candidate && std::abs(n - number) < std::abs(n - at)) {
            node = candidate;
            at = number;
        }
    };
    consider(tail_, count_);
    consider(current_, currentLine_);
    if (knownNumber >= 1 && knownNumber <= count_) consider(known, knownNumber);
    for (; at < n && node->next; ++at) node = node->next;
    for (; at > n && node->prev; --at) node = node->prev;
    return node;
}

std::int16_t LineList::indexOfCurrent() const {
    std::int16_t index = 1;
    for (const LineNode* node = head_; node != current_; node = node->next) ++index;
    return index;
}

void LineList::seekLine(std::int16_t n) {
    // Callers clamp already; a stray number ends at the head or the tail.
    const std::int16_t target = std::clamp<std::int16_t>(n, 1, std::max<std::int16_t>(count_, 1));
    const LineNode* node = lineAt(target);
    // In the empty state the one node is line 1.
    current_ = node ? const_cast<LineNode*>(node) : head_;
    currentLine_ = node ? target : 1;
}

bool LineList::moveToNext() {
    if (current_->next == nullptr) return false;
    current_ = current_->next;
    ++currentLine_;
    return true;
}

bool LineList::moveToPrevious() {
    if (current_->prev == nullptr) return false;
    current_ = current_->prev;
    --currentLine_;
    return true;
}

bool LineList::insertLineBefore() {
    LineNode* node = newNode();
    if (node == nullptr) return false;
    // Done only after the node is obtained, so a failure changes nothing. The blank node now
    // counts as a line, and an insert into an empty text gives a count of 2.
    leaveEmptyState();
    node->next = current_;
    node->prev = current_->prev;
    current_->prev = node;
    if (current_ == head_)
        head_ = node;
    else
        node->prev->next = node;
    ++count_;
    // The new node takes over the cursor's line number, so currentLine_ stays as it is.
    current_ = node;
    return true;
}

bool LineList::insertLineBefore(ExecutionLine& execution) {
    // Every line from current down moves one place, the execution line with them.
    std::int16_t insertedAt = currentLine_;
    if (!insertLineBefore()) return false;
    if (insertedAt <= execution.executionLineNumber) ++execution.executionLineNumber;
    return true;
}

bool LineList::appendEmptyLine() {
    LineNode* node = newNode();
    if (node == nullptr) return false;
    leaveEmptyState();
    node->prev = tail_;
    tail_->next = node;
    tail_ = node;
    current_ = node;
    ++count_;
    // The new line is the last one wherever the cursor stood before.
    currentLine_ = count_;
    return true;
}

bool LineList::appendEmptyLine(ExecutionLine& execution) {
    if (!appendEmptyLine()) return false;
    execution.executionLine = current_;
    execution.executionLineNumber = count_;
    return true;
}

LineDeletion LineList::deleteLine() {
    // The last remaining node is blanked, not unlinked, because the cursor needs a node to stand
    // on.
    if (count_ <= 1) {
        current_->text.clear();
        return LineDeletion::emptied;
    }
    bool wasTail = current_ == tail_;
    unlinkCurrent();
    return wasTail ? LineDeletion::unlinkedTail : LineDeletion::unlinked;
}

LineDeletion LineList::deleteLine(ExecutionLine& execution) {
    // The program always ends in a line the execution can advance onto.
    if (count_ <= 1 || current_ == tail_) {
        current_->text.clear();
        return LineDeletion::emptied;
    }
    assert(currentLine_ == indexOfCurrent());
    if (currentLine_ < execution.executionLineNumber) --execution.executionLineNumber;
    bool wasExecutionLine = execution.executionLine == current_;
    unlinkCurrent();
    if (wasExecutionLine) {
        execution.executionLine = current_;
        execution.executionLineNumber = currentLine_;
    }
    return LineDeletion::unlinked;
}

void LineList::setLine(std::string_view text) { current_->text = cutToLine(text); }

void LineList::mapCase(CaseMapping mapping) {
    // Only the 26 Latin letters are shifted; other bytes, Cyrillic included, stay unchanged.
    const char from = mapping == CaseMapping::upper ? 'a' : 'A';
    const int shift = mapping == CaseMapping::upper ? 'A' - 'a' : 'a' - 'A';
    for (LineNode* node = head_; node != nullptr; node = node->next)
        for (char& c : node->text)
            if (c >= from && c <= from + ('z' - 'a')) c = static_cast<char>(c + shift);
}

// The head is deleted without a release, matching the one uncharged node. Afterwards there is no
// node at all, so clear() must run before the cursor is used again.
void LineList::disposeAll() {
    bool firstNode = true;
    for (LineNode* node = head_; node != nullptr;) {
        LineNode* following = node->next;
        if (firstNode)
            delete node;
        else
            freeNode(node);
        firstNode = false;
        node = following;
    }
    head_ = tail_ = current_ = nullptr;
    count_ = 0;
    currentLine_ = 1;
}

void LineList::swap(LineList& other) {
    // Each list later releases the nodes it received, so both must draw on one budget for the
    // charges to balance.
    assert(&budget_ == &other.budget_);
    std::swap(head_, other.head_);
    std::swap(tail_, other.tail_);
    std::swap(current_, other.current_);
    std::swap(count_, other.count_);
    std::swap(currentLine_, other.currentLine_);
}

LineNode* LineList::newNode() {
    // The limit is tested before charging, so a refused line leaves no charge behind.
    if (count_ >= kMaxLineCount) return nullptr;
    if (!budget_.charge(kLineNodeBytes)) return nullptr;
    return new LineNode;
}

void LineList::freeNode(LineNode* node) {
    budget_.release(kLineNodeBytes);
    delete node;
}

void LineList::leaveEmptyState() {
    if (count_ == 0) count_ = 1;
}

// Needs at least two nodes. The cursor goes to the following line, which inherits the number; at
// the tail it steps back to the previous line and the number drops by one.
void LineList::unlinkCurrent() {
    LineNode* old = current_;
    if (old == head_) {
        head_ = old->next;
        head_->prev = nullptr;
        current_ = head_;
    } else if (old == tail_) {
        tail_ = old->prev;
        tail_->next = nullptr;
        current_ = tail_;
        --currentLine_;
    } else {
        current_ = old->next;
        old->prev->next = old->next;
        old->next->prev = old->prev;
    }
    freeNode(old);
    --count_;
}

}  // namespace vetlan
