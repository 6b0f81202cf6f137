#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/graphics_device.h"
#include "platform/png_writer.h"
#include "platform/presenter.h"
#include "platform/scripted_event_source.h"
#include "platform/sdl_event_source.h"
#include "platform/text_codec.h"

namespace vetlan {
namespace {

std::vector<std::uint16_t> drainKeys(EventSource& source) {
    std::vector<std::uint16_t> codes;
    Event e;
    while (source.getKeyEvent(e)) codes.push_back(e.code);
    return codes;
}

// SDL events are translated as the window would deliver them.
class SdlTranslation : public ::testing::Test {
protected:
    SDL_Event keyDown(SDL_Scancode sc, std::uint16_t mod = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = sc;
        e.key.keysym.mod = mod;
        return e;
    }
    SDL_Event text(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        return e;
    }
    SDL_Event button(bool down, int clicks, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.clicks = static_cast<Uint8>(clicks);
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    GraphicsDevice device;
    HeadlessPresenter presenter;
    SdlEventSource source{device, presenter};
};

TEST_F(SdlTranslation, CommandKeysArriveAtOnce) {
    source.handle(keyDown(SDL_SCANCODE_F9, KMOD_LCTRL));
    source.handle(keyDown(SDL_SCANCODE_LEFT));
    source.handle(keyDown(SDL_SCANCODE_KP_4));
    source.handle(keyDown(SDL_SCANCODE_RETURN, KMOD_LCTRL));
    source.handle(keyDown(SDL_SCANCODE_X, KMOD_LALT));
    source.handle(text("x"));  // the letter Alt+X also sends is dropped by its modifier state
    source.handle(keyDown(SDL_SCANCODE_LSHIFT));  // modifiers alone give nothing
    EXPECT_EQ(drainKeys(source), (std::vector<std::uint16_t>{0x6600, 0x4BE0, 0x4B00, 0x1C0A, 0x2D00, 0x2D78}));
}

TEST_F(SdlTranslation, TypedCharactersComeFromTheTextWithTheirKey) {
    source.handle(keyDown(SDL_SCANCODE_Q));
    source.handle(text("й"));  // a Russian layout on the Q key
    source.handle(keyDown(SDL_SCANCODE_SPACE));
    source.handle(text(" "));
    source.handle(text("Ж"));  // text without a key press: the Russian layout's key
    source.handle(keyDown(SDL_SCANCODE_KP_7, KMOD_NUM));
    source.handle(text("7"));
    EXPECT_EQ(drainKeys(source), (std::vector<std::uint16_t>{0x10A9, 0x3920, 0x2786, 0x4737}));
}

TEST_F(SdlTranslation, DoubleClickFlagsTheSecondRelease) {
    source.handle(button(true, 1, 30, 5));
    source.handle(button(false, 1, 30, 5));
    source.handle(button(true, 2, 30, 5));
    source.handle(button(false, 2, 30, 5));
    std::vector<Event> events;
    Event e;
    while (source.getMouseEvent(e)) events.push_back(e);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, evMouseDown);
    EXPECT_EQ(events[0].code, kLeftButton);
    EXPECT_EQ(events[1].kind, evMouseUp);
    EXPECT_EQ(events[1].code & kDoubleClickFlag, 0);
    EXPECT_EQ(events[2].code & kDoubleClickFlag, 0);
    EXPECT_EQ(events[3].kind, evMouseUp);
    EXPECT_NE(events[3].code & kDoubleClickFlag, 0);
    EXPECT_EQ(source.mouseState().x, 30);
}

TEST_F(SdlTranslation, ClosingTheWindowIsAltF4) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    source.handle(quit);
    EXPECT_EQ(drainKeys(source), (std::vector<std::uint16_t>{0x6B00}));
}

class Recorder : public ScriptHost {
public:
    bool writeState(const std::string& path) override {
        states.push_back(path);
        return writable;
    }
    std::vector<std::string> states;
    bool writable = true;
};

class ScriptTest : public ::testing::Test {
protected:
    void load(const char* text) {
        std::string error;
        ASSERT_TRUE(script.load(text, error)) << error;
        script.setHost(&host);
    }
    GraphicsDevice device;
    ScriptedEventSource script{device, nullptr};
    Recorder host;
};

TEST_F(ScriptTest, KeysAreBufferedUntilTheEnvironmentRests) {
    load("# a run broken by Esc\nkey Ctrl-F9\nkey Esc\nstate one.json\ntype Да!\nstate two.json\n");
    script.waitForInput();
    EXPECT_TRUE(host.states.empty());  // keys are waiting: no state yet
    EXPECT_EQ(drainKeys(script), (std::vector<std::uint16_t>{0x6600, 0x011B}));
    script.waitForInput();
    EXPECT_EQ(host.states, (std::vector<std::string>{"one.json"}));
    EXPECT_EQ(drainKeys(script), (std::vector<std::uint16_t>{0x2684, 0x21A0, 0x0221}));  // Д а !
    EXPECT_FALSE(script.ended());
    script.waitForInput();
    EXPECT_EQ(host.states.size(), 2u);
    EXPECT_TRUE(script.ended());
}

TEST_F(ScriptTest, ClicksAndAltState) {
    load("dblclick 5 6\nkey Alt-Space Space\n");
    script.waitForInput();
    Event e;
    int releases = 0;
    bool flagged = false;
    while (script.getMouseEvent(e)) {
        if (e.kind == evMouseUp) {
            ++releases;
            flagged = (e.code & kDoubleClickFlag) != 0;
        }
    }
    EXPECT_EQ(releases, 2);
    EXPECT_TRUE(flagged);
    EXPECT_EQ(script.mouseState().x, 5);
    // The keys written after the click come once it has been taken.
    EXPECT_FALSE(script.getKeyEvent(e));
    script.waitForInput();
    ASSERT_TRUE(script.getKeyEvent(e));
    EXPECT_TRUE(script.altHeld());
    ASSERT_TRUE(script.getKeyEvent(e));
    EXPECT_FALSE(script.altHeld());
}

// A key read (a run's key poll) does not take the clicks queued before the key:
// it gets past the idle between them and leaves the clicks for later, and
// ends with 0 when the script has no key left.
TEST_F(ScriptTest, KeyReadLeavesClicksQueued) {
    load("click 3 4\nidle\nstate at-key.json\nkey Esc\nclick 7 8\n");
    EXPECT_EQ(script.readKey(), 0x011B);
    EXPECT_EQ(host.states, (std::vector<std::string>{"at-key.json"}));
    Event e;
    ASSERT_TRUE(script.getMouseEvent(e));
    EXPECT_EQ(e.x, 3);
    EXPECT_EQ(script.readKey(), 0);
    EXPECT_FALSE(script.ended());  // the clicks are still there to be taken
}

// Keys and clicks reach the environment in the order written, as a person's
// would, when it takes clicks before keys as the main loop does.
TEST_F(ScriptTest, KeysAndClicksArriveInTheOrderWritten) {
    load("type AB\ndblclick 5 6\ntype C\nclick 7 8\n");
    std::string seen;
    Event e;
    while (!script.ended()) {
        script.waitForInput();
        if (script.getMouseEvent(e)) {
            if (e.kind == evMouseUp) seen += (e.code & kDoubleClickFlag) ? 'D' : 'u';
        } else if (script.getKeyEvent(e)) {
            seen += static_cast<char>(e.code & 0xFF);
        }
    }
    EXPECT_EQ(seen, "ABuDCu");
}

// A state or shot file that cannot be written ends the script there: what
// comes after may need that file.
TEST_F(ScriptTest, AFileThatCannotBeWrittenEndsTheScript) {
    host.writable = false;
    load("state a.json\nkey Esc\nstate b.json\n");
    script.waitForInput();
    EXPECT_EQ(host.states, (std::vector<std::string>{"a.json"}));
    EXPECT_EQ(script.failures(), (std::vector<std::string>{"cannot write a.json"}));
    EXPECT_TRUE(script.ended());
    EXPECT_FALSE(script.keyPressed());
}

TEST_F(ScriptTest, UnreadableLinesNameTheirNumber) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"key F9\nkey Ctrl-Q9\n", "script line 2: unknown key \"Ctrl-Q9\""},
        {"\n\nclick 1\n", "script line 3: click needs X and Y"},
        {"jump 1 2\n", "script line 1: unknown command \"jump\""},
        {"shot\n", "script line 1: shot needs a file name"},
    };
    for (auto c : cases) {
        std::string error;
        EXPECT_FALSE(script.load(c.text, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(ScriptTest, ShotWritesTheScreenThroughThePalette) {
    device.registerBuiltinDriver();
    int driver = kVga, mode = kVgaLo;
    device.initGraph(driver, mode, "");
    device.putPixel(3, 2, 14);
    auto path = (std::filesystem::temp_directory_path() / ("vetlan-shot-" + std::to_string(::getpid()) + ".png")).string();
    load(("shot " + path + "\n").c_str());
    script.waitForInput();
    EXPECT_TRUE(script.failures().empty());
    PngImage png;
    ASSERT_TRUE(readPng(path, png));
    EXPECT_EQ(png.width, 640);
    EXPECT_EQ(png.height, 200);
    EXPECT_EQ(png.at(3, 2).r, 255);  // yellow
    EXPECT_EQ(png.at(3, 2).b, 21 * 255 / 63);
    EXPECT_EQ(png.at(4, 2).r, 0);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace vetlan
