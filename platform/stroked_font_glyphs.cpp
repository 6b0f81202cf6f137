// The glyph table of the small stroked font. Path format and grid: see
// stroked_font_glyphs.h. Capitals are 8 columns wide and advance 12 (6 pixels at
// size 4); lower case and digits 6 wide, advancing 10 (5 pixels).

#include "platform/stroked_font_glyphs.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/text_codec.h"

namespace vetlan::detail {
namespace {

// A glyph from its advance and path, with the extent of its marks. A malformed
// path stops the compilation at its entry.
consteval StrokeGlyph glyph(int advance, std::string_view path) {
    StrokeGlyph g{advance, path, -1, -1};
    bool wellFormed = forEachStroke(path, [&g](int c1, int r1, int c2, int r2) {
        g.right = std::max({g.right, c1, c2});
        g.bottom = std::max({g.bottom, r1, r2});
    });
    if (!wellFormed) throw "malformed glyph path";
    return g;
}

struct GlyphDefinition {
    char16_t character;  // as Unicode; stored under its code-page-866 byte
    StrokeGlyph glyph;
};

// Every glyph with a form of its own.
constexpr GlyphDefinition kGlyphs[] = {
    // ASCII punctuation and digits
    {u' ', glyph(8, "")},
    {u'!', glyph(4, "0006 0A")},
    {u'"', glyph(8, "0002 4042")},
    {u'#', glyph(12, "2129 6169 0383 0787")},
    {u'$', glyph(12, "8222042666886A0A 404C")},
    {u'%', glyph(12, "0A80 0020220200 68888A6A68")},
    {u'&', glyph(12, "8A03022040626305082A4A87")},
    {u'\'', glyph(4, "0002")},
    {u'(', glyph(6, "2002082A")},
    {u')', glyph(6, "0022280A")},
    {u'*', glyph(12, "4048 02147482 1406 7486")},
    {u'+', glyph(12, "4149 0585")},
    {u',', glyph(4, "1A0C")},
    {u'-', glyph(8, "0646")},
    {u'.', glyph(4, "0A")},
    {u'/', glyph(10, "0A60")},
    {u'0', glyph(10, "204062684A2A080220")},
    {u'1', glyph(10, "22404A 2A6A")},
    {u'2', glyph(10, "02204062640A6A")},
    {u'3', glyph(10, "02204062634525 4567684A2A08")},
    {u'4', glyph(10, "6A600666")},
    {u'5', glyph(10, "6000044466684A2A08")},
    {u'6', glyph(10, "602002082A4A6866442406")},
    {u'7', glyph(10, "0060622A")},
    {u'8', glyph(10, "204062634525030220 254567684A2A080725")},
    {u'9', glyph(10, "0A4A686240200204264664")},
    {u':', glyph(4, "04 0A")},
    {u';', glyph(4, "14 1A0C")},
    {u'<', glyph(10, "62066A")},
    {u'=', glyph(10, "0464 0868")},
    {u'>', glyph(10, "02660A")},
    {u'?', glyph(10, "02204062634546 4A")},
    {u'@', glyph(12, "6A2A080220608287 67454464")},
    {u'[', glyph(6, "20000A2A")},
    {u'\\', glyph(10, "006A")},
    {u']', glyph(6, "00202A0A")},
    {u'^', glyph(8, "0420 4420")},
    {u'_', glyph(12, "0C8C")},
    {u'`', glyph(6, "0022")},
    {u'{', glyph(8, "4021240526294A")},
    {u'|', glyph(4, "000C")},
    {u'}', glyph(8, "0021244526290A")},
    {u'~', glyph(12, "0725456785")},

    // Latin capitals
    {u'A', glyph(12, "0A022060828A 0686")},
    {u'B', glyph(12, "0A006082836505 6587886A0A")},
    {u'C', glyph(12, "82602002082A6A88")},
    {u'D', glyph(12, "0A006082886A0A")},
    {u'E', glyph(12, "80000A8A 0565")},
    {u'F', glyph(12, "80000A 0565")},
    {u'G', glyph(12, "82602002082A6A888545")},
    {u'H', glyph(12, "000A 808A 0585")},
    {u'I', glyph(8, "0040 202A 0A4A")},
    {u'J', glyph(10, "2060684A2A08")},
    {u'K', glyph(12, "000A 8016 368A")},
    {u'L', glyph(12, "000A8A")},
    {u'M', glyph(12, "0A0046 8A8046")},
    {u'N', glyph(12, "0A008A80")},
    {u'O', glyph(12, "206082886A2A080220")},
    {u'P', glyph(12, "0A006082836505")},
    {u'Q', glyph(12, "206082886A2A080220 468A")},
    {u'R', glyph(12, "0A006082836505 458A")},
    {u'S', glyph(12, "8260200203256587886A2A08")},
    {u'T', glyph(12, "0080 404A")},
    {u'U', glyph(12, "00082A6A8880")},
    {u'V', glyph(12, "004A 804A")},
    {u'W', glyph(12, "000A44 808A44")},
    {u'X', glyph(12, "008A 800A")},
    {u'Y', glyph(12, "0045 80454A")},
    {u'Z', glyph(12, "00800A8A")},

    // Latin lower case
    {u'a', glyph(10, "642406082A6A 646A")},
    {u'b', glyph(10, "000A4A6866442406")},
    {u'c', glyph(10, "642406082A6A")},
    {u'd', glyph(10, "606A2A0806244466")},
    {u'e', glyph(10, "0666442406082A4A69")},
    {u'f', glyph(8, "4020111A 0444")},
    {u'g', glyph(10, "646C4E0E 6A2A0806244466")},
    {u'h', glyph(10, "000A 062444666A")},
    {u'i', glyph(4, "00 040A")},
    {u'j', glyph(6, "20 242C0E")},
    {u'k', glyph(10, "000A 64276A")},
    {u'l', glyph(6, "00091A")},
    {u'm', glyph(12, "040A 051434454A 455474858A")},
    {u'n', glyph(10, "040A 062444666A")},
    {u'o', glyph(10, "244466684A2A080624")},
    {u'p', glyph(10, "040E 06244466684A2A08")},
    {u'q', glyph(10, "646E 66442406082A4A68")},
    {u'r', glyph(10, "040A 163464")},
    {u's', glyph(10, "6424061648684A0A")},
    {u't', glyph(8, "2129 3A4A 0444")},
    {u'u', glyph(10, "04082A4A68 646A")},
    {u'v', glyph(12, "044A 844A")},
    {u'w', glyph(12, "04082A48 84886A48 4648")},
    {u'x', glyph(10, "046A 640A")},
    {u'y', glyph(10, "04082A4A68 646C4E0E")},
    {u'z', glyph(10, "04640A6A")},

    // Cyrillic capitals (those shaped like Latin ones are in kSameAsLatin)
    {u'Б', glyph(12, "80000A6A88876505")},
    {u'Г', glyph(12, "80000A")},
    {u'Д', glyph(12, "0C0A8A8C 1A20606A")},
    {u'Ж', glyph(12, "404A 00250A 80658A 2565")},
    {u'З', glyph(12, "02206082836535 6587886A2A08")},
    {u'И', glyph(12, "000A808A")},
    {u'Й', glyph(12, "020A828A 2060")},
    {u'Л', glyph(12, "0A1820808A")},
    {u'П', glyph(12, "0A00808A")},
    {u'У', glyph(12, "0045 801A0A")},
    {u'Ф', glyph(12, "404A 226284866828060422")},
    {u'Ц', glyph(14, "000A9A9C 808A")},
    {u'Ч', glyph(12, "00042686 808A")},
    {u'Ш', glyph(12, "000A8A80 404A")},
    {u'Щ', glyph(14, "000A9A9C 808A 404A")},
    {u'Ъ', glyph(12, "00202A6A88876525")},
    {u'Ы', glyph(14, "000A4A68674505 A0AA")},
    {u'Ь', glyph(12, "000A6A88876505")},
    {u'Э', glyph(12, "02206082886A2A08 3585")},
    {u'Ю', glyph(14, "000A 0545 6080A2A88A6A484260")},
    {u'Я', glyph(12, "8A802002032585 450A")},

    // Cyrillic lower case
    {u'б', glyph(10, "60200306082A4A6866442406")},
    {u'в', glyph(10, "0A04444606 46684A0A")},
    {u'г', glyph(10, "64040A")},
    {u'д', glyph(12, "0C0A7A7C 1A24646A")},
    {u'ж', glyph(12, "444A 04270A 84678A 2767")},
    {u'з', glyph(10, "0444554626 46684A0A")},
    {u'и', glyph(10, "040A646A")},
    {u'й', glyph(10, "040A646A 2040")},
    {u'к', glyph(10, "040A 64276A")},
    {u'л', glyph(10, "0A1824646A")},
    {u'м', glyph(12, "0A0447 8A8447")},
    {u'н', glyph(10, "040A 646A 0666")},
    {u'п', glyph(10, "0A04646A")},
    {u'т', glyph(10, "0464 343A")},
    {u'ф', glyph(12, "404E 246486886A2A080624")},
    {u'ц', glyph(12, "040A7A7C 646A")},
    {u'ч', glyph(10, "04062868 646A")},
    {u'ш', glyph(12, "040A8A84 444A")},
    {u'щ', glyph(14, "040A9A9C 848A 444A")},
    {u'ъ', glyph(10, "04242A4A684626")},
    {u'ы', glyph(12, "040A3A483606 848A")},
    {u'ь', glyph(10, "040A4A684606")},
    {u'э', glyph(10, "044466684A0A 2666")},
    {u'ю', glyph(14, "040A 0747 6484A6A88A6A484664")},
    {u'я', glyph(10, "6A642405062767 270A")},

    // Letters with marks and the symbols of the last row
    {u'Ё', glyph(12, "82020A8A 0666 20 60")},
    {u'ё', glyph(10, "0666442406082A4A69 00 60")},
    {u'Є', glyph(12, "82602002082A6A88 0565")},
    {u'є', glyph(10, "642406082A6A 0666")},
    {u'Ї', glyph(8, "0242 222A 0A4A 00 40")},
    {u'ї', glyph(6, "242A 00 40")},
    {u'Ў', glyph(12, "0246 821A0A 2060")},
    {u'ў', glyph(10, "04082A4A68 646C4E0E 2040")},
    {u'°', glyph(8, "10304234140210")},
    {u'∙', glyph(8, "2646 2747 2848")},
    {u'·', glyph(6, "26")},
    {u'√', glyph(12, "06273A6080")},
    {u'№', glyph(16, "0A006A60 90B0B49490 97B7")},
    {u'¤', glyph(12, "2363672723 0123 8163 0927 8967")},
    {u'■', glyph(10, "2363 2464 2565 2666 2767 2868")},
};

// Letters drawn with the strokes of another: the Cyrillic letters shaped like
// Latin ones, and the non-breaking space.
constexpr std::pair<char16_t, char16_t> kSameAs[] = {
    {u'\u0410', u'A'},  // А
    {u'\u0412', u'B'},  // В
    {u'\u0415', u'E'},  // Е
    {u'\u041A', u'K'},  // К
    {u'\u041C', u'M'},  // М
    {u'\u041D', u'H'},  // Н
    {u'\u041E', u'O'},  // О
    {u'\u0420', u'P'},  // Р
    {u'\u0421', u'C'},  // С
    {u'\u0422', u'T'},  // Т
    {u'\u0425', u'X'},  // Х
    {u'\u0430', u'a'},  // а
    {u'\u0435', u'e'},  // е
    {u'\u043E', u'o'},  // о
    {u'\u0440', u'p'},  // р
    {u'\u0441', u'c'},  // с
    {u'\u0443', u'y'},  // у
    {u'\u0445', u'x'},  // х
    {u'\u00A0', u' '},  // non-breaking space
};

constexpr int codeOf(char16_t c) { return unicodeToCp866(c); }

// The table is checked when it is compiled: every character in the code page,
// none given twice, every letter drawn like another drawn itself.
constexpr bool tableIsSound() {
    std::array<bool, 256> seen{};
    for (const GlyphDefinition& d : kGlyphs) {
        int code = codeOf(d.character);
        if (code < 0 || seen[static_cast<std::size_t>(code)]) return false;
        seen[static_cast<std::size_t>(code)] = true;
    }
    for (auto [letter, model] : kSameAs) {
        int code = codeOf(letter), modelCode = codeOf(model);
        if (code < 0 || modelCode < 0 || seen[static_cast<std::size_t>(code)] || !seen[static_cast<std::size_t>(modelCode)])
            return false;
    }
    return true;
}
static_assert(tableIsSound(), "a glyph of the stroked font is defined twice or outside code page 866");

constexpr std::array<const StrokeGlyph*, 256> buildIndex() {
    std::array<const StrokeGlyph*, 256> index{};
    for (const GlyphDefinition& d : kGlyphs) index[static_cast<std::size_t>(codeOf(d.character))] = &d.glyph;
    for (auto [letter, model] : kSameAs)
        index[static_cast<std::size_t>(codeOf(letter))] = index[static_cast<std::size_t>(codeOf(model))];
    return index;
}

constexpr std::array<const StrokeGlyph*, 256> kIndex = buildIndex();

}  // namespace

const StrokeGlyph* strokeGlyph(std::uint8_t code) { return kIndex[code]; }

}  // namespace vetlan::detail
