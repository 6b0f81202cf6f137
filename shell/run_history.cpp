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
#include "shell/editor_program_text.h"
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
    lines_.keepWhole(secEngine);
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
    lines_.clear();
    inStretch_ = false;
    linesInStretch_ = 0;
    stretch_.reset();
    stretchTaken_ = false;
    atLineStart_ = false;
    output_.takeStepLog();
    resumed_ = true;
}

void RunHistory::readStarted() {
    // The value typed is not the engine's to give again: a stretch that would
    // run this line again ends, and none starts before the next line.
    if (stretchOpen()) endStretchHere();
    atLineStart_ = false;
    port_.touchedParts |= spCells;
    port_.touchedCells = kAllCellBits;
}

// Inside a stretch a line start is only counted: kept apart from the rest,
// that count needs no frame of its own.
bool RunHistory::lineStarting() {
    if (stretchOpen() && stretchGoesOn()) {
        ++linesInStretch_;
        return true;
    }
    return recordLineStart();
}

bool RunHistory::recordLineStart() {
    if (replaying_) return replayLineStarting();
    if (stretchOpen()) {
        endStretch(false);
    } else if (mayOpenStretch()) {
        openStretch();
    } else if (!resumed_ && !stepSink_) {
        // Between two line starts of a run without a trace: what the line
        // changed (the history has started whenever no pause is pending).
        writeStep(nullptr);
    } else {
        record(0, 1);
    }
    atLineStart_ = true;
    noteLineStart();
    return true;
}

void RunHistory::noteLineStart() {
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
    atLineStart_ = false;
}

// --- Stretches ----------------------------------------------------------------------

// A stretch starts at a line start of a run that shows nothing line by line,
// when the newest position was taken at the line start before, with nothing
// since that the engine would not do again: no pause, no trace.
bool RunHistory::mayOpenStretch() const {
    return stretchLines_ > 0 && unwatched_ && atLineStart_ && !resumed_ && !stepSink_ && timeline_.started() && into_ == &timeline_;
}

// A stretch is bounded in lines and in instructions, so that running it again
// stays quick; it ends where the program's text grows (a run past its last
// line), which its record of the text does not hold.
bool RunHistory::stretchGoesOn() const {
    return linesInStretch_ < stretchLines_ && engine_.instructionsExecuted() < stretchEnd_ &&
           editor_.count() == stretchTextLines_;
}

std::vector<std::string> RunHistory::programLines() const {
    std::vector<std::string> text;
    text.reserve(static_cast<std::size_t>(std::max(editor_.count(), 1)));
    for (const LineNode* line = editor_.lines.head(); line; line = line->next) text.push_back(line->text);
    return text;
}

void RunHistory::openStretch() {
    if (!stretchTaken_) {
        stretch_ = stretchOfThisRun();
        stretchTaken_ = true;
    }
    linesInStretch_ = 1;
    stretchEnd_ = engine_.instructionsExecuted() + stretchInstructions_;
    stretchTextLines_ = editor_.count();
    // Nothing reads the engine's log of its changes before the stretch ends,
    // where its state is taken whole.
    engine_.pauseSessionLog();
}

// The program's lines, the run's mode and the pointer warnings' switch as
// this run has them, taken once a run (none changes while it goes on) and
// shared with the run before when equal.
std::shared_ptr<const RunHistory::Stretch> RunHistory::stretchOfThisRun() {
    auto text = std::make_shared<std::vector<std::string>>(programLines());
    if (stretch_ && *stretch_->text == *text && stretch_->continuous == editor_.continuousRun &&
        stretch_->endLine == engine_.endLine() && stretch_->warnings == store_.warnings)
        return stretch_;
    auto stretch = std::make_shared<Stretch>();
    stretch->text = std::move(text);
    stretch->continuous = editor_.continuousRun;
    stretch->endLine = engine_.endLine();
    stretch->warnings = store_.warnings;
    return stretch;
}

// The stretch becomes one step, to the position of now: what the engine's
// port saw written since its first position, the engine's state, every loop
// counter (each line start changed one), the output. It holds the line
// starts passed.
void RunHistory::endStretch(bool hidden) {
    const std::uint32_t lines = linesInStretch_;
    linesInStretch_ = 0;
    timeline_.endSpanningStep(writeChanges(true), lines, stretch_, hidden);
}

