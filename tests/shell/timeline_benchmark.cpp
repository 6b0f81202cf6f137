// What recording the timeline costs a fast run: the environment on the
// headless screen runs a program with Alt-F9, as `trov --headless` does, once
// with the timeline recording every line and once with it off (the engine then
// tells nobody of its line starts and logs nothing), the two alternating so
// that the machine's drift falls on both alike. Only the run is timed, from
// the key to the end of the script; the start of the workspace is not.
//
//   timeline_benchmark [ROUNDS]
//
// A measurement, not a test: CTest does not run it.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "shell/application.h"
#include "shell/command_line.h"
#include "shell/run_history.h"

namespace vetlan {
namespace {

namespace fs = std::filesystem;

// Past line 1000 a line may run any number of times.
std::string padding() {
    std::string text;
    for (int k = 0; k < 1000; ++k) text += "{ }\n";
    return text;
}

struct Program {
    const char* name;
    std::string text;
};

// A plain loop, and a run busy with pointers: lists built and freed, a tree
// made with CREATE and walked with the stack, a search tree grown with NEW,
// a deque filled and emptied.
std::vector<Program> programs() {
    const std::string start = "USES VARS;\nBEGIN\n" + padding();
    return {
        {"loop", start + R"(I := 0; J := 0; K := 0;
WHILE I < 30000 DO BEGIN
  I := I + 1; J := (J + I MOD 7 * 3) MOD 1000;
  IF ODD(I) THEN INC(K);
END;
WRITELN(I, ' ', J, ' ', K);
END.
)"},
        {"pointers", start + R"(J := 0; K := 0;
FOR J := 1 TO 10 DO
BEGIN
  P := NIL;
  FOR I := 1 TO 100 DO
  BEGIN
    NEW(Q); Q^.INFO := CHR(65 + I MOD 26); Q^.RLINK := P; P := Q;
  END;
  K := 0;
  WHILE P <> NIL DO
  BEGIN
    Q := P^.RLINK; P^.RLINK := NIL; DISPOSE(P); P := Q; INC(K);
  END;
END;
WRITELN('lists ', J, ' ', K);
FOR J := 1 TO 10 DO
BEGIN
  CREATE('VFl7Ndt3BJRZhpx159DHLPTXbfjnrvz02468ACEGIKMOQSUWYacegikmoqsuwy');
  P := R; K := 0; L := TRUE;
  WHILE L DO
  BEGIN
    WHILE P <> NIL DO
    BEGIN
      PUSH(P); P := P^.LLINK;
    END;
    IF EMPTY THEN L := FALSE
    ELSE BEGIN
      POP(P); INC(K); A := P^.INFO; P := P^.RLINK;
    END;
  END;
END;
WRITELN('create ', K, ' ', A);
CREATE('x');
K := 7;
NEW(S); S^.INFO := 'O';
FOR I := 2 TO 200 DO
BEGIN
  K := (K * 13 + 7) MOD 2500;
  A := CHR(33 + K MOD 90);
  P := S; L := TRUE;
  WHILE L DO
  BEGIN
    IF A < P^.INFO THEN
    BEGIN
      IF P^.LLINK = NIL THEN BEGIN
        NEW(P^.LLINK); P^.LLINK^.INFO := A; L := FALSE;
      END
      ELSE P := P^.LLINK;
    END
    ELSE BEGIN
      IF P^.RLINK = NIL THEN BEGIN
        NEW(P^.RLINK); P^.RLINK^.INFO := A; L := FALSE;
      END
      ELSE P := P^.RLINK;
    END;
  END;
END;
FOR J := 1 TO 3 DO
BEGIN
  FOR I := 1 TO 400 DO IF ODD(I) THEN INL(S) ELSE INR(S);
  K := 0;
  REPEAT OUTL(P, L); IF NOT L THEN INC(K); UNTIL L;
END;
WRITELN('deque ', K);
END.
)"},
    };
}

class Bench {
public:
    Bench() : dir_(fs::temp_directory_path() / ("vetlan-timeline-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(dir_);
        std::ofstream(dir_ / "script.txt") << "key Alt-F9\nidle\n";
    }
    ~Bench() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // With the line ends the editor writes.
    std::string writeProgram(const Program& p) {
        const fs::path file = dir_ / (std::string(p.name) + ".TRV");
        std::string text;
        for (const char c : p.text) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }

    // What stepping through the recorded run costs: the longest single step
    // back over its last lines, and forward again, in seconds.
    struct Moves {
        std::size_t lines = 0;
        double longestBack = 0;
        double longestForward = 0;
    };

    // Seconds from the script's first key to its end; a negative figure when
    // the environment did not start.
    double timeRun(const std::string& program, bool recording, Moves* moves = nullptr) {
        CommandLine line;
        std::string error;
        const std::vector<std::string> args = {"--headless", "--script=" + (dir_ / "script.txt").string(), program};
        if (!parseCommandLine(args, line, error)) return -1;
        Application app(line);
        int exitCode = 0;
        if (!app.init(exitCode)) return -1;
        if (!recording) app.history().setRecording(false);
        const auto start = std::chrono::steady_clock::now();
        app.run();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (moves) timeMoves(app.history(), *moves);
        return seconds;
    }

private:
    static constexpr int kMoves = 10000;

    static void timeMoves(RunHistory& history, Moves& moves) {
        moves.lines = history.lineCount();
        auto longest = [](double& figure, auto move) {
            for (int k = 0; k < kMoves; ++k) {
                const auto start = std::chrono::steady_clock::now();
                if (move() != RunHistory::Move::moved) return;
                figure = std::max(figure, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            }
        };
        longest(moves.longestBack, [&] { return history.stepBack(); });
        longest(moves.longestForward, [&] { return history.stepForward(); });
    }


    fs::path dir_;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace
}  // namespace vetlan

int main(int argc, char** argv) {
    using namespace vetlan;
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    Bench bench;
    std::printf("the fast run (Alt-F9, headless) with the timeline recording and with it off,\n"
                "alternating, medians of %d rounds; the longest step of %d back from the run's\n"
                "end and forward again\n", rounds, 10000);
    std::printf("  %-10s %8s %12s %10s %15s %10s %9s\n", "program", "lines", "recording", "off", "recording/off",
                "back", "forward");
    for (const Program& p : programs()) {
        const std::string file = bench.writeProgram(p);
        Bench::Moves moves;
        bench.timeRun(file, true, &moves);  // warms the caches and the page cache; counts the lines
        std::vector<double> on, off, ratio;
        for (int r = 0; r < rounds; ++r) {
            // Each in turn goes first.
            const bool onFirst = r % 2 == 0;
            const double a = bench.timeRun(file, onFirst);
            const double b = bench.timeRun(file, !onFirst);
            if (a < 0 || b < 0) {
                std::fprintf(stderr, "timeline_benchmark: the environment did not start\n");
                return 1;
            }
            on.push_back(onFirst ? a : b);
            off.push_back(onFirst ? b : a);
            ratio.push_back(on.back() / off.back());
        }
        std::printf("  %-10s %8zu %9.2f ms %7.2f ms %14.3fx %7.2f ms %6.2f ms\n", p.name, moves.lines,
                    1e3 * median(on), 1e3 * median(off), median(ratio), 1e3 * moves.longestBack,
                    1e3 * moves.longestForward);
    }
    return 0;
}
