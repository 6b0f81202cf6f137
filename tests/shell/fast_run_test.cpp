// A run without animation holds some drawing back (the editor's repaint at a
// loop's jump back, the values of plain cells, the counters, the cursor's
// place in the status band) and draws it once a frame. Whenever the run stops
// or waits, the screen must be what drawing everything at once would give.

#include <vector>

#include "application_fixture.h"
#include "platform/graphics_device.h"
#include "runtime/runtime_store.h"

namespace vetlan {
namespace {

class FastRunTest : public ApplicationFixture {
protected:
    std::string loopProgram(int rounds) {
        return writeProgram("loop.trv", "USES VARS;\nBEGIN\n  I := 0;\n  WHILE I < " + std::to_string(rounds) +
                                            " DO\n  BEGIN\n    INC(I); J := I * 2;\n    NEW(P); DISPOSE(P);\n  END;\n"
                                            "  WRITELN(I);\nEND.\n");
    }

    // Runs `keys` on `program`; with `escAtTurn` above 0, Esc is pressed as that
    // turn ends, the way a person stops a run somewhere in its middle.
    void run(const std::string& keys, const std::string& program, int escAtTurn = 0) {
        startScript("key " + keys + "\nidle\n", {program});
        ASSERT_FALSE(HasFatalFailure());
        int turns = 0;
        app->setTurnObserver([this, &turns, escAtTurn] {
            if (++turns == escAtTurn) app->platform().events().pushKey(0x011B);
            return true;
        });
        app->run();
    }

    // The pixels of the variables window: cells, counters and the tree.
    std::vector<std::uint8_t> variablesWindow() { return pixelsOf(app->layout().variables); }
    std::vector<std::uint8_t> stackWindow() { return pixelsOf(app->layout().stack); }

    std::vector<std::uint8_t> pixelsOf(const Rect& r) {
        const GraphicsDevice& device = app->platform().graphics();
        std::vector<std::uint8_t> out;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                out.push_back(device.pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(device.width()) +
                                              static_cast<std::size_t>(x)]);
        return out;
    }
};

// The same run animated (at no pace) draws everything as it happens.
TEST_F(FastRunTest, WhatWasHeldBackIsShownWhenTheRunStopsOrWaits) {
    const struct {
        const char* what;
        std::string program;
        int escAtTurn;
    } cases[] = {
        {"READ of a cell just assigned",
         writeProgram("read.trv", "USES VARS;\nBEGIN\n  I := 4; J := 3;\n  READ(J);\nEND.\n"), 0},
        {"an error after assignments", writeProgram("bad.trv", "USES VARS;\nBEGIN\n  I := 4; J := I DIV 0;\nEND.\n"),
         0},
        {"the run's end", loopProgram(30), 0},
        {"the end of pointers moved through the stack and the deque",
         writeProgram("moves.trv", "USES VARS;\nBEGIN\n  CREATE('DBFACEG'); P := R;\n  FOR I := 1 TO 4 DO\n  BEGIN\n"
                                   "    NEW(Q); Q^.INFO := CHR(64 + I); PUSH(Q); PUSH(I);\n  END;\n"
                                   "  POP(J); POP(S); POP(K); POP(Q); INR(P); INL(S); OUTR(Q, L); OUTR(S, O);\n"
                                   "  P := R^.LLINK^.LLINK; DISPOSE(P); SHOW(Q);\nEND.\n"),
         0},
        {"READ after pointer work",
         writeProgram("readptr.trv", "USES VARS;\nBEGIN\n  NEW(P); P^.INFO := 'r'; Q := P; PUSH(P); NEW(S);\n"
                                     "  READLN(K);\nEND.\n"),
         0},
        {"an error through a dangling pointer",
         writeProgram("dangle.trv", "USES VARS;\nBEGIN\n  NEW(P); Q := P; PUSH(P); NEW(S); S^.INFO := 'x';\n"
                                    "  DISPOSE(P); A := Q^.INFO;\nEND.\n"),
         0},
    };
    for (const auto& c : cases) {
        run("Ctrl-F9", c.program, c.escAtTurn);
        const std::vector<std::uint8_t> animated = variablesWindow();
        const std::vector<std::uint8_t> animatedStack = stackWindow();
        const std::string status = app->messageBoxes().messageBoxOpen() ? "box" : "no box";
        run("Alt-F9", c.program, c.escAtTurn);
        EXPECT_EQ(variablesWindow(), animated) << c.what;
        EXPECT_EQ(stackWindow(), animatedStack) << c.what;
        EXPECT_EQ(app->messageBoxes().messageBoxOpen() ? "box" : "no box", status) << c.what;
    }
}

// A fast run goes on for many steps between turns, so Esc cannot stop it where
// an animated run stops: what it shows then is compared with every cell and
// the tree drawn again from the store.
TEST_F(FastRunTest, EscInTheMiddleOfALoopShowsWhatWasHeldBack) {
    run("Alt-F9", loopProgram(1000), 3);
    ASSERT_TRUE(app->messageBoxes().messageBoxOpen());
    const int rounds = app->store().variables.cell(1).value.scalar;
    ASSERT_GT(rounds, 0);
    ASSERT_LT(rounds, 1000) << "the run was to stop in the middle of the loop";
    const std::vector<std::uint8_t> shown = variablesWindow();
    for (int i = 1; i <= ProgramVariables::kCellCount; ++i) app->store().variables.cell(i).drawCell();
    app->store().treeView.redrawAllSlots();
    EXPECT_EQ(variablesWindow(), shown);
}

// A window shows a frame whenever one is due, between any two steps and even
// in the middle of another window's drawing: the frame shows the cells as if
// nothing was held back, and that drawing goes on in the state it had.
TEST_F(FastRunTest, AFrameShownInTheMiddleOfARunShowsTheHeldBackCells) {
    startScript("key Alt-F9\nidle\n", {loopProgram(1000)});
    ASSERT_FALSE(HasFatalFailure());
    std::vector<std::uint8_t> before, shown, settled;
    int turns = 0;
    app->setTurnObserver([&] {
        if (++turns != 3) return true;
        GraphicsDevice& device = app->platform().graphics();
        before = variablesWindow();
        device.setColor(13);
        device.setTextStyle(kDefaultFont, 2);
        device.setWriteMode(WriteMode::xorMode);
        const ClipScope clipped(device, 0, 0, 10, 10);
        app->platform().presenter().present(device);
        EXPECT_EQ(device.getColor(), 13);
        EXPECT_EQ(device.getTextSettings().size, 2);
        EXPECT_EQ(device.getWriteMode(), WriteMode::xorMode);
        EXPECT_EQ(device.clipArea().x2, 10);
        shown = variablesWindow();
        app->store().cellPaints.paintOwed();
        settled = variablesWindow();
        return true;
    });
    app->run();
    ASSERT_GE(turns, 3) << "the run was to go on for turns";
    EXPECT_NE(shown, before) << "the frame painted what was held back";
    EXPECT_EQ(shown, settled);
}

}  // namespace
}  // namespace vetlan
