/*
 * Checks the tokens the engine reads from source lines, together with the error, cursor and string
 * slots it leaves behind. Starting a line already makes its first token current, and nextToken
 * steps on from there. Stepping comes to rest at the end of the line, which repeats, or at the
 * first error, which freezes the stream until another line is started. The last tests look at the
 * tables behind this: keywords, found by their first 7 characters, and single characters mapped to
 * tokens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compile_harness.h"
#include "platform/text_codec.h"

namespace vetlan {
namespace {

// The tokens of a one-line program up to the end of the line, each shown with
// what it carries: names by identText, numbers by value, literals by text.
std::string lex(const std::string& line) {
    CompileHarness harness({line});
    harness.startLine(1);
    Interpreter& engine = *harness.engine;
    std::string shown;
    // The token is shown before stepping, as startLine has already read the first one. At most 255
    // characters of a line are seen, so 300 steps are enough and the guard only ends a lexer that
    // never reaches the end. An error also ends the loop, and the token it was raised on is left
    // out.
    for (int guard = 0; guard < 300 && !engine.errorFlag(); ++guard) {
        if (!shown.empty()) shown += ' ';
        switch (engine.token()) {
        case tkIdentifier: shown += "id:" + std::string(engine.identText()); break;
        case tkIntegerLit: shown += "num:" + std::to_string(engine.numberValue()); break;
        case tkCharLit: shown += "chr:" + std::string(engine.literalText()); break;
        case tkStringLit:
            // The count is the slot of the string just read only until a later string is fetched,
            // so it is taken here, at the token itself.
            shown += "str:" + std::string(engine.stringSlot(engine.stringCount())) + "@" +
                     std::to_string(engine.stringCount());
            break;
        default: shown += std::string(tokenSpelling(engine.token()));
        }
        if (engine.token() == tkEndOfLine) break;
        engine.nextToken();
    }
    return shown;
}

TEST(EngineLexer, TokensOfALine) {
    struct Case {
        std::string line;
        std::string tokens;
    };
    // Two-character tokens need their characters side by side: A:=B gives := but A: B gives a lone
    // colon. A token ends at the first character that cannot continue it, so 2X is the number 2
    // and then X.
    const Case cases[] = {
        {"writeln(i)", "WRITELN ( id:I ) <eol>"},            // lower case folded outside quotes
        {"WRITELNX INTEGERS", "WRITELN INTEGER <eol>"},      // the first 7 characters decide
        {"COUNT COUNTER", "id:COUN id:COUN <eol>"},          // identifiers differ in 4 characters
        {"DISPOSEX ABSOLUTE", "DISPOSE id:ABSO <eol>"},
        {"32767 0 007", "num:32767 num:0 num:7 <eol>"},
        {"'a'", "chr:a <eol>"},                              // the case of a literal is kept
        {"'''", "chr:' <eol>"},                              // the apostrophe itself
        {"'ab' 'Cd e'", "str:ab@2 str:Cd e@3 <eol>"},        // strings fill slots from 2 on
        {"'ab'x", "str:ab@2 id:X <eol>"},                    // upper-casing resumes after the quote
        {"P^.INFO", "id:P ^. INFO <eol>"},
        {"P^ .INFO", "id:P ? . INFO <eol>"},                 // ^ needs the . right after it
        {"{ note } IF", "IF <eol>"},
        {"I{a}{b}:=1", "id:I := num:1 <eol>"},
        {"A<>B A<=B A>=B A:=B A: B", "id:A <> id:B id:A <= id:B id:A >= id:B id:A := id:B id:A : id:B <eol>"},
        {"A<B A>B A=B", "id:A < id:B id:A > id:B id:A = id:B <eol>"},
        {"+-*/();,.", "+ - * / ( ) ; , . <eol>"},
        {"I2X", "id:I2X <eol>"},
        {"2X", "num:2 id:X <eol>"},
        {"A_B", "id:A ? id:B <eol>"},                        // no underscore in words
        {"A\tB", "id:A ? id:B <eol>"},                       // a tab is not white space
        {"\"x\" [x]", "? id:X ? ? id:X ? <eol>"},
        {"", "<eol>"},
    };
    for (const Case& c : cases) EXPECT_EQ(lex(c.line), c.tokens) << c.line;
}

