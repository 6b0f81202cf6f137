// Expressions, compiled into postfix code with follow sets: each level hands
// down the tokens that may legally follow an operand, and an operand followed
// by anything else is an error. No types are checked here; the executor checks
// the tags when the code runs.

#include "engine/interpreter.h"

namespace vetlan {

namespace {

constexpr TokenSet kRelOps = {tkEqual, tkGreater, tkLess, tkNotEqual, tkLessEqual, tkGreaterEqual};
constexpr TokenSet kAddingOps = {tkPlus, tkMinus, tkOr};
constexpr TokenSet kSignOps = {tkPlus, tkMinus, tkNot};
constexpr TokenSet kMultiplyingOps = {tkTimes, tkDiv, tkMod, tkAnd};
constexpr TokenSet kFactorStart = {
    tkLeftParen, tkNil,   tkTrue,   tkFalse, tkAbs,        tkOdd,        tkRandom,   tkSqr,      tkSucc, tkPred,
    tkUpcase,    tkDncase, tkChr,   tkOrd,   tkEmpty,      tkIdentifier, tkIntegerLit, tkCharLit, tkStringLit,
};
constexpr TokenSet kBuiltInFunctions = {
    tkAbs, tkOdd, tkRandom, tkSqr, tkSucc, tkPred, tkUpcase, tkDncase, tkChr, tkOrd, tkEmpty,
};

}  // namespace

bool Interpreter::checkToken(TokenSet set, ErrorCode code) {
    if (errorFlag_) return false;
    if (set.contains(token_)) return true;
    compileError(code);
    return false;
}

// expression = simple [ relop simple ]: at most one comparison.
void Interpreter::compileExpression(TokenSet follow) {
    compileSimpleExpression(follow + kRelOps);
    if (errorFlag_ || !kRelOps.contains(token_)) return;
    TokenCode relation = token_;
    nextToken();
    compileSimpleExpression(follow);
    emitOperator(operatorForToken(relation));
}

// simple = [ + | - | NOT ] term { addop term }. The sign or NOT applies to the
// whole first term: -A*B is -(A*B), NOT L AND O is NOT (L AND O).
void Interpreter::compileSimpleExpression(TokenSet follow) {
    TokenSet termFollow = follow + kAddingOps;
    if (kSignOps.contains(token_)) {
        TokenCode sign = token_;
        nextToken();
        compileTerm(termFollow);
        if (sign == tkMinus) emitOperator(ocNegate);
        if (sign == tkNot) emitOperator(ocNot);
    } else {
        compileTerm(termFollow);
    }
    while (!errorFlag_ && kAddingOps.contains(token_)) {
        TokenCode op = token_;
        nextToken();
        compileTerm(termFollow);
        emitOperator(operatorForToken(op));
    }
}

// term = factor { mulop factor }
void Interpreter::compileTerm(TokenSet follow) {
    TokenSet factorFollow = follow + kMultiplyingOps;
    compileFactor(factorFollow);
    while (!errorFlag_ && kMultiplyingOps.contains(token_)) {
        TokenCode op = token_;
        nextToken();
        compileFactor(factorFollow);
        emitOperator(operatorForToken(op));
    }
}

// factor = literal | TRUE | FALSE | NIL | ( expression ) | function call
//        | variable [ ^. field chain ]
void Interpreter::compileFactor(TokenSet follow) {
    if (!checkToken(kFactorStart, ecBadAtBeginExpr)) return;
    switch (token_) {
    case tkIntegerLit: emitConstant(tagInteger, numberValue_); nextToken(); break;
    case tkCharLit: emitConstant(tagChar, static_cast<unsigned char>(literalText_[0])); nextToken(); break;
    case tkTrue: emitConstant(tagBoolean, 1); nextToken(); break;
    case tkFalse: emitConstant(tagBoolean, 0); nextToken(); break;
    case tkNil: emitConstant(tagPointer, 0); nextToken(); break;
    case tkStringLit: emitConstant(tagString, stringCount_); nextToken(); break;
    case tkLeftParen:
        nextToken();
        compileExpression(follow + tkRightParen);
        if (!expect(tkRightParen, ecNoRParen)) return;
        break;
    case tkIdentifier: compileVariableOperand(); break;
    default:
        if (kBuiltInFunctions.contains(token_)) compileFunctionCall(follow);
        break;
    }
    checkToken(follow, ecBadAfterFactor);
}

// f ( expression ) | EMPTY
void Interpreter::compileFunctionCall(TokenSet follow) {
    TokenCode function = token_;
    nextToken();
    if (function != tkEmpty) {
        if (!expect(tkLeftParen, ecNoLParen)) return;
        compileExpression(follow + tkRightParen);
        if (!expect(tkRightParen, ecNoRParen)) return;
    }
    emitOperator(operatorForToken(function));
}

// v | v^.INFO | v^.LTAG | v^.RTAG | v^.link [ ^. chain ]
void Interpreter::compileVariableOperand() {
    int v = lookupVariable(identText_.view());
    if (v == 0) {
        compileError(ecUnknownIdent);
        return;
    }
    nextToken();
    if (token_ != tkFieldSelect) {
        emit(opLoadVar, v);
        return;
    }
    if (store_.cellType(v) != CellType::Ptr) {
        compileError(ecTypeMismatch);
        return;
    }
    nextToken();
    switch (token_) {
    case tkInfo: nextToken(); emit(opLoadInfo, v); break;
    case tkLTag: nextToken(); emit(opLoadLTag, v); break;
    case tkRTag: nextToken(); emit(opLoadRTag, v); break;
    case tkLLink:
    case tkRLink:
        emitSelector(token_);
        nextToken();
        emit(opLoadVarLink, v);
        compileLinkChain();
        break;
    default: compileError(ecNoField); break;
    }
}

// { ^. link } [ ^. field ] after v^.link: each link followed from the node the
// chain has reached so far.
void Interpreter::compileLinkChain() {
    while (!errorFlag_ && token_ == tkFieldSelect) {
        nextToken();
        switch (token_) {
        case tkLLink:
        case tkRLink:
            emitSelector(token_);
            emit(opFollowLink, 0);
            nextToken();
            break;
        case tkInfo: nextToken(); emit(opLoadInfoAt, 0); return;
        case tkLTag: emit(opLoadLTagAt, 0); nextToken(); return;
        case tkRTag: emit(opLoadRTagAt, 0); nextToken(); return;
        default: compileError(ecNoField); return;
        }
    }
}

}  // namespace vetlan
