#include "shell/run_history.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "editor/editor_window.h"
#include "platform/random_generator.h"
#include "platform/text_codec.h"
#include "runtime/program_screen.h"
#include "runtime/runtime_store.h"
#include "runtime/store_image.h"
#include "shell/screen_output.h"
#include "shell/store_adapter.h"

namespace vetlan {

RunHistory::RunHistory(Interpreter& engine, RuntimeStore& store, StoreAdapter& port, EditorWindow& editor,
                       ProgramScreen& screen, ScreenOutput& output, RandomGenerator& random)
    : engine_(engine),
      store_(store),
      port_(port),
      editor_(editor),
      screen_(screen),
      output_(output),
      random_(random),
      work_(kSectionCount) {
    // The engine's state changes at almost every line and is a few dozen
    // bytes: a copy costs less than finding what changed.
    timeline_.keepWhole(secEngine);
    setRecording(true);
}

void RunHistory::setRecording(bool on) {
    recording_ = on;
    engine_.setLineObserver(on ? this : nullptr);
    output_.setLogging(on);
    clear();
}

void RunHistory::clear() {
    timeline_.clear();
    output_.takeStepLog();
    resumed_ = true;
}

void RunHistory::readStarted() {
    port_.touchedParts |= spCells;
    port_.touchedCells = kAllCellBits;
}

void RunHistory::lineStarting() {
    record(0, 1);
    stepLine_ = editor_.execution.executionLineNumber;
    // A continuous run's line start adds one to its own counter; any other
    // start clears them all.
    stepCounted_ = editor_.continuousRun && stepLine_ >= 0 && stepLine_ < Interpreter::kLineVisitCount;
}

void RunHistory::recordStop(std::uint16_t errorCode, int errorColumn) {
    record(errorCode, errorColumn);
    // Until the next run the student may change what the engine's port does
    // not see (browsing lays the tree out anew, a reset clears all).
    resumed_ = true;
}

// --- Recording ----------------------------------------------------------------------

// After a pause every part is taken again; between two line starts of a run
// only what the engine's port saw written, the engine's own state, the loop
// counter of the line that ran, the execution line and the output.
void RunHistory::record(std::uint16_t error, int column) {
    const bool whole = resumed_ || !timeline_.started();
    const std::uint8_t parts = whole ? std::uint8_t{spAllParts} : port_.touchedParts;
    storeImage_.save(store_,
                     {&work_[secCells], &work_[secHeap], &work_[secTree], &work_[secStack], &work_[secDeque]},
                     parts, whole ? kAllCellBits : port_.touchedCells, port_.touchedValues);
    port_.touchedParts = 0;
    port_.touchedCells = 0;
    port_.touchedValues = 0;
    if (whole) {
        engine_.packSession(work_[secEngine]);
        engine_.packForLines(work_[secForLines]);
        saveRun(work_[secRun]);
    }
    std::string output = output_.stepLogEmpty() ? std::string() : output_.takeStepLog();
    if (whole || !output.empty()) saveScreen(work_[secScreen]);
    if (whole) saveAllVisits(work_[secVisits]);
    resumed_ = false;
    if (!timeline_.started()) {
        timeline_.start(work_);
        return;
    }
    // The trace is told both sides of the step.
    StateImage before;
    std::string written;
    if (stepSink_) {
        before = timeline_.current();
        written = output;
    }
    timeline_.beginStep();
    if (whole) {
        for (std::uint32_t s = 0; s < kSectionCount; ++s) timeline_.writeSection(s, work_[s]);
    } else {
        writeChanges(parts, !output.empty());
    }
    if (timeline_.endStep(std::move(output)) && stepSink_)
        stepSink_(StepRecord{stepLine_, column, error, &before, &timeline_.current(), &written});
}

void RunHistory::writeChanges(std::uint8_t parts, bool screenWritten) {
    engine_.packSession(engineBytes_);
    timeline_.writeWhole(engineBytes_);
    if (!engine_.forLinesPacked(work_[secForLines])) {
        engine_.packForLines(work_[secForLines]);
        timeline_.writeSection(secForLines, work_[secForLines]);
    }
    writeVisits();
    std::uint8_t run[8];
    packRun(run);
    timeline_.writeBytes(secRun, 0, run, sizeof run);
    if (parts & spCells) writeStorePart(secCells, storeImage_.cellsWritten());
    if (parts & spHeap) writeStorePart(secHeap, storeImage_.heapWritten());
    if (parts & spTree) timeline_.writeSection(secTree, work_[secTree]);
    if (parts & spStack) timeline_.writeSection(secStack, work_[secStack]);
    if (parts & spDeque) timeline_.writeSection(secDeque, work_[secDeque]);
    if (screenWritten) timeline_.writeSection(secScreen, work_[secScreen]);
}

// The bytes of a section the store's image wrote; none named: all of it.
void RunHistory::writeStorePart(Section section, const std::vector<Timeline::ByteRange>& ranges) {
    const ImageSection& bytes = work_[section];
    if (ranges.empty()) {
        timeline_.writeSection(section, bytes);
        return;
    }
    for (const Timeline::ByteRange& r : ranges) timeline_.writeBytes(section, r.from, bytes.data() + r.from, r.to - r.from);
}

// The line start between two images did all the engine did to the loop
// counters: a continuous run's start added one to its own line's counter, any
// other start cleared them all.
void RunHistory::writeVisits() {
    if (stepCounted_) {
        const auto visits = static_cast<std::uint8_t>(engine_.lineVisits(stepLine_));
        timeline_.writeBytes(secVisits, static_cast<std::size_t>(stepLine_), &visits, 1);
        countersClear_ = false;
        return;
    }
    if (countersClear_) return;
    ImageSection& visits = work_[secVisits];
    std::fill(visits.begin(), visits.end(), std::uint8_t{0});
    timeline_.writeSection(secVisits, visits);
    countersClear_ = true;
}

void RunHistory::saveAllVisits(ImageSection& out) {
    ImageWriter counters(out);
    for (int line = 0; line < Interpreter::kLineVisitCount; ++line)
        counters.u8(static_cast<std::uint32_t>(engine_.lineVisits(line)));
    counters.finish();
    countersClear_ = false;
}

void RunHistory::loadEngine(const StateImage& image) {
    Interpreter::SessionState s;
    ImageReader counters(image[secVisits]);
    counters.bytes(s.lineVisits.data(), s.lineVisits.size());
    if (!Interpreter::unpackSession(image[secEngine], image[secForLines], s) || counters.failed())
        s = Interpreter::SessionState{};
    engine_.restoreSession(s);
}

// Eight bytes at every line: the execution line and the random generator.
void RunHistory::packRun(std::uint8_t* out) const {
    const auto line = static_cast<std::uint16_t>(editor_.execution.executionLineNumber);
    const std::uint32_t random = random_.state();
    out[0] = static_cast<std::uint8_t>(line & 0xFF);
    out[1] = static_cast<std::uint8_t>(line >> 8);
    out[2] = static_cast<std::uint8_t>(random & 0xFF);
    out[3] = static_cast<std::uint8_t>(random >> 8 & 0xFF);
    out[4] = static_cast<std::uint8_t>(random >> 16 & 0xFF);
    out[5] = static_cast<std::uint8_t>(random >> 24);
    out[6] = out[7] = 0;
}

void RunHistory::saveRun(ImageSection& out) const {
    out.resize(8);
    packRun(out.data());
}

void RunHistory::saveScreen(ImageSection& out) const {
    ImageWriter w(out);
    w.u16(static_cast<std::uint16_t>(screen_.count()));
    w.text(screen_.lines.tail()->text);
    w.finish();
}

// --- Moving -------------------------------------------------------------------------

RunHistory::Move RunHistory::stepBack() {
    if (!timeline_.started()) return Move::none;
    if (!timeline_.stepBack()) return timeline_.droppedSteps() > 0 ? Move::olderDropped : Move::none;
    restoreCurrent();
    return Move::moved;
}

RunHistory::Move RunHistory::stepForward() {
    if (!timeline_.stepForward()) return Move::none;
    // The lines the step wrote are written again, on the output as it stood.
    output_.replay(timeline_.sideRecordOfLastStep());
    restoreCurrent();
    return Move::moved;
}

RunHistory::Move RunHistory::backToStart() {
    if (!timeline_.started() || timeline_.position() == 0)
        return timeline_.droppedSteps() > 0 ? Move::olderDropped : Move::none;
    timeline_.backToStart();
    restoreCurrent();
    return Move::moved;
}

// The live objects take the current image. The program screen is only cut back
// to it: the output before it is still on the screen.
void RunHistory::restoreCurrent() {
    const StateImage& image = timeline_.current();
    loadEngine(image);
    storeImage_.restore(store_, {&image[secCells], &image[secHeap], &image[secTree], &image[secStack],
                                 &image[secDeque]});
    ImageReader screen(image[secScreen]);
    const auto lineCount = static_cast<int>(screen.u16());
    const std::string_view lastLine = screen.text();
    if (lineCount != screen_.count() || lastLine != screen_.lines.tail()->text)
        screen_.truncateOutput(lineCount, lastLine);
    ImageReader run(image[secRun]);
    const auto line = static_cast<int>(run.u16());
    random_.seed(run.u32());
    editor_.gotoPosition(1, line);
    work_ = image;
    port_.touchedParts = 0;
    port_.touchedCells = 0;
    port_.touchedValues = 0;
    resumed_ = true;
    output_.takeStepLog();
}

std::string RunHistory::statusText() const {
    if (!timeline_.started() || timeline_.atNewest()) return {};
    char text[48];
    std::snprintf(text, sizeof text, "%s %zu/%zu", std::string("шаг"_cp).c_str(),
                  timeline_.droppedSteps() + timeline_.position(), timeline_.droppedSteps() + timeline_.stepCount());
    return text;
}

}  // namespace vetlan
