#pragma once
// The editor's text as the engine reads it: lines by number, and the cursor and
// execution line moved together to the place of an error or a loop's head.

#include "editor/editor_window.h"
#include "engine/program_text.h"

namespace vetlan {

class EditorProgramText final : public ProgramText {
public:
    explicit EditorProgramText(EditorWindow& editor) : editor_(editor) {}

    std::string_view getLine(std::int16_t n) const override {
        if (n < 1 || n > editor_.count()) return {};
        const LineNode* line = editor_.lines.head();
        for (std::int16_t k = 1; k < n && line; ++k) line = line->next;
        return line ? std::string_view(line->text) : std::string_view{};
    }
    void gotoPosition(std::int16_t column, std::int16_t line) override { editor_.gotoPosition(column, line); }

private:
    EditorWindow& editor_;
};

}  // namespace vetlan
