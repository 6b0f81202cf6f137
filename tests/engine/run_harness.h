#pragma once
// Runs whole programs the way the environment does, with the engine's ports in
// memory: the run commands call startLine as the editor's do, and the turns go
// to executeStep while code is active, else to compileStep while the run is
// active, until the run ends or READ waits for its input. The outcome is what a
// student would see: the posted message and where the cursor went, the program
// screen, the cells, the tree slots, the stack and the deque.

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/interpreter.h"
#include "engine_fakes.h"
#include "gfx/event_slots.h"
#include "platform/random_generator.h"

namespace vetlan {

struct RunOutcome {
    ErrorCode error = ecNoError;  // the message posted by the run, if any
    int column = 0;               // where the cursor went with it
    int line = 0;
    std::vector<std::string> screen;  // the program screen's lines
    bool waitingForRead = false;      // the run stopped in READ, waiting for input

    // The screen's lines joined with '|'.
    std::string output() const;

    friend std::ostream& operator<<(std::ostream& out, const RunOutcome& outcome) {
        out << "{screen \"" << outcome.output() << "\"";
        if (outcome.error != ecNoError)
            out << ", error " << outcome.error << " at column " << outcome.column << " of line " << outcome.line;
        if (outcome.waitingForRead) out << ", waiting for READ";
        return out << "}";
    }
};

class RunHarness {
public:
    // The lines as typed into the editor, which keeps an empty line at the end.
    explicit RunHarness(std::vector<std::string> lines);

    // USES VARS; BEGIN, the body from line 3, then END.
    static std::vector<std::string> program(std::vector<std::string> body);

    // The editor's reset: store, program screen and engine, cursor to line 1.
    void resetRun();
    // Run from the first line (Ctrl-F9): reset, then a continuous run to the end.
    RunOutcome runFromStart();
    // Run to the end from the cursor's line (the line of the last error, or 1).
    RunOutcome runToEnd();
    // A one-line step of the execution line (F7 there).
    RunOutcome step();
    // Types `text` into the cell READ waits on and presses Enter; then the run
    // goes on. The test fails if the cell refuses the text.
    RunOutcome enter(std::string_view text);
    // The READ that waits ends with no value accepted; then the run goes on.
    RunOutcome endReadWithoutValue();

    // The value cell `label` shows (see FakeStore::cellText).
    std::string cell(std::string_view label) const;

    EventSlots events;
    FakeProgramText text;
    FakeStore store;
    CaptureOutput output;
    FakeReadInput read;
    RandomGenerator random{12345};
    std::unique_ptr<Interpreter> engine;  // about 30 KB of fixed tables: kept off the stack
    long instructions = 0;                // executeStep calls so far
    bool hung = false;                    // a run took more turns than any test program needs

private:
    RunOutcome turn();
    void startCommand();
};

}  // namespace vetlan
