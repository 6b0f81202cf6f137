// The timeline in the whole environment: every example and generated programs
// stepped back to their start and forward again, each step restoring the
// state the run had when it first passed there; a run continued from a point
// stepped back to; a wrong link fixed in the past; READ replayed; the bound of
// the history with its notice.

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>

#include "application_fixture.h"
#include "gfx/command.h"
#include "platform/file_system.h"
#include "platform/png_writer.h"
#include "platform/text_codec.h"

namespace vetlan {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class RunHistoryTest : public ApplicationFixture {
protected:
    static constexpr std::uint32_t kSeed = 20261218;
    int stretchedRuns = 0;  // runs whose history kept fewer steps than lines
    bool warningsOff = false;  // the runs have the pointer checks off
    // What a step puts back, as the state dump shows it: not the run flags
    // (the run was going on when it passed there) and not the boxes.
    json restoredState(const std::string& name) {
        app->writeState(path(name));
        json s = readState(name);
        return {{"cells", s["cells"]},   {"stack", s["stack"]}, {"deque", s["deque"]},
                {"heap", s["heap"]},     {"tree", s["tree"]},   {"screen", s["screen"]},
                {"line", s["editor"]["executionLine"]}};
    }

    // Runs the program from its first line with `inputs` typed for READ,
    // keeping the dump of every step as the run records it.
    std::map<std::size_t, json> runRecording(const std::string& program, const std::vector<std::string>& inputs,
                                             const std::string& runKey = "Ctrl-F9") {
        std::string script = "key " + runKey + "\nidle\n";
        for (const std::string& value : inputs) script += "type " + value + "\nkey Enter\nidle\n";
        std::map<std::size_t, json> dumps;
        startScript("state fresh.json\n" + script, {program});
        if (HasFatalFailure()) return dumps;
        // The same numbers from RANDOM in every run of the program.
        app->platform().random().seed(kSeed);
        if (warningsOff) app->store().warnings = false;
        app->history().setStepSink([&](const RunHistory::StepRecord&) {
            dumps[app->history().timeline().position()] = restoredState("step.json");
        });
        // The steps take only the nodes the heap and the tree view noted as
        // changed, and the deque as its moves left it: every other node, and
        // the deque itself, must agree.
        app->history().checkTracking(true);
        app->run();
        EXPECT_EQ(app->history().untrackedChanges(), 0);
        json fresh = readState("fresh.json");
        dumps[0] = {{"cells", fresh["cells"]}, {"stack", fresh["stack"]}, {"deque", fresh["deque"]},
                    {"heap", fresh["heap"]},   {"tree", fresh["tree"]},   {"screen", fresh["screen"]},
                    {"line", fresh["editor"]["executionLine"]}};
        return dumps;
    }

    // Back to the start one step at a time, then forward to the newest step:
    // every state is the one recorded.
    void expectRoundTrip(const std::map<std::size_t, json>& dumps) {
        RunHistory& history = app->history();
        const std::size_t newest = history.timeline().stepCount();
        ASSERT_GT(newest, 0u);
        ASSERT_EQ(dumps.size(), newest + 1);
        for (std::size_t p = newest; p-- > 0;) {
            ASSERT_EQ(history.stepBack(), RunHistory::Move::moved);
            ASSERT_EQ(restoredState("back.json"), dumps.at(p)) << "back to step " << p;
        }
        EXPECT_EQ(history.stepBack(), RunHistory::Move::none);
        for (std::size_t p = 1; p <= newest; ++p) {
            ASSERT_EQ(history.stepForward(), RunHistory::Move::moved);
            ASSERT_EQ(restoredState("forward.json"), dumps.at(p)) << "forward to step " << p;
        }
        EXPECT_EQ(history.stepForward(), RunHistory::Move::none);
    }

