/*
 * Builds the help text: the lines of the help file, or one line saying that it was not found,
 * followed by the table of keyboard macros. Both parts go through HelpText::addLine, which either
 * stores a line or just counts it and charges its memory. loadHelpFile clears the old text before
 * it reads, because the room for the new one is worked out from the memory free at that moment.
 */
#include "shell/help_text.h"

#include <algorithm>

#include "platform/file_system.h"
#include "platform/text_codec.h"
#include "shell/macro_table.h"
#include "platform/text_line_reader.h"

namespace vetlan {

namespace {

constexpr std::string_view kHelpFileName = "TROV.HLP";
constexpr std::size_t kMacroColumn = 25;  // characters of a macro shown in the table
// Must change together with appendMacroTable(), since fileLineAllowance() holds back this many
// lines.
constexpr int kMacroTableLines = 23;      // 1 + 4 empty, 3 frame, 2 empty, 13 letter lines
constexpr int kCutNoticeLines = 1;

// The line written in place of a help file that is not found, around its path.
constexpr std::string_view kMissingBefore = "Файл \""_cp;
constexpr std::string_view kMissingAfter = "\" не найден"_cp;

constexpr std::array<std::string_view, 3> kMacroFrame = {
    "╔════════════════════════════════════════════════════════════════╗"_cp,
    "║                   Клавиатурные макросы                         ║"_cp,
    "╚════════════════════════════════════════════════════════════════╝"_cp,
};

std::string upperLatin(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

// "[NAME]": the topic whose name it is, given the next line's number.
void readTopicLine(HelpText& help, std::string_view line) {
    const std::size_t close = line.find(']');
    // "[menu]" gives "MENU"; without a closing bracket the rest of the line is the name.
    const std::string name = upperLatin(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
    // An unknown name matches nothing; a name that occurs twice keeps its later line.
    for (std::size_t t = 0; t < kHelpTopicNames.size(); ++t)
        if (name == kHelpTopicNames[t]) help.topics.lines[t] = static_cast<std::int16_t>(help.lineCount() + 1);
}

// How many file lines fit: half the memory free now, less the generated lines.
int fileLineAllowance(const MemoryBudget& budget) {
    // With room for 100 lines in half the memory, 76 go to the file. The result can be negative
    // when memory is short; the first text line then already brings the cut notice.
    const int lines = budget.freeTotal() / 2 / LineList::kLineNodeBytes - kMacroTableLines - kCutNoticeLines;
    return std::min(lines, LineList::kMaxLineCount - kMacroTableLines - kCutNoticeLines);
}

void readHelpFile(HelpText& help, TextLineReader& reader, MemoryBudget& budget) {
    const int allowance = fileLineAllowance(budget);
    std::string line;
    while (reader.readLine(line)) {
        if (!line.empty() && line[0] == '[') {
            readTopicLine(help, line);
            continue;
        }
        if (help.lineCount() >= allowance) {
            help.addLine("(Дальше файл помощи не поместился в память.)"_cp);
            // Topics further on are not read and keep the value loadHelpFile gave them.
            return;
        }
        help.addLine(line);
    }
}

std::string macroColumn(const MacroTable& macros, char letter) {
    std::string text = macros.macroText(letter).substr(0, kMacroColumn);
    text.resize(kMacroColumn + 1, ' ');
    return text;
}

void appendMacroTable(HelpText& help, const MacroTable& macros) {
    help.addLine("");
    // Points at the first of the four empty lines, not at the frame.
    help.macroHelpLine = static_cast<std::int16_t>(help.lineCount() + 1);
    for (int i = 0; i < 4; ++i) help.addLine("");
    for (std::string_view frame : kMacroFrame) help.addLine(frame);
    for (int i = 0; i < 2; ++i) help.addLine("");
    for (char left = 'A'; left <= 'M'; ++left) {
        // A to M stand on the left, N to Z beside them: 'A' + 13 is 'N', 'M' + 13 is 'Z'.
        const char right = static_cast<char>(left + 13);
        help.addLine(std::string("Alt-") + left + ": " + macroColumn(macros, left) + " Alt-" + right + ": " +
                     macroColumn(macros, right));
    }
}

}  // namespace

bool HelpText::addLine(std::string_view text) {
    if (keeping_ == HelpKeeping::lines) return lines.appendLine(text.substr(0, kHelpLineWidth));
    // As the list charges: every line but the first, up to its line limit.
    if (counted_ > 0 && (counted_ >= LineList::kMaxLineCount || !budget_.charge(LineList::kLineNodeBytes))) return false;
    ++counted_;
    return true;
}

void HelpText::clear() {
    lines.clear();
    // The first line was not charged, so five counted lines release four.
    if (counted_ > 1) budget_.release((counted_ - 1) * LineList::kLineNodeBytes);
    counted_ = 0;
}

void loadHelpFile(HelpText& help, const std::string& path, const MacroTable& macros) {
    help.clear();
    // A topic absent from the new file must not keep a line number from the old one.
    help.topics = HelpTopics{};
    TextLineReader reader(path);
    if (reader.isOpen()) {
        readHelpFile(help, reader, help.budget());
    } else {
        std::string missing(kMissingBefore);
        missing += programDirectory();
        missing += kHelpFileName;
        missing += kMissingAfter;
        help.addLine(missing);
    }
    appendMacroTable(help, macros);
}

void freeHelpText(HelpText& help) { help.clear(); }

}  // namespace vetlan
