#pragma once
// The picture program's command line: trovlogo [--headless] [--scale=N] [--script=FILE]

#include <string>
#include <vector>

#include "platform/platform.h"

namespace vetlan {

// Fills `options` from the arguments after the program's name; false with a
// one-line `error` on an argument the program does not know.
bool parseSplashCommandLine(const std::vector<std::string>& arguments, PlatformOptions& options, std::string& error);

}  // namespace vetlan
