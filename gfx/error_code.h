#pragma once
// The message numbers: every failure the engine, the READ input, the windows and
// the file operations report travels as one of these codes and becomes a text
// only when it is shown (MessageTable::errorText). The catalogue sits with the
// window framework because every layer above it posts these numbers. Codes
// 10..40 and 98 and above are unused; 80 has a number but no built-in text.

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/text_codec.h"

namespace vetlan {

// ORDER ERRORS: by code. X(name, code, raised, built-in text); `raised` is `yes`
// when some part of the environment posts the code, `no` for numbers that are
// catalogued but never raised. An empty text means the code has none built in.
#define VETLAN_ERROR_CATALOGUE(X)                                                                       \
    X(ecNoError,           0,  no,  "Нет ошибки.")        /* never raised */                            \
    X(ecLowMemory,         1,  yes, "Мало памяти.")       /* screen under a window not saved */         \
    X(ecCannotCreateFile,  2,  yes, "Невозможно создать файл ") /* then failedFileName in quotes */      \
    X(ecUnknownIdent,      3,  yes, "UnKnowIdent")        /* undeclared name; USES not VARS */          \
    X(ecLargeNumber,       4,  yes, "LargeNumber")        /* literal or READ number too large */        \
    X(ecLargeStr,          5,  yes, "LargeStr")           /* string literal not closed on its line */   \
    X(ecBadStatement,      6,  yes, "BadStatement")       /* token cannot begin a statement */          \
    X(ecNoBecomes,         7,  yes, "NoBecomes")          /* := missing in assignment or FOR */         \
    X(ecTypeMismatch,      8,  yes, "TypeMismatch")       /* ^. after a non-pointer; operand of wrong type */\
    X(ecLargeProg,         9,  yes, "LargeProg")          /* over 801 instructions for one line */      \
    X(ecNoField,           41, yes, "NoField")            /* not a field name after ^. */               \
    X(ecNoInitial,         42, yes, "NoInitial")          /* variable used before it has a value */     \
    X(ecSkipPtr,           43, yes, "SkipPtr")            /* pointer or link to a disposed node */      \
    X(ecPtrNil,            44, yes, "PtrNil")             /* NIL followed */                            \
    X(ecNoInitInfo,        45, yes, "NoInitInfo")         /* field read from a node without Info */     \
    X(ecNoInitLink,        46, yes, "NoInitLink")         /* P^.LLINK refers to a disposed node */      \
    X(ecDivByZero,         47, yes, "DivByZero")          /* DIV or MOD by zero */                      \
    X(ecNotImplemented,    48, no,  "Еще не реализовано") /* never raised */                            \
    X(ecNoRParen,          49, yes, "NoRParen")           /* ) missing */                               \
    X(ecNoPtrVar,          50, yes, "NoPtrVar")           /* pointer variable required */               \
    X(ecNoVar,             51, yes, "NoVar")              /* variable name required */                  \
    X(ecNoLParen,          52, yes, "NoLParen")           /* ( missing after a standard name */         \
    X(ecTooManyPtr,        53, yes, "TooManyPtr")         /* CREATE needs more nodes than are free */   \
    X(ecTooSmall,          54, yes, "TooSmall")           /* integer result below -32768 */             \
    X(ecTooBig,            55, yes, "TooBig")             /* integer result above 32767 */              \
    X(ecNoIntVar,          56, yes, "NoIntVar")           /* INTEGER variable required */               \
    X(ecDisablePtr,        57, yes, "DisablePtr")         /* READ or WRITE of a pointer */              \
    X(ecNoDigit,           58, yes, "NoDigit")            /* READ input for INTEGER not a number */     \
    X(ecLongChar,          59, yes, "LongChar")           /* READ input for CHAR not one character */   \
    X(ecNoBool,            60, yes, "NoBool")             /* READ input for BOOLEAN not TRUE/FALSE */   \
    X(ecTooManyStr,        61, yes, "TooManyStr")         /* over 99 string literals on a line */       \
    X(ecNoInput,           62, yes, "NoInput")            /* READ input empty */                        \
    X(ecBeginExpected,     63, yes, "BeginExpected")      /* END without an open BEGIN */               \
    X(ecNoIfForElse,       64, yes, "NoIfForElse")        /* ELSE without an IF to take it */           \
    X(ecNoIfForElse2,      65, yes, "NoIfForElse-2")      /* ELSE or end-of-IF without IF marker */     \
    X(ecWhileNotFirst,     66, yes, "While Not In 1-st Pos")/* WHILE or FOR not first on its line */    \
    X(ecNoWhile,           67, yes, "NoWhile")            /* loop end without its head marker */        \
    X(ecRepeatNotFirst,    68, yes, "RepeatNotIn1")       /* REPEAT not first on its line */            \
    X(ecNoRepeat,          69, yes, "NoRepeat")           /* UNTIL without REPEAT */                    \
    X(ecLargeComm,         70, yes, "LargeComm")          /* comment not closed on its line */          \
    X(ecNoElse,            71, yes, "NoElse")             /* ELSE branch end without ELSE marker */     \
    X(ecNoBegin,           72, yes, "NoBegin")            /* END marker without BEGIN marker */         \
    X(ecBadAfterFactor,    73, yes, "InCorrChAfterFactor")/* token may not follow an operand */         \
    X(ecBadAtBeginExpr,    74, yes, "InCorrChAtBeginExpr")/* token cannot begin an operand */           \
    X(ecNoThen,            75, yes, "NoThen")             /* THEN missing */                            \
    X(ecNoDo,              76, yes, "NoDo")               /* DO, TO or DOWNTO missing */                \
    X(ecLooping,           77, yes, "Looping")            /* a line started 255 times in one run */     \
    X(ecBreak,             78, yes, "Break")              /* notice: Esc ended the run */               \
    X(ecStop,              79, yes, "Stop")               /* notice: a key paused the run */            \
    X(ecNoSemicolon,       80, yes, "")                   /* ; missing after a statement */             \
    X(ecFullStack,         81, yes, "FullStack")          /* PUSH on a full stack */                    \
    X(ecSkipStack,         82, yes, "SkipStack")          /* POP from an empty stack */                 \
    X(ecNoIdent,           83, yes, "NoIdent")            /* name required in USES or VAR */            \
    X(ecNoColon,           84, yes, "NoColon")            /* : or , missing in VAR */                   \
    X(ecNoType,            85, yes, "NoType")             /* type name missing; bad link selector */    \
    X(ecTooManyVars,       86, yes, "TooManyVars")        /* more than 11 variables */                  \
    X(ecExist,             87, yes, "Exist")              /* variable declared twice */                 \
    X(ecOnlyStart,         88, yes, "OnlyStart")          /* USES or VAR out of place */                \
    X(ecMisBegin,          89, yes, "MisBegin")           /* statement before BEGIN */                  \
    X(ecMisStr,            90, yes, "MisStr")             /* CREATE without a literal */                \
    X(ecNoDisp,            91, yes, "NoDisp")             /* warning: DISPOSE of dead or parent */      \
    X(ecLinkInit,          92, yes, "LinkInit")           /* warning: last reference overwritten */     \
    X(ecLinkIs,            93, no,  "LinkIs")             /* never raised */                            \
    X(ecNoBoolVar,         94, yes, "NoBoolVar")          /* OUTL/OUTR: not a BOOLEAN variable */       \
    X(ecNoComma,           95, yes, "NoComma")            /* OUTL/OUTR: , missing */                    \
    X(ecDeqOver,           96, yes, "DeqOver")            /* deque holds more than 990 elements */      \
    X(ecNoForVar,          97, yes, "NoForVar")           /* FOR not followed by a variable */

enum ErrorCode : std::uint16_t {
#define VETLAN_ERROR_NAME(name, code, raised, text) name = code,
    VETLAN_ERROR_CATALOGUE(VETLAN_ERROR_NAME)
#undef VETLAN_ERROR_NAME
};

inline constexpr int kMaxErrorCode = 97;

enum class Raised : bool { no, yes };

struct CatalogueEntry {
    ErrorCode code;
    Raised raised;
    std::string_view builtInText;  // code page 866; empty: none built in
};

inline constexpr std::array kErrorCatalogue = {
#define VETLAN_ERROR_ENTRY(name, code, raised, text) CatalogueEntry{name, Raised::raised, text ""_cp},
    VETLAN_ERROR_CATALOGUE(VETLAN_ERROR_ENTRY)
#undef VETLAN_ERROR_ENTRY
};

}  // namespace vetlan
