#include "shell/run_history.h"

#include <algorithm>
#include <bit>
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
    // The engine's state changes at almost every line, is a few dozen bytes
    // and one of a few dozen a run passes again and again: it is kept whole,
    // each content once, instead of by the words that changed.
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
    // Between two line starts of a run without a trace: what the line changed
    // (the history has started whenever no pause is pending).
    if (!resumed_ && !stepSink_) writeStep(nullptr);
    else record(0, 1);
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
    if (resumed_ || !timeline_.started()) {
        recordWhole(error, column);
        return;
    }
    if (stepSink_) {
        recordTraced(error, column);
        return;
    }
    writeStep(nullptr);
}

// The trace is told both sides of the step and the text the line wrote.
void RunHistory::recordTraced(std::uint16_t error, int column) {
    const StateImage before = timeline_.current();
    std::string written;
    if (writeStep(&written)) traceStep(error, column, before, written);
}

// A step of what the line changed; false when it changed nothing. The text
// it wrote is copied to `written` when that is given.
bool RunHistory::writeStep(std::string* written) {
    timeline_.beginStep();
    timeline_.writeTag(executionLine());
    writeStore();
    writeEngine();
    // Most lines count no loop and call no RANDOM: those are asked here.
    if (stepCounted_ || !countersClear_) writeVisits();
    if (random_.state() != randomWritten_) writeRun();
    if (output_.stepLogEmpty()) return timeline_.endStep();
    saveScreen(work_[secScreen]);
    timeline_.writeSection(secScreen, work_[secScreen]);
    std::string output = output_.takeStepLog();
    if (written) *written = output;
    return timeline_.endStep(std::move(output));
}

void RunHistory::traceStep(std::uint16_t error, int column, const StateImage& before, const std::string& written) {
    stepSink_(StepRecord{stepLine_, column, error, &before, &timeline_.current(), &written});
}

// Every part taken and written whole: the first image of a run, or the first
// after a pause, when the student may have changed what the port does not see.
void RunHistory::recordWhole(std::uint16_t error, int column) {
    // What changed during the pause is not known: every node is compared.
    store_.heap.noteAllChanged();
    store_.treeView.noteAllSlotsChanged();
    storeImage_.save(store_, storeSections(), spAllParts, kAllCellBits);
    store_.heap.forgetChanges();
    store_.treeView.forgetSlotChanges();
    clearTouched();
    engine_.packSession(work_[secEngine]);
    engine_.forgetSessionChanges();
    engine_.packForLines(work_[secForLines]);
    forLinesChanges_ = engine_.forLinesChanges();
    saveRun(work_[secRun]);
    saveScreen(work_[secScreen]);
    saveAllVisits(work_[secVisits]);
    std::string output = output_.stepLogEmpty() ? std::string() : output_.takeStepLog();
    resumed_ = false;
    if (!timeline_.started()) {
        timeline_.start(work_, executionLine());
        return;
    }
    StateImage before;
    if (stepSink_) before = timeline_.current();
    const std::string written = stepSink_ ? output : std::string();
    timeline_.beginStep();
    timeline_.writeTag(executionLine());
    for (std::uint32_t s = 0; s < kSectionCount; ++s) timeline_.writeSection(s, work_[s]);
    if (timeline_.endStep(std::move(output)) && stepSink_) traceStep(error, column, before, written);
}

StoreImage::Sections RunHistory::storeSections() {
    return {&work_[secCells], &work_[secHeap], &work_[secTree], &work_[secStack], &work_[secDeque]};
}

void RunHistory::clearTouched() {
    port_.touchedParts = 0;
    port_.touchedCells = 0;
    port_.touchedValues = 0;
    port_.dequeMoves.forget();
    port_.touchedStack = 0;
}

