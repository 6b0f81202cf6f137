#include <gtest/gtest.h>

#include <string>

#include "compile_harness.h"

namespace vetlan {
namespace {

// Compiles `I := expression;` in the body of a USES VARS program and gives
// the line's result; the expression's code ends before "StoreVar I".
CompileResult compileAssignedExpression(const std::string& expression) {
    CompileHarness harness(CompileHarness::withStandardVariables({"I := " + expression + ";"}));
    return harness.compileThrough(3);
}

TEST(EngineExpressions, CodeShapes) {
    struct Case {
        std::string expression;
        std::string code;
    };
    const Case cases[] = {
        {"I + 1", "LoadVar I, PushType int, PushConst 1, Operator +"},
        {"-I * J", "LoadVar I, LoadVar J, Operator *, Operator neg"},  // the sign takes the whole term
        {"-I + J", "LoadVar I, Operator neg, LoadVar J, Operator +"},
        {"+I", "LoadVar I"},
        {"NOT L AND O", "LoadVar L, LoadVar O, Operator AND, Operator NOT"},
        {"NOT L OR O", "LoadVar L, Operator NOT, LoadVar O, Operator OR"},
        {"L AND (NOT O)", "LoadVar L, LoadVar O, Operator NOT, Operator AND"},
        {"NOT (I < 10)", "LoadVar I, PushType int, PushConst 10, Operator <, Operator NOT"},
        {"I - J - K", "LoadVar I, LoadVar J, Operator -, LoadVar K, Operator -"},
        {"I DIV 2 MOD 3",
         "LoadVar I, PushType int, PushConst 2, Operator DIV, PushType int, PushConst 3, Operator MOD"},
        {"I + J * K", "LoadVar I, LoadVar J, LoadVar K, Operator *, Operator +"},
        {"(I + J) * K", "LoadVar I, LoadVar J, Operator +, LoadVar K, Operator *"},
        {"I + 1 = J", "LoadVar I, PushType int, PushConst 1, Operator +, LoadVar J, Operator ="},
        {"I <> J", "LoadVar I, LoadVar J, Operator <>"},
        {"I <= J", "LoadVar I, LoadVar J, Operator <="},
        {"I >= J", "LoadVar I, LoadVar J, Operator >="},
        {"I > J", "LoadVar I, LoadVar J, Operator >"},
        {"A = 'x'", "LoadVar A, PushType char, PushConst 120, Operator ="},
        {"P <> NIL", "LoadVar P, PushType ptr, PushConst 0, Operator <>"},
        {"TRUE OR FALSE", "PushType bool, PushConst 1, PushType bool, PushConst 0, Operator OR"},
        {"'abc' + 1", "PushType string, PushConst 2, PushType int, PushConst 1, Operator +"},  // types: at run time
        {"ORD(A)", "LoadVar A, Operator ORD"},
        {"ABS(-I)", "LoadVar I, Operator neg, Operator ABS"},
        {"CHR(ORD(A) + 1)", "LoadVar A, Operator ORD, PushType int, PushConst 1, Operator +, Operator CHR"},
        {"SQR(I) + SUCC(I) + PRED(I) + RANDOM(I)",
         "LoadVar I, Operator SQR, LoadVar I, Operator SUCC, Operator +, LoadVar I, Operator PRED, Operator +, "
         "LoadVar I, Operator RANDOM, Operator +"},
        {"ODD(I) AND EMPTY", "LoadVar I, Operator ODD, Operator EMPTY, Operator AND"},
        {"UPCASE(A) = DNCASE(B)", "LoadVar A, Operator UPCASE, LoadVar B, Operator DNCASE, Operator ="},
        {"EMPTY", "Operator EMPTY"},
        {"P^.INFO", "LoadInfo P"},
        {"P^.LTAG", "LoadLTag P"},
        {"P^.RTAG", "LoadRTag P"},
        {"P^.RLINK", "PushType int, PushConst 36, LoadVarLink P"},
        {"P^.LLINK^.INFO", "PushType int, PushConst 35, LoadVarLink P, LoadInfoAt"},
        {"P^.RLINK^.RTAG", "PushType int, PushConst 36, LoadVarLink P, LoadRTagAt"},
        {"P^.RLINK^.LTAG", "PushType int, PushConst 36, LoadVarLink P, LoadLTagAt"},
        {"P^.LLINK^.RLINK^.LLINK",
         "PushType int, PushConst 35, LoadVarLink P, PushType int, PushConst 36, FollowLink, "
         "PushType int, PushConst 35, FollowLink"},
        {"P^.LLINK^.RLINK^.INFO = A",
         "PushType int, PushConst 35, LoadVarLink P, PushType int, PushConst 36, FollowLink, LoadInfoAt, "
         "LoadVar A, Operator ="},
    };
    for (const Case& c : cases) {
        CompileResult result = compileAssignedExpression(c.expression);
        EXPECT_EQ(result, (CompileResult{c.code + ", StoreVar I, Operator end"})) << c.expression;
    }
}

TEST(EngineExpressions, Errors) {
    struct Case {
        std::string expression;  // after "I := ": its first token has column 7
        ErrorCode error;
        int column;
    };
    const Case cases[] = {
        {"I * -J", ecBadAtBeginExpr, 11},   // a sign after an operator is no operand
        {"L AND NOT O", ecBadAtBeginExpr, 13},
        {"", ecBadAtBeginExpr, 7},
        {"I / 2", ecBadAfterFactor, 9},     // there is no / operator
        {"A < B < C", ecBadAfterFactor, 13},
        {"A = B = C", ecBadAfterFactor, 13},
        {"I J", ecBadAfterFactor, 9},
        {"P^ .INFO", ecBadAfterFactor, 8},
        {"EMPTY()", ecBadAfterFactor, 12},
        {"ABS I", ecNoLParen, 11},
        {"ABS(I", ecNoRParen, 12},
        {"(I + 1", ecNoRParen, 13},
        {"X + 1", ecUnknownIdent, 7},
        {"I^.INFO", ecTypeMismatch, 8},
        {"Q^.NAME", ecNoField, 10},
        {"Q^.LLINK^.NAME", ecNoField, 17},
        {"Q^.LLINK^.LLINK^.", ecNoField, 24},
        {"ORD(A))", ecBadAfterFactor, 13},
        {"I DO", ecBadAfterFactor, 9},      // DO ends a WHILE condition only
    };
    for (const Case& c : cases) {
        CompileResult result = compileAssignedExpression(c.expression);
        EXPECT_EQ(result.error, c.error) << c.expression;
        EXPECT_EQ(result.column, c.column) << c.expression;
        EXPECT_EQ(result.line, 3) << c.expression;
    }
}

// The follow set grows with the statement: THEN, DO and TO end an
// expression only in the statement that closes with them.
TEST(EngineExpressions, StatementWordsEndTheirOwnExpressionsOnly) {
    CompileHarness harness(CompileHarness::withStandardVariables({
        "WRITE(I, J + 1);",
        "IF A < B THEN",
        "  ;",
        "WRITE(I THEN);",
    }));
    EXPECT_EQ(harness.compileThrough(5).error, ecNoError);
    CompileResult result = harness.compileLine(6);
    EXPECT_EQ(result.error, ecBadAfterFactor);
    EXPECT_EQ(result.column, 10);
}

// Each instruction keeps the column of the token that was current when it was
// emitted: usually the token after its construct.
TEST(EngineExpressions, InstructionsCarryTheColumnOfTheCurrentToken) {
    CompileHarness harness(CompileHarness::withStandardVariables({"I := J + 12;"}));
    ASSERT_EQ(harness.compileThrough(3), (CompileResult{"LoadVar J, PushType int, PushConst 12, Operator +, StoreVar I, Operator end"}));
    const CodeBuffer& buffer = harness.engine->codeBuffer();
    std::vector<int> columns;
    for (int i = 0; i < buffer.codeCount; ++i) columns.push_back(buffer.code[static_cast<std::size_t>(i)].column);
    // J is loaded once + is current; 12 is pushed while it is current; the
    // operator and the store come at ; and the end of the code at the end of
    // the line, which has the same column.
    EXPECT_EQ(columns, (std::vector<int>{9, 11, 11, 13, 13, 13}));
}

}  // namespace
}  // namespace vetlan
