// The picture program: shows TROV.SCR with a palette fade until a key or a mouse
// button, then returns to text.
//
//   trovlogo [--headless] [--scale=N] [--script=FILE]

#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/scripted_event_source.h"
#include "splash/splash.h"
#include "splash/splash_command_line.h"

using namespace vetlan;

int main(int argc, char** argv) {
    PlatformOptions options;
    std::string error;
    if (!parseSplashCommandLine(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "trovlogo: %s\n", error.c_str());
        return 2;
    }
    auto platform = Platform::create(options, error);
    if (!platform) {
        std::fprintf(stderr, "trovlogo: %s\n", error.c_str());
        return 2;
    }
    Splash splash(*platform);
    int exitCode = splash.main();
    if (exitCode == Splash::kExitNoScreen) std::fprintf(stderr, "trovlogo: cannot open the 320x200 screen\n");
    if (ScriptedEventSource* script = platform->script())
        for (const std::string& failure : script->failures()) std::fprintf(stderr, "trovlogo: %s\n", failure.c_str());
    return exitCode;
}
