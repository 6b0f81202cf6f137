#include "platform/text_line_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <filesystem>

#include "platform/file_system.h"

namespace vetlan {

namespace {
constexpr char kEndOfText = 0x1A;  // Ctrl-Z
}  // namespace

TextLineReader::TextLineReader(const std::string& path) {
    if (path.empty()) return;
    const std::string real = systemPath(path);
    // A directory opens on this system but cannot be read as a file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(real, ec)) return;
    file_ = ::open(real.c_str(), O_RDONLY | O_CLOEXEC);
    open_ = file_ >= 0;
}

TextLineReader::~TextLineReader() {
    if (file_ >= 0) ::close(file_);
}

// The next byte of the file, or eof at its end or at a read error.
int TextLineReader::peekChar() {
    if (blockPos_ == blockEnd_) {
        if (file_ < 0) return std::char_traits<char>::eof();
        if (!block_) block_.reset(new char[kBlockSize]);
        ssize_t n;
        do n = ::read(file_, block_.get(), kBlockSize);
        while (n < 0 && errno == EINTR);
        blockEnd_ = n > 0 ? static_cast<std::size_t>(n) : 0;
        blockPos_ = 0;
        if (blockEnd_ == 0) {
            // The end of the file or a read error: nothing more is read.
            ::close(file_);
            file_ = -1;
            return std::char_traits<char>::eof();
        }
    }
    return static_cast<unsigned char>(block_[blockPos_]);
}

// A line is taken from the block in runs up to its end; a line longer than
// 255 characters keeps its first 255.
bool TextLineReader::readLine(std::string& line) {
    line.clear();
    if (!open_ || endOfText_) return false;
    if (peekChar() == std::char_traits<char>::eof()) return false;
    while (peekChar() != std::char_traits<char>::eof()) {
        const char* begin = block_.get() + blockPos_;
        const char* end = block_.get() + blockEnd_;
        const char* stop = std::find_if(begin, end, [](char c) { return c == '\n' || c == '\r' || c == kEndOfText; });
        const auto run = static_cast<std::size_t>(stop - begin);
        line.append(begin, std::min(run, kMaxLineLength - line.size()));
        blockPos_ += run;
        if (stop == end) continue;
        ++blockPos_;
        if (*stop == kEndOfText) {
            endOfText_ = true;
            return !line.empty();
        }
        if (*stop == '\r' && peekChar() == '\n') ++blockPos_;
        return true;
    }
    return true;
}

}  // namespace vetlan
