#pragma once
// The timeline of the environment: at every line start and wherever a run
// stops, the state of the engine, the store, the program screen, the
// execution line and the random generator is taken as an image and recorded as
// a step of what changed. Stepping back or forward puts an image back into the
// live objects and redraws them, so a run can be followed backwards and, after
// the student has changed the program, go on from the point stepped back to.
// A run that shows nothing line by line (a fast run) is kept in stretches of
// a few thousand lines, each a step from its first line start to its last:
// the engine is deterministic from a position between lines, so stepping into
// a stretch runs it again from its first position, recording every line, and
// the student steps through those lines as through any others.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/interpreter.h"
#include "engine/line_observer.h"
#include "runtime/store_image.h"
#include "runtime/timeline.h"

namespace vetlan {

class EditorProgramText;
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
    // What the engine reads the program from: a stretch run again reads the
    // lines as they were when it first ran.
    void setProgramText(EditorProgramText& text) { programText_ = &text; }
    // Told before a stretch runs again (true) and after (false): the
    // environment shows it as a fast run, which repaints nothing on the way.
    void setReplayDisplay(std::function<void(bool)> quiet) { replayDisplay_ = std::move(quiet); }
    // The most line starts, and engine instructions, a stretch of a run may
    // hold: stepping into a stretch runs it again, and must stay quick. No
    // lines: every line is recorded.
    void setStretchBound(std::uint32_t lines, std::uint64_t instructions) {
        stretchLines_ = lines;
        stretchInstructions_ = instructions;
    }

    // A reset of the store and the engine: the history starts again.
    void clear();
    // LineObserver: the moment before a line runs.
    bool lineStarting() override;
    // After every dispatched turn: a run that has stopped is recorded where it
    // stopped, with the line that failed when there was an error. A run that
    // shows its lines (`unwatched` false: animated, stepped, a box open) ends
    // the stretch it was kept in.
    void afterTurn(bool busy, bool unwatched, std::uint16_t errorCode, int errorColumn) {
        if (recording_ && wasBusy_ && !busy) recordStop(errorCode, errorColumn);
        else if (stretchOpen() && !unwatched) endStretchHere();
        // A stretch runs again from its first position: it starts only
        // after a line that nobody interrupted.
        if (!unwatched) atLineStart_ = false;
        wasBusy_ = busy;
        unwatched_ = busy && unwatched;
    }
    // A READ has started: its cell takes a value outside the engine's port.
    void readStarted();

    Move stepBack();
    Move stepForward();
    Move backToStart();

    // "шаг 17/40" while stepped back; empty at the newest step or with no history.
    std::string statusText() const;
    bool steppedBack() const { return timeline_.started() && (!timeline_.atNewest() || inStretch_); }
    // Lines from the run's first position to the current one and to the
    // newest: the forgotten ones and those inside stretches included.
    std::size_t linePosition() const;
    std::size_t lineCount() const;
    // For tests: every save also compares the nodes not noted as changed and
    // the deque's numbers with the deque, and the engine's state as its
    // changes gave it with the state packed; a stretch run again must pass
    // all its line starts.
    void checkTracking(bool on) {
        storeImage_.checkTracking(on);
        checkEngine_ = on;
    }
    int untrackedChanges() const { return storeImage_.untrackedChanges() + untrackedEngine_; }
    const Timeline& timeline() const { return timeline_; }
    Timeline& timeline() { return timeline_; }

private:
    // What running a stretch again needs besides its first position: the
    // program's lines, the run's mode and the switch of the pointer checks
    // as they were.
    struct Stretch {
        std::shared_ptr<const std::vector<std::string>> text;
        bool continuous = true;
        std::int16_t endLine = 0;  // the line the run stops before
        bool warnings = true;
    };
    static constexpr std::uint32_t kStretchLines = 4096;
    static constexpr std::uint64_t kStretchInstructions = 32768;

    bool stretchOpen() const { return linesInStretch_ > 0; }
    [[gnu::noinline]] bool recordLineStart();
    bool mayOpenStretch() const;
    bool stretchGoesOn() const;
    void openStretch();
    void noteLineStart();
    void endStretch(bool hidden);
    void endStretchHere();
    std::shared_ptr<const Stretch> stretchOfThisRun();
    std::vector<std::string> programLines() const;
    bool replayLineStarting();
    void runStretchAgain();
    void replayFrom(const StateImage& first, std::uint16_t firstTag, const Stretch& stretch, std::uint32_t lines);
    void keepStretchLines();
    bool isStretch(std::size_t index) const;
    Move moveBack();
    Move moveForward();
    void restoreShown();
    void restoreImage(const StateImage& image, std::uint16_t tag);
    std::size_t linesBefore(std::size_t position) const;

    void recordStop(std::uint16_t errorCode, int errorColumn);
    void record(std::uint16_t error, int column);
    void recordWhole(std::uint16_t error, int column);
    void recordTraced(std::uint16_t error, int column);
    std::string writeChanges(bool allVisits);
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
    Timeline* into_ = &timeline_;         // where a line's step is recorded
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
    int untrackedEngine_ = 0;             // engine states the changes gave wrong, stretches run short
    std::function<void(const StepRecord&)> stepSink_;
    EditorProgramText* programText_ = nullptr;
    std::function<void(bool)> replayDisplay_;

    // Stretches while they are recorded.
    bool unwatched_ = false;              // the run going on shows nothing line by line
    bool atLineStart_ = false;            // the newest position was taken at a line start
    std::uint32_t linesInStretch_ = 0;    // line starts passed since the newest position
    std::uint64_t stretchEnd_ = 0;        // the engine's instruction count that ends the stretch
    int stretchTextLines_ = 0;            // the program's lines when it opened
    std::uint32_t stretchLines_ = kStretchLines;
    std::uint64_t stretchInstructions_ = kStretchInstructions;
    std::shared_ptr<const Stretch> stretch_;  // of the run going on, since its last pause
    bool stretchTaken_ = false;           // stretch_ is this run's
    // The stretch stepped into: a step per line, from the stretch's first
    // position (lines_ at 0, timeline_ at the stretch's step) to its last.
    Timeline lines_;
    bool inStretch_ = false;              // the current position is lines_'s, inside the stretch
    // Running a stretch again.
    bool replaying_ = false;
    bool replayAtFirst_ = false;          // the next line start is the stretch's first position
    std::uint32_t replayLeft_ = 0;        // line starts still to record
};

}  // namespace vetlan
