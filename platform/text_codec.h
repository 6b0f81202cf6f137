#pragma once
// Every string inside Vetlan is a byte string in code page 866; the outside world
// (source files, file names on disk, terminals) speaks UTF-8. This is the border.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vetlan {

// The Unicode character that code page 866 shows for a byte. Bytes below 0x80 are
// ASCII, control characters included.
char32_t cp866ToUnicode(std::uint8_t byte);

// The code page 866 byte for a Unicode character, or -1 when the page has none.
constexpr int unicodeToCp866(char32_t c);

// Converts UTF-8 to code page 866; a character the page lacks, or a malformed
// sequence, becomes '?'.
std::string utf8ToCp866(std::string_view utf8);

// The same, telling whether any character was lost on the way.
std::string utf8ToCp866(std::string_view utf8, bool& lostAny);

// Converts code page 866 to UTF-8.
std::string cp866ToUtf8(std::string_view cp866);

// True when `bytes` is well-formed UTF-8 (shortest forms, no surrogates).
bool isValidUtf8(std::string_view bytes);

// The byte order mark today's editors may put before UTF-8 text.
inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The upper half of code page 866, 0x80..0xFF.
inline constexpr std::array<char16_t, 128> kCp866Upper = {
    u'А', u'Б', u'В', u'Г', u'Д', u'Е', u'Ж', u'З', u'И', u'Й', u'К', u'Л', u'М', u'Н', u'О', u'П',
    u'Р', u'С', u'Т', u'У', u'Ф', u'Х', u'Ц', u'Ч', u'Ш', u'Щ', u'Ъ', u'Ы', u'Ь', u'Э', u'Ю', u'Я',
    u'а', u'б', u'в', u'г', u'д', u'е', u'ж', u'з', u'и', u'й', u'к', u'л', u'м', u'н', u'о', u'п',
    u'░', u'▒', u'▓', u'│', u'┤', u'╡', u'╢', u'╖', u'╕', u'╣', u'║', u'╗', u'╝', u'╜', u'╛', u'┐',
    u'└', u'┴', u'┬', u'├', u'─', u'┼', u'╞', u'╟', u'╚', u'╔', u'╩', u'╦', u'╠', u'═', u'╬', u'╧',
    u'╨', u'╤', u'╥', u'╙', u'╘', u'╒', u'╓', u'╫', u'╪', u'┘', u'┌', u'█', u'▄', u'▌', u'▐', u'▀',
    u'р', u'с', u'т', u'у', u'ф', u'х', u'ц', u'ч', u'ш', u'щ', u'ъ', u'ы', u'ь', u'э', u'ю', u'я',
    u'Ё', u'ё', u'Є', u'є', u'Ї', u'ї', u'Ў', u'ў', u'°', u'∙', u'·', u'√', u'№', u'¤', u'■', u'\u00A0',
};

constexpr int unicodeToCp866(char32_t c) {
    if (c < 0x80) return static_cast<int>(c);
    for (std::size_t i = 0; i < kCp866Upper.size(); ++i)
        if (kCp866Upper[i] == c) return static_cast<int>(0x80 + i);
    return -1;
}

// ---------------------------------------------------------------------------
// Russian literals in the code: "Сообщение"_cp is a std::string_view of the code
// page 866 bytes, converted once at compile time.

template <std::size_t N>
struct Utf8Literal {
    char bytes[N]{};
    consteval Utf8Literal(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
    }
};

template <std::size_t N>
struct Cp866Bytes {
    char bytes[N]{};
    std::size_t length = 0;
};

template <std::size_t N>
consteval Cp866Bytes<N> convertLiteral(const Utf8Literal<N>& in) {
    Cp866Bytes<N> out;
    std::size_t i = 0;
    while (i + 1 < N) {
        auto b = static_cast<unsigned char>(in.bytes[i]);
        char32_t c = 0;
        std::size_t extra = 0;
        if (b < 0x80) { c = b; }
        else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; extra = 1; }
        else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; extra = 2; }
        else { c = b & 0x07; extra = 3; }
        for (std::size_t k = 1; k <= extra; ++k)
            c = (c << 6) | (static_cast<unsigned char>(in.bytes[i + k]) & 0x3F);
        i += extra + 1;
        int byte = unicodeToCp866(c);
        if (byte < 0) throw "character missing from code page 866";
        out.bytes[out.length++] = static_cast<char>(byte);
    }
    return out;
}

template <Utf8Literal L>
inline constexpr Cp866Bytes<sizeof(L.bytes)> kCp866Literal = convertLiteral(L);

template <Utf8Literal L>
constexpr std::string_view operator""_cp() {
    return {kCp866Literal<L>.bytes, kCp866Literal<L>.length};
}

}  // namespace vetlan
