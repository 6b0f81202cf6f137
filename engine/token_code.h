#pragma once
// The token codes the lexer hands the compiler. Reserved words carry their
// spelling here, and the keyword table is built from these entries alone; the
// codes of LLINK and RLINK double as the link selectors of the internal code.

#include <array>
#include <cstdint>
#include <string_view>

namespace vetlan {

// What a token is spelt like in a program.
enum class TokenKind : std::uint8_t {
    symbol,   // one or two punctuation characters
    keyword,  // a reserved word, found through the keyword table
    other,    // scanned by hand or produced by the lexer itself
};

// ORDER TOKENS: by code. X(name, code, kind, spelling)
#define VETLAN_TOKEN_CODES(X)                                                                         \
    X(tkInvalid,      0, other,   "?")        /* a character outside the tables, or ^ without . */    \
    X(tkEndOfLine,    1, other,   "<eol>")    /* the end of the line, delivered again and again */    \
    X(tkPlus,         2, symbol,  "+")        /* addition, or a leading sign */                       \
    X(tkMinus,        3, symbol,  "-")        /* subtraction, or a leading negation */                \
    X(tkTimes,        4, symbol,  "*")        /* multiplication */                                    \
    X(tkDiv,          5, keyword, "DIV")      /* integer quotient */                                  \
    X(tkLeftParen,    6, symbol,  "(")        /* opens a sub-expression or an argument list */        \
    X(tkRightParen,   7, symbol,  ")")        /* closes it */                                         \
    X(tkEqual,        8, symbol,  "=")        /* comparison */                                        \
    X(tkSemicolon,    9, symbol,  ";")        /* ends a statement; the empty statement */             \
    X(tkMod,         10, keyword, "MOD")      /* integer remainder */                                 \
    X(tkSlash,       11, symbol,  "/")        /* no operator: rejected after an operand */            \
    X(tkColon,       12, symbol,  ":")        /* between names and type in VAR */                     \
    X(tkPeriod,      13, symbol,  ".")        /* after the final END */                               \
    X(tkGreater,     14, symbol,  ">")        /* comparison */                                        \
    X(tkLess,        15, symbol,  "<")        /* comparison */                                        \
    X(tkComma,       16, symbol,  ",")        /* separates arguments and names */                     \
    X(tkIf,          17, keyword, "IF")       /* IF e THEN */                                         \
    X(tkThen,        18, keyword, "THEN")     /* closes the IF condition */                           \
    X(tkElse,        19, keyword, "ELSE")     /* opens the ELSE branch; ends a statement */           \
    X(tkWhile,       20, keyword, "WHILE")    /* WHILE e DO */                                        \
    X(tkDo,          21, keyword, "DO")       /* closes a WHILE condition or a FOR limit */           \
    X(tkRepeat,      22, keyword, "REPEAT")   /* REPEAT ... UNTIL e */                                \
    X(tkUntil,       23, keyword, "UNTIL")    /* closes REPEAT */                                     \
    X(tkWrite,       24, keyword, "WRITE")    /* WRITE(e, ...) */                                     \
    X(tkWriteln,     25, keyword, "WRITELN")  /* WRITELN [(e, ...)] */                                \
    X(tkRead,        26, keyword, "READ")     /* READ(v, ...) */                                      \
    X(tkReadln,      27, keyword, "READLN")   /* READLN(v, ...) */                                    \
    X(tkInc,         28, keyword, "INC")      /* INC(v) */                                            \
    X(tkDec,         29, keyword, "DEC")      /* DEC(v) */                                            \
    X(tkNew,         30, keyword, "NEW")      /* NEW(p) or NEW(p^.link...) */                         \
    X(tkDispose,     31, keyword, "DISPOSE")  /* DISPOSE(p) or DISPOSE(p^.link...) */                 \
    X(tkBegin,       32, keyword, "BEGIN")    /* opens a compound statement */                        \
    X(tkEnd,         33, keyword, "END")      /* closes it */                                         \
    X(tkInfo,        34, keyword, "INFO")     /* node field: character */                             \
    X(tkLLink,       35, keyword, "LLINK")    /* node field: left link; also its selector value */    \
    X(tkRLink,       36, keyword, "RLINK")    /* node field: right link; also its selector value */   \
    X(tkLTag,        37, keyword, "LTAG")     /* node field: character */                             \
    X(tkRTag,        38, keyword, "RTAG")     /* node field: character */                             \
    X(tkFor,         39, keyword, "FOR")      /* FOR v := e1 TO e2 DO */                              \
    X(tkTo,          40, keyword, "TO")       /* counting up */                                       \
    X(tkDownto,      41, keyword, "DOWNTO")   /* counting down */                                     \
    X(tkNil,         42, keyword, "NIL")      /* the empty pointer */                                 \
    X(tkTrue,        43, keyword, "TRUE")     /* boolean constant */                                  \
    X(tkFalse,       44, keyword, "FALSE")    /* boolean constant */                                  \
    X(tkNot,         45, keyword, "NOT")      /* leading negation of a boolean */                     \
    X(tkAnd,         46, keyword, "AND")      /* multiplying operator */                              \
    X(tkOr,          47, keyword, "OR")       /* adding operator */                                   \
    X(tkAbs,         48, keyword, "ABS")      /* function */                                          \
    X(tkOdd,         49, keyword, "ODD")      /* function */                                          \
    X(tkRandom,      50, keyword, "RANDOM")   /* function */                                          \
    X(tkSqr,         51, keyword, "SQR")      /* function */                                          \
    X(tkSucc,        52, keyword, "SUCC")     /* function */                                          \
    X(tkPred,        53, keyword, "PRED")     /* function */                                          \
    X(tkUpcase,      54, keyword, "UPCASE")   /* function */                                          \
    X(tkDncase,      55, keyword, "DNCASE")   /* function */                                          \
    X(tkChr,         56, keyword, "CHR")      /* function */                                          \
    X(tkOrd,         57, keyword, "ORD")      /* function */                                          \
    X(tkPush,        58, keyword, "PUSH")     /* PUSH(v) */                                           \
    X(tkPop,         59, keyword, "POP")      /* POP(v) */                                            \
    X(tkEmpty,       60, keyword, "EMPTY")    /* function without argument: stack empty */            \
    X(tkCreate,      61, keyword, "CREATE")   /* CREATE('text') */                                    \
    X(tkShow,        62, keyword, "SHOW")     /* SHOW(p) */                                           \
    X(tkInL,         63, keyword, "INL")      /* INL(p) */                                            \
    X(tkInR,         64, keyword, "INR")      /* INR(p) */                                            \
    X(tkOutL,        65, keyword, "OUTL")     /* OUTL(p, b) */                                        \
    X(tkOutR,        66, keyword, "OUTR")     /* OUTR(p, b) */                                        \
    X(tkVar,         67, keyword, "VAR")      /* VAR names : type */                                  \
    X(tkIdentifier,  68, other,   "<name>")   /* a word that is not reserved */                       \
    X(tkInteger,     69, keyword, "INTEGER")  /* type name */                                         \
    X(tkChar,        70, keyword, "CHAR")     /* type name */                                         \
    X(tkBoolean,     71, keyword, "BOOLEAN")  /* type name */                                         \
    X(tkPtr,         72, keyword, "PTR")      /* type name: pointer to a node */                      \
    X(tkUses,        73, keyword, "USES")     /* USES VARS */                                         \
    X(tkFieldSelect, 74, symbol,  "^.")       /* between a pointer and a field name */                \
    X(tkNotEqual,    75, symbol,  "<>")       /* comparison */                                        \
    X(tkLessEqual,   76, symbol,  "<=")       /* comparison */                                        \
    X(tkGreaterEqual,77, symbol,  ">=")       /* comparison */                                        \
    X(tkBecomes,     78, symbol,  ":=")       /* assignment */                                        \
    X(tkIntegerLit,  79, other,   "<number>") /* 0..32767 in numberValue */                           \
    X(tkCharLit,     80, other,   "<char>")   /* one character in literalText */                      \
    X(tkStringLit,   81, other,   "<string>") /* two or more characters in a StringTable slot */

enum TokenCode : std::uint8_t {
#define VETLAN_TOKEN_NAME(name, code, kind, spelling) name = code,
    VETLAN_TOKEN_CODES(VETLAN_TOKEN_NAME)
#undef VETLAN_TOKEN_NAME
};

inline constexpr int kTokenCodeCount = 82;

struct TokenInfo {
    TokenCode code;
    TokenKind kind;
    std::string_view spelling;  // upper case; a name in <> for the tokens the lexer makes itself
};

inline constexpr std::array<TokenInfo, kTokenCodeCount> kTokenTable = {{
#define VETLAN_TOKEN_ENTRY(name, code, kind, spelling) {name, TokenKind::kind, spelling},
    VETLAN_TOKEN_CODES(VETLAN_TOKEN_ENTRY)
#undef VETLAN_TOKEN_ENTRY
}};

// The table is indexed by code; a gap or a swap would make this fail.
constexpr bool tokenTableIsDense() {
    for (int i = 0; i < kTokenCodeCount; ++i)
        if (kTokenTable[static_cast<std::size_t>(i)].code != i) return false;
    return true;
}
static_assert(tokenTableIsDense(), "ORDER TOKENS: the token table must list every code once, by code");

constexpr std::string_view tokenSpelling(TokenCode code) {
    return code < kTokenCodeCount ? kTokenTable[code].spelling : std::string_view("?");
}

}  // namespace vetlan
