// Batch runs for teachers: `trov --run PROGRAM.TRV` runs a program headless as
// the fast run from the first line does, takes READ's values from standard
// input, and reports the program screen and the first error.

#include <cstdio>
#include <iostream>

#include "gfx/command.h"
#include "platform/key_table.h"
#include "platform/text_codec.h"
#include "shell/application.h"

namespace vetlan {

namespace {
constexpr std::uint16_t kEnterKey = 0x1C0D;
}  // namespace

void Application::recordBatchError(std::uint16_t code) {
    if (batchOutcome_.errorCode != 0) return;
    batchOutcome_ = {code, messages_->errorText(code), editor_->currentLine(), editor_->textColumn};
}

// Called whenever the environment would wait for a person.
void Application::batchInput(Event& event) {
    EventSource& input = platform_->events();
    // The keys of the last input line are still on their way to the cell.
    if (input.keyPressed()) return;
    if (boxes_->messageBoxOpen()) {
        // A refused READ input is reported and the next line is read, as the
        // prompt that comes back would ask; any other box ends the run.
        if (readWaiting()) {
            const std::string text = messages_->errorText(lastMessageCode_);
            std::fprintf(stderr, "%s:%d:%d: error %d: %s\n", commandLine_.runFile.c_str(), editor_->currentLine(),
                         editor_->textColumn, lastMessageCode_, cp866ToUtf8(text).c_str());
            input.pushKey(kEnterKey);
            return;
        }
        if (lastMessageCode_ != ecBreak && lastMessageCode_ != ecStop) recordBatchError(lastMessageCode_);
        event = Event{evCommand, cmEndLoop, 0, 0};
        return;
    }
    if (readWaiting()) {
        std::string line;
        if (!std::getline(std::cin, line)) {
            recordBatchError(ecNoInput);
            event = Event{evCommand, cmEndLoop, 0, 0};
            return;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Each input line replaces what a refused one left in the cell.
        VariableCell& cell = store_->variables.cell(read_->readVariable());
        if (!cell.currentText().empty()) read_->setReadMode(cell, true);
        for (char c : utf8ToCp866(line)) {
            const auto character = static_cast<std::uint8_t>(c);
            input.pushKey(static_cast<std::uint16_t>(scanCodeForCharacter(character) << 8 | character));
        }
        input.pushKey(kEnterKey);
        return;
    }
    if (!interpreter_->runActive()) event = Event{evCommand, cmEndLoop, 0, 0};
}

std::vector<std::string> Application::screenLines() const {
    std::vector<std::string> out;
    for (const LineNode* n = screen_->lines.head(); n; n = n->next) out.push_back(n->text);
    // The empty line a final WRITELN leaves is not output.
    if (!out.empty() && out.back().empty()) out.pop_back();
    return out;
}

}  // namespace vetlan

#include "runtime/heap_check.h"
#include "shell/batch_report.h"

namespace vetlan {

namespace {

// One warning line per finding, after the run's own error; they never change
// the exit code.
void reportHeapCheck(Application& application) {
    const std::string& file = application.commandLineOptions().runFile;
    for (const std::string& line : HeapCheck(application.store()).findingLines())
        std::fprintf(stderr, "%s: warning: %s\n", file.c_str(), cp866ToUtf8(line).c_str());
}

}  // namespace

int reportBatchRun(Application& application) {
    for (const std::string& line : application.screenLines()) std::printf("%s\n", cp866ToUtf8(line).c_str());
    std::fflush(stdout);
    const auto& outcome = application.batchOutcome();
    const CommandLine& options = application.commandLineOptions();
    if (!options.statePath.empty()) application.writeState(options.statePath);
    if (outcome.errorCode != 0)
        std::fprintf(stderr, "%s:%d:%d: error %d: %s\n", options.runFile.c_str(), outcome.line, outcome.column,
                     outcome.errorCode, cp866ToUtf8(outcome.errorText).c_str());
    if (options.heapCheck) reportHeapCheck(application);
    return outcome.errorCode == 0 ? 0 : 1;
}

}  // namespace vetlan
