#include "application_fixture.h"

#include <chrono>
#include <csignal>

#include "gfx/command.h"
#include "platform/text_codec.h"
#include "platform/png_writer.h"
#include "gfx/graphics_startup.h"
#include "gfx/screen_layout.h"
#include "platform/file_system.h"
#include "platform/text_codec.h"
#include "shell/help_window.h"
#include "shell/batch_report.h"
#include "shell/menu_bar.h"
#include "shell/option_switches.h"

namespace vetlan {
namespace {

class ApplicationTest : public ApplicationFixture {};

TEST_F(ApplicationTest, StartsWithTheProgramAndDumpsItsState) {
    const std::string program = writeProgram("list.trv", "BEGIN\n  WRITELN;\nEND.\n");
    runScript("key Down End\ntype  { ок }\nstate s.json\nshot s.png\n", {program});
    auto state = readState("s.json");
    EXPECT_EQ(state["editor"]["lines"], nlohmann::json::array({"BEGIN", "  WRITELN; { ок }", "END."}));
    EXPECT_EQ(state["editor"]["cursor"]["line"], 2);
    EXPECT_EQ(state["editor"]["cursor"]["column"], 18);
    EXPECT_TRUE(state["editor"]["modified"]);
    // The name is upper-cased as typed names always were; it still finds the file.
    std::string upper = program;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(state["editor"]["fileName"], upper);
    EXPECT_TRUE(state["message"].is_null());
    PngImage shot;
    ASSERT_TRUE(readPng(path("s.png"), shot));
    EXPECT_EQ(shot.width, 640);
    EXPECT_EQ(shot.at(300, 8).b, 42 * 255 / 63);  // the blue title bar
}

TEST_F(ApplicationTest, QuittingWithUnsavedTextWarnsFirst) {
    runScript("type x\nkey Backspace\nkey Alt-F4\nstate one.json\n");
    EXPECT_FALSE(std::filesystem::exists(path("one.json")));  // a single empty line: the loop ended at once
    EXPECT_TRUE(app->exitPending());

    runScript("type x\nkey Ctrl-Enter\ntype y\nkey Alt-F4\nstate two.json\nkey Esc\nstate three.json\n");
    auto two = readState("two.json");
    EXPECT_EQ(two["message"]["caption"], "Предупреждение");
    EXPECT_TRUE(two["windows"]["fileNameDialog"]);  // "Сохранить как" under the warning
    EXPECT_FALSE(std::filesystem::exists(path("three.json")));  // the loop ended on Esc
}

// Told to end from outside, during a run or while READ waits: the loop ends,
// and the unsaved text goes to NAME.SAV beside the program, never over it, in
// code page 866 as a save writes it; standard error names the copy.
TEST_F(ApplicationTest, ASignalEndsTheLoopAndLeavesARescueCopy) {
    const struct {
        const char* what;
        const char* program;
        bool atRead;
    } cases[] = {
        {"during a run", "USES VARS;\nBEGIN\n  WHILE TRUE DO\n    INC(I)\nEND.\n", false},
        {"during READ", "USES VARS;\nBEGIN\n  READ(I);\n  WRITELN(I)\nEND.\n", true},
    };
    for (const auto& c : cases) {
        const std::string program = writeProgram("prog.trv", c.program);
        startScript("key End\ntype  { ок }\nkey Ctrl-F9\nidle\ntype 12\nidle\n", {program});
        bool raised = false;
        app->setTurnObserver([&] {
            if (!raised && app->programRunning() && (!c.atRead || app->readWaiting())) {
                raised = true;
                std::raise(SIGTERM);
            }
            return true;
        });
        app->run();
        ASSERT_TRUE(raised) << c.what;
        EXPECT_EQ(app->terminationSignal(), SIGTERM) << c.what;
        ::testing::internal::CaptureStderr();
        app->rescueUnsavedText();
        const std::string said = ::testing::internal::GetCapturedStderr();
        app->done();
        std::string expected = utf8ToCp866(c.program);
        expected.insert(expected.find('\n'), utf8ToCp866(" { ок }"));
        std::string crlf;
        for (char ch : expected) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        std::ifstream in(dir / "prog.SAV", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), crlf) << c.what;
        std::ifstream old(program, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), utf8ToCp866(c.program)) << c.what;
        EXPECT_NE(said.find(path("prog.SAV")), std::string::npos) << said;
        std::filesystem::remove(dir / "prog.SAV");
    }
}

