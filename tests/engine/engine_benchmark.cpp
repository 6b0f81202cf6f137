// The fast run's speed through the whole engine: a loop line compiled and
// executed 250 times, every turn going to compileStep or executeStep as the
// dispatcher sends it, with the store, the editor and the output in memory.
// The figure is instructions per second (each statement's first one, which
// runs inside compileStep, included), compile turns in the time; the pictures
// of the real store are not part of it. As in a real run the engine keeps the
// tokens of the loop's line from round to round and from run to run.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/interpreter.h"
#include "engine_fakes.h"
#include "gfx/event_slots.h"
#include "platform/random_generator.h"

namespace vetlan {
namespace {

const std::vector<std::string> kLoopProgram = {
    "USES VARS;",
    "BEGIN",
    "I := 0; J := 0; K := 0;",
    "WHILE I < 250 DO BEGIN I := I + 1; J := (J + I * 3) MOD 1000; IF ODD(I) THEN INC(K); END;",
    "WRITE(I, ' ', J);",
    "END.",
    "",
};

void fastRun(benchmark::State& state) {
    EventSlots events;
    FakeProgramText text(kLoopProgram, &events);
    FakeStore store;
    CaptureOutput output;
    FakeReadInput read;
    RandomGenerator random{1};
    auto engine = std::make_unique<Interpreter>(text, store, events, store, output, read, random);

    const std::uint64_t before = engine->instructionsExecuted();
    for (auto _ : state) {
        engine->resetSession();
        engine->clearLineCounters();
        text.gotoPosition(1, 1);
        text.continuous = true;
        engine->startLine(1, text.count());
        while (engine->runActive() || engine->codeActive()) {
            if (engine->codeActive()) engine->executeStep();
            else engine->compileStep();
        }
        if (events.currentEvent.kind == evMessage) {
            state.SkipWithError(("the program stopped with error " + std::to_string(events.currentEvent.code)).c_str());
            break;
        }
        output.lines.assign(1, std::string());
    }
    // Counted by the engine: a statement's first instruction runs inside
    // compileStep, and counting the executeStep turns would miss it.
    const auto instructions = static_cast<std::int64_t>(engine->instructionsExecuted() - before);
    state.SetItemsProcessed(instructions);
    state.counters["instructions/s"] = benchmark::Counter(static_cast<double>(instructions), benchmark::Counter::kIsRate);
    state.counters["instructions/run"] =
        benchmark::Counter(static_cast<double>(instructions), benchmark::Counter::kAvgIterations);
}
BENCHMARK(fastRun)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vetlan

BENCHMARK_MAIN();