    // Program lines whose link is set to the wrong pointer, which the run
    // stops at two lines later, and the keys that step back over the failing
    // line and the link, fix it and go on.
    static constexpr const char* kWrongLink =
        "  NEW(P); P^.INFO := 'A';\n"
        "  NEW(Q); Q^.INFO := 'B'; R := NIL;\n"
        "  P^.LLINK := R;\n"
        "  P^.LLINK^.INFO := 'C';\n"
        "  WRITE(P^.INFO, P^.LLINK^.INFO);\n";
    static constexpr const char* kFixTheLink =
        "key Shift-F7\nkey Shift-F7\nidle\nstate back.json\n"
        "key End Backspace Backspace\ntype Q;\nkey F9\nidle\nstate fixed.json\n";

    // Stepped back to the link at line `linkLine`, the tree was as the link
    // found it; fixed, the run ended with the right tree.
    void expectLinkFixed(int linkLine) {
        json back = readState("back.json");
        EXPECT_EQ(back["editor"]["executionLine"], linkLine);
        EXPECT_EQ(back["tree"], json::parse(R"([{"slot": 1, "info": "A"}, {"slot": 2, "info": "B"}])"));
        json fixed = readState("fixed.json");
        EXPECT_TRUE(fixed["message"].is_null());
        EXPECT_EQ(fixed["editor"]["lines"][linkLine - 1], "  P^.LLINK := Q;");
        EXPECT_EQ(fixed["tree"], json::parse(R"([{"slot": 1, "info": "A"}, {"slot": 2, "info": "C"}])"));
        EXPECT_EQ(fixed["screen"][0], "AC");
    }

    // The same program run fast, without a trace, so that the history keeps
    // it in stretches of at most `lines` lines: stepping back to the start and
    // forward again passes through every line the recording above passed,
    // and each puts back the state recorded there.
    void expectStretchesStepLikeLines(const std::string& program, const std::vector<std::string>& inputs,
                                      const std::map<std::size_t, json>& dumps, std::uint32_t lines,
                                      const std::function<void()>& afterRun = {}) {
        std::string script = "key Alt-F9\nidle\n";
        for (const std::string& value : inputs) script += "type " + value + "\nkey Enter\nidle\n";
        startScript(script, {program});
        ASSERT_FALSE(HasFatalFailure());
        RunHistory& history = app->history();
        history.setStretchBound(lines, 8 * lines);
        app->platform().random().seed(kSeed);
        if (warningsOff) app->store().warnings = false;
        history.checkTracking(true);
        app->run();
        if (afterRun) afterRun();
        const std::size_t newest = history.lineCount();
        if (history.timeline().stepCount() < newest) ++stretchedRuns;
        ASSERT_EQ(newest + 1, dumps.size());
        ASSERT_EQ(history.linePosition(), newest);
        for (std::size_t p = newest; p-- > 0;) {
            ASSERT_EQ(history.stepBack(), RunHistory::Move::moved);
            ASSERT_EQ(history.linePosition(), p);
            ASSERT_EQ(restoredState("back.json"), dumps.at(p)) << "back to line " << p;
        }
        EXPECT_EQ(history.stepBack(), RunHistory::Move::none);
        for (std::size_t p = 1; p <= newest; ++p) {
            ASSERT_EQ(history.stepForward(), RunHistory::Move::moved);
            ASSERT_EQ(history.linePosition(), p);
            ASSERT_EQ(restoredState("forward.json"), dumps.at(p)) << "forward to line " << p;
        }
        EXPECT_EQ(history.stepForward(), RunHistory::Move::none);
        // Straight back to the start from inside the last stretch.
        for (int k = 0; k < 2 && history.linePosition() > 1; ++k) history.stepBack();
        EXPECT_EQ(history.backToStart(), RunHistory::Move::moved);
        EXPECT_EQ(history.linePosition(), 0u);
        EXPECT_EQ(restoredState("start.json"), dumps.at(0));
        EXPECT_EQ(history.untrackedChanges(), 0);
    }