// Inside a line, where a run recorded line by line has no position: the
// stretch leads to one that the moves pass over. It is not one the engine
// starts from, so the next line start takes every part again, as after a stop.
void RunHistory::endStretchHere() {
    endStretch(true);
    resumed_ = true;
    atLineStart_ = false;
}

// Running a stretch again: its first line start is its first position, every
// later one is recorded into lines_, and the run ends at the last one the
// stretch holds.
bool RunHistory::replayLineStarting() {
    if (replayAtFirst_) {
        replayAtFirst_ = false;
        noteLineStart();
        return true;
    }
    writeStep(nullptr);
    noteLineStart();
    return --replayLeft_ > 0;
}

// The step from the timeline's position is a stretch: lines_ gets a step for
// each of its lines, the last from its last line start to where the stretch
// ended. The live objects are left anywhere; the caller restores a position.
void RunHistory::runStretchAgain() {
    const std::size_t index = timeline_.position();
    timeline_.stepForward();
    const StateImage last = timeline_.current();
    const std::uint16_t lastTag = timeline_.currentTag();
    timeline_.stepBack();
    const StateImage& first = timeline_.current();
    const std::uint16_t firstTag = timeline_.currentTag();
    const auto* stretch = static_cast<const Stretch*>(timeline_.replayOf(index));
    const std::uint32_t lines = timeline_.innerPositionsOf(index);
    lines_.clear();
    lines_.start(first, firstTag);
    // The editor is left as the student saw it, for the position arrived at
    // to move it as a step without a stretch would.
    const EditorWindow::Place place = editor_.place();
    replayFrom(first, firstTag, *stretch, lines);
    editor_.setPlace(place);
    // Run again from its first position, the stretch passes every line start
    // it passed the first time.
    if (checkEngine_ && lines_.stepCount() != lines) ++untrackedEngine_;
    std::size_t written = 0;
    for (std::size_t k = 0; k < lines_.stepCount(); ++k) written += lines_.sideRecordOf(k).size();
    const std::string& output = timeline_.sideRecordOf(index);
    lines_.beginStep();
    lines_.writeTag(lastTag);
    for (std::uint32_t s = 0; s < kSectionCount; ++s) lines_.writeSection(s, last[s]);
    lines_.endSpanningStep(written < output.size() ? output.substr(written) : std::string(), 0, nullptr);
}

void RunHistory::replayFrom(const StateImage& first, std::uint16_t firstTag, const Stretch& stretch,
                            std::uint32_t lines) {
    restoreImage(first, firstTag);
    // The tracking starts from the live objects as the first position holds them.
    resumed_ = false;
    randomWritten_ = random_.state();
    forLinesChanges_ = engine_.forLinesChanges();
    const ImageSection& visits = first[secVisits];
    countersClear_ = std::all_of(visits.begin(), visits.end(), [](std::uint8_t v) { return v == 0; });
    store_.heap.forgetChanges();
    store_.treeView.forgetSlotChanges();
    const bool continuous = editor_.continuousRun;
    editor_.continuousRun = stretch.continuous;
    const bool warnings = store_.warnings;
    store_.warnings = stretch.warnings;
    if (programText_ && programLines() != *stretch.text) programText_->readFrom(stretch.text.get());
    // A SHOW run again leaves the browsing cursor where the student has it.
    std::function<void()> laidOutAnew = std::move(port_.treeLaidOutAnew);
    port_.treeLaidOutAnew = nullptr;
    if (replayDisplay_) replayDisplay_(true);
    into_ = &lines_;
    replaying_ = true;
    replayAtFirst_ = true;
    replayLeft_ = lines;
    engine_.continueRun(stretch.endLine);
    while (engine_.runActive() && !engine_.errorFlag()) {
        if (engine_.codeActive()) engine_.executeStep();
        else engine_.compileStep();
    }
    replaying_ = false;
    into_ = &timeline_;
    port_.treeLaidOutAnew = std::move(laidOutAnew);
    if (replayDisplay_) replayDisplay_(false);
    if (programText_) programText_->readFrom(nullptr);
    editor_.continuousRun = continuous;
    store_.warnings = warnings;
}

// The student runs on from inside a stretch: the timeline takes the lines of
// the stretch up to here in place of the stretch and what followed it.
void RunHistory::keepStretchLines() {
    const std::size_t here = lines_.position();
    inStretch_ = false;
    lines_.backToStart();
    for (std::size_t k = 0; k < here; ++k) {
        lines_.stepForward();
        timeline_.record(lines_.current(), lines_.sideRecordOfLastStep(), lines_.currentTag());
    }
    lines_.clear();
}

