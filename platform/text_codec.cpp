/*
 * Converts text between UTF-8 and code page 866 and checks UTF-8 for well-formedness. Going in,
 * each character is decoded and then looked up in the header's table; going out, each byte is
 * mapped through the same table and encoded again. The decoder is shared by the converter, which
 * tolerates bad input, and the validator, which rejects it. No state is kept between calls.
 */
#include "platform/text_codec.h"

#include <cstdint>
#include <cstring>

namespace vetlan {

char32_t cp866ToUnicode(std::uint8_t byte) {
    return byte < 0x80 ? char32_t{byte} : char32_t{kCp866Upper[byte - 0x80]};
}

namespace {

// Three bytes are the longest form needed, since the table holds char16_t values. For example,
// U+0410 gives 0xD0 0x90.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 character at `pos`, advancing it; returns U+FFFD for a
// malformed sequence, consuming one byte.
char32_t decodeUtf8(std::string_view s, std::size_t& pos) {
    auto lead = static_cast<unsigned char>(s[pos++]);
    if (lead < 0x80) return lead;
    std::size_t extra;
    char32_t c;
    if ((lead & 0xE0) == 0xC0) { extra = 1; c = lead & 0x1F; }
    else if ((lead & 0xF0) == 0xE0) { extra = 2; c = lead & 0x0F; }
    else if ((lead & 0xF8) == 0xF0) { extra = 3; c = lead & 0x07; }
    else return 0xFFFD;
    if (pos + extra > s.size()) { pos = s.size(); return 0xFFFD; }
    for (std::size_t k = 0; k < extra; ++k) {
        auto b = static_cast<unsigned char>(s[pos + k]);
        // Stops on the offending byte without taking it, so it is decoded next as a character of
        // its own: 0xE2 0x41 gives U+FFFD, then 'A'.
        if ((b & 0xC0) != 0x80) { pos += k; return 0xFFFD; }
        c = (c << 6) | (b & 0x3F);
    }
    pos += extra;
    return c;
}

}  // namespace

std::string utf8ToCp866(std::string_view utf8) {
    bool lostAny = false;
    return utf8ToCp866(utf8, lostAny);
}

std::string utf8ToCp866(std::string_view utf8, bool& lostAny) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        // U+FFFD is not in the table, so malformed input also yields -1 and counts as lost.
        int byte = unicodeToCp866(decodeUtf8(utf8, pos));
        if (byte < 0) lostAny = true;
        out += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return out;
}

bool isValidUtf8(std::string_view bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[pos]);
        std::size_t extra = 0;
        char32_t least = 0;
        if (lead < 0x80) { ++pos; continue; }
        if ((lead & 0xE0) == 0xC0) { extra = 1; least = 0x80; }
        else if ((lead & 0xF0) == 0xE0) { extra = 2; least = 0x800; }
        else if ((lead & 0xF8) == 0xF0) { extra = 3; least = 0x10000; }
        else return false;
        const std::size_t start = pos;
        const char32_t c = decodeUtf8(bytes, pos);
        // The length tells a failed decode from a genuine U+FFFD, which has the same value.
        // `least` catches overlong forms: 0xC0 0x80 decodes to 0, below 0x80.
        if (pos != start + extra + 1 || c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
    }
    return true;
}

// The lower half is ASCII in both: a text of it alone is copied as it stands.
std::string cp866ToUtf8(std::string_view cp866) {
    // Eight bytes at a time while none has its high bit set.
    std::size_t ascii = 0;
    for (std::uint64_t word; ascii + 8 <= cp866.size(); ascii += 8) {
        std::memcpy(&word, cp866.data() + ascii, sizeof word);
        // Leaves `ascii` at the start of this word; the byte loop then finds the exact place.
        if (word & 0x8080808080808080u) break;
    }
    while (ascii < cp866.size() && static_cast<std::uint8_t>(cp866[ascii]) < 0x80) ++ascii;
    std::string out(cp866.substr(0, ascii));
    if (ascii == cp866.size()) return out;
    // Only an estimate: Cyrillic letters take two bytes, but box-drawing characters take three,
    // and the string then grows.
    out.reserve(cp866.size() * 2);
    for (char ch : cp866.substr(ascii)) appendUtf8(out, cp866ToUnicode(static_cast<std::uint8_t>(ch)));
    return out;
}

}  // namespace vetlan
