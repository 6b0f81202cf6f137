#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compile_harness.h"

namespace vetlan {
namespace {

// Everything the lexer shows after each of `calls` tokens of line n: the token
// and its column, the field the token set (the others keep earlier lines'
// values), the string slots, and the first error with the place the cursor
// was sent to.
std::string trace(CompileHarness& harness, int n, int calls = 40) {
    harness.startLine(n);
    Interpreter& engine = *harness.engine;
    std::string shown;
    for (int i = 0; i < calls; ++i) {
        const TokenCode token = engine.token();
        shown += std::to_string(token) + "@" + std::to_string(engine.tokenColumn());
        const std::string_view spelling = tokenSpelling(token);
        if (token == tkIdentifier || (!spelling.empty() && spelling[0] >= 'A' && spelling[0] <= 'Z'))
            shown += " id:" + std::string(engine.identText());
        if (token == tkIntegerLit) shown += " num:" + std::to_string(engine.numberValue());
        if (token == tkCharLit || token == tkStringLit) shown += " lit:" + std::string(engine.literalText());
        shown += " slots:" + std::to_string(engine.stringCount()) + "=" + std::string(engine.stringSlot(engine.stringCount()));
        if (engine.errorFlag()) {
            shown += " error:" + std::to_string(harness.events.currentEvent.code);
            if (harness.text.cursor) shown += "@" + std::to_string(harness.text.cursor->column);
        }
        shown += "\n";
        engine.nextToken();
    }
    return shown;
}

// The lines' traces as one fresh engine shows them, each line started once.
std::string freshTrace(const std::vector<std::string>& lines, int n, int calls = 40) {
    CompileHarness harness(lines);
    return trace(harness, n, calls);
}

// A line started again gives what it gave the first time, errors included:
// they are raised again, at the same column, and the tokens after them are not
// delivered.
TEST(EngineTokenCache, ALineStartedAgainShowsTheSameTokens) {
    const std::string longLine = "X := " + std::string(260, '1');
    const std::string lines[] = {
        "I := I + 1; J := (J + I MOD 7 * 3) MOD 1000;",
        "IF ODD(I) THEN WRITELN('abc', 'd', ''', 'x') ELSE INC(K);",
        "{ a } WHILE P^.INFO <> 'Z' DO { b } P := P^.RLINK;",
        "COUNTER := WRITELNX + 32767",
        "X := 40000 + Y",
        "X := 'abc",
        "IF { note",
        std::string("A B\0C D", 7),
        longLine,
        "",
    };
    for (const std::string& line : lines) {
        CompileHarness harness({"", line});
        std::string first = trace(harness, 2);
        EXPECT_EQ(trace(harness, 2), first) << line;
        EXPECT_EQ(trace(harness, 2), first) << line;
    }
}

// A start that read only part of the line (a statement failed, a loop jumped
// back) leaves the rest to be cut when the line gets that far.
TEST(EngineTokenCache, APartlyReadLineIsCompletedLater) {
    const std::vector<std::string> lines = {"A := B + 'xy' + 12; C := 'ab'"};
    CompileHarness harness(lines);
    trace(harness, 1, 3);
    EXPECT_EQ(trace(harness, 1), freshTrace(lines, 1));
    trace(harness, 1, 5);
    EXPECT_EQ(trace(harness, 1), freshTrace(lines, 1));
}

// An edited line is cut again; so is a line whose entry another line took.
TEST(EngineTokenCache, ALineWhoseTextChangedIsCutAgain) {
    std::vector<std::string> lines(70, "X := 1");
    lines[0] = "X := 'ab' + 7";
    lines[64] = "Y := 'cd' + 8";  // shares line 1's entry
    CompileHarness harness(lines);
    const std::string before = trace(harness, 1);

    harness.text.lines[0] = "X := 40000 + 'ab'";
    EXPECT_EQ(trace(harness, 1), freshTrace(harness.text.lines, 1));
    harness.text.lines[0] = "X := 'ab' + 7";
    EXPECT_EQ(trace(harness, 1), before);
    EXPECT_EQ(trace(harness, 65), freshTrace(lines, 65));
    EXPECT_EQ(trace(harness, 1), before);
}

// With the string slots used up a kept string literal still fails, as the
// lexer makes it fail, and the line goes on unharmed at its next start.
TEST(EngineTokenCache, AKeptStringFailsWhenTheSlotsAreUsedUp) {
    CompileHarness harness({"'ab' 'xy'"});
    const std::string first = trace(harness, 1);
    harness.startLine(1);
    InterpreterTestAccess::setStringCount(*harness.engine, 100);
    harness.engine->nextToken();
    EXPECT_EQ(harness.events.currentEvent.code, ecTooManyStr);
    EXPECT_EQ(harness.engine->stringCount(), 100);
    EXPECT_EQ(harness.engine->stringSlot(100), "xy");
    EXPECT_EQ(harness.text.cursor->column, 7);
    EXPECT_EQ(trace(harness, 1), first);
}

// The compiler's results do not depend on whether a line's tokens were cut
// before, in whatever state the line was compiled then.
TEST(EngineTokenCache, CompilingALineAgainInAnotherStateGivesWhatAFreshEngineGives) {
    struct Case {
        std::vector<std::string> body;  // from line 3
        int warm;                       // compiled first, out of order
        int last;
    };
    const Case cases[] = {
        {{"IF L THEN", "BEGIN I := I + 1; WRITE('ab') END", "ELSE I := 2;"}, 4, 5},
        {{"WHILE I < 3 DO", "I := I + 1;", "J := 40000;"}, 5, 5},
        {{"FOR I := 1 TO 3 DO", "BEGIN", "  J := 'x' END;"}, 5, 5},
        {{"REPEAT", "INC(I) UNTIL I > 3 ELSE", "WRITELN"}, 4, 5},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = CompileHarness::withStandardVariables(c.body);
        CompileHarness warmed(lines);
        warmed.compileLine(c.warm);
        warmed.compileLine(c.last);
        CompileHarness fresh(lines);
        warmed.engine->resetSession();
        EXPECT_EQ(warmed.compileThrough(c.last), fresh.compileThrough(c.last)) << c.body[0];
    }
}

}  // namespace
}  // namespace vetlan
