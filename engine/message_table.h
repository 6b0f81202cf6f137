#pragma once
// The texts of the message numbers. A text comes from the message file when it
// supplies one for the code, else from the built-in catalogue (error_code.h).
// The file is read once at start-up; the table does not change afterwards.
//
// The message file: one message per line, lines of up to 255 characters (longer
// ones are cut). Lines of 4 characters or fewer are ignored. Columns 1-2 hold the
// code (leading blanks allowed, a blank second column dropped, anything that is
// not a number counts as 0), columns 3-5 separate, the message runs from column 6
// to the end of the line. Codes outside 0..97 are ignored, and the first line for
// a code wins.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gfx/error_code.h"
#include "platform/memory_budget.h"

namespace vetlan {

class MessageTable {
public:
    static constexpr int kEntryCount = kMaxErrorCode + 1;
    static constexpr int kMaxTextLength = 255;
    // Each text held its own 256-byte string on the old heap.
    static constexpr std::int32_t kTextBytes = kMaxTextLength + 1;

    explicit MessageTable(MemoryBudget& budget);
    ~MessageTable();
    MessageTable(const MessageTable&) = delete;
    MessageTable& operator=(const MessageTable&) = delete;

    // Empties the table, then reads the message file at `path` (as the system
    // names it; empty when no file was found). A file that is missing or cannot
    // be opened leaves every code with its built-in text; a read that fails on
    // the way keeps the lines read before the failure. A text the memory budget
    // cannot hold is left out, so its code shows the built-in text.
    void loadMessageFile(const std::string& path);
    void freeMessageFile();

    // The text shown for `code`, code page 866, at most 255 characters.
    std::string errorText(std::uint16_t code) const;
    // The message file gave the text that errorText shows for `code`.
    bool hasFileText(std::uint16_t code) const;

    // The file name that code 2 reports; the saving code sets it before posting.
    void setFailedFileName(std::string_view name);
    const std::string& failedFileName() const { return failedFileName_; }

private:
    void readMessageLine(std::string_view line);

    MemoryBudget& budget_;
    std::array<std::optional<std::string>, kEntryCount> texts_;  // from the file; empty optional: none
    std::string failedFileName_;  // code page 866, at most 255 characters
};

}  // namespace vetlan