    // The same program run again, stepped back with the keys to the middle of
    // its run and run on from there with F9, ends as its first run did, the
    // numbers RANDOM gave included.
    void expectContinuedRunEndsTheSame(const std::string& program, std::size_t steps, bool errorBox) {
        std::string script = "key Ctrl-F9\nidle\nstate first.json\n";
        if (errorBox) script += "key Esc\nidle\n";
        for (std::size_t k = 0; k < steps / 2; ++k) script += "key Shift-F7\n";
        script += "idle\nkey F9\nidle\nstate again.json\n";
        runScript(script, {program});
        json first = readState("first.json"), again = readState("again.json");
        for (const char* part : {"cells", "stack", "deque", "heap", "tree", "screen"})
            EXPECT_EQ(again[part], first[part]) << part;
        EXPECT_EQ(again["editor"]["executionLine"], first["editor"]["executionLine"]);
    }
};

TEST_F(RunHistoryTest, EveryExampleStepsBackToItsStartAndForwardAgain) {
    // The values typed for the examples that read, without the refused ones
    // of their batch input.
    const std::map<std::string, std::vector<std::string>> inputs = {{"READSUM.TRV", {"3", "10", "20", "-5"}}};
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(VETLAN_EXAMPLES_DIR)) {
        if (entry.path().extension() != ".TRV") continue;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        const auto typed = inputs.find(name);
        // The built copies, in code page 866 as the environment reads them.
        const std::string program = cp866ToUtf8(programDirectory()) + name;
        auto dumps = runRecording(program, typed == inputs.end() ? std::vector<std::string>{} : typed->second);
        expectRoundTrip(dumps);
        if (typed == inputs.end()) {
            const bool errorBox = app->messageBoxes().messageBoxOpen();
            expectContinuedRunEndsTheSame(program, dumps.size() - 1, errorBox);
        }
        ++checked;
    }
    EXPECT_GE(checked, 10);
}

// Straight-line programs drawn from every kind of statement, RANDOM included,
// with the errors some of them run into.
std::string generatedProgram(unsigned seed) {
    static const std::vector<std::string> statements = {
        "I := I + 1;",
        "J := (J * 3 + I) MOD 17;",
        "K := RANDOM(100); WRITE(K, ' ');",
        "A := CHR(65 + I MOD 26);",
        "L := ODD(J);",
        "NEW(P); P^.INFO := A;",
        "IF P <> NIL THEN P^.LLINK := Q;",
        "Q := P;",
        "IF Q <> NIL THEN NEW(Q^.RLINK);",
        "WRITE(I, ' ');",
        "WRITELN(J);",
        "PUSH(I);",
        "IF NOT EMPTY THEN POP(K);",
        "IF P <> NIL THEN INR(P);",
        "OUTL(R, O);",
        "FOR K := 1 TO 9 DO INL(P);",
        "NEW(Q);",
        "IF Q <> NIL THEN Q^.INFO := A;",
        "OUTR(R, O);",
        "FOR K := 1 TO 3 DO INC(J);",
        "WHILE I < 5 DO INC(I);",
        "CREATE('DBFACEG'); SHOW(R);",
        "IF L THEN BEGIN\n  WRITE('T');\nEND\nELSE WRITE('F');",
        "REPEAT DEC(J) UNTIL J < 3;",
        "IF R <> NIL THEN R^.RLINK^.INFO := 'Z';",
        "IF P <> NIL THEN BEGIN DISPOSE(P); P := NIL; END;",
    };
    std::mt19937 random(seed);
    std::string text = "USES VARS;\nBEGIN\nI := 0; J := 1; K := 0; L := FALSE; A := 'A';\nP := NIL; Q := NIL; R := NIL;\n";
    for (int line = 0; line < 30; ++line) text += statements[random() % statements.size()] + "\n";
    return text + "END.\n";
}

// The deque grows past what its section first holds and wraps round it from
// both ends: every step puts back the elements of its line.
TEST_F(RunHistoryTest, TheDequeStepsBackThroughGrowingAndWrappingRoundItsSection) {
    const std::string program = writeProgram(
        "DEQ.TRV",
        "USES VARS;\nBEGIN\nNEW(P); P^.INFO := 'A'; NEW(Q); Q^.INFO := 'B';\n"
        "FOR I := 1 TO 20 DO IF ODD(I) THEN INL(P) ELSE INR(Q);\n"
        "FOR I := 1 TO 12 DO OUTL(R, O);\n"
        "FOR I := 1 TO 40 DO IF ODD(I) THEN INR(P) ELSE INL(Q);\n"
        "REPEAT OUTR(R, O); UNTIL O;\nINL(Q);\nEND.\n");
    auto dumps = runRecording(program, {});
    ASSERT_GT(dumps.size(), 120u);
    EXPECT_EQ(dumps.rbegin()->second["deque"]["count"], 1);
    expectRoundTrip(dumps);
}

