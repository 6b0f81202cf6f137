#pragma once
// WRITE and WRITELN on the program screen.

#include "engine/program_output.h"
#include "runtime/program_screen.h"

namespace vetlan {

class ScreenOutput final : public ProgramOutput {
public:
    explicit ScreenOutput(ProgramScreen& screen) : screen_(screen) {}
    void write(std::string_view text) override { screen_.write(text); }
    void newLine() override { screen_.newLine(); }

private:
    ProgramScreen& screen_;
};

}  // namespace vetlan
