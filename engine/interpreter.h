#pragma once
// The language engine: one object that holds the lexer, the compiler, the code
// of the current line and the stacks that carry a run from line to line, all
// in fixed-size members. A program is compiled line by line and statement by
// statement while it runs; each statement's code is executed before the next
// statement is compiled, and a loop runs by returning to its first line, which
// is compiled again.
//
// The implementation is split by subject:
//   interpreter.cpp            construction, reset, line start, emit, compileError
//   run_control.cpp            startLine, compileStep, executeStep's frame, skip
//                              mode and the structure markers, jumpBack, runError
//   executor.cpp               the instructions and operators, NEW's node placement
//   lexer.cpp                  readChar, nextToken, the scanners and the token cache
//   compiler_statements.cpp    the statement prologue, dispatch table and epilogue,
//                              and every statement
//   compiler_constructs.cpp    the construct stack, the FOR stack and forLines
//   compiler_expressions.cpp   expressions, operands and built-in calls

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "gfx/error_code.h"
#include "engine/internal_code.h"
#include "engine/keyword_table.h"
#include "engine/line_observer.h"
#include "engine/program_output.h"
#include "engine/program_text.h"
#include "engine/read_port.h"
#include "engine/runtime_store_port.h"
#include "engine/short_text.h"
#include "engine/token_cache.h"
#include "engine/token_code.h"
#include "engine/token_set.h"
#include "engine/variable_store.h"
#include "gfx/event_slots.h"
#include "platform/random_generator.h"

namespace vetlan {

// The follow set handed to every expression of a statement, with the
// statement's own closing words added.
inline constexpr TokenSet kStatementFollow = {tkEndOfLine, tkSemicolon, tkElse};

class Interpreter {
public:
    static constexpr std::size_t kLineTextLength = 255;
    static constexpr std::size_t kLiteralLength = 255;
    static constexpr std::size_t kIdentLength = 4;        // identifiers differ in their first 4 characters
    static constexpr std::size_t kWordLength = 7;         // characters of a word that count
    static constexpr int kStringSlotCount = 100;          // slot 1 is never filled
    static constexpr std::int32_t kMaxNumber = 32767;
    static constexpr int kConstructCapacity = 21;
    static constexpr int kForCapacity = 16;
    static constexpr int kControlCapacity = 20;
    static constexpr int kLineVisitCount = 1001;          // lines 0..1000
    static constexpr int kEvalStackCapacity = 499;
    static constexpr int kTypeStackCapacity = 500;

    // An open construct: BEGIN, IF, ELSE, WHILE, REPEAT or FOR.
    struct ConstructEntry {
        Opcode kind{};            // the construct's opening marker; 0 below entry 1
        std::uint8_t spare = 0;   // fills the entry: its bytes are all its own, and are copied as they stand
        // Statements completed in it, 0 when opened, up to kCountedStatements:
        // closing asks only whether 0, 1 or 2 were, or more, and a count that
        // stops leaves the state carried between the lines of a long block
        // the same, which the timeline then shares.
        std::int16_t count = 0;
        std::int16_t line = 0;    // 1-based line where it was opened
    };

    // An open FOR loop; its step is emitted when the loop is closed.
    struct ForEntry {
        ShortText<kIdentLength> name;  // the loop variable, as identText held it
        TokenCode direction = tkTo;    // tkTo or tkDownto
        std::int16_t line = 0;         // the FOR's line
    };

    // An entry of the executor's control stack.
    struct ControlEntry {
        std::uint8_t kind = 0;  // opening marker 35, 37, 39, 41, 43 or 45; 0 at entry 0
        std::uint8_t skip = 0;  // skipping after the entry was pushed
    };

