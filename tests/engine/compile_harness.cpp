/*
 * Compiles lines of an in-memory text with a real Interpreter and returns disassembled code, or
 * the error and its position. The error code is taken from the pending event, not from the engine.
 */
#include "compile_harness.h"

#include "engine/disassembler.h"

namespace vetlan {

CompileHarness::CompileHarness(std::vector<std::string> lines)
    : text(std::move(lines), &events),
      engine(std::make_unique<Interpreter>(text, store, events, store, output, read, random)) {}

std::vector<std::string> CompileHarness::withStandardVariables(std::vector<std::string> body) {
    // Two lines go in front, so the first body line is number 3 for compileLine.
    std::vector<std::string> lines = {"USES VARS;", "BEGIN"};
    lines.insert(lines.end(), body.begin(), body.end());
    return lines;
}

void CompileHarness::startLine(int n) {
    // An event or cursor left from an earlier line would otherwise be reported as this line's
    // error.
    events.currentEvent = Event{};
    text.cursor.reset();
    engine->prepareLine(static_cast<std::int16_t>(n));
    // Loads the first token, which compileLine tests before compiling anything.
    engine->nextToken();
}

CompileResult CompileHarness::compileLine(int n) {
    startLine(n);
    while (!engine->errorFlag() && engine->token() != tkEndOfLine) engine->compileStatementCode();
    const CodeBuffer& buffer = engine->codeBuffer();
    CompileResult result;
    result.code = disassemble(std::span(buffer.code.data(), static_cast<std::size_t>(buffer.codeCount)), &store);
    if (engine->errorFlag()) {
        result.error = events.currentEvent.kind == evMessage ? static_cast<ErrorCode>(events.currentEvent.code)
                                                             : ecNoError;
        if (text.cursor) {
            result.column = text.cursor->column;
            result.line = text.cursor->line;
        }
    }
    return result;
}

CompileResult CompileHarness::compileLines(int first, int last) {
    // Holds only the last line compiled; code is not joined across lines.
    CompileResult result;
    for (int n = first; n <= last; ++n) {
        result = compileLine(n);
        if (result.error != ecNoError) break;
    }
    return result;
}

}  // namespace vetlan
