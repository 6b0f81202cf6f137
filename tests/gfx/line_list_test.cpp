/*
 * Checks the doubly linked list of text lines: editing, seeking, case mapping, swapping and the
 * memory charged for its nodes. A test usually fills the list, moves current with seekLine and
 * then edits there, since insertions and deletions act on the current line. texts() walks the
 * chain and checks the links, current and the counts before it returns the lines. An ExecutionLine
 * belongs to the caller and is passed in, so that its node and number follow the edit. After clear
 * one empty node remains, while count is 0.
 */
#include "gfx/line_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text_codec.h"

namespace vetlan {
namespace {

using Texts = std::vector<std::string>;

class LineListTest : public ::testing::Test {
protected:
    // Lines "1".."n" in a list whose empty node counts as line 1, as in the editor.
    void fill(int n) {
        // Clearing first lets a loop refill the list for each case. The first append then reuses
        // the remaining node, so fill(4) gives four lines and not five; fill(0) leaves the empty
        // state.
        list.clear();
        for (int i = 1; i <= n; ++i) ASSERT_TRUE(list.appendLine(std::to_string(i)));
    }

    // The texts from head to tail, after checking that the chain holds together
    // both ways and that current and the counts agree with it.
    Texts texts() {
        Texts out;
        const LineNode* previous = nullptr;
        bool currentSeen = false;
        std::int16_t position = 0;
        for (const LineNode* node = list.head(); node != nullptr; node = node->next) {
            EXPECT_EQ(node->prev, previous) << "back link of line " << out.size() + 1;
            EXPECT_LE(node->text.size(), 80u);
            ++position;
            if (node == list.current()) {
                currentSeen = true;
                EXPECT_EQ(list.currentLine(), position) << "currentLine";
            }
            out.push_back(node->text);
            previous = node;
        }
        // previous is now the last node reached, so a tail left behind by an edit shows up here.
        EXPECT_EQ(list.tail(), previous);
        EXPECT_TRUE(currentSeen) << "current is not in the list";
        // In the empty state the chain has one node but count is 0, so the two are not compared
        // then.
        if (list.count() != 0) {
            EXPECT_EQ(list.count(), static_cast<int>(out.size()));
        }
        return out;
    }

    // Declared before the list, so it is destroyed after it: the list still gives its charges back
    // to the budget in its destructor.
    MemoryBudget budget;
    LineList list{budget};
};

TEST_F(LineListTest, GetLineOutsideTheRangeIsEmpty) {
    fill(3);
    // Zero, a negative number, one past the end and the largest 16-bit number must all give an
    // empty text.
    for (std::int16_t n : {std::int16_t{0}, std::int16_t{-1}, std::int16_t{4}, std::int16_t{32767}})
        EXPECT_EQ(list.getLine(n), "") << "line " << n;
    EXPECT_EQ(list.getLine(3), "3");

    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.getLine(1), "") << "the empty node is no line yet";
    EXPECT_EQ(texts(), Texts{""});
}

TEST_F(LineListTest, AppendAfterClearFillsTheExistingNode) {
    fill(3);
    list.clear();
    // Kept to show that the append reuses this very node instead of linking a second one. The 100
    // characters are cut to the limit of 80.
    const LineNode* first = list.head();
    ASSERT_TRUE(list.appendLine(std::string(100, 'x')));
    EXPECT_EQ(list.head(), first);
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.getLine(1), std::string(80, 'x'));

    ASSERT_TRUE(list.appendLine("second"));
    EXPECT_EQ(texts(), (Texts{std::string(80, 'x'), "second"}));
    EXPECT_EQ(list.current(), first) << "appending does not move the cursor";
}

struct WindowDeleteCase {
    std::int16_t at;            // line deleted, of "1".."4"
    Texts left;                 // lines after the deletion
    std::string current;        // text of the new current line
    LineDeletion result;
};