    // The ports the engine works through: the editor's text and execution
    // line, the declarations and the run-time side of the store, the posted
    // messages, the program's output, READ's input and RANDOM's generator.
    Interpreter(ProgramText& text, VariableStore& variables, EventSlots& events, RuntimeStorePort& store,
                ProgramOutput& output, ReadPort& read, RandomGenerator& random);
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // What a run carries from one line to the next, besides the text and the
    // store: the open constructs and FOR loops, forLines, the control stack and
    // skip mode, the declaration flags, the end line and the loop counters.
    // Between two lines this is the whole of the engine's state; the timeline
    // keeps it to step back over a line.
    struct SessionState {
        std::array<ConstructEntry, kConstructCapacity + 1> constructStack{};
        int constructTop = 0;
        std::array<ForEntry, kForCapacity> forStack{};
        int forCount = 0;
        std::array<ControlEntry, kControlCapacity + 1> controlStack{};
        int controlTop = 0;
        std::vector<std::int16_t> forLines;
        bool skipping = false;
        bool usesSeen = false;
        bool varSeen = false;
        bool bodyStarted = false;
        bool prevEndedAtEol = false;
        std::int16_t endLine = 2;
        std::array<std::uint8_t, kLineVisitCount> lineVisits{};
    };

    // The engine's reset: empty stacks and forLines, flags cleared, no run.
    void resetSession();
    // The state between lines, loop counters aside, as bytes, and back: the
    // timeline keeps it as a section of its images. Unpacking leaves the loop
    // counters of `out` as they were and fails on bytes no packing gives.
    void packSession(std::vector<std::uint8_t>& out) const;
    // The same into `out`, which holds kMaxSessionBytes; returns the bytes written.
    std::size_t packSession(std::uint8_t* out) const;
    static constexpr std::size_t kMaxSessionBytes =
        1 + (kConstructCapacity + 1) * sizeof(ConstructEntry) + 1 + kForCapacity * (4 + kIdentLength) + 1 +
        (kControlCapacity + 1) * sizeof(ControlEntry) + 3;
    void packForLines(std::vector<std::uint8_t>& out) const;
    bool forLinesPacked(const std::vector<std::uint8_t>& packed) const;  // `packed` is what packForLines gives now
    // Counts the changes of forLines: the same count, the same lines.
    std::uint32_t forLinesChanges() const { return forLinesChanges_; }
    static bool unpackSession(const std::vector<std::uint8_t>& in, const std::vector<std::uint8_t>& forLines,
                              SessionState& out);
    // Puts the engine back between two lines as `state` says, with no run
    // active, no code executing and no error pending.
    void restoreSession(const SessionState& state);
    // The changes of the state between lines since forgetSessionChanges, as
    // words: each change names what changed and the value written, in whole
    // bytes one after the other, and the last word ends in zeros. A change's
    // kind tells how many bytes its value has, so the words tell the changes
    // apart. From the same state the same words lead to the same state, so
    // the timeline finds the state a line leads to without packing it. Not
    // known after what sets the state at once (a reset, a restore, a compile
    // error setting the line back) or after more changes than the log holds.
    bool sessionChangesKnown() const { return sessionLogKnown_; }
    std::span<const std::uint64_t> sessionChanges() {
        std::memset(sessionLogBytes() + sessionLogEnd_, 0, sizeof(std::uint64_t));
        return {sessionLog_.data(), (sessionLogEnd_ + 7) / 8};
    }
    void forgetSessionChanges() {
        sessionLogEnd_ = 0;
        sessionLogKnown_ = true;
        firstLoggedExit_ = loopExitCount_;
        sessionLogOn_ = lineObserver_ != nullptr;
    }
    // No log is kept, and the changes are not known, until the next
    // forgetSessionChanges: the timeline takes the state whole at the end of
    // a stretch of a run it does not record line by line.
    void pauseSessionLog() {
        sessionLogOn_ = false;
        sessionLogKnown_ = false;
    }
    // Told at every line start; null: nobody. The session log is kept only
    // while someone is told, and starts as not known.
    void setLineObserver(LineObserver* observer) {
        lineObserver_ = observer;
        sessionLogOn_ = observer != nullptr;
        sessionLogKnown_ = false;
    }
    // Every line counts as not yet started in this run.
    void clearLineCounters();

