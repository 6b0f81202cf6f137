#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_harness.h"

namespace vetlan {
namespace {

struct LoopCase {
    std::vector<std::string> body;  // from line 3
    std::string output;
    std::string i;  // what I shows afterwards
    std::string j;
};

void expectLoops(std::initializer_list<LoopCase> cases) {
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.body.front());
        RunHarness harness(RunHarness::program(c.body));
        RunOutcome outcome = harness.runFromStart();
        EXPECT_EQ(outcome.error, ecNoError) << outcome;
        EXPECT_EQ(outcome.output(), c.output);
        EXPECT_EQ(harness.cell("I"), c.i);
        EXPECT_EQ(harness.cell("J"), c.j);
        // Every marker of the run has been closed again, the program's BEGIN too.
        EXPECT_EQ(harness.engine->controlDepth(), 0);
        EXPECT_FALSE(harness.engine->skipping());
    }
}

TEST(EngineRunControl, ForLoops) {
    expectLoops({
        {{"FOR I := 1 TO 3 DO WRITE(I);"}, "123", "4", ""},
        {{"FOR I := 3 DOWNTO 1 DO WRITE(I);"}, "321", "0", ""},
        {{"FOR I := 5 TO 1 DO WRITE(I);"}, "", "5", ""},
        {{"FOR I := 1 DOWNTO 5 DO WRITE(I);"}, "", "1", ""},
        // The limit is evaluated at every visit of the line.
        {{"J := 3;", "FOR I := 1 TO J DO DEC(J);"}, "", "3", "1"},
        {{"FOR I := 1 TO 2 DO", "  BEGIN", "  WRITE(I);", "  WRITE('.');", "  END;"}, "1.2.", "3", ""},
    });
}

// The inner FOR starts with its initial assignment again each time the outer
// loop comes back to a line above it.
TEST(EngineRunControl, NestedForRunsTheInnerInitialAssignmentAgain) {
    expectLoops({
        {{"FOR I := 1 TO 2 DO", "FOR J := 1 TO 2 DO", "WRITE(I, J);"}, "11122122", "3", "3"},
        {{"FOR I := 1 TO 3 DO", "  BEGIN", "  FOR J := I TO 2 DO WRITE(J);", "  WRITE('|');", "  END;"},
         "12|2||", "4", "3"},
    });
}

TEST(EngineRunControl, WhileAndRepeatLoops) {
    expectLoops({
        {{"I := 0;", "WHILE I < 3 DO INC(I);"}, "", "3", ""},
        {{"I := 0;", "WHILE I < 3 DO", "  BEGIN", "  INC(I);", "  WRITE(I);", "  END;"}, "123", "3", ""},
        {{"I := 0;", "REPEAT", "  INC(I);", "  WRITE(I);", "UNTIL I >= 3;"}, "123", "3", ""},
        {{"I := 5;", "REPEAT INC(I); UNTIL TRUE;"}, "", "6", ""},
        // A loop whose condition is false at once skips its body without
        // evaluating it: J has no value.
        {{"I := 0;", "WHILE I > 0 DO J := J DIV 0;"}, "", "0", ""},
        {{"I := 0;", "WHILE I < 2 DO", "  BEGIN", "  INC(I);", "  J := 0;", "  WHILE J < I DO INC(J);",
          "  WRITE(I, J);", "  END;"},
         "1122", "2", "2"},
    });
}

// The line that ends a loop may go on to close the constructs around it; the
// loop's jump back abandons that, and the loop's line is compiled again with
// them still open, as in its first pass.
TEST(EngineRunControl, LoopsEndingOnALineThatClosesOuterConstructs) {
    expectLoops({
        {{"J := 0;", "FOR I := 1 TO 3 DO", "REPEAT INC(J); UNTIL J >= 2 * I;"}, "", "4", "6"},
        {{"I := 0; L := FALSE;", "IF L THEN WRITE(1)", "ELSE", "WHILE I < 3 DO INC(I);", "WRITE(I);"}, "3", "3", ""},
        {{"I := 0;", "IF TRUE THEN", "WHILE I < 3 DO INC(I);", "ELSE WRITE(9);", "WRITE(I);"}, "3", "3", ""},
        {{"FOR I := 1 TO 2 DO", "FOR J := 1 TO 2 DO", "FOR K := 1 TO 2 DO", "WRITE(K);"}, "12121212", "3", "3"},
    });
}

