#pragma once
// The rescue copy: when the environment ends without the student's say (a
// signal, a lost window, a fatal error), the unsaved text goes to NAME.SAV
// beside the program, never over the program itself, written as a save would
// write it. The next start with that program says that a newer copy exists.

#include <string>
#include <string_view>

namespace vetlan {

class EditorWindow;

// The rescue copy's path (UTF-8) for the editor's program: the program's name
// with the extension ".SAV", beside it; "NONAME.SAV" in the directory of
// `fileMask` for a program without a name. A program that is itself a ".SAV"
// file gets a second ".SAV" after its whole name.
std::string rescuePathOf(const EditorWindow& editor, std::string_view fileMask);

// Writes the rescue copy when the text holds unsaved work: the copy's path, or
// empty when nothing needed saving; `failed` tells that the copy at the path
// returned could not be written.
std::string writeRescueCopy(const EditorWindow& editor, std::string_view fileMask, bool& failed);

// The rescue copy of the program the editor has just loaded, when one exists and
// is newer than the program file; empty otherwise.
std::string newerRescueCopy(const EditorWindow& editor, std::string_view fileMask);

}  // namespace vetlan
