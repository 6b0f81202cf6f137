/*
 * Drives an interpreter over an in-memory program so that tests can run, step and resume it. A run
 * command clears the last event, sets the continuous flag and starts a range of lines, and turn()
 * then alternates compiling and executing until the run ends or a READ waits. A waiting READ is
 * resumed by supplying or cancelling its input, without starting a line again.
 */
#include "run_harness.h"

#include <gtest/gtest.h>

namespace vetlan {

namespace {

// More turns than any test program takes: 254 passes of a loop line are a few
// thousand instructions.
constexpr long kTurnLimit = 3'000'000;

}  // namespace

std::string RunOutcome::output() const {
    std::string joined;
    // Separators go between lines only, so a trailing empty line still shows: "12", "" gives
    // "12|".
    for (std::size_t i = 0; i < screen.size(); ++i) {
        if (i > 0) joined += '|';
        joined += screen[i];
    }
    return joined;
}

RunHarness::RunHarness(std::vector<std::string> lines)
    : text(std::move(lines), &events),
      engine(std::make_unique<Interpreter>(text, store, events, store, output, read, random)) {
    // The list must not be empty, since back() needs an element.
    if (!text.lines.back().empty()) text.lines.emplace_back();
}

std::vector<std::string> RunHarness::program(std::vector<std::string> body) {
    std::vector<std::string> lines = {"USES VARS;", "BEGIN"};
    lines.insert(lines.end(), body.begin(), body.end());
    lines.emplace_back("END.");
    return lines;
}

void RunHarness::resetRun() {
    // Replacing the store would lose this setting, so it is carried over.
    bool warnings = store.warnings;
    store = FakeStore{};
    store.warnings = warnings;
    output = CaptureOutput{};
    read = FakeReadInput{};
    engine->resetSession();
    engine->clearLineCounters();
    text.gotoPosition(1, 1);
}

// The dispatcher has shown the last message and its box has closed.
void RunHarness::startCommand() { events.currentEvent = Event{}; }

RunOutcome RunHarness::runFromStart() {
    startCommand();
    text.gotoPosition(1, 1);
    resetRun();
    text.continuous = true;
    engine->startLine(1, text.count());
    return turn();
}

RunOutcome RunHarness::runToEnd() {
    startCommand();
    text.continuous = true;
    // The cursor only returns to column 1; the run itself starts at the execution line, with store
    // and open loops kept.
    text.gotoPosition(1, static_cast<std::int16_t>(text.cursor ? text.cursor->line : 1));
    engine->startLine(text.executionLineNumber(), text.count());
    return turn();
}

RunOutcome RunHarness::step() {
    startCommand();
    text.continuous = false;
    std::int16_t n = text.executionLineNumber();
    engine->startLine(n, static_cast<std::int16_t>(n + 1));
    return turn();
}

RunOutcome RunHarness::enter(std::string_view typed) {
    EXPECT_TRUE(read.reading) << "no READ waits for input";
    EXPECT_TRUE(read.accept(store, typed)) << "the cell refuses \"" << typed << "\"";
    return turn();
}

RunOutcome RunHarness::endReadWithoutValue() {
    EXPECT_TRUE(read.reading) << "no READ waits for input";
    // With this flag still set, turn() would stop before executing anything.
    read.reading = false;
    return turn();
}

RunOutcome RunHarness::turn() {
    long turns = 0;
    // Either flag keeps the loop going: after a break the run is inactive, but code already
    // started must finish.
    while (engine->runActive() || engine->codeActive()) {
        if (engine->codeActive()) {
            if (read.reading) break;
            engine->executeStep();
            ++instructions;
        } else {
            engine->compileStep();
        }
        if (++turns > kTurnLimit) {
            hung = true;
            ADD_FAILURE() << "the run did not end";
            break;
        }
    }
    RunOutcome outcome;
    // Only a message event counts as an error; otherwise the outcome's error and position stay
    // untouched.
    if (events.currentEvent.kind == evMessage) {
        outcome.error = static_cast<ErrorCode>(events.currentEvent.code);
        if (text.cursor) {
            outcome.column = text.cursor->column;
            outcome.line = text.cursor->line;
        }
    }
    outcome.screen = output.lines;
    outcome.waitingForRead = read.reading && engine->codeActive();
    return outcome;
}

std::string RunHarness::cell(std::string_view label) const {
    int index = store.cellNamed(label);
    EXPECT_NE(index, 0) << "no cell " << label;
    // A cell without a value can also read as "", so the check above tells a wrong label apart.
    return index == 0 ? "" : store.cellText(index);
}

}  // namespace vetlan
