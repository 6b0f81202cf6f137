/*
 * Runs the splash against real files and checks its fade step by step. Typically a test writes a
 * palette and a picture, calls start(), which builds a headless platform and the splash and hooks
 * recordStep() to the fade, and then runs the splash. The snapshots gather in steps_ and are
 * examined afterwards: a full show leaves 128 of them, 0 to 63 for the fade in and 64 to 127 for
 * the fade out. expectCleanEnd() looks at the state left behind. Files, and expectedPicture_ where
 * the picture is compared, must be in place before the splash runs.
 */
#include "splash/splash.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/platform.h"
#include "platform/scripted_event_source.h"

namespace vetlan {
namespace {

namespace fs = std::filesystem;
using Palette = Splash::Palette;

// A palette whose entries are told apart by green, with red a fixed 40 (the
// component the fade is watched on) and blue at the top of the range.
Palette testPalette() {
    Palette p{};
    for (std::size_t i = 0; i < 256; ++i) {
        p[i * 3] = 40;
        // Green stays within 0 to 63 and so repeats every 64 entries: entry 70 has green 6.
        p[i * 3 + 1] = static_cast<std::uint8_t>(i % 64);
        p[i * 3 + 2] = 63;
    }
    return p;
}

// Bytes wrap at 256: with seed 1 the first pixel of row 1 (i = 320) is 2240 + 13 + 1 = 2254,
// stored as 206. Another seed shifts every byte, so pictures 2 and 3 differ at each pixel.
std::vector<std::uint8_t> testPicture(int seed) {
    std::vector<std::uint8_t> p(Splash::kPictureBytes);
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint8_t>(i * 7 + i / 320 * 13 + static_cast<std::size_t>(seed));
    return p;
}

// The model the fade is held to: each component is cut off at the level, not scaled. At level 10
// the colour 40, 5, 63 becomes 10, 5, 10.
Palette capped(const Palette& p, int level) {
    Palette out{};
    for (std::size_t i = 0; i < p.size(); ++i) out[i] = std::min<std::uint8_t>(p[i], static_cast<std::uint8_t>(level));
    return out;
}

// Returns void because ASSERT_TRUE leaves the function with a plain return.
void writeBytes(const fs::path& path, const std::uint8_t* bytes, std::size_t count) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(count));
    ASSERT_TRUE(out) << path;
}

// Answers the script's "state" line: it runs only while the splash waits for input
// with nothing queued, so it tells that the wait went on.
class WaitProbe final : public ScriptHost {
public:
    bool writeState(const std::string&) override {
        reached = true;
        return true;
    }
    // Stays set once the line has run, so a test with several cases clears it before each.
    bool reached = false;
};

// Each fade step as the DAC and the screen had it.
struct FadeStep {
    int level;
    Palette dac;
    // Stays false unless the test has set expectedPicture_.
    bool pictureOnScreen;
    // A running total, so tests compare it with the step before.
    int presents;
    bool keyWaiting;
};

