#pragma once
// Compiles lines of a program text the way the run control asks for them,
// without executing anything: a program text and a variable store held in
// memory, one fresh Interpreter, and the code or the first error of a line.

#include <array>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/interpreter.h"
#include "engine/program_text.h"
#include "engine/variable_store.h"
#include "gfx/event_slots.h"

namespace vetlan {

class FakeProgramText : public ProgramText {
public:
    struct Position {
        int column = 0;
        int line = 0;
    };

    explicit FakeProgramText(std::vector<std::string> text) : lines(std::move(text)) {}

    std::string_view getLine(std::int16_t n) const override {
        ++fetches;
        if (n < 1 || static_cast<std::size_t>(n) > lines.size()) return {};
        return lines[static_cast<std::size_t>(n - 1)];
    }
    void gotoPosition(std::int16_t column, std::int16_t line) override { cursor = Position{column, line}; }

    std::vector<std::string> lines;   // line n at index n - 1
    std::optional<Position> cursor;   // the last gotoPosition
    mutable int fetches = 0;          // getLine calls
};

class FakeVariableStore : public VariableStore {
public:
    struct Cell {
        std::string label;
        CellType type = CellType::None;
        int declarations = 0;  // declareCell calls: each one redraws the cell
    };

    std::int16_t varCount() const override { return count; }
    void setVarCount(std::int16_t value) override { count = value; }
    std::string_view cellLabel(int cell) const override { return cells.at(static_cast<std::size_t>(cell)).label; }
    CellType cellType(int cell) const override { return cells.at(static_cast<std::size_t>(cell)).type; }
    void setCellLabel(int cell, std::string_view label) override {
        cells.at(static_cast<std::size_t>(cell)).label = std::string(label);
    }
    void declareCell(int cell, CellType type) override {
        Cell& declared = cells.at(static_cast<std::size_t>(cell));
        declared.type = type;
        ++declared.declarations;
    }

    std::array<Cell, kCellCount + 1> cells{};  // 1..11; at() catches any other index
    std::int16_t count = 1;
};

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

    FakeProgramText text;
    FakeVariableStore store;
    EventSlots events;
    std::unique_ptr<Interpreter> engine;  // about 30 KB of fixed tables: kept off the stack
};

}  // namespace vetlan