    // --- Run control (run_control.cpp) -------------------------------------------

    // Starts the execution line: the run goes on until the line before `end`.
    // `first` is only recorded; the caller has put the execution line there.
    // Raises 77 (Looping) when a continuous run starts a line for the 255th time.
    void startLine(std::int16_t first, std::int16_t end);
    // After restoreSession: the run the state was taken from goes on at the
    // execution line, as its line start did when the state was taken. A
    // run's first line start takes its end line after the state is taken:
    // the caller knows it.
    void continueRun(std::int16_t end);
    // A running turn while no code executes: compiles and starts the next
    // statement of the line, or moves on to the next line, or ends the run.
    void compileStep();
    // A running turn while code executes: one instruction, after the echo of
    // a value READ has just accepted.
    void executeStep();
    // Records the first run error: posts it and puts the editor's cursor and
    // execution line on the failing instruction's column of the line.
    void runError(ErrorCode code);
    // Break: no further line or statement starts; the statement that executes
    // runs to its end, since codeActive is served first.
    void breakRun() { runActive_ = false; }

    // A run is in progress.
    bool runActive() const { return runActive_; }
    // The current statement's code is executing (or READ waits in it).
    bool codeActive() const { return codeActive_; }
    // Instructions executed since the interpreter was made, for a batch run's
    // step limit; the column of the latest one.
    std::uint64_t instructionsExecuted() const { return instructionsExecuted_; }
    std::int16_t instructionColumn() const { return failingColumn_; }

    // What starting line `line` means to the lexer and the compiler: the code
    // buffer and the string table emptied, the error cleared, the lexer put
    // before the line's first character, and the state that a compile error
    // sets back remembered. The run control reads the first token afterwards.
    void prepareLine(std::int16_t line);

    // The compiler's share of a run step: compiles the next statement of the
    // line and ends its code with (opOperator, ocEndOfCode).
    void compileStatementCode();

    // Compiles one statement from the current token.
    void compileStatement(TokenSet follow);

    // Reads the next token of the line.
    void nextToken();

    // Records the first error of the line: posts it, puts the editor's cursor and
    // execution line on (tokenColumn, lineNumber) and stops all further lexing and
    // compiling until the next line is started.
    void compileError(ErrorCode code);
    // True when the current token is `token`; otherwise raises `code`.
    bool expectToken(TokenCode token, ErrorCode code) {
        if (token_ == token) return true;
        compileError(code);
        return false;
    }

    // The cell 1..varCount-1 whose label is `name`, or 0.
    int lookupVariable(std::string_view name) const;

    // Lexer state.
    TokenCode token() const { return token_; }
    std::int16_t tokenColumn() const { return tokenColumn_; }
    std::int16_t lineNumber() const { return lineNumber_; }
    std::int32_t numberValue() const { return numberValue_; }
    std::string_view literalText() const { return literalText_.view(); }
    std::string_view identText() const { return identText_.view(); }
    int stringCount() const { return stringCount_; }
    // StringTable slot 1..100.
    std::string_view stringSlot(int slot) const { return stringTable_[static_cast<std::size_t>(slot - 1)].view(); }
    const KeywordTable& keywordTable() const { return keywords_; }
    TokenCode charToken(unsigned char c) const { return charTokenTable_[c]; }

    bool errorFlag() const { return errorFlag_; }
    const CodeBuffer& codeBuffer() const { return code_; }

    // Executor state that lives from line to line.
    bool skipping() const { return skipping_; }
    int controlDepth() const { return controlTop_; }
    const ControlEntry& control(int index) const { return controlStack_[static_cast<std::size_t>(index)]; }
    // How often line 0..1000 has been started in this continuous run.
    int lineVisits(int line) const { return lineVisits_[static_cast<std::size_t>(line)]; }