// The splash on a headless platform in a fresh current directory. Files written
// into the program's directory have names of this process alone and are removed
// afterwards, as is the folder.
class SplashTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Taken before the change of directory, since TearDown() goes back to it.
        savedDirectory_ = currentDirectory();
        std::string pattern = (fs::temp_directory_path() / "vetlan-splash-XXXXXX").string();
        // mkdtemp puts the real name into pattern in place, so folder_ can be set only after this
        // call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        ASSERT_TRUE(setCurrentDirectory(folder_.string()));
        std::string tag = "splash-test-" + std::to_string(getpid());
        files_ = {tag + ".PAL", tag + ".SCR"};
    }

    void TearDown() override {
        // Leaves the folder before deleting it. The removals below take an error_code, so a file
        // already gone does not throw.
        setCurrentDirectory(savedDirectory_);
        std::error_code ec;
        fs::remove_all(folder_, ec);
        for (const fs::path& p : inProgramDirectory_) fs::remove(p, ec);
    }

    // Names on disk are the ones asked for in lower case, so that finding them
    // also shows that case does not matter.
    static std::string onDisk(std::string name) {
        std::transform(name.begin(), name.end(), name.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
        return name;
    }
    void writeHere(const std::string& name, const std::uint8_t* bytes, std::size_t count) {
        writeBytes(folder_ / onDisk(name), bytes, count);
    }
    void writeInProgramDirectory(const std::string& name, const std::uint8_t* bytes, std::size_t count) {
        fs::path path = fs::path(programDirectory()) / onDisk(name);
        // Noted before the write, so that a file left by a failed write is removed too.
        inProgramDirectory_.push_back(path);
        writeBytes(path, bytes, count);
    }

    // Builds a new platform and splash on each call, so one test can run several cases. A
    // non-empty script is written to a file and handed over as scriptPath.
    void start(const std::string& script = "") {
        PlatformOptions options;
        options.headless = true;
        if (!script.empty()) {
            options.scriptPath = (folder_ / "script.txt").string();
            // The temporary stream closes at the end of this statement, so the script is complete
            // on disk before the platform is created.
            std::ofstream(options.scriptPath) << script;
        }
        std::string error;
        platform_ = Platform::create(options, error);
        ASSERT_TRUE(platform_) << error;
        if (platform_->script()) platform_->script()->setHost(&probe_);
        splash_ = std::make_unique<Splash>(*platform_, files_);
        splash_->setFadeObserver([this](int level) { recordStep(level); });
    }

    // Called from within the fade, once for each level. It copies what it sees, because the next
    // step changes the palette again.
    void recordStep(int level) {
        FadeStep step{level, {}, false, 0, false};
        splash_->readDacBlock(step.dac);
        if (expectedPicture_)
            step.pictureOnScreen = std::equal(expectedPicture_->begin(), expectedPicture_->end(), platform_->graphics().pixels());
        // The cast holds because start() always asks for a headless platform; this observer must
        // not be hooked to a windowed one.
        step.presents = static_cast<HeadlessPresenter&>(platform_->presenter()).presentCount();
        step.keyWaiting = platform_->events().keyPressed();
        steps_.push_back(step);
    }

    // The palette the screen has when the 320x200 mode opens, which the program
    // must put back.
    static Palette paletteAtModeStart() {
        // A separate device, so that the expected palette comes from the mode itself and the
        // device under test is not touched.
        GraphicsDevice device;
        device.setVideoMode({Splash::kWidth, Splash::kHeight, 256});
        Palette p{};
        device.readDacBlock(0, 256, p.data());
        return p;
    }

    // Holds for a run that showed the picture and for one that found no usable file: text mode, a
    // blank screen, the starting palette and no key left over.
    void expectCleanEnd() {
        GraphicsDevice& g = platform_->graphics();
        EXPECT_FALSE(g.isOpen()) << "back in text mode";
        EXPECT_TRUE(std::all_of(g.pixels(), g.pixels() + Splash::kPictureBytes, [](std::uint8_t b) { return b == 0; }));
        Palette dac{};
        splash_->readDacBlock(dac);
        EXPECT_EQ(dac, paletteAtModeStart());
        EXPECT_FALSE(platform_->events().keyPressed());
    }

    std::string savedDirectory_;
    fs::path folder_;
    std::vector<fs::path> inProgramDirectory_;
    SplashFiles files_;
    // Declared before splash_, which was built on it: members are destroyed in reverse order, so
    // the splash goes first.
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<Splash> splash_;
    WaitProbe probe_;
    // Empty in tests that do not compare the screen.
    std::optional<std::vector<std::uint8_t>> expectedPicture_;
    std::vector<FadeStep> steps_;
};

TEST_F(SplashTest, FilesOnlyInTheProgramDirectoryAreShownUnchanged) {
    Palette palette = testPalette();
    expectedPicture_ = testPicture(1);
    writeInProgramDirectory(files_.paletteName, palette.data(), palette.size());
    writeInProgramDirectory(files_.pictureName, expectedPicture_->data(), expectedPicture_->size());
    start();

    EXPECT_EQ(splash_->main(), 0);

    ASSERT_EQ(steps_.size(), 128u);
    // Step 63 is the last of the fade in. Its level is 63, the highest component value, so nothing
    // is cut off and the palette must match the file exactly.
    EXPECT_TRUE(steps_[63].pictureOnScreen);
    EXPECT_EQ(steps_[63].dac, palette);
    expectCleanEnd();
}

TEST_F(SplashTest, TheCurrentDirectoryComesFirst) {
    Palette palette = testPalette();
    std::vector<std::uint8_t> there = testPicture(2);
    expectedPicture_ = testPicture(3);
    // The palette lies only here while the picture lies in both places, so each file has to be
    // looked for on its own.
    writeInProgramDirectory(files_.paletteName, palette.data(), palette.size());
    writeInProgramDirectory(files_.pictureName, there.data(), there.size());
    writeHere(files_.pictureName, expectedPicture_->data(), expectedPicture_->size());
    start();

    splash_->main();

    ASSERT_EQ(steps_.size(), 128u);
    EXPECT_TRUE(steps_[63].pictureOnScreen);
}

