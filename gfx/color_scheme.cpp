/*
 * Turns colour text into a scheme in one all-or-nothing step. loadColorFile hands the file's text
 * to applyColorText, which converts each kept line through parseColorNumber and gathers the
 * results apart from the scheme. A malformed number still counts as an entry, so the count of kept
 * lines alone decides whether they are copied.
 */
#include "gfx/color_scheme.h"

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace vetlan {

namespace {

// A text line is read into a string of at most 255 characters; the rest of a
// longer line is skipped.
constexpr std::size_t kMaxLine = 255;

int digitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    // Also rejects letters in decimal: 'a' gives 10, which is not below base 10, so -1.
    return v < base ? v : -1;
}

}  // namespace

std::int32_t parseColorNumber(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    int base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    }
    if (i == s.size()) return 0;
    std::int64_t value = 0;
    for (; i < s.size(); ++i) {
        int d = digitValue(s[i], base);
        if (d < 0) return 0;
        value = value * base + d;
        // Tested after each digit, so the 64-bit value cannot overflow on a long line; "$80000000"
        // gives 0.
        if (value > 0x7FFFFFFF) return 0;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

bool applyColorText(ColorScheme& scheme, std::string_view text) {
    std::vector<std::uint8_t> colours;
    while (!text.empty()) {
        std::size_t end = text.find_first_of("\r\n");
        std::string_view line = text.substr(0, end);
        if (end == std::string_view::npos) text = {};
        else text.remove_prefix(end + (text.substr(end, 2) == "\r\n" ? 2 : 1));
        line = line.substr(0, kMaxLine);
        if (line.empty() || line.front() == ';') continue;
        // Keeps the low byte: 256 becomes 0, -1 becomes 255.
        colours.push_back(static_cast<std::uint8_t>(parseColorNumber(line) & 0xFF));
    }
    // Must precede the copy, which would overrun the array with an eighth entry.
    if (colours.size() != scheme.colours.size()) return false;
    std::copy(colours.begin(), colours.end(), scheme.colours.begin());
    return true;
}

bool loadColorFile(ColorScheme& scheme, std::string_view path) {
    std::string text;
    bool cut = false;
    if (readRegularFile(systemPath(path), text, std::string::npos, cut) != FileRead::ok) return false;
    return applyColorText(scheme, text);
}

}  // namespace vetlan