    // Compile state that lives from line to line.
    int constructDepth() const { return constructTop_; }
    const ConstructEntry& construct(int index) const { return constructStack_[static_cast<std::size_t>(index)]; }
    int forDepth() const { return forCount_; }
    const std::vector<std::int16_t>& forLines() const { return forLines_; }
    bool usesSeen() const { return usesSeen_; }
    bool varSeen() const { return varSeen_; }
    bool bodyStarted() const { return bodyStarted_; }
    bool prevEndedAtEol() const { return prevEndedAtEol_; }
    // The run stops before this line; END. sets it to its own line.
    std::int16_t endLine() const { return endLine_; }

private:
    // Tests reach the code buffer directly: no line of 255 characters can
    // compile into 801 instructions, so the buffer's limit is reached by hand.
    friend struct InterpreterTestAccess;

    using StatementCompiler = void (Interpreter::*)(TokenSet follow);

    // How a pass over the open constructs treats the end of the line.
    enum class LineEnd {
        keepsOpen,  // ELSE, WHILE and FOR stay open at the end of the line
        closes,     // they close there too
    };
    using StatementTable = std::array<StatementCompiler, kTokenCodeCount>;

    // Lexer (lexer.cpp)
    void buildCharTokenTable();
    void buildKeywordTable();
    void fetchLine();
    TokenCache::Lexeme scanToken();
    void keepToken(TokenCache::Lexeme lexeme);
    bool replayToken();
    void readChar();
    void scanWord();
    void scanNumber();
    void scanSymbol();
    void scanQuotedLiteral();
    bool skipComment();

    // Code (interpreter.cpp)
    void emit(Opcode op, int arg);
    void emitConstant(TypeTag tag, int value);
    void emitOperator(OperatorCode code);
    void emitSelector(TokenCode link);
    void saveLineStart();
    void restoreLineStart();
    void recordLoopExit();
    void restoreLoopExit(std::int16_t instruction);

    // Statements (compiler_statements.cpp)
    static const StatementTable& statementTable();
    bool mayStartBeforeBody(TokenCode first) const;
    void finishStatement(TokenCode first);
    bool expect(TokenCode wanted, ErrorCode missing);
    int requireVariable();
    int requireVariableOfType(CellType type, ErrorCode wrongType);
    int openWithVariable(CellType type, ErrorCode wrongType);
    void compileIdentifierStatement(TokenSet follow);
    void compileAssignment(TokenSet follow);
    Opcode compileFieldTarget(int v);
    void compileEmptyStatement(TokenSet follow);
    void compileBegin(TokenSet follow);
    void compileEnd(TokenSet follow);
    void compileIf(TokenSet follow);
    void compileElse(TokenSet follow);
    void compileWhile(TokenSet follow);
    void compileRepeat(TokenSet follow);
    void compileUntil(TokenSet follow);
    void compileFor(TokenSet follow);
    void compileWrite(TokenSet follow);
    void compileWriteln(TokenSet follow);
    void compileWriteArguments(TokenSet follow);
    void compileRead(TokenSet follow);
    void compileReadln(TokenSet follow);
    void compileReadVariables();
    void compileIncDec(TokenSet follow);
    void compileNew(TokenSet follow);
    void compileDispose(TokenSet follow);
    void compilePushPop(TokenSet follow);
    void compileCreate(TokenSet follow);
    void compileShow(TokenSet follow);
    void compileOutLR(TokenSet follow);
    void compileVar(TokenSet follow);
    void compileDeclarationGroup();
    void compileUses(TokenSet follow);
    void compileBadStatement(TokenSet follow);
    bool labelInUse(std::string_view name) const;

