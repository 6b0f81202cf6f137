// The picture program and then the environment, in one program: how a classroom
// machine starts them, for hosts that start one program only.
//
//   vetlan [--skip-splash] [trov's arguments]

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/application.h"
#include "shell/command_line.h"
#include "splash/splash.h"

namespace {

// The picture until a key or a button; nothing stops the environment after it.
void showSplash() {
    std::string error;
    auto platform = vetlan::Platform::create(vetlan::PlatformOptions{}, error);
    if (!platform) return;
    vetlan::Splash splash(*platform);
    splash.main();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const auto skip = std::remove(args.begin(), args.end(), std::string("--skip-splash"));
    const bool showPicture = skip == args.end();
    args.erase(skip, args.end());

    vetlan::CommandLine commandLine;
    std::string error;
    if (!vetlan::parseCommandLine(args, commandLine, error)) {
        std::fprintf(stderr, "trov: %s\n", error.c_str());
        return 2;
    }
    if (showPicture) showSplash();
    vetlan::Application application(std::move(commandLine));
    int exitCode = 0;
    if (!application.init(exitCode)) return exitCode;
    application.run();
    application.done();
    return exitCode;
}
