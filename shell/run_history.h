#pragma once
// The timeline of the environment: at every line start and wherever a run
// stops, the state of the engine, the store, the program screen, the
// execution line and the random generator is taken as an image and recorded as
// a step of what changed. Stepping back or forward puts an image back into the
// live objects and redraws them, so a run can be followed backwards and, after
// the student has changed the program, go on from the point stepped back to.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/interpreter.h"
#include "engine/line_observer.h"
#include "runtime/store_image.h"
#include "runtime/timeline.h"

namespace vetlan {

class EditorWindow;
class ProgramScreen;
class RandomGenerator;
class RuntimeStore;
class ScreenOutput;
class StoreAdapter;

class RunHistory final : public LineObserver {
public:
    // The image's sections, in this order.
    enum Section : std::uint8_t {
        secEngine,  // the engine's state between lines
        secRun,     // the random generator
        secCells,
        secHeap,
        secTree,
        secStack,
        secDeque,
        secScreen,  // the number of output lines and the last one's text
        secVisits,  // the engine's loop counters, a byte per line
        secForLines,  // the engine's FOR lines whose first assignment has run
        kSectionCount,
    };

    // What a move through the history did.
    enum class Move {
        moved,
        none,            // nothing recorded that way
        olderDropped,    // back at the oldest step kept; older ones were forgotten
    };

    // One recorded step as the trace describes it: the line it ran, the images
    // on both sides and the output it wrote (ScreenOutput's log).
    struct StepRecord {
        int line = 0;
        int column = 1;
        std::uint16_t error = 0;
        const StateImage* before = nullptr;
        const StateImage* after = nullptr;
        const std::string* output = nullptr;
    };

    RunHistory(Interpreter& engine, RuntimeStore& store, StoreAdapter& port, EditorWindow& editor,
               ProgramScreen& screen, ScreenOutput& output, RandomGenerator& random);
    RunHistory(const RunHistory&) = delete;
    RunHistory& operator=(const RunHistory&) = delete;

    // Recording on or off; off (a batch run without a trace) records nothing.
    void setRecording(bool on);
    bool recording() const { return recording_; }
    // Called with every recorded step, for the trace.
    void setStepSink(std::function<void(const StepRecord&)> sink) { stepSink_ = std::move(sink); }

    // A reset of the store and the engine: the history starts again.
    void clear();
    // LineObserver: the moment before a line runs.
    void lineStarting() override;
    // After every dispatched turn: a run that has stopped is recorded where it
    // stopped, with the line that failed when there was an error.
    void afterTurn(bool busy, std::uint16_t errorCode, int errorColumn) {
        if (recording_ && wasBusy_ && !busy) recordStop(errorCode, errorColumn);
        wasBusy_ = busy;
    }
    // A READ has started: its cell takes a value outside the engine's port.
    void readStarted();

    Move stepBack();
    Move stepForward();
    Move backToStart();

    // "шаг 17/40" while stepped back; empty at the newest step or with no history.
    std::string statusText() const;
    bool steppedBack() const { return timeline_.started() && !timeline_.atNewest(); }
    // For tests: every save also compares the nodes not noted as changed and
    // the deque's numbers with the deque, and the engine's state as its
    // changes gave it with the state packed.
    void checkTracking(bool on) {
        storeImage_.checkTracking(on);
        checkEngine_ = on;
    }
    int untrackedChanges() const { return storeImage_.untrackedChanges() + untrackedEngine_; }
    const Timeline& timeline() const { return timeline_; }
    Timeline& timeline() { return timeline_; }

private:
    void recordStop(std::uint16_t errorCode, int errorColumn);
    void record(std::uint16_t error, int column);
    void recordWhole(std::uint16_t error, int column);
    void recordTraced(std::uint16_t error, int column);
    bool writeStep(std::string* written);
    void traceStep(std::uint16_t error, int column, const StateImage& before, const std::string& written);
    StoreImage::Sections storeSections();
    void clearTouched();
    void writeStore();
    void writeValues(std::uint16_t cells);
    void writeEngine();
    void writeEngineState();
    void packEngineState();
    void checkEngineState();

    void writeStorePart(Section section, const std::vector<Timeline::ByteRange>& ranges);
    void writeVisits();
    void saveAllVisits(ImageSection& out);
    void restoreCurrent();
    void loadEngine(const StateImage& image);
    void packRun(std::uint8_t* out) const;
    std::uint16_t executionLine() const;
    void writeRun();
    void saveRun(ImageSection& out);
    void saveScreen(ImageSection& out) const;

    Interpreter& engine_;
    RuntimeStore& store_;
    StoreAdapter& port_;
    EditorWindow& editor_;
    ProgramScreen& screen_;
    ScreenOutput& output_;
    RandomGenerator& random_;
    Timeline timeline_;
    StoreImage storeImage_;
    StateImage work_;                     // the live state as last taken
    bool recording_ = true;
    bool wasBusy_ = false;                // a run was going on at the last turn
    bool resumed_ = true;                 // the next capture follows a pause: take every part
    int stepLine_ = 0;                    // the line the step being recorded started on
    bool stepCounted_ = false;            // that line's start only counted it, clearing no counter
    bool countersClear_ = false;          // the image's loop counters are all 0
    std::uint32_t forLinesChanges_ = 0;   // the engine's count of them when work_ took its FOR lines
    std::uint32_t randomWritten_ = 0;     // the generator's state the timeline last took
    bool checkEngine_ = false;
    int untrackedEngine_ = 0;             // engine states the changes gave wrong
    std::function<void(const StepRecord&)> stepSink_;
};

}  // namespace vetlan
