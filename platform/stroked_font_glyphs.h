#pragma once
// The glyphs of the small stroked font (font 2): Vetlan's own line drawings of the
// printable code-page-866 characters, box drawing aside.
//
// A glyph is drawn on a grid 8 units wide and 14 high, two units to a pixel at the
// designed size 4. Rows: 0 the top of a capital (and of b, d, h, k, l), 4 the top of
// lower case, 10 the base line, 14 the bottom of a descender. Columns run from 0 at
// the glyph's left edge; a few glyphs reach past 8 (the tails of Щ and Ц).
//
// Its path is a string of points, two characters each: the column, then the row,
// each one digit 0-9 or a letter A-E for 10-14. The pen draws from point to point;
// a blank lifts it. A lone point makes a dot. "0A408A 2686" is an A: up from the
// bottom left corner to the apex, down to the bottom right corner; then the bar.

#include <cstdint>
#include <string_view>

namespace vetlan::detail {

inline constexpr int kStrokeGridBaseLine = 10;  // row of the base line
inline constexpr int kStrokeGridBottom = 14;    // row of the bottom of a descender

struct StrokeGlyph {
    std::uint8_t advance;   // grid units from this glyph's origin to the next one's
    std::string_view path;  // pen moves, as above
};

// The glyph of a code-page-866 byte; null for the codes the font leaves out
// (control codes, box drawing, the non-breaking space's neighbours without a form).
const StrokeGlyph* strokeGlyph(std::uint8_t code);

// The value of one coordinate character of a path, or -1 for a character that is
// not one.
constexpr int strokeCoordinate(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'E') return c - 'A' + 10;
    return -1;
}

// Calls `line(column1, row1, column2, row2)` for every stroke of a path, and
// `line(c, r, c, r)` for a lone point. Returns false for a malformed path (an odd
// character out, half a point), having called `line` for the strokes before it.
template <typename Line>
constexpr bool forEachStroke(std::string_view path, Line&& line) {
    std::size_t i = 0;
    while (i < path.size()) {
        if (path[i] == ' ') {
            ++i;
            continue;
        }
        // One polyline: points until a blank or the end.
        int points = 0;
        int lastColumn = 0, lastRow = 0;
        while (i < path.size() && path[i] != ' ') {
            if (i + 1 >= path.size()) return false;
            int column = strokeCoordinate(path[i]);
            int row = strokeCoordinate(path[i + 1]);
            if (column < 0 || row < 0) return false;
            if (points > 0) line(lastColumn, lastRow, column, row);
            lastColumn = column;
            lastRow = row;
            ++points;
            i += 2;
        }
        if (points == 1) line(lastColumn, lastRow, lastColumn, lastRow);
    }
    return true;
}

}  // namespace vetlan::detail
