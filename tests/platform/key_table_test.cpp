/*
 * Checks that keys named in different ways end up as the same key and the same 16-bit keyboard
 * code. Script names, USB usage numbers and browser position names all lead to a PhysicalKey, a
 * scan code plus a grey flag; biosKeyCode() then combines it with the modifiers. The tests also go
 * the other way, from a typed CP866 character to its scan code, and ask which combinations type a
 * character at all. Zero stands for no key or no code throughout.
 */
#include "platform/key_table.h"

#include <gtest/gtest.h>

namespace vetlan {
namespace {

// One expectation: a key name with its modifier prefixes, and the code it must give.
struct KeyCase {
    const char* name;
    std::uint16_t code;
};

// Names as scripts write them, with the codes the old keyboard gave.
TEST(KeyTable, NamedKeysGiveTheirCodes) {
    // The high byte identifies the key and the low byte holds the character, if there is one:
    // Enter is 0x1C with 0x0D, and F9 has 0x00. Grey cursor keys carry 0xE0 instead, which tells
    // Left (0x4BE0) from KP-Left (0x4B00). The high byte can change with a modifier, as F9 goes
    // from 0x43 to 0x66 with Ctrl. In "Ctrl--" the last hyphen is the key itself.
    const KeyCase cases[] = {
        {"Ctrl-F9", 0x6600},   {"F9", 0x4300},         {"Alt-F9", 0x7000},      {"Shift-F2", 0x5500},
        {"Shift-F1", 0x5400},  {"Alt-F4", 0x6B00},      {"F11", 0x8500},         {"F12", 0x8600},
        {"Left", 0x4BE0},      {"Ctrl-Left", 0x73E0},   {"Ctrl-PgUp", 0x84E0},   {"Ctrl-Del", 0x93E0},
        {"Ctrl-Home", 0x77E0}, {"KP-Left", 0x4B00},     {"KP4", 0x4B00},         {"Alt-X", 0x2D00},
        {"Alt-1", 0x7800},     {"Alt-3", 0x7A00},       {"Enter", 0x1C0D},       {"Ctrl-Enter", 0x1C0A},
        {"Tab", 0x0F09},       {"Shift-Tab", 0x0F00},   {"Backspace", 0x0E08},   {"Alt-Backspace", 0x0E00},
        {"Ctrl-Backspace", 0x0E7F}, {"Esc", 0x011B},    {"Space", 0x3920},       {"Alt-Space", 0x3920},
        {"Ctrl-Y", 0x1519},    {"Ctrl-N", 0x310E},      {"Ctrl-J", 0x240A},      {"Ctrl-A", 0x1E01},
        {"a", 0x1E61},         {"Shift-A", 0x1E41},     {"KP-Enter", 0xE00D},    {"Ctrl--", 0x0C1F},
    };
    for (const KeyCase& c : cases) {
        // Declared inside the loop so that modifiers parsed from one name cannot leak into the
        // next case.
        PhysicalKey key;
        KeyModifiers mods;
        ASSERT_TRUE(parseKeyName(c.name, key, mods)) << c.name;
        EXPECT_EQ(biosKeyCode(key, mods), c.code) << c.name;
    }
}

// SDL (USB HID usages) and the browser (position names) name the same keys;
// both must reach the key the scripts' name gives, grey and keypad keys apart.
TEST(KeyTable, WindowAndPageSourcesFindTheSameKeys) {
    // Each row gives one key three times, and the script name serves as the reference for the
    // other two.
    const struct {
        int usage;
        const char* code;
        const char* name;
    } cases[] = {
        {4, "KeyA", "A"},          {20, "KeyQ", "Q"},            {30, "Digit1", "1"},         {39, "Digit0", "0"},
        {40, "Enter", "Enter"},    {41, "Escape", "Esc"},        {53, "Backquote", "`"},      {58, "F1", "F1"},
        {68, "F11", "F11"},        {69, "F12", "F12"},           {74, "Home", "Home"},        {80, "ArrowLeft", "Left"},
        {92, "Numpad4", "KP4"},    {99, "NumpadDecimal", "KP-Point"}, {88, "NumpadEnter", "KP-Enter"},
        {84, "NumpadDivide", "KP-Slash"}, {85, "NumpadMultiply", "KP-Star"}, {76, "Delete", "Del"},
    };
    for (const auto& c : cases) {
        PhysicalKey named;
        KeyModifiers mods;
        ASSERT_TRUE(parseKeyName(c.name, named, mods)) << c.name;
        const PhysicalKey fromUsage = physicalKeyOfUsage(c.usage);
        const PhysicalKey fromCode = physicalKeyOfCode(c.code);
        // Scan code and grey flag are both needed: ArrowLeft and Numpad4 share scan code 0x4B and
        // differ in the flag alone.
        EXPECT_EQ(fromUsage.scan, named.scan) << c.name;
        EXPECT_EQ(fromUsage.grey, named.grey) << c.name;
        EXPECT_EQ(fromCode.scan, named.scan) << c.code;
        EXPECT_EQ(fromCode.grey, named.grey) << c.code;
    }
    // Keys the old keyboard lacked, and names no browser gives.
    EXPECT_EQ(physicalKeyOfUsage(57).scan, 0);  // Caps Lock
    // An unknown key is reported by scan code 0, so callers must check for it before using the
    // result.
    EXPECT_EQ(physicalKeyOfCode("MetaLeft").scan, 0);
    EXPECT_EQ(physicalKeyOfCode("").scan, 0);
}

TEST(KeyTable, UnknownNamesAndCombinationsGiveNothing) {
    PhysicalKey key;
    KeyModifiers mods;
    EXPECT_FALSE(parseKeyName("F13", key, mods));
    // A modifier prefix with no key after it is not a name.
    EXPECT_FALSE(parseKeyName("Ctrl-", key, mods));
    // Parsing and coding are separate steps: this name is valid, yet the combination has no code,
    // so biosKeyCode() returns 0.
    ASSERT_TRUE(parseKeyName("Ctrl-1", key, mods));
    EXPECT_EQ(biosKeyCode(key, mods), 0);
}

TEST(KeyTable, NumLockTurnsTheKeypadIntoDigits) {
    // Num Lock and Shift each switch the key between cursor and digit, and together they cancel
    // out. The low byte 0x34 is the character '4'; 0x00 means cursor left.
    PhysicalKey kp4{0x4B, false};
    EXPECT_EQ(biosKeyCode(kp4, {.numLock = true}), 0x4B34);
    EXPECT_EQ(biosKeyCode(kp4, {.shift = true, .numLock = true}), 0x4B00);
    EXPECT_EQ(biosKeyCode(kp4, {.shift = true}), 0x4B34);
    EXPECT_TRUE(typesCharacter(kp4, {.numLock = true}));
    EXPECT_FALSE(typesCharacter(kp4, {}));
}

TEST(KeyTable, OnlyPlainAndShiftedCharacterKeysType) {
    // Enter and Backspace do have a character in their codes, 0x0D and 0x08, but they count as
    // commands and not as typing.
    PhysicalKey q{0x10, false}, enter{0x1C, false}, left{0x4B, true}, space{0x39, false}, backspace{0x0E, false};
    EXPECT_TRUE(typesCharacter(q, {}));
    EXPECT_TRUE(typesCharacter(q, {.shift = true}));
    EXPECT_FALSE(typesCharacter(q, {.ctrl = true}));
    EXPECT_FALSE(typesCharacter(q, {.alt = true}));
    EXPECT_TRUE(typesCharacter(space, {}));
    EXPECT_FALSE(typesCharacter(space, {.alt = true}));
    EXPECT_FALSE(typesCharacter(enter, {}));
    EXPECT_FALSE(typesCharacter(left, {}));
    EXPECT_FALSE(typesCharacter(backspace, {}));
}

TEST(KeyTable, TypedCharactersFindTheirKeys) {
    // The character's case and Shift play no part: 'q' and 'Q' share a key, and '!' gives the key
    // of the digit 1. Russian letters arrive as CP866 bytes and give the key in the same position.
    EXPECT_EQ(scanCodeForCharacter('q'), 0x10);
    EXPECT_EQ(scanCodeForCharacter('Q'), 0x10);
    EXPECT_EQ(scanCodeForCharacter('!'), 0x02);
    EXPECT_EQ(scanCodeForCharacter(' '), 0x39);
    EXPECT_EQ(scanCodeForCharacter(0xA9), 0x10);  // й on the Russian layout
    EXPECT_EQ(scanCodeForCharacter(0x89), 0x10);  // Й
    EXPECT_EQ(scanCodeForCharacter(0xF0), 0x29);  // Ё
    EXPECT_EQ(scanCodeForCharacter(0xC4), 0);     // a box-drawing character has no key
}

}  // namespace
}  // namespace vetlan
