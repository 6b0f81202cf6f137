#pragma once
// The command numbers: the vocabulary of keys, menu items and window handlers.
// Every key, menu choice and double click becomes an evCommand event with one of
// these in its code.

#include <cstdint>

namespace vetlan {

enum Command : std::uint16_t {
    cmNew = 1,               // Ctrl-F3: a new, empty program
    cmOpen = 2,              // F3: the file list; inside it, open the entry
    cmSave = 3,              // F2: save; inside the file-name dialog, accept
    cmQuit = 4,              // Alt-F4, double click in the top-left corner
    cmPrint = 5,             // the print notice
    cmContextHelp = 6,       // F1: help at the topic of the active window
    cmGoToLine = 7,          // F7: execution line to the cursor, or one line
    cmReset = 8,             // reset the run
    cmEndLoop = 9,           // internal: ends the main loop
    cmBackspace = 10,        // Backspace
    cmTypeChar = 11,         // a typed character, in the low byte of x
    cmToggleInsert = 12,     // grey Ins
    cmDeleteChar = 13,       // grey Del
    cmInsertLine = 14,       // Ctrl-N
    cmDeleteLine = 15,       // Ctrl-Y
    cmTabulate = 16,         // Tab
    cmDeclarations = 17,     // F5: the declarations window
    cmCursorLeft = 22,       // grey Left
    cmCursorRight = 23,      // grey Right
    cmCursorUp = 24,         // grey Up
    cmCursorDown = 25,       // grey Down
    cmLineHome = 26,         // grey Home
    cmLineEnd = 27,          // grey End
    cmPageTop = 28,          // Ctrl-grey Home
    cmPageBottom = 29,       // Ctrl-grey End
    cmPageUp = 30,           // grey PgUp
    cmPageDown = 31,         // grey PgDn
    cmEscape = 32,           // Esc
    cmEnter = 33,            // Enter, Ctrl-J
    cmProgramScreen = 34,    // Alt-F5, Alt-3: the input to the program screen
    cmBackToProgram = 35,    // Alt-2: the input back to the editor
    cmTextHome = 36,         // Ctrl-grey PgUp
    cmTextEnd = 37,          // Ctrl-grey PgDn
    cmMacro = 38,            // Alt+letter and keys without a character; scan code in x
    cmSaveAs = 40,           // Shift-F2
    cmRun = 41,              // Ctrl-F9: run from the first line
    cmRunToEnd = 42,         // F9: run from the execution line to the end
    cmSplitLine = 43,        // Ctrl-Enter
    cmJoinWithPrevious = 44, // Ctrl-Backspace
    cmCtrlDelete = 45,       // Ctrl-grey Del: no receiver reacts
    cmHelpSyntax = 46,       // Ctrl-F1: help at the language topic
    cmHelpLast = 47,         // Shift-F1: help at the last line shown
    cmHelpMacros = 48,       // Alt-F1: help at the macro list
    cmRunToCursor = 49,      // F8
    cmInfoBox = 50,          // Shift-Tab: the fixed information box
    cmUpperCase = 51,        // F11
    cmLowerCase = 52,        // F12
    cmClearRun = 53,         // Ctrl-F2: clear the store, execution line to line 1
    cmTree = 54,             // F4, Alt-1: tree browsing
    cmDeque = 55,            // F6, Alt-4: the deque window
    cmHeapCheck = 60,        // Shift-F4: the heap check's findings in a box
    cmSwitchCursorBlock = 106,  // option switch
    cmPalettePulse = 107,       // double click in the top strip
    cmAbout = 108,              // Alt-Space
    cmUndoLine = 109,           // Alt-Backspace
    cmSwitchEditor = 137,       // option switch
    cmSwitchHighlight = 141,    // option switch
    cmSwitchSyntax = 197,       // option switch
    cmSwitchMarking = 198,      // option switch
    cmRedoLine = 200,           // Ctrl-B
    cmRestoreLine = 201,        // Ctrl-U
    cmSwitchAnimation = 205,    // option switch
    cmFastRun = 206,            // Alt-F9: run without animation
    cmSwitchWarnings = 207,     // option switch
    cmStepBack = 210,           // Shift-F7: the timeline one line back
    cmStepForward = 211,        // Shift-F8: the timeline one recorded line forward
    cmBackToStart = 212,        // Alt-F7: the timeline back to the start of the run
    cmWordLeft = 502,           // Ctrl-grey Left, Ctrl-F
    cmWordRight = 503,          // Ctrl-grey Right, Ctrl-A
    cmDeleteWord = 515,         // Ctrl-T
    cmMenu = 2010,              // F10: the menu bar
};

}  // namespace vetlan
