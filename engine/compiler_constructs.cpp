// The constructs that span lines: the construct stack with its closing rules,
// the FOR stack whose entries give the step of each open FOR loop, and
// forLines, the FOR lines whose initial assignment has already run.

#include <algorithm>
#include <cstring>

#include "engine/interpreter.h"

namespace vetlan {

Opcode Interpreter::topKind() const { return constructStack_[static_cast<std::size_t>(constructTop_)].kind; }

// Deeper nesting than the stack holds is reported as an over-long line (9).
void Interpreter::openConstruct(Opcode kind) {
    if (errorFlag_) return;
    if (constructTop_ == kConstructCapacity) {
        compileError(ecLargeProg);
        return;
    }
    nextToken();
    emit(kind, 0);
    if (errorFlag_) return;
    constructStack_[static_cast<std::size_t>(++constructTop_)] = ConstructEntry{.kind = kind, .count = 0, .line = lineNumber_};
    logSession(scPushConstruct, kind | std::uint64_t{static_cast<std::uint16_t>(lineNumber_)} << 8, 3);
}

Opcode Interpreter::popConstruct() {
    if (errorFlag_ || constructTop_ == 0) return Opcode{};
    lastPopped_ = constructStack_[static_cast<std::size_t>(constructTop_--)];
    logSession(scPopConstruct);
    return lastPopped_.kind;
}

bool Interpreter::closeConstruct(Opcode marker, int threshold) {
    if (errorFlag_ || constructTop_ == 0) return false;
    const ConstructEntry& top = constructStack_[static_cast<std::size_t>(constructTop_)];
    if (top.count < threshold) return false;
    if (marker == opEndFor) emitForStep();
    emit(marker, top.line);
    if (errorFlag_) return false;
    --constructTop_;
    logSession(scPopConstruct);
    if (marker == opEndWhile || marker == opEndFor) recordLoopExit();
    return true;
}

// Passes over the top of the construct stack, repeated while one closes
// something. An IF stays open at the end of the line and before ELSE, so that
// an ELSE on the next line still finds it.
void Interpreter::closePasses(int threshold, LineEnd lineEnd) {
    bool atLineEnd = token_ == tkEndOfLine;
    bool blocked = lineEnd == LineEnd::keepsOpen && atLineEnd;
    bool closed = true;
    while (closed) {
        closed = false;
        if (topKind() == opElse && !blocked) closed |= closeConstruct(opEndElse, threshold);
        if (topKind() == opWhile && !blocked) closed |= closeConstruct(opEndWhile, threshold);
        if (topKind() == opFor && !blocked) closed |= closeConstruct(opEndFor, threshold);
        if (topKind() == opIf && !atLineEnd && token_ != tkElse) closed |= closeConstruct(opEndIf, threshold);
    }
}

// After a statement: closes what the statement finished. Threshold 1 at the
// end of a statement, 2 at the start of the next line's first statement.
void Interpreter::closeFinished(int threshold) {
    if (topMayClose()) closePasses(threshold, LineEnd::keepsOpen);
}

// After ; and END: closes every finished construct at once.
void Interpreter::closeAll() {
    if (topMayClose()) closePasses(0, LineEnd::closes);
}

// A pass closes only an ELSE, a WHILE, a FOR or an IF on top: most statements
// end inside a BEGIN, or with nothing open, and need no pass.
bool Interpreter::topMayClose() const {
    const Opcode top = topKind();
    return top == opElse || top == opWhile || top == opFor || top == opIf;
}

// True while the line's code holds nothing but closing markers: loops begin a
// line, because they run by returning to it.
bool Interpreter::atLineStart() const {
    for (int i = 0; i < code_.codeCount; ++i) {
        switch (code_.code[static_cast<std::size_t>(i)].op) {
        case opEnd: case opEndIf: case opEndElse: case opEndWhile: case opEndFor: break;
        default: return false;
        }
    }
    return true;
}

// Deeper FOR nesting than the stack holds is reported as an over-long line (9).
void Interpreter::pushFor(std::string_view name, TokenCode direction) {
    if (errorFlag_) return;
    if (forCount_ == kForCapacity) {
        compileError(ecLargeProg);
        return;
    }
    const ForEntry& entry = forStack_[static_cast<std::size_t>(forCount_++)] =
        ForEntry{ShortText<kIdentLength>(name), direction, lineNumber_};
    logSession(scPushFor,
               direction | std::uint64_t{static_cast<std::uint16_t>(lineNumber_)} << 8 |
                   std::uint64_t{entry.name.size()} << 24,
               4);
    std::uint32_t bytes = 0;
    std::memcpy(&bytes, entry.name.view().data(), entry.name.size());
    logSession(scForName, bytes, 4);
}

// v := v + 1 for TO, v := v - 1 for DOWNTO, before the FOR's end marker.
void Interpreter::emitForStep() {
    // A FOR construct is pushed only after its FOR entry, and a compile error
    // sets both stacks back together, so an entry is always there.
    if (forCount_ == 0) return;
    const ForEntry& loop = forStack_[static_cast<std::size_t>(--forCount_)];
    logSession(scPopFor);
    int v = lookupVariable(loop.name.view());
    if (v == 0 || store_.cellType(v) != CellType::Int) {
        compileError(ecNoIntVar);
        return;
    }
    emit(opLoadVar, v);
    emitConstant(tagInteger, 1);
    emitOperator(loop.direction == tkTo ? ocAdd : ocSubtract);
    emit(opStoreVar, v);
}

// True when `line` was not yet in forLines: the FOR's first visit.
bool Interpreter::addForLine(std::int16_t line) {
    auto place = std::lower_bound(forLines_.begin(), forLines_.end(), line);
    if (place != forLines_.end() && *place == line) return false;
    // The set grows by 8 entries at a time.
    if (forLines_.size() == forLines_.capacity()) forLines_.reserve(forLines_.capacity() + 8);
    place = std::lower_bound(forLines_.begin(), forLines_.end(), line);
    forLines_.insert(place, line);
    ++forLinesChanges_;
    return true;
}

void Interpreter::removeForLine(std::int16_t line) {
    auto place = std::lower_bound(forLines_.begin(), forLines_.end(), line);
    if (place == forLines_.end() || *place != line) return;
    forLines_.erase(place);
    ++forLinesChanges_;
}

// A FOR inside an outer loop starts with its initial assignment again when the
// outer loop returns to a line above it.
void Interpreter::removeForLinesAbove(std::int16_t line) {
    // Asked at every line and statement: mostly no FOR line comes after it.
    if (forLines_.empty() || forLines_.back() <= line) return;
    const auto above = std::upper_bound(forLines_.begin(), forLines_.end(), line);
    if (above == forLines_.end()) return;
    forLines_.erase(above, forLines_.end());
    ++forLinesChanges_;
}

// A FOR statement that failed to compile has not run its initial assignment,
// so its line must count as not visited once it has been corrected.
void Interpreter::forgetFailedForLine() {
    if (errorFlag_ && newForLine_ != 0) removeForLine(newForLine_);
}

}  // namespace vetlan
