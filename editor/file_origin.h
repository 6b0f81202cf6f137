#pragma once
// What the editor knows of the file behind its text: the exact file on disk its
// name stands for, the encoding the file was written in, and what a load could
// not keep. The shown name is code page 866 and may stand for several files on
// disk (other cases, characters the page lacks); the disk path never does.

#include <string>

namespace vetlan {

// How a program file spells its characters.
enum class TextEncoding {
    cp866,         // the environment's own files: bytes as they are, CR LF
    utf8,          // written by today's editors
    utf8WithMark,  // the same, starting with the byte order mark
};

// What a load had to leave out; a save over the file would lose it for good.
struct LoadLosses {
    bool longLines = false;     // lines longer than 255 characters were cut
    bool memory = false;        // the text did not fit: its end is missing
    bool afterEndMark = false;  // text after a Ctrl-Z was dropped
    bool characters = false;    // characters code page 866 lacks became "?"

    bool any() const { return longLines || memory || afterEndMark || characters; }
};

struct FileOrigin {
    std::string shownName;  // the editor's fileName these facts belong to
    std::string diskPath;   // the exact file, absolute, UTF-8; empty: none known
    TextEncoding encoding = TextEncoding::cp866;
    bool lineFeedsOnly = false;  // a UTF-8 file's lines end in LF alone
    LoadLosses losses;
};

}  // namespace vetlan