struct BranchCase {
    std::vector<std::string> body;
    std::string output;
};

// A branch that is not taken is still compiled, line by line, but nothing of
// it is executed; ELSE may stand on a later line.
TEST(EngineRunControl, IfAcrossLinesWithElseLater) {
    const BranchCase cases[] = {
        {{"IF FALSE THEN BEGIN", "  WRITE(2);", "  I := I DIV 0;", "END ELSE WRITE(1);"}, "1"},
        {{"IF TRUE THEN BEGIN", "  WRITE(2);", "END ELSE WRITE(1);"}, "2"},
        {{"IF FALSE THEN WRITE(2)", "ELSE WRITE(1);"}, "1"},
        {{"IF TRUE THEN WRITE(2)", "ELSE WRITE(1);", "WRITE(3);"}, "23"},
        {{"IF FALSE THEN BEGIN", "  IF TRUE THEN WRITE(2) ELSE WRITE(3);", "END ELSE", "  WRITE(1);"}, "1"},
        {{"IF TRUE THEN BEGIN", "  IF FALSE THEN WRITE(2) ELSE WRITE(3);", "END ELSE", "  WRITE(1);"}, "3"},
        {{"IF FALSE THEN", "  IF TRUE THEN WRITE(2);", "WRITE(4);"}, "4"},
    };
    for (const BranchCase& c : cases) {
        SCOPED_TRACE(c.body.front() + " / " + c.body[1]);
        RunHarness harness(RunHarness::program(c.body));
        RunOutcome outcome = harness.runFromStart();
        EXPECT_EQ(outcome.error, ecNoError) << outcome;
        EXPECT_EQ(outcome.output(), c.output);
        EXPECT_EQ(harness.engine->controlDepth(), 0);
    }

    // Skipped lines are compiled: their compile errors stop the run.
    RunHarness harness(RunHarness::program({"IF FALSE THEN BEGIN", "  WRITE(2) WRITE(3);", "END ELSE WRITE(1);"}));
    RunOutcome outcome = harness.runFromStart();
    EXPECT_EQ(outcome.error, ecNoSemicolon) << outcome;
    EXPECT_EQ(outcome.line, 4);
}

// A line started for the 255th time in one continuous run is looping, with
// the cursor in column 1 of that line; the 254th start is still allowed.
TEST(EngineRunControl, LoopingInAContinuousRun) {
    struct Case {
        int limit;
        ErrorCode error;
        std::string i;
    };
    for (Case c : {Case{253, ecNoError, "253"}, Case{254, ecLooping, "254"}, Case{300, ecLooping, "254"}}) {
        SCOPED_TRACE(c.limit);
        RunHarness harness(RunHarness::program({"I := 0;", "WHILE I < " + std::to_string(c.limit) + " DO INC(I);"}));
        RunOutcome outcome = harness.runFromStart();
        EXPECT_EQ(outcome.error, c.error) << outcome;
        EXPECT_EQ(harness.cell("I"), c.i);
        if (c.error == ecLooping) {
            EXPECT_EQ(outcome.column, 1);
            EXPECT_EQ(outcome.line, 4);
            EXPECT_EQ(harness.engine->lineVisits(4), 255);
        }
    }
}

// Loop detection counts every line of a loop, and a new run starts counting
// from nothing.
TEST(EngineRunControl, LoopingCountsPerRunAndPerLine) {
    RunHarness harness(RunHarness::program({"I := 0;", "REPEAT", "  INC(I);", "UNTIL I = 300;"}));
    RunOutcome outcome = harness.runFromStart();
    EXPECT_EQ(outcome.error, ecLooping) << outcome;
    EXPECT_EQ(outcome.line, 4);
    EXPECT_EQ(harness.cell("I"), "254");

    RunHarness twice(RunHarness::program({"I := 0;", "WHILE I < 253 DO INC(I);"}));
    EXPECT_EQ(twice.runFromStart().error, ecNoError);
    EXPECT_EQ(twice.runFromStart().error, ecNoError);
}