// A short file found first is not passed over for a good one further on.
TEST_F(SplashTest, AShortPictureInTheCurrentDirectoryShowsNothing) {
    Palette palette = testPalette();
    std::vector<std::uint8_t> good = testPicture(4);
    writeHere(files_.paletteName, palette.data(), palette.size());
    // The first 100 bytes of the good picture, where 64000 are needed.
    writeHere(files_.pictureName, good.data(), 100);
    writeInProgramDirectory(files_.pictureName, good.data(), good.size());
    start();

    EXPECT_EQ(splash_->main(), 0);

    EXPECT_TRUE(steps_.empty());
    expectCleanEnd();
}

struct FileCase {
    const char* what;
    int paletteBytes;  // -1: no file
    int pictureBytes;
    // Also settles the step count: 128 for kShown, none for the other results.
    int showResult;
};

TEST_F(SplashTest, MissingOrShortFilesShowNothingAndEndNormally) {
    const FileCase cases[] = {
        {"both present", 768, 64000, Splash::kShown},
        {"files longer than their record", 2000, 70000, Splash::kShown},
        {"no picture", 768, -1, Splash::kFileNotFound},
        {"a 100-byte picture", 768, 100, Splash::kReadError},
        {"an empty picture", 768, 0, Splash::kReadError},
        {"a picture one byte short", 768, 63999, Splash::kReadError},
        {"no palette", -1, 64000, Splash::kFileNotFound},
        {"a short palette", 767, 64000, Splash::kReadError},
    };
    // Long enough for the longest case, and 5 is a valid colour component, so only presence and
    // length vary.
    std::vector<std::uint8_t> bytes(70000, 5);
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        // Files of the case before must go, or a case with -1 would find them. In the first round
        // there are none, which ec absorbs.
        fs::remove(folder_ / onDisk(files_.paletteName), ec);
        fs::remove(folder_ / onDisk(files_.pictureName), ec);
        if (c.paletteBytes >= 0) writeHere(files_.paletteName, bytes.data(), static_cast<std::size_t>(c.paletteBytes));
        if (c.pictureBytes >= 0) writeHere(files_.pictureName, bytes.data(), static_cast<std::size_t>(c.pictureBytes));
        steps_.clear();
        start();
        // showPicture() is called directly here to see its result code, so the test has to open
        // the graphics mode itself.
        ASSERT_TRUE(splash_->setGraphicsMode());
        EXPECT_EQ(splash_->showPicture(), c.showResult);
        EXPECT_EQ(steps_.size(), c.showResult == Splash::kShown ? 128u : 0u);

        // The same files again through main(), which ends with 0 whatever showPicture() would have
        // returned.
        steps_.clear();
        start();
        EXPECT_EQ(splash_->main(), 0);
        expectCleanEnd();
    }
}

class SplashFadeTest : public SplashTest {
protected:
    void SetUp() override {
        // Must come first: it makes folder_ and files_, which the lines below use.
        SplashTest::SetUp();
        palette_ = testPalette();
        writeHere(files_.paletteName, palette_.data(), palette_.size());
        std::vector<std::uint8_t> picture = testPicture(5);
        writeHere(files_.pictureName, picture.data(), picture.size());
    }
    Palette palette_;
};

TEST_F(SplashFadeTest, EveryComponentRisesToItsOwnValueAndFallsBack) {
    start();
    splash_->main();

    ASSERT_EQ(steps_.size(), 128u);
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        // Level 63 comes twice: step 63 gives 63, step 64 gives 127 - 64 = 63, and step 127 gives
        // 0.
        int level = i < 64 ? static_cast<int>(i) : static_cast<int>(127 - i);
        ASSERT_EQ(steps_[i].level, level) << "step " << i;
        ASSERT_EQ(steps_[i].dac, capped(palette_, level)) << "step " << i;
    }

    // Red is 40 everywhere: it follows the level up to 40, keeps 40 while the
    // level is higher, and follows it down again below 40.
    struct Watch {
        std::size_t step;
        int red;
    };
    // On the way down step 87 has level 127 - 87 = 40, the last at which red is whole; step 88 has
    // 39. Scaling instead of capping would give red about 25 at level 39.
    const Watch watched[] = {{0, 0}, {39, 39}, {40, 40}, {41, 40}, {63, 40},
                             {64, 40}, {64 + 23, 40}, {64 + 24, 39}, {127, 0}};
    for (const Watch& w : watched)
        EXPECT_EQ(steps_[w.step].dac[0], w.red) << "step " << w.step << " level " << steps_[w.step].level;
}

