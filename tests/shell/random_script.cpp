#include "random_script.h"

#include <array>
#include <string_view>

namespace vetlan {

namespace {

// Keys that reach every window: the run and step keys, the file commands, the
// menus, help, the dialogs' own keys and plain editing.
constexpr std::array<std::string_view, 70> kKeys = {
    "F1",     "F2",      "F3",     "F4",       "F5",      "F6",     "F7",       "F8",
    "F9",     "F10",     "Ctrl-F9", "Ctrl-F2", "Ctrl-F3", "Shift-F2", "Alt-F5", "Alt-F9",
    "Ctrl-F1", "Alt-F3", "Alt-F",    "Alt-R",   "Alt-O",  "Alt-A",    "Alt-B",
    "Enter",  "Esc",     "Tab",    "Backspace", "Space",  "Left",   "Right",    "Up",
    "Down",   "Home",    "End",    "PgUp",     "PgDn",    "Ins",    "Del",      "Ctrl-Y",
    "Ctrl-Home", "Ctrl-End", "Shift-Tab", "KP-Enter", "Ctrl-Left", "Ctrl-Right", "Alt-E",
    "Ctrl-Enter", "Ctrl-Backspace", "Ctrl-Del", "Shift-F1", "Alt-F1", "F11", "F12",
    "Alt-1",  "Alt-2",   "Alt-3",  "Alt-4",    "Alt-Backspace", "Ctrl-PgUp", "Ctrl-PgDn",
    "Ctrl-N", "Ctrl-F",  "Ctrl-A", "Ctrl-T",   "Ctrl-U",  "Ctrl-B", "Alt-S",    "Alt-K",
    "Alt-P",  "Shift-F4",
};

// The timeline's keys, back twice as often as forward or to the start, so
// that sessions step well into the past, edit there and go on.
constexpr std::array<std::string_view, 4> kTimelineKeys = {"Shift-F7", "Shift-F7", "Shift-F8", "Alt-F7"};

// The keys that end the environment (with its not-saved question).
constexpr std::array<std::string_view, 2> kLeavingKeys = {"Alt-X", "Alt-F4"};

// Pieces of programs, right and wrong, so that runs reach the compiler's far corners.
constexpr std::array<std::string_view, 25> kTexts = {
    "USES VARS;", "BEGIN", "END.", "I := I + 1;", "WRITELN(I);", "READ(I);", "READ(C);",
    "WHILE I < 10 DO I := I + 1;", "NEW(P);", "DISPOSE(P);", "P^.INFO := 'A';", "CREATE('DBACE');",
    "IF P = NIL THEN WRITE('x');", "PUSH(I); POP(I);", "REPEAT I := I - 1 UNTIL I = 0;", "x",
    "12", "TEST.TRV", "'", "{", "(*", "Привет", "FOR I := 1 TO 3 DO WRITELN(I);", "WAIT;",
    // Past the 80 columns of the screen.
    "WRITELN('Длинная строка программы, которая уходит далеко за правый край окна редактора и экрана');",
};

}  // namespace

std::string randomScript(const ScriptChoice& choose, int commands, int idleEvery, Leaving leaving) {
    std::string script;
    for (int n = 1; n <= commands; ++n) {
        switch (choose(11)) {
        case 0:
            if (leaving == Leaving::allowed && choose(8) == 0) {
                script += "key " + std::string(kLeavingKeys[static_cast<std::size_t>(choose(kLeavingKeys.size()))]) + "\n";
                break;
            }
            [[fallthrough]];
        case 1:
        case 2:
        case 3:
            script += "key " + std::string(kKeys[static_cast<std::size_t>(choose(kKeys.size()))]) + "\n";
            break;
        case 4:
        case 5:
            script += "type " + std::string(kTexts[static_cast<std::size_t>(choose(kTexts.size()))]) + "\n";
            break;
        case 6:
            script += "key Enter\n";
            break;
        case 7:
            script += "click " + std::to_string(choose(640)) + " " + std::to_string(choose(480)) + "\n";
            break;
        case 8:
            script += "dblclick " + std::to_string(choose(640)) + " " + std::to_string(choose(480)) + "\n";
            break;
        case 9:
            script += "key " + std::string(kTimelineKeys[static_cast<std::size_t>(choose(kTimelineKeys.size()))]) + "\n";
            break;
        default:
            script += "idle\n";
            break;
        }
        if (idleEvery > 0 && n % idleEvery == 0) script += "idle\n";
    }
    return script;
}

}  // namespace vetlan
