#pragma once
// Reads text files (programs, help, macros) line by line as the old text files
// were read: a line ends at CR LF, LF or a lone CR, at most 255
// characters of it are kept and the rest is skipped, and Ctrl-Z ends the text.

#include <memory>
#include <string>

namespace vetlan {

class TextLineReader {
public:
    static constexpr std::size_t kMaxLineLength = 255;  // characters kept of one line

    // `path` is a code page 866 path; an empty one opens nothing.
    explicit TextLineReader(const std::string& path);
    ~TextLineReader();
    TextLineReader(const TextLineReader&) = delete;
    TextLineReader& operator=(const TextLineReader&) = delete;

    bool isOpen() const { return open_; }
    // The next line into `line`; false at the end of the text or on a read error.
    bool readLine(std::string& line);

private:
    // The file is read a block at a time, not a character at a time.
    static constexpr std::size_t kBlockSize = 1 << 16;
    int peekChar();

    int file_ = -1;  // the open file's descriptor; -1 once the file is over or was never open
    // The last block read: its first blockEnd_ bytes. Left unfilled before a
    // read, so that a short file touches only the memory it fills.
    std::unique_ptr<char[]> block_;
    std::size_t blockEnd_ = 0;
    std::size_t blockPos_ = 0;   // the next byte of block_ not yet taken
    bool open_ = false;
    bool endOfText_ = false;  // Ctrl-Z was read
};

}  // namespace vetlan
