#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "compile_harness.h"
#include "run_harness.h"

namespace vetlan {
namespace {

// A program body after USES VARS; BEGIN (its first line is line 3), what it
// writes (screen lines joined with '|'), the error that stops it with its line
// (and its column where the case gives one), and cells to look at afterwards.
struct ProgramCase {
    std::vector<std::string> body;
    std::string output;
    ErrorCode error = ecNoError;
    int line = 3;
    int column = 0;  // 0: not checked
    std::vector<std::pair<std::string, std::string>> cells = {};
};

void expectRun(const ProgramCase& c, bool warnings = true) {
    std::string program;
    for (const std::string& line : c.body) program += line + " / ";
    SCOPED_TRACE(program);
    RunHarness harness(RunHarness::program(c.body));
    harness.store.warnings = warnings;
    RunOutcome outcome = harness.runFromStart();
    EXPECT_EQ(outcome.output(), c.output);
    EXPECT_EQ(outcome.error, c.error) << outcome;
    if (c.error != ecNoError) {
        EXPECT_EQ(outcome.line, c.line);
        if (c.column != 0) {
            EXPECT_EQ(outcome.column, c.column);
        }
    }
    EXPECT_FALSE(harness.engine->runActive());
    EXPECT_FALSE(harness.engine->codeActive());
    for (const auto& [label, text] : c.cells) EXPECT_EQ(harness.cell(label), text) << "cell " << label;
}

void expectRuns(std::initializer_list<ProgramCase> cases, bool warnings = true) {
    for (const ProgramCase& c : cases) expectRun(c, warnings);
}

// ---------------------------------------------------------------------------
// Integers

TEST(EngineExecutor, IntegerArithmeticAndItsRange) {
    expectRuns({
        {{"I := 20000 + 20000;"}, "", ecTooBig, 3, 20, {{"I", ""}}},
        {{"I := -32767 - 1;"}, "", ecTooSmall, 3, 17},
        {{"I := -32767; WRITE(I - 0, ' ', 32767 + 0);"}, "-32767 32767"},
        {{"I := 200 * 200;"}, "", ecTooBig},
        {{"I := 7 DIV 0;"}, "", ecDivByZero, 3, 14},
        {{"I := 7 MOD 0;"}, "", ecDivByZero},
        {{"I := -7; J := -2; WRITE(I DIV 2, ' ', I MOD 2, ' ', 7 MOD J, ' ', 7 DIV J);"}, "-3 -1 1 -3"},
        {{"I := 32767; INC(I);"}, "", ecTooBig, 3, 0, {{"I", "32767"}}},
        {{"I := -32767; DEC(I);"}, "", ecTooSmall},
        // The results of SQR, SUCC, PRED, ABS and negation keep 32 bits on the
        // stack; a store takes their low 16 bits, and DIV checks the range again.
        {{"I := SQR(200); WRITE(I, ' ', SQR(200));"}, "-25536 40000"},
        {{"I := SUCC(32767); WRITE(I, ' ', SUCC(32767), ' ', PRED(-32767));"}, "-32768 32768 -32768"},
        {{"WRITE(SQR(200) DIV 1);"}, "", ecTooBig},
        {{"WRITE(SQR(SQR(300)), ' ', -SQR(SQR(300)));"}, "-489934592 489934592"},
        {{"L := SQR(200) > 32767;"}, "", ecNoError, 3, 0, {{"L", "TRUE"}}},
        {{"WRITE(ABS(-5), ODD(3), ODD(-3), ODD(4));"}, "5TRUETRUEFALSE"},
    });
}

TEST(EngineExecutor, CharactersAndTheirFunctions) {
    expectRuns({
        {{"WRITE(CHR(65), ORD('A'), CHR(321));"}, "A65A"},
        {{"WRITE(UPCASE('a'), DNCASE('Q'), UPCASE('1'), DNCASE('z'));"}, "Aq1z"},
        // Letters of code page 866 keep their case.
        {{"A := UPCASE('\xA0'); B := DNCASE('\x80');"}, "", ecNoError, 3, 0, {{"A", "\xA0"}, {"B", "\x80"}}},
        {{"A := 'x'; I := ORD(A) + 1; B := CHR(I);"}, "", ecNoError, 3, 0, {{"I", "121"}, {"B", "y"}}},
    });
}

// Every operand has the tag its operator wants; a variable takes only values
// of its own type.
TEST(EngineExecutor, TypeChecksAtRunTime) {
    expectRuns({
        {{"I := 'A';"}, "", ecTypeMismatch, 3, 0, {{"I", ""}}},
        {{"A := 65;"}, "", ecTypeMismatch},
        {{"L := 1;"}, "", ecTypeMismatch},
        {{"P := 0;"}, "", ecTypeMismatch},
        {{"I := 'A' + 1;"}, "", ecTypeMismatch},
        {{"I := -TRUE;"}, "", ecTypeMismatch},
        {{"L := NOT 1;"}, "", ecTypeMismatch},
        {{"L := TRUE AND 1;"}, "", ecTypeMismatch},
        {{"I := ORD(65);"}, "", ecTypeMismatch},
        {{"A := CHR('A');"}, "", ecTypeMismatch},
        {{"A := UPCASE(1);"}, "", ecTypeMismatch},
        {{"I := SQR(TRUE);"}, "", ecTypeMismatch},
        {{"WHILE 1 DO INC(I);"}, "", ecTypeMismatch},
        {{"IF 'A' THEN INC(I);"}, "", ecTypeMismatch},
        {{"REPEAT", "UNTIL 1;"}, "", ecTypeMismatch, 4},
    });
}

TEST(EngineExecutor, ConditionOfAnIntegerVariableIsATypeMismatch) {
    RunHarness harness({"VAR L : INTEGER;", "BEGIN", "L := 1;", "IF L THEN WRITE('y');", "END."});
    RunOutcome outcome = harness.runFromStart();
    EXPECT_EQ(outcome.error, ecTypeMismatch) << outcome;
    EXPECT_EQ(outcome.line, 4);
    EXPECT_EQ(outcome.output(), "");
}

TEST(EngineExecutor, ComparisonsOfEachType) {
    expectRuns({
        {{"L := 'A' < 'B'; O := 'b' < 'B';"}, "", ecNoError, 3, 0, {{"L", "TRUE"}, {"O", "FALSE"}}},
        {{"L := -1 < 1; O := 3 <> 3;"}, "", ecNoError, 3, 0, {{"L", "TRUE"}, {"O", "FALSE"}}},
        {{"WRITE(2 = 2, 2 <> 2, 2 < 3, 2 >= 3, 2 > 3, 2 <= 3);"}, "TRUEFALSETRUEFALSEFALSETRUE"},
        {{"WRITE(TRUE > FALSE, FALSE = FALSE);"}, "TRUETRUE"},
        {{"P := NIL; L := P = NIL; NEW(Q); O := P = Q;"}, "", ecNoError, 3, 0, {{"L", "TRUE"}, {"O", "FALSE"}}},
        {{"NEW(P); Q := P; L := P = Q;"}, "", ecNoError, 3, 0, {{"L", "TRUE"}}},
        // The two operands must have one type, and strings are not compared.
        {{"L := 1 = 'A';"}, "", ecTypeMismatch},
        {{"L := TRUE = 1;"}, "", ecTypeMismatch},
        {{"L := P = 0;"}, "", ecNoInitial},
        {{"P := NIL; L := P = 0;"}, "", ecTypeMismatch},
        {{"L := 'ab' = 'ab';"}, "", ecTypeMismatch},
    });
}

TEST(EngineExecutor, WriteOfEachType) {
    expectRuns({
        {{"WRITE(TRUE);"}, "TRUE"},
        {{"WRITE('x', 12);"}, "x12"},
        {{"WRITE('ab', ' ', -5, FALSE);"}, "ab -5FALSE"},
        {{"I := 7; A := 'q'; L := TRUE; WRITE(I, A, L);"}, "7qTRUE"},
        {{"WRITELN('a'); WRITELN; WRITE('b');"}, "a||b"},
        // A pointer is refused and nothing of it is written; what came before stays.
        {{"P := NIL; WRITE('a', P, 'b');"}, "a", ecDisablePtr},
        {{"WRITE(I);"}, "", ecNoInitial},
    });
}

TEST(EngineExecutor, RandomComesFromTheSeededGenerator) {
    RunHarness harness(RunHarness::program({"I := RANDOM(6); J := RANDOM(0); WRITE(RANDOM(-1));"}));
    RandomGenerator expected{12345};
    std::int32_t first = expected.next(6);
    std::int32_t second = expected.next(0);
    std::int32_t third = expected.next(65535);  // -1 taken as an unsigned 16-bit number
    RunOutcome outcome = harness.runFromStart();
    EXPECT_EQ(outcome.error, ecNoError) << outcome;
    EXPECT_EQ(harness.cell("I"), std::to_string(first));
    EXPECT_EQ(harness.cell("J"), std::to_string(second));
    EXPECT_EQ(outcome.output(), std::to_string(third));
}

// ---------------------------------------------------------------------------
// Nodes

TEST(EngineExecutor, NodeFieldsThroughPointersAndChains) {
    expectRuns({
        {{"WRITE(P^.INFO);"}, "", ecNoInitial},
        {{"P := NIL; WRITE(P^.INFO);"}, "", ecPtrNil},
        {{"P := NIL; P^.INFO := 'a';"}, "", ecPtrNil},
        {{"NEW(P); P^.INFO := 1;"}, "", ecTypeMismatch},
        // A fresh node's Info is a blank; read through a chain it must have been assigned.
        {{"NEW(P); WRITE('[', P^.INFO, P^.LTAG, P^.RTAG, ']');"}, "[   ]"},
        {{"NEW(P); P^.INFO := 'i'; P^.LTAG := 'l'; P^.RTAG := 'r'; WRITE(P^.INFO, P^.LTAG, P^.RTAG);"}, "ilr"},
        {{"NEW(P); WRITE(P^.LLINK^.INFO);"}, "", ecPtrNil},
        {{"NEW(P); L := P^.LLINK = NIL; O := P^.RLINK = NIL;"}, "", ecNoError, 3, 0, {{"L", "TRUE"}, {"O", "TRUE"}}},
        {{"NEW(P); NEW(P^.LLINK); WRITE(P^.LLINK^.INFO);"}, "", ecNoInitInfo},
        {{"NEW(P); NEW(P^.LLINK); P^.LLINK^.LTAG := 'x'; WRITE(P^.LLINK^.RTAG);"}, "", ecNoInitInfo},
        {{"NEW(P); NEW(P^.LLINK); P^.LLINK^.LTAG := 'x'; P^.LLINK^.INFO := 'i';",
          "P^.LLINK^.RTAG := 'r'; WRITE(P^.LLINK^.INFO, P^.LLINK^.LTAG, P^.LLINK^.RTAG, P^.LTAG);"},
         "ixr "},
        {{"NEW(P); NEW(P^.RLINK); NEW(P^.RLINK^.LLINK); P^.RLINK^.LLINK^.INFO := 'd';",
          "Q := P^.RLINK^.LLINK; WRITE(Q^.INFO, P^.RLINK^.LLINK^.INFO);"},
         "dd"},
        {{"NEW(P); NEW(Q); P^.LLINK := Q; Q^.INFO := 'q'; WRITE(P^.LLINK^.INFO);"}, "q"},
        {{"NEW(P); NEW(Q); NEW(R); P^.LLINK := Q; P^.LLINK^.RLINK := R; R^.INFO := 'r';",
          "WRITE(P^.LLINK^.RLINK^.INFO); P^.LLINK^.RLINK^.INFO := 's'; WRITE(R^.INFO);"},
         "rs"},
        {{"NEW(P); P^.LLINK := 5;"}, "", ecTypeMismatch},
        {{"P := NIL; P^.LLINK := NIL;"}, "", ecPtrNil},
    });
}

// A disposed node's link reads as 46 where the variable's own link is taken,
// and as 43 further down a chain; a variable naming it reads as 43.
TEST(EngineExecutor, DisposedNodesThroughLinksAndVariables) {
    expectRuns({
        {{"NEW(P); NEW(P^.LLINK); Q := P^.LLINK; DISPOSE(Q); WRITE(P^.LLINK^.INFO);"}, "", ecNoInitLink},
        {{"NEW(P); NEW(P^.LLINK); NEW(P^.LLINK^.RLINK); Q := P^.LLINK^.RLINK; DISPOSE(Q);",
          "Q := P^.LLINK^.RLINK;"},
         "", ecSkipPtr, 4},
        {{"NEW(P); NEW(P^.LLINK); NEW(P^.LLINK^.RLINK); Q := P^.LLINK^.RLINK; DISPOSE(Q);",
          "WRITE(P^.LLINK^.RLINK^.INFO);"},
         "", ecSkipPtr, 4},
        {{"NEW(P); Q := P; DISPOSE(P); WRITE(Q^.INFO);"}, "", ecSkipPtr, 3, 0, {{"P", "!!!"}, {"Q", "!!!"}}},
        {{"NEW(P); DISPOSE(P); Q := P;"}, "", ecSkipPtr},
        {{"NEW(P); DISPOSE(P); P^.INFO := 'a';"}, "", ecSkipPtr},
        {{"NEW(P); DISPOSE(P); NEW(P^.LLINK);"}, "", ecSkipPtr},
        {{"NEW(P); Q := P; DISPOSE(Q); DISPOSE(P);"}, "", ecNoInitial},
        {{"P := NIL; DISPOSE(P);"}, "", ecPtrNil},
        {{"DISPOSE(P);"}, "", ecNoInitial},
    });
}

// Every pointer variable that names the disposed node becomes dangling, also
// one that VAR put among the first cells.
TEST(EngineExecutor, DisposeMakesEveryPointerVariableNamingTheNodeDangling) {
    RunHarness harness({"VAR X, Y, Z : PTR;", "BEGIN", "NEW(X); Y := X; NEW(Z); DISPOSE(X);", "WRITE(Y^.INFO);",
                        "END."});
    RunOutcome outcome = harness.runFromStart();
    EXPECT_EQ(outcome.error, ecSkipPtr) << outcome;
    EXPECT_EQ(outcome.line, 4);
    EXPECT_EQ(harness.cell("X"), "!!!");
    EXPECT_EQ(harness.cell("Y"), "!!!");
    EXPECT_EQ(harness.cell("Z"), "#1");
    EXPECT_EQ(harness.store.freeCount(), kNodeCount - 1);  // the node is free for the next NEW
}

TEST(EngineExecutor, DisposeThroughALinkMakesTheVariablesDangling) {
    RunHarness harness(RunHarness::program({"NEW(P); NEW(P^.LLINK); Q := P^.LLINK; DISPOSE(P^.LLINK);"}));
    RunOutcome outcome = harness.runFromStart();
    EXPECT_EQ(outcome.error, ecNoError) << outcome;
    EXPECT_EQ(harness.cell("Q"), "!!!");
    EXPECT_EQ(harness.store.node(harness.store.value(8)).lLink, kDanglingNode);
    EXPECT_EQ(harness.store.nodeInSlot(2), -1);
}

// With Warnings on, a node whose assigned links hold live nodes is not disposed.
TEST(EngineExecutor, DisposeChecksOfTheWarningsSwitch) {
    const std::vector<std::string> parent = {"NEW(P); NEW(P^.LLINK); DISPOSE(P);"};
    const std::vector<std::string> parentAt = {"NEW(P); NEW(P^.LLINK); NEW(P^.LLINK^.RLINK); DISPOSE(P^.LLINK);"};
    const std::vector<std::string> nilLinks = {"NEW(P); P^.LLINK := NIL; P^.RLINK := NIL; DISPOSE(P);"};
    expectRuns({{parent, "", ecNoDisp, 3, 0, {{"P", "#0"}}}, {parentAt, "", ecNoDisp}, {nilLinks, ""}}, true);
    expectRuns({{parent, "", ecNoError, 3, 0, {{"P", "!!!"}}}, {parentAt, ""}, {nilLinks, ""}}, false);
}

struct PlacementCase {
    std::string line;
    std::vector<std::pair<int, int>> slots;  // tree slot -> table index of the node shown there
};

TEST(EngineExecutor, NewPlacesTheNodeInTheTreeSlots) {
    const PlacementCase cases[] = {
        {"NEW(P);", {{1, 0}}},
        {"NEW(P); NEW(Q);", {{1, 0}, {2, 1}}},
        {"NEW(P); NEW(P^.RLINK); NEW(P^.RLINK^.LLINK);", {{1, 0}, {3, 1}, {6, 2}}},
        // A parent in slot 3 puts its left child in slot 6.
        {"NEW(P); NEW(Q); NEW(R); NEW(R^.LLINK);", {{1, 0}, {2, 1}, {3, 2}, {6, 3}}},
        // The child's slot is taken: the first free slot.
        {"NEW(P); NEW(Q); NEW(R); NEW(Q^.LLINK); NEW(P^.LLINK);", {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}}},
        // A parent whose LLink was disposed gives up its place for either child.
        {"NEW(P); NEW(P^.LLINK); Q := P^.LLINK; DISPOSE(Q); NEW(P^.RLINK);", {{1, 0}, {2, 1}, {3, -1}}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.line);
        RunHarness harness(RunHarness::program({c.line}));
        EXPECT_EQ(harness.runFromStart().error, ecNoError);
        for (auto [slot, node] : c.slots) EXPECT_EQ(harness.store.nodeInSlot(slot), node) << "slot " << slot;
    }
}

TEST(EngineExecutor, NewBelowTheBottomLevelTakesTheFirstFreeSlot) {
    RunHarness harness(RunHarness::program({"NEW(P); NEW(P^.LLINK);"}));
    for (int slot = 1; slot <= 40; ++slot) harness.store.slotNodes[static_cast<std::size_t>(slot)] = kDanglingNode;
    harness.runToEnd();
    // P's node went to slot 41, beyond the level that shows children.
    EXPECT_EQ(harness.store.nodeInSlot(41), 0);
    EXPECT_EQ(harness.store.nodeInSlot(42), 1);
}

// With all 256 nodes in use NEW stops the run as CREATE does, and touches no node.
TEST(EngineExecutor, NewWithoutAFreeNodeStops) {
    RunHarness harness(RunHarness::program({"NEW(P);", "NEW(P^.LLINK);"}));
    for (int i = 1; i < kNodeCount; ++i) harness.store.nodes[static_cast<std::size_t>(i)].refCount = 1;
    RunOutcome outcome = harness.runToEnd();
    EXPECT_EQ(outcome.error, ecTooManyPtr) << outcome;
    EXPECT_EQ(outcome.line, 4);
    EXPECT_EQ(harness.cell("P"), "#0");
    EXPECT_FALSE(harness.store.node(nodeRefOf(0)).lLinkSet);
    EXPECT_EQ(harness.store.nodeInSlot(2), -1);

    RunHarness full(RunHarness::program({"NEW(P);"}));
    for (auto& node : full.store.nodes) node.refCount = 1;
    EXPECT_EQ(full.runToEnd().error, ecTooManyPtr);
    EXPECT_EQ(full.cell("P"), "");
    EXPECT_EQ(full.store.nodeInSlot(1), -1);
}

// The store's LinkInit warning stops the run; a NEW whose link refused the
// new node gives the node back instead of leaving it unreachable.
TEST(EngineExecutor, LinkInitWarningFromTheStore) {
    RunHarness harness(RunHarness::program({"NEW(P); NEW(P^.LLINK);", "NEW(P^.LLINK);", "P^.LLINK := NIL;"}));
    harness.step();
    harness.step();
    harness.step();
    // The left child's only reference is now the link.
    NodeRef child = harness.store.node(harness.store.value(8)).lLink;
    harness.store.tableNode(child).refCount = 1;
    int freeBefore = harness.store.freeCount();

    RunOutcome outcome = harness.step();
    EXPECT_EQ(outcome.error, ecLinkInit) << outcome;
    EXPECT_EQ(outcome.line, 4);
    EXPECT_EQ(harness.store.node(harness.store.value(8)).lLink, child);
    EXPECT_EQ(harness.store.freeCount(), freeBefore);
    EXPECT_EQ(harness.store.nodeInSlot(3), -1);

    harness.text.gotoPosition(1, 5);
    outcome = harness.step();
    EXPECT_EQ(outcome.error, ecLinkInit) << outcome;
    EXPECT_EQ(outcome.line, 5);
}

TEST(EngineExecutor, CreateAndShowGoToTheStore) {
    RunHarness harness(RunHarness::program({"CREATE('DBFA'); CREATE('x'); NEW(P); SHOW(P);"}));
    EXPECT_EQ(harness.runFromStart().error, ecNoError);
    EXPECT_EQ(harness.store.createdTexts, (std::vector<std::string>{"DBFA", "x"}));
    EXPECT_EQ(harness.store.shownFrom, (std::vector<int>{8}));

    // Too few free nodes: the store refuses, and the run stops at the CREATE.
    RunHarness few(RunHarness::program({"I := 1; CREATE('DBFA'); I := 2;"}));
    for (int i = 0; i < kNodeCount - 4; ++i) few.store.nodes[static_cast<std::size_t>(i)].refCount = 1;
    RunOutcome outcome = few.runToEnd();
    EXPECT_EQ(outcome.error, ecTooManyPtr) << outcome;
    EXPECT_EQ(few.cell("I"), "1");
}

// ---------------------------------------------------------------------------
// Deque and stack

TEST(EngineExecutor, DequeInsertBeyondItsLimit) {
    struct Case {
        int held;
        ErrorCode error;
    };
    for (Case c : {Case{990, ecNoError}, Case{991, ecDeqOver}}) {
        SCOPED_TRACE(c.held);
        RunHarness harness(RunHarness::program({"NEW(P); INL(P); I := 1;"}));
        harness.store.dequeNodes.assign(static_cast<std::size_t>(c.held), kNilNode);
        RunOutcome outcome = harness.runToEnd();
        EXPECT_EQ(outcome.error, c.error) << outcome;
        // The element goes in either way.
        EXPECT_EQ(harness.store.dequeNodes.size(), static_cast<std::size_t>(c.held + 1));
        EXPECT_EQ(harness.store.dequeNodes.front(), harness.store.value(8));
        EXPECT_EQ(harness.cell("I"), c.error == ecNoError ? "1" : "");
    }
}

TEST(EngineExecutor, DequeEndsAndTheErrVariable) {
    expectRuns({
        {{"OUTL(P, L);"}, "", ecNoError, 3, 0, {{"P", ""}, {"L", "TRUE"}}},
        {{"NEW(P); NEW(Q); INL(P); INL(Q); OUTR(R, L); OUTR(S, O);"},
         "", ecNoError, 3, 0, {{"R", "#0"}, {"S", "#1"}, {"L", "FALSE"}, {"O", "FALSE"}}},
        {{"NEW(P); NEW(Q); INR(P); INR(Q); OUTL(R, L); OUTL(S, O); OUTL(S, O);"},
         "", ecNoError, 3, 0, {{"R", "#0"}, {"S", "#1"}, {"L", "FALSE"}, {"O", "TRUE"}}},
    });
}

TEST(EngineExecutor, ValueStackOperations) {
    expectRuns({
        {{"I := 5; PUSH(I); A := 'a'; PUSH(A); L := EMPTY; POP(B); POP(J); WRITE(J, B, L, EMPTY);"}, "5aFALSETRUE"},
        {{"POP(I);"}, "", ecSkipStack},
        {{"PUSH(I);"}, "", ecNoInitial},
        {{"I := 1; PUSH(I); POP(A);"}, "", ecTypeMismatch},
        {{"NEW(P); PUSH(P); P := NIL; PUSH(P); POP(Q); POP(R);"}, "", ecNoError, 3, 0, {{"Q", "NIL"}, {"R", "#0"}}},
        {{"NEW(P); DISPOSE(P); PUSH(P);"}, "", ecSkipPtr},
        {{"I := 1;", "FOR J := 1 TO 11 DO PUSH(I);"}, "", ecFullStack, 4, 0, {{"J", "11"}}},
    });
}

// ---------------------------------------------------------------------------
// READ

TEST(EngineExecutor, ReadWaitsThenEchoesBeforeTheNextInstruction) {
    RunHarness harness(RunHarness::program({"READ(I);", "WRITELN;", "WRITE(I + 1);"}));
    RunOutcome outcome = harness.runFromStart();
    EXPECT_TRUE(outcome.waitingForRead);
    EXPECT_TRUE(harness.engine->runActive());
    EXPECT_TRUE(harness.engine->codeActive());
    EXPECT_EQ(harness.read.variable, 1);
    EXPECT_EQ(outcome.output(), "");

    outcome = harness.enter("41");
    EXPECT_FALSE(outcome.waitingForRead);
    EXPECT_EQ(outcome.error, ecNoError) << outcome;
    EXPECT_EQ(outcome.output(), " 41 |42");
}

TEST(EngineExecutor, ReadOfEachTypeAndReadln) {
    RunHarness harness(RunHarness::program({"READ(A, L); READLN(J); WRITE(A, L, J);"}));
    EXPECT_TRUE(harness.runFromStart().waitingForRead);
    EXPECT_TRUE(harness.enter("x").waitingForRead);
    EXPECT_EQ(harness.read.variable, 6);
    EXPECT_TRUE(harness.enter("true").waitingForRead);
    RunOutcome outcome = harness.enter("-3");
    EXPECT_EQ(outcome.output(), " x  TRUE  -3 |xTRUE-3");
    EXPECT_EQ(harness.read.starts, 3);
}

// A READ that ends without a value writes no echo, and the next READ's value
// is echoed as the first's would have been, many instructions later.
TEST(EngineExecutor, AReadEndedWithoutAValueLeavesTheNextReadsEcho) {
    RunHarness harness(RunHarness::program(
        {"K := 0; READ(I);", "FOR J := 1 TO 20 DO K := K + J;", "WRITE(K);", "READ(I);", "WRITE(I + 1);"}));
    EXPECT_TRUE(harness.runFromStart().waitingForRead);
    RunOutcome outcome = harness.endReadWithoutValue();
    EXPECT_TRUE(outcome.waitingForRead);
    EXPECT_EQ(outcome.output(), "210");
    outcome = harness.enter("7");
    EXPECT_EQ(outcome.error, ecNoError) << outcome;
    EXPECT_EQ(outcome.output(), "210 7 8");
    EXPECT_EQ(harness.read.starts, 2);
}

// ---------------------------------------------------------------------------
// Markers without a compiler

struct MarkerCase {
    const char* name;
    std::initializer_list<Instruction> code;
    ErrorCode error;
};

Instruction op(Opcode code, int arg = 0) { return Instruction{code, static_cast<std::int16_t>(arg), 7}; }
Instruction boolean(bool value) { return op(opPushConst, value ? 1 : 0); }

// Closing markers check the kind of the entry they close, skipping or not.
TEST(EngineExecutor, MarkersMustPairUp) {
    const Instruction end = op(opOperator, ocEndOfCode);
    const Instruction boolTag = op(opPushType, tagBoolean);
    const MarkerCase cases[] = {
        {"END alone", {op(opEnd), end}, ecNoBegin},
        {"end of IF alone", {op(opEndIf, 3), end}, ecNoIfForElse2},
        {"ELSE alone", {op(opElse), end}, ecNoIfForElse2},
        {"end of ELSE alone", {op(opEndElse, 3), end}, ecNoElse},
        {"end of WHILE alone", {op(opEndWhile, 3), end}, ecNoWhile},
        {"UNTIL alone", {boolTag, boolean(true), op(opUntil, 3), end}, ecNoRepeat},
        {"end of FOR alone", {op(opEndFor, 3), end}, ecNoWhile},
        {"BEGIN closed as IF", {op(opBegin), op(opEndIf, 3), end}, ecNoIfForElse2},
        {"REPEAT closed as WHILE", {op(opRepeat), op(opEndWhile, 3), end}, ecNoWhile},
        {"IF closed as ELSE", {boolTag, boolean(true), op(opIf), op(opEndElse, 3), end}, ecNoElse},
        {"skipped: END after IF", {boolTag, boolean(false), op(opIf), op(opEnd), end}, ecNoBegin},
        {"skipped: ELSE after WHILE", {boolTag, boolean(false), op(opWhile), op(opElse), end}, ecNoIfForElse2},
        {"skipped: UNTIL after FOR", {boolTag, boolean(false), op(opFor), op(opUntil, 3), end}, ecNoRepeat},
        {"condition not boolean", {op(opPushType, tagInteger), boolean(true), op(opWhile), end}, ecTypeMismatch},
        {"condition missing", {op(opIf), end}, ecTypeMismatch},
    };
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.name);
        CompileHarness harness({""});
        InterpreterTestAccess::runCode(*harness.engine, c.code);
        EXPECT_EQ(harness.events.currentEvent.code, c.error);
        ASSERT_TRUE(harness.text.cursor);
        EXPECT_EQ(harness.text.cursor->column, 7);
    }
}

