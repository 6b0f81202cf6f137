#pragma once
// Turns raw keys and mouse events into the numbered commands every window
// understands.

#include <cstdint>

#include "platform/event.h"

namespace vetlan {

class EventSlots;

// A key event in currentEvent becomes an evCommand: a key of the key table gives
// its command; Space is 108 with Alt held, else the typed blank; other keys
// without a character give 38 with their scan code in x; Ctrl-N, Ctrl-Y,
// Ctrl-F, Ctrl-A, Ctrl-T, Ctrl-U, Ctrl-B and Enter their commands; every other
// key types its character (command 11, the character in the low byte of x).
void keyToCommand(EventSlots& events, bool altHeld);

// The release of a double click in the top strip: in the top-left corner it
// quits, right of it it pulses the palette. Other mouse events give nothing.
// `x` and `y` are the pointer's position as the mouse reports it.
void mouseToCommand(EventSlots& events, int x, int y);

}  // namespace vetlan
