#pragma once
// Writes the editor's program to the file its name gives, so that a failed
// save never costs the file that was there: the text goes into a new file
// beside the old one, which replaces the old one only once every line is
// written and the new file is closed.

#include <string_view>

namespace vetlan {

class EditorWindow;
class EventSlots;
class MessageTable;

// Saves the editor's lines, each ended by CR LF, under the editor's fileName; a
// bare name goes into the directory of `fileMask` (the directory the file list
// showed last), and the name is completed by normalizeFileName. A program of
// one line counts as empty and is not written, yet is marked unmodified.
// On any failure to create, write or replace the file: message 2 is posted
// with the name for its text, the editor's name is emptied (so the next F2 asks
// for one), the text stays marked modified and the old file is untouched.
// True when the program is saved (or was empty).
bool saveProgramFile(EditorWindow& editor, std::string_view fileMask, EventSlots& events, MessageTable& messages);

}  // namespace vetlan
