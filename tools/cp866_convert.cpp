// Writes a data file kept in UTF-8 in the repository as the code page 866 file
// the environment reads. Fails, naming the line, on malformed UTF-8 and on
// characters the page lacks, so a bad data file stops the build instead of
// showing '?' to a student. The output is written only when the whole input
// converted, so a failed run leaves no file that looks up to date.
//
// usage: cp866_convert INPUT OUTPUT

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/text_codec.h"

namespace {

using vetlan::unicodeToCp866;

struct Decoded {
    char32_t character = 0;  // the Unicode character
    std::size_t length = 0;  // bytes taken; 0 when the sequence is malformed
};

Decoded decodeUtf8(std::string_view s, std::size_t pos) {
    auto lead = static_cast<unsigned char>(s[pos]);
    if (lead < 0x80) return {lead, 1};
    std::size_t extra = 0;
    char32_t c = 0;
    if ((lead & 0xE0) == 0xC0) { extra = 1; c = lead & 0x1Fu; }
    else if ((lead & 0xF0) == 0xE0) { extra = 2; c = lead & 0x0Fu; }
    else if ((lead & 0xF8) == 0xF0) { extra = 3; c = lead & 0x07u; }
    else return {};
    if (pos + extra >= s.size()) return {};
    for (std::size_t k = 1; k <= extra; ++k) {
        auto b = static_cast<unsigned char>(s[pos + k]);
        if ((b & 0xC0) != 0x80) return {};
        c = (c << 6) | (b & 0x3Fu);
    }
    return {c, extra + 1};
}

bool readWhole(const char* path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: cp866_convert INPUT OUTPUT\n");
        return 2;
    }
    std::string input;
    if (!readWhole(argv[1], input)) {
        std::fprintf(stderr, "%s: cannot read\n", argv[1]);
        return 1;
    }
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::size_t pos = input.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;

    std::string output;
    output.reserve(input.size());
    int line = 1;
    while (pos < input.size()) {
        Decoded d = decodeUtf8(input, pos);
        if (d.length == 0) {
            std::fprintf(stderr, "%s:%d: malformed UTF-8\n", argv[1], line);
            return 1;
        }
        int byte = unicodeToCp866(d.character);
        if (byte < 0) {
            std::fprintf(stderr, "%s:%d: U+%04X is not in code page 866\n", argv[1], line,
                         static_cast<unsigned>(d.character));
            return 1;
        }
        if (d.character == U'\n') ++line;
        output += static_cast<char>(byte);
        pos += d.length;
    }

    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(output.data(), static_cast<std::streamsize>(output.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
