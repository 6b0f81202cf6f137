#include "platform/text_line_reader.h"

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
    // A directory opens as a stream on this system but cannot be read as a file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(real, ec)) return;
    in_.open(real, std::ios::binary);
    open_ = in_.is_open();
}

bool TextLineReader::readLine(std::string& line) {
    line.clear();
    if (!open_ || endOfText_) return false;
    int c = in_.get();
    if (c == std::char_traits<char>::eof()) return false;
    while (c != std::char_traits<char>::eof() && c != '\n' && c != '\r') {
        if (c == kEndOfText) {
            endOfText_ = true;
            return !line.empty();
        }
        if (line.size() < kMaxLineLength) line += static_cast<char>(c);
        c = in_.get();
    }
    if (c == '\r' && in_.peek() == '\n') in_.get();
    return true;
}

}  // namespace vetlan
