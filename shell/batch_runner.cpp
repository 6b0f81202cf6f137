// Batch runs for teachers: `trov --run PROGRAM.TRV` runs a program headless as
// the fast run from the first line does, takes READ's values from standard
// input, and reports the program screen and the first error.

#include <cstdio>

#include "gfx/command.h"
#include "platform/key_table.h"
#include "platform/text_codec.h"
#include "shell/application.h"

namespace vetlan {

namespace {

constexpr std::uint16_t kEnterKey = 0x1C0D;

// Control bytes are keys that edit or leave a cell, not characters in it.
bool typeable(std::string_view text) {
    for (char c : text) {
        const auto character = static_cast<std::uint8_t>(c);
        if (character < 0x20 || character == 0x7F) return false;
    }
    return true;
}

// The next line of standard input without its end; false at the end of the
// input. Only this thread reads it, so no character needs the stream's lock.
bool readInputLine(std::string& line) {
    line.clear();
    for (int c; (c = getc_unlocked(stdin)) != EOF;) {
        if (c == '\n') return true;
        line += static_cast<char>(c);
    }
    return !line.empty();
}

// The code a cell of this type refuses a text with that is not a value of it.
ErrorCode notAValue(CellType type) {
    switch (type) {
        case CellType::Bool: return ecNoBool;
        case CellType::Char: return ecLongChar;
        default: return ecNoDigit;
    }
}

}  // namespace

void Application::reportRefusedInput(std::uint16_t code) {
    std::fprintf(stderr, "%s:%d:%d: error %d: %s\n", commandLine_.runFile.c_str(), editor_->currentLine(),
                 editor_->textColumn, code, cp866ToUtf8(messages_->errorText(code)).c_str());
}

// The next line of standard input that can be typed into a cell of `type`, in
// code page 866; the lines before it are refused as such input would be. False
// at the end of the input.
bool Application::nextTypeableLine(CellType type, std::string& text) {
    for (std::string line; readInputLine(line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        text = utf8ToCp866(line);
        if (typeable(text)) return true;
        reportRefusedInput(notAValue(type));
    }
    return false;
}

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
            reportRefusedInput(lastMessageCode_);
            input.pushKey(kEnterKey);
            return;
        }
        if (lastMessageCode_ != ecBreak && lastMessageCode_ != ecStop) recordBatchError(lastMessageCode_);
        event = Event{evCommand, cmEndLoop, 0, 0};
        return;
    }
    if (readWaiting()) {
        VariableCell& cell = store_->variables.cell(read_->readVariable());
        std::string text;
        if (!nextTypeableLine(cell.cellType, text)) {
            recordBatchError(ecNoInput);
            event = Event{evCommand, cmEndLoop, 0, 0};
            return;
        }
        // Each input line replaces what a refused one left in the cell.
        if (!cell.currentText().empty()) read_->setReadMode(cell, true);
        for (char c : text) {
            const auto character = static_cast<std::uint8_t>(c);
            input.pushKey(static_cast<std::uint16_t>(scanCodeForCharacter(character) << 8 | character));
        }
        input.pushKey(kEnterKey);
        return;
    }
    if (!interpreter_->runActive()) event = Event{evCommand, cmEndLoop, 0, 0};
}

// A loop the Looping count does not watch (lines above 1000, or one long line)
// would keep a batch run going for ever; nobody is there to press Esc.
bool Application::batchStepLimitReached() {
    const std::uint64_t limit = commandLine_.maxSteps;
    if (limit == 0 || interpreter_->instructionsExecuted() < limit) return false;
    if (batchOutcome_.errorCode == 0 && !batchOutcome_.stepLimitReached) {
        batchOutcome_ = {};
        batchOutcome_.stepLimitReached = true;
        batchOutcome_.line = interpreter_->lineNumber();
        batchOutcome_.column = interpreter_->instructionColumn();
    }
    return true;
}

// The trace is written as the run goes, step by step; a file that cannot be
// made ends the batch run before it starts.
bool Application::openTrace(int& exitCode) {
    if (commandLine_.tracePath.empty()) return true;
    trace_ = std::make_unique<TraceWriter>(*store_, *screen_);
    if (!trace_->open(commandLine_.tracePath)) {
        std::fprintf(stderr, "trov: cannot write %s\n", commandLine_.tracePath.c_str());
        exitCode = 2;
        return false;
    }
    history_->setStepSink([this](const RunHistory::StepRecord& step) { trace_->writeStep(step); });
    return true;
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

// The program's output and the state file are what a teacher's script reads:
// one it could not write is no run that went well, whatever the program did.
int reportBatchRun(Application& application) {
    const CommandLine& options = application.commandLineOptions();
    for (const std::string& line : application.screenLines()) std::printf("%s\n", cp866ToUtf8(line).c_str());
    bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (!written) std::fprintf(stderr, "trov: cannot write standard output\n");
    if (!options.statePath.empty() && !application.writeState(options.statePath)) {
        std::fprintf(stderr, "trov: cannot write %s\n", options.statePath.c_str());
        written = false;
    }
    const auto& outcome = application.batchOutcome();
    int exitCode = 0;
    if (outcome.stepLimitReached) {
        std::fprintf(stderr, "%s:%d:%d: error: step limit %llu reached\n", options.runFile.c_str(), outcome.line,
                     outcome.column, static_cast<unsigned long long>(options.maxSteps));
        exitCode = 3;
    } else if (outcome.errorCode != 0) {
        std::fprintf(stderr, "%s:%d:%d: error %d: %s\n", options.runFile.c_str(), outcome.line, outcome.column,
                     outcome.errorCode, cp866ToUtf8(outcome.errorText).c_str());
        exitCode = 1;
    }
    if (options.heapCheck) reportHeapCheck(application);
    return written ? exitCode : 2;
}

int reportScriptRun(Application& application) {
    const ScriptedEventSource* script = application.platform().script();
    if (!script || script->failures().empty()) return 0;
    for (const std::string& failure : script->failures()) std::fprintf(stderr, "trov: %s\n", failure.c_str());
    return 2;
}

}  // namespace vetlan
