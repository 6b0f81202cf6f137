#pragma once
// The keyboard as the old machine's BIOS reported it: every key press becomes a
// key code, scan code x 256 + character; 0xE0 in the character byte marks the
// grey cursor and editing keys, 0 a key without a character (F-keys, Alt+letter,
// the keypad's arrows). One table holds every physical key with its four codes;
// the SDL, browser and scripted sources all translate through it.

#include <cstdint>
#include <string_view>

namespace vetlan {

// A physical key: its scan code (the PC keyboard's make code) and whether it is one
// of the grey keys (the separate cursor block, the keypad's Enter and "/"), which
// share scan codes with the keypad.
struct PhysicalKey {
    std::uint8_t scan = 0;
    bool grey = false;
};

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool numLock = false;
};

// The physical key at a USB HID usage (SDL's scan codes) or with a browser's key
// position name ("KeyA", "Numpad7", "ArrowLeft"); scan 0 for a key the old
// keyboard did not have.
PhysicalKey physicalKeyOfUsage(int usage);
PhysicalKey physicalKeyOfCode(std::string_view code);

// The key code for a key with modifiers, or 0 when that combination gives none
// (Ctrl-1, for example).
std::uint16_t biosKeyCode(PhysicalKey key, KeyModifiers mods);

// True when the key with these modifiers types a character (letters, digits,
// punctuation, Space, the keypad's digits with Num Lock on): the character itself
// comes from the system's text input, which knows the keyboard layout.
bool typesCharacter(PhysicalKey key, KeyModifiers mods);

// The scan code that goes with a typed code page 866 character when no key press
// was seen: the key of a US layout for ASCII, of the standard Russian layout for
// Cyrillic; 0 when no key types it.
std::uint8_t scanCodeForCharacter(std::uint8_t character);

// Reads a key name as scripts write it: optional "Ctrl-", "Alt-", "Shift-"
// prefixes, then a key ("F9", "Enter", "Esc", "Tab", "Backspace", "Space", the
// grey "Left", "Home", "PgDn", "Del", ..., the keypad's "KP7" or "KP-Left",
// "KP-Enter", "KP-Plus", a letter or digit, a punctuation character).
bool parseKeyName(std::string_view name, PhysicalKey& key, KeyModifiers& mods);

}  // namespace vetlan
