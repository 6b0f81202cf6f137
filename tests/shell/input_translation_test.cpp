/*
 * Checks the step that turns raw key and mouse events into commands. Both translators rewrite the
 * current event in place, so a test fills that slot, calls one of them and reads the same slot
 * back. Keys are looked up by their full 16-bit code; those without a command become a typed
 * character or a macro. For the mouse, only a double click released in the top strip becomes a
 * command.
 */
#include "shell/input_translation.h"

#include <gtest/gtest.h>

#include "gfx/command.h"
#include "gfx/event_slots.h"

namespace vetlan {
namespace {

struct Translated {
    std::uint16_t kind, code;
    std::int16_t x;
};

// Runs one key press through a fresh EventSlots, so no earlier event can influence the result, and
// copies out the fields before the slots are gone.
Translated translateKey(std::uint16_t keyCode, bool alt = false, std::int16_t x = 0) {
    EventSlots events;
    events.currentEvent = {evKeyDown, keyCode, x, 0};
    keyToCommand(events, alt);
    return {events.currentEvent.kind, events.currentEvent.code, events.currentEvent.x};
}

TEST(KeyToCommand, KeysGiveTheirCommands) {
    // Several codes may give one command, as 0x7800 and 0x3E00 do. The low byte matters as well:
    // 0x1C0D is Enter but 0x1C0A splits the line.
    const struct {
        std::uint16_t key;
        std::uint16_t command;
    } cases[] = {
        {0x6600, cmRun},        {0x4300, cmRunToEnd},   {0x7000, cmFastRun},    {0x4BE0, cmCursorLeft},
        {0x73E0, cmWordLeft},   {0x1C0D, cmEnter},      {0x1C0A, cmSplitLine},  {0x240A, cmEnter},
        {0x0E08, cmBackspace},  {0x0E00, cmUndoLine},   {0x0E7F, cmJoinWithPrevious},
        {0x0F00, cmInfoBox},    {0x6B00, cmQuit},       {0x7800, cmTree},       {0x3E00, cmTree},
        {0x310E, cmInsertLine}, {0x1519, cmDeleteLine}, {0x2106, cmWordLeft},   {0x1E01, cmWordRight},
        {0x1414, cmDeleteWord}, {0x1615, cmRestoreLine}, {0x3002, cmRedoLine},  {0x4400, cmMenu},
    };
    for (auto c : cases) {
        Translated t = translateKey(c.key);
        EXPECT_EQ(t.kind, evCommand) << std::hex << c.key;
        EXPECT_EQ(t.code, c.command) << std::hex << c.key;
    }
}

TEST(KeyToCommand, SpaceAltAndKeysWithoutCharacters) {
    EXPECT_EQ(translateKey(0x3920, true).code, cmAbout);
    Translated blank = translateKey(0x3920, false, 0x1200);
    EXPECT_EQ(blank.code, cmTypeChar);
    // Only the low byte is replaced: 0x1200 with the blank 0x20 gives 0x1220.
    EXPECT_EQ(blank.x, 0x1220);  // the character in the low byte; the high byte stays
    Translated altX = translateKey(0x2D00);
    EXPECT_EQ(altX.code, cmMacro);
    // A key with a zero low byte and no command of its own becomes a macro, with the high byte in
    // x to tell which key it was.
    EXPECT_EQ(altX.x, 0x2D);
    EXPECT_EQ(translateKey(0x4B00).code, cmMacro);  // keypad Left is not a cursor key
    EXPECT_EQ(translateKey(0x4B00).x, 0x4B);
    Translated grey = translateKey(0x5CE0);  // a grey key not in the table types 0xE0
    EXPECT_EQ(grey.code, cmTypeChar);
    EXPECT_EQ(grey.x & 0xFF, 0xE0);
    Translated cyrillic = translateKey(0x10A9);  // й
    EXPECT_EQ(cyrillic.code, cmTypeChar);
    EXPECT_EQ(cyrillic.x & 0xFF, 0xA9);
}

TEST(MouseToCommand, DoubleClickZonesOfTheTopStrip) {
    // The columns up to 16 quit and those from 18 on change the palette, while 17 belongs to
    // neither. The cases sit on both sides of these borders.
    const struct {
        int x, y;
        std::uint16_t kind, code;
        std::uint16_t expectKind, expectCode;
    } cases[] = {
        {16, 5, evMouseUp, kDoubleClickFlag, evCommand, cmQuit},
        {17, 5, evMouseUp, kDoubleClickFlag, evMouseUp, kDoubleClickFlag},  // the column between
        {18, 5, evMouseUp, kDoubleClickFlag, evCommand, cmPalettePulse},
        {18, 17, evMouseUp, kDoubleClickFlag, evMouseUp, kDoubleClickFlag},  // below the strip
        {5, 5, evMouseUp, 0, evMouseUp, 0},                                  // a single click
        {5, 5, evMouseDown, kDoubleClickFlag | 1, evMouseDown, kDoubleClickFlag | 1},
    };
    for (auto c : cases) {
        EventSlots events;
        events.currentEvent = {c.kind, c.code, 0, 0};
        mouseToCommand(events, c.x, c.y);
        EXPECT_EQ(events.currentEvent.kind, c.expectKind) << c.x << "," << c.y;
        EXPECT_EQ(events.currentEvent.code, c.expectCode) << c.x << "," << c.y;
        // The position is stored even when the event is not translated; the slot started with x at
        // 0.
        EXPECT_EQ(events.currentEvent.x, c.x);
    }
}

}  // namespace
}  // namespace vetlan