TEST(EngineLexer, CyrillicLettersAreInvalidOutsideQuotesAndKeptInside) {
    // The _cp suffix gives one byte per letter. That is why the unquoted letter yields a single
    // question mark and one quoted letter is a character literal, not a string.
    std::string line = std::string("Я"_cp) + " := '" + std::string("Жж"_cp) + "';";
    EXPECT_EQ(lex(line), "? := str:" + std::string("Жж"_cp) + "@2 ; <eol>");
    EXPECT_EQ(lex(std::string("'") + std::string("ж"_cp) + "'"), "chr:" + std::string("ж"_cp) + " <eol>");
}

// The column of a token is one more than the position of its first character.
TEST(EngineLexer, TokenColumns) {
    CompileHarness harness({"  X := 1", ""});
    Interpreter& engine = *harness.engine;
    harness.startLine(1);
    std::vector<int> columns;
    for (int i = 0; i < 4; ++i) {
        columns.push_back(engine.tokenColumn());
        engine.nextToken();
    }
    // The digit is character 8 of 8, so it reports 9, the same column as the end of the line.
    EXPECT_EQ(columns, (std::vector<int>{4, 6, 9, 9}));  // X, :=, 1, end of line (length + 1)

    harness.startLine(2);
    EXPECT_EQ(engine.token(), tkEndOfLine);
    EXPECT_EQ(engine.tokenColumn(), 1);
}

TEST(EngineLexer, EndOfLineComesAgainAndAgain) {
    CompileHarness harness({"X"});
    Interpreter& engine = *harness.engine;
    harness.startLine(1);
    engine.nextToken();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(engine.token(), tkEndOfLine);
        EXPECT_EQ(engine.tokenColumn(), 2);
        engine.nextToken();
    }
}

TEST(EngineLexer, NumberAbove32767IsAnErrorThatKeeps32767) {
    // 327670 goes too far only at its sixth digit, after a prefix that is still allowed, and
    // 99999999999 does not fit in 32 bits, so the limit has to hold while digits are gathered.
    for (std::string literal : {"32768", "40000", "327670", "99999999999"}) {
        CompileHarness harness({"  " + literal + " X"});
        harness.startLine(1);
        EXPECT_EQ(harness.engine->numberValue(), 32767) << literal;
        EXPECT_TRUE(harness.engine->errorFlag()) << literal;
        EXPECT_EQ(harness.events.currentEvent.code, ecLargeNumber) << literal;
        ASSERT_TRUE(harness.text.cursor);
        EXPECT_EQ(harness.text.cursor->column, 4) << literal;
        EXPECT_EQ(harness.text.cursor->line, 1) << literal;
    }
}

struct LexError {
    std::string line;
    ErrorCode error;
    int column;
};

void expectLexError(const LexError& c) {
    // The line is put second, after an empty one, so that the expected cursor line differs from
    // the first line.
    CompileHarness harness({"", c.line});
    harness.startLine(2);
    // The end of the line does not stop this loop; a case that raises nothing uses up the 300
    // steps and fails at the next check.
    for (int guard = 0; guard < 300 && !harness.engine->errorFlag(); ++guard) harness.engine->nextToken();
    ASSERT_TRUE(harness.engine->errorFlag()) << c.line;
    EXPECT_EQ(harness.events.currentEvent.kind, evMessage) << c.line;
    EXPECT_EQ(harness.events.currentEvent.code, c.error) << c.line;
    ASSERT_TRUE(harness.text.cursor) << c.line;
    EXPECT_EQ(harness.text.cursor->column, c.column) << c.line;
    EXPECT_EQ(harness.text.cursor->line, 2) << c.line;
}

TEST(EngineLexer, UnclosedLiteralsAndComments) {
    // The column points at the opening quote or brace, not at the end of the line: in the last
    // case the second brace is character 7, hence 8.
    const LexError cases[] = {
        {"X := 'abc", ecLargeStr, 7},
        {"X := '", ecLargeStr, 7},
        {"X := 'a", ecLargeStr, 7},
        {"IF { note", ecLargeComm, 5},
        {"{ a } { b", ecLargeComm, 8},
    };
    for (const LexError& c : cases) expectLexError(c);
}

TEST(EngineLexer, UnclosedStringIsStoredUpToTheEndOfTheLine) {
    CompileHarness harness({"'abc d"});
    harness.startLine(1);
    EXPECT_EQ(harness.engine->stringCount(), 2);
    EXPECT_EQ(harness.engine->stringSlot(2), "abc d");
}