// The parts of the store the engine's port saw written. A line that only gave
// plain values writes each value's word straight into the step.
void RunHistory::writeStore() {
    const std::uint8_t parts = port_.touchedParts;
    if (parts == 0) return;
    const bool valuesOnly = (parts & spCells) && port_.touchedCells == 0;
    const auto packed = static_cast<std::uint8_t>(valuesOnly ? parts & ~spCells : parts);
    if (packed)
        storeImage_.save(store_, storeSections(), packed, port_.touchedCells, port_.touchedValues, &port_.dequeMoves,
                         port_.touchedStack);
    if (parts & spHeap) store_.heap.forgetChanges();
    if (parts & spTree) store_.treeView.forgetSlotChanges();
    if (valuesOnly) writeValues(port_.touchedValues);
    else if (parts & spCells) writeStorePart(secCells, storeImage_.cellsWritten());
    if (parts & spHeap) writeStorePart(secHeap, storeImage_.heapWritten());
    if (parts & spTree) writeStorePart(secTree, storeImage_.treeWritten());
    if (parts & spStack) writeStorePart(secStack, storeImage_.stackWritten());
    if (parts & spDeque) writeStorePart(secDeque, storeImage_.dequeWritten());
    clearTouched();
}

// The value words of these cells (bit i: cell i). The work copy of the
// section keeps its old words: only the records a later save names are
// written from it.
void RunHistory::writeValues(std::uint16_t cells) {
    for (unsigned bits = cells & kAllCellBits & ~1u; bits != 0; bits &= bits - 1) {
        const int i = std::countr_zero(bits);
        std::uint8_t word[8];
        StoreImage::packValue(word, store_.heap, store_.variables.cell(i));
        timeline_.writeBytes(secCells, StoreImage::cellRecordAt(i), word, sizeof word);
    }
}

// The execution line is the tag of the step's position.
std::uint16_t RunHistory::executionLine() const {
    return static_cast<std::uint16_t>(editor_.execution.executionLineNumber);
}

void RunHistory::writeEngine() {
    writeEngineState();
    if (checkEngine_) checkEngineState();
    if (engine_.forLinesChanges() == forLinesChanges_) return;
    forLinesChanges_ = engine_.forLinesChanges();
    if (!engine_.forLinesPacked(work_[secForLines])) {
        engine_.packForLines(work_[secForLines]);
        timeline_.writeSection(secForLines, work_[secForLines]);
    }
}

// A line changes the engine's state the same way at every pass of a loop:
// the state its changes led to from the same state before is taken again, and
// only a change not seen yet from there is packed.
void RunHistory::writeEngineState() {
    const std::span<const std::uint64_t> change = engine_.sessionChanges();
    const bool known = engine_.sessionChangesKnown();
    engine_.forgetSessionChanges();
    if (known && (change.empty() || timeline_.writeWholeChange(change.data(), change.size()))) return;
    packEngineState();
    if (known) timeline_.rememberWholeChange(change.data(), change.size());
}

void RunHistory::packEngineState() {
    std::uint8_t engine[Interpreter::kMaxSessionBytes];
    timeline_.writeWhole(engine, engine_.packSession(engine));
}

void RunHistory::checkEngineState() {
    std::uint8_t engine[Interpreter::kMaxSessionBytes];
    const std::size_t size = engine_.packSession(engine);
    const ImageSection& written = timeline_.wholeWritten();
    if (written.size() != size || !std::equal(written.begin(), written.end(), engine)) ++untrackedEngine_;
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
        timeline_.writeByte(secVisits, static_cast<std::size_t>(stepLine_), visits);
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

// Eight bytes at every line: the random generator, which seldom moves.
void RunHistory::packRun(std::uint8_t* out) const {
    const std::uint32_t random = random_.state();
    out[0] = out[1] = 0;
    out[2] = static_cast<std::uint8_t>(random & 0xFF);
    out[3] = static_cast<std::uint8_t>(random >> 8 & 0xFF);
    out[4] = static_cast<std::uint8_t>(random >> 16 & 0xFF);
    out[5] = static_cast<std::uint8_t>(random >> 24);
    out[6] = out[7] = 0;
}

// The generator moves only where a line calls RANDOM.
void RunHistory::writeRun() {
    randomWritten_ = random_.state();
    std::uint8_t run[8];
    packRun(run);
    timeline_.writeBytes(secRun, 0, run, sizeof run);
}

void RunHistory::saveRun(ImageSection& out) {
    randomWritten_ = random_.state();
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
    run.u16();
    random_.seed(run.u32());
    editor_.gotoPosition(1, timeline_.currentTag());
    work_ = image;
    clearTouched();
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
