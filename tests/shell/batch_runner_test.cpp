// Batch runs of the built environment, as a teacher runs them: the programs of
// examples/ with their checked-in output (NAME.out, NAME.err, NAME.in for
// standard input), and small programs with their expected screens, errors and
// exit codes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include <sys/stat.h>

#include "platform/file_system.h"
#include "platform/text_codec.h"

namespace vetlan {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct BatchResult {
    int exitCode = -1;
    std::string out, err;
};

// A program of examples/ and the files kept beside it.
struct Example {
    fs::path source;   // examples/NAME.TRV
    std::string name;  // NAME.TRV

    // NAME.extension beside the program, or nothing when there is none.
    std::string beside(const char* extension) const {
        fs::path file = source;
        file.replace_extension(extension);
        return fs::exists(file) ? readFile(file) : std::string();
    }
};

std::vector<Example> examples() {
    std::vector<Example> found;
    for (const auto& entry : fs::directory_iterator(VETLAN_EXAMPLES_DIR))
        if (entry.path().extension() == ".TRV") found.push_back({entry.path(), entry.path().filename().string()});
    return found;
}

class BatchRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        bin = cp866ToUtf8(programDirectory());
        dir = fs::temp_directory_path() / ("vetlan-batch-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs `trov --run NAME` in `folder` with `input` on standard input.
    BatchResult run(const fs::path& folder, const std::string& name, const std::string& input = "",
                    const std::string& extra = "") {
        return runTo(folder, name, (dir / "out.txt").string(), input, extra);
    }
    // The same with standard output sent to `output`; a run that hangs is
    // stopped after a minute and exits with 124.
    BatchResult runTo(const fs::path& folder, const std::string& name, const std::string& output,
                      const std::string& input = "", const std::string& extra = "") {
        std::ofstream(dir / "in.txt", std::ios::binary) << input;
        const std::string command = "cd '" + folder.string() + "' && timeout 60 '" + bin + "trov' --run " + name + " " +
                                    extra + " < '" + (dir / "in.txt").string() + "' > '" + output + "' 2> '" +
                                    (dir / "err.txt").string() + "'";
        const int status = std::system(command.c_str());
        return {WEXITSTATUS(status), readFile(dir / "out.txt"), readFile(dir / "err.txt")};
    }
    BatchResult runProgram(const std::string& utf8, const std::string& input = "", const std::string& extra = "") {
        std::ofstream(dir / "P.TRV", std::ios::binary) << utf8ToCp866(utf8);
        return run(dir, "P.TRV", input, extra);
    }

    std::string bin;
    fs::path dir;
};

TEST_F(BatchRunnerTest, EveryExampleGivesItsOutput) {
    int checked = 0;
    for (const Example& example : examples()) {
        SCOPED_TRACE(example.name);
        const std::string errors = example.beside(".err");
        BatchResult r = run(bin, example.name, example.beside(".in"));
        EXPECT_EQ(r.out, example.beside(".out"));
        EXPECT_EQ(r.err, errors);
        // A run that stops on an error exits 1; NAME.code overrides that, for a
        // run whose errors are READ inputs it refused and asked again for.
        const std::string code = example.beside(".code");
        const int expectedCode = !code.empty() ? std::stoi(code) : (errors.empty() ? 0 : 1);
        EXPECT_EQ(r.exitCode, expectedCode);
        ++checked;
    }
    EXPECT_GE(checked, 8);
}

// The number of characters of a UTF-8 text.
std::size_t characters(const std::string& utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// What a student meets with the examples: names the file list shows whole (8
// characters before the dot), READ echoes inside the 15 columns of the program
// screen, and a comment that names the screens an example needs when the
// smaller ones cannot run it ("Нужен экран /N и выше").
TEST_F(BatchRunnerTest, EveryExampleFitsTheEnvironment) {
    constexpr std::size_t kScreenColumns = 15;
    for (const Example& example : examples()) {
        SCOPED_TRACE(example.name);
        EXPECT_LE(example.source.stem().string().size(), 8u);

        const std::string input = example.beside(".in");
        if (!input.empty()) {
            std::istringstream out(example.beside(".out"));
            for (std::string line; std::getline(out, line);) {
                while (!line.empty() && line.back() == ' ') line.pop_back();
                EXPECT_LE(characters(line), kScreenColumns) << line;
            }
        }

        const std::string source = readFile(example.source);
        const std::string needs = "Нужен экран /";
        const std::size_t at = source.find(needs);
        const int smallest = at == std::string::npos ? 1 : source[at + needs.size()] - '0';
        const std::string expected = example.beside(".out");
        for (int mode = 1; mode <= 3; ++mode) {
            BatchResult r = run(bin, example.name, input, "/" + std::to_string(mode));
            EXPECT_EQ(r.out == expected, mode >= smallest) << "/" << mode << ": " << r.err;
        }
    }
}

TEST_F(BatchRunnerTest, SmallProgramsPrintWhatTheyCompute) {
    const struct {
        const char* program;
        const char* out;
    } cases[] = {
        {"USES VARS;\nBEGIN\n  WRITELN(7 DIV 2, ' ', -7 MOD 2, ' ', SQR(200));\nEND.\n", "3 -1 40000\n"},
        {"USES VARS;\nBEGIN\n  A := 'q'; WRITELN(UPCASE(A), DNCASE('Z'), ORD('A'), CHR(66));\nEND.\n", "Qz65B\n"},
        {"USES VARS;\nBEGIN\n  L := ODD(3) AND (ABS(-2) = 2); WRITELN(L, ' ', NOT L);\nEND.\n", "TRUE FALSE\n"},
        {"USES VARS;\nBEGIN\n  I := 0; J := 5;\n  REPEAT\n    INC(I); DEC(J);\n  UNTIL J = 0;\n  WRITELN(I, SUCC(I), PRED(I));\nEND.\n",
         "564\n"},
        {"USES VARS;\nBEGIN\n  FOR I := 1 TO 3 DO\n    FOR J := 3 DOWNTO I DO\n      WRITE(I, J, ' ');\n  WRITELN;\nEND.\n",
         "13 12 11 23 22 33 \n"},
        {"USES VARS;\nBEGIN\n  I := 3;\n  IF I > 2 THEN WRITE('big') ELSE WRITE('small');\n  WRITELN;\nEND.\n", "big\n"},
        {"USES VARS;\nBEGIN\n  NEW(P); P^.INFO := 'x'; PUSH(P); POP(Q);\n  WRITELN(Q^.INFO, EMPTY);\nEND.\n", "xTRUE\n"},
        {"USES VARS;\nBEGIN\n  NEW(P); P^.INFO := 'a'; INL(P); NEW(Q); Q^.INFO := 'b'; INR(Q);\n"
         "  OUTR(R, L); WRITE(R^.INFO, L); OUTR(R, L); OUTR(R, L); WRITELN(R^.INFO, L);\nEND.\n",
         "bFALSEaTRUE\n"},
        {"VAR N: INTEGER; C: CHAR;\nBEGIN\n  N := 2; C := 'z';\n  WHILE N > 0 DO\n  BEGIN\n    WRITE(C); DEC(N);\n  END;\n  WRITELN;\nEND.\n",
         "zz\n"},
    };
    for (const auto& c : cases) {
        BatchResult r = runProgram(c.program);
        EXPECT_EQ(r.out, c.out) << c.program << r.err;
        EXPECT_EQ(r.exitCode, 0) << c.program;
    }
}

// Names that look alike inside (characters code page 866 lacks, other cases)
// still run the very file named.
TEST_F(BatchRunnerTest, TheNamedFileRunsWhateverNamesLookAlike) {
    const std::pair<std::string, std::string> files[] = {
        {"日本.TRV", "JAPAN"}, {"中国.TRV", "CHINA"}, {"prog.trv", "LOWER"}, {"Prog.Trv", "MIXED"}};
    for (const auto& [name, word] : files)
        std::ofstream(dir / name, std::ios::binary) << "BEGIN\r\n  WRITELN('" << word << "');\r\nEND.\r\n";
    for (const auto& [name, word] : files) {
        const BatchResult r = run(dir, "'" + name + "'");
        EXPECT_EQ(r.exitCode, 0) << name << r.err;
        EXPECT_EQ(r.out, word + "\n") << name;
    }
}

TEST_F(BatchRunnerTest, ErrorsNameTheirPlace) {
    BatchResult r = runProgram("USES VARS;\nBEGIN\n  WRITELN('a');\n  I := 7 DIV 0;\nEND.\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "a\n");
    EXPECT_TRUE(r.err.starts_with("P.TRV:4:")) << r.err;
    EXPECT_NE(r.err.find(": error 47: "), std::string::npos) << r.err;

    BatchResult loop = runProgram("USES VARS;\nBEGIN\n  WHILE TRUE DO\n    I := 1;\nEND.\n");
    EXPECT_EQ(loop.exitCode, 1);
    EXPECT_NE(loop.err.find(": error 77: "), std::string::npos) << loop.err;  // every run ends

    BatchResult missing = run(dir, "NOSUCH.TRV");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("NOSUCH.TRV"), std::string::npos);
}

// Folding the trace's changes up from an empty store gives the store the
// state file shows at the end: every cell, the nodes in use, the deque and the
// output lines. One object per executed line, each naming its line.
TEST_F(BatchRunnerTest, TheTraceOfEveryExampleEndsInItsFinalState) {
    int checked = 0;
    for (const Example& example : examples()) {
        SCOPED_TRACE(example.name);
        run(bin, example.name, example.beside(".in"), "--trace=" + (dir / "t.jsonl").string() + " --state=" + (dir / "s.json").string());
        auto state = nlohmann::json::parse(readFile(dir / "s.json"));
        std::map<int, nlohmann::json> cells, nodes;
        std::map<int, std::string> screen;
        nlohmann::json deque = {{"count", 0}};
        std::istringstream trace(readFile(dir / "t.jsonl"));
        int steps = 0;
        for (std::string line; std::getline(trace, line); ++steps) {
            auto step = nlohmann::json::parse(line);
            EXPECT_EQ(step["step"], steps + 1);
            EXPECT_GE(step["line"].get<int>(), 1);
            for (const auto& c : step.value("cells", nlohmann::json::array())) cells[c["index"]] = c;
            for (const auto& n : step.value("nodes", nlohmann::json::array())) nodes[n["node"]] = n;
            for (const auto& l : step.value("screen", nlohmann::json::array()))
                screen[l["line"]] = l["text"].get<std::string>();
            if (step.contains("deque")) deque = step["deque"];
        }
        EXPECT_GT(steps, 5);
        for (const auto& c : state["cells"])
            if (cells.count(c["index"])) EXPECT_EQ(cells[c["index"]], c);
            else EXPECT_FALSE(c["hasValue"]);
        int alive = 0;
        for (const auto& [number, n] : nodes) alive += n["alive"].get<bool>();
        EXPECT_EQ(alive, state["heap"]["inUse"]);
        EXPECT_EQ(deque["count"], state["deque"]["count"]);
        ASSERT_EQ(screen.size(), state["screen"].size());
        for (const auto& [number, text] : screen) EXPECT_EQ(text, state["screen"][number - 1]);
        ++checked;
    }
    EXPECT_GE(checked, 8);
}

TEST_F(BatchRunnerTest, ATraceThatCannotBeWrittenEndsTheRunWithCode2) {
    std::ofstream(dir / "P.TRV", std::ios::binary) << "BEGIN\nEND.\n";
    BatchResult r = run(dir, "P.TRV", "", "--trace=" + (dir / "missing" / "t.jsonl").string());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos);
}

TEST_F(BatchRunnerTest, StateFileHoldsTheTree) {
    std::ofstream(dir / "T.TRV", std::ios::binary) << "USES VARS;\nBEGIN\n  CREATE('DBF');\nEND.\n";
    BatchResult r = run(dir, "T.TRV", "", "--state=" + (dir / "s.json").string());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto state = nlohmann::json::parse(readFile(dir / "s.json"));
    EXPECT_EQ(state["heap"]["inUse"], 3);
    EXPECT_EQ(state["tree"], nlohmann::json::parse(R"([{"slot":1,"info":"D"},{"slot":2,"info":"F"},{"slot":3,"info":"B"}])"));
    EXPECT_EQ(state["cells"][9]["label"], "R");
    EXPECT_EQ(state["cells"][9]["text"], "ok:D");
}

// With --heap-check an example's standard error is its NAME.err followed by
// its NAME.heap (none: the heap is clean at the end), and the exit code is the
// same as without.
TEST_F(BatchRunnerTest, EveryExampleGivesItsHeapFindings) {
    for (const Example& example : examples()) {
        SCOPED_TRACE(example.name);
        BatchResult plain = run(bin, example.name, example.beside(".in"));
        BatchResult checked = run(bin, example.name, example.beside(".in"), "--heap-check");
        EXPECT_EQ(checked.out, plain.out);
        EXPECT_EQ(checked.err, example.beside(".err") + example.beside(".heap"));
        EXPECT_EQ(checked.exitCode, plain.exitCode);
    }
}

// The findings of small programs, each making one, in the warnings and in the
// state file: "lost", "shared" and "cycles" by the names of their nodes (a
// shared node with its count of links), "dangling" by the places.
TEST_F(BatchRunnerTest, HeapFindingsOfSmallPrograms) {
    const struct {
        const char* what;
        const char* body;
        std::vector<const char*> warnings;  // without the "P.TRV: warning: " before each
        const char* found;    // the state file's findings, summed up
    } cases[] = {
        {"a list whose head pointer is overwritten",
         "NEW(P); P^.INFO := 'A'; NEW(P^.LLINK); P^.LLINK^.INFO := 'B'; P := NIL;",
         {"Потеряны узлы: A[1], B[2] (2)"}, "lost A[1] B[2]"},
        {"a node linked from two parents",
         "NEW(P); P^.INFO := 'A'; NEW(P^.LLINK); P^.LLINK^.INFO := 'B';\n"
         "  NEW(P^.RLINK); P^.RLINK^.INFO := 'C'; P^.LLINK^.LLINK := P^.RLINK;",
         {"Узел C[3]: две ссылки"}, "shared C[3]x2"},
        // The node a cycle is entered at from above has two links.
        {"a two-node cycle below the root",
         "NEW(P); P^.INFO := 'A'; NEW(P^.LLINK); Q := P^.LLINK; Q^.INFO := 'B';\n"
         "  NEW(Q^.RLINK); Q^.RLINK^.INFO := 'C'; Q^.RLINK^.LLINK := Q;",
         {"Узел B[2]: две ссылки", "Цикл: B[2] -> C[5] -> B[2]"}, "shared B[2]x2 cycle B[2] C[5]"},
        {"a cycle through the root", "NEW(P); P^.INFO := 'A'; NEW(P^.LLINK); P^.LLINK^.INFO := 'B';\n  P^.LLINK^.RLINK := P;",
         {"Цикл: A[1] -> B[2] -> A[1]"}, "cycle A[1] B[2]"},
        {"a disposed node still in the deque", "NEW(P); P^.INFO := 'A'; INL(P); DISPOSE(P); P := NIL;",
         {"Висячий указатель: дек 1"}, "dangling дек 1"},
        {"a clean CREATE tree", "CREATE('DBFACEG'); P := R^.LLINK; Q := NIL;", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(dir / "P.TRV", std::ios::binary)
            << utf8ToCp866(std::string("USES VARS;\nBEGIN\n  ") + c.body + "\nEND.\n");
        BatchResult r = run(dir, "P.TRV", "", "--heap-check --state=" + (dir / "s.json").string());
        EXPECT_EQ(r.exitCode, 0);
        std::string warnings;
        for (const char* w : c.warnings) warnings += std::string("P.TRV: warning: ") + w + "\n";
        EXPECT_EQ(r.err, warnings);
        const auto found = nlohmann::json::parse(readFile(dir / "s.json"))["heapCheck"];
        std::string summary;
        auto add = [&](const std::string& text) { summary += (summary.empty() ? "" : " ") + text; };
        if (!found["lost"].empty()) add("lost");
        for (const auto& n : found["lost"]) add(n["name"]);
        for (const auto& n : found["shared"]) add("shared " + n["name"].get<std::string>() + "x" + n["links"].dump());
        for (const auto& cycle : found["cycles"]) {
            add("cycle");
            for (const auto& n : cycle) add(n["name"]);
        }
        for (const auto& place : found["dangling"]) add("dangling " + place.get<std::string>());
        EXPECT_EQ(summary, c.found);
    }
}

// A READ line is typed text whatever its bytes: a control byte would be a key
// that edits the cell or leaves it, so such a line is refused and the next one
// read, as for any refused input.
TEST_F(BatchRunnerTest, ControlBytesInAReadLineAreRefusedInput) {
    const std::string program = "VAR I: INTEGER; C: CHAR;\nBEGIN\n  READ(I);\n  READ(C);\n  WRITELN(I, C);\nEND.\n";
    const struct {
        std::string input;
        int refusals;
    } cases[] = {
        {std::string("5\0\n", 3) + "7\nz\n", 1},
        {"\x02\n\x0e\n\x15\n7\nz\n", 3},
        {"7\n\x1b\nz\n", 1},
        {"7\n\t\nz\n", 1},
        {"7 \r9\n7\nz\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        BatchResult r = runProgram(program, c.input);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find("7z"), std::string::npos) << r.out;
        int refusals = 0;
        for (std::size_t at = r.err.find(": error "); at != std::string::npos; at = r.err.find(": error ", at + 1))
            ++refusals;
        EXPECT_EQ(refusals, c.refusals) << r.err;
    }
}

// A loop the Looping count does not watch (beyond line 1000) ends at the step
// limit with its place and exit code 3; 0 means no limit.
TEST_F(BatchRunnerTest, TheStepLimitEndsALoopTheLoopingCountMisses) {
    std::string program = "VAR I: INTEGER;\nBEGIN\n";
    for (int line = 3; line <= 1002; ++line) program += "\n";
    program += "  WHILE TRUE DO I := 1;\nEND.\n";
    BatchResult r = runProgram(program, "", "--max-steps=5000");
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.err.starts_with("P.TRV:1003:")) << r.err;
    EXPECT_TRUE(r.err.ends_with(": error: step limit 5000 reached\n")) << r.err;

    const std::string finite = "VAR I: INTEGER;\nBEGIN\n  I := 0;\n  WHILE I < 100 DO INC(I);\n  WRITELN(I);\nEND.\n";
    for (const char* option : {"--max-steps=0", "--max-steps=100000"}) {
        BatchResult done = runProgram(finite, "", option);
        EXPECT_EQ(done.exitCode, 0) << option << done.err;
        EXPECT_EQ(done.out, "100\n") << option;
    }
    EXPECT_EQ(runProgram(finite, "", "--max-steps=20").exitCode, 3);
}

// What a teacher's script reads must be there and whole, or the exit code
// says it is not: a program that is no regular file, standard output or a
// state file that cannot be written.
TEST_F(BatchRunnerTest, WhatCannotBeReadOrWrittenExits2) {
    const fs::path fifo = dir / "F.TRV";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(dir / "D.TRV");
    for (const char* name : {"F.TRV", "D.TRV", "/dev/null", "/dev/zero"}) {
        BatchResult r = run(dir, name, "1\n");
        EXPECT_EQ(r.exitCode, 2) << name;
        EXPECT_NE(r.err.find("cannot read"), std::string::npos) << name << r.err;
    }

    std::ofstream(dir / "P.TRV", std::ios::binary) << "BEGIN\n  WRITELN('x');\nEND.\n";
    BatchResult full = runTo(dir, "P.TRV", "/dev/full");
    EXPECT_EQ(full.exitCode, 2);
    EXPECT_NE(full.err.find("standard output"), std::string::npos) << full.err;

    for (const fs::path& state : {dir / "missing" / "s.json", dir / "D.TRV"}) {
        BatchResult r = run(dir, "P.TRV", "", "--state=" + state.string());
        EXPECT_EQ(r.exitCode, 2) << state;
        EXPECT_NE(r.err.find(state.string()), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "x\n");
    }
    EXPECT_TRUE(fs::is_empty(dir / "D.TRV"));  // nothing left half-written
}

}  // namespace
}  // namespace vetlan
