/*
 * Feeds argument lists to parseSplashCommandLine and compares the options it fills in, or the
 * error text it leaves, with a table of expected results.
 */
#include "splash/splash_command_line.h"

#include <gtest/gtest.h>

namespace vetlan {
namespace {

struct ArgumentsCase {
    std::vector<std::string> arguments;
    bool accepted;
    // Like scale and script, compared only for an accepted list; in a rejected row the value is
    // not looked at.
    bool headless;
    int scale;
    std::string script;
};

TEST(SplashCommandLine, TakesItsThreeOptionsAndNothingElse) {
    const ArgumentsCase cases[] = {
        {{}, true, false, 2, ""},
        {{"--headless"}, true, true, 2, ""},
        {{"--scale=4", "--script=run.txt"}, true, false, 4, "run.txt"},
        {{"--script=a b.txt", "--headless", "--scale=1"}, true, true, 1, "a b.txt"},
        {{"--scale=8"}, true, false, 8, ""},
        {{"--scale=9"}, false, false, 2, ""},
        {{"--scale=0"}, false, false, 2, ""},
        {{"--scale=2x"}, false, false, 2, ""},
        {{"--scale="}, false, false, 2, ""},
        {{"--script="}, false, false, 2, ""},
        {{"--Headless"}, false, false, 2, ""},
        {{"-headless"}, false, false, 2, ""},
        {{"TROV.SCR"}, false, false, 2, ""},
        {{"--headless", "--pace=10"}, false, true, 2, ""},
    };
    for (const ArgumentsCase& c : cases) {
        std::string joined;
        for (const std::string& a : c.arguments) joined += a + " ";
        SCOPED_TRACE(joined);
        // Made anew for each row, so that an option left out must show its default: headless off,
        // scale 2 and no script.
        PlatformOptions options;
        std::string error;
        ASSERT_EQ(parseSplashCommandLine(c.arguments, options, error), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(options.headless, c.headless);
            EXPECT_EQ(options.scale, c.scale);
            EXPECT_EQ(options.scriptPath, c.script);
        } else {
            // In each rejected row the wrong argument stands last, so the message must quote that
            // one: for --headless --pace=10 it has to name --pace=10.
            EXPECT_NE(error.find(c.arguments.back()), std::string::npos) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace vetlan
