#pragma once
// The internal code: the postfix code the compiler emits for one program line
// and the executor runs statement by statement. The machine has two parallel
// stacks, one of 32-bit values and one of type tags, and structure markers for
// BEGIN/END, IF, ELSE, WHILE, REPEAT and FOR instead of jumps. A value is pushed
// by a pair, (opPushType, tag) then (opPushConst, value), or by a load that
// pushes both halves; operators pop both stacks and push to both.

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/token_code.h"

namespace vetlan {

// What the arg field of an instruction holds, by opcode.
enum class ArgKind : std::uint8_t {
    constant,      // a value; its tag was pushed by the instruction before
    operatorCode,  // an OperatorCode
    variable,      // a variable cell index 1..11
    typeTag,       // a TypeTag
    line,          // a 1-based editor line number
    newOrder,      // 1: pointer above selector, 0: selector above pointer
    unused,        // 0, or the variable the chain started from; the executor ignores it
};

// ORDER OPCODES: by code. X(name, code, arg). Stack effects: p pointer,
// s link selector (35 or 36), c char, b boolean, x any value, top at the right.
#define VETLAN_OPCODES(X)                                                                        \
    X(opPushConst,      1, constant)      /* -> n: the constant after its tag */                 \
    X(opOperator,       2, operatorCode)  /* an operator, a built-in function or an output */    \
    X(opLoadVar,        3, variable)      /* -> x: the variable's value with its tag */          \
    X(opStoreVar,       4, variable)      /* x -> : tag must be the variable's */                \
    X(opLoadInfo,       5, variable)      /* -> c: Info of v's node */                           \
    X(opLoadVarLink,    6, variable)      /* s -> p: the selected link of v's node */            \
    X(opLoadVarPtr,     7, variable)      /* -> p: v itself; its node must be alive */           \
    X(opFollowLink,     8, unused)        /* p s -> p: the selected link of p's node */          \
    X(opLoadInfoAt,     9, unused)        /* p -> c: Info of p's node */                         \
    X(opStoreLinkAt,   10, unused)        /* p s p2 -> : the selected link of p's node := p2 */  \
    X(opStoreInfoAt,   11, unused)        /* p c -> : Info of p's node := c */                   \
    X(opStoreInfo,     12, variable)      /* c -> : Info of v's node := c */                     \
    X(opStoreVarLink,  13, variable)      /* s p2 -> : the selected link of v's node := p2 */    \
    X(opPushType,      14, typeTag)       /* type stack only: the first half of a pair */        \
    X(opPush,          15, variable)      /* PUSH(v) onto the value stack */                     \
    X(opPop,           16, variable)      /* POP(v) */                                           \
    X(opShow,          17, variable)      /* SHOW(v): the tree view from v's node */             \
    X(opLoadRTag,      18, variable)      /* -> c: RTag of v's node */                           \
    X(opLoadLTag,      19, variable)      /* -> c: LTag of v's node */                           \
    X(opInL,           20, variable)      /* INL(v): v's pointer into the deque's left end */    \
    X(opInR,           21, variable)      /* INR(v): into its right end */                       \
    X(opOutL,          22, variable)      /* n -> : OUTL(v, b), n the index of b */              \
    X(opOutR,          23, variable)      /* n -> : OUTR(v, b) */                                \
    X(opLoadLTagAt,    24, unused)        /* p -> c: LTag of p's node */                         \
    X(opLoadRTagAt,    25, unused)        /* p -> c: RTag of p's node */                         \
    X(opStoreLTag,     26, variable)      /* c -> : LTag of v's node := c */                     \
    X(opStoreRTag,     27, variable)      /* c -> : RTag of v's node := c */                     \
    X(opStoreLTagAt,   28, unused)        /* p c -> : LTag of p's node := c */                   \
    X(opStoreRTagAt,   29, unused)        /* p c -> : RTag of p's node := c */                   \
    X(opNew,           30, variable)      /* NEW(v) */                                           \
    X(opDispose,       31, variable)      /* DISPOSE(v) */                                       \
    X(opNewAt,         32, newOrder)      /* s p -> (1) or p s -> (0): NEW of p's link */        \
    X(opDisposeAt,     33, unused)        /* p -> : DISPOSE of p's node */                       \
    X(opRead,          34, variable)      /* READ(v): ask the user for v's value */              \
    X(opBegin,         35, unused)        /* opens BEGIN ... END */                              \
    X(opEnd,           36, unused)        /* closes it */                                        \
    X(opIf,            37, unused)        /* b -> : opens the THEN branch */                     \
    X(opEndIf,         38, line)          /* closes an IF without ELSE; the IF's line */         \
    X(opElse,          39, unused)        /* closes THEN, opens ELSE */                          \
    X(opEndElse,       40, line)          /* closes the ELSE branch; the ELSE's line */          \
    X(opWhile,         41, unused)        /* b -> : opens the loop body */                       \
    X(opEndWhile,      42, line)          /* closes it and loops back to the WHILE's line */     \
    X(opRepeat,        43, unused)        /* opens REPEAT ... UNTIL */                           \
    X(opUntil,         44, line)          /* b -> : loops back to the REPEAT's line on false */  \
    X(opFor,           45, unused)        /* b -> : after the FOR test, opens the body */        \
    X(opEndFor,        46, line)          /* after the step: loops back to the FOR's line */

enum Opcode : std::uint8_t {
#define VETLAN_OPCODE_NAME(name, code, arg) name = code,
    VETLAN_OPCODES(VETLAN_OPCODE_NAME)
#undef VETLAN_OPCODE_NAME
};

inline constexpr int kOpcodeCount = 46;  // codes 1..46

struct OpcodeInfo {
    Opcode op;
    std::string_view name;  // the opcode's name without its "op" prefix
    ArgKind argKind;
};

inline constexpr std::array<OpcodeInfo, kOpcodeCount> kOpcodeTable = {{
#define VETLAN_OPCODE_ENTRY(name, code, arg) {name, std::string_view(#name).substr(2), ArgKind::arg},
    VETLAN_OPCODES(VETLAN_OPCODE_ENTRY)
#undef VETLAN_OPCODE_ENTRY
}};

constexpr bool opcodeTableIsDense() {
    for (int i = 0; i < kOpcodeCount; ++i)
        if (kOpcodeTable[static_cast<std::size_t>(i)].op != i + 1) return false;
    return true;
}
static_assert(opcodeTableIsDense(), "ORDER OPCODES: the opcode table must list codes 1..46 by code");

// The entry of opcode `op`, or null outside 1..46.
constexpr const OpcodeInfo* findOpcode(int op) {
    return op >= 1 && op <= kOpcodeCount ? &kOpcodeTable[static_cast<std::size_t>(op - 1)] : nullptr;
}

// ORDER OPERATORS: by code. X(name, code, source token, mnemonic). The source
// token is the one the compiler translates into the code; tkInvalid where the
// code comes from elsewhere (a leading sign, WRITE, the run control).
#define VETLAN_OPERATORS(X)                                                                      \
    X(ocEndOfCode,     0, tkInvalid,      "end")     /* end of the statement's code */            \
    X(ocNegate,        1, tkInvalid,      "neg")     /* n -> n: leading - */                      \
    X(ocSubtract,      2, tkMinus,        "-")       /* n n -> n */                               \
    X(ocAdd,           3, tkPlus,         "+")       /* n n -> n */                               \
    X(ocMultiply,      4, tkTimes,        "*")       /* n n -> n */                               \
    X(ocDiv,           5, tkDiv,          "DIV")     /* n n -> n: quotient toward zero */         \
    X(ocEqual,         8, tkEqual,        "=")       /* x x -> b: same tag 1..4 */                \
    X(ocNotEqual,      9, tkNotEqual,     "<>")      /* x x -> b */                               \
    X(ocLess,         10, tkLess,         "<")       /* x x -> b: left is the deeper entry */     \
    X(ocGreaterEqual, 11, tkGreaterEqual, ">=")      /* x x -> b; also the TO test of FOR */      \
    X(ocGreater,      12, tkGreater,      ">")       /* x x -> b */                               \
    X(ocLessEqual,    13, tkLessEqual,    "<=")      /* x x -> b; also the DOWNTO test */         \
    X(ocWriteLine,    14, tkInvalid,      "WRITELN") /* the line break of WRITELN and READLN */   \
    X(ocWrite,        15, tkInvalid,      "WRITE")   /* x -> : write one value; no pointers */    \
    X(ocNot,          16, tkInvalid,      "NOT")     /* b -> b: leading NOT */                    \
    X(ocOr,           17, tkOr,           "OR")      /* b b -> b */                               \
    X(ocAnd,          18, tkAnd,          "AND")     /* b b -> b */                               \
    X(ocChr,          19, tkChr,          "CHR")     /* n -> c */                                 \
    X(ocOrd,          20, tkOrd,          "ORD")     /* c -> n */                                 \
    X(ocAbs,          21, tkAbs,          "ABS")     /* n -> n */                                 \
    X(ocOdd,          22, tkOdd,          "ODD")     /* n -> b */                                 \
    X(ocRandom,       23, tkRandom,       "RANDOM")  /* n -> n */                                 \
    X(ocSqr,          24, tkSqr,          "SQR")     /* n -> n */                                 \
    X(ocSucc,         25, tkSucc,         "SUCC")    /* n -> n */                                 \
    X(ocPred,         26, tkPred,         "PRED")    /* n -> n */                                 \
    X(ocUpcase,       27, tkUpcase,       "UPCASE")  /* c -> c */                                 \
    X(ocDncase,       28, tkDncase,       "DNCASE")  /* c -> c */                                 \
    X(ocMod,          29, tkMod,          "MOD")     /* n n -> n: sign of the dividend */         \
    X(ocEmpty,        31, tkEmpty,        "EMPTY")   /* -> b: the value stack is empty */         \
    X(ocCreate,       32, tkCreate,       "CREATE")  /* c or string -> : build a search tree */

enum OperatorCode : std::uint8_t {
#define VETLAN_OPERATOR_NAME(name, code, source, mnemonic) name = code,
    VETLAN_OPERATORS(VETLAN_OPERATOR_NAME)
#undef VETLAN_OPERATOR_NAME
};

struct OperatorInfo {
    OperatorCode code;
    TokenCode source;
    std::string_view mnemonic;
};

inline constexpr std::array kOperatorTable = {
#define VETLAN_OPERATOR_ENTRY(name, code, source, mnemonic) OperatorInfo{name, source, mnemonic},
    VETLAN_OPERATORS(VETLAN_OPERATOR_ENTRY)
#undef VETLAN_OPERATOR_ENTRY
};

// The entry of operator `code`, or null for an unused code.
constexpr const OperatorInfo* findOperator(int code) {
    for (const OperatorInfo& entry : kOperatorTable)
        if (entry.code == code) return &entry;
    return nullptr;
}

// The operator a binary, relational or function token compiles to.
constexpr OperatorCode operatorForToken(TokenCode token) {
    for (const OperatorInfo& entry : kOperatorTable)
        if (entry.source == token && token != tkInvalid) return entry.code;
    return ocEndOfCode;
}

// Tags on the type stack; a variable of CellType t has the tag t + 1.
enum TypeTag : std::int16_t {
    tagNone = 0,     // a cell without a type: matches nothing
    tagInteger = 1,  // signed 32 bits; + - * DIV MOD stay within -32767..32767
    tagBoolean = 2,  // 1 true, 0 false; only the low byte is tested
    tagChar = 3,     // character code 0..255
    tagPointer = 4,  // a node reference; NIL is 0
    tagString = 5,   // a StringTable slot of the current line
};

// Link selectors on the evaluation stack are the token codes of the field names.
inline constexpr std::int16_t kLLinkSelector = tkLLink;
inline constexpr std::int16_t kRLinkSelector = tkRLink;

struct Instruction {
    std::uint8_t op = 0;      // Opcode 1..46
    std::int16_t arg = 0;     // by opcode: see ArgKind
    std::int16_t column = 0;  // tokenColumn when emitted; where the cursor goes on failure
};

// The code of the current line: emptied when a line is started, filled
// statement by statement, each statement run right after it is compiled.
struct CodeBuffer {
    static constexpr int kCapacity = 801;

    std::array<Instruction, kCapacity> code{};  // indexes 0..800
    std::int16_t codeCount = 0;  // instructions compiled on this line, 0..801
    std::int16_t stmtStart = 0;  // first instruction of the statement being executed
    std::int16_t pc = 0;         // next instruction to execute; 0: the statement has finished
};

}  // namespace vetlan