// The counters are bytes: a run continued after the error counts again from
// 0, so the student can let a long loop go on a further 254 passes.
TEST(EngineRunControl, RunContinuedAfterLoopingCountsAgain) {
    RunHarness harness(RunHarness::program({"I := 0;", "WHILE I < 300 DO INC(I);"}));
    EXPECT_EQ(harness.runFromStart().error, ecLooping);
    RunOutcome outcome = harness.runToEnd();
    EXPECT_EQ(outcome.error, ecNoError) << outcome;
    EXPECT_EQ(harness.cell("I"), "300");
}

// Stepping resets the counters at every line, so a step never reports 77; a
// step that reaches the end of a one-line loop runs the loop's line again.
TEST(EngineRunControl, SteppingNeverLoops) {
    RunHarness harness(RunHarness::program({"I := 0;", "WHILE I < 300 DO INC(I);", "WRITE(I);"}));
    for (int line = 1; line <= 5; ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(harness.text.executionLine, line);
        RunOutcome outcome = harness.step();
        EXPECT_EQ(outcome.error, ecNoError) << outcome;
        EXPECT_FALSE(harness.engine->runActive());
    }
    EXPECT_EQ(harness.cell("I"), "300");
    EXPECT_EQ(harness.output.lines, (std::vector<std::string>{"300"}));
}

// A step that ends a pass of a loop body goes back and runs the loop's first
// line, so the execution line ends below it.
TEST(EngineRunControl, StepAtTheEndOfALoopRunsItsFirstLine) {
    RunHarness harness(RunHarness::program({"I := 0;", "WHILE I < 2 DO", "  BEGIN", "  INC(I);", "  END;"}));
    for (int n = 0; n < 6; ++n) harness.step();
    EXPECT_EQ(harness.cell("I"), "1");
    EXPECT_EQ(harness.text.executionLine, 7);  // the first pass ended at line 7
    harness.step();
    EXPECT_EQ(harness.text.executionLine, 5);  // line 7 went back and ran line 4
    EXPECT_EQ(harness.engine->lineVisits(4), 0);
}

// After a compile error the line's constructs and markers are as they were
// when it started, so the corrected line continues the run with the loops open.
TEST(EngineRunControl, CorrectedLineContinuesTheRun) {
    RunHarness harness(RunHarness::program(
        {"I := 0;", "WHILE I < 3 DO BEGIN", "  INC(I);", "  WRITE(I) X;", "END;", "WRITE('e');"}));
    RunOutcome outcome = harness.runFromStart();
    EXPECT_EQ(outcome.error, ecNoSemicolon) << outcome;
    EXPECT_EQ(outcome.line, 6);
    EXPECT_EQ(harness.cell("I"), "1");
    EXPECT_EQ(harness.text.executionLine, 6);
    EXPECT_EQ(harness.engine->controlDepth(), 3);  // the program's BEGIN, the WHILE and its BEGIN

    harness.text.lines[5] = "  WRITE(I);";
    outcome = harness.runToEnd();
    EXPECT_EQ(outcome.error, ecNoError) << outcome;
    EXPECT_EQ(outcome.output(), "123e");
    EXPECT_EQ(harness.cell("I"), "3");
    EXPECT_EQ(harness.engine->controlDepth(), 0);
}

// A compile error in a skipped line sets skip mode back with the markers, so
// that the corrected line is skipped as it would have been.
TEST(EngineRunControl, CorrectedLineInASkippedBranchIsSkipped) {
    RunHarness harness(RunHarness::program({"IF FALSE THEN BEGIN", "  WRITE(2);", "  INC(I); END; X", "WRITE(1);"}));
    RunOutcome outcome = harness.runFromStart();
    EXPECT_EQ(outcome.error, ecUnknownIdent) << outcome;
    EXPECT_EQ(outcome.line, 5);
    EXPECT_TRUE(harness.engine->skipping());

    harness.text.lines[4] = "  INC(I); END;";
    outcome = harness.runToEnd();
    EXPECT_EQ(outcome.error, ecNoError) << outcome;
    EXPECT_EQ(outcome.output(), "1");
    EXPECT_EQ(harness.cell("I"), "");
}

