/*
 * Walks the arguments from left to right and writes recognised ones straight into the caller's
 * options, stopping at the first it cannot use. Options set before that one stay set.
 */
#include "splash/splash_command_line.h"

#include <charconv>
#include <string_view>

namespace vetlan {

namespace {

constexpr int kMaxScale = 8;

bool parseScale(std::string_view text, int& scale) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text: "2x" parses as 2 but stops before the "x". Empty text
    // gives an error code, and scale keeps its old value on failure.
    if (ec != std::errc{} || end != text.data() + text.size() || value < 1 || value > kMaxScale) return false;
    scale = value;
    return true;
}

}  // namespace

bool parseSplashCommandLine(const std::vector<std::string>& arguments, PlatformOptions& options, std::string& error) {
    for (const std::string& argument : arguments) {
        std::string_view a = argument;
        if (a == "--headless") {
            options.headless = true;
        } else if (a.starts_with("--scale=")) {
            if (!parseScale(a.substr(8), options.scale)) {
                error = "--scale needs a whole number from 1 to " + std::to_string(kMaxScale) + ": " + argument;
                return false;
            }
        } else if (a.starts_with("--script=") && a.size() > 9) {
            // A bare "--script=" is exactly 9 characters long, so it fails the size test and is
            // reported as unknown.
            options.scriptPath = argument.substr(9);
        } else {
            error = "unknown argument " + argument + " (usage: trovlogo [--headless] [--scale=N] [--script=FILE])";
            return false;
        }
    }
    return true;
}

}  // namespace vetlan
