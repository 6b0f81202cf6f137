/*
 * Translates keys between the forms the program meets them in: a physical key (make code plus grey
 * flag), the 16-bit code the BIOS would give for it, a USB HID usage, a browser position name, a
 * script name and a typed character. Constant tables hold the whole mapping and each function is a
 * linear search through one or two of them, with no state kept between calls. A usage, a position
 * name or a script name is first turned into a physical key, and biosKeyCode then combines that
 * key with the modifiers. A search that finds nothing gives 0, false or an empty key.
 */
#include "platform/key_table.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace vetlan {

namespace {

// The pair (scan, grey) identifies a row, not the make code alone: 0x1C is both Enter and
// KP-Enter, 0x47 both KP7 and Home. A new row needs a pair of its own, or findRow will stop at the
// earlier one.
struct KeyRow {
    // Compared without regard to case; it must also differ from the aliases, which are replaced
    // before the rows are searched.
    const char* name;   // script name
    std::uint8_t scan;  // make code
    bool grey;          // grey cursor and editing keys, keypad Enter and "/"
    // The low byte is the character, the high byte usually the make code: A gives 0x1E61, scan
    // 0x1E and 'a'. Keys without a character have 0x00 there, or 0xE0 on the grey cursor and
    // editing keys.
    std::uint16_t normal, shift, ctrl, alt;  // key codes; 0 = none
    // Being non-zero also marks the row as one that Num Lock affects: biosKeyCode then builds the
    // plain and shifted codes from scan and this character, and scanCodeForCharacter passes the
    // row over.
    char numLockChar;   // keypad keys: the character typed with Num Lock on
};

// Every key of the keyboard with the codes it gives plain, with Shift, with Ctrl
// and with Alt. Keypad rows list their Num Lock off codes.
constexpr KeyRow kKeys[] = {
    {"Esc", 0x01, false, 0x011B, 0x011B, 0x011B, 0x0100, 0},
    {"1", 0x02, false, 0x0231, 0x0221, 0x0000, 0x7800, 0},
    {"2", 0x03, false, 0x0332, 0x0340, 0x0300, 0x7900, 0},
    {"3", 0x04, false, 0x0433, 0x0423, 0x0000, 0x7A00, 0},
    {"4", 0x05, false, 0x0534, 0x0524, 0x0000, 0x7B00, 0},
    {"5", 0x06, false, 0x0635, 0x0625, 0x0000, 0x7C00, 0},
    {"6", 0x07, false, 0x0736, 0x075E, 0x071E, 0x7D00, 0},
    {"7", 0x08, false, 0x0837, 0x0826, 0x0000, 0x7E00, 0},
    {"8", 0x09, false, 0x0938, 0x092A, 0x0000, 0x7F00, 0},
    {"9", 0x0A, false, 0x0A39, 0x0A28, 0x0000, 0x8000, 0},
    {"0", 0x0B, false, 0x0B30, 0x0B29, 0x0000, 0x8100, 0},
    {"-", 0x0C, false, 0x0C2D, 0x0C5F, 0x0C1F, 0x8200, 0},
    {"=", 0x0D, false, 0x0D3D, 0x0D2B, 0x0000, 0x8300, 0},
    {"Backspace", 0x0E, false, 0x0E08, 0x0E08, 0x0E7F, 0x0E00, 0},
    {"Tab", 0x0F, false, 0x0F09, 0x0F00, 0x9400, 0xA500, 0},
    {"Q", 0x10, false, 0x1071, 0x1051, 0x1011, 0x1000, 0},
    {"W", 0x11, false, 0x1177, 0x1157, 0x1117, 0x1100, 0},
    {"E", 0x12, false, 0x1265, 0x1245, 0x1205, 0x1200, 0},
    {"R", 0x13, false, 0x1372, 0x1352, 0x1312, 0x1300, 0},
    {"T", 0x14, false, 0x1474, 0x1454, 0x1414, 0x1400, 0},
    {"Y", 0x15, false, 0x1579, 0x1559, 0x1519, 0x1500, 0},
    {"U", 0x16, false, 0x1675, 0x1655, 0x1615, 0x1600, 0},
    {"I", 0x17, false, 0x1769, 0x1749, 0x1709, 0x1700, 0},
    {"O", 0x18, false, 0x186F, 0x184F, 0x180F, 0x1800, 0},
    {"P", 0x19, false, 0x1970, 0x1950, 0x1910, 0x1900, 0},
    {"[", 0x1A, false, 0x1A5B, 0x1A7B, 0x1A1B, 0x1A00, 0},
    {"]", 0x1B, false, 0x1B5D, 0x1B7D, 0x1B1D, 0x1B00, 0},
    {"Enter", 0x1C, false, 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00, 0},
    {"A", 0x1E, false, 0x1E61, 0x1E41, 0x1E01, 0x1E00, 0},
    {"S", 0x1F, false, 0x1F73, 0x1F53, 0x1F13, 0x1F00, 0},
    {"D", 0x20, false, 0x2064, 0x2044, 0x2004, 0x2000, 0},
    {"F", 0x21, false, 0x2166, 0x2146, 0x2106, 0x2100, 0},
    {"G", 0x22, false, 0x2267, 0x2247, 0x2207, 0x2200, 0},
    {"H", 0x23, false, 0x2368, 0x2348, 0x2308, 0x2300, 0},
    {"J", 0x24, false, 0x246A, 0x244A, 0x240A, 0x2400, 0},
    {"K", 0x25, false, 0x256B, 0x254B, 0x250B, 0x2500, 0},
    {"L", 0x26, false, 0x266C, 0x264C, 0x260C, 0x2600, 0},
    {";", 0x27, false, 0x273B, 0x273A, 0x0000, 0x2700, 0},
    {"'", 0x28, false, 0x2827, 0x2822, 0x0000, 0x2800, 0},
    {"`", 0x29, false, 0x2960, 0x297E, 0x0000, 0x2900, 0},
    {"\\", 0x2B, false, 0x2B5C, 0x2B7C, 0x2B1C, 0x2B00, 0},
    {"Z", 0x2C, false, 0x2C7A, 0x2C5A, 0x2C1A, 0x2C00, 0},
    {"X", 0x2D, false, 0x2D78, 0x2D58, 0x2D18, 0x2D00, 0},
    {"C", 0x2E, false, 0x2E63, 0x2E43, 0x2E03, 0x2E00, 0},
    {"V", 0x2F, false, 0x2F76, 0x2F56, 0x2F16, 0x2F00, 0},
    {"B", 0x30, false, 0x3062, 0x3042, 0x3002, 0x3000, 0},
    {"N", 0x31, false, 0x316E, 0x314E, 0x310E, 0x3100, 0},
    {"M", 0x32, false, 0x326D, 0x324D, 0x320D, 0x3200, 0},
    {",", 0x33, false, 0x332C, 0x333C, 0x0000, 0x3300, 0},
    {".", 0x34, false, 0x342E, 0x343E, 0x0000, 0x3400, 0},
    {"/", 0x35, false, 0x352F, 0x353F, 0x0000, 0x3500, 0},
    {"KP-Star", 0x37, false, 0x372A, 0x372A, 0x9600, 0x3700, 0},
    {"Space", 0x39, false, 0x3920, 0x3920, 0x3920, 0x3920, 0},
    {"F1", 0x3B, false, 0x3B00, 0x5400, 0x5E00, 0x6800, 0},
    {"F2", 0x3C, false, 0x3C00, 0x5500, 0x5F00, 0x6900, 0},
    {"F3", 0x3D, false, 0x3D00, 0x5600, 0x6000, 0x6A00, 0},
    {"F4", 0x3E, false, 0x3E00, 0x5700, 0x6100, 0x6B00, 0},
    {"F5", 0x3F, false, 0x3F00, 0x5800, 0x6200, 0x6C00, 0},
    {"F6", 0x40, false, 0x4000, 0x5900, 0x6300, 0x6D00, 0},
    {"F7", 0x41, false, 0x4100, 0x5A00, 0x6400, 0x6E00, 0},
    {"F8", 0x42, false, 0x4200, 0x5B00, 0x6500, 0x6F00, 0},
    {"F9", 0x43, false, 0x4300, 0x5C00, 0x6600, 0x7000, 0},
    {"F10", 0x44, false, 0x4400, 0x5D00, 0x6700, 0x7100, 0},
    {"KP7", 0x47, false, 0x4700, 0x4737, 0x7700, 0x0000, '7'},
    {"KP8", 0x48, false, 0x4800, 0x4838, 0x8D00, 0x0000, '8'},
    {"KP9", 0x49, false, 0x4900, 0x4939, 0x8400, 0x0000, '9'},
    {"KP-Minus", 0x4A, false, 0x4A2D, 0x4A2D, 0x8E00, 0x4A00, 0},
    {"KP4", 0x4B, false, 0x4B00, 0x4B34, 0x7300, 0x0000, '4'},
    {"KP5", 0x4C, false, 0x4C00, 0x4C35, 0x8F00, 0x0000, '5'},
    {"KP6", 0x4D, false, 0x4D00, 0x4D36, 0x7400, 0x0000, '6'},
    {"KP-Plus", 0x4E, false, 0x4E2B, 0x4E2B, 0x9000, 0x4E00, 0},
    {"KP1", 0x4F, false, 0x4F00, 0x4F31, 0x7500, 0x0000, '1'},
    {"KP2", 0x50, false, 0x5000, 0x5032, 0x9100, 0x0000, '2'},
    {"KP3", 0x51, false, 0x5100, 0x5133, 0x7600, 0x0000, '3'},
    {"KP0", 0x52, false, 0x5200, 0x5230, 0x9200, 0x0000, '0'},
    {"KP-Point", 0x53, false, 0x5300, 0x532E, 0x9300, 0x0000, '.'},
    {"F11", 0x57, false, 0x8500, 0x8700, 0x8900, 0x8B00, 0},
    {"F12", 0x58, false, 0x8600, 0x8800, 0x8A00, 0x8C00, 0},
    {"KP-Enter", 0x1C, true, 0xE00D, 0xE00D, 0xE00A, 0xA600, 0},
    {"KP-Slash", 0x35, true, 0xE02F, 0xE02F, 0x9500, 0xA400, 0},
    {"Home", 0x47, true, 0x47E0, 0x47E0, 0x77E0, 0x9700, 0},
    {"Up", 0x48, true, 0x48E0, 0x48E0, 0x8DE0, 0x9800, 0},
    {"PgUp", 0x49, true, 0x49E0, 0x49E0, 0x84E0, 0x9900, 0},
    {"Left", 0x4B, true, 0x4BE0, 0x4BE0, 0x73E0, 0x9B00, 0},
    {"Right", 0x4D, true, 0x4DE0, 0x4DE0, 0x74E0, 0x9D00, 0},
    {"End", 0x4F, true, 0x4FE0, 0x4FE0, 0x75E0, 0x9F00, 0},
    {"Down", 0x50, true, 0x50E0, 0x50E0, 0x91E0, 0xA000, 0},
    {"PgDn", 0x51, true, 0x51E0, 0x51E0, 0x76E0, 0xA100, 0},
    {"Ins", 0x52, true, 0x52E0, 0x52E0, 0x92E0, 0xA200, 0},
    {"Del", 0x53, true, 0x53E0, 0x53E0, 0x93E0, 0xA300, 0},
};

// Other names scripts may use for keypad keys.
constexpr struct {
    const char* alias;
    // Has to be a name from kKeys. It must not be an alias itself, because findRowByName goes on
    // through the list with the replaced name.
    const char* name;
} kKeyAliases[] = {
    {"KP-Home", "KP7"}, {"KP-Up", "KP8"},    {"KP-PgUp", "KP9"}, {"KP-Left", "KP4"},
    {"KP-Right", "KP6"}, {"KP-End", "KP1"},  {"KP-Down", "KP2"}, {"KP-PgDn", "KP3"},
    {"KP-Ins", "KP0"},  {"KP-Del", "KP-Point"}, {"Escape", "Esc"}, {"Return", "Enter"},
    {"Insert", "Ins"},  {"Delete", "Del"},  {"PageUp", "PgUp"}, {"PageDown", "PgDn"},
};

// The standard Russian layout: which key types each Cyrillic letter (lower case
// 0xA0..0xAF and 0xE0..0xEF, ё 0xF1; capitals share the keys).
constexpr struct {
    // Code page 866. Capitals have no entries, so a character goes through cyrillicLower before it
    // is compared.
    std::uint8_t lower;
    std::uint8_t scan;
} kRussianLayout[] = {
    {0xA9, 0x10}, {0xE6, 0x11}, {0xE3, 0x12}, {0xAA, 0x13}, {0xA5, 0x14}, {0xAD, 0x15},  // й ц у к е н
    {0xA3, 0x16}, {0xE8, 0x17}, {0xE9, 0x18}, {0xA7, 0x19}, {0xE5, 0x1A}, {0xEA, 0x1B},  // г ш щ з х ъ
    {0xE4, 0x1E}, {0xEB, 0x1F}, {0xA2, 0x20}, {0xA0, 0x21}, {0xAF, 0x22}, {0xE0, 0x23},  // ф ы в а п р
    {0xAE, 0x24}, {0xAB, 0x25}, {0xA4, 0x26}, {0xA6, 0x27}, {0xED, 0x28}, {0xEF, 0x2C},  // о л д ж э я
    {0xE7, 0x2D}, {0xE1, 0x2E}, {0xAC, 0x2F}, {0xA8, 0x30}, {0xE2, 0x31}, {0xEC, 0x32},  // ч с м и т ь
    {0xA1, 0x33}, {0xEE, 0x34}, {0xF1, 0x29},                                            // б ю ё
};

// Where each key sits, as the two sources of physical keys name it: its USB HID
// usage (the number SDL's scan codes are) and the browser's key position name.
struct KeyPosition {
    // Numbers without an entry, such as 57 (Caps Lock), belong to keys that give no code here.
    std::uint8_t usage;
    // Spelled exactly as the browser reports it, since the comparison is case-sensitive.
    const char* code;
    // The pair has to exist in kKeys as well, or biosKeyCode would answer 0 for the key.
    PhysicalKey key;
};

// Keys that share a make code are told apart here by the grey flag: usage 40 (Enter) and usage 88
// (NumpadEnter) both give 0x1C, the second with grey set.
constexpr KeyPosition kKeyPositions[] = {
    {4, "KeyA", {0x1E, false}},
    {5, "KeyB", {0x30, false}},
    {6, "KeyC", {0x2E, false}},
    {7, "KeyD", {0x20, false}},
    {8, "KeyE", {0x12, false}},
    {9, "KeyF", {0x21, false}},
    {10, "KeyG", {0x22, false}},
    {11, "KeyH", {0x23, false}},
    {12, "KeyI", {0x17, false}},
    {13, "KeyJ", {0x24, false}},
    {14, "KeyK", {0x25, false}},
    {15, "KeyL", {0x26, false}},
    {16, "KeyM", {0x32, false}},
    {17, "KeyN", {0x31, false}},
    {18, "KeyO", {0x18, false}},
    {19, "KeyP", {0x19, false}},
    {20, "KeyQ", {0x10, false}},
    {21, "KeyR", {0x13, false}},
    {22, "KeyS", {0x1F, false}},
    {23, "KeyT", {0x14, false}},
    {24, "KeyU", {0x16, false}},
    {25, "KeyV", {0x2F, false}},
    {26, "KeyW", {0x11, false}},
    {27, "KeyX", {0x2D, false}},
    {28, "KeyY", {0x15, false}},
    {29, "KeyZ", {0x2C, false}},
    {30, "Digit1", {0x02, false}},
    {31, "Digit2", {0x03, false}},
    {32, "Digit3", {0x04, false}},
    {33, "Digit4", {0x05, false}},
    {34, "Digit5", {0x06, false}},
    {35, "Digit6", {0x07, false}},
    {36, "Digit7", {0x08, false}},
    {37, "Digit8", {0x09, false}},
    {38, "Digit9", {0x0A, false}},
    {39, "Digit0", {0x0B, false}},
    {40, "Enter", {0x1C, false}},
    {41, "Escape", {0x01, false}},
    {42, "Backspace", {0x0E, false}},
    {43, "Tab", {0x0F, false}},
    {44, "Space", {0x39, false}},
    {45, "Minus", {0x0C, false}},
    {46, "Equal", {0x0D, false}},
    {47, "BracketLeft", {0x1A, false}},
    {48, "BracketRight", {0x1B, false}},
    {49, "Backslash", {0x2B, false}},
    {51, "Semicolon", {0x27, false}},
    {52, "Quote", {0x28, false}},
    {53, "Backquote", {0x29, false}},
    {54, "Comma", {0x33, false}},
    {55, "Period", {0x34, false}},
    {56, "Slash", {0x35, false}},
    {58, "F1", {0x3B, false}},
    {59, "F2", {0x3C, false}},
    {60, "F3", {0x3D, false}},
    {61, "F4", {0x3E, false}},
    {62, "F5", {0x3F, false}},
    {63, "F6", {0x40, false}},
    {64, "F7", {0x41, false}},
    {65, "F8", {0x42, false}},
    {66, "F9", {0x43, false}},
    {67, "F10", {0x44, false}},
    {68, "F11", {0x57, false}},
    {69, "F12", {0x58, false}},
    {73, "Insert", {0x52, true}},
    {74, "Home", {0x47, true}},
    {75, "PageUp", {0x49, true}},
    {76, "Delete", {0x53, true}},
    {77, "End", {0x4F, true}},
    {78, "PageDown", {0x51, true}},
    {79, "ArrowRight", {0x4D, true}},
    {80, "ArrowLeft", {0x4B, true}},
    {81, "ArrowDown", {0x50, true}},
    {82, "ArrowUp", {0x48, true}},
    {84, "NumpadDivide", {0x35, true}},
    {85, "NumpadMultiply", {0x37, false}},
    {86, "NumpadSubtract", {0x4A, false}},
    {87, "NumpadAdd", {0x4E, false}},
    {88, "NumpadEnter", {0x1C, true}},
    {89, "Numpad1", {0x4F, false}},
    {90, "Numpad2", {0x50, false}},
    {91, "Numpad3", {0x51, false}},
    {92, "Numpad4", {0x4B, false}},
    {93, "Numpad5", {0x4C, false}},
    {94, "Numpad6", {0x4D, false}},
    {95, "Numpad7", {0x47, false}},
    {96, "Numpad8", {0x48, false}},
    {97, "Numpad9", {0x49, false}},
    {98, "Numpad0", {0x52, false}},
    {99, "NumpadDecimal", {0x53, false}},
};

// Returns a pointer into the constant table, or null for a pair that has no row, which callers
// must test for.
const KeyRow* findRow(PhysicalKey key) {
    for (const KeyRow& row : kKeys)
        if (row.scan == key.scan && row.grey == key.grey) return &row;
    return nullptr;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The casts keep bytes above 0x7F from reaching std::tolower as negative values, for which it
    // is undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

const KeyRow* findRowByName(std::string_view name) {
    // The view may be pointed at the alias's target because that is a string literal, which
    // outlives the call.
    for (const auto& alias : kKeyAliases)
        if (equalsIgnoringCase(name, alias.alias)) name = alias.name;
    for (const KeyRow& row : kKeys)
        if (equalsIgnoringCase(name, row.name)) return &row;
    return nullptr;
}

// Cyrillic lower case of a capital in code page 866.
std::uint8_t cyrillicLower(std::uint8_t c) {
    // The lower-case letters lie in two blocks with the box-drawing characters between them, so
    // the two halves of the capitals move by different distances: 0x89 becomes 0xA9, but 0x96
    // becomes 0xE6.
    if (c >= 0x80 && c <= 0x8F) return static_cast<std::uint8_t>(c + 0x20);
    if (c >= 0x90 && c <= 0x9F) return static_cast<std::uint8_t>(c + 0x50);
    if (c == 0xF0) return 0xF1;
    // Lower-case letters, ASCII and everything else pass through unchanged.
    return c;
}

}  // namespace

// Picks one column of the key's row. Alt outranks Ctrl, and Ctrl outranks Shift and Num Lock, so
// Ctrl-Alt-A gives the Alt code 0x1E00. The result is 0 both for an unknown key and for a
// combination that has no code, such as Ctrl-1.
std::uint16_t biosKeyCode(PhysicalKey key, KeyModifiers mods) {
    const KeyRow* row = findRow(key);
    if (!row) return 0;
    if (mods.alt) return row->alt;
    if (mods.ctrl) return row->ctrl;
    // Num Lock turns the keypad into digits; Shift turns it back, as the BIOS did.
    bool digits = row->numLockChar != 0 && mods.numLock != mods.shift;
    // KP7 with Num Lock on gives 0x47 << 8 | 0x37 = 0x4737; with Shift held as well, or with both
    // off, it gives 0x4700.
    if (row->numLockChar != 0)
        return digits ? static_cast<std::uint16_t>(row->scan << 8 | static_cast<std::uint8_t>(row->numLockChar))
                      : static_cast<std::uint16_t>(row->scan << 8);
    return mods.shift ? row->shift : row->normal;
}

bool typesCharacter(PhysicalKey key, KeyModifiers mods) {
    // Needed before the code is looked at: Ctrl-Space and Alt-Space still give 0x3920, whose low
    // byte is a printable space.
    if (mods.alt || mods.ctrl) return false;
    std::uint16_t code = biosKeyCode(key, mods);
    auto character = static_cast<std::uint8_t>(code & 0xFF);
    // Below 0x20 are control characters (Enter, Tab, Esc) and the 0x00 of function keys. 0xE0 is
    // the low byte of grey cursor keys, as in 0x47E0 for Home, and not a letter, although code
    // page 866 has one there.
    return character >= 0x20 && character != 0xE0 && character != 0x7F;
}

// Finds the key that types a character, in the Russian layout first and then in the Latin one.
// Only the make code comes back, so 'a' and 'A' both give 0x1E and the caller does not learn
// whether Shift is needed. 0 means that no key types it.
std::uint8_t scanCodeForCharacter(std::uint8_t character) {
    std::uint8_t lower = cyrillicLower(character);
    for (const auto& entry : kRussianLayout)
        if (entry.lower == lower) return entry.scan;
    // Has to follow the Cyrillic search, whose letters all lie above 0x7F. It also keeps character
    // 0 from matching codes with an empty low byte, such as Shift-Tab's 0x0F00.
    if (character < 0x20 || character >= 0x7F) return 0;
    for (const KeyRow& row : kKeys) {
        // Leaves digits, the point and "/" to the main keyboard: '7' gives 0x08, not the keypad's
        // 0x47.
        if (row.grey || row.numLockChar != 0) continue;
        // The first row wins, so '*' is found as Shift-8 (0x09) before KP-Star is reached.
        if ((row.normal & 0xFF) == character || (row.shift & 0xFF) == character) return row.scan;
    }
    return 0;
}

// The usage is compared as an int, so a number above 255 matches nothing instead of wrapping round
// to another key.
PhysicalKey physicalKeyOfUsage(int usage) {
    for (const KeyPosition& position : kKeyPositions)
        if (position.usage == usage) return position.key;
    return {};
}

PhysicalKey physicalKeyOfCode(std::string_view code) {
    for (const KeyPosition& position : kKeyPositions)
        if (code == position.code) return position.key;
    return {};
}

// Reads names such as "Ctrl-Shift-F5", which gives scan 0x3F with ctrl and shift set. Prefixes may
// come in any order and may repeat. On failure key is left alone, but mods has already been reset
// and may hold the prefixes that were read.
bool parseKeyName(std::string_view name, PhysicalKey& key, KeyModifiers& mods) {
    mods = KeyModifiers{};
    for (;;) {
        auto takePrefix = [&name](std::string_view prefix) {
            // The name must be longer than the prefix, so something is left to name the key:
            // "Ctrl--" is Ctrl with the "-" key, while a bare "Ctrl-" is not split and fails as an
            // unknown name.
            if (name.size() > prefix.size() && equalsIgnoringCase(name.substr(0, prefix.size()), prefix)) {
                name.remove_prefix(prefix.size());
                return true;
            }
            return false;
        };
        // Each prefix taken starts the loop again with the shortened name; the first pass that
        // takes none ends it.
        if (takePrefix("Ctrl-")) mods.ctrl = true;
        else if (takePrefix("Alt-")) mods.alt = true;
        else if (takePrefix("Shift-")) mods.shift = true;
        else break;
    }
    const KeyRow* row = findRowByName(name);
    if (!row) return false;
    key = {row->scan, row->grey};
    return true;
}

}  // namespace vetlan
