#pragma once
// Writes the editor's program to the file its name gives, so that a failed
// save never costs the file that was there: the text goes into a new file
// beside the old one, which replaces the old one only once every line is
// written and the new file is closed. A save never writes to another file than
// the one its name stands for: the exact file the text was read from, or the
// one file on disk the typed name matches.

#include <string>
#include <string_view>

namespace vetlan {

class EditorWindow;
class EventSlots;
class MessageTable;

// Where a save of the editor's text under its fileName would go.
struct SaveTarget {
    std::string name;          // the name the editor shows after the save
    std::string path;          // the file on disk, UTF-8
    std::string_view problem;  // why it cannot be saved there (a warning); empty: it can
};

// The target for the editor's fileName: a bare name goes into the directory of
// `fileMask` (the directory the file list showed last), and the name is
// completed by normalizeFileName; the name the text was loaded under keeps the
// exact file it came from. A name too long to keep, one that several files
// would answer to, and a name of something other than a regular file have a
// problem, and the caller asks for another name.
SaveTarget saveTargetOf(const EditorWindow& editor, std::string_view fileMask);

// True when the next plain save (F2) must go through "Сохранить как": the text
// was not read whole, and saving under its name would replace the whole file.
bool saveNeedsConfirmation(const EditorWindow& editor);

// Saves the editor's lines under the target saveTargetOf gives, which must have
// no problem, in the encoding the text came in (code page 866 with CR LF for the
// environment's own files). Only a single empty line is nothing to save: it is
// not written, yet is marked unmodified. On any failure to create, write or
// replace the file: message 2 is posted with the name for its text, the
// editor's name is emptied (so the next F2 asks for one), the text stays marked
// modified and the old file is untouched. True when the program is saved (or
// was empty).
bool saveProgramFile(EditorWindow& editor, std::string_view fileMask, EventSlots& events, MessageTable& messages);

// Writes the editor's text to `systemName` as a save would, through a new file
// beside it; true when written. The rescue copy uses it too.
bool writeProgramText(const EditorWindow& editor, const std::string& systemName);

}  // namespace vetlan