// --- Recording ----------------------------------------------------------------------

// After a pause every part is taken again; between two line starts of a run
// only what the engine's port saw written, the engine's own state, the loop
// counter of the line that ran, the execution line and the output.
void RunHistory::record(std::uint16_t error, int column) {
    if (stretchOpen()) {
        endStretch(false);
        return;
    }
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

// Begins a step and writes what changed since the last one: what the
// engine's port saw written, the engine's state, the loop counters (all of
// them, or as the line start left them), the random generator and the
// output, whose text it returns.
std::string RunHistory::writeChanges(bool allVisits) {
    into_->beginStep();
    into_->writeTag(executionLine());
    writeStore();
    writeEngine();
    if (allVisits) {
        saveAllVisits(work_[secVisits]);
        into_->writeSection(secVisits, work_[secVisits]);
    } else if (stepCounted_ || !countersClear_) {
        // Most lines count no loop and call no RANDOM: those are asked here.
        writeVisits();
    }
    if (random_.state() != randomWritten_) writeRun();
    if (output_.stepLogEmpty()) return {};
    saveScreen(work_[secScreen]);
    into_->writeSection(secScreen, work_[secScreen]);
    return output_.takeStepLog();
}

// A step of what the line changed; false when it changed nothing. The text
// it wrote is copied to `written` when that is given.
bool RunHistory::writeStep(std::string* written) {
    std::string output = writeChanges(false);
    if (written) *written = output;
    return into_->endStep(std::move(output));
}

void RunHistory::traceStep(std::uint16_t error, int column, const StateImage& before, const std::string& written) {
    stepSink_(StepRecord{stepLine_, column, error, &before, &timeline_.current(), &written});
}

// Every part taken and written whole: the first image of a run, or the first
// after a pause, when the student may have changed what the port does not see.
void RunHistory::recordWhole(std::uint16_t error, int column) {
    if (inStretch_) keepStretchLines();
    // After a pause the text may differ: the next stretch takes it again.
    stretchTaken_ = false;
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
        into_->writeBytes(secCells, StoreImage::cellRecordAt(i), word, sizeof word);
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
        into_->writeSection(secForLines, work_[secForLines]);
    }
}

// A line changes the engine's state the same way at every pass of a loop:
// the state its changes led to from the same state before is taken again, and
// only a change not seen yet from there is packed.
void RunHistory::writeEngineState() {
    const std::span<const std::uint64_t> change = engine_.sessionChanges();
    const bool known = engine_.sessionChangesKnown();
    engine_.forgetSessionChanges();
    if (known && (change.empty() || into_->writeWholeChange(change.data(), change.size()))) return;
    packEngineState();
    if (known) into_->rememberWholeChange(change.data(), change.size());
}

void RunHistory::packEngineState() {
    std::uint8_t engine[Interpreter::kMaxSessionBytes];
    into_->writeWhole(engine, engine_.packSession(engine));
}

void RunHistory::checkEngineState() {
    std::uint8_t engine[Interpreter::kMaxSessionBytes];
    const std::size_t size = engine_.packSession(engine);
    const ImageSection& written = into_->wholeWritten();
    if (written.size() != size || !std::equal(written.begin(), written.end(), engine)) ++untrackedEngine_;
}

// The bytes of a section the store's image wrote; none named: all of it.
void RunHistory::writeStorePart(Section section, const std::vector<Timeline::ByteRange>& ranges) {
    const ImageSection& bytes = work_[section];
    if (ranges.empty()) {
        into_->writeSection(section, bytes);
        return;
    }
    for (const Timeline::ByteRange& r : ranges) into_->writeBytes(section, r.from, bytes.data() + r.from, r.to - r.from);
}

