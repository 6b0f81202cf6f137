#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compile_harness.h"

namespace vetlan {
namespace {

// The body's last line compiled after USES VARS; BEGIN and the lines before it.
CompileResult compileBody(const std::vector<std::string>& body) {
    // A fresh harness for each call keeps variables and open constructs of one case out of the
    // next.
    CompileHarness harness(CompileHarness::withStandardVariables(body));
    return harness.compileThrough(static_cast<int>(body.size()) + 2);
}

struct ShapeCase {
    std::string line;
    std::string code;
};

TEST(EngineStatements, CodeShapesOfOneLine) {
    // Several numbers in the code come from the program itself. LLINK pushes 35 and RLINK 36.
    // OUTL(P, L) pushes 6 and OUTR(S, O) pushes 7, the store cells of L and O among the eleven
    // standard variables. A FOR pushes its limit before the variable, so the comparison reads
    // backwards: for I := 1 TO 3 it is 3 >= I, and for DOWNTO 1 it is 1 <= J.
    const ShapeCase cases[] = {
        {"I := 5;", "PushType int, PushConst 5, StoreVar I, Operator end"},
        {"P^.INFO := 'a';", "PushType char, PushConst 97, StoreInfo P, Operator end"},
        {"P^.LTAG := 'l'; P^.RTAG := A;",
         "PushType char, PushConst 108, StoreLTag P, Operator end, LoadVar A, StoreRTag P, Operator end"},
        {"P^.LLINK := Q;", "PushType int, PushConst 35, LoadVar Q, StoreVarLink P, Operator end"},
        {"P^.LLINK^.RLINK := NIL;",
         "PushType int, PushConst 35, LoadVarLink P, PushType int, PushConst 36, PushType ptr, PushConst 0, "
         "StoreLinkAt P, Operator end"},
        {"P^.LLINK^.RLINK^.INFO := 'x';",
         "PushType int, PushConst 35, LoadVarLink P, PushType int, PushConst 36, FollowLink P, "
         "PushType char, PushConst 120, StoreInfoAt P, Operator end"},
        {"P^.LLINK^.LLINK^.LLINK := Q;",
         "PushType int, PushConst 35, LoadVarLink P, PushType int, PushConst 35, FollowLink P, "
         "PushType int, PushConst 35, LoadVar Q, StoreLinkAt P, Operator end"},
        {"P^.RLINK^.LTAG := 'a';",
         "PushType int, PushConst 36, LoadVarLink P, PushType char, PushConst 97, StoreLTagAt P, Operator end"},
        {"P^.RLINK^.RTAG := 'a';",
         "PushType int, PushConst 36, LoadVarLink P, PushType char, PushConst 97, StoreRTagAt P, Operator end"},
        {"; ;", "Operator end, Operator end"},
        {"NEW(P);", "New P, Operator end"},
        {"NEW(P^.LLINK);", "PushType int, PushConst 35, LoadVarPtr P, NewAt 1, Operator end"},
        {"NEW(P^.LLINK^.RLINK);",
         "PushType int, PushConst 35, LoadVarLink P, PushType int, PushConst 36, NewAt 0, Operator end"},
        {"NEW(P^.LLINK^.RLINK^.LLINK);",
         "PushType int, PushConst 35, LoadVarLink P, PushType int, PushConst 36, FollowLink, "
         "PushType int, PushConst 35, NewAt 0, Operator end"},
        {"DISPOSE(P);", "Dispose P, Operator end"},
        {"DISPOSE(P^.RLINK);", "PushType int, PushConst 36, LoadVarLink P, DisposeAt, Operator end"},
        {"DISPOSE(P^.LLINK^.RLINK);",
         "PushType int, PushConst 35, LoadVarLink P, PushType int, PushConst 36, FollowLink, DisposeAt, "
         "Operator end"},
        {"WRITE(I, 'ab', 'c');",
         "LoadVar I, Operator WRITE, PushType string, PushConst 2, Operator WRITE, PushType char, PushConst 99, "
         "Operator WRITE, Operator end"},
        {"WRITELN;", "Operator WRITELN, Operator end"},
        {"WRITELN(A);", "LoadVar A, Operator WRITE, Operator WRITELN, Operator end"},
        {"READ(I, A);", "Read I, Read A, Operator end"},
        {"READLN(L);", "Read L, Operator WRITELN, Operator end"},
        {"INC(I);", "LoadVar I, PushType int, PushConst 1, Operator +, StoreVar I, Operator end"},
        {"DEC(K);", "LoadVar K, PushType int, PushConst 1, Operator -, StoreVar K, Operator end"},
        {"PUSH(P); POP(A);", "Push P, Operator end, Pop A, Operator end"},
        {"CREATE('DBFA');", "PushType string, PushConst 2, Operator CREATE, Operator end"},
        {"CREATE('c');", "PushType char, PushConst 99, Operator CREATE, Operator end"},
        {"SHOW(P); INL(Q); INR(R);", "Show P, Operator end, InL Q, Operator end, InR R, Operator end"},
        {"OUTL(P, L); OUTR(S, O);",
         "PushType int, PushConst 6, OutL P, Operator end, PushType int, PushConst 7, OutR S, Operator end"},
        {"IF I = 1 THEN J := 2 ELSE J := 3;",
         "LoadVar I, PushType int, PushConst 1, Operator =, If, Operator end, "
         "PushType int, PushConst 2, StoreVar J, Operator end, Else, Operator end, "
         "PushType int, PushConst 3, StoreVar J, EndElse 3, Operator end"},
        {"IF L THEN I := 1;",
         "LoadVar L, If, Operator end, PushType int, PushConst 1, StoreVar I, EndIf 3, Operator end, Operator end"},
        {"IF L THEN IF O THEN I := 1 ELSE I := 2;",  // ELSE takes the inner IF
         "LoadVar L, If, Operator end, LoadVar O, If, Operator end, PushType int, PushConst 1, StoreVar I, "
         "Operator end, Else, Operator end, PushType int, PushConst 2, StoreVar I, EndElse 3, Operator end"},
        {"WHILE I < 3 DO INC(I);",
         "LoadVar I, PushType int, PushConst 3, Operator <, While, Operator end, "
         "LoadVar I, PushType int, PushConst 1, Operator +, StoreVar I, EndWhile 3, Operator end"},
        {"REPEAT INC(I); UNTIL I > 3;",
         "Repeat, Operator end, LoadVar I, PushType int, PushConst 1, Operator +, StoreVar I, Operator end, "
         "LoadVar I, PushType int, PushConst 3, Operator >, Until 3, Operator end"},
        {"BEGIN I := 1; END;",
         "Begin, Operator end, PushType int, PushConst 1, StoreVar I, Operator end, End, Operator end"},
        {"FOR I := 1 TO 3 DO WRITE(I);",
         "PushType int, PushConst 1, StoreVar I, PushType int, PushConst 3, LoadVar I, Operator >=, For, "
         "Operator end, LoadVar I, Operator WRITE, "
         "LoadVar I, PushType int, PushConst 1, Operator +, StoreVar I, EndFor 3, Operator end"},
        {"FOR J := K DOWNTO 1 DO ;",
         "LoadVar K, StoreVar J, PushType int, PushConst 1, LoadVar J, Operator <=, For, Operator end, "
         "LoadVar J, PushType int, PushConst 1, Operator -, StoreVar J, EndFor 3, Operator end"},
        {"{ only a note }", ""},
    };
    // CompileResult{c.code} leaves error, column and line at their defaults, so the comparison
    // also demands that the line compiled without an error. This gives the empty code of the line
    // holding only a note its meaning.
    for (const ShapeCase& c : cases) EXPECT_EQ(compileBody({c.line}), (CompileResult{c.code})) << c.line;
}

// Constructs close in the line where they are found to end.
TEST(EngineStatements, ConstructsAcrossLines) {
    // Only the code of the last body line is compared; the lines before it are there to leave
    // constructs open.
    struct Case {
        std::vector<std::string> body;
        std::string lastLineCode;
    };
    // An IF whose statement ends without a semicolon stays open past the end of the line, since
    // ELSE may follow. The next statement decides: "J := 2;" first closes it with EndIf 3, while
    // ELSE takes it over. EndElse carries the line of the ELSE and not of the IF, so it is 4 when
    // ELSE is on the second body line and 5 when a note stands between them.
    const Case cases[] = {
        {{"IF L THEN I := 1", "ELSE I := 2;"},  // ELSE on the next line still finds its IF
         "Else, Operator end, PushType int, PushConst 2, StoreVar I, EndElse 4, Operator end"},
        {{"IF L THEN I := 1", "{ note }", "ELSE I := 2;"},
         "Else, Operator end, PushType int, PushConst 2, StoreVar I, EndElse 5, Operator end"},
        {{"IF L THEN I := 1", "J := 2;"}, "EndIf 3, PushType int, PushConst 2, StoreVar J, Operator end"},
        {{"IF L THEN I := 1", "WHILE L DO ;"},  // after closing markers a loop is still first
         "EndIf 3, LoadVar L, While, Operator end, EndWhile 4, Operator end"},
        {{"IF L THEN", "  I := 1;"}, "PushType int, PushConst 1, StoreVar I, EndIf 3, Operator end, Operator end"},
        {{"WHILE I < 3 DO", "  INC(I);"},
         "LoadVar I, PushType int, PushConst 1, Operator +, StoreVar I, EndWhile 3, Operator end"},
        {{"WHILE L DO BEGIN", "  I := 1;", "END;"}, "End, EndWhile 3, Operator end"},
        {{"IF L THEN BEGIN", "  I := 1;", "END", "ELSE I := 2;"},  // END needs no ; before ELSE
         "Else, Operator end, PushType int, PushConst 2, StoreVar I, EndElse 6, Operator end"},
        {{"REPEAT", "  INC(I);", "UNTIL I = 3;"},
         "LoadVar I, PushType int, PushConst 3, Operator =, Until 3, Operator end"},
        {{"FOR I := 1 TO 3 DO", "  WRITE(I);"},
         "LoadVar I, Operator WRITE, LoadVar I, PushType int, PushConst 1, Operator +, StoreVar I, EndFor 3, "
         "Operator end"},
        {{"I := 1;", "END."}, "End, Operator end"},
    };
    // The message names only the last line, and several rows end in the same "ELSE I := 2;", so
    // tell them apart by the expected code.
    for (const Case& c : cases)
        EXPECT_EQ(compileBody(c.body), (CompileResult{c.lastLineCode})) << c.body.back();
}

// Holds whole programs instead of bodies, because the declaration cases need their own first
// lines.
struct ErrorCase {
    std::vector<std::string> lines;  // the whole program
    ErrorCode error;
    // A token's column is one more than the place of its first character counted from 1, and the
    // end of the line has the line's length plus 1. In "X := 1;" the X gives 2; in "I := 1", six
    // characters long, the missing semicolon gives 7.
    int column;
    int line;
};

std::vector<std::string> body(std::vector<std::string> lines) {
    return CompileHarness::withStandardVariables(std::move(lines));
}

TEST(EngineStatements, Errors) {
    // The column belongs to the token that was current when the error was found, which is not
    // always the word at fault. In "I := 1; WHILE L DO ;" WHILE starts at character 9, but the
    // error is at 16, the column of L. REPEAT in the same place is reported at its own column, 10.
    // UNTIL L; reports the missing REPEAT at the semicolon, after the condition.
    const ErrorCase cases[] = {
        // ; rules
        {body({"I := 1"}), ecNoSemicolon, 7, 3},
        {body({"BEGIN", "END"}), ecNoSemicolon, 4, 4},
        {body({"IF L THEN I := 1; ELSE I := 2;"}), ecNoIfForElse, 20, 3},      // the ; has closed the IF
        {body({"IF L THEN I := 1; J := 2 ELSE I := 3;"}), ecNoSemicolon, 27, 3},
        {body({"ELSE I := 1;"}), ecNoIfForElse, 2, 3},
        {body({"IF L THEN", "I := 1;", "ELSE I := 2;"}), ecNoIfForElse, 2, 5},
        // loops first on their line
        {body({"I := 1; WHILE L DO ;"}), ecWhileNotFirst, 16, 3},
        {body({"I := 1; FOR J := 1 TO 2 DO ;"}), ecWhileNotFirst, 14, 3},
        {body({"I := 1; REPEAT"}), ecRepeatNotFirst, 10, 3},
        // declarations
        {{"VAR X : INTEGER;", "USES VARS;"}, ecOnlyStart, 7, 2},
        {{"USES VARS;", "USES VARS;"}, ecOnlyStart, 7, 2},
        {body({"VAR X : INTEGER;"}), ecOnlyStart, 6, 3},
        {{"USES VARS;", "VAR X : INTEGER;"}, ecTooManyVars, 6, 2},
        {{"VAR X, Y : REAL;"}, ecNoType, 13, 1},
        {{"VAR I : INTEGER;", "VAR I : INTEGER;"}, ecExist, 6, 2},
        {{"VAR X, X : INTEGER;"}, ecExist, 9, 1},
        {{"VAR 1 : INTEGER;"}, ecNoIdent, 6, 1},
        {{"VAR X Y : INTEGER;"}, ecNoColon, 8, 1},
        {{"USES 1;"}, ecNoIdent, 7, 1},
        {{"USES FOO;"}, ecUnknownIdent, 7, 1},
        {{"VAR X : INTEGER", "BEGIN"}, ecNoSemicolon, 16, 1},
        // before BEGIN and after the final END
        {{"VAR X : INTEGER;", "WRITE(X);"}, ecMisBegin, 2, 2},
        {{"I := 1;"}, ecMisBegin, 2, 1},
        {body({"END;", "WRITE(I);"}), ecMisBegin, 2, 4},
        // variables of the wrong kind
        {body({"READ(I, P);"}), ecDisablePtr, 10, 3},
        {body({"INC(A);"}), ecNoIntVar, 6, 3},
        {body({"FOR A := 1 TO 2 DO ;"}), ecNoIntVar, 6, 3},
        {body({"SHOW(I);"}), ecNoPtrVar, 7, 3},
        {body({"INL(J);"}), ecNoPtrVar, 6, 3},
        {body({"NEW(I);"}), ecNoPtrVar, 6, 3},
        {body({"DISPOSE(A);"}), ecNoPtrVar, 10, 3},
        {body({"OUTL(P, I);"}), ecNoBoolVar, 10, 3},
        {body({"OUTL(P L);"}), ecNoComma, 9, 3},
        {body({"CREATE(S);"}), ecMisStr, 9, 3},
        {body({"I^.INFO := 'a';"}), ecTypeMismatch, 3, 3},
        // names
        {body({"X := 1;"}), ecUnknownIdent, 2, 3},
        {body({"INC(X);"}), ecUnknownIdent, 6, 3},
        {body({"FOR X := 1 TO 2 DO ;"}), ecUnknownIdent, 6, 3},
        {body({"FOR 1 := 1 TO 2 DO ;"}), ecNoForVar, 6, 3},
        {body({"NEW(1);"}), ecNoVar, 6, 3},      // NEW( takes nothing but a name
        {body({"DISPOSE(;"}), ecNoVar, 10, 3},
        {body({"PUSH();"}), ecNoVar, 7, 3},
        {body({"READ(1);"}), ecNoVar, 7, 3},
        // punctuation
        {body({"I = 1;"}), ecNoBecomes, 4, 3},
        {body({"P^.INFO = 'a';"}), ecNoBecomes, 10, 3},
        {body({"FOR I = 1 TO 2 DO ;"}), ecNoBecomes, 8, 3},
        {body({"WRITE I;"}), ecNoLParen, 8, 3},
        {body({"READ;"}), ecNoLParen, 6, 3},
        {body({"NEW P;"}), ecNoLParen, 6, 3},
        {body({"WRITE(I;"}), ecNoRParen, 9, 3},
        {body({"INC(I;"}), ecNoRParen, 7, 3},
        {body({"NEW(P^.LLINK;"}), ecNoRParen, 14, 3},
        {body({"CREATE('ab';"}), ecNoRParen, 13, 3},
        {body({"IF L;"}), ecNoThen, 6, 3},
        {body({"WHILE L;"}), ecNoDo, 9, 3},
        {body({"FOR I := 1;"}), ecNoDo, 12, 3},
        {body({"FOR I := 1 TO 2;"}), ecNoDo, 17, 3},
        {body({"REPEAT END;"}), ecBeginExpected, 12, 3},
        {body({"UNTIL L;"}), ecNoRepeat, 9, 3},
        {body({"THEN;"}), ecBadStatement, 2, 3},
        {body({"1 := 2;"}), ecBadStatement, 2, 3},
        // fields
        {body({"P^.NAME := 1;"}), ecNoField, 5, 3},
        {body({"P^.LLINK^.NAME := 1;"}), ecNoField, 12, 3},
        {body({"NEW(P^.INFO);"}), ecNoField, 9, 3},
        {body({"DISPOSE(P^.INFO);"}), ecNoField, 13, 3},
        {body({"NEW(P^.LLINK^.INFO);"}), ecNoPtrVar, 16, 3},  // later links in NEW and DISPOSE
        {body({"DISPOSE(P^.LLINK^.INFO);"}), ecNoPtrVar, 20, 3},
        // expressions inside statements
        {body({"WRITE(I J);"}), ecBadAfterFactor, 10, 3},
        {body({"IF I / 2 = 0 THEN ;"}), ecBadAfterFactor, 7, 3},
        {body({"BEGIN IF L THEN I := 1 END;"}), ecBadAfterFactor, 25, 3},  // END does not end an expression,
    };
    // Each program gets its own engine and store; otherwise variables declared by one row would
    // make the next one fail with ecExist or ecTooManyVars.
    for (const ErrorCase& c : cases) {
        CompileHarness harness(c.lines);
        // Compiling stops at the first line that fails, so the lines before the expected one must
        // compile cleanly for the row to pass.
        CompileResult result = harness.compileThrough(static_cast<int>(c.lines.size()));
        EXPECT_EQ(result.error, c.error) << c.lines.back();
        EXPECT_EQ(result.column, c.column) << c.lines.back();
        EXPECT_EQ(result.line, c.line) << c.lines.back();
    }
}

// Checks the ways an error gets out of the engine: the error flag, a message event carrying the
// code, and the position given to the text's cursor.
TEST(EngineStatements, CompileErrorPostsTheCodeAndMovesTheCursor) {
    CompileHarness harness(body({"  X := 1;"}));
    harness.compileThrough(2);
    // Starting the line by hand, where compileLine would go on through all its statements, lets
    // the test call compileStatementCode once for the error and once more after it.
    harness.startLine(3);
    harness.engine->compileStatementCode();
    EXPECT_TRUE(harness.engine->errorFlag());
    EXPECT_EQ(harness.events.currentEvent.kind, evMessage);
    EXPECT_EQ(harness.events.currentEvent.code, ecUnknownIdent);
    // An assertion that stops the test, because the next two checks dereference the cursor.
    ASSERT_TRUE(harness.text.cursor);
    // X is the third character of "  X := 1;", which gives column 4: leading blanks count.
    EXPECT_EQ(harness.text.cursor->column, 4);
    EXPECT_EQ(harness.text.cursor->line, 3);
    // Nothing more is compiled once the error is recorded.
    std::int16_t count = harness.engine->codeBuffer().codeCount;
    harness.engine->compileStatementCode();
    EXPECT_EQ(harness.engine->codeBuffer().codeCount, count);
}

TEST(EngineStatements, FinalEndEndsTheRunAfterItsLine) {
    CompileHarness harness(body({"I := 1;", "END.", "I := 2;"}));
    ASSERT_EQ(harness.compileThrough(4), (CompileResult{"End, Operator end"}));
    EXPECT_EQ(harness.engine->endLine(), 4);
    EXPECT_FALSE(harness.engine->bodyStarted());
    EXPECT_EQ(harness.engine->constructDepth(), 0);
    // With the body no longer started, a statement after the final END gets the same error as one
    // before BEGIN.
    EXPECT_EQ(harness.compileLine(5).error, ecMisBegin);
}

// The initial assignment of FOR runs on the first visit of its line only; an
// outer loop that returns above the line makes the next visit a first one.
TEST(EngineStatements, ForInitialAssignmentOnTheFirstVisitOfItsLine) {
    CompileHarness harness(body({
        "WHILE J < 2 DO BEGIN",
        "FOR I := 1 TO 3 DO",
        "WRITE(I);",
        "END;",
    }));
    // The code of the FOR line is split in two, so that each visit can be checked for having the
    // assignment or lacking it. The test part is compiled on every visit.
    const std::string initial = "PushType int, PushConst 1, StoreVar I, ";
    const std::string test = "PushType int, PushConst 3, LoadVar I, Operator >=, For, Operator end";
    ASSERT_EQ(harness.compileThrough(4), (CompileResult{initial + test}));
    // The engine remembers the FOR's line number here; finding it in the list is what leaves out
    // the assignment on the next visit.
    EXPECT_EQ(harness.engine->forLines(), (std::vector<std::int16_t>{4}));
    harness.compileLine(5);
    EXPECT_EQ(harness.compileLine(4), (CompileResult{test}));  // the FOR's own end marker came back here
    harness.compileLine(5);
    EXPECT_EQ(harness.compileLine(6), (CompileResult{"End, EndWhile 3, Operator end"}));
    EXPECT_EQ(harness.compileLine(3).error, ecNoError);  // the WHILE loops back above the FOR
    EXPECT_TRUE(harness.engine->forLines().empty());
    EXPECT_EQ(harness.compileLine(4), (CompileResult{initial + test}));
}

TEST(EngineStatements, UsesVarsDeclaresTheElevenStandardVariables) {
    CompileHarness harness({"USES VARS;"});
    ASSERT_EQ(harness.compileLine(1), (CompileResult{"Operator end"}));
    const std::string labels[] = {"I", "J", "K", "A", "B", "L", "O", "P", "Q", "R", "S"};
    const CellType types[] = {CellType::Int,  CellType::Int,  CellType::Int, CellType::Char,
                              CellType::Char, CellType::Bool, CellType::Bool, CellType::Ptr,
                              CellType::Ptr,  CellType::Ptr,  CellType::Ptr};
    // Variables start at cell 1, which the tables of labels and types index as 0.
    for (int cell = 1; cell <= 11; ++cell) {
        const FakeStore::Cell& declared = harness.store.cells[static_cast<std::size_t>(cell)];
        EXPECT_EQ(declared.label, labels[cell - 1]) << cell;
        EXPECT_EQ(declared.type, types[cell - 1]) << cell;
        EXPECT_EQ(declared.declarations, 1) << cell;
    }
    // The count is one more than the number of variables, as cell 0 is not used for one: 11 + 1 =
    // 12.
    EXPECT_EQ(harness.store.count, 12);
    EXPECT_TRUE(harness.engine->usesSeen());
}

// Declarations may go on in a line that does not repeat VAR, and one line may hold several groups,
// each with its own type.
TEST(EngineStatements, VarGroupsAndContinuedLists) {
    CompileHarness harness({"VAR COUNTER, X : INTEGER;", "  Q : PTR; C : CHAR;", "BEGIN", "COUNT := X;", "Q^.INFO := C;"});
    ASSERT_EQ(harness.compileThrough(3).error, ecNoError);
    EXPECT_EQ(harness.store.count, 5);
    EXPECT_EQ(harness.store.cells[1].label, "COUN");
    EXPECT_EQ(harness.store.cells[1].type, CellType::Int);
    EXPECT_EQ(harness.store.cells[2].type, CellType::Int);
    EXPECT_EQ(harness.store.cells[3].type, CellType::Ptr);
    EXPECT_EQ(harness.store.cells[4].type, CellType::Char);
    EXPECT_EQ(harness.store.cells[4].declarations, 1);
    EXPECT_EQ(harness.compileLine(4), (CompileResult{"LoadVar X, StoreVar COUN, Operator end"}));
    EXPECT_EQ(harness.compileLine(5), (CompileResult{"LoadVar C, StoreInfo Q, Operator end"}));
}

// A missing type leaves the names declared without a type.
TEST(EngineStatements, VarWithoutATypeKeepsTheNames) {
    CompileHarness harness({"VAR X, Y : REAL;"});
    ASSERT_EQ(harness.compileLine(1).error, ecNoType);
    EXPECT_EQ(harness.store.cells[1].label, "X");
    EXPECT_EQ(harness.store.cells[2].label, "Y");
    EXPECT_EQ(harness.store.cells[1].type, CellType::None);
    // Both names still take up their cells: 2 + 1 = 3. The group in the next test, which fails
    // before its type is reached, gives its cells back.
    EXPECT_EQ(harness.store.count, 3);
}

// A group that fails before its type is undone, names included, so that the
// corrected line can declare them.
TEST(EngineStatements, VarGroupThatFailsEarlyIsUndone) {
    CompileHarness harness({"VAR A1, A2, A3, A4, A5, A6 : INTEGER;", "VAR B1, B2, B3, B4, B5, B6 : CHAR;"});
    ASSERT_EQ(harness.compileLine(1).error, ecNoError);
    CompileResult result = harness.compileLine(2);
    EXPECT_EQ(result.error, ecTooManyVars);
    // B6 starts at character 25, hence column 26: the error is at the name that found no room, not
    // at the start of the group.
    EXPECT_EQ(result.column, 26);
    // Back to 6 + 1, although B1 to B5 had fitted before B6 failed.
    EXPECT_EQ(harness.store.count, 7);
    for (int cell = 7; cell <= 11; ++cell) EXPECT_EQ(harness.store.cells[static_cast<std::size_t>(cell)].label, "") << cell;

    harness.text.lines[1] = "VAR B1, B2, B3, B4, B5 : CHAR;";
    EXPECT_EQ(harness.compileLine(2).error, ecNoError);
    // Five new names fill the store exactly: 6 + 5 + 1 = 12.
    EXPECT_EQ(harness.store.count, 12);
    EXPECT_EQ(harness.store.cells[11].label, "B5");
    EXPECT_EQ(harness.store.cells[11].type, CellType::Char);
}

// After a compile error the line can be corrected and run again from its
// start: the stacks are as they were when the line was started.
TEST(EngineStatements, AnErrorSetsTheLineBackToItsStart) {
    CompileHarness harness(body({"WHILE L DO BEGIN", "  IF L THEN I := 1", "  J := ;"}));
    ASSERT_EQ(harness.compileThrough(4).error, ecNoError);
    ASSERT_EQ(harness.engine->constructDepth(), 4);  // BEGIN WHILE BEGIN IF

    EXPECT_EQ(harness.compileLine(5).error, ecBadAtBeginExpr);
    EXPECT_EQ(harness.engine->constructDepth(), 4);
    // Constructs are numbered from 1 at the bottom, so number 4 is the innermost one. Depth alone
    // would not show whether its kind and count were restored too.
    EXPECT_EQ(harness.engine->construct(4).kind, opIf);
    EXPECT_EQ(harness.engine->construct(4).count, 2);

    // The IF of line 4 closes at the start of the corrected line, as it would have.
    harness.text.lines[4] = "  J := 2;";
    EXPECT_EQ(harness.compileLine(5), (CompileResult{"EndIf 4, PushType int, PushConst 2, StoreVar J, Operator end"}));
    // Now that the line has compiled, the closing of the IF lasts: BEGIN, WHILE and BEGIN remain.
    EXPECT_EQ(harness.engine->constructDepth(), 3);
}

// A FOR statement that fails has not run, so its line is no FOR line yet and
// its loop is not open.
TEST(EngineStatements, AFailedForStatementLeavesNoTrace) {
    CompileHarness harness(body({"FOR I := 1 TO 3;"}));
    EXPECT_EQ(harness.compileThrough(3).error, ecNoDo);
    EXPECT_TRUE(harness.engine->forLines().empty());
    EXPECT_EQ(harness.engine->forDepth(), 0);
    EXPECT_EQ(harness.engine->constructDepth(), 1);

    harness.text.lines[2] = "FOR I := 1 TO 3 DO";
    EXPECT_EQ(harness.compileLine(3),
              (CompileResult{"PushType int, PushConst 1, StoreVar I, PushType int, PushConst 3, LoadVar I, "
                             "Operator >=, For, Operator end"}));
    EXPECT_EQ(harness.engine->forDepth(), 1);
}

// When the FOR ran and a later statement of its line fails, the line stays a
// FOR line: running it again after the correction does not repeat I := 1.
TEST(EngineStatements, AnErrorAfterAForKeepsItsLine) {
    // The FOR part ends with its own "Operator end" and is complete before the error in WRITE(I J)
    // is met.
    CompileHarness harness(body({"FOR I := 1 TO 3 DO WRITE(I J);"}));
    EXPECT_EQ(harness.compileThrough(3).error, ecBadAfterFactor);
    EXPECT_EQ(harness.engine->forLines(), (std::vector<std::int16_t>{3}));
    // The loop itself is taken back, unlike its line number: the corrected line opens it again,
    // and it would otherwise be on the stack twice.
    EXPECT_EQ(harness.engine->forDepth(), 0);

    harness.text.lines[2] = "FOR I := 1 TO 3 DO WRITE(I);";
    EXPECT_EQ(harness.compileLine(3),
              (CompileResult{"PushType int, PushConst 3, LoadVar I, Operator >=, For, Operator end, "
                             "LoadVar I, Operator WRITE, LoadVar I, PushType int, PushConst 1, Operator +, "
                             "StoreVar I, EndFor 3, Operator end"}));
}

TEST(EngineStatements, TheEightHundredAndSecondInstructionFails) {
    CompileHarness harness(body({"I := 1;"}));
    harness.compileThrough(2);
    harness.startLine(3);
    // No line is long enough to fill the buffer, so the count is set directly. From 799, PushType
    // and PushConst bring it to 801, the capacity, and StoreVar would be the 802nd.
    InterpreterTestAccess::setCodeCount(*harness.engine, 799);
    harness.engine->compileStatementCode();  // PushType, PushConst fill the buffer; StoreVar overflows
    EXPECT_EQ(harness.events.currentEvent.code, ecLargeProg);
    EXPECT_EQ(harness.engine->codeBuffer().codeCount, CodeBuffer::kCapacity);
    // The semicolon is the seventh character and was the current token when StoreVar was to be
    // emitted.
    EXPECT_EQ(harness.text.cursor->column, 8);

    // 801 instructions fit: the end of the code is the last one.
    harness.startLine(3);
    // The statement takes four instructions, PushType, PushConst, StoreVar and the end, so 797 + 4
    // = 801 fits exactly. Starting the line again has cleared the recorded error; with it,
    // compileStatementCode would compile nothing.
    InterpreterTestAccess::setCodeCount(*harness.engine, 797);
    harness.engine->compileStatementCode();
    EXPECT_FALSE(harness.engine->errorFlag());
    EXPECT_EQ(harness.engine->codeBuffer().codeCount, CodeBuffer::kCapacity);
}

// Nesting deeper than the construct stack (21) or the FOR stack (16) is
// reported as an over-long line instead of overrunning them.
TEST(EngineStatements, NestingBeyondTheStacksIsError9) {
    std::string begins;
    for (int i = 0; i < 20; ++i) begins += "BEGIN ";
    CompileHarness fits(body({begins}));
    EXPECT_EQ(fits.compileThrough(3).error, ecNoError);
    EXPECT_EQ(fits.engine->constructDepth(), 21);

    CompileHarness deep(body({begins + "BEGIN"}));
    CompileResult result = deep.compileThrough(3);
    EXPECT_EQ(result.error, ecLargeProg);
    // Twenty times "BEGIN " is 120 characters, so the one too many starts at 121 and has column
    // 122.
    EXPECT_EQ(result.column, 122);

    std::vector<std::string> loops(16, "FOR I := 1 TO 2 DO");
    CompileHarness sixteen(body(loops));
    EXPECT_EQ(sixteen.compileThrough(18).error, ecNoError);
    EXPECT_EQ(sixteen.engine->forDepth(), 16);

    loops.push_back("FOR J := 1 TO 2 DO");
    CompileHarness seventeen(body(loops));
    result = seventeen.compileThrough(19);
    EXPECT_EQ(result.error, ecLargeProg);
    EXPECT_EQ(result.line, 19);
    // The loop that did not fit leaves the sixteen open ones as they were.
    EXPECT_EQ(seventeen.engine->forDepth(), 16);
}

TEST(EngineStatements, ResetSessionEmptiesTheCompileState) {
    CompileHarness harness(body({"FOR I := 1 TO 3 DO"}));
    ASSERT_EQ(harness.compileThrough(3).error, ecNoError);
    harness.engine->resetSession();
    EXPECT_EQ(harness.engine->constructDepth(), 0);
    EXPECT_EQ(harness.engine->forDepth(), 0);
    EXPECT_TRUE(harness.engine->forLines().empty());
    EXPECT_FALSE(harness.engine->usesSeen());
    EXPECT_FALSE(harness.engine->bodyStarted());
    EXPECT_FALSE(harness.engine->prevEndedAtEol());
    EXPECT_EQ(harness.engine->endLine(), 2);
}

}  // namespace
}  // namespace vetlan
