// Started where no display answers, the programs say so and end, instead of
// waiting in a window nobody sees; a driver the user names keeps working.
// The programs run with DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER removed
// from their environment, so no X server is needed or reached.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "platform/file_system.h"
#include "platform/text_codec.h"

namespace vetlan {
namespace {

namespace fs = std::filesystem;

TEST(NoDisplay, TheProgramsEndWithOneLineAndCodeTwo) {
    const std::string bin = cp866ToUtf8(programDirectory());
    const fs::path dir = fs::temp_directory_path() / ("vetlan-nodisplay-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "quit.txt") << "key Alt-F4\n";
    const struct {
        const char* what;
        const char* variables;  // set for the program after the display's are removed
        const char* program;
        const char* arguments;
        int exitCode;
        const char* hint;  // what the line says works without a display; null: no line at all
    } cases[] = {
        {"trov", "", "trov", "", 2, "--headless with --script=FILE, or --run FILE, works without one"},
        {"trov with a file", "", "trov", "LIST.TRV", 2, "--run FILE"},
        {"trov with a script", "", "trov", "--script=quit.txt", 2, "--run FILE"},
        {"trovlogo", "", "trovlogo", "", 2, "--headless with --script=FILE works without one"},
        {"the dummy driver asked for", "SDL_VIDEODRIVER=dummy", "trov", "--script=quit.txt", 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string command = "cd '" + dir.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                                    c.variables + " timeout 20 '" + bin + c.program + "' " + c.arguments +
                                    " < /dev/null > out.txt 2> err.txt";
        const int status = std::system(command.c_str());
        std::ifstream in(dir / "err.txt");
        std::ostringstream read;
        read << in.rdbuf();
        const std::string err = read.str();
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << err;
        if (c.hint == nullptr) {
            EXPECT_EQ(err, "");
            continue;
        }
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("no display could be opened (DISPLAY is not set, WAYLAND_DISPLAY is not set)"),
                  std::string::npos)
            << err;
        EXPECT_NE(err.find(c.hint), std::string::npos) << err;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vetlan
