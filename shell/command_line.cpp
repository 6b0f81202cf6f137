/*
 * Turns the argument list into a CommandLine in one pass from left to right, then derives the
 * values that depend on the whole list. A later argument overrides an earlier one of the same
 * kind, and the first bad option ends the pass with an error text. The file list's mask comes from
 * a second walk over the same arguments, so both walks must agree on what counts as a file
 * argument.
 */
#include "shell/command_line.h"

#include <charconv>
#include <string_view>

#include "platform/file_system.h"
#include "platform/text_codec.h"

namespace vetlan {

namespace {

constexpr std::string_view kProgramPattern = "*.?RV";

bool isOption(std::string_view a) { return a.starts_with("--"); }
// "/" and one character choose the screen; anything longer that starts with "/"
// is an absolute path on this platform.
bool isSwitch(std::string_view a) { return a.starts_with("/") && a.size() <= 2; }

// The whole text must be a number within low..high: "4x" stops the conversion early and an empty
// text converts nothing, so both fail. On failure `out` keeps its value.
bool readNumber(std::string_view text, int low, int high, int& out) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || value < low || value > high) return false;
    out = value;
    return true;
}

// The unsigned conversion accepts no sign, so "-1" fails instead of wrapping to a huge count; a
// number beyond 64 bits fails too.
bool readCount(std::string_view text, std::uint64_t& out) {
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

// "/" followed by a digit; "/" alone, or any other character, gives 0.
int videoSwitchOf(std::string_view a) {
    const char c = a.size() >= 2 ? a[1] : '0';
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

// Bytes outside a..z stay as they are, so Cyrillic letters in code page 866 keep their case.
std::string upperCaseLatin(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

}  // namespace

bool parseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    // Defaults are restored first; after a failure `out` holds whatever was read before the bad
    // option.
    out = CommandLine{};
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view a = args[i];
        if (isSwitch(a)) {
            out.videoModeSwitch = videoSwitchOf(a);
        } else if (!isOption(a)) {
            out.fileArgument = utf8ToCp866(a);
            out.fileOnDisk = std::string(a);
        } else if (a == "--home") {
            out.home = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a.starts_with("--scale=")) {
            if (!readNumber(a.substr(8), 1, 8, out.scale)) {
                error = "--scale takes a number from 1 to 8";
                return false;
            }
        } else if (a.starts_with("--pace=")) {
            if (!readNumber(a.substr(7), 0, 10000, out.paceMs)) {
                error = "--pace takes milliseconds from 0 to 10000";
                return false;
            }
        } else if (a.starts_with("--script=") && a.size() > 9) {
            // With nothing after "=" the size test fails and the argument ends up as an unknown
            // option.
            out.scriptPath = a.substr(9);
        } else if (a.starts_with("--state=") && a.size() > 8) {
            out.statePath = a.substr(8);
        } else if (a == "--heap-check") {
            out.heapCheck = true;
        } else if (a.starts_with("--max-steps=")) {
            if (!readCount(a.substr(12), out.maxSteps)) {
                error = "--max-steps takes a number of instructions (0: no limit)";
                return false;
            }
        } else if (a.starts_with("--trace=") && a.size() > 8) {
            out.tracePath = a.substr(8);
        } else if (a.starts_with("--run=") && a.size() > 6) {
            out.runFile = a.substr(6);
        } else if (a == "--run" && i + 1 < args.size()) {
            // Stepping `i` here keeps the program's name from being read as an argument of its
            // own; a final "--run" without a name is an unknown option.
            out.runFile = args[++i];
        } else {
            error = "unknown option " + std::string(a);
            return false;
        }
    }
    // The folder changes before the program is loaded, so the name must not
    // depend on it.
    if (out.home && !out.fileArgument.empty()) out.fileArgument = fullPath(out.fileArgument);
    // This follows the full path step, so the directories in that path are upper-cased too;
    // fileOnDisk keeps the spelling as given.
    out.fileArgument = upperCaseLatin(out.fileArgument);
    out.fileMask = buildStartupMask(args);
    return true;
}

std::string buildStartupMask(const std::vector<std::string>& args) {
    std::string mask;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view a = args[i];
        if (a == "--run") ++i;  // its file is no file argument
        else if (!isSwitch(a) && !isOption(a)) mask = utf8ToCp866(a);
    }
    std::string path = fullPath(mask);
    if (path.empty() || path.back() != kPathSeparator) {
        std::uint8_t attr = 0;
        // The added separator makes the split count a directory's own name as part of `dir`;
        // otherwise its last component would be dropped as a file name.
        if (getFileAttributes(path, attr) == deOk && (attr & faDirectory)) path += kPathSeparator;
    }
    std::string dir, name, ext;
    splitPath(path, dir, name, ext);
    return dir + std::string(kProgramPattern);
}

}  // namespace vetlan