// A line holds at most 63 string literals (each takes 4 of its 255
// characters), so the slots never run out from a real line.
TEST(EngineLexer, SixtyThreeStringsFillTheirSlotsInOrder) {
    std::string line;
    // The 63 literals take 252 characters. The closing quote of one touches the opening quote of
    // the next, and the pair still separates two literals instead of standing for an apostrophe.
    for (int i = 0; i < 63; ++i) line += "'a" + std::string(1, static_cast<char>('A' + i % 26)) + "'";
    CompileHarness harness({line});
    harness.startLine(1);
    // The first string is current after startLine, so 62 steps reach the last. It was built with i
    // = 62, and 62 % 26 is 10, the letter K.
    for (int i = 1; i < 63; ++i) harness.engine->nextToken();
    EXPECT_FALSE(harness.engine->errorFlag());
    EXPECT_EQ(harness.engine->stringCount(), 64);
    EXPECT_EQ(harness.engine->stringSlot(2), "aA");
    EXPECT_EQ(harness.engine->stringSlot(64), "aK");
}

TEST(EngineLexer, TheHundredthStringOfALineFailsAndTakesSlot100) {
    CompileHarness harness({"'ab' 'xy'"});
    harness.startLine(1);
    // The count is forced because a real line cannot reach it. The next string would need slot
    // 101; instead the error is raised, the count stays at 100 and the text goes into slot 100.
    InterpreterTestAccess::setStringCount(*harness.engine, 100);
    harness.engine->nextToken();
    EXPECT_EQ(harness.events.currentEvent.code, ecTooManyStr);
    EXPECT_EQ(harness.engine->stringCount(), 100);
    EXPECT_EQ(harness.engine->stringSlot(100), "xy");
    EXPECT_EQ(harness.text.cursor->column, 7);
}

TEST(EngineLexer, StringSlotsAreEmptiedWhenALineStarts) {
    CompileHarness harness({"'ab' 'cd'", "X"});
    harness.startLine(1);
    harness.engine->nextToken();
    EXPECT_EQ(harness.engine->stringCount(), 3);
    harness.startLine(2);
    EXPECT_EQ(harness.engine->stringCount(), 1);
    EXPECT_EQ(harness.engine->stringSlot(2), "");
    EXPECT_EQ(harness.engine->stringSlot(3), "");
}

// After an unclosed string the next line must be upper-cased again.
TEST(EngineLexer, AnUnclosedStringDoesNotLeaveTheNextLineRaw) {
    CompileHarness harness({"'abc", "writeln"});
    harness.startLine(1);
    EXPECT_TRUE(harness.engine->errorFlag());
    // Starting a line has to lift the error as well, since nextToken does not move while one is
    // set.
    harness.startLine(2);
    EXPECT_EQ(harness.engine->token(), tkWriteln);
}

TEST(EngineLexer, AfterAnErrorTheTokenStreamStops) {
    CompileHarness harness({"X := 40000 + Y"});
    Interpreter& engine = *harness.engine;
    harness.startLine(1);
    engine.nextToken();
    engine.nextToken();
    ASSERT_TRUE(engine.errorFlag());
    int column = engine.tokenColumn();
    engine.nextToken();
    EXPECT_EQ(engine.token(), tkIntegerLit);
    EXPECT_EQ(engine.tokenColumn(), column);

    // Only the first error is posted and moves the cursor.
    engine.compileError(ecBadStatement);
    EXPECT_EQ(harness.events.currentEvent.code, ecLargeNumber);
    EXPECT_EQ(harness.text.cursor->column, 7);
}

// The line is read from the editor once, at its first character: later edits
// do not reach the line being compiled.
TEST(EngineLexer, TheLineIsReadOnce) {
    CompileHarness harness({"A B", ""});
    Interpreter& engine = *harness.engine;
    harness.startLine(1);
    harness.text.lines[0] = "X Y";
    engine.nextToken();
    EXPECT_EQ(engine.identText(), "B");
    engine.nextToken();
    engine.nextToken();
    EXPECT_EQ(harness.text.fetches, 1);

    harness.startLine(2);
    // An empty line is at its end from the start, and stepping there must not fetch it again.
    for (int i = 0; i < 3; ++i) engine.nextToken();
    EXPECT_EQ(harness.text.fetches, 2);
}

TEST(EngineLexer, LinesOutsideTheTextAreEmpty) {
    CompileHarness harness({"X"});
    for (int line : {0, 2, -5, 32767}) {
        harness.startLine(line);
        EXPECT_EQ(harness.engine->token(), tkEndOfLine) << line;
    }
}

