#include "engine/message_table.h"

#include <cstdio>
#include <memory>

namespace vetlan {

namespace {

constexpr std::size_t kCodeColumns = 2;
constexpr std::size_t kMessageColumn = 6;   // 1-based: columns 3..5 separate
constexpr std::size_t kShortestLine = 5;    // shorter lines are ignored

// Built-in texts by code, derived from the catalogue once at compile time.
constexpr std::array<std::string_view, MessageTable::kEntryCount> builtInTexts() {
    std::array<std::string_view, MessageTable::kEntryCount> texts{};
    for (const CatalogueEntry& entry : kErrorCatalogue) texts[entry.code] = entry.builtInText;
    return texts;
}
constexpr auto kBuiltInTexts = builtInTexts();

// The code in columns 1-2, read as the old number conversion read it: leading
// blanks, a sign and digits; anything else counts as 0.
int codeOfLine(std::string_view line) {
    std::string_view field = line.substr(0, kCodeColumns);
    if (field.size() == kCodeColumns && field[1] == ' ') field.remove_suffix(1);
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    bool negative = false;
    if (!field.empty() && (field.front() == '+' || field.front() == '-')) {
        negative = field.front() == '-';
        field.remove_prefix(1);
    }
    if (field.empty()) return 0;
    int value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Reads the next line into `line`, keeping at most `limit` characters and
// skipping the rest. A line ends at LF, CR LF or a lone CR; the last line may
// have no end. False at the end of the file or on a read error (then `line`
// holds nothing usable). Only this thread reads the file, so no character
// needs the stream's lock.
bool readLine(std::FILE* file, std::string& line, std::size_t limit) {
    line.clear();
    int c = getc_unlocked(file);
    if (c == EOF) return false;
    for (; c != EOF; c = getc_unlocked(file)) {
        if (c == '\n') return true;
        if (c == '\r') {
            int following = getc_unlocked(file);
            if (following != '\n' && following != EOF) std::ungetc(following, file);
            return true;
        }
        if (line.size() < limit) line += static_cast<char>(c);
    }
    return !std::ferror(file);
}

}  // namespace

MessageTable::MessageTable(MemoryBudget& budget) : budget_(budget) {}

MessageTable::~MessageTable() { freeMessageFile(); }

void MessageTable::loadMessageFile(const std::string& path) {
    freeMessageFile();
    if (path.empty()) return;
    FileHandle file(std::fopen(path.c_str(), "rb"));
    if (!file) return;
    std::string line;
    line.reserve(kMaxTextLength);
    while (readLine(file.get(), line, kMaxTextLength)) readMessageLine(line);
}

void MessageTable::readMessageLine(std::string_view line) {
    if (line.size() < kShortestLine) return;
    int code = codeOfLine(line);
    // A negative code (a line starting "-1") is as unusable as one above 97.
    if (code < 0 || code > kMaxErrorCode) return;
    auto& entry = texts_[static_cast<std::size_t>(code)];
    if (entry.has_value()) return;
    if (!budget_.charge(kTextBytes)) return;
    entry.emplace(line.substr(kMessageColumn - 1));
}

void MessageTable::freeMessageFile() {
    for (auto& entry : texts_) {
        if (!entry.has_value()) continue;
        entry.reset();
        budget_.release(kTextBytes);
    }
}

bool MessageTable::hasFileText(std::uint16_t code) const {
    return code <= kMaxErrorCode && texts_[code].has_value() && !texts_[code]->empty();
}

std::string MessageTable::errorText(std::uint16_t code) const {
    if (hasFileText(code)) return *texts_[code];
    std::string text;
    if (code == ecCannotCreateFile) {
        text.append(kBuiltInTexts[code]).append("\"").append(failedFileName_).append("\"");
    } else if (code <= kMaxErrorCode && !kBuiltInTexts[code].empty()) {
        text = kBuiltInTexts[code];
    } else {
        text.append("Неизвестная ошибка #"_cp).append(std::to_string(code));
    }
    if (text.size() > kMaxTextLength) text.resize(kMaxTextLength);
    return text;
}

void MessageTable::setFailedFileName(std::string_view name) {
    failedFileName_ = name.substr(0, kMaxTextLength);
}

}  // namespace vetlan