TEST_F(ApplicationTest, ANewerRescueCopyIsToldAtStartAndNotLoaded) {
    const std::string program = writeProgram("prog.trv", "BEGIN\nEND.\n");
    writeProgram("prog.SAV", "BEGIN\n  WRITELN\nEND.\n");
    std::filesystem::last_write_time(program, std::filesystem::last_write_time(path("prog.SAV")) - std::chrono::hours(1));
    runScript("state s.json\n", {program});
    auto state = readState("s.json");
    EXPECT_EQ(state["editor"]["lines"], nlohmann::json::array({"BEGIN", "END."}));
    ASSERT_FALSE(state["message"].is_null());
    EXPECT_NE(state["message"]["text"].get<std::string>().find("prog.SAV"), std::string::npos);

    std::filesystem::last_write_time(program, std::filesystem::last_write_time(path("prog.SAV")) + std::chrono::hours(1));
    runScript("state older.json\n", {program});
    EXPECT_TRUE(readState("older.json")["message"].is_null()) << "an older copy is not worth a word";
}

// A name on the command line opens that very file when it exists, even where
// another file differs from it only in case.
TEST_F(ApplicationTest, TheCommandLineOpensTheExactFile) {
    writeProgram("prog.trv", "LOWER\n");
    writeProgram("Prog.Trv", "MIXED\n");
    runScript("state s.json\n", {path("prog.trv")});
    EXPECT_EQ(readState("s.json")["editor"]["lines"], nlohmann::json::array({"LOWER"}));
    runScript("state t.json\n", {path("Prog.Trv")});
    EXPECT_EQ(readState("t.json")["editor"]["lines"], nlohmann::json::array({"MIXED"}));
}

TEST_F(ApplicationTest, DoubleClickInTheCornerQuits) {
    runScript("dblclick 17 5\nstate still.json\ndblclick 8 8\nstate gone.json\n");
    EXPECT_TRUE(std::filesystem::exists(path("still.json")));
    EXPECT_FALSE(std::filesystem::exists(path("gone.json")));
}

TEST_F(ApplicationTest, DeclarationsBoxHoldsTheInput) {
    runScript("key F5\nstate open.json\nkey Down\nstate still.json\ntype a\nstate closed.json\n");
    EXPECT_EQ(readState("open.json")["message"]["caption"], "Объявления");
    EXPECT_TRUE(readState("still.json")["windows"]["messageBox"]);
    auto closed = readState("closed.json");
    EXPECT_FALSE(closed["windows"]["messageBox"]);
    EXPECT_EQ(closed["editor"]["lines"][0], "");  // the closing key typed nothing
}

TEST_F(ApplicationTest, ThePalettePulseEndsOnAKeyAndPutsThePaletteBack) {
    // The idle is reached while the pulse waits, as a person pauses before the key.
    runScript("dblclick 100 5\nidle\nkey A\nstate after.json\n");
    std::uint8_t dac[768];
    app->platform().graphics().readDacBlock(0, 256, dac);
    GraphicsDevice fresh;
    fresh.registerBuiltinDriver();
    int driver = kVga, mode = kVgaHi;
    fresh.initGraph(driver, mode, "");
    std::uint8_t start[768];
    fresh.readDacBlock(0, 256, start);
    EXPECT_TRUE(std::equal(dac, dac + 768, start));
    // The key that ended the pulse was dropped, so the editor got nothing.
    EXPECT_EQ(readState("after.json")["editor"]["lines"][0], "");
}

