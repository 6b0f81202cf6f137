#pragma once
// The editor's text as the engine reads it: lines by number, the execution line
// and its moves, and the cursor moved to the place of an error or a loop's head.

#include "editor/editor_window.h"
#include "engine/program_text.h"

namespace vetlan {

class EditorProgramText final : public ProgramText {
public:
    explicit EditorProgramText(EditorWindow& editor) : editor_(editor) {}

    std::string_view getLine(std::int16_t n) const override {
        if (n < 1 || n > editor_.count()) return {};
        // A run reads the execution line, or one near it: start from there.
        const ExecutionLine& execution = editor_.execution;
        const LineNode* line = editor_.lines.lineAt(n, execution.executionLine, execution.executionLineNumber);
        return line ? std::string_view(line->text) : std::string_view{};
    }
    void gotoPosition(std::int16_t column, std::int16_t line) override { editor_.gotoPosition(column, line); }
    std::int16_t count() const override { return static_cast<std::int16_t>(std::max(editor_.count(), 1)); }
    std::int16_t executionLineNumber() const override { return editor_.execution.executionLineNumber; }
    bool continuousRun() const override { return editor_.continuousRun; }
    void advanceExecutionLine() override { editor_.advanceExecutionLine(); }
    void draw() override { editor_.draw(); }

private:
    EditorWindow& editor_;
};

}  // namespace vetlan