TEST_F(LineListTest, WindowDeleteLineUnlinksAnyLine) {
    const WindowDeleteCase cases[] = {
        {1, {"2", "3", "4"}, "2", LineDeletion::unlinked},
        {2, {"1", "3", "4"}, "3", LineDeletion::unlinked},
        {4, {"1", "2", "3"}, "3", LineDeletion::unlinkedTail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("deleting line " + std::to_string(c.at));
        fill(4);
        list.seekLine(c.at);
        EXPECT_EQ(list.deleteLine(), c.result);
        EXPECT_EQ(texts(), c.left);
        EXPECT_EQ(list.current()->text, c.current);
        EXPECT_EQ(list.head()->prev, nullptr);
    }
}

TEST_F(LineListTest, DeletingTheOnlyLineEmptiesIt) {
    fill(1);
    EXPECT_EQ(list.deleteLine(), LineDeletion::emptied);
    // The sole line loses its text but keeps its node, so head, tail and current stay valid and
    // count remains 1.
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(texts(), Texts{""});

    // Also in the empty state after clear, where count is 0.
    list.clear();
    EXPECT_EQ(list.deleteLine(), LineDeletion::emptied);
    EXPECT_EQ(texts(), Texts{""});
}

struct EditorDeleteCase {
    std::int16_t at;             // line deleted, of "1".."5"
    std::int16_t execution;      // execution line before
    std::string executionText;   // execution line after
    std::int16_t executionNumber;
};

TEST_F(LineListTest, EditorDeleteLineKeepsTheExecutionLineInStep) {
    const EditorDeleteCase cases[] = {
        {2, 4, "4", 3},  // above: same node, one number less
        {1, 4, "4", 3},  // the head above it
        {3, 3, "4", 3},  // the execution line itself: the following line takes over
        {1, 1, "2", 1},
        {4, 2, "2", 2},  // below: nothing changes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("deleting line " + std::to_string(c.at) + " with execution line " +
                     std::to_string(c.execution));
        fill(5);
        // This seek only fetches the node for the execution line. The second seek must follow it,
        // because deleteLine removes whatever line is current.
        list.seekLine(c.execution);
        ExecutionLine execution{list.current(), c.execution};
        list.seekLine(c.at);
        EXPECT_EQ(list.deleteLine(execution), LineDeletion::unlinked);
        EXPECT_EQ(texts().size(), 4u);
        EXPECT_EQ(execution.executionLine->text, c.executionText);
        EXPECT_EQ(execution.executionLineNumber, c.executionNumber);
        EXPECT_EQ(list.getLine(execution.executionLineNumber), c.executionText);
    }
}

TEST_F(LineListTest, EditorDeleteOfTheLastLineOnlyEmptiesIt) {
    fill(3);
    list.seekLine(3);
    ExecutionLine execution{list.current(), 3};
    // Here the tail is emptied and stays linked, while deleteLine without an execution line
    // unlinks it. The execution line can therefore keep its node and number.
    EXPECT_EQ(list.deleteLine(execution), LineDeletion::emptied);
    EXPECT_EQ(texts(), (Texts{"1", "2", ""}));
    EXPECT_EQ(execution.executionLine, list.tail());
    EXPECT_EQ(execution.executionLineNumber, 3);
}

TEST_F(LineListTest, InsertingBeforeTheHeadMakesANewHead) {
    fill(2);
    list.seekLine(1);
    ASSERT_TRUE(list.insertLineBefore());
    EXPECT_EQ(texts(), (Texts{"", "1", "2"}));
    EXPECT_EQ(list.current(), list.head());
    EXPECT_EQ(list.currentLine(), 1);
}

TEST_F(LineListTest, EditorInsertMovesTheExecutionNumberWithItsLine) {
    struct Case {
        std::int16_t at, execution, expectedNumber;
    };
    for (const Case& c : {Case{1, 2, 3}, Case{2, 2, 3}, Case{3, 2, 2}}) {
        SCOPED_TRACE("inserting before line " + std::to_string(c.at));
        fill(3);
        list.seekLine(c.execution);
        ExecutionLine execution{list.current(), c.execution};
        list.seekLine(c.at);
        ASSERT_TRUE(list.insertLineBefore(execution));
        EXPECT_EQ(execution.executionLineNumber, c.expectedNumber);
        EXPECT_EQ(list.getLine(execution.executionLineNumber), "2");
    }
}

TEST_F(LineListTest, EditorAppendEmptyLineMovesTheExecutionThere) {
    fill(2);
    list.seekLine(2);
    ExecutionLine execution{list.current(), 2};
    ASSERT_TRUE(list.appendEmptyLine(execution));
    EXPECT_EQ(texts(), (Texts{"1", "2", ""}));
    EXPECT_EQ(execution.executionLine, list.tail());
    EXPECT_EQ(execution.executionLineNumber, 3);
    EXPECT_EQ(list.currentLine(), 3);
}

TEST_F(LineListTest, NewLinesInTheEmptyStateCountTheEmptyNode) {
    list.clear();
    ASSERT_TRUE(list.insertLineBefore());
    // count goes from 0 to 2, as the empty node now counts as a line beside the new one.
    // appendLine would fill that node and give 1.
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(texts(), (Texts{"", ""}));

    list.clear();
    ASSERT_TRUE(list.appendEmptyLine());
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.currentLine(), 2);
    EXPECT_EQ(texts(), (Texts{"", ""}));
}

TEST_F(LineListTest, SeekLineStaysInsideTheList) {
    fill(3);
    list.seekLine(9);
    EXPECT_EQ(list.current(), list.tail());
    EXPECT_EQ(list.currentLine(), 3);
    list.seekLine(0);
    EXPECT_EQ(list.current(), list.head());
    EXPECT_EQ(list.indexOfCurrent(), 1);
    // Called for its checks of the links and of currentLine; the returned texts are not needed.
    texts();
}

