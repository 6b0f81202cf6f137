#include "engine/interpreter.h"

#include <algorithm>

namespace vetlan {

Interpreter::Interpreter(ProgramText& text, VariableStore& variables, EventSlots& events,
                         RuntimeStorePort& store, ProgramOutput& output, ReadPort& read, RandomGenerator& random)
    : text_(text),
      store_(variables),
      events_(events),
      runtime_(store),
      output_(output),
      read_(read),
      random_(random) {
    buildCharTokenTable();
    buildKeywordTable();
    forLines_.reserve(16);
    resetSession();
}

void Interpreter::resetSession() {
    skipping_ = false;
    constructTop_ = 0;
    constructStack_[0] = ConstructEntry{};
    forCount_ = 0;
    controlTop_ = 0;
    controlStack_[0] = ControlEntry{};
    evalTop_ = 0;
    typeTop_ = 0;
    forLines_.clear();
    ++forLinesChanges_;
    prevEndedAtEol_ = false;
    rawChars_ = false;
    usesSeen_ = false;
    varSeen_ = false;
    bodyStarted_ = false;
    endLine_ = 2;
    sessionLogKnown_ = false;
    readStarted_ = true;
    clearLineCounters();
    runActive_ = false;
    codeActive_ = false;
    code_.pc = 0;
    saveLineStart();
}

void Interpreter::clearLineCounters() {
    if (lineVisitsClear_) return;
    lineVisits_.fill(0);
    lineVisitsClear_ = true;
}

void Interpreter::prepareLine(std::int16_t line) {
    lineNumber_ = line;
    removeForLinesAbove(line);
    // Only the slots up to the count can have been filled since the last line.
    for (int i = 0; i < stringCount_; ++i) stringTable_[static_cast<std::size_t>(i)].clear();
    stringCount_ = 1;
    errorFlag_ = false;
    code_.codeCount = 0;
    code_.stmtStart = 0;
    charPos_ = 1;
    curChar_ = ' ';
    token_ = tkEndOfLine;
    lineFetched_ = false;
    cachedLine_ = nullptr;
    // A string left open by an error on an earlier line must not keep the
    // next line from being upper-cased.
    rawChars_ = false;
    loopExitCount_ = 0;
    firstLoggedExit_ = 0;
    saveLineStart();
}

void Interpreter::compileStatementCode() {
    removeForLinesAbove(lineNumber_);
    compileStatement(kStatementFollow);
    emit(opOperator, ocEndOfCode);
    // The end of the code can still overflow the buffer; the statement then
    // does not run, its FOR initial assignment included.
    forgetFailedForLine();
}

void Interpreter::compileError(ErrorCode code) {
    if (errorFlag_) return;
    events_.postErrorEvent(code);
    text_.gotoPosition(tokenColumn_, lineNumber_);
    errorFlag_ = true;
}

int Interpreter::lookupVariable(std::string_view name) const {
    int declared = store_.varCount() - 1;
    if (declared > VariableStore::kCellCount) declared = VariableStore::kCellCount;
    return store_.cellNamed(name, declared);
}

void Interpreter::emit(Opcode op, int arg) {
    if (errorFlag_) return;
    if (code_.codeCount == CodeBuffer::kCapacity) {
        compileError(ecLargeProg);
        return;
    }
    code_.code[static_cast<std::size_t>(code_.codeCount++)] =
        Instruction{op, static_cast<std::int16_t>(arg), tokenColumn_};
}

void Interpreter::emitConstant(TypeTag tag, int value) {
    emit(opPushType, tag);
    emit(opPushConst, value);
}

void Interpreter::emitOperator(OperatorCode code) { emit(opOperator, code); }

void Interpreter::emitSelector(TokenCode link) {
    emitConstant(tagInteger, link == tkLLink ? kLLinkSelector : kRLinkSelector);
}

// The entries up to the tops are kept, not only the tops: entries popped
// since may have been overwritten by pushes, and the counts of the open
// constructs have grown. Those above the tops are never read before a push
// writes them.
void Interpreter::captureConstructs(OpenConstructs& out) const {
    std::copy_n(constructStack_.begin(), constructTop_ + 1, out.constructStack.begin());
    out.constructTop = constructTop_;
    std::copy_n(forStack_.begin(), forCount_, out.forStack.begin());
    out.forCount = forCount_;
    out.bodyStarted = bodyStarted_;
}

void Interpreter::restoreConstructs(const OpenConstructs& saved) {
    std::copy_n(saved.constructStack.begin(), saved.constructTop + 1, constructStack_.begin());
    constructTop_ = saved.constructTop;
    std::copy_n(saved.forStack.begin(), saved.forCount, forStack_.begin());
    forCount_ = saved.forCount;
    bodyStarted_ = saved.bodyStarted;
}

void Interpreter::saveLineStart() {
    captureConstructs(lineStart_.constructs);
    lineStart_.controlStack = controlStack_;
    lineStart_.controlTop = controlTop_;
    lineStart_.skipping = skipping_;
    lineStart_.prevEndedAtEol = prevEndedAtEol_;
}

// After a compile error the line can be corrected and run again from its start,
// with the constructs, the FOR loops and the executor's markers open as they were.
void Interpreter::restoreLineStart() {
    sessionLogKnown_ = false;
    restoreConstructs(lineStart_.constructs);
    controlStack_ = lineStart_.controlStack;
    controlTop_ = lineStart_.controlTop;
    // Skip mode belongs to the markers: a corrected line must be skipped or
    // run as it would have been from the line's start.
    skipping_ = lineStart_.skipping;
    prevEndedAtEol_ = lineStart_.prevEndedAtEol;
}

// Called right after a loop's closing marker has been emitted and its
// construct popped.
void Interpreter::recordLoopExit() {
    if (errorFlag_ || loopExitCount_ == kLoopExitCapacity) return;
    LoopExit& exit = loopExits_[static_cast<std::size_t>(loopExitCount_++)];
    exit.instruction = static_cast<std::int16_t>(code_.codeCount - 1);
    captureConstructs(exit.constructs);
    exit.endLine = endLine_;
    logSession(scLoopExitKept, static_cast<std::uint64_t>(loopExitCount_ - 1), 1);
}

// The loop's line starts again as it started before: at the start of a line,
// with the constructs open that were open when the loop closed.
void Interpreter::restoreLoopExit(std::int16_t instruction) {
    for (int i = 0; i < loopExitCount_; ++i) {
        const LoopExit& exit = loopExits_[static_cast<std::size_t>(i)];
        if (exit.instruction != instruction) continue;
        restoreConstructs(exit.constructs);
        endLine_ = exit.endLine;
        prevEndedAtEol_ = true;
        if (i >= firstLoggedExit_)
            logSession(scLoopExitRestored, static_cast<std::uint64_t>(i), 1);
        else
            sessionLogKnown_ = false;
        return;
    }
}

}  // namespace vetlan
