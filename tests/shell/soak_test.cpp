// A long random session: after every command the environment's invariants must
// hold, and after the session and a reset the memory budget is whole again.

#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>

#include "application_fixture.h"
#include "random_script.h"

namespace vetlan {

namespace {

// CI's soak; `make soak` sets longer ones through the environment.
int fromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    const int value = text ? std::atoi(text) : 0;
    return value > 0 ? value : fallback;
}
const int kCommands = fromEnvironment("VETLAN_SOAK_COMMANDS", 600);
const unsigned kSeeds = static_cast<unsigned>(fromEnvironment("VETLAN_SOAK_SEEDS", 8));
// A program looping within one line never meets the Looping limit and runs
// until Esc; the script may have left one running, so the session is bounded.
constexpr int kTurnLimit = 100000;

// The line list's promises (gfx/line_list.h): the chain runs both ways from head
// to tail, current is on it at currentLine, and count matches outside the empty state.
std::string lineStoreFault(const LineList& lines) {
    if (!lines.head() || !lines.tail() || lines.head()->prev || lines.tail()->next) return "ends of the chain";
    int nodes = 0, currentAt = 0;
    for (const LineNode* n = lines.head(); n; n = n->next) {
        ++nodes;
        if (n == lines.current()) currentAt = nodes;
        if (n->next && n->next->prev != n) return "prev does not retrace next at line " + std::to_string(nodes);
        if (!n->next && n != lines.tail()) return "next ends before tail";
        if (n->text.size() > LineList::kMaxLineLength) return "line " + std::to_string(nodes) + " too long";
    }
    if (currentAt == 0) return "current not on the chain";
    if (currentAt != lines.currentLine()) return "currentLine " + std::to_string(lines.currentLine()) + " but current at " + std::to_string(currentAt);
    if (lines.count() != 0 && lines.count() != nodes) return "count " + std::to_string(lines.count()) + " for " + std::to_string(nodes) + " nodes";
    if (lines.count() == 0 && (nodes != 1 || !lines.head()->text.empty())) return "empty state with text";
    return {};
}

}  // namespace

class SoakTest : public ApplicationFixture, public ::testing::WithParamInterface<unsigned> {
protected:
    // Everything that must hold whenever the main loop is between commands.
    std::string turnFault() {
        if (std::string fault = lineStoreFault(app->editor().lines); !fault.empty()) return "editor lines: " + fault;
        // A message box may stand over a file dialog (it asks first), but the
        // two file dialogs replace each other and are never open together.
        const FileDialogs& dialogs = app->fileDialogs();
        if (dialogs.fileNameDialogOpen() && dialogs.fileListOpen()) return "both file dialogs open";
        if (app->input().mouseVisible()) return "mouse pointer shown outside a wait";
        for (int i = 0; i < NodeHeap::kNodeCount; ++i)
            if (app->store().heap.node(i).refCount < 0) return "node " + std::to_string(i) + " counted below zero";
        // Every step the timeline took named all that changed in the store
        // and gave the engine's state as packing it gives it.
        if (const int untracked = app->history().untrackedChanges(); untracked > 0)
            return "the timeline missed " + std::to_string(untracked) + " changes";
        return {};
    }
};

TEST_P(SoakTest, InvariantsHoldAfterEveryCommand) {
    std::mt19937 generator(GetParam());
    const std::string script = randomScript(
        [&](int bound) { return static_cast<int>(generator() % static_cast<unsigned>(bound)); }, kCommands, 5, Leaving::never);
    // The file dialogs look at and save into the test's own folder. The
    // program the session starts with works the heap, the stack and the
    // deque a statement a line, so that the runs and steps back the script
    // makes of it (and of what its edits leave) reach every part of the store.
    writeProgram("LIST.TRV",
                 "USES VARS;\nBEGIN\n  NEW(P);\n  P^.INFO := 'A';\n  NEW(Q);\n  Q^.INFO := 'B';\n  P^.RLINK := Q;\n"
                 "  Q^.LLINK := P;\n  PUSH(P);\n  INR(Q);\n  FOR J := 1 TO 3 DO WRITELN(I + J);\n  POP(R);\n"
                 "  OUTL(S, L);\n  DISPOSE(P);\n  READ(I);\n  WRITELN(I)\nEND.\n");
    startScript(script, {path("LIST.TRV")});
    ASSERT_FALSE(HasFatalFailure());
    app->history().checkTracking(true);
    // Fast runs kept in stretches of two lines, so that stepping back runs
    // them again often.
    app->history().setStretchBound(2, 16);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir);

    int turns = 0;
    std::string firstFault;
    app->setTurnObserver([&] {
        ++turns;
        if (firstFault.empty())
            if (std::string fault = turnFault(); !fault.empty()) firstFault = "turn " + std::to_string(turns) + ": " + fault;
        return turns < kTurnLimit;
    });
    app->run();
    std::printf("seed %u: %d turns\n", GetParam(), turns);
    std::filesystem::current_path(before);
    EXPECT_EQ(firstFault, "") << "seed " << GetParam() << ", script:\n" << script;
    EXPECT_GT(turns, 0);  // the script was read and driven the environment

    app->resetStoreAndSession();
    app->done();
    EXPECT_EQ(app->platform().memory().freeTotal(), MemoryBudget::kStartBytes) << "seed " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Seeds, SoakTest, ::testing::Range(1u, 1u + kSeeds));

}  // namespace vetlan