    // Constructs (compiler_constructs.cpp)
    Opcode topKind() const;
    void openConstruct(Opcode kind);
    Opcode popConstruct();
    static constexpr std::int16_t kCountedStatements = 3;
    void countStatement() {
        ConstructEntry& top = constructStack_[static_cast<std::size_t>(constructTop_)];
        if (top.count == kCountedStatements) return;
        ++top.count;
        logSession(scCountStatement);
    }
    bool closeConstruct(Opcode marker, int threshold);
    void closePasses(int threshold, LineEnd lineEnd);
    void closeFinished(int threshold);
    bool topMayClose() const;
    void closeAll();
    bool atLineStart() const;
    void pushFor(std::string_view name, TokenCode direction);
    void emitForStep();
    bool addForLine(std::int16_t line);
    void removeForLine(std::int16_t line);
    void removeForLinesAbove(std::int16_t line);
    void forgetFailedForLine();

    // The session log: each change of the state between lines, as a kind in
    // the low byte and the value written above it.
    enum SessionChange : std::uint8_t {
        scPushConstruct = 1,  // kind, line
        scPopConstruct,
        scCountStatement,     // of the top construct
        scPushFor,            // direction, line, name length
        scForName,            // the pushed FOR's name, its bytes
        scPopFor,
        scPushControl,        // kind; its skip is the skip mode's
        scPopControl,
        scSkipping,           // the new value, for this and the flags below
        scEndedAtEol,
        scBodyStarted,
        scUsesSeen,
        scVarSeen,
        scEndLine,
        scLoopExitKept,       // its number on the line
        scLoopExitRestored,
    };
    // Each change is its kind's byte and `valueBytes` bytes of its value,
    // written as a byte and a whole word: the next change writes over what
    // lies past this one. The same kind always has the same value bytes.
    // Nobody reads it while no one is told of the line starts (a batch run).
    static constexpr std::size_t kSessionLogWords = 8;
    static constexpr std::size_t kSessionLogBytes = kSessionLogWords * sizeof(std::uint64_t);
    void logSession(SessionChange change, std::uint64_t value = 0, std::size_t valueBytes = 0) {
        if (!sessionLogOn_) return;
        const std::size_t at = sessionLogEnd_;
        if (at + 1 + valueBytes > kSessionLogBytes) {
            sessionLogKnown_ = false;
            return;
        }
        std::uint8_t* bytes = sessionLogBytes() + at;
        bytes[0] = change;
        std::memcpy(bytes + 1, &value, sizeof value);
        sessionLogEnd_ = at + 1 + valueBytes;
    }
    std::uint8_t* sessionLogBytes() { return reinterpret_cast<std::uint8_t*>(sessionLog_.data()); }
    void setSkipping(bool on) {
        if (skipping_ == on) return;
        skipping_ = on;
        logSession(scSkipping, on, 1);
    }
    void setPrevEndedAtEol(bool on) {
        if (prevEndedAtEol_ == on) return;
        prevEndedAtEol_ = on;
        logSession(scEndedAtEol, on, 1);
    }
    void setBodyStarted(bool on) {
        if (bodyStarted_ == on) return;
        bodyStarted_ = on;
        logSession(scBodyStarted, on, 1);
    }
    void setEndLine(std::int16_t line) {
        if (endLine_ == line) return;
        endLine_ = line;
        logSession(scEndLine, static_cast<std::uint16_t>(line), 2);
    }

    // Expressions (compiler_expressions.cpp)
    bool checkToken(TokenSet set, ErrorCode code);
    void compileExpression(TokenSet follow);
    void compileSimpleExpression(TokenSet follow);
    void compileTerm(TokenSet follow);
    void compileFactor(TokenSet follow);
    void compileFunctionCall(TokenSet follow);
    void compileVariableOperand();
    void compileLinkChain();

    // Run control (run_control.cpp)
    void beginExecution();
    void endRun();
    void skipInstruction(const Instruction& instruction);
    void executeMarker(const Instruction& instruction);
    void pushControl(std::uint8_t kind);
    std::uint8_t popControl();
    void popControlExpecting(Opcode opening, ErrorCode missing);
    bool takeCondition(bool& condition);
    void jumpBack(std::int16_t line, std::int16_t marker);
    void askForEcho();
    void echoReadValue();