TEST_F(LineListTest, MapCaseChangesOnlyLatinLetters) {
    fill(0);
    // Holds capital and small Cyrillic letters, so a mapping that touched them in either direction
    // would show.
    ASSERT_TRUE(list.appendLine("Write(Яблоко, x1); ёж"_cp));
    ASSERT_TRUE(list.appendLine("abcXYZ"));
    list.mapCase(CaseMapping::upper);
    EXPECT_EQ(list.getLine(1), "WRITE(Яблоко, X1); ёж"_cp);
    EXPECT_EQ(list.getLine(2), "ABCXYZ");
    list.mapCase(CaseMapping::lower);
    EXPECT_EQ(list.getLine(1), "write(Яблоко, x1); ёж"_cp);
}

TEST(LineListMemory, ExhaustedBudgetRefusesNewLinesAndLeavesTheText) {
    MemoryBudget budget(2 * LineList::kLineNodeBytes);
    LineList list(budget);
    ASSERT_TRUE(list.appendLine("1"));  // fills the window's own first node
    ASSERT_TRUE(list.appendLine("2"));
    ASSERT_TRUE(list.appendLine("3"));
    // The first node costs this budget nothing, so room for two nodes holds three lines.
    EXPECT_EQ(budget.freeTotal(), 0);

    // A refused call must leave count, current and the texts as they were, which the checks below
    // confirm.
    EXPECT_FALSE(list.appendLine("4"));
    EXPECT_FALSE(list.insertLineBefore());
    EXPECT_FALSE(list.appendEmptyLine());
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.current(), list.head());
    EXPECT_EQ(list.getLine(3), "3");

    list.seekLine(2);
    list.deleteLine();
    EXPECT_TRUE(list.appendLine("4")) << "a deleted line gives its memory back";

    list.clear();
    // Both charged nodes are given back, while the empty node that stays costs nothing.
    EXPECT_EQ(budget.freeTotal(), 2 * LineList::kLineNodeBytes);
}

TEST(LineListMemory, DisposingGivesEveryChargeBack) {
    MemoryBudget budget;
    {
        LineList list(budget);
        for (int i = 0; i < 10; ++i) ASSERT_TRUE(list.appendLine("line"));
        // Replaces the head, so that the total is also tested when the list no longer begins with
        // its first node.
        list.seekLine(1);
        list.deleteLine();
        ASSERT_TRUE(list.insertLineBefore());
    }
    // Read after the inner block, when the list's destructor has run and the budget still exists.
    EXPECT_EQ(budget.freeTotal(), MemoryBudget::kStartBytes);
}

TEST_F(LineListTest, SwapExchangesTheTextsAndTheirChargesStayTrue) {
    fill(3);
    list.seekLine(2);
    // Uses the same budget, so nodes that change lists still return their charge to where it was
    // taken.
    LineList other(budget);
    ASSERT_TRUE(other.appendLine("only"));
    list.swap(other);
    EXPECT_EQ(texts(), Texts({"only"}));
    EXPECT_EQ(other.getLine(3), "3");
    EXPECT_EQ(other.currentLine(), 2);
    list.swap(other);
    // Both lists are emptied before the total is read; their destructors run later and find these
    // charges already returned.
    other.disposeAll();
    list.disposeAll();
    EXPECT_EQ(budget.freeTotal(), MemoryBudget::kStartBytes) << "every charge given back once";
    list.clear();
}

// A line is reached from whichever known line is nearest; from any of them the
// answer must be the line the head would reach, and numbers outside the list
// give none.
TEST_F(LineListTest, LinesAreFoundFromAnyStartingPoint) {
    fill(9);
    // The null entry at index 0 makes the index equal to the line number.
    std::vector<const LineNode*> byNumber{nullptr};
    for (const LineNode* n = list.head(); n; n = n->next) byNumber.push_back(n);
    for (std::int16_t current : std::vector<std::int16_t>{1, 5, 9}) {
        list.seekLine(current);
        // A known number of 0 stands for no hint. The nine pairs of current and hint put the start
        // before, at and after the wanted line, and n runs two past each end.
        for (std::int16_t known : std::vector<std::int16_t>{0, 2, 7}) {
            for (std::int16_t n = -1; n <= 11; ++n) {
                const LineNode* expected = n >= 1 && n <= 9 ? byNumber[static_cast<std::size_t>(n)] : nullptr;
                const LineNode* hint = known ? byNumber[static_cast<std::size_t>(known)] : nullptr;
                EXPECT_EQ(list.lineAt(n, hint, known), expected) << "line " << n << " from " << current << ", " << known;
            }
        }
    }
    for (std::int16_t n : std::vector<std::int16_t>{-3, 0, 1, 4, 9, 12}) {
        list.seekLine(n);
        const std::int16_t clamped = std::clamp<std::int16_t>(n, 1, 9);
        EXPECT_EQ(list.currentLine(), clamped);
        EXPECT_EQ(list.current(), byNumber[static_cast<std::size_t>(clamped)]);
    }
    list.clear();  // the empty state: its one node is line 1
    list.seekLine(3);
    EXPECT_EQ(list.currentLine(), 1);
    EXPECT_EQ(list.current(), list.head());
    EXPECT_EQ(list.lineAt(1), nullptr);
}

}  // namespace
}  // namespace vetlan
