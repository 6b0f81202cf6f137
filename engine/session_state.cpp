// Saving and restoring the state a run carries between lines, for the timeline.

#include "engine/interpreter.h"

#include <algorithm>

namespace vetlan {

void Interpreter::saveSession(SessionState& out, Counters counters) const {
    // Only the live entries: the rest is never read before a push fills it.
    std::copy_n(constructStack_.begin(), constructTop_ + 1, out.constructStack.begin());
    out.constructTop = constructTop_;
    std::copy_n(forStack_.begin(), forCount_, out.forStack.begin());
    out.forCount = forCount_;
    std::copy_n(controlStack_.begin(), controlTop_ + 1, out.controlStack.begin());
    out.controlTop = controlTop_;
    out.forLines.assign(forLines_.begin(), forLines_.end());
    out.skipping = skipping_;
    out.usesSeen = usesSeen_;
    out.varSeen = varSeen_;
    out.bodyStarted = bodyStarted_;
    out.prevEndedAtEol = prevEndedAtEol_;
    out.endLine = endLine_;
    if (counters == Counters::copied) out.lineVisits = lineVisits_;
}

// Only the live entries count, as only they are saved.
bool Interpreter::sessionMatches(const SessionState& saved) const {
    if (saved.constructTop != constructTop_ || saved.forCount != forCount_ || saved.controlTop != controlTop_ ||
        saved.skipping != skipping_ || saved.usesSeen != usesSeen_ || saved.varSeen != varSeen_ ||
        saved.bodyStarted != bodyStarted_ || saved.prevEndedAtEol != prevEndedAtEol_ || saved.endLine != endLine_)
        return false;
    for (int i = 0; i <= constructTop_; ++i) {
        const auto& a = constructStack_[static_cast<std::size_t>(i)];
        const auto& b = saved.constructStack[static_cast<std::size_t>(i)];
        if (a.kind != b.kind || a.count != b.count || a.line != b.line) return false;
    }
    for (int i = 0; i < forCount_; ++i) {
        const auto& a = forStack_[static_cast<std::size_t>(i)];
        const auto& b = saved.forStack[static_cast<std::size_t>(i)];
        if (a.direction != b.direction || a.line != b.line || !(a.name == b.name)) return false;
    }
    for (int i = 0; i <= controlTop_; ++i) {
        const auto& a = controlStack_[static_cast<std::size_t>(i)];
        const auto& b = saved.controlStack[static_cast<std::size_t>(i)];
        if (a.kind != b.kind || a.skip != b.skip) return false;
    }
    return std::equal(forLines_.begin(), forLines_.end(), saved.forLines.begin(), saved.forLines.end());
}

void Interpreter::restoreSession(const SessionState& state) {
    constructStack_ = state.constructStack;
    constructTop_ = state.constructTop;
    forStack_ = state.forStack;
    forCount_ = state.forCount;
    controlStack_ = state.controlStack;
    controlTop_ = state.controlTop;
    forLines_.assign(state.forLines.begin(), state.forLines.end());
    skipping_ = state.skipping;
    usesSeen_ = state.usesSeen;
    varSeen_ = state.varSeen;
    bodyStarted_ = state.bodyStarted;
    prevEndedAtEol_ = state.prevEndedAtEol;
    endLine_ = state.endLine;
    lineVisits_ = state.lineVisits;
    runActive_ = false;
    codeActive_ = false;
    errorFlag_ = false;
    evalTop_ = 0;
    typeTop_ = 0;
    code_.pc = 0;
    code_.codeCount = 0;
    code_.stmtStart = 0;
    token_ = tkEndOfLine;
    saveLineStart();
}

}  // namespace vetlan
