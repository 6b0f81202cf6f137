// The built program with the picture the build drew for it.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/png_writer.h"

namespace vetlan {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, so callers check the size before they index
// into it.
std::vector<std::uint8_t> readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string readText(const fs::path& path) {
    std::vector<std::uint8_t> bytes = readAll(path);
    return {bytes.begin(), bytes.end()};
}

// Runs trovlogo with `arguments` in `folder`; its exit code, or -1.
int runTrovlogo(const fs::path& folder, const std::string& arguments) {
    // Changing directory first makes the script name, the search for pictures and the two output
    // files all refer to `folder`. The arguments are not quoted, so the shell splits them at
    // spaces. Each run overwrites out.txt and err.txt.
    std::string command = "cd '" + folder.string() + "' && '" TROVLOGO_PATH "' " + arguments + " >out.txt 2>err.txt";
    int status = std::system(command.c_str());
    // An end other than a normal exit gives -1, which matches no expected code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class TrovlogoTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vetlan-trovlogo-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    fs::path folder_;
    // The shipped TROV.PAL and TROV.SCR are read from beside the program.
    fs::path bin_ = fs::path(TROVLOGO_PATH).parent_path();
};

TEST_F(TrovlogoTest, TheShippedPictureUsesTheWholeScreenAndManyColours) {
    std::vector<std::uint8_t> palette = readAll(bin_ / "TROV.PAL");
    std::vector<std::uint8_t> picture = readAll(bin_ / "TROV.SCR");
    ASSERT_EQ(palette.size(), 768u);
    ASSERT_EQ(picture.size(), 64000u);
    // The conversion to eight bits in the next test relies on this limit: 63 becomes 255, but 64
    // would give 259 and wrap to 3.
    for (std::uint8_t component : palette) ASSERT_LE(component, 63);

    std::set<std::uint8_t> used(picture.begin(), picture.end());
    EXPECT_GE(used.size(), 150u) << "a fade is worth watching on many colours";
    // Sets tell which colours occur, not where, so the two rows must differ in their colours and
    // not merely in their order.
    std::set<std::uint8_t> topRow(picture.begin(), picture.begin() + 320);
    std::set<std::uint8_t> bottomRow(picture.end() - 320, picture.end());
    EXPECT_NE(topRow, bottomRow);
}

// The script takes a screenshot while the program waits, which is at full palette.
TEST_F(TrovlogoTest, ShowsThePictureAtFullPaletteUntilAKey) {
    // The shot has to stand before the key, which ends the wait and starts the fade out.
    std::ofstream(folder_ / "show.txt") << "shot full.png\nkey Esc\n";
    ASSERT_EQ(runTrovlogo(folder_, "--headless --script=show.txt"), 0) << readText(folder_ / "err.txt");
    EXPECT_EQ(readText(folder_ / "err.txt"), "");

    PngImage shot;
    ASSERT_TRUE(readPng((folder_ / "full.png").string(), shot));
    ASSERT_EQ(shot.width, 320);
    ASSERT_EQ(shot.height, 200);
    std::vector<std::uint8_t> palette = readAll(bin_ / "TROV.PAL");
    std::vector<std::uint8_t> picture = readAll(bin_ / "TROV.SCR");
    ASSERT_EQ(picture.size(), 64000u);
    // Integer division rounds down: 40 gives 10200 / 63 = 161.
    auto eight = [](std::uint8_t six) { return static_cast<std::uint8_t>(six * 255 / 63); };
    // Counted and checked once, so that a wrong palette gives one failure instead of up to 64000.
    int wrong = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            // Three bytes per colour: a pixel of value 5 takes its red, green and blue from bytes
            // 15, 16 and 17.
            const std::uint8_t* rgb = &palette[picture[static_cast<std::size_t>(y * 320 + x)] * 3u];
            Rgb seen = shot.at(x, y);
            if (seen.r != eight(rgb[0]) || seen.g != eight(rgb[1]) || seen.b != eight(rgb[2])) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}

struct CommandLineRun {
    const char* arguments;
    int exitCode;
    // Whether exactly one line starting with the program's name is expected on the error output;
    // otherwise that output must be empty.
    bool complains;
};

TEST_F(TrovlogoTest, EndsWithItsExitCode) {
    const CommandLineRun runs[] = {
        {"--headless", 0, false},  // no script: nothing will ever be pressed
        {"--headless --scale=3", 0, false},
        {"--headless --bogus", 2, true},
        {"--headless picture.scr", 2, true},
        {"--headless --scale=0", 2, true},
        {"--headless --script=missing.txt", 2, true},
    };
    for (const CommandLineRun& run : runs) {
        SCOPED_TRACE(run.arguments);
        EXPECT_EQ(runTrovlogo(folder_, run.arguments), run.exitCode);
        std::string err = readText(folder_ / "err.txt");
        if (run.complains) {
            EXPECT_TRUE(err.starts_with("trovlogo: ")) << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        } else {
            EXPECT_EQ(err, "");
        }
        // Checked for every run: complaints belong on the error output alone.
        EXPECT_EQ(readText(folder_ / "out.txt"), "");
    }
}

// A short picture in the current directory is found before the shipped one; the
// program ends without showing anything and so never waits for the script's keys.
TEST_F(TrovlogoTest, AShortPictureInTheCurrentDirectoryEndsQuietly) {
    // Lower case, unlike the shipped TROV.SCR, so it is found only if case does not matter. It has
    // 100 of the 64000 bytes.
    std::ofstream(folder_ / "trov.scr") << std::string(100, 'x');
    std::ofstream(folder_ / "show.txt") << "shot seen.png\nkey Esc\n";
    EXPECT_EQ(runTrovlogo(folder_, "--headless --script=show.txt"), 0);
    EXPECT_EQ(readText(folder_ / "err.txt"), "");
    // The shot is the script's first line, so its absence shows that the wait was never reached.
    EXPECT_FALSE(fs::exists(folder_ / "seen.png"));
}

}  // namespace
}  // namespace vetlan
