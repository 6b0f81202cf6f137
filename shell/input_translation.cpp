#include "shell/input_translation.h"

#include "gfx/command.h"
#include "gfx/event_slots.h"

namespace vetlan {

namespace {

struct KeyCommand {
    std::uint16_t keyCode;  // scan code x 256 + character
    std::uint16_t command;
};

// Keys with a command of their own.
constexpr KeyCommand kKeyCommands[] = {
    {0x6000, cmNew},              // Ctrl-F3
    {0x3D00, cmOpen},             // F3
    {0x3C00, cmSave},             // F2
    {0x6B00, cmQuit},             // Alt-F4
    {0x3B00, cmContextHelp},      // F1
    {0x4100, cmGoToLine},         // F7
    {0x0E08, cmBackspace},        // Backspace
    {0x52E0, cmToggleInsert},     // grey Ins
    {0x53E0, cmDeleteChar},       // grey Del
    {0x0F09, cmTabulate},         // Tab
    {0x3F00, cmDeclarations},     // F5
    {0x4BE0, cmCursorLeft},       // grey Left
    {0x4DE0, cmCursorRight},      // grey Right
    {0x48E0, cmCursorUp},         // grey Up
    {0x50E0, cmCursorDown},       // grey Down
    {0x47E0, cmLineHome},         // grey Home
    {0x4FE0, cmLineEnd},          // grey End
    {0x77E0, cmPageTop},          // Ctrl-grey Home
    {0x75E0, cmPageBottom},       // Ctrl-grey End
    {0x49E0, cmPageUp},           // grey PgUp
    {0x51E0, cmPageDown},         // grey PgDn
    {0x011B, cmEscape},           // Esc
    {0x6C00, cmProgramScreen},    // Alt-F5
    {0x7A00, cmProgramScreen},    // Alt-3
    {0x7900, cmBackToProgram},    // Alt-2
    {0x84E0, cmTextHome},         // Ctrl-grey PgUp
    {0x76E0, cmTextEnd},          // Ctrl-grey PgDn
    {0x5500, cmSaveAs},           // Shift-F2
    {0x6600, cmRun},              // Ctrl-F9
    {0x4300, cmRunToEnd},         // F9
    {0x1C0A, cmSplitLine},        // Ctrl-Enter
    {0x0E7F, cmJoinWithPrevious}, // Ctrl-Backspace
    {0x93E0, cmCtrlDelete},       // Ctrl-grey Del
    {0x5E00, cmHelpSyntax},       // Ctrl-F1
    {0x5400, cmHelpLast},         // Shift-F1
    {0x6800, cmHelpMacros},       // Alt-F1
    {0x4200, cmRunToCursor},      // F8
    {0x0F00, cmInfoBox},          // Shift-Tab
    {0x8500, cmUpperCase},        // F11
    {0x8600, cmLowerCase},        // F12
    {0x5F00, cmClearRun},         // Ctrl-F2
    {0x3E00, cmTree},             // F4
    {0x7800, cmTree},             // Alt-1
    {0x4000, cmDeque},            // F6
    {0x5700, cmHeapCheck},        // Shift-F4
    {0x7B00, cmDeque},            // Alt-4
    {0x0E00, cmUndoLine},         // Alt-Backspace
    {0x7000, cmFastRun},          // Alt-F9
    {0x73E0, cmWordLeft},         // Ctrl-grey Left
    {0x74E0, cmWordRight},        // Ctrl-grey Right
    {0x4400, cmMenu},             // F10
    {0x5A00, cmStepBack},         // Shift-F7
    {0x5B00, cmStepForward},      // Shift-F8
    {0x6E00, cmBackToStart},      // Alt-F7
};

constexpr std::uint16_t kSpaceKey = 0x3920;

// Control characters with a command, whatever key typed them.
struct CharacterCommand {
    std::uint8_t character;
    std::uint16_t command;
};
constexpr CharacterCommand kCharacterCommands[] = {
    {0x0E, cmInsertLine},   // Ctrl-N
    {0x19, cmDeleteLine},   // Ctrl-Y
    {0x06, cmWordLeft},     // Ctrl-F
    {0x01, cmWordRight},    // Ctrl-A
    {0x14, cmDeleteWord},   // Ctrl-T
    {0x15, cmRestoreLine},  // Ctrl-U
    {0x02, cmRedoLine},     // Ctrl-B
    {0x0A, cmEnter},        // Ctrl-J
    {0x0D, cmEnter},        // Enter
};

// The top strip of the screen where double clicks mean something.
constexpr int kCornerSize = 17;

void setCharacterX(Event& e, std::uint8_t character) {
    // The high byte of x stays as it was.
    e.x = static_cast<std::int16_t>((static_cast<std::uint16_t>(e.x) & 0xFF00) | character);
}

}  // namespace

void keyToCommand(EventSlots& events, bool altHeld) {
    Event& e = events.currentEvent;
    const std::uint16_t code = e.code;
    for (const KeyCommand& k : kKeyCommands)
        if (k.keyCode == code) {
            events.setEvent(evCommand, k.command);
            return;
        }
    if (code == kSpaceKey) {
        if (altHeld) {
            events.setEvent(evCommand, cmAbout);
        } else {
            events.setEvent(evCommand, cmTypeChar);
            setCharacterX(e, ' ');
        }
        return;
    }
    const auto character = static_cast<std::uint8_t>(code & 0xFF);
    if (character == 0) {
        events.setEvent(evCommand, cmMacro);
        e.x = static_cast<std::int16_t>(code >> 8);
        return;
    }
    for (const CharacterCommand& c : kCharacterCommands)
        if (c.character == character) {
            events.setEvent(evCommand, c.command);
            return;
        }
    events.setEvent(evCommand, cmTypeChar);
    setCharacterX(e, character);
}

void mouseToCommand(EventSlots& events, int x, int y) {
    Event& e = events.currentEvent;
    e.x = static_cast<std::int16_t>(x);
    e.y = static_cast<std::int16_t>(y);
    if (e.kind != evMouseUp || (e.code & kDoubleClickFlag) == 0 || y >= kCornerSize) return;
    if (x < kCornerSize) events.setEvent(evCommand, cmQuit);
    else if (x > kCornerSize) events.setEvent(evCommand, cmPalettePulse);
}

}  // namespace vetlan
