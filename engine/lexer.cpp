// The lexer: one program line at a time, read once from the editor at its first
// character and cut into tokens for the compiler. The end of the line is itself
// a token, delivered again at every call. The tokens of a line are kept in the
// token cache, so a line compiled again with the same text is not scanned again.

#include "engine/interpreter.h"

namespace vetlan {

namespace {

constexpr bool isLetter(unsigned char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
constexpr bool isWordChar(unsigned char c) { return isLetter(c) || isDigit(c); }

// Plain ASCII upper-casing: the letters of code page 866 keep their case.
constexpr unsigned char upcase(unsigned char c) {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

}  // namespace

void Interpreter::buildCharTokenTable() {
    charTokenTable_.fill(tkInvalid);
    charTokenTable_[0] = tkEndOfLine;
    for (const TokenInfo& info : kTokenTable)
        if (info.kind == TokenKind::symbol && info.spelling.size() == 1)
            charTokenTable_[static_cast<unsigned char>(info.spelling[0])] = info.code;
}

void Interpreter::buildKeywordTable() {
    for (const TokenInfo& info : kTokenTable)
        if (info.kind == TokenKind::keyword) keywords_.addKeyword(info.spelling, info.code);
    keywords_.sortKeywords();
}

// The line is copied from the editor at its first character; its entry in the
// token cache is taken then, emptied when the text has changed.
void Interpreter::fetchLine() {
    lineText_.assign(text_.getLine(lineNumber_));
    lineFetched_ = true;
    cachedLine_ = &tokenCache_.line(lineNumber_, lineText_.view());
    cachedIndex_ = 0;
}

void Interpreter::readChar() {
    if (errorFlag_) return;
    if (!lineFetched_) fetchLine();
    if (static_cast<std::size_t>(charPos_) > lineText_.size()) {
        curChar_ = 0;
        return;
    }
    auto c = static_cast<unsigned char>(lineText_[static_cast<std::size_t>(charPos_ - 1)]);
    ++charPos_;
    curChar_ = rawChars_ ? c : upcase(c);
}

// The k-th token of a line is the k-th the line's cache entry holds, when it
// holds one; else the lexer cuts it from the text and the entry keeps it.
void Interpreter::nextToken() {
    if (errorFlag_) return;
    if (!lineFetched_) fetchLine();
    if (replayToken()) return;
    TokenCache::Lexeme lexeme = scanToken();
    if (cachedLine_ != nullptr) keepToken(lexeme);
}

TokenCache::Lexeme Interpreter::scanToken() {
    for (;;) {
        while (curChar_ == ' ' && !errorFlag_) readChar();
        tokenColumn_ = charPos_;
        if (curChar_ != '{') break;
        // A comment is invisible: skip it and start over.
        if (!skipComment()) return TokenCache::Lexeme::symbol;
    }
    if (isLetter(curChar_)) {
        scanWord();
        return TokenCache::Lexeme::word;
    }
    if (isDigit(curChar_)) {
        scanNumber();
        return TokenCache::Lexeme::number;
    }
    if (curChar_ == ':' || curChar_ == '<' || curChar_ == '>' || curChar_ == '^') {
        scanSymbol();
        return TokenCache::Lexeme::symbol;
    }
    if (curChar_ == '\'') {
        scanQuotedLiteral();
        return token_ == tkCharLit ? TokenCache::Lexeme::charLiteral : TokenCache::Lexeme::stringLiteral;
    }
    token_ = charTokenTable_[curChar_];
    readChar();
    return TokenCache::Lexeme::symbol;
}

// Called right after the lexer cut the next token of the line, which is the
// first the entry does not hold. A token that raised an error is not kept,
// and none after it: the lexer raises the error again at the next start.
void Interpreter::keepToken(TokenCache::Lexeme lexeme) {
    TokenCache::Line& line = *cachedLine_;
    if (errorFlag_ || cachedIndex_ != line.tokens.size() || line.tokens.size() == TokenCache::kTokenLimit) {
        cachedLine_ = nullptr;
        return;
    }
    TokenCache::Token kept;
    kept.code = token_;
    kept.lexeme = lexeme;
    kept.nextChar = curChar_;
    kept.column = tokenColumn_;
    kept.nextPos = charPos_;
    if (lexeme == TokenCache::Lexeme::word) kept.ident = identText_;
    if (lexeme == TokenCache::Lexeme::number) kept.number = numberValue_;
    if (lexeme == TokenCache::Lexeme::charLiteral || lexeme == TokenCache::Lexeme::stringLiteral) {
        kept.literalStart = static_cast<std::uint16_t>(line.literals.size());
        kept.literalLength = static_cast<std::uint16_t>(literalText_.size());
        line.literals.append(literalText_.view());
    }
    line.tokens.push_back(kept);
    ++cachedIndex_;
}

// Sets what the lexer would set cutting the token again. A string literal
// takes its slot as the lexer does; when the slots are used up the lexer cuts
// it, so that it raises the error, and the line goes on without the entry.
bool Interpreter::replayToken() {
    if (cachedLine_ == nullptr || cachedIndex_ >= cachedLine_->tokens.size()) return false;
    const TokenCache::Token& kept = cachedLine_->tokens[cachedIndex_];
    if (kept.lexeme == TokenCache::Lexeme::stringLiteral && stringCount_ == kStringSlotCount) {
        cachedLine_ = nullptr;
        return false;
    }
    ++cachedIndex_;
    token_ = kept.code;
    tokenColumn_ = kept.column;
    charPos_ = kept.nextPos;
    curChar_ = kept.nextChar;
    switch (kept.lexeme) {
    case TokenCache::Lexeme::word: identText_ = kept.ident; break;
    case TokenCache::Lexeme::number: numberValue_ = kept.number; break;
    case TokenCache::Lexeme::charLiteral: literalText_.assign(cachedLine_->literal(kept)); break;
    case TokenCache::Lexeme::stringLiteral:
        literalText_.assign(cachedLine_->literal(kept));
        ++stringCount_;
        stringTable_[static_cast<std::size_t>(stringCount_ - 1)] = literalText_;
        break;
    case TokenCache::Lexeme::symbol: break;
    }
    return true;
}

// Only the first 7 characters of a word count, and only its first 4 tell
// identifiers apart: WRITELNX is WRITELN, COUNT and COUNTER are one name.
void Interpreter::scanWord() {
    ShortText<kWordLength> word;
    while (isWordChar(curChar_) && !errorFlag_) {
        word.append(static_cast<char>(curChar_));
        readChar();
    }
    identText_.assign(word.view());
    int index = keywords_.findKeyword(word.view());
    token_ = index != 0 ? keywords_.entry(index).code : tkIdentifier;
}

// Digits are taken while the value is below 32767; a literal above that keeps
// 32767 and is an error. There are no signs: a minus is an operator.
void Interpreter::scanNumber() {
    token_ = tkIntegerLit;
    numberValue_ = 0;
    bool digitsDropped = false;
    while (isDigit(curChar_) && !errorFlag_) {
        if (numberValue_ < kMaxNumber)
            numberValue_ = numberValue_ * 10 + (curChar_ - '0');
        else
            digitsDropped = true;
        readChar();
    }
    if (numberValue_ > kMaxNumber || digitsDropped) {
        numberValue_ = kMaxNumber;
        compileError(ecLargeNumber);
    }
}

// : := < <= <> > >= ^. ; a second character that does not belong to the
// symbol stays the current character.
void Interpreter::scanSymbol() {
    unsigned char first = curChar_;
    readChar();
    auto take = [this](TokenCode code) {
        token_ = code;
        readChar();
    };
    switch (first) {
    case ':':
        if (curChar_ == '=') take(tkBecomes); else token_ = tkColon;
        break;
    case '>':
        if (curChar_ == '=') take(tkGreaterEqual); else token_ = tkGreater;
        break;
    case '<':
        if (curChar_ == '=') take(tkLessEqual);
        else if (curChar_ == '>') take(tkNotEqual);
        else token_ = tkLess;
        break;
    default:  // '^'
        if (curChar_ == '.') take(tkFieldSelect); else token_ = tkInvalid;
        break;
    }
}

// 'c' is a character literal and ''' the apostrophe itself; two or more
// characters make a string literal, stored in the next StringTable slot. There
// is no doubled-apostrophe escape and no empty string. The characters keep
// their case.
void Interpreter::scanQuotedLiteral() {
    rawChars_ = true;
    readChar();
    token_ = tkCharLit;
    literalText_.assign(std::string_view(reinterpret_cast<const char*>(&curChar_), 1));
    readChar();
    if (curChar_ == '\'') {
        rawChars_ = false;
        readChar();
        return;
    }
    token_ = tkStringLit;
    while (curChar_ != '\'' && curChar_ != 0 && !errorFlag_) {
        literalText_.append(static_cast<char>(curChar_));  // beyond 255 characters: dropped
        readChar();
    }
    if (stringCount_ == kStringSlotCount)
        compileError(ecTooManyStr);
    else
        ++stringCount_;
    stringTable_[static_cast<std::size_t>(stringCount_ - 1)] = literalText_;
    rawChars_ = false;
    if (curChar_ != '\'') {
        compileError(ecLargeStr);
        return;
    }
    readChar();
}

// { ... } on one line; comments do not nest. False when the line ends first.
bool Interpreter::skipComment() {
    while (curChar_ != '}' && curChar_ != 0 && !errorFlag_) readChar();
    if (curChar_ != '}') {
        compileError(ecLargeComm);
        return false;
    }
    readChar();
    return true;
}

}  // namespace vetlan
