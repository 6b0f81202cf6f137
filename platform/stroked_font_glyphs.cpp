// The glyph table of the small stroked font. Path format and grid: see
// stroked_font_glyphs.h. Capitals are 8 columns wide and advance 12 (6 pixels at
// size 4); lower case and digits 6 wide, advancing 10 (5 pixels).

#include "platform/stroked_font_glyphs.h"

#include <array>

#include "platform/text_codec.h"

namespace vetlan::detail {
namespace {

// One row of the glyph table. Rows may stand in any order, because buildIndex files each one by
// its byte, but a second row for the same character stops the build in tableIsSound.
struct GlyphDefinition {
    char16_t character;  // as Unicode; stored under its code-page-866 byte
    // The path views a string literal, so it stays valid for the whole run. For example, '!' is
    // "0007 0A": a line down column 0 from row 0 to row 7, then a lone point at row 10, which
    // becomes the dot on the base line.
    StrokeGlyph glyph;
};

// Every glyph with a form of its own.
constexpr GlyphDefinition kGlyphs[] = {
    // ASCII punctuation and digits
    {u' ', {8, ""}},
    {u'!', {4, "0007 0A"}},
    {u'"', {8, "0002 4042"}},
    {u'#', {12, "2129 6169 0383 0787"}},
    {u'$', {10, "61211213245465665717 404A"}},
    {u'%', {12, "0A80 0020220200 68888A6A68"}},
    {u'&', {12, "8A03022040626305082A4A87"}},
    {u'\'', {4, "0002"}},
    {u'(', {6, "2002082A"}},
    {u')', {6, "0022280A"}},
    {u'*', {10, "4248 2367 6327"}},
    {u'+', {12, "4149 0585"}},
    {u',', {4, "1A0C"}},
    {u'-', {8, "0646"}},
    {u'.', {4, "0A"}},
    {u'/', {10, "0A60"}},
    {u'0', {10, "204062684A2A080220"}},
    {u'1', {10, "22404A 2A6A"}},
    {u'2', {10, "02204062640A6A"}},
    {u'3', {10, "02204062634525 4567684A2A08"}},
    {u'4', {10, "6A600666"}},
    {u'5', {10, "6000044466684A2A08"}},
    {u'6', {10, "602002082A4A6866442406"}},
    {u'7', {10, "0060622A"}},
    {u'8', {10, "204062634525030220 254567684A2A080725"}},
    {u'9', {10, "0A4A686240200204264664"}},
    {u':', {4, "04 0A"}},
    {u';', {4, "14 1A0C"}},
    {u'<', {10, "62066A"}},
    {u'=', {10, "0464 0868"}},
    {u'>', {10, "02660A"}},
    {u'?', {10, "02204062634547 4A"}},
    {u'@', {12, "6A2A080220608287 67454464"}},
    {u'[', {6, "20000A2A"}},
    {u'\\', {10, "006A"}},
    {u']', {6, "00202A0A"}},
    {u'^', {8, "042044"}},
    {u'_', {12, "0C8C"}},
    {u'`', {6, "0022"}},
    {u'{', {8, "4021240526294A"}},
    {u'|', {4, "000C"}},
    {u'}', {8, "0021244526290A"}},
    {u'~', {12, "0725456785"}},

    // Latin capitals
    {u'A', {12, "0A022060828A 0686"}},
    {u'B', {12, "0A006082836505 6587886A0A"}},
    {u'C', {12, "82602002082A6A88"}},
    {u'D', {12, "0A006082886A0A"}},
    {u'E', {12, "80000A8A 0565"}},
    {u'F', {12, "80000A 0565"}},
    {u'G', {12, "82602002082A6A888545"}},
    {u'H', {12, "000A 808A 0585"}},
    {u'I', {8, "0040 202A 0A4A"}},
    {u'J', {10, "2060684A2A08"}},
    {u'K', {12, "000A 8016 368A"}},
    {u'L', {12, "000A8A"}},
    {u'M', {12, "0A0046808A"}},
    {u'N', {12, "0A008A80"}},
    {u'O', {12, "206082886A2A080220"}},
    {u'P', {12, "0A006082836505"}},
    {u'Q', {12, "206082886A2A080220 468A"}},
    {u'R', {12, "0A006082836505 458A"}},
    {u'S', {12, "8260200203256587886A2A08"}},
    {u'T', {12, "0080 404A"}},
    {u'U', {12, "00082A6A8880"}},
    {u'V', {12, "00064A8680"}},
    {u'W', {12, "000A448A80"}},
    {u'X', {12, "008A 800A"}},
    {u'Y', {12, "004580 454A"}},
    {u'Z', {12, "00800A8A"}},

    // Latin lower case
    {u'a', {10, "642406082A6A 646A"}},
    {u'b', {10, "000A4A6866442406"}},
    {u'c', {10, "642406082A6A"}},
    {u'd', {10, "606A2A0806244466"}},
    {u'e', {10, "0666442406082A4A69"}},
    {u'f', {8, "4020111A 0444"}},
    {u'g', {10, "646C4E0E 6A2A0806244466"}},
    {u'h', {10, "000A 062444666A"}},
    {u'i', {4, "00 040A"}},
    {u'j', {6, "20 242C0E"}},
    {u'k', {10, "000A 64276A"}},
    {u'l', {6, "00091A"}},
    {u'm', {12, "040A 051434454A 455474858A"}},
    {u'n', {10, "040A 062444666A"}},
    {u'o', {10, "244466684A2A080624"}},
    {u'p', {10, "040E 06244466684A2A08"}},
    {u'q', {10, "646E 66442406082A4A68"}},
    {u'r', {10, "040A 163464"}},
    {u's', {10, "6424061648684A0A"}},
    {u't', {8, "2129 3A4A 0444"}},
    {u'u', {10, "04082A4A68 646A"}},
    {u'v', {12, "04064A8684"}},
    {u'w', {12, "04082A486A8884 4648"}},
    {u'x', {10, "046A 0A64"}},
    {u'y', {10, "04082A4A68 646C4E0E"}},
    {u'z', {10, "04640A6A"}},

    // Cyrillic capitals (those shaped like Latin ones are in kSameAsLatin)
    {u'Б', {12, "80000A6A88876505"}},
    {u'Г', {12, "80000A"}},
    {u'Д', {12, "0C0A8A8C 1A20606A"}},
    {u'Ж', {12, "404A 00250A 80658A 2565"}},
    {u'З', {12, "02206082836535 6587886A2A08"}},
    {u'И', {12, "000A808A"}},
    {u'Й', {12, "020A828A 2060"}},
    {u'Л', {12, "0A1820808A"}},
    {u'П', {12, "0A00808A"}},
    {u'У', {12, "0045 801A0A"}},
    {u'Ф', {12, "404A 226284866828060422"}},
    {u'Ц', {14, "000A9A9C 808A"}},
    {u'Ч', {12, "00042686 808A"}},
    {u'Ш', {12, "000A8A80 404A"}},
    {u'Щ', {14, "000A9A9C 808A 404A"}},
    {u'Ъ', {12, "00202A6A88876525"}},
    {u'Ы', {14, "000A4A68674505 A0AA"}},
    {u'Ь', {12, "000A6A88876505"}},
    {u'Э', {12, "02206082886A2A08 3585"}},
    {u'Ю', {14, "000A 0545 6080A2A88A6A484260"}},
    {u'Я', {12, "8A802002032585 450A"}},

    // Cyrillic lower case
    {u'б', {10, "60200306082A4A6866442406"}},
    {u'в', {10, "0A04444606 46684A0A"}},
    {u'г', {10, "64040A"}},
    {u'д', {12, "0C0A7A7C 1A24646A"}},
    {u'ж', {12, "444A 04270A 84678A 2767"}},
    {u'з', {10, "0444554626 46684A0A"}},
    {u'и', {10, "040A646A"}},
    {u'й', {10, "040A646A 2040"}},
    {u'к', {10, "040A 64276A"}},
    {u'л', {10, "0A1824646A"}},
    {u'м', {12, "0A0447848A"}},
    {u'н', {10, "040A 646A 0666"}},
    {u'п', {10, "0A04646A"}},
    {u'т', {10, "0464 343A"}},
    {u'ф', {12, "404E 246486886A2A080624"}},
    {u'ц', {12, "040A7A7C 646A"}},
    {u'ч', {10, "04062868 646A"}},
    {u'ш', {12, "040A8A84 444A"}},
    {u'щ', {14, "040A9A9C 848A 444A"}},
    {u'ъ', {10, "04242A4A684626"}},
    {u'ы', {12, "040A3A483606 848A"}},
    {u'ь', {10, "040A4A684606"}},
    {u'э', {10, "044466684A0A 2666"}},
    {u'ю', {14, "040A 0747 6484A6A88A6A484664"}},
    {u'я', {10, "6A642405062767 270A"}},

    // Letters with marks and the symbols of the last row
    {u'Ё', {12, "82020A8A 0666 20 60"}},
    {u'ё', {10, "0666442406082A4A69 00 60"}},
    {u'Є', {12, "82602002082A6A88 0565"}},
    {u'є', {10, "642406082A6A 0666"}},
    {u'Ї', {8, "0242 222A 0A4A 00 40"}},
    {u'ї', {6, "242A 00 40"}},
    {u'Ў', {12, "0246 821A0A 2060"}},
    {u'ў', {10, "04082A4A68 646C4E0E 2040"}},
    {u'°', {8, "10304234140210"}},
    {u'∙', {8, "1535 1636"}},
    {u'·', {6, "26"}},
    {u'√', {12, "06273A6080"}},
    {u'№', {16, "0A006A60 90B0B49490 97B7"}},
    {u'¤', {12, "2363672723 0123 8163 0927 8967"}},
    {u'■', {10, "2363 2464 2565 2666 2767 2868"}},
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

// Gives the index slot of a character, or -1 if the code page lacks it. ASCII keeps its own value;
// anything else is searched for in kCp866Upper, so 'Б', the second entry there, gives 0x81. The
// search is linear, but here it runs only while compiling.
constexpr int codeOf(char16_t c) { return unicodeToCp866(c); }

// Fills the byte-to-glyph table in two passes: first the glyphs with strokes of their own, then
// the letters that borrow them. The entries point into kGlyphs and copy nothing, so a borrowed
// letter has both the path and the advance of its model.
constexpr std::array<const StrokeGlyph*, 256> buildIndex() {
    // The empty braces set every slot to null, and a code that neither pass reaches keeps that
    // null; strokeGlyph hands it on as "no glyph".
    std::array<const StrokeGlyph*, 256> index{};
    // The loop variable has to be a reference: the address stored is then that of the static table
    // row, whereas a by-value copy would be gone after each turn. A code of -1 would turn into a
    // huge index, which constant evaluation refuses to compile.
    for (const GlyphDefinition& d : kGlyphs) index[static_cast<std::size_t>(codeOf(d.character))] = &d.glyph;
    // Must follow the first loop, since it copies the pointer already in the model's slot; run
    // earlier, it would copy null. For U+0410 the pointer in slot 0x41, the Latin A, is copied to
    // slot 0x80.
    for (auto [letter, model] : kSameAs)
        index[static_cast<std::size_t>(codeOf(letter))] = index[static_cast<std::size_t>(codeOf(model))];
    return index;
}

// Being constexpr, the index is complete before any code runs, so no start-up order matters to its
// users. It has 256 entries, one for each value a byte can take.
constexpr std::array<const StrokeGlyph*, 256> kIndex = buildIndex();

// The table is checked when it is compiled: every character in the code page,
// none given twice, every letter drawn like another drawn itself, every path well
// formed.
constexpr bool tableIsSound() {
    // Marks the bytes that have a glyph in kGlyphs. It goes by code-page byte and not by Unicode
    // character, because the byte is what chooses the slot in buildIndex.
    std::array<bool, 256> seen{};
    for (const GlyphDefinition& d : kGlyphs) {
        int code = codeOf(d.character);
        // The test for a negative code comes first, so that -1 is never used as an index into
        // seen.
        if (code < 0 || seen[static_cast<std::size_t>(code)]) return false;
        seen[static_cast<std::size_t>(code)] = true;
        // The strokes themselves are thrown away; only the verdict on the path counts. "0A4" would
        // fail for its half point and "0F" for a letter beyond E, while the blank's empty path
        // passes with no stroke at all.
        if (!forEachStroke(d.glyph.path, [](int, int, int, int) {})) return false;
    }
    // This loop only reads seen, so a model has to come from kGlyphs itself. A letter modelled on
    // another borrowed letter is refused, which keeps the result of buildIndex independent of the
    // order of kSameAs.
    for (auto [letter, model] : kSameAs) {
        int code = codeOf(letter), modelCode = codeOf(model);
        // Both codes are checked for -1 before either is used as an index. The letter must have no
        // row of its own, or buildIndex would overwrite that glyph with the model's; the model
        // must have one, or the letter would be left null.
        if (code < 0 || modelCode < 0 || seen[static_cast<std::size_t>(code)] || !seen[static_cast<std::size_t>(modelCode)])
            return false;
    }
    return true;
}
// A bad edit to either table therefore fails the build and does not show up as a wrong or missing
// letter on the screen.
static_assert(tableIsSound(), "a glyph of the stroked font is defined twice, outside code page 866 or malformed");

}  // namespace

// Needs no range check, as a uint8_t cannot exceed the last slot, 255. The result points to static
// data that the caller must not free, and it has to be tested for null before use: 0xC4, the
// horizontal box line, has no glyph.
const StrokeGlyph* strokeGlyph(std::uint8_t code) { return kIndex[code]; }

}  // namespace vetlan::detail
