#pragma once
// The help text: the help file read once at start-up into a list of lines cut
// to 67 characters, followed by a generated table of the keyboard macros, with
// the line at which each topic begins.
//
// The help file: text lines in code page 866 of up to 255 characters. A line
// that starts with "[" names a topic ("[EDIT]", letters a..z taken as upper
// case) and is not shown: the topic begins at the next help line. Names that
// are not among the topics are ignored. Every other line is shown.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "gfx/line_list.h"

namespace vetlan {

class MacroTable;

// ORDER TOPICS: kHelpTopicNames follows this order.
enum class HelpTopic : std::uint8_t {
    edit,      // the editor and its keys
    io,        // the program screen
    tree,      // browsing the tree
    var,       // typing a value for READ
    war,       // messages and warnings
    load,      // opening a program from the file list
    save,      // saving under a name
    language,  // the language
    heap,      // the heap check and its findings
};
inline constexpr int kHelpTopicCount = 9;

// ORDER TOPICS: the names as the help file writes them.
inline constexpr std::array<std::string_view, kHelpTopicCount> kHelpTopicNames = {
    "EDIT",      // edit
    "IO",        // io
    "TREE",      // tree
    "VAR",       // var
    "WAR",       // war
    "LOAD",      // load
    "SAVE",      // save
    "LANGUAGE",  // language
    "HEAP",      // heap
};

// Where each topic begins; a topic the file does not name opens at line 1.
struct HelpTopics {
    std::array<std::int16_t, kHelpTopicCount> lines{1, 1, 1, 1, 1, 1, 1, 1, 1};  // 1-based help lines

    std::int16_t lineOf(HelpTopic topic) const { return lines[static_cast<std::size_t>(topic)]; }
};

// What the help text keeps of its lines. A batch run cannot open help: it only
// counts the lines and charges their memory as the list would, so that the
// free memory is the same as in a session that holds them.
enum class HelpKeeping { lines, chargeOnly };

class HelpText {
public:
    static constexpr std::size_t kHelpLineWidth = 67;  // characters shown of a help line

    explicit HelpText(MemoryBudget& budget, HelpKeeping keeping = HelpKeeping::lines)
        : lines(budget), budget_(budget), keeping_(keeping) {}

    // Adds a line cut to 67 characters; false when memory would not hold it.
    bool addLine(std::string_view text);
    // The lines added: held in `lines`, or only counted.
    std::int16_t lineCount() const { return keeping_ == HelpKeeping::lines ? lines.count() : counted_; }
    // Gives every line, or its charge, back.
    void clear();

    LineList lines;                  // the shown text; never empty after loading, unless only charged
    HelpTopics topics;
    std::int16_t macroHelpLine = 1;  // 1-based line where the macro table's part begins

    MemoryBudget& budget() const { return budget_; }

private:
    MemoryBudget& budget_;
    HelpKeeping keeping_;
    std::int16_t counted_ = 0;  // chargeOnly: the lines charged for
};

// Reads the help file at `path` (code page 866, as the data file search found
// it; empty when there is none) and appends the macro table as `macros` holds
// it now. Without a file the text is one line saying which file is missing
// ("Файл "<program directory>TROV.HLP" не найден") and the macro table. A file
// larger than half the free memory is cut there, with a line that says so, so
// that the macro table and the student's program always find room.
void loadHelpFile(HelpText& help, const std::string& path, const MacroTable& macros);

// Gives every line back.
void freeHelpText(HelpText& help);

}  // namespace vetlan