// After a run, Shift-F4 shows the heap check in the box "Куча"; F1 there opens
// the help at the topic that explains the findings.
TEST_F(ApplicationTest, ShiftF4ShowsTheHeapFindingsAndF1ExplainsThem) {
    const std::string program = writeProgram("heap.trv",
                                             "USES VARS;\nBEGIN\n  NEW(P); P^.INFO := 'A';\n"
                                             "  NEW(P^.LLINK); P^.LLINK^.INFO := 'B';\n  P^.LLINK^.RLINK := P;\n"
                                             "  NEW(Q); Q^.INFO := 'C'; Q := NIL;\nEND.\n");
    runScript("key Ctrl-F9\nidle\nkey Shift-F4\nstate box.json\nshot heap.png\nkey F1\nstate help.json\n", {program});
    auto box = readState("box.json");
    EXPECT_EQ(box["message"]["caption"], "Куча");
    EXPECT_EQ(box["message"]["text"], "Потерян узел: C[3]\nНет узлов с двумя ссылками\nЦикл: A[1] -> B[2] -> A[1]\n"
                                      "Нет висячих указателей");
    EXPECT_TRUE(box["windows"]["messageBox"]);
    EXPECT_EQ(box["heapCheck"]["lost"][0]["name"], "C[3]");
    EXPECT_TRUE(readState("help.json")["windows"]["help"]);
    const HelpWindow* help = app->helpViewer().window();
    ASSERT_NE(help, nullptr);
    EXPECT_NE(help->lines.getLine(static_cast<std::int16_t>(help->topLine())).find("ПРОВЕРКА КУЧИ"_cp),
              std::string::npos);
    // The box closes as every box does, and the editor gets the key back.
    runScript("key Ctrl-F9\nidle\nkey Shift-F4 Esc\nstate closed.json\n", {program});
    EXPECT_FALSE(readState("closed.json")["windows"]["messageBox"]);
}

constexpr const char* kCounting =
    "USES VARS;\nBEGIN\n  I := 0;\n  WHILE I < 100 DO\n    INC(I);\n  WRITELN(I);\nEND.\n";

TEST_F(ApplicationTest, ARunShowsItsOutputAndItsStore) {
    const std::string program = writeProgram("count.trv", kCounting);
    runScript("key Ctrl-F9\nstate s.json\nshot s.png\n", {program});
    auto state = readState("s.json");
    EXPECT_EQ(state["screen"][0], "100");
    EXPECT_FALSE(state["run"]["runActive"]);
    EXPECT_EQ(state["cells"][0]["label"], "I");
    EXPECT_EQ(state["cells"][0]["type"], "int");
    EXPECT_EQ(state["cells"][0]["text"], "100");
    EXPECT_EQ(state["cells"][7]["type"], "ptr");
    EXPECT_TRUE(state["message"].is_null());
}

TEST_F(ApplicationTest, EscBreaksARunAndOtherKeysPauseIt) {
    const std::string program = writeProgram("count.trv", kCounting);
    runScript("key Ctrl-F9 Esc\nstate broken.json\n", {program});
    auto broken = readState("broken.json");
    EXPECT_EQ(broken["message"]["caption"], "Сообщение");
    EXPECT_FALSE(broken["run"]["runActive"]);
    EXPECT_EQ(broken["screen"][0], "");  // the loop never finished

    runScript("key Ctrl-F9 Space\nstate paused.json\nkey Esc\nstate done.json\n", {program});
    auto paused = readState("paused.json");
    EXPECT_EQ(paused["message"]["caption"], "Сообщение");
    EXPECT_TRUE(paused["run"]["runActive"]);
    auto done = readState("done.json");
    EXPECT_EQ(done["screen"][0], "100");  // closing the box let the run go on
}

// Esc in a READ cell asks the run to stop; the key poll then reads the key
// that decides how. A click made first waits in its queue and does not hold
// that read up.
TEST_F(ApplicationTest, ACancelledReadStopsOnTheNextKeyPastClicks) {
    const std::string program = writeProgram("read.trv", "USES VARS;\nBEGIN\n  READ(I);\n  WRITELN(I)\nEND.\n");
    runScript("key Ctrl-F9\nidle\nkey Esc\nidle\nclick 300 300\nidle\nkey Esc\nstate broken.json\n", {program});
    auto broken = readState("broken.json");
    EXPECT_EQ(broken["message"]["caption"], "Сообщение");
    EXPECT_FALSE(broken["run"]["runActive"]);
    EXPECT_EQ(broken["screen"][0], "");  // nothing was read, nothing written
}

// Whatever is open when the environment ends, its memory comes back.
TEST_F(ApplicationTest, EndingGivesBackEveryByte) {
    const std::string program = writeProgram("read.trv", "USES VARS;\nBEGIN\n  READ(I);\nEND.\n");
    const struct {
        const char* what;
        const char* script;
    } cases[] = {
        {"a READ waiting with its prompt", "key Ctrl-F9\nidle\n"},
        {"the menu pictures kept for the next opening", "key F10\nkey Enter\nkey Esc\nkey Esc\nidle\n"},
        {"the deque window open", "key F6\nidle\n"},
    };
    for (const auto& c : cases) {
        runScript(c.script, {program});
        app->done();
        EXPECT_EQ(app->platform().memory().freeTotal(), MemoryBudget::kStartBytes) << c.what;
    }
}

