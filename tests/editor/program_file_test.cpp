/*
 * Writes small files into a directory of the test's own, loads them with loadProgram and checks
 * the result code together with what the editor then holds: lines, file name, encoding and
 * recorded losses. A complete load gives loaded, a load that dropped something gives cut, and a
 * path that yields no text leaves the old lines in place. The last test checks name completion
 * alone, with no file or editor.
 */
#include "editor/program_file.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "editor_fixture.h"
#include "platform/file_system.h"
#include "platform/text_codec.h"

namespace vetlan {
namespace {

namespace fs = std::filesystem;
using Text = std::vector<std::string>;

class ProgramFileTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        // The process id and the test's name keep tests that run at the same time in separate
        // processes out of each other's files.
        dir = fs::temp_directory_path() /
              ("vetlan-prog-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string write(const std::string& name, const std::string& bytes) {
        // Binary mode keeps "\r\n" and Ctrl-Z byte for byte. The unnamed stream closes at the end
        // of this statement, so the file is complete before its path is returned.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        // The path goes back in code page 866, the form in which these tests hand names to
        // loadProgram and compare fileName.
        return utf8ToCp866((dir / name).string());
    }
    fs::path dir;
};

TEST_F(ProgramFileTest, LinesAreCutIntoEightiesAndLineEndsOfAnyKindWork) {
    const std::string path = write("LONG.TRV", std::string(200, 'a') + "\r\nb\n\nc\rd");
    EXPECT_EQ(loadProgram(*editor, path), LoadResult::loaded);
    // The 200 letters become 80 + 80 + 40. "\r\n" counts as one line end, "\n\n" leaves an empty
    // line between, and a lone "\r" ends a line too.
    EXPECT_EQ(text(), (Text{std::string(80, 'a'), std::string(80, 'a'), std::string(40, 'a'), "b", "", "c", "d"}));
    EXPECT_EQ(editor->execution.executionLineNumber, 1);
    EXPECT_EQ(editor->execution.executionLine, editor->lines.head());
    EXPECT_FALSE(editor->modified);
}

TEST_F(ProgramFileTest, OddFilesStillGiveAProgram) {
    // The explicit length 5 carries the NUL into the string, which a plain literal would end at
    // "a". A Ctrl-Z with nothing behind it costs no text, so that case must count as loaded, with
    // no loss recorded.
    const struct {
        const char* what;
        std::string bytes;
        Text lines;
    } cases[] = {
        {"empty", "", {""}},
        {"NUL bytes", std::string("a\0b\nc", 5), {std::string("a\0b", 3), "c"}},
        {"a Ctrl-Z at the very end", "BEGIN\r\nEND.\r\n\x1A", {"BEGIN", "END."}},
        {"no final line end", "END.", {"END."}},
    };
    for (const auto& c : cases) {
        const std::string path = write("ODD.TRV", c.bytes);
        EXPECT_EQ(loadProgram(*editor, path), LoadResult::loaded) << c.what;
        EXPECT_EQ(text(), c.lines) << c.what;
        EXPECT_EQ(editor->count(), static_cast<int>(c.lines.size())) << c.what;
        EXPECT_FALSE(editor->origin.losses.any()) << c.what;
    }
}

// Whatever a load leaves out is recorded, so that the next save asks first.
TEST_F(ProgramFileTest, ALoadThatLosesTextSaysWhatWasLost) {
    // Of the 300 letters 255 are kept, as 80 + 80 + 80 + 15, and 45 are lost. The initializers
    // name one flag per case and leave the others false, so the checks below also catch a loss
    // recorded under the wrong flag.
    const struct {
        const char* what;
        std::string bytes;
        Text lines;
        LoadLosses losses;
    } cases[] = {
        {"a line over 255", std::string(300, 'x') + "\r\nEND.\r\n",
         {std::string(80, 'x'), std::string(80, 'x'), std::string(80, 'x'), std::string(15, 'x'), "END."},
         {.longLines = true}},
        {"text after Ctrl-Z", "BEGIN\r\nEND.\r\n\x1A\x01\x02garbage", {"BEGIN", "END."}, {.afterEndMark = true}},
        {"a character code page 866 lacks", "\xEF\xBB\xBF{ \xE6\x97\xA5 }\n", {"{ ? }"}, {.characters = true}},
    };
    for (const auto& c : cases) {
        const std::string path = write("CUT.TRV", c.bytes);
        EXPECT_EQ(loadProgram(*editor, path), LoadResult::cut) << c.what;
        EXPECT_EQ(text(), c.lines) << c.what;
        EXPECT_EQ(editor->fileName, path) << c.what << ": the name stays";
        const LoadLosses& got = editor->origin.losses;
        EXPECT_EQ(got.longLines, c.losses.longLines) << c.what;
        EXPECT_EQ(got.afterEndMark, c.losses.afterEndMark) << c.what;
        EXPECT_EQ(got.characters, c.losses.characters) << c.what;
        EXPECT_FALSE(got.memory) << c.what;
    }
    // With all four flags set, the warning has to mention each loss: the 255 limit, the memory,
    // Ctrl-Z and code page 866.
    LoadLosses all{true, true, true, true};
    const std::string warning = lossWarning(all);
    for (std::string_view part : {"255"_cp, "памяти"_cp, "Ctrl-Z"_cp, "866"_cp})
        EXPECT_NE(warning.find(part), std::string::npos) << cp866ToUtf8(part);
}

TEST_F(ProgramFileTest, UnicodeTextIsReadIntoCodePage866) {
    // All three byte forms must give the same lines and differ only in the recorded encoding. In
    // the third, byte 8F cannot begin a UTF-8 sequence, so the text is not valid UTF-8.
    const struct {
        const char* what;
        std::string bytes;
        TextEncoding encoding;
    } cases[] = {
        {"with the mark", "\xEF\xBB\xBF{ Привет }\r\nEND.\r\n", TextEncoding::utf8WithMark},
        {"without it", "{ Привет }\nEND.\n", TextEncoding::utf8},
        {"code page 866", std::string("{ \x8F\xE0\xA8\xA2\xA5\xE2 }\r\nEND.\r\n"), TextEncoding::cp866},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(loadProgram(*editor, write("U.TRV", c.bytes)), LoadResult::loaded) << c.what;
        EXPECT_EQ(text(), (Text{std::string("{ Привет }"_cp), "END."})) << c.what;
        EXPECT_EQ(editor->origin.encoding, c.encoding) << c.what;
    }
}

TEST_F(ProgramFileTest, APipeIsLeftAloneAndNotWaitedFor) {
    load({"kept"});
    // The FIFO has no writer, so an ordinary blocking open for reading would hang the test instead
    // of failing it.
    ASSERT_EQ(::mkfifo((dir / "FIFO.TRV").c_str(), 0600), 0);
    EXPECT_EQ(loadProgram(*editor, utf8ToCp866((dir / "FIFO.TRV").string())), LoadResult::notRegular);
    EXPECT_EQ(text(), (Text{"kept"}));
}

TEST_F(ProgramFileTest, MissingFilesAndDirectoriesLeaveTheTextUnderTheirName) {
    load({"old"});
    const std::string missing = utf8ToCp866((dir / "NEW.TRV").string());
    EXPECT_EQ(loadProgram(*editor, missing), LoadResult::notOpened);
    EXPECT_EQ(editor->fileName, missing);
    EXPECT_EQ(text(), (Text{"old"}));
    // A directory counts as not opened, unlike the FIFO, which is reported as notRegular.
    EXPECT_EQ(loadProgram(*editor, utf8ToCp866(dir.string())), LoadResult::notOpened);
}

TEST_F(ProgramFileTest, NamesAreFoundWithoutRegardToCaseAndCyrillicNamesWork) {
    write("урок1.trv", "BEGIN\nEND.\n");
    // Only the extension differs in case; the Cyrillic part is the same in both names, so folding
    // of Cyrillic letters is not covered here.
    const std::string asTyped = utf8ToCp866((dir / "урок1.TRV").string());
    EXPECT_EQ(loadProgram(*editor, asTyped), LoadResult::loaded);
    EXPECT_EQ(text(), (Text{"BEGIN", "END."}));
}

TEST_F(ProgramFileTest, ATextThatDoesNotFitKeepsItsNameAndSaysSo) {
    // The small budget is declared before the context and the window that use it, so it is
    // destroyed after them. Of the six lines, "5" and "6" find no room.
    MemoryBudget small(LineList::kLineNodeBytes * 3);
    WindowContext poor{device, kit, setup, input, events, small};
    EditorWindow e(poor, host, layout.editor, ColorScheme{});
    const std::string path = write("BIG.TRV", "1\n2\n3\n4\n5\n6\n");
    EXPECT_EQ(loadProgram(e, path), LoadResult::cut);
    EXPECT_EQ(e.count(), 4);  // the window's own line and three charged ones
    EXPECT_EQ(e.fileName, path);
    EXPECT_TRUE(e.origin.losses.memory);
}

TEST(NormalizeFileName, CompletesAndUpperCases) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"prog", "PROG.TRV"},
        {"", "NONAME.TRV"},
        {"/home/student/", "/HOME/STUDENT/NONAME.TRV"},
        {"tree.pas", "TREE.PAS"},
        {"a.b.trv", "A.B.TRV"},
    };
    // An extension is added only where there is none, a path ending in a slash counts as an empty
    // name, and directories are put in upper case as well.
    for (auto c : cases) EXPECT_EQ(normalizeFileName(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace vetlan
