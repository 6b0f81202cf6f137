// The run control: which line is compiled next, when a statement's code starts,
// the frame of every executed instruction, the skip mode that walks over
// branches not taken and loops that end, and the structure markers that keep
// BEGIN, IF, ELSE, WHILE, REPEAT and FOR paired on the control stack.

#include "engine/interpreter.h"

namespace vetlan {

namespace {

// A continuous run reports a line started this often as looping.
constexpr int kLoopingVisits = 255;
constexpr std::int16_t kLastCountedLine = Interpreter::kLineVisitCount - 1;

}  // namespace

void Interpreter::startLine(std::int16_t /*first*/, std::int16_t end) {
    if (lineObserver_ && !lineObserver_->lineStarting()) {
        runActive_ = false;
        return;
    }
    std::int16_t line = text_.executionLineNumber();
    prepareLine(line);
    setEndLine(end);
    runActive_ = true;
    if (text_.continuousRun() && line >= 0 && line <= kLastCountedLine) {
        // The counter is a byte: after the error a continued run counts the
        // line from 0 again, so it may loop another 254 times.
        std::uint8_t& visits = lineVisits_[static_cast<std::size_t>(line)];
        visits = static_cast<std::uint8_t>(visits + 1);
        lineVisitsClear_ = false;
        if (visits >= kLoopingVisits) {
            tokenColumn_ = 1;
            compileError(ecLooping);
        }
    } else {
        clearLineCounters();
    }
    nextToken();
}

void Interpreter::continueRun(std::int16_t end) { startLine(text_.executionLineNumber(), end); }

void Interpreter::compileStep() {
    if (!runActive_) return;
    if (token_ == tkEndOfLine || errorFlag_) {
        // The line is used up (or has failed): go on with the next one while
        // the run has not reached its end line.
        if (!errorFlag_) {
            text_.advanceExecutionLine();
            std::int16_t next = text_.executionLineNumber();
            if (next < endLine_ && endLine_ <= text_.count()) {
                startLine(next, endLine_);
                return;
            }
        }
        endRun();
        return;
    }
    compileStatementCode();
    if (!errorFlag_) beginExecution();
    code_.stmtStart = code_.codeCount;
    if (errorFlag_) endRun();
}

void Interpreter::beginExecution() {
    evalTop_ = 0;
    typeTop_ = 0;
    code_.pc = code_.stmtStart;
    codeActive_ = true;
    executeStep();
}

void Interpreter::endRun() {
    runActive_ = false;
    text_.draw();
}

void Interpreter::runError(ErrorCode code) {
    if (errorFlag_) return;
    events_.postErrorEvent(code);
    text_.gotoPosition(failingColumn_, lineNumber_);
    errorFlag_ = true;
}

void Interpreter::executeStep() {
    if (errorFlag_ || code_.pc < 0 || code_.pc >= code_.codeCount) {
        codeActive_ = false;
        return;
    }
    if (readStarted_) askForEcho();
    const Instruction instruction = code_.code[static_cast<std::size_t>(code_.pc++)];
    failingColumn_ = instruction.column;
    ++instructionsExecuted_;
    if (skipping_)
        skipInstruction(instruction);
    else if (instruction.op >= opBegin && instruction.op <= opEndFor)
        executeMarker(instruction);
    else
        executeInstruction(instruction);
    codeActive_ = code_.pc != 0 && !errorFlag_;
}

// Once a READ has started, the input side is asked before every instruction
// until the value's echo is written or no READ waits any more with nothing to
// echo (a READ ended without a value): a value is accepted only while a READ
// waits.
void Interpreter::askForEcho() {
    if (read_.echoPending())
        echoReadValue();
    else if (!read_.readWaiting())
        readStarted_ = false;
}

// A value READ has accepted is shown between two blanks before the next
// instruction runs.
void Interpreter::echoReadValue() {
    int v = read_.readVariable();
    TypeTag tag = static_cast<TypeTag>(static_cast<int>(store_.cellType(v)) + 1);
    std::array<char, 12> digits{};
    std::string_view text = valueText(tag, runtime_.value(v), digits);
    output_.write(" ");
    output_.write(text);
    output_.write(" ");
    read_.clearEchoPending();
    readStarted_ = false;
}

// In skip mode nothing is evaluated, stored or written, and no loop jumps back:
// only the end of the code and the markers count, so that the markers stay
// paired and the mode ends where the skipped construct ends.
void Interpreter::skipInstruction(const Instruction& instruction) {
    switch (instruction.op) {
    case opOperator:
        if (instruction.arg == ocEndOfCode) code_.pc = 0;
        break;
    case opBegin:
    case opIf:
    case opWhile:
    case opRepeat:
    case opFor: pushControl(instruction.op); break;
    case opElse:
        // An IF met while skipping was pushed as skipped, so the ELSE rule
        // keeps skipping: the ELSE branch of skipped code does not run.
        executeMarker(instruction);
        break;
    case opEnd: popControlExpecting(opBegin, ecNoBegin); break;
    case opEndIf: popControlExpecting(opIf, ecNoIfForElse2); break;
    case opEndElse: popControlExpecting(opElse, ecNoElse); break;
    case opEndWhile: popControlExpecting(opWhile, ecNoWhile); break;
    case opUntil: popControlExpecting(opRepeat, ecNoRepeat); break;
    case opEndFor: popControlExpecting(opFor, ecNoWhile); break;
    default: break;
    }
}

// Pushes (kind, skipping). The stack holds 20 entries; a deeper nesting stops
// the run as a program too large for the engine (9).
void Interpreter::pushControl(std::uint8_t kind) {
    if (controlTop_ == kControlCapacity) {
        runError(ecLargeProg);
        return;
    }
    controlStack_[static_cast<std::size_t>(++controlTop_)] = ControlEntry{kind, skipping_};
    logSession(scPushControl, kind, 1);
}

// Removes the top entry and returns its kind (0 from the empty stack); skipping
// becomes that of the entry now on top.
std::uint8_t Interpreter::popControl() {
    if (controlTop_ == 0) return 0;
    std::uint8_t kind = controlStack_[static_cast<std::size_t>(controlTop_--)].kind;
    skipping_ = controlStack_[static_cast<std::size_t>(controlTop_)].skip;
    logSession(scPopControl);
    return kind;
}

void Interpreter::popControlExpecting(Opcode opening, ErrorCode missing) {
    if (popControl() != opening) runError(missing);
}

// The condition on top of the stack, popped; 8 when it is not a boolean.
bool Interpreter::takeCondition(bool& condition) {
    if (tagAt(0) != tagBoolean) {
        runError(ecTypeMismatch);
        return false;
    }
    condition = (valueAt(0) & 0xFF) != 0;
    popOperands(1);
    return true;
}

void Interpreter::executeMarker(const Instruction& instruction) {
    bool condition = false;
    const auto marker = static_cast<std::int16_t>(code_.pc - 1);
    switch (instruction.op) {
    // BEGIN opens; END closes it.
    case opBegin: pushControl(opBegin); break;
    case opEnd: popControlExpecting(opBegin, ecNoBegin); break;
    // IF, WHILE, FOR: the branch or body runs only when the condition holds.
    case opIf:
    case opWhile:
    case opFor:
        if (!takeCondition(condition)) break;
        setSkipping(!condition);
        pushControl(instruction.op);
        break;
    case opEndIf: popControlExpecting(opIf, ecNoIfForElse2); break;
    // ELSE runs only when the surrounding code runs and the THEN branch did not.
    case opElse: {
        bool thenSkipped = controlStack_[static_cast<std::size_t>(controlTop_)].skip != 0;
        if (popControl() != opIf) {
            runError(ecNoIfForElse2);
            break;
        }
        setSkipping(skipping_ || !thenSkipped);
        pushControl(opElse);
        break;
    }
    case opEndElse: popControlExpecting(opElse, ecNoElse); break;
    // The end of a WHILE body goes back to the WHILE's line for the next test.
    case opEndWhile:
        if (popControl() != opWhile) {
            runError(ecNoWhile);
            break;
        }
        jumpBack(instruction.arg, marker);
        break;
    case opRepeat: pushControl(opRepeat); break;
    // UNTIL goes back to the REPEAT's line while its condition is false.
    case opUntil:
        if (popControl() != opRepeat) {
            runError(ecNoRepeat);
            break;
        }
        if (!takeCondition(condition)) break;
        if (!condition) jumpBack(instruction.arg, marker);
        break;
    // The end of a FOR body, after the step, goes back to the FOR's line.
    case opEndFor:
        if (popControl() != opFor) {
            runError(ecNoWhile);
            break;
        }
        jumpBack(instruction.arg, marker);
        break;
    default: break;
    }
}

// The rest of the line is abandoned, also what compiling it did to the open
// constructs, and the loop's line starts again: in a continuous run up to the
// run's end line, in a one-line step as a step of that line, so that a step
// which ends a loop pass also runs the loop's test.
void Interpreter::jumpBack(std::int16_t line, std::int16_t marker) {
    code_.pc = 0;
    restoreLoopExit(marker);
    text_.gotoPosition(1, line);
    // After Break the loop's line is where a later run goes on; starting it
    // now would undo the Break, and a one-line loop could never be stopped.
    if (!runActive_) return;
    std::int16_t n = text_.executionLineNumber();
    if (text_.continuousRun())
        startLine(n, endLine_);
    else
        startLine(n, static_cast<std::int16_t>(n + 1));
}

}  // namespace vetlan