TEST_F(ApplicationTest, AFastRunTurnsTheAnimationBackOn) {
    const std::string good = writeProgram("count.trv", kCounting);
    runScript("key Alt-F9\nstate fast.json\n", {good});
    auto fast = readState("fast.json");
    EXPECT_EQ(fast["screen"][0], "100");
    EXPECT_TRUE(fast["switches"]["animation"]);

    const std::string failing =
        writeProgram("bad.trv", "USES VARS;\nBEGIN\n  I := 7 DIV 0;\nEND.\n");
    runScript("key Alt-F9\nstate error.json\nkey Esc\nstate after.json\n", {failing});
    EXPECT_EQ(readState("error.json")["message"]["caption"], "Ошибка");
    EXPECT_TRUE(readState("after.json")["switches"]["animation"]);
    EXPECT_EQ(readState("after.json")["editor"]["cursor"]["line"], 3);  // on the fault
}

// A click is a press and a release at one point. On a title of the bar it opens
// that title's box, on an item it chooses it, anywhere else it closes the menu.
TEST_F(ApplicationTest, TheMenusAnswerTheMouse) {
    const struct {
        const char* what;
        const char* script;
        bool dequeWindow;
        const char* firstLine;
    } cases[] = {
        // "Окно" spans x 284..347 of the bar; "Дек" is its box's fifth row.
        {"a title, then an item", "click 300 28\nclick 300 120\n", true, ""},
        {"a title, then outside", "click 300 28\nclick 400 300\nidle\ntype x\n", false, "x"},
        {"F10, then a title and an item", "key F10\nidle\nclick 300 28\nclick 300 120\n", true, ""},
        {"the bar while a box holds the input", "key F5\nidle\nclick 300 28\nkey Esc\ntype y\n", false, "y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        runScript(std::string(c.script) + "state s.json\n");
        auto state = readState("s.json");
        EXPECT_EQ(state["windows"]["dequeWindow"], c.dequeWindow);
        EXPECT_EQ(state["editor"]["lines"][0], c.firstLine);
    }
}

// "Мультипликация" switched off in the menu, then a fast run ending normally,
// by an error or by Break: the switch is on, its menu text still says off.
TEST_F(ApplicationTest, AFastRunEndsWithTheAnimationOnWhateverTheMenuSays) {
    const struct {
        const char* what;
        const char* program;
    } cases[] = {
        {"normally", kCounting},
        {"by an error", "USES VARS;\nBEGIN\n  I := 7 DIV 0;\nEND.\n"},
        {"by Break", "USES VARS;\nBEGIN\n  WHILE TRUE DO\n    INC(I);\nEND.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string program = writeProgram("p.trv", c.program);
        runScript("key F10 Right Right Right Down Down Down Down Down Down Down Enter\nstate off.json\n"
                  "key Alt-F9 Esc\nidle\nkey Esc\nstate after.json\n",
                  {program});
        EXPECT_FALSE(readState("off.json")["switches"]["animation"]);
        auto after = readState("after.json");
        EXPECT_FALSE(after["run"]["runActive"]);
        EXPECT_TRUE(after["switches"]["animation"]);
        const MenuItem* item = findMenuItem(app->menuBar().items(), cmSwitchAnimation);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->param, kSwitchOffText);
    }
}

// Whatever hid the editor's text cursor, it shows again once the editor holds
// the input: after the help window closes and after every kind of run.
TEST_F(ApplicationTest, TheEditorsCursorShowsAgainAfterHelpAndAfterARun) {
    const std::string program = writeProgram("p.trv", "USES VARS;\nBEGIN\n  I := 1;\n  WRITELN(I);\nEND.\n");
    for (const char* keys : {"F1 Esc", "Enter", "F7", "F8", "F9", "Ctrl-F9", "Alt-F9"}) {
        SCOPED_TRACE(keys);
        runScript(std::string("key ") + keys + "\nstate s.json\n", {program});
        auto state = readState("s.json");
        EXPECT_FALSE(state["run"]["runActive"]);
        EXPECT_TRUE(state["editor"]["cursorVisible"]);
    }
}

// A 256-colour driver whose mode 2 is larger than 640x480: the screen is laid
// out for that size and the editor's grid keeps to the cells it can hold, with
// a line wider than the window typed and the help and file list opened.
TEST_F(ApplicationTest, LargeDriverModesKeepTheEditorInsideItsGrid) {
    const struct {
        int width, height;
    } modes[] = {{800, 600}, {1024, 768}, {640, 4096}, {4096, 4096}};
    const std::string before = std::filesystem::current_path().string();
    std::filesystem::current_path(dir);  // the driver file is looked for here first
    for (const auto& m : modes) {
        SCOPED_TRACE(std::to_string(m.width) + "x" + std::to_string(m.height));
        std::ofstream("SVGA256.BGI") << "VETLAN-DRIVER SVGA256\nMODE 0 320 200 256\nMODE 1 640 400 256\nMODE 2 "
                                     << m.width << ' ' << m.height << " 256\n";
        runScript("type " + std::string(150, 'W') + "\nkey Ctrl-Enter\nkey Ctrl-Enter\nkey F1\nidle\nkey Esc\n"
                  "key F3\nidle\nkey Esc\nshot big.png\n",
                  {"/5"});
        const EditorWindow& editor = app->editor();
        EXPECT_EQ(app->platform().graphics().getMaxX() + 1, m.width);
        EXPECT_LE(editor.columns, EditorWindow::kMaxColumns);
        EXPECT_LE(editor.rows, EditorWindow::kMaxRows);
        EXPECT_GT(editor.columns, 0);
        EXPECT_TRUE(std::filesystem::exists(path("big.png")));
        app->done();
    }
    std::filesystem::current_path(before);
}

// When the script is over the environment ends, whatever window holds the
// input; before, an open file list or name dialog kept the loop turning.
TEST_F(ApplicationTest, AScriptEndingWithAWindowOpenEndsTheEnvironment) {
    const struct {
        const char* what;
        const char* script;
    } cases[] = {
        {"the file list", "key F3\n"},
        {"the save-as dialog", "key Shift-F2\n"},
        {"the dialog after quitting with unsaved lines", "type x\nkey Ctrl-Enter\ntype y\nkey Alt-F4\nkey Esc\n"},
        {"help", "key F1\n"},
        {"a menu", "key F10\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startScript(c.script);
        int turns = 0;
        app->setTurnObserver([&] { return ++turns < 5000; });
        app->run();
        EXPECT_LT(turns, 5000);
        app->done();
    }
}

// A shot or state file that cannot be written ends the script run, and the
// run's exit code says so.
TEST_F(ApplicationTest, AFailedShotOrStateEndsTheScriptWithExitCode2) {
    for (const char* verb : {"shot", "state"}) {
        SCOPED_TRACE(verb);
        const std::string missing = path("missing/x");
        runScript(std::string("type A\n") + verb + " " + missing + "\ntype B\nstate after.json\n");
        EXPECT_FALSE(std::filesystem::exists(path("after.json")));
        EXPECT_FALSE(std::filesystem::exists(missing));
        EXPECT_EQ(reportScriptRun(*app), 2);
        app->done();
    }
    runScript("type A\nstate fine.json\n");
    EXPECT_EQ(reportScriptRun(*app), 0);
}

// The error box is as wide as its text and has no line breaks for file texts:
// every shipped text must fit the narrowest title font's screen, 640 pixels.
TEST(ShippedMessages, FitTheErrorBoxOnEveryScreen) {
    MemoryBudget budget;
    MessageTable messages(budget);
    messages.loadMessageFile(programDirectory() + "TROV.ERR");
    for (int videoSwitch : {1, 2, 3}) {
        GraphicsDevice device;
        GraphicsSetup setup;
        WindowLayout layout;
        ASSERT_FALSE(initGraphics(device, videoSwitch));
        ASSERT_FALSE(computeLayout(device, setup, layout));
        device.setTextStyle(kSmallFont, setup.titleMetrics.size);
        for (std::uint16_t code = 0; code < MessageTable::kEntryCount; ++code) {
            if (!messages.hasFileText(code)) continue;
            const int width = device.textWidth(messages.errorText(code)) + 2 * setup.titleMetrics.charWidth;
            EXPECT_LE(width, device.getMaxX() + 1) << "switch " << videoSwitch << ", code " << code << " width " << width;
        }
    }
}

}  // namespace
}  // namespace vetlan