    // Executor (executor.cpp)
    void executeInstruction(const Instruction& instruction);
    void executeOperator(OperatorCode code);
    void executeArithmetic(OperatorCode code);
    void executeComparison(OperatorCode code);
    void executeWrite();
    void loadNodeField(int v, Opcode op);
    void loadFieldAt(Opcode op);
    void storeNodeField(NodeRef node, Opcode op, unsigned char c);
    void storeFieldThroughVariable(int v, Opcode op);
    void storeFieldAt(Opcode op);
    void storeLink(NodeRef owner, std::int32_t selector, NodeRef target);
    void newNode(int v);
    void newChild(int order);
    void disposeVariable(int v);
    void disposeAt();
    bool disposeRefused(NodeRef node);
    void makeVariablesDangling(NodeRef node, int except);
    NodeRef allocateNode();
    NodeRef allocateChild(NodeRef parent, std::int32_t selector);
    NodeRef placeAt(int slot);
    bool refusePointer(NodeRef pointer);
    std::string_view valueText(TypeTag tag, std::int32_t value, std::array<char, 12>& digits) const;

    // Operands: depth 0 is the top. A missing operand reads as tag 0 and value
    // 0, which every check refuses, so no code can read outside the stacks.
    TypeTag tagAt(int depth) const {
        return typeTop_ > depth ? static_cast<TypeTag>(typeStack_[static_cast<std::size_t>(typeTop_ - depth)])
                                : tagNone;
    }
    std::int32_t valueAt(int depth) const {
        return evalTop_ > depth ? evalStack_[static_cast<std::size_t>(evalTop_ - depth)] : 0;
    }
    void popOperands(int count);
    void pushTag(std::int16_t tag);
    void pushValue(std::int32_t value);
    void pushOperand(TypeTag tag, std::int32_t value) {
        pushTag(tag);
        pushValue(value);
    }
    // Replaces the top operand; the operand is there, its tag has been checked.
    void setTop(TypeTag tag, std::int32_t value);

    ProgramText& text_;
    VariableStore& store_;
    EventSlots& events_;
    RuntimeStorePort& runtime_;
    ProgramOutput& output_;
    ReadPort& read_;
    RandomGenerator& random_;
    LineObserver* lineObserver_ = nullptr;

    // Lexer
    ShortText<kLineTextLength> lineText_;  // the line being compiled, copied once
    bool lineFetched_ = false;             // lineText holds line lineNumber
    std::int16_t charPos_ = 1;             // 1-based position of the next character to read
    unsigned char curChar_ = ' ';          // the current character; 0 past the end of the line
    bool rawChars_ = false;                // inside quotes: no upper-casing
    std::int16_t tokenColumn_ = 1;         // position of the token's first character + 1
    std::int16_t lineNumber_ = 1;          // 1-based line being compiled
    bool errorFlag_ = false;               // the line's first error has been recorded
    TokenCode token_ = tkEndOfLine;
    std::int32_t numberValue_ = 0;                // 0..32767: the last integer literal
    ShortText<kLiteralLength> literalText_;       // the last character or string literal
    ShortText<kIdentLength> identText_;           // first 4 characters of the last word
    int stringCount_ = 1;                         // last StringTable slot used on this line, 1..100
    std::array<ShortText<kLiteralLength>, kStringSlotCount> stringTable_{};  // slots 1..100
    KeywordTable keywords_;
    std::array<TokenCode, 256> charTokenTable_{};  // token of each single character
    TokenCache tokenCache_;                        // the tokens of lines cut before
    TokenCache::Line* cachedLine_ = nullptr;       // this line's entry; none after an error
    std::size_t cachedIndex_ = 0;                  // tokens of the line delivered so far

