// The statement compiler: one statement of the current line per call, as the
// run control asks for it.
//
//   compileStatement     prologue, the rules before BEGIN, dispatch, epilogue
//   statementTable       the first token of each statement and its compiler
//   assignment           v := e and the stores through ^. chains
//   structure            ; BEGIN END IF ELSE WHILE REPEAT UNTIL FOR
//   procedures           WRITE WRITELN READ READLN INC DEC NEW DISPOSE PUSH POP
//                        CREATE SHOW INL INR OUTL OUTR
//   declarations         VAR, a continued VAR list, USES VARS

#include "engine/interpreter.h"

namespace vetlan {

namespace {

// Statements that must be followed by ; unless the innermost open construct
// is an IF (the ; would close it, so ELSE could no longer follow).
constexpr TokenSet kSemicolonStatements = {
    tkUntil, tkWrite, tkWriteln, tkRead, tkReadln, tkInc, tkDec, tkNew, tkDispose, tkEnd, tkPush,
    tkPop, tkCreate, tkShow, tkInL, tkInR, tkOutL, tkOutR, tkVar, tkUses, tkIdentifier,
};

constexpr bool isLink(TokenCode token) { return token == tkLLink || token == tkRLink; }

struct StandardDeclaration {
    std::string_view label;
    CellType type;
};

// USES VARS: the eleven cells in order.
constexpr std::array<StandardDeclaration, VariableStore::kCellCount> kStandardVariables = {{
    {"I", CellType::Int}, {"J", CellType::Int}, {"K", CellType::Int},
    {"A", CellType::Char}, {"B", CellType::Char},
    {"L", CellType::Bool}, {"O", CellType::Bool},
    {"P", CellType::Ptr}, {"Q", CellType::Ptr}, {"R", CellType::Ptr}, {"S", CellType::Ptr},
}};

}  // namespace

// ---------------------------------------------------------------------------
// compileStatement

void Interpreter::compileStatement(TokenSet follow) {
    if (errorFlag_) return;
    newForLine_ = 0;
    // Constructs left open at the end of the previous line close here, before
    // this line's first statement, once they hold their statement.
    if (prevEndedAtEol_) closeFinished(2);
    TokenCode first = token_;
    if (!bodyStarted_ && !mayStartBeforeBody(first))
        compileError(ecMisBegin);
    else
        (this->*statementTable()[first])(follow);
    finishStatement(first);
}

// Before BEGIN only declarations may stand; a name continues a VAR list.
bool Interpreter::mayStartBeforeBody(TokenCode first) const {
    return first == tkBegin || first == tkVar || first == tkUses || (first == tkIdentifier && varSeen_);
}

void Interpreter::finishStatement(TokenCode first) {
    if (!errorFlag_ && kSemicolonStatements.contains(first) && topKind() != opIf) {
        if (token_ == tkSemicolon)
            compileEmptyStatement(kStatementFollow);
        else
            compileError(ecNoSemicolon);
    }
    closeFinished(1);
    setPrevEndedAtEol(token_ == tkEndOfLine);
    if (constructTop_ > 0) countStatement();
    forgetFailedForLine();
    if (errorFlag_) restoreLineStart();
}

const Interpreter::StatementTable& Interpreter::statementTable() {
    static constexpr StatementTable table = [] {
        struct Entry {
            TokenCode first;
            StatementCompiler compile;
        };
        // The first token of each statement and its compiler; any other token
        // cannot begin a statement.
        constexpr Entry entries[] = {
            {tkIdentifier, &Interpreter::compileIdentifierStatement},  // assignment, or a continued VAR list
            {tkSemicolon, &Interpreter::compileEmptyStatement},        // the empty statement
            {tkBegin, &Interpreter::compileBegin},                     // BEGIN
            {tkEnd, &Interpreter::compileEnd},                         // END, END.
            {tkIf, &Interpreter::compileIf},                           // IF e THEN
            {tkElse, &Interpreter::compileElse},                       // ELSE
            {tkWhile, &Interpreter::compileWhile},                     // WHILE e DO
            {tkRepeat, &Interpreter::compileRepeat},                   // REPEAT
            {tkUntil, &Interpreter::compileUntil},                     // UNTIL e
            {tkFor, &Interpreter::compileFor},                         // FOR v := e1 TO/DOWNTO e2 DO
            {tkWrite, &Interpreter::compileWrite},                     // WRITE(e, ...)
            {tkWriteln, &Interpreter::compileWriteln},                 // WRITELN [(e, ...)]
            {tkRead, &Interpreter::compileRead},                       // READ(v, ...)
            {tkReadln, &Interpreter::compileReadln},                   // READLN(v, ...)
            {tkInc, &Interpreter::compileIncDec},                      // INC(v)
            {tkDec, &Interpreter::compileIncDec},                      // DEC(v)
            {tkNew, &Interpreter::compileNew},                         // NEW(p), NEW(p^.l1^. ... ^.ln)
            {tkDispose, &Interpreter::compileDispose},                 // DISPOSE(p), DISPOSE(p^.l1 ...)
            {tkPush, &Interpreter::compilePushPop},                    // PUSH(v)
            {tkPop, &Interpreter::compilePushPop},                     // POP(v)
            {tkCreate, &Interpreter::compileCreate},                   // CREATE('text')
            {tkShow, &Interpreter::compileShow},                       // SHOW(p)
            {tkInL, &Interpreter::compileShow},                        // INL(p)
            {tkInR, &Interpreter::compileShow},                        // INR(p)
            {tkOutL, &Interpreter::compileOutLR},                      // OUTL(p, b)
            {tkOutR, &Interpreter::compileOutLR},                      // OUTR(p, b)
            {tkVar, &Interpreter::compileVar},                         // VAR names : type
            {tkUses, &Interpreter::compileUses},                       // USES VARS
        };
        StatementTable built{};
        built.fill(&Interpreter::compileBadStatement);
        for (const Entry& entry : entries) built[entry.first] = entry.compile;
        return built;
    }();
    return table;
}

// The current token must be `wanted`; it is consumed.
bool Interpreter::expect(TokenCode wanted, ErrorCode missing) {
    if (errorFlag_ || !expectToken(wanted, missing)) return false;
    nextToken();
    return !errorFlag_;
}

// The current token must name a declared variable; 0 after an error. The name
// is not consumed.
int Interpreter::requireVariable() {
    if (errorFlag_) return 0;
    if (token_ != tkIdentifier) {
        compileError(ecNoVar);
        return 0;
    }
    int v = lookupVariable(identText_.view());
    if (v == 0) compileError(ecUnknownIdent);
    return v;
}

int Interpreter::requireVariableOfType(CellType type, ErrorCode wrongType) {
    int v = requireVariable();
    if (v != 0 && store_.cellType(v) != type) {
        compileError(wrongType);
        return 0;
    }
    return v;
}

// The statement word, its "(" and a variable of `type`: the variable's index
// with the token after it current, or 0 after a compile error.
int Interpreter::openWithVariable(CellType type, ErrorCode wrongType) {
    nextToken();
    if (!expect(tkLeftParen, ecNoLParen)) return 0;
    int v = requireVariableOfType(type, wrongType);
    if (v != 0) nextToken();
    return v;
}

void Interpreter::compileBadStatement(TokenSet) { compileError(ecBadStatement); }

// ---------------------------------------------------------------------------
// Assignment

void Interpreter::compileIdentifierStatement(TokenSet follow) {
    if (bodyStarted_)
        compileAssignment(follow);
    else
        compileDeclarationGroup();
}

// v := e | v^.field := e | v^.link^. ... ^.field := e
void Interpreter::compileAssignment(TokenSet follow) {
    int v = lookupVariable(identText_.view());
    if (v == 0) {
        compileError(ecUnknownIdent);
        return;
    }
    nextToken();
    Opcode store = opStoreVar;
    if (token_ == tkFieldSelect) {
        if (store_.cellType(v) != CellType::Ptr) {
            compileError(ecTypeMismatch);
            return;
        }
        nextToken();
        store = compileFieldTarget(v);
        if (errorFlag_) return;
    }
    if (!expect(tkBecomes, ecNoBecomes)) return;
    compileExpression(follow);
    emit(store, v);
}

// field | link | link^. ... ^.link | link^. ... ^.field after v^.: emits what
// the store needs below the value and returns the store instruction.
Opcode Interpreter::compileFieldTarget(int v) {
    switch (token_) {
    case tkInfo: nextToken(); return opStoreInfo;
    case tkLTag: nextToken(); return opStoreLTag;
    case tkRTag: nextToken(); return opStoreRTag;
    case tkLLink:
    case tkRLink: break;
    default: compileError(ecNoField); return Opcode{};
    }
    emitSelector(token_);
    nextToken();
    if (token_ != tkFieldSelect) return opStoreVarLink;
    emit(opLoadVarLink, v);
    while (!errorFlag_) {
        nextToken();  // past ^.
        switch (token_) {
        case tkInfo: nextToken(); return opStoreInfoAt;
        case tkLTag: nextToken(); return opStoreLTagAt;
        case tkRTag: nextToken(); return opStoreRTagAt;
        case tkLLink:
        case tkRLink:
            emitSelector(token_);
            nextToken();
            if (token_ != tkFieldSelect) return opStoreLinkAt;
            emit(opFollowLink, v);
            break;
        default: compileError(ecNoField); return Opcode{};
        }
    }
    return Opcode{};
}

// ---------------------------------------------------------------------------
// Structure

// ;
void Interpreter::compileEmptyStatement(TokenSet) {
    nextToken();
    closeAll();
}

// BEGIN
void Interpreter::compileBegin(TokenSet) {
    setBodyStarted(true);
    openConstruct(opBegin);
}

// END | END.
void Interpreter::compileEnd(TokenSet) {
    nextToken();
    closeAll();
    if (popConstruct() != opBegin) {
        compileError(ecBeginExpected);
        return;
    }
    emit(opEnd, 0);
    closeAll();
    if (errorFlag_ || constructTop_ != 0) return;
    // The program's final END: a following full stop ends the run after this line.
    setBodyStarted(false);
    if (token_ == tkPeriod) {
        token_ = tkSemicolon;
        setEndLine(lineNumber_);
    }
}

// IF expression THEN statement
void Interpreter::compileIf(TokenSet follow) {
    nextToken();
    compileExpression(follow + tkThen);
    if (errorFlag_) return;
    if (!expectToken(tkThen, ecNoThen)) return;
    openConstruct(opIf);
}

// ELSE statement: takes the IF whose one statement has just ended.
void Interpreter::compileElse(TokenSet) {
    if (popConstruct() != opIf || lastPopped_.count > 2) {
        compileError(ecNoIfForElse);
        return;
    }
    openConstruct(opElse);
}

// WHILE expression DO statement, first on its line
void Interpreter::compileWhile(TokenSet follow) {
    nextToken();
    if (!atLineStart()) {
        compileError(ecWhileNotFirst);
        return;
    }
    compileExpression(follow + tkDo);
    if (errorFlag_) return;
    if (!expectToken(tkDo, ecNoDo)) return;
    openConstruct(opWhile);
}

// REPEAT, first on its line
void Interpreter::compileRepeat(TokenSet) {
    if (!atLineStart()) {
        compileError(ecRepeatNotFirst);
        return;
    }
    openConstruct(opRepeat);
}

// UNTIL expression
void Interpreter::compileUntil(TokenSet follow) {
    nextToken();
    compileExpression(follow);
    if (popConstruct() != opRepeat) {
        compileError(ecNoRepeat);
        return;
    }
    emit(opUntil, lastPopped_.line);
    recordLoopExit();
}

// FOR variable := expression (TO | DOWNTO) expression DO statement, first on
// its line. The initial assignment runs only on the line's first visit; the
// limit is tested at every visit, and the step comes with the loop's end marker.
void Interpreter::compileFor(TokenSet follow) {
    nextToken();
    if (!atLineStart()) {
        compileError(ecWhileNotFirst);
        return;
    }
    bool firstVisit = addForLine(lineNumber_);
    if (firstVisit) newForLine_ = lineNumber_;
    ShortText<kIdentLength> name = identText_;
    std::int16_t initialStart = code_.codeCount;
    if (!expectToken(tkIdentifier, ecNoForVar)) return;
    int v = requireVariableOfType(CellType::Int, ecNoIntVar);
    if (v == 0) return;
    nextToken();
    if (!expect(tkBecomes, ecNoBecomes)) return;
    compileExpression(follow + tkTo + tkDownto);
    emit(opStoreVar, v);
    if (errorFlag_) return;
    TokenCode direction = token_;
    if (direction != tkTo && direction != tkDownto) {
        compileError(ecNoDo);
        return;
    }
    nextToken();
    if (!firstVisit) code_.codeCount = initialStart;
    compileExpression(follow + tkDo);
    emit(opLoadVar, v);
    emitOperator(direction == tkTo ? ocGreaterEqual : ocLessEqual);
    pushFor(name.view(), direction);
    if (errorFlag_) return;
    if (!expectToken(tkDo, ecNoDo)) return;
    openConstruct(opFor);
}

// ---------------------------------------------------------------------------
// Standard procedures

// WRITE ( expression { , expression } )
void Interpreter::compileWrite(TokenSet follow) {
    nextToken();
    if (!expectToken(tkLeftParen, ecNoLParen)) return;
    compileWriteArguments(follow);
}

// WRITELN [ ( expression { , expression } ) ]
void Interpreter::compileWriteln(TokenSet follow) {
    nextToken();
    if (token_ == tkLeftParen) compileWriteArguments(follow);
    emitOperator(ocWriteLine);
}

// The list after its ( : each value written as soon as it is computed.
void Interpreter::compileWriteArguments(TokenSet follow) {
    do {
        nextToken();
        compileExpression(follow + tkRightParen + tkComma);
        emitOperator(ocWrite);
    } while (!errorFlag_ && token_ == tkComma);
    expect(tkRightParen, ecNoRParen);
}

// READ ( variable { , variable } )
void Interpreter::compileRead(TokenSet) {
    nextToken();
    if (!expectToken(tkLeftParen, ecNoLParen)) return;
    compileReadVariables();
}

// READLN ( variable { , variable } )
void Interpreter::compileReadln(TokenSet) {
    compileRead(kStatementFollow);
    emitOperator(ocWriteLine);
}

// The list after its ( : pointers cannot be read.
void Interpreter::compileReadVariables() {
    do {
        nextToken();
        int v = requireVariable();
        if (v == 0) return;
        if (store_.cellType(v) == CellType::Ptr) {
            compileError(ecDisablePtr);
            return;
        }
        emit(opRead, v);
        nextToken();
    } while (!errorFlag_ && token_ == tkComma);
    expect(tkRightParen, ecNoRParen);
}

// INC ( variable ) | DEC ( variable ), the variable an INTEGER
void Interpreter::compileIncDec(TokenSet) {
    OperatorCode step = token_ == tkInc ? ocAdd : ocSubtract;
    int v = openWithVariable(CellType::Int, ecNoIntVar);
    if (v == 0) return;
    emit(opLoadVar, v);
    emitConstant(tagInteger, 1);
    emitOperator(step);
    emit(opStoreVar, v);
    expect(tkRightParen, ecNoRParen);
}

// NEW ( pointer ) | NEW ( pointer ^. link { ^. link } ): a new node for the
// pointer variable, or for the last link of the chain. Anything but a name
// after the ( is refused with 51, as DISPOSE refuses it.
void Interpreter::compileNew(TokenSet) {
    int p = openWithVariable(CellType::Ptr, ecNoPtrVar);
    if (p == 0) return;
    if (token_ != tkFieldSelect) {
        emit(opNew, p);
        expect(tkRightParen, ecNoRParen);
        return;
    }
    nextToken();
    if (!isLink(token_)) {
        compileError(ecNoField);
        return;
    }
    emitSelector(token_);
    nextToken();
    // One link: the pointer itself goes above the selector. More links: the
    // chain is followed down to the node that gets the new child, and the last
    // selector stays on top.
    emit(token_ == tkFieldSelect ? opLoadVarLink : opLoadVarPtr, p);
    int depth = 1;
    while (!errorFlag_ && token_ == tkFieldSelect) {
        nextToken();
        if (!isLink(token_)) {
            compileError(ecNoPtrVar);
            return;
        }
        emitSelector(token_);
        emit(opFollowLink, 0);
        nextToken();
        ++depth;
        if (!errorFlag_ && token_ == tkRightParen && depth > 1) --code_.codeCount;
    }
    emit(opNewAt, depth == 1 ? 1 : 0);
    expect(tkRightParen, ecNoRParen);
}

// DISPOSE ( pointer ) | DISPOSE ( pointer ^. link { ^. link } )
void Interpreter::compileDispose(TokenSet) {
    int p = openWithVariable(CellType::Ptr, ecNoPtrVar);
    if (p == 0) return;
    if (token_ == tkFieldSelect) {
        nextToken();
        emit(opPushType, tagInteger);
        if (!isLink(token_)) {
            compileError(ecNoField);
            return;
        }
        emit(opPushConst, token_ == tkLLink ? kLLinkSelector : kRLinkSelector);
        nextToken();
        emit(opLoadVarLink, p);
        while (!errorFlag_ && token_ == tkFieldSelect) {
            nextToken();
            if (!isLink(token_)) {
                compileError(ecNoPtrVar);
                return;
            }
            emitSelector(token_);
            emit(opFollowLink, 0);
            nextToken();
        }
        emit(opDisposeAt, 0);
    } else {
        emit(opDispose, p);
    }
    expect(tkRightParen, ecNoRParen);
}

// PUSH ( variable ) | POP ( variable ), of any type
void Interpreter::compilePushPop(TokenSet) {
    Opcode op = token_ == tkPush ? opPush : opPop;
    nextToken();
    if (!expect(tkLeftParen, ecNoLParen)) return;
    int v = requireVariable();
    if (v == 0) return;
    nextToken();
    emit(op, v);
    expect(tkRightParen, ecNoRParen);
}

// CREATE ( string | character )
void Interpreter::compileCreate(TokenSet) {
    nextToken();
    if (!expect(tkLeftParen, ecNoLParen)) return;
    if (token_ == tkStringLit)
        emitConstant(tagString, stringCount_);
    else if (token_ == tkCharLit)
        emitConstant(tagChar, static_cast<unsigned char>(literalText_[0]));
    else {
        compileError(ecMisStr);
        return;
    }
    nextToken();
    emitOperator(ocCreate);
    expect(tkRightParen, ecNoRParen);
}

// SHOW ( pointer ) | INL ( pointer ) | INR ( pointer )
void Interpreter::compileShow(TokenSet) {
    Opcode op = token_ == tkShow ? opShow : token_ == tkInL ? opInL : opInR;
    int p = openWithVariable(CellType::Ptr, ecNoPtrVar);
    if (p == 0) return;
    emit(op, p);
    expect(tkRightParen, ecNoRParen);
}

// OUTL ( pointer , boolean ) | OUTR ( pointer , boolean ): the boolean
// variable's index travels on the stack.
void Interpreter::compileOutLR(TokenSet) {
    Opcode op = token_ == tkOutL ? opOutL : opOutR;
    int p = openWithVariable(CellType::Ptr, ecNoPtrVar);
    if (p == 0) return;
    if (!expect(tkComma, ecNoComma)) return;
    int b = requireVariableOfType(CellType::Bool, ecNoBoolVar);
    if (b == 0) return;
    nextToken();
    emitConstant(tagInteger, b);
    emit(op, p);
    expect(tkRightParen, ecNoRParen);
}

// ---------------------------------------------------------------------------
// Declarations

// VAR name { , name } : type, before BEGIN
void Interpreter::compileVar(TokenSet) {
    nextToken();
    if (bodyStarted_) {
        compileError(ecOnlyStart);
        return;
    }
    compileDeclarationGroup();
}

// name { , name } : type, from the current token. A group that fails before
// its type is read is undone, names included; a missing type leaves the names
// declared without a type.
void Interpreter::compileDeclarationGroup() {
    const std::int16_t groupStart = store_.varCount();
    std::int16_t next = groupStart;
    int lastNamed = 0;
    for (;;) {
        if (next > VariableStore::kCellCount) {
            compileError(ecTooManyVars);
            break;
        }
        if (token_ != tkIdentifier) {
            compileError(ecNoIdent);
            break;
        }
        if (labelInUse(identText_.view())) {
            compileError(ecExist);
            break;
        }
        if (!varSeen_) logSession(scVarSeen, 1, 1);
        varSeen_ = true;
        store_.setCellLabel(next, identText_.view());
        lastNamed = next;
        nextToken();
        TokenCode separator = token_;
        store_.setVarCount(++next);
        if (separator != tkColon && separator != tkComma) {
            compileError(ecNoColon);
            break;
        }
        nextToken();
        if (separator == tkColon || errorFlag_) break;
    }
    if (errorFlag_) {
        for (int cell = groupStart; cell <= lastNamed; ++cell) store_.setCellLabel(cell, {});
        store_.setVarCount(groupStart);
        return;
    }
    CellType type = CellType::None;
    switch (token_) {
    case tkInteger: type = CellType::Int; break;
    case tkChar: type = CellType::Char; break;
    case tkBoolean: type = CellType::Bool; break;
    case tkPtr: type = CellType::Ptr; break;
    default: compileError(ecNoType); return;
    }
    for (int cell = groupStart; cell < next; ++cell) store_.declareCell(cell, type);
    nextToken();
}

bool Interpreter::labelInUse(std::string_view name) const {
    return store_.cellNamed(name, VariableStore::kCellCount) != 0;
}

// USES VARS, once, before any VAR and before BEGIN
void Interpreter::compileUses(TokenSet) {
    nextToken();
    if (varSeen_ || bodyStarted_ || usesSeen_) {
        compileError(ecOnlyStart);
        return;
    }
    if (!expectToken(tkIdentifier, ecNoIdent)) return;
    if (identText_.view() != "VARS") {
        compileError(ecUnknownIdent);
        return;
    }
    if (!usesSeen_) logSession(scUsesSeen, 1, 1);
    usesSeen_ = true;
    for (int cell = 1; cell <= VariableStore::kCellCount; ++cell) {
        const StandardDeclaration& standard = kStandardVariables[static_cast<std::size_t>(cell - 1)];
        store_.setCellLabel(cell, standard.label);
        store_.declareCell(cell, standard.type);
    }
    store_.setVarCount(VariableStore::kCellCount + 1);
    nextToken();
}

}  // namespace vetlan