TEST_F(RunHistoryTest, GeneratedProgramsStepBackToTheirStartAndForwardAgain) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        const std::string program = writeProgram("GEN.TRV", generatedProgram(seed));
        auto dumps = runRecording(program, {});
        expectRoundTrip(dumps);
        const bool errorBox = app->messageBoxes().messageBoxOpen();
        expectContinuedRunEndsTheSame(program, dumps.size() - 1, errorBox);
    }
}

// Loops whose open constructs and loop counters change from line to line and
// stay the same for others, where a line's start leaves the engine's state as
// it was: stepped back to any point and run on, each ends as its first run did.
TEST_F(RunHistoryTest, LoopsContinuedFromEveryStepEndTheSame) {
    const std::vector<std::string> bodies = {
        "WHILE I < 3 DO\nBEGIN\n  I := I + 1;\n  J := J + I;\n  WRITE(J, ' ');\nEND;\n",
        "FOR I := 1 TO 2 DO\nBEGIN\n  FOR K := 1 TO 2 DO\n  BEGIN\n    J := J + K;\n  END;\n  WRITELN(J);\nEND;\n",
        "REPEAT\n  I := I + 1;\n  IF ODD(I) THEN\n  BEGIN\n    PUSH(I);\n  END;\nUNTIL I > 3;\n",
        // A line that closes one block and opens another: as many open, others.
        "FOR I := 1 TO 3 DO\nBEGIN\n  IF ODD(I) THEN BEGIN\n    J := J + 1;\n  END ELSE BEGIN\n    J := J * 3;\n"
        "  END;\nEND;\n",
    };
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        const std::string program = writeProgram("LOOPS.TRV", "USES VARS;\nBEGIN\nI := 0; J := 0; K := 0;\n" + body + "END.\n");
        auto dumps = runRecording(program, {});
        ASSERT_GT(dumps.size(), 2u);
        for (std::size_t back = 1; back < dumps.size(); ++back) {
            SCOPED_TRACE(back);
            expectContinuedRunEndsTheSame(program, 2 * back, false);
        }
    }
}

// A link set to the wrong pointer stops the run two lines later; stepping back
// over the failing line and the link, fixing it and going on ends with the
// right tree.
TEST_F(RunHistoryTest, AWrongLinkIsFixedInThePastAndTheRunGoesOn) {
    const std::string program = writeProgram("LINK.TRV", "USES VARS;\nBEGIN\n" + std::string(kWrongLink) + "END.\n");
    runScript("key Ctrl-F9\nidle\nstate failed.json\nkey Esc\nidle\n" + std::string(kFixTheLink), {program});
    json failed = readState("failed.json");
    ASSERT_FALSE(failed["message"].is_null());
    EXPECT_EQ(failed["editor"]["cursor"]["line"], 6);
    EXPECT_EQ(readState("back.json")["editor"]["cursor"]["line"], 5);
    expectLinkFixed(5);
    // The steps of the failed run after the point stepped back to are gone.
    EXPECT_TRUE(app->history().timeline().atNewest());
    EXPECT_EQ(app->history().statusText(), "");
}

// The same fix after a fast run: the lines stepped back over lie inside a
// stretch, which the run going on from there takes into the history.
TEST_F(RunHistoryTest, AWrongLinkIsFixedInsideAStretchAndTheRunGoesOn) {
    const std::string program = writeProgram(
        "LINK.TRV", "USES VARS;\nBEGIN\n  FOR I := 1 TO 200 DO J := I;\n" + std::string(kWrongLink) + "END.\n");
    // Line by line first, then in stretches: the same fix, the same history.
    std::size_t linesRecordedOneByOne = 0;
    for (const std::uint32_t stretchLines : {0u, 64u}) {
        SCOPED_TRACE(stretchLines);
        startScript("key Alt-F9\nidle\nkey Esc\nidle\n" + std::string(kFixTheLink), {program});
        ASSERT_FALSE(HasFatalFailure());
        app->history().setStretchBound(stretchLines, 4096);
        app->run();
        expectLinkFixed(6);
        RunHistory& history = app->history();
        EXPECT_TRUE(history.timeline().atNewest());
        if (stretchLines == 0) {
            linesRecordedOneByOne = history.lineCount();
            EXPECT_EQ(history.timeline().stepCount(), linesRecordedOneByOne);
        } else {
            EXPECT_LT(history.timeline().stepCount(), history.lineCount());
            EXPECT_EQ(history.lineCount(), linesRecordedOneByOne);
        }
    }
}

