/*
 * Pins down what the compiler emits for single source lines and how the disassembler words it. A
 * helper compiles one line in a fresh harness and renders the code buffer as numeric pairs, which
 * a table of source lines compares with the exact text expected. The second test hands ready-made
 * instructions to the disassembler, with and without a store to take labels from. Because the
 * table holds plain numbers, renumbering an opcode, operator or tag breaks it even when the named
 * constants still agree with each other.
 */
#include <gtest/gtest.h>

#include <string>

#include "compile_harness.h"
#include "engine/disassembler.h"

namespace vetlan {
namespace {

// The line's code as raw (op,arg) pairs: the numbers the executor relies on,
// checked apart from the names the disassembler derives from the same tables.
std::string rawCode(const std::string& line) {
    CompileHarness harness(CompileHarness::withStandardVariables({line}));
    CompileResult result = harness.compileThrough(3);
    // A failed compile yields text such as "error 3", which equals no expected pair list, so the
    // printed mismatch names the error code.
    if (result.error != ecNoError) return "error " + std::to_string(result.error);
    const CodeBuffer& buffer = harness.engine->codeBuffer();
    std::string text;
    for (int i = 0; i < buffer.codeCount; ++i) {
        const Instruction& instruction = buffer.code[static_cast<std::size_t>(i)];
        if (!text.empty()) text += ' ';
        text += "(" + std::to_string(instruction.op) + "," + std::to_string(instruction.arg) + ")";
    }
    return text;
}

// Cells of USES VARS: I 1, J 2, K 3, A 4, B 5, L 6, O 7, P 8, Q 9, R 10, S 11.
TEST(EngineInternalCode, OpcodesOperatorsAndTagsByNumber) {
    struct Case {
        std::string line;
        std::string code;
    };
    const Case cases[] = {
        {"I := -I * J DIV K MOD 2;", "(3,1) (3,2) (2,4) (3,3) (2,5) (14,1) (1,2) (2,29) (2,1) (4,1) (2,0)"},
        {"I := I - 1 + J;", "(3,1) (14,1) (1,1) (2,2) (3,2) (2,3) (4,1) (2,0)"},
        {"L := NOT (I < J) OR (I >= J) AND (I > J);",
         "(3,1) (3,2) (2,10) (2,16) (3,1) (3,2) (2,11) (3,1) (3,2) (2,12) (2,18) (2,17) (4,6) (2,0)"},
        {"L := (I <= J) = (A <> B);", "(3,1) (3,2) (2,13) (3,4) (3,5) (2,9) (2,8) (4,6) (2,0)"},
        {"I := ABS(I) + ORD(CHR(SQR(SUCC(PRED(RANDOM(I))))));",
         "(3,1) (2,21) (3,1) (2,23) (2,26) (2,25) (2,24) (2,19) (2,20) (2,3) (4,1) (2,0)"},
        {"A := UPCASE(DNCASE(A));", "(3,4) (2,28) (2,27) (4,4) (2,0)"},
        {"L := ODD(I) OR EMPTY OR TRUE AND FALSE;",
         "(3,1) (2,22) (2,31) (2,17) (14,2) (1,1) (14,2) (1,0) (2,18) (2,17) (4,6) (2,0)"},
        {"P := NIL; A := 'z';", "(14,4) (1,0) (4,8) (2,0) (14,3) (1,122) (4,4) (2,0)"},
        {"A := P^.INFO; A := P^.LTAG; A := P^.RTAG;",
         "(5,8) (4,4) (2,0) (19,8) (4,4) (2,0) (18,8) (4,4) (2,0)"},
        {"A := P^.RLINK^.LTAG; A := P^.LLINK^.RTAG; A := P^.LLINK^.INFO;",
         "(14,1) (1,36) (6,8) (24,0) (4,4) (2,0) (14,1) (1,35) (6,8) (25,0) (4,4) (2,0) "
         "(14,1) (1,35) (6,8) (9,0) (4,4) (2,0)"},
        {"Q := P^.LLINK^.RLINK;", "(14,1) (1,35) (6,8) (14,1) (1,36) (8,0) (4,9) (2,0)"},
        {"P^.INFO := A; P^.LTAG := A; P^.RTAG := A;", "(3,4) (12,8) (2,0) (3,4) (26,8) (2,0) (3,4) (27,8) (2,0)"},
        {"P^.RLINK := Q;", "(14,1) (1,36) (3,9) (13,8) (2,0)"},
        {"P^.LLINK^.LLINK^.LLINK := Q;", "(14,1) (1,35) (6,8) (14,1) (1,35) (8,8) (14,1) (1,35) (3,9) (10,8) (2,0)"},
        {"P^.LLINK^.INFO := A; P^.LLINK^.LTAG := A; P^.LLINK^.RTAG := A;",
         "(14,1) (1,35) (6,8) (3,4) (11,8) (2,0) (14,1) (1,35) (6,8) (3,4) (28,8) (2,0) "
         "(14,1) (1,35) (6,8) (3,4) (29,8) (2,0)"},
        {"NEW(P); NEW(P^.LLINK); NEW(P^.LLINK^.RLINK);",
         "(30,8) (2,0) (14,1) (1,35) (7,8) (32,1) (2,0) (14,1) (1,35) (6,8) (14,1) (1,36) (32,0) (2,0)"},
        {"DISPOSE(Q); DISPOSE(P^.LLINK);", "(31,9) (2,0) (14,1) (1,35) (6,8) (33,0) (2,0)"},
        {"WRITE('ab'); WRITELN; READ(I);", "(14,5) (1,2) (2,15) (2,0) (2,14) (2,0) (34,1) (2,0)"},
        {"PUSH(A); POP(B); CREATE('c');", "(15,4) (2,0) (16,5) (2,0) (14,3) (1,99) (2,32) (2,0)"},
        {"SHOW(P); INL(P); INR(P);", "(17,8) (2,0) (20,8) (2,0) (21,8) (2,0)"},
        {"OUTL(P, L); OUTR(P, O);", "(14,1) (1,6) (22,8) (2,0) (14,1) (1,7) (23,8) (2,0)"},
        {"BEGIN IF L THEN I := 1 ELSE I := 2; END;",
         "(35,0) (2,0) (3,6) (37,0) (2,0) (14,1) (1,1) (4,1) (2,0) (39,0) (2,0) (14,1) (1,2) (4,1) (40,3) (2,0) "
         "(36,0) (2,0)"},
        {"IF L THEN ;", "(3,6) (37,0) (2,0) (2,0)"},  // the IF stays open at the end of the line
        {"IF L THEN I := 1;", "(3,6) (37,0) (2,0) (14,1) (1,1) (4,1) (38,3) (2,0) (2,0)"},
        {"WHILE L DO ;", "(3,6) (41,0) (2,0) (42,3) (2,0)"},
        {"REPEAT UNTIL L;", "(43,0) (2,0) (3,6) (44,3) (2,0)"},
        {"FOR I := 1 TO 2 DO ;",
         "(14,1) (1,1) (4,1) (14,1) (1,2) (3,1) (2,11) (45,0) (2,0) (3,1) (14,1) (1,1) (2,3) (4,1) (46,3) (2,0)"},
        {"FOR I := 2 DOWNTO 1 DO ;",
         "(14,1) (1,2) (4,1) (14,1) (1,1) (3,1) (2,13) (45,0) (2,0) (3,1) (14,1) (1,1) (2,2) (4,1) (46,3) (2,0)"},
    };
    for (const Case& c : cases) EXPECT_EQ(rawCode(c.line), c.code) << c.line;
}

TEST(EngineInternalCode, DisassemblerShowsArgumentsByKind) {
    FakeStore store;
    store.cells[3].label = "N";
    EXPECT_EQ(disassembleInstruction({opLoadVar, 3, 1}, &store), "LoadVar N");
    EXPECT_EQ(disassembleInstruction({opLoadVar, 4, 1}, &store), "LoadVar #4");  // no label
    // Without a store there is nowhere to look up a label, so even cell 3 shows its number.
    EXPECT_EQ(disassembleInstruction({opLoadVar, 3, 1}), "LoadVar #3");
    EXPECT_EQ(disassembleInstruction({opPushType, tagString, 1}), "PushType string");
    EXPECT_EQ(disassembleInstruction({opPushType, 9, 1}), "PushType tag9");
    EXPECT_EQ(disassembleInstruction({opOperator, ocMod, 1}), "Operator MOD");
    EXPECT_EQ(disassembleInstruction({opOperator, 6, 1}), "Operator op6");  // an unused code
    EXPECT_EQ(disassembleInstruction({opEndWhile, 12, 1}), "EndWhile 12");
    EXPECT_EQ(disassembleInstruction({opNewAt, 0, 1}), "NewAt 0");
    // FollowLink prints no argument while NewAt above keeps its 0, so the opcode decides this and
    // not the value.
    EXPECT_EQ(disassembleInstruction({opFollowLink, 0, 1}), "FollowLink");
    // 0 and 47 lie just outside the opcodes 1 to 46 that the table above uses. An unknown opcode
    // prints as a question mark with its number, and its argument is kept.
    EXPECT_EQ(disassembleInstruction({0, 5, 1}), "?0 5");
    EXPECT_EQ(disassembleInstruction({47, 5, 1}), "?47 5");
    // A sequence is joined with a comma and a blank, and a negative constant keeps its sign.
    const Instruction pair[] = {{opPushType, tagInteger, 1}, {opPushConst, -7, 1}};
    EXPECT_EQ(disassemble(pair), "PushType int, PushConst -7");
}

}  // namespace
}  // namespace vetlan
