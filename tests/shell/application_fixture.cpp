/*
 * Puts a test's programs and script on disk, then builds an Application from parsed options and
 * initialises it, leaving it in app for the test to inspect.
 */
#include "application_fixture.h"

#include "platform/text_codec.h"

namespace vetlan {

std::string ApplicationFixture::writeProgram(const std::string& name, const std::string& utf8) {
    std::ofstream(dir / name, std::ios::binary) << utf8ToCp866(utf8);
    return path(name);
}

void ApplicationFixture::startScript(const std::string& script, std::vector<std::string> args) {
    // The script names its files inside the test's folder.
    std::string text;
    for (std::size_t at = 0; at < script.size();) {
        std::size_t end = script.find('\n', at);
        std::string line = script.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // "state s.json" gets the folder put before s.json; an absolute name stays as it is,
        // because joining paths drops the left side.
        for (const char* verb : {"state ", "shot "})
            if (line.starts_with(verb)) line = verb + path(line.substr(std::string(verb).size()));
        text += line + "\n";
        at = end == std::string::npos ? script.size() : end + 1;
    }
    // The temporary stream closes here, so the script is complete on disk before init.
    std::ofstream(dir / "script.txt") << text;
    args.insert(args.begin(), {"--headless", "--pace=0", "--script=" + path("script.txt")});
    CommandLine line;
    std::string error;
    ASSERT_TRUE(parseCommandLine(args, line, error)) << error;
    app = std::make_unique<Application>(line);
    int exitCode = 0;
    ASSERT_TRUE(app->init(exitCode)) << exitCode;
}

void ApplicationFixture::runScript(const std::string& script, std::vector<std::string> args) {
    startScript(script, std::move(args));
    // A failed ASSERT leaves only startScript, so app may be null or not initialised here.
    if (!HasFatalFailure()) app->run();
}

}  // namespace vetlan
