/*
 * Checks how the start-up arguments become a CommandLine and the mask of the first file list. The
 * plain tests call parseCommandLine on argument lists alone. The fixture's tests work inside a
 * real temporary folder, because the mask depends on which paths exist and on the current
 * directory. Expected names are converted to code page 866 before they are compared.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/file_system.h"
#include "platform/text_codec.h"

namespace vetlan {
namespace {

namespace fs = std::filesystem;

TEST(CommandLine, VideoSwitchAndTheLastFileArgument) {
    const struct {
        std::vector<std::string> args;
        int videoModeSwitch;
        const char* file;
    } cases[] = {
        {{}, 0, ""},
        {{"/3"}, 3, ""},
        {{"/"}, 0, ""},
        {{"/x"}, 0, ""},
        {{"/3", "a.trv"}, 3, "A.TRV"},
        {{"/home/student/a.trv"}, 0, "/HOME/STUDENT/A.TRV"},  // an absolute path is no switch
        {{"first.trv", "/6", "second.trv"}, 6, "SECOND.TRV"},
        {{"урок.trv"}, 0, ""},  // checked below in code page 866
    };
    for (const auto& c : cases) {
        CommandLine line;
        std::string error;
        ASSERT_TRUE(parseCommandLine(c.args, line, error)) << error;
        EXPECT_EQ(line.videoModeSwitch, c.videoModeSwitch);
        // An empty expected name means the argument is not compared here, not that it must be
        // empty.
        if (*c.file) {
            EXPECT_EQ(line.fileArgument, c.file);
        }
    }
    CommandLine cyrillic;
    std::string error;
    ASSERT_TRUE(parseCommandLine({"урок.trv"}, cyrillic, error));
    // Only Latin letters are raised to capitals, so the extension changes and the Cyrillic name
    // does not.
    EXPECT_EQ(cyrillic.fileArgument, utf8ToCp866("урок.TRV"));  // Cyrillic keeps its case
}

TEST(CommandLine, OurOptions) {
    CommandLine line;
    std::string error;
    // --run takes the next argument as its file, so p.trv lands in runFile and fileArgument stays
    // empty.
    ASSERT_TRUE(parseCommandLine({"--headless", "--scale=3", "--pace=0", "--script=s.txt", "--run", "p.trv",
                                  "--state=out.json", "/1"},
                                 line, error));
    EXPECT_TRUE(line.headless);
    EXPECT_EQ(line.scale, 3);
    EXPECT_EQ(line.paceMs, 0);
    EXPECT_EQ(line.scriptPath, "s.txt");
    EXPECT_EQ(line.runFile, "p.trv");
    EXPECT_EQ(line.statePath, "out.json");
    EXPECT_EQ(line.videoModeSwitch, 1);
    EXPECT_TRUE(line.fileArgument.empty());
    EXPECT_FALSE(line.home);
    EXPECT_EQ(line.maxSteps, 10'000'000u);
    // Zero is a valid step limit, while a scale of zero is refused below.
    ASSERT_TRUE(parseCommandLine({"--max-steps=0"}, line, error));
    EXPECT_EQ(line.maxSteps, 0u);
    for (const char* bad : {"--scale=0", "--pace=x", "--what", "--run", "--max-steps=", "--max-steps=-1", "--max-steps=5x"})
        EXPECT_FALSE(parseCommandLine({bad}, line, error)) << bad;
}

class StartupMaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        here = fs::current_path();
        root = fs::temp_directory_path() / ("vetlan-mask-" + std::to_string(::getpid()));
        fs::create_directories(root / "progs");
        std::ofstream(root / "progs" / "tree.trv") << "END.\n";
        fs::current_path(root);
    }
    void TearDown() override {
        // The current directory belongs to the whole process, so it is put back for later tests,
        // and before the folder is removed.
        fs::current_path(here);
        fs::remove_all(root);
    }
    std::string inRoot(const std::string& rest) { return utf8ToCp866((root / rest).string()); }
    fs::path here, root;
};

TEST_F(StartupMaskTest, OnlyTheDirectoryCounts) {
    const struct {
        std::vector<std::string> args;
        std::string mask;
    } cases[] = {
        {{}, inRoot("*.?RV")},
        {{"progs/tree.trv"}, inRoot("progs/*.?RV")},
        {{"progs"}, inRoot("progs/*.?RV")},
        {{"progs/"}, inRoot("progs/*.?RV")},
        {{"nothing/here.trv"}, inRoot("nothing/*.?RV")},  // a name that does not exist
        {{"nosuchdir"}, inRoot("*.?RV")},
        {{"progs", "/3", "other.trv"}, inRoot("*.?RV")},   // the last file argument wins
    };
    for (const auto& c : cases) EXPECT_EQ(buildStartupMask(c.args), c.mask) << (c.args.empty() ? "" : c.args[0]);
}

// The folder changes at start-up under --home, so a file named relative to the
// folder the program was started from must be known by its full name.
TEST_F(StartupMaskTest, HomeKeepsTheFileArgumentAsAFullName) {
    CommandLine line;
    std::string error;
    ASSERT_TRUE(parseCommandLine({"--home", "progs/tree.trv"}, line, error)) << error;
    EXPECT_TRUE(line.home);
    std::string expected = inRoot("progs/tree.trv");
    // Bytes of code page 866 outside a to z stay as they are, which matches the parser's own
    // capitals.
    for (char& c : expected)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    EXPECT_EQ(line.fileArgument, expected);
    // The mask keeps the case of the path, unlike the file argument.
    EXPECT_EQ(line.fileMask, inRoot("progs/*.?RV"));
    // The same line is parsed into again, so the earlier file argument must be cleared.
    ASSERT_TRUE(parseCommandLine({"--home"}, line, error)) << error;
    EXPECT_TRUE(line.fileArgument.empty());
}

}  // namespace
}  // namespace vetlan
