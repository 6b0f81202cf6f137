#pragma once
// The editor's text as the engine reads it: lines by number, the execution line
// and its moves, and the cursor moved to the place of an error or a loop's head.

#include <string>
#include <vector>

#include "editor/editor_window.h"
#include "engine/program_text.h"

namespace vetlan {

class EditorProgramText final : public ProgramText {
public:
    explicit EditorProgramText(EditorWindow& editor) : editor_(editor) {}

    // While set, the lines are read from `lines` instead of the editor: the
    // timeline runs a stretch of a run again with the text it ran with.
    void readFrom(const std::vector<std::string>* lines) { lines_ = lines; }

    std::string_view getLine(std::int16_t n) const override {
        if (lines_) return n >= 1 && static_cast<std::size_t>(n) <= lines_->size() ? (*lines_)[n - 1] : std::string_view{};
        if (n < 1 || n > editor_.count()) return {};
        // A run reads the execution line, or one near it: start from there.
        const ExecutionLine& execution = editor_.execution;
        const LineNode* line = editor_.lines.lineAt(n, execution.executionLine, execution.executionLineNumber);
        return line ? std::string_view(line->text) : std::string_view{};
    }
    void gotoPosition(std::int16_t column, std::int16_t line) override { editor_.gotoPosition(column, line); }
    std::int16_t count() const override {
        if (lines_) return static_cast<std::int16_t>(std::max<std::size_t>(lines_->size(), 1));
        return static_cast<std::int16_t>(std::max(editor_.count(), 1));
    }
    std::int16_t executionLineNumber() const override { return editor_.execution.executionLineNumber; }
    bool continuousRun() const override { return editor_.continuousRun; }
    void advanceExecutionLine() override { editor_.advanceExecutionLine(); }
    void draw() override { editor_.draw(); }

private:
    EditorWindow& editor_;
    const std::vector<std::string>* lines_ = nullptr;
};

}  // namespace vetlan
