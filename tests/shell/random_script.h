#pragma once
// Random sessions for the soak test and the script fuzz target: keys, typed
// program text and clicks a student could produce, written as a script. Every
// command the builder writes is one the script reader accepts, so the whole
// budget of a run goes into the environment rather than into the parser.

#include <functional>
#include <string>

namespace vetlan {

// Gives a number in 0..bound-1 for each choice the builder makes.
using ScriptChoice = std::function<int(int bound)>;

// Whether the script may press the keys that end the environment; a session
// that must last its whole length leaves them out (the menus can still end it).
enum class Leaving { allowed, never };

// A script of `commands` commands; `idleEvery` > 0 puts an idle after that many,
// so that runs, READ and the dialogs get to see their input in small pieces.
std::string randomScript(const ScriptChoice& choose, int commands, int idleEvery, Leaving leaving);

}  // namespace vetlan