// A run error keeps what the earlier instructions did; the run ends there.
TEST(EngineRunControl, RunErrorStopsTheRunAndKeepsTheStore) {
    RunHarness harness(RunHarness::program({"I := 5; WRITE(I); J := I DIV 0; I := 7;", "WRITE(8);"}));
    RunOutcome outcome = harness.runFromStart();
    EXPECT_EQ(outcome.error, ecDivByZero) << outcome;
    EXPECT_EQ(outcome.line, 3);
    EXPECT_EQ(outcome.column, 32);
    EXPECT_EQ(outcome.output(), "5");
    EXPECT_EQ(harness.cell("I"), "5");
    EXPECT_EQ(harness.cell("J"), "");
    EXPECT_EQ(harness.text.executionLine, 3);
    EXPECT_EQ(harness.text.draws, 1);
}

TEST(EngineRunControl, RunEndsAtEndWithFullStop) {
    RunHarness harness({"USES VARS;", "BEGIN", "{ a comment }", "", "WRITE(1);", "END.", "WRITE(2);"});
    RunOutcome outcome = harness.runFromStart();
    EXPECT_EQ(outcome.error, ecNoError) << outcome;
    EXPECT_EQ(outcome.output(), "1");
    EXPECT_EQ(harness.text.executionLine, 7);
    EXPECT_EQ(harness.engine->endLine(), 6);
    EXPECT_FALSE(harness.engine->runActive());
}

// The execution line is advanced past the last line: a non-empty last line
// gets an empty one after it.
TEST(EngineRunControl, StepOnTheLastLineAppendsAnEmptyLine) {
    RunHarness harness({"USES VARS;", "BEGIN", "I := 1;", "END."});
    harness.text.lines.pop_back();  // typed without the final Enter
    for (int n = 0; n < 4; ++n) EXPECT_EQ(harness.step().error, ecNoError);
    EXPECT_EQ(harness.text.lines.size(), 5u);
    EXPECT_EQ(harness.text.executionLine, 5);
}

// Break ends the run after the statement that is executing.
TEST(EngineRunControl, BreakLetsTheStatementFinish) {
    RunHarness harness(RunHarness::program({"READ(I); WRITE(I);", "WRITE(2);"}));
    EXPECT_TRUE(harness.runFromStart().waitingForRead);
    harness.engine->breakRun();
    RunOutcome outcome = harness.enter("5");
    EXPECT_EQ(outcome.output(), " 5 ");
    EXPECT_FALSE(harness.engine->runActive());
    EXPECT_FALSE(harness.engine->codeActive());
}

// Break during a loop's last statement: the jump back moves the execution
// line to the loop but starts nothing, so even a one-line endless loop stops.
TEST(EngineRunControl, BreakInALoopLineStopsAtTheLoop) {
    RunHarness harness(RunHarness::program({"I := 0;", "WHILE TRUE DO READ(I);"}));
    EXPECT_TRUE(harness.runFromStart().waitingForRead);
    EXPECT_TRUE(harness.enter("1").waitingForRead);
    harness.engine->breakRun();
    RunOutcome outcome = harness.enter("2");
    EXPECT_FALSE(outcome.waitingForRead);
    EXPECT_FALSE(harness.engine->runActive());
    EXPECT_EQ(outcome.output(), " 1  2 ");
    EXPECT_EQ(harness.text.executionLine, 4);

    // A later run goes on with the loop.
    EXPECT_TRUE(harness.runToEnd().waitingForRead);
}

// The reset empties the engine's stacks and flags; the line counters go with
// clearLineCounters.
TEST(EngineRunControl, ResetSessionEndsEverything) {
    RunHarness harness(RunHarness::program({"WHILE TRUE DO BEGIN", "  READ(I);", "END;"}));
    EXPECT_TRUE(harness.runFromStart().waitingForRead);
    EXPECT_EQ(harness.engine->controlDepth(), 3);
    EXPECT_EQ(harness.engine->lineVisits(4), 1);
    harness.engine->resetSession();
    EXPECT_FALSE(harness.engine->runActive());
    EXPECT_FALSE(harness.engine->codeActive());
    EXPECT_EQ(harness.engine->controlDepth(), 0);
    EXPECT_EQ(harness.engine->lineVisits(4), 0);
}

}  // namespace
}  // namespace vetlan