// The place shown while stepped back goes again when the run is back at its
// newest step, and the status band is as it was, grooves and all.
TEST_F(RunHistoryTest, TheStepShownInTheStatusBandLeavesTheBandAsItWas) {
    const std::string program = writeProgram("STEPS.TRV", "USES VARS;\nBEGIN\n  I := 1;\n  I := 2;\nEND.\n");
    runScript("key Ctrl-F9\nidle\nshot newest.png\nkey Shift-F7\nidle\nshot back.png\nkey Shift-F8\nidle\n"
              "shot again.png\n",
              {program});
    PngImage newest, back, again;
    ASSERT_TRUE(readPng(path("newest.png"), newest));
    ASSERT_TRUE(readPng(path("back.png"), back));
    ASSERT_TRUE(readPng(path("again.png"), again));
    auto bandDiffers = [&](const PngImage& a, const PngImage& b) {
        for (int y = a.height - 22; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (a.at(x, y).r != b.at(x, y).r || a.at(x, y).g != b.at(x, y).g || a.at(x, y).b != b.at(x, y).b)
                    return true;
        return false;
    };
    EXPECT_TRUE(bandDiffers(newest, back));  // "шаг 2/3" is shown
    EXPECT_FALSE(bandDiffers(newest, again));
}

// Stepping forward through a READ gives the cell the value typed the first
// time, echo included, without asking again.
TEST_F(RunHistoryTest, SteppingForwardThroughAReadReplaysTheTypedValue) {
    const std::string program =
        writeProgram("READ.TRV", "USES VARS;\nBEGIN\n  READ(I);\n  WRITELN;\n  WRITE(I * 2);\nEND.\n");
    runScript("key Ctrl-F9\nidle\ntype 21\nkey Enter\nidle\nstate done.json\n"
              "key Alt-F7\nidle\nstate start.json\nkey Shift-F8 Shift-F8 Shift-F8\nidle\nstate read.json\n"
              "key Shift-F8 Shift-F8 Shift-F8\nidle\nstate again.json\n",
              {program});
    json done = readState("done.json");
    EXPECT_EQ(done["screen"], json::parse(R"([" 21 ", "42"])"));
    json start = readState("start.json");
    EXPECT_FALSE(start["cells"][0]["hasValue"]);
    EXPECT_EQ(start["editor"]["executionLine"], 1);
    json read = readState("read.json");
    EXPECT_EQ(read["cells"][0]["text"], "21");
    EXPECT_EQ(read["screen"], json::parse(R"([" 21 "])"));
    EXPECT_FALSE(read["windows"]["inputActive"]);
    EXPECT_TRUE(read["message"].is_null());
    json again = readState("again.json");
    EXPECT_EQ(again["screen"], done["screen"]);
    EXPECT_EQ(again["cells"], done["cells"]);
}

// A history past its budget forgets its oldest steps; stepping back past them
// says so in a box, and the band counts the steps of the whole run.
TEST_F(RunHistoryTest, AFullHistoryDropsItsOldestStepsAndSaysSoWhenSteppedPast) {
    const std::string program = writeProgram("LOOP.TRV",
                                             "USES VARS;\nBEGIN\n  I := 0;\n  WHILE I < 200 DO\n  BEGIN\n"
                                             "    I := I + 1;\n  END;\nEND.\n");
    startScript("key Ctrl-F9\nidle\nkey Alt-F7\nidle\nstate oldest.json\nkey Shift-F7\nidle\nstate notice.json\n",
                {program});
    ASSERT_FALSE(HasFatalFailure());
    app->history().timeline().setBudget(20000);
    app->run();
    const Timeline& timeline = app->history().timeline();
    EXPECT_GT(timeline.droppedSteps(), 0u);
    EXPECT_LE(timeline.bytesUsed(), 20000u);
    json oldest = readState("oldest.json");
    EXPECT_TRUE(oldest["message"].is_null());
    EXPECT_GT(oldest["cells"][0]["text"].get<std::string>(), "0");
    json notice = readState("notice.json");
    ASSERT_FALSE(notice["message"].is_null());
    EXPECT_EQ(notice["message"]["text"], "Более ранние шаги не сохранены: история заполнена.");
    EXPECT_EQ(cp866ToUtf8(app->history().statusText()),
              "шаг " + std::to_string(timeline.droppedSteps()) + "/" +
                  std::to_string(timeline.droppedSteps() + timeline.stepCount()));
}

// A hundred thousand lines of a real run, nested loops and pointers among
// them, fit the history's default budget with none forgotten.
TEST_F(RunHistoryTest, AHundredThousandLinesOfARunFitTheDefaultBudget) {
    // Past line 1000 a line may run any number of times.
    std::string padding;
    for (int k = 0; k < 1000; ++k) padding += "{ }\n";
    const std::string program = writeProgram(
        "LONG.TRV",
        "USES VARS;\nBEGIN\n  I := 0; J := 0;\n" + padding + "  WHILE I < 12500 DO\n  BEGIN\n    I := I + 1;\n"
        "    FOR K := 1 TO 2 DO J := K;\n    NEW(P); DISPOSE(P);\n  END;\nEND.\n");
    // Line by line, as an animated run is recorded, and in stretches, as a
    // fast run is.
    for (const bool stretches : {false, true}) {
        SCOPED_TRACE(stretches);
        startScript("key Alt-F9\nidle\n", {program});
        ASSERT_FALSE(HasFatalFailure());
        if (!stretches) app->history().setStretchBound(0, 0);
        app->run();
        const Timeline& timeline = app->history().timeline();
        EXPECT_EQ(timeline.droppedSteps(), 0u);
        EXPECT_GE(app->history().lineCount(), 100000u);
        if (!stretches) {
            EXPECT_EQ(app->history().lineCount(), timeline.stepCount());
        }
        EXPECT_LE(timeline.bytesUsed(), Timeline::kDefaultBudget);
    }
}

}  // namespace
}  // namespace vetlan