// Any bytes, and lines beyond 255 characters, lex without overrunning anything.
TEST(EngineLexer, AnyBytesAndLongLines) {
    std::string everyByte;
    for (int c = 1; c < 256; ++c) everyByte += static_cast<char>(c);
    std::string longWord(400, 'Q');
    std::string longString = "'" + std::string(400, 'x');
    for (const std::string& line : {everyByte, longWord, longString, std::string(300, ' ') + "X"}) {
        CompileHarness harness({line});
        harness.startLine(1);
        for (int i = 0; i < 600 && !harness.engine->errorFlag() && harness.engine->token() != tkEndOfLine; ++i)
            harness.engine->nextToken();
        EXPECT_LE(harness.engine->tokenColumn(), 256);
    }
    // The line of all bytes stops at the apostrophe, byte 39, which opens a string that never
    // closes. Here each byte stands between two letters, so the later ones are lexed outside
    // quotes too. Nothing is compared; the loop just has to run through.
    for (int c = 1; c < 256; ++c) {
        CompileHarness harness({std::string("A") + static_cast<char>(c) + "B"});
        harness.startLine(1);
        for (int i = 0; i < 5; ++i) harness.engine->nextToken();
    }
    // Only the first 255 characters of a line are seen.
    CompileHarness cut({std::string(254, ' ') + "AB"});
    cut.startLine(1);
    EXPECT_EQ(cut.engine->identText(), "A");
}

TEST(EngineLexer, KeywordTableIsSortedAndComplete) {
    CompileHarness harness({""});
    const KeywordTable& table = harness.engine->keywordTable();
    ASSERT_EQ(table.count(), 58);
    // Entries count from 1, as findKeyword returns 0 for a name it does not find. The strict
    // comparison also rules out equal names.
    for (int i = 1; i < table.count(); ++i)
        EXPECT_LT(table.entry(i).name.view(), table.entry(i + 1).name.view()) << i;
    int keywords = 0;
    // Each keyword of the token table must be found with its own code; with 58 on both sides, none
    // is missing.
    for (const TokenInfo& info : kTokenTable) {
        if (info.kind != TokenKind::keyword) continue;
        ++keywords;
        int index = table.findKeyword(info.spelling);
        ASSERT_NE(index, 0) << info.spelling;
        EXPECT_EQ(table.entry(index).code, info.code) << info.spelling;
    }
    EXPECT_EQ(keywords, 58);
    EXPECT_EQ(table.findKeyword("ABSX"), 0);
    EXPECT_EQ(table.findKeyword(""), 0);
    EXPECT_EQ(table.entry(table.findKeyword("WRITELNAB")).code, tkWriteln);
    EXPECT_EQ(table.entry(table.findKeyword("DO")).code, tkDo);  // before DOWNTO
    EXPECT_EQ(table.entry(table.findKeyword("DOWNTO")).code, tkDownto);
}

TEST(EngineLexer, KeywordTableHoldsAtMost66Names) {
    KeywordTable table;
    for (int i = 0; i < 70; ++i) table.addKeyword(std::string(1, static_cast<char>('A' + i % 26)) + std::to_string(i), tkIdentifier);
    EXPECT_EQ(table.count(), KeywordTable::kCapacity);
    table.addKeyword("LONGERTHANSEVEN", tkBegin);
    EXPECT_EQ(table.count(), KeywordTable::kCapacity);

    // Names are cut to 7 characters both when added and when looked up, so LONGERTXYZ finds
    // LONGERT.
    KeywordTable cut;
    cut.addKeyword("LONGERTHANSEVEN", tkBegin);
    cut.sortKeywords();
    EXPECT_EQ(cut.entry(1).name.view(), "LONGERT");
    EXPECT_EQ(cut.findKeyword("LONGERTXYZ"), 1);
}

TEST(EngineLexer, CharacterTable) {
    CompileHarness harness({""});
    std::string listed = "+-*()=;/:.><,";
    int nonZero = 0;
    for (int c = 0; c < 256; ++c)
        if (harness.engine->charToken(static_cast<unsigned char>(c)) != tkInvalid) ++nonZero;
    // The 13 listed characters and byte 0 make 14. The quote, the braces and ^ are not among them,
    // so the lexer has to recognise those apart from this table.
    EXPECT_EQ(nonZero, 14);
    EXPECT_EQ(harness.engine->charToken(0), tkEndOfLine);
    for (char c : listed) EXPECT_EQ(tokenSpelling(harness.engine->charToken(static_cast<unsigned char>(c))), std::string(1, c));
}

}  // namespace
}  // namespace vetlan
