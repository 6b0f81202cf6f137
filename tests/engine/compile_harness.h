#pragma once
// Compiles lines of a program text the way the run control asks for them,
// without executing anything: a program text and a store held in memory, one
// fresh Interpreter, and the code or the first error of a line.

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/interpreter.h"
#include "engine_fakes.h"
#include "gfx/event_slots.h"
#include "platform/random_generator.h"

namespace vetlan {

// What compiling a line gave: its code as the disassembler shows it, and the
// first error with the place the editor's cursor was sent to.
struct CompileResult {
    std::string code;
    ErrorCode error = ecNoError;
    int column = 0;  // tokenColumn of the error
    int line = 0;    // line of the error

    friend bool operator==(const CompileResult&, const CompileResult&) = default;
    friend std::ostream& operator<<(std::ostream& out, const CompileResult& result) {
        out << "{code \"" << result.code << "\"";
        if (result.error != ecNoError)
            out << ", error " << result.error << " at column " << result.column << " of line " << result.line;
        return out << "}";
    }
};

// Reaches the limits that no line of 255 characters can reach: 801
// instructions, 99 string literals.
struct InterpreterTestAccess {
    static void setCodeCount(Interpreter& engine, int count) {
        engine.code_.codeCount = static_cast<std::int16_t>(count);
    }
    static void setStringCount(Interpreter& engine, int count) { engine.stringCount_ = count; }

    // Runs `code` as the code of one statement, without a compiler, until it
    // has finished or failed: markers in orders no compiled line produces.
    static void runCode(Interpreter& engine, std::initializer_list<Instruction> code) {
        std::copy(code.begin(), code.end(), engine.code_.code.begin());
        engine.code_.codeCount = static_cast<std::int16_t>(code.size());
        engine.code_.stmtStart = 0;
        engine.beginExecution();
        while (engine.codeActive()) engine.executeStep();
    }
};

class CompileHarness {
public:
    explicit CompileHarness(std::vector<std::string> lines);

    // A program that starts with USES VARS; and BEGIN, then `body` from line 3.
    static std::vector<std::string> withStandardVariables(std::vector<std::string> body);

    // Starts line n as the run control does and compiles it statement by
    // statement until the line is used up or an error stops it.
    CompileResult compileLine(int n);
    // Lines first..last in order; the result of the first line that fails, else of `last`.
    CompileResult compileLines(int first, int last);
    CompileResult compileThrough(int last) { return compileLines(1, last); }

    // Starts line n and reads its first token, for looking at the lexer.
    void startLine(int n);

    EventSlots events;
    FakeProgramText text;
    FakeStore store;
    CaptureOutput output;
    FakeReadInput read;
    RandomGenerator random{1};
    std::unique_ptr<Interpreter> engine;  // about 30 KB of fixed tables: kept off the stack
};

}  // namespace vetlan
