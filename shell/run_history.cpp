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

// Returns the bits of the engine's sections that were written.
std::uint32_t RunHistory::capture(std::uint8_t parts, std::uint16_t cells) {
    const std::uint32_t engineWritten = saveEngine(work_[secEngine], work_[secVisits]);
    saveRun(work_[secRun]);
    storeImage_.save(store_,
                     {&work_[secCells], &work_[secHeap], &work_[secTree], &work_[secStack], &work_[secDeque]},
                     parts, cells);
    // The output changes only by what the program writes, and all of it is in
    // the step's log.
    if (resumed_ || !output_.stepLogEmpty()) saveScreen(work_[secScreen]);
    return engineWritten;
}

// The sections of the store's parts, as bits of the timeline's hints.
std::uint32_t RunHistory::sectionsOf(std::uint8_t parts) {
    std::uint32_t sections = 1u << secRun;
    if (parts & spCells) sections |= 1u << secCells;
    if (parts & spHeap) sections |= 1u << secHeap;
    if (parts & spTree) sections |= 1u << secTree;
    if (parts & spStack) sections |= 1u << secStack;
    if (parts & spDeque) sections |= 1u << secDeque;
    return sections;
}

void RunHistory::record(std::uint16_t error, int column) {
    const std::uint8_t parts = resumed_ ? std::uint8_t{spAllParts} : port_.touchedParts;
    const std::uint32_t engineWritten = capture(parts, resumed_ ? kAllCellBits : port_.touchedCells);
    port_.touchedParts = 0;
    port_.touchedCells = 0;
    hints_.writtenSections = resumed_ ? ~0u : sectionsOf(parts) | engineWritten;
    if (!output_.stepLogEmpty()) hints_.writtenSections |= 1u << secScreen;
    // Only the heap, the cells and the counters are ever written in places,
    // and their places matter only when the section was written.
    hints_.ranges.resize(kSectionCount);
    auto& heapRanges = hints_.ranges[secHeap];
    auto& cellRanges = hints_.ranges[secCells];
    auto& visitRanges = hints_.ranges[secVisits];
    if (!resumed_ && (parts & spHeap)) heapRanges = storeImage_.heapWritten();
    else heapRanges.clear();
    if (!resumed_ && (parts & spCells)) cellRanges = storeImage_.cellsWritten();
    else cellRanges.clear();
    visitRanges.clear();
    if (!resumed_ && stepCounted_ && (engineWritten >> secVisits & 1u)) {
        const auto line = static_cast<std::uint32_t>(stepLine_);
        visitRanges.push_back({line, line + 1});
    }
    resumed_ = false;
    std::string output = output_.takeStepLog();
    if (!timeline_.started()) {
        timeline_.start(work_);
        return;
    }
    if (!stepSink_) {
        timeline_.record(work_, std::move(output), &hints_);
        return;
    }
    const StateImage before = timeline_.current();
    const std::string written = output;
    if (timeline_.record(work_, std::move(output), &hints_))
        stepSink_(StepRecord{stepLine_, column, error, &before, &timeline_.current(), &written});
}

// The engine's state between lines, only the live entries of its stacks. The
// stacks are packed into a local buffer first: this runs at every line. Most
// line starts leave that state as the last one did, and change one loop
// counter or clear counters that are clear already: then the engine's section
// stays as it was. Returns the bits of the two sections that were written.
std::uint32_t RunHistory::saveEngine(ImageSection& out, ImageSection& visits) {
    // Since the last image (not after a pause) the line start between did all
    // the engine did to the counters: it added one to its own, or cleared them.
    const bool whole = !resumed_ && !out.empty() && visits.size() >= Interpreter::kLineVisitCount;
    std::uint32_t written = 0;
    if (!whole || !engine_.sessionMatches(session_)) {
        engine_.saveSession(session_, whole ? Interpreter::Counters::left : Interpreter::Counters::copied);
        packEngine(session_, out);
        written |= 1u << secEngine;
    }
    if (whole && stepCounted_) {
        visits[static_cast<std::size_t>(stepLine_)] = static_cast<std::uint8_t>(engine_.lineVisits(stepLine_));
        countersClear_ = false;
        written |= 1u << secVisits;
    } else if (whole) {
        if (!countersClear_) {
            std::fill(visits.begin(), visits.end(), std::uint8_t{0});
            written |= 1u << secVisits;
        }
        countersClear_ = true;
    } else {
        ImageWriter counters(visits);
        counters.bytes(session_.lineVisits.data(), session_.lineVisits.size());
        counters.finish();
        countersClear_ = false;
        written |= 1u << secVisits;
    }
    return written;
}