TEST_F(SplashFadeTest, EachStepPresentsOneFrame) {
    start();
    splash_->main();

    ASSERT_EQ(steps_.size(), 128u);
    EXPECT_EQ(steps_[0].presents, 1);
    for (std::size_t i = 1; i < 64; ++i) EXPECT_EQ(steps_[i].presents, steps_[i - 1].presents + 1) << "step " << i;
    // Starts at 65 because the wait lies between steps 63 and 64, and frames presented there are
    // not counted against the fade.
    for (std::size_t i = 65; i < 128; ++i) EXPECT_EQ(steps_[i].presents, steps_[i - 1].presents + 1) << "step " << i;
}

// In a window each step lasts a display refresh, so that a fade can be seen;
// headless, the fade takes no time at all.
TEST_F(SplashFadeTest, InAWindowEachStepWaitsForADisplayRefresh) {
    for (bool headless : {true, false}) {
        SCOPED_TRACE(headless);
        // The last argument 0 keeps a video driver already chosen in the environment.
        if (!headless) setenv("SDL_VIDEODRIVER", "dummy", 0);  // a window nobody sees
        // Does not use start(), which forces headless and hooks the observer that casts to
        // HeadlessPresenter.
        PlatformOptions options;
        options.headless = headless;
        std::string error;
        platform_ = Platform::create(options, error);
        ASSERT_TRUE(platform_) << error;
        splash_ = std::make_unique<Splash>(*platform_, files_);
        ASSERT_TRUE(splash_->setGraphicsMode());
        const std::uint32_t start = platform_->ticks();
        for (int level = 0; level < 20; ++level) splash_->fadeTo(level);
        const std::uint32_t took = platform_->ticks() - start;
        // The headless bound is half of the least time the window must take, so the two outcomes
        // cannot overlap.
        if (headless) EXPECT_LT(took, 20u * Splash::kRefreshMs / 2);
        else EXPECT_GE(took, 20u * Splash::kRefreshMs);
        // The splash goes before the platform it was built on.
        splash_.reset();
        platform_.reset();
    }
}

// What reaches the waiting splash decides whether it goes on to the fade out.
struct WaitCase {
    const char* what;
    std::function<void(EventSource&)> feed;
    // False when the wait must go on past the event, so that the script's state line is reached.
    bool endsWait;
};

TEST_F(SplashFadeTest, TheWaitEndsOnAButtonOrAKeyButNotOnAMove) {
    const WaitCase cases[] = {
        {"a move", [](EventSource& e) { e.pushMouse(evMouseMove, 0, false, 10, 10); }, false},
        {"a move with a button held", [](EventSource& e) { e.pushMouse(evMouseMove, kLeftButton, false, 30, 20); }, false},
        {"a press", [](EventSource& e) { e.pushMouse(evMouseDown, kLeftButton, false, 10, 10); }, true},
        {"a release", [](EventSource& e) { e.pushMouse(evMouseUp, 0, false, 10, 10); }, true},
        {"a right button press", [](EventSource& e) { e.pushMouse(evMouseDown, kRightButton, false, 300, 190); }, true},
        {"keys", [](EventSource& e) { for (int k : {0x011B, 0x1E61, 0x3062}) e.pushKey(static_cast<std::uint16_t>(k)); }, true},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.what);
        steps_.clear();
        probe_.reached = false;
        start("state waiting\n");
        // Queued before main() runs, so the event is already there when the wait begins.
        c.feed(platform_->events());

        EXPECT_EQ(splash_->main(), 0);

        EXPECT_EQ(probe_.reached, !c.endsWait);
        // Holds for the moves too: the script has no further line after state, and the splash
        // still goes on to the fade out.
        EXPECT_EQ(steps_.size(), 128u);
        Event left;
        EXPECT_FALSE(platform_->events().getMouseEvent(left)) << "the wait takes every mouse event it looks at";
        // In the keys case this requires all three keys to be gone, not just one.
        expectCleanEnd();
    }
}

TEST_F(SplashFadeTest, TheKeyThatEndsTheWaitIsDroppedOnlyAfterTheFade) {
    start("idle\nkey Esc\n");
    splash_->main();

    ASSERT_EQ(steps_.size(), 128u);
    EXPECT_FALSE(steps_[63].keyWaiting);
    EXPECT_TRUE(steps_[64].keyWaiting) << "the wait leaves the key in the buffer";
    // Still there at the last step, while expectCleanEnd() finds none: the key is dropped between
    // the end of the fade and the return of main().
    EXPECT_TRUE(steps_[127].keyWaiting);
    expectCleanEnd();
}

}  // namespace
}  // namespace vetlan
