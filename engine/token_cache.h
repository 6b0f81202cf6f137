#pragma once
// The tokens the lexer cut from program lines, kept per line so that a loop's
// lines, which a run compiles again at every round, are not scanned again.
// The tokens of a line depend on its text alone (every line starts the lexer
// afresh), so an entry holds the text it was cut from and is emptied when the
// line's text is not that text any more. Only tokens that raised no error are
// kept: an error always comes from the lexer itself.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/short_text.h"
#include "engine/token_code.h"

namespace vetlan {

class TokenCache {
public:
    static constexpr std::size_t kLineTextLength = 255;
    static constexpr std::size_t kIdentLength = 4;
    // Lines kept at once; a line shares its entry with the lines a multiple of
    // this apart, so a loop body of up to this many lines is kept whole.
    static constexpr int kLineCount = 64;
    // Tokens kept of one line: a line of 255 characters has fewer, but the end
    // of the line is delivered again at every call.
    static constexpr std::size_t kTokenLimit = 512;

    // Which scanner made a token, and so which lexer fields it set.
    enum class Lexeme : std::uint8_t { symbol, word, number, charLiteral, stringLiteral };

    // A token and the lexer's state right after it.
    struct Token {
        TokenCode code = tkEndOfLine;
        Lexeme lexeme = Lexeme::symbol;
        unsigned char nextChar = 0;   // the current character after the token
        std::int16_t column = 1;      // tokenColumn
        std::int16_t nextPos = 1;     // charPos after the token
        std::int32_t number = 0;      // an integer literal's value
        ShortText<kIdentLength> ident;  // a word's identText
        std::uint16_t literalStart = 0;  // a literal's text in the line's literal bytes
        std::uint16_t literalLength = 0;
    };

    struct Line {
        bool filled = false;
        ShortText<kLineTextLength> text;
        std::vector<Token> tokens;
        std::string literals;  // the texts of the line's literals, one after another

        std::string_view literal(const Token& token) const {
            return std::string_view(literals).substr(token.literalStart, token.literalLength);
        }
    };

    TokenCache() : lines_(kLineCount) {}

    // The entry of line `number`, emptied first unless it was cut from `text`.
    Line& line(std::int16_t number, std::string_view text) {
        Line& entry = lines_[static_cast<std::size_t>(static_cast<std::uint16_t>(number)) % kLineCount];
        if (!entry.filled || entry.text.view() != text) {
            entry.filled = true;
            entry.text.assign(text);
            entry.tokens.clear();
            entry.literals.clear();
        }
        return entry;
    }

private:
    std::vector<Line> lines_;
};

}  // namespace vetlan