void RunHistory::packEngine(const Interpreter::SessionState& s, ImageSection& out) {
    constexpr std::size_t kStacksBytes = 1 + (Interpreter::kConstructCapacity + 1) * 5 + 1 +
                                         Interpreter::kForCapacity * (2 + Interpreter::kIdentLength + 2) + 1 +
                                         (Interpreter::kControlCapacity + 1) * 2;
    std::uint8_t stacks[kStacksBytes];
    std::size_t at = 0;
    auto put8 = [&](std::uint32_t v) { stacks[at++] = static_cast<std::uint8_t>(v); };
    auto put16 = [&](std::uint32_t v) {
        put8(v & 0xFF);
        put8(v >> 8 & 0xFF);
    };
    put8(static_cast<std::uint32_t>(s.constructTop));
    for (int i = 0; i <= s.constructTop; ++i) {
        const auto& e = s.constructStack[static_cast<std::size_t>(i)];
        put8(e.kind);
        put16(static_cast<std::uint16_t>(e.count));
        put16(static_cast<std::uint16_t>(e.line));
    }
    put8(static_cast<std::uint32_t>(s.forCount));
    for (int i = 0; i < s.forCount; ++i) {
        const auto& e = s.forStack[static_cast<std::size_t>(i)];
        put8(static_cast<std::uint32_t>(e.name.size()));
        for (std::size_t c = 0; c < Interpreter::kIdentLength; ++c)
            put8(c < e.name.size() ? static_cast<std::uint8_t>(e.name[c]) : 0);
        put8(e.direction);
        put16(static_cast<std::uint16_t>(e.line));
    }
    put8(static_cast<std::uint32_t>(s.controlTop));
    for (int i = 0; i <= s.controlTop; ++i) {
        put8(s.controlStack[static_cast<std::size_t>(i)].kind);
        put8(s.controlStack[static_cast<std::size_t>(i)].skip);
    }
    // The rest goes straight into the section, sized once and padded with zeros.
    const std::size_t bytes = at + 2 + 2 * s.forLines.size() + 1 + 2;
    out.resize((bytes + 7) / 8 * 8);
    std::uint8_t* p = out.data();
    std::memcpy(p, stacks, at);
    p += at;
    auto put16At = [&p](std::uint32_t v) {
        *p++ = static_cast<std::uint8_t>(v & 0xFF);
        *p++ = static_cast<std::uint8_t>(v >> 8 & 0xFF);
    };
    put16At(static_cast<std::uint16_t>(s.forLines.size()));
    for (std::int16_t line : s.forLines) put16At(static_cast<std::uint16_t>(line));
    *p++ = static_cast<std::uint8_t>((s.skipping ? 1u : 0u) | (s.usesSeen ? 2u : 0u) | (s.varSeen ? 4u : 0u) |
                                     (s.bodyStarted ? 8u : 0u) | (s.prevEndedAtEol ? 16u : 0u));
    put16At(static_cast<std::uint16_t>(s.endLine));
    std::memset(p, 0, out.size() - bytes);
}

void RunHistory::loadEngine(const ImageSection& in, const ImageSection& visits) {
    Interpreter::SessionState s;
    ImageReader r(in);
    s.constructTop = static_cast<int>(r.u8());
    if (s.constructTop > Interpreter::kConstructCapacity) s.constructTop = 0;
    for (int i = 0; i <= s.constructTop; ++i) {
        auto& e = s.constructStack[static_cast<std::size_t>(i)];
        e.kind = static_cast<Opcode>(r.u8());
        e.count = static_cast<std::int16_t>(r.u16());
        e.line = static_cast<std::int16_t>(r.u16());
    }
    s.forCount = static_cast<int>(r.u8());
    if (s.forCount > Interpreter::kForCapacity) s.forCount = 0;
    for (int i = 0; i < s.forCount; ++i) {
        auto& e = s.forStack[static_cast<std::size_t>(i)];
        const std::size_t length = r.u8();
        char name[Interpreter::kIdentLength];
        r.bytes(name, sizeof name);
        e.name.assign(std::string_view(name, length < sizeof name ? length : sizeof name));
        e.direction = static_cast<TokenCode>(r.u8());
        e.line = static_cast<std::int16_t>(r.u16());
    }
    s.controlTop = static_cast<int>(r.u8());
    if (s.controlTop > Interpreter::kControlCapacity) s.controlTop = 0;
    for (int i = 0; i <= s.controlTop; ++i) {
        s.controlStack[static_cast<std::size_t>(i)].kind = static_cast<std::uint8_t>(r.u8());
        s.controlStack[static_cast<std::size_t>(i)].skip = static_cast<std::uint8_t>(r.u8());
    }
    const std::size_t forLines = r.u16();
    for (std::size_t i = 0; i < forLines && !r.failed(); ++i) s.forLines.push_back(static_cast<std::int16_t>(r.u16()));
    const std::uint32_t flags = r.u8();
    s.skipping = flags & 1u;
    s.usesSeen = flags & 2u;
    s.varSeen = flags & 4u;
    s.bodyStarted = flags & 8u;
    s.prevEndedAtEol = flags & 16u;
    s.endLine = static_cast<std::int16_t>(r.u16());
    ImageReader counters(visits);
    counters.bytes(s.lineVisits.data(), s.lineVisits.size());
    if (r.failed() || counters.failed()) s = Interpreter::SessionState{};
    engine_.restoreSession(s);
}

// Eight bytes at every line: written in place.
void RunHistory::saveRun(ImageSection& out) const {
    const auto line = static_cast<std::uint16_t>(editor_.execution.executionLineNumber);
    const std::uint32_t random = random_.state();
    const std::uint8_t bytes[8] = {static_cast<std::uint8_t>(line & 0xFF), static_cast<std::uint8_t>(line >> 8),
                                   static_cast<std::uint8_t>(random & 0xFF), static_cast<std::uint8_t>(random >> 8 & 0xFF),
                                   static_cast<std::uint8_t>(random >> 16 & 0xFF), static_cast<std::uint8_t>(random >> 24),
                                   0, 0};
    out.resize(sizeof bytes);
    std::memcpy(out.data(), bytes, sizeof bytes);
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
    loadEngine(image[secEngine], image[secVisits]);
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