// The line start between two images did all the engine did to the loop
// counters: a continuous run's start added one to its own line's counter, any
// other start cleared them all.
void RunHistory::writeVisits() {
    if (stepCounted_) {
        const auto visits = static_cast<std::uint8_t>(engine_.lineVisits(stepLine_));
        into_->writeByte(secVisits, static_cast<std::size_t>(stepLine_), visits);
        countersClear_ = false;
        return;
    }
    if (countersClear_) return;
    ImageSection& visits = work_[secVisits];
    std::fill(visits.begin(), visits.end(), std::uint8_t{0});
    into_->writeSection(secVisits, visits);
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
    into_->writeBytes(secRun, 0, run, sizeof run);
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

// A run that stopped inside a stretch has been recorded; one that is only
// paused (a box open) ends its stretch here before the history is read. The
// positions a stretch left inside a line are passed over.
RunHistory::Move RunHistory::stepBack() {
    if (stretchOpen()) endStretchHere();
    const Move move = moveBack();
    while (!inStretch_ && timeline_.hiddenAt(timeline_.position()) && moveBack() == Move::moved) {
    }
    return move;
}

RunHistory::Move RunHistory::stepForward() {
    if (stretchOpen()) endStretchHere();
    const Move move = moveForward();
    while (!inStretch_ && timeline_.hiddenAt(timeline_.position()) && moveForward() == Move::moved) {
    }
    return move;
}

RunHistory::Move RunHistory::moveBack() {
    if (inStretch_) {
        lines_.stepBack();
        inStretch_ = lines_.position() > 0;
        restoreShown();
        return Move::moved;
    }
    if (!timeline_.started()) return Move::none;
    const std::size_t position = timeline_.position();
    if (position > 0 && isStretch(position - 1)) {
        // Back into a stretch: it is run again, and the student stands at its
        // last line start.
        timeline_.stepBack();
        runStretchAgain();
        lines_.stepBack();
        inStretch_ = true;
        restoreShown();
        return Move::moved;
    }
    if (!timeline_.stepBack()) return timeline_.droppedSteps() > 0 ? Move::olderDropped : Move::none;
    restoreShown();
    return Move::moved;
}

RunHistory::Move RunHistory::moveForward() {
    if (inStretch_) {
        lines_.stepForward();
        output_.replay(lines_.sideRecordOfLastStep());
        if (lines_.atNewest()) {
            // Out at the stretch's end: the timeline's next position.
            inStretch_ = false;
            timeline_.stepForward();
        }
        restoreShown();
        return Move::moved;
    }
    const std::size_t position = timeline_.position();
    if (timeline_.started() && position < timeline_.stepCount() && isStretch(position)) {
        // Into a stretch: it is run again, which writes its output anew, and
        // the student stands at its first line after the one it starts at.
        runStretchAgain();
        lines_.backToStart();
        lines_.stepForward();
        inStretch_ = true;
        restoreShown();
        return Move::moved;
    }
    if (!timeline_.stepForward()) return Move::none;
    // The lines the step wrote are written again, on the output as it stood.
    output_.replay(timeline_.sideRecordOfLastStep());
    restoreShown();
    return Move::moved;
}

RunHistory::Move RunHistory::backToStart() {
    if (stretchOpen()) endStretchHere();
    const bool wasInStretch = inStretch_;
    inStretch_ = false;
    if (!timeline_.started() || (timeline_.position() == 0 && !wasInStretch))
        return timeline_.droppedSteps() > 0 ? Move::olderDropped : Move::none;
    timeline_.backToStart();
    restoreShown();
    return Move::moved;
}

// A step that stands for lines of a stretch, with what running it again needs.
bool RunHistory::isStretch(std::size_t index) const {
    return timeline_.innerPositionsOf(index) > 0 && timeline_.replayOf(index) != nullptr;
}

void RunHistory::restoreShown() {
    const Timeline& shown = inStretch_ ? lines_ : timeline_;
    restoreImage(shown.current(), shown.currentTag());
}

// The live objects take the image. The program screen is only cut back to
// it: the output before it is still on the screen.
void RunHistory::restoreImage(const StateImage& image, std::uint16_t tag) {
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
    editor_.gotoPosition(1, tag);
    work_ = image;
    clearTouched();
    resumed_ = true;
    output_.takeStepLog();
}

// A stretch's step stands for its lines, and each is a step of its own.
std::size_t RunHistory::linesBefore(std::size_t position) const {
    return timeline_.droppedSteps() + position + timeline_.innerPositionsBefore(position);
}

std::size_t RunHistory::linePosition() const {
    return linesBefore(timeline_.position()) + (inStretch_ ? lines_.position() : 0);
}

std::size_t RunHistory::lineCount() const { return linesBefore(timeline_.stepCount()); }

std::string RunHistory::statusText() const {
    if (!steppedBack()) return {};
    char text[48];
    std::snprintf(text, sizeof text, "%s %zu/%zu", std::string("шаг"_cp).c_str(), linePosition(), lineCount());
    return text;
}

}  // namespace vetlan