    // Compiler
    CodeBuffer code_;
    std::array<ConstructEntry, kConstructCapacity + 1> constructStack_{};  // entries 1..21
    int constructTop_ = 0;                                                 // 0: empty
    ConstructEntry lastPopped_;                     // what popConstruct removed last
    std::array<ForEntry, kForCapacity> forStack_{};  // entries 0..15
    int forCount_ = 0;                               // 0..16
    std::vector<std::int16_t> forLines_;  // sorted: lines whose FOR initial assignment has run
    std::uint32_t forLinesChanges_ = 0;
    std::int16_t newForLine_ = 0;         // line the statement being compiled entered in forLines; 0: none
    bool usesSeen_ = false;
    bool varSeen_ = false;
    bool bodyStarted_ = false;
    bool prevEndedAtEol_ = false;         // the last statement ended at the end of its line
    std::int16_t endLine_ = 2;

    // The state a compile error sets back: as it was when the line was started.
    // The compiler's open constructs and FOR loops, every entry up to the tops:
    // entries popped since may have been overwritten by pushes, and counts
    // have grown.
    struct OpenConstructs {
        std::array<ConstructEntry, kConstructCapacity + 1> constructStack{};
        int constructTop = 0;
        std::array<ForEntry, kForCapacity> forStack{};
        int forCount = 0;
        bool bodyStarted = false;
    };
    void captureConstructs(OpenConstructs& out) const;
    void restoreConstructs(const OpenConstructs& saved);

    struct LineStart {
        OpenConstructs constructs;
        std::array<ControlEntry, kControlCapacity + 1> controlStack{};
        int controlTop = 0;
        bool skipping = false;
        bool prevEndedAtEol = false;
    };
    LineStart lineStart_;

    // The compile state a loop's jump back returns to: as it was right after
    // the compiler emitted the loop's closing marker. The compiler goes on to
    // the end of the statement, closing outer constructs too, but the executor
    // abandons everything after a marker that jumps; without this the loop's
    // line would be compiled again with those outer constructs gone. At most
    // one loop opens on a line, so a line's code closes at most 22.
    struct LoopExit {
        std::int16_t instruction = 0;  // index of the closing marker in the code buffer
        OpenConstructs constructs;
        std::int16_t endLine = 0;
    };
    static constexpr int kLoopExitCapacity = kConstructCapacity + 1;
    std::array<LoopExit, kLoopExitCapacity> loopExits_{};
    int loopExitCount_ = 0;  // loop exits recorded on this line

    // Executor
    std::array<ControlEntry, kControlCapacity + 1> controlStack_{};  // entries 1..20; entry 0 is (0, 0)
    int controlTop_ = 0;                                             // 0: empty
    // Equals the skip value of the control stack's top entry: a push records
    // it and a pop takes it back from the entry below.
    bool skipping_ = false;
    bool runActive_ = false;
    bool codeActive_ = false;
    std::int16_t failingColumn_ = 1;  // column of the instruction being executed
    std::uint64_t instructionsExecuted_ = 0;
    std::array<std::uint8_t, kLineVisitCount> lineVisits_{};         // starts of lines 0..1000 in this run
    bool lineVisitsClear_ = true;  // all of them 0: a start that clears them has nothing to do
    // A READ may have left a value for its echo: set when one starts (and
    // after a reset or a restore, not knowing), cleared once none can be.
    bool readStarted_ = true;
    std::array<std::int32_t, kEvalStackCapacity + 1> evalStack_{};   // entries 1..499
    int evalTop_ = 0;
    std::array<std::int16_t, kTypeStackCapacity + 1> typeStack_{};   // entries 1..500
    int typeTop_ = 0;

    // What changed in the state between lines since the timeline last took
    // it, and the end of its bytes; room past the last word for a change's
    // whole-word write and the zeros that end the last word.
    std::array<std::uint64_t, kSessionLogWords + 2> sessionLog_{};
    std::size_t sessionLogEnd_ = 0;
    bool sessionLogKnown_ = false;
    bool sessionLogOn_ = false;  // someone is told of the line starts, and the log is not paused
    // Loop exits kept before the log was last forgotten: restoring one of
    // those depends on more than the log names.
    int firstLoggedExit_ = 0;
};

}  // namespace vetlan