namespace vetlan {
namespace {

// A fast run is kept in stretches and each is run again when stepped into:
// every example, generated programs (RANDOM, output, errors) and loops pass
// through the same states, line by line, as a run recorded at every line.
TEST_F(RunHistoryTest, FastRunsKeptInStretchesStepThroughEveryLine) {
    const std::map<std::string, std::vector<std::string>> inputs = {{"READSUM.TRV", {"3", "10", "20", "-5"}}};
    std::vector<std::pair<std::string, std::vector<std::string>>> programs;
    for (const auto& entry : fs::directory_iterator(VETLAN_EXAMPLES_DIR)) {
        if (entry.path().extension() != ".TRV") continue;
        const std::string name = entry.path().filename().string();
        const auto typed = inputs.find(name);
        programs.push_back({cp866ToUtf8(programDirectory()) + name,
                            typed == inputs.end() ? std::vector<std::string>{} : typed->second});
    }
    for (unsigned seed = 1; seed <= 6; ++seed)
        programs.push_back({writeProgram("GEN" + std::to_string(seed) + ".TRV", generatedProgram(seed)), {}});
    programs.push_back({writeProgram("NEST.TRV", "USES VARS;\nBEGIN\nI := 0; J := 0;\nWHILE I < 40 DO\nBEGIN\n"
                                                 "  I := I + 1;\n  FOR K := 1 TO 2 DO\n  BEGIN\n    J := J + K;\n"
                                                 "    IF ODD(J) THEN PUSH(J) ELSE WRITE(J, ' ');\n  END;\nEND;\n"
                                                 "WRITELN(I, ' ', J);\nEND.\n"),
                        {}});
    for (const auto& [program, typed] : programs) {
        SCOPED_TRACE(program);
        const auto dumps = runRecording(program, typed, "Alt-F9");
        for (const std::uint32_t lines : {1u, 3u, 64u}) {
            SCOPED_TRACE(lines);
            expectStretchesStepLikeLines(program, typed, dumps, lines);
        }
    }
    EXPECT_GE(stretchedRuns, static_cast<int>(2 * programs.size()));
}

// The text changed after the run: a stretch stepped into runs again with the
// lines it first ran, not with the edited ones.
TEST_F(RunHistoryTest, AStretchRunsAgainWithTheTextItRanWith) {
    const std::string program = writeProgram("EDIT.TRV", "USES VARS;\nBEGIN\nI := 0; J := 0;\nWHILE I < 20 DO\n"
                                                         "BEGIN\n  I := I + 1;\n  J := J + I;\nEND;\nEND.\n");
    const auto dumps = runRecording(program, {}, "Alt-F9");
    ASSERT_GT(dumps.size(), 100u);
    expectStretchesStepLikeLines(program, {}, dumps, 16, [&] {
        EditorWindow& editor = app->editor();
        editor.lines.seekLine(7);
        editor.lines.setLine("  J := J * 1000;");
        editor.lines.seekLine(9);
        editor.lines.setLine("J := 0;");
    });
}

// The pointer checks were off while the run went on and are on when the
// student steps back: the stretches run again as they first ran, without the
// error a lost node would now raise.
TEST_F(RunHistoryTest, AStretchRunsAgainWithThePointerChecksItRanWith) {
    const std::string program = writeProgram("LOST.TRV", "USES VARS;\nBEGIN\nFOR I := 1 TO 40 DO\nBEGIN\n"
                                                         "  CREATE('DB');\n  R^.RLINK := NIL;\nEND;\nEND.\n");
    warningsOff = true;
    const auto dumps = runRecording(program, {}, "Alt-F9");
    ASSERT_GT(dumps.size(), 120u);
    expectStretchesStepLikeLines(program, {}, dumps, 16, [&] { app->store().warnings = true; });
}

// Stepped back into a stretch, the student fixes nothing and runs on with F9:
// the run ends as it first did, from any line of it, with a history of as
// many lines.
TEST_F(RunHistoryTest, ARunGoesOnFromInsideAStretch) {
    const std::string program = writeProgram("ON.TRV", "USES VARS;\nBEGIN\nI := 0; J := 0;\nWHILE I < 30 DO\n"
                                                       "BEGIN\n  I := I + 1;\n  J := (J + RANDOM(50)) MOD 97;\n"
                                                       "  IF ODD(J) THEN WRITE(J, ' ');\nEND;\nWRITELN(I, ' ', J);\n"
                                                       "END.\n");
    auto run = [&](const std::string& script) {
        startScript(script, {program});
        ASSERT_FALSE(HasFatalFailure());
        app->history().setStretchBound(8, 1000);
        app->platform().random().seed(kSeed);
        app->run();
    };
    run("key Alt-F9\nidle\nstate first.json\n");
    const std::size_t lines = app->history().lineCount();
    ASSERT_GT(lines, app->history().timeline().stepCount() + 100);
    const json first = readState("first.json");
    for (const int back : {1, 5, 17, 40}) {
        SCOPED_TRACE(back);
        std::string script = "key Alt-F9\nidle\n";
        for (int k = 0; k < back; ++k) script += "key Shift-F7\n";
        script += "idle\nstate back.json\nkey F9\nidle\nstate again.json\n";
        run(script);
        const json again = readState("again.json");
        for (const char* part : {"cells", "stack", "deque", "heap", "tree", "screen"})
            EXPECT_EQ(again[part], first[part]) << part;
        EXPECT_NE(readState("back.json")["editor"]["executionLine"], first["editor"]["executionLine"]);
        EXPECT_FALSE(app->history().steppedBack());
        EXPECT_EQ(app->history().lineCount(), lines);
    }
}

}  // namespace
}  // namespace vetlan
