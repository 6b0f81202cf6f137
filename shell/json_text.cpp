#include "shell/json_text.h"

#include <charconv>
#include <cstdint>
#include <cstring>

namespace vetlan {

namespace {

std::uint64_t wordAt(const std::string& s, std::size_t at) {
    std::uint64_t word;
    std::memcpy(&word, s.data() + at, sizeof word);
    return word;
}

// True when one of the word's bytes is a control character, a quote or a
// backslash (bytes of UTF-8 sequences are none of these).
bool needsEscape(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    const auto below = [](std::uint64_t w, std::uint64_t n) { return (w - kOnes * n) & ~w; };
    return ((below(word, 0x20) | below(word ^ (kOnes * '"'), 1) | below(word ^ (kOnes * '\\'), 1)) & kHighBits) != 0;
}

class JsonWriter {
public:
    JsonWriter(std::string& out, int indent) : out_(out), indent_(indent) {}

    void write(const nlohmann::json& v, int depth) {
        switch (v.type()) {
            case nlohmann::json::value_t::object: writeObject(v, depth); break;
            case nlohmann::json::value_t::array: writeArray(v, depth); break;
            case nlohmann::json::value_t::string: writeString(v.get_ref<const std::string&>()); break;
            case nlohmann::json::value_t::boolean: out_ += v.get<bool>() ? "true" : "false"; break;
            case nlohmann::json::value_t::number_integer: writeNumber(v.get<std::int64_t>()); break;
            case nlohmann::json::value_t::number_unsigned: writeNumber(v.get<std::uint64_t>()); break;
            case nlohmann::json::value_t::null: out_ += "null"; break;
            // Fractions and binary values are the library's to write.
            default: out_ += v.dump(); break;
        }
    }

private:
    void newLine(int depth) {
        if (indent_ < 0) return;
        out_ += '\n';
        out_.append(static_cast<std::size_t>(depth * indent_), ' ');
    }

    void writeObject(const nlohmann::json& v, int depth) {
        if (v.empty()) {
            out_ += "{}";
            return;
        }
        out_ += '{';
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first) out_ += ',';
            first = false;
            newLine(depth + 1);
            writeString(it.key());
            out_ += indent_ < 0 ? ":" : ": ";
            write(it.value(), depth + 1);
        }
        newLine(depth);
        out_ += '}';
    }

    void writeArray(const nlohmann::json& v, int depth) {
        if (v.empty()) {
            out_ += "[]";
            return;
        }
        out_ += '[';
        bool first = true;
        for (const nlohmann::json& element : v) {
            if (!first) out_ += ',';
            first = false;
            newLine(depth + 1);
            write(element, depth + 1);
        }
        newLine(depth);
        out_ += ']';
    }

    // Runs of bytes that need no escape are copied as they stand; they are
    // looked through eight bytes at a time.
    void writeString(const std::string& s) {
        out_ += '"';
        std::size_t run = 0;
        for (std::size_t k = 0; k < s.size(); ++k) {
            while (k + 8 <= s.size() && !needsEscape(wordAt(s, k))) k += 8;
            if (k == s.size()) break;
            const auto c = static_cast<unsigned char>(s[k]);
            if (c >= 0x20 && c != '"' && c != '\\') continue;
            out_.append(s, run, k - run);
            run = k + 1;
            writeEscape(c);
        }
        out_.append(s, run, s.size() - run);
        out_ += '"';
    }

    void writeEscape(unsigned char c) {
        switch (c) {
            case '"': out_ += "\\\""; return;
            case '\\': out_ += "\\\\"; return;
            case '\b': out_ += "\\b"; return;
            case '\f': out_ += "\\f"; return;
            case '\n': out_ += "\\n"; return;
            case '\r': out_ += "\\r"; return;
            case '\t': out_ += "\\t"; return;
            default: break;
        }
        static constexpr char kHex[] = "0123456789abcdef";
        out_ += "\\u00";
        out_ += kHex[c >> 4];
        out_ += kHex[c & 15];
    }

    template <typename Number>
    void writeNumber(Number n) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        out_.append(digits, end);
    }

    std::string& out_;
    int indent_;
};

}  // namespace

std::string jsonText(const nlohmann::json& value, int indent) {
    std::string out;
    JsonWriter(out, indent).write(value, 0);
    return out;
}

}  // namespace vetlan