// Nothing is evaluated while skipping, and an ELSE runs only when its IF's
// branch did not and the code around it runs.
TEST(EngineExecutor, SkipModeEvaluatesNothingAndKeepsTheMarkersPaired) {
    const Instruction end = op(opOperator, ocEndOfCode);
    const Instruction boolTag = op(opPushType, tagBoolean);
    const Instruction intTag = op(opPushType, tagInteger);
    const Instruction write = op(opOperator, ocWrite);
    CompileHarness harness({""});
    InterpreterTestAccess::runCode(*harness.engine, {
        boolTag, boolean(false), op(opIf),                               // IF FALSE THEN
        intTag, op(opPushConst, 1), intTag, op(opPushConst, 0),          //   WRITE(1 DIV 0)
        op(opOperator, ocDiv), write, op(opElse),                        // ELSE BEGIN
        op(opBegin), intTag, op(opPushConst, 2), write,                  //   WRITE(2);
        boolTag, boolean(true), op(opIf), intTag, op(opPushConst, 3),    //   IF TRUE THEN WRITE(3)
        write, op(opElse), intTag, op(opPushConst, 4), write,            //   ELSE WRITE(4)
        op(opEndElse, 1), op(opEnd), op(opEndElse, 1),                   // END
        boolTag, boolean(false), op(opWhile), op(opBegin),               // WHILE FALSE DO BEGIN
        op(opRepeat), op(opLoadVar, 1), op(opUntil, 1),                  //   REPEAT UNTIL I
        op(opEnd), op(opEndWhile, 1),                                    // END (no jump back)
        intTag, op(opPushConst, 5), write, end});
    EXPECT_EQ(harness.events.currentEvent.kind, evNothing);
    EXPECT_EQ(harness.output.lines, (std::vector<std::string>{"235"}));
    EXPECT_EQ(harness.engine->controlDepth(), 0);
    EXPECT_FALSE(harness.engine->skipping());
}

// The control stack holds 20 entries; a deeper nesting stops the run with 9.
TEST(EngineExecutor, ControlStackBeyondTwentyEntries) {
    std::string begins;
    std::string ends;
    for (int i = 0; i < 19; ++i) {
        begins += "BEGIN ";
        ends += " END;";
    }
    expectRun({{begins + "WRITE(1);" + ends}, "1", ecNoError});
    // The program's BEGIN and 20 more: within the compiler's 21 constructs.
    expectRun({{begins + "BEGIN WRITE(1);" + ends + " END;"}, "", ecLargeProg, 3, 122});
}

}  // namespace
}  // namespace vetlan
