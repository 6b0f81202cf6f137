#include "editor/program_file.h"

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
        dir = fs::temp_directory_path() /
              ("vetlan-prog-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return utf8ToCp866((dir / name).string());
    }
    fs::path dir;
};

TEST_F(ProgramFileTest, LinesAreCutIntoEightiesAndLineEndsOfAnyKindWork) {
    const std::string path = write("LONG.TRV", std::string(200, 'a') + "\r\nb\n\nc\rd");
    EXPECT_EQ(loadProgram(*editor, path), LoadResult::loaded);
    EXPECT_EQ(text(), (Text{std::string(80, 'a'), std::string(80, 'a'), std::string(40, 'a'), "b", "", "c", "d"}));
    EXPECT_EQ(editor->execution.executionLineNumber, 1);
    EXPECT_EQ(editor->execution.executionLine, editor->lines.head());
    EXPECT_FALSE(editor->modified);
}

TEST_F(ProgramFileTest, OddFilesStillGiveAProgram) {
    const struct {
        const char* what;
        std::string bytes;
        Text lines;
    } cases[] = {
        {"empty", "", {""}},
        {"one line over 255", std::string(300, 'x'), {std::string(80, 'x'), std::string(80, 'x'), std::string(80, 'x'),
                                                       std::string(15, 'x')}},
        {"NUL bytes", std::string("a\0b\nc", 5), {std::string("a\0b", 3), "c"}},
        {"Ctrl-Z ends the text", "BEGIN\r\nEND.\r\n\x1A\x01\x02garbage", {"BEGIN", "END."}},
        {"no final line end", "END.", {"END."}},
    };
    for (const auto& c : cases) {
        const std::string path = write("ODD.TRV", c.bytes);
        EXPECT_EQ(loadProgram(*editor, path), LoadResult::loaded) << c.what;
        EXPECT_EQ(text(), c.lines) << c.what;
        EXPECT_EQ(editor->count(), static_cast<int>(c.lines.size())) << c.what;
    }
}

TEST_F(ProgramFileTest, MissingFilesAndDirectoriesLeaveTheTextUnderTheirName) {
    load({"old"});
    const std::string missing = utf8ToCp866((dir / "NEW.TRV").string());
    EXPECT_EQ(loadProgram(*editor, missing), LoadResult::notOpened);
    EXPECT_EQ(editor->fileName, missing);
    EXPECT_EQ(text(), (Text{"old"}));
    EXPECT_EQ(loadProgram(*editor, utf8ToCp866(dir.string())), LoadResult::notOpened);
}

TEST_F(ProgramFileTest, NamesAreFoundWithoutRegardToCaseAndCyrillicNamesWork) {
    write("урок1.trv", "BEGIN\nEND.\n");
    const std::string asTyped = utf8ToCp866((dir / "урок1.TRV").string());
    EXPECT_EQ(loadProgram(*editor, asTyped), LoadResult::loaded);
    EXPECT_EQ(text(), (Text{"BEGIN", "END."}));
}

TEST_F(ProgramFileTest, ATextThatDoesNotFitDropsTheNameSoItIsNotSavedOver) {
    MemoryBudget small(LineList::kLineNodeBytes * 3);
    WindowContext poor{device, kit, setup, input, events, small};
    EditorWindow e(poor, host, layout.editor, ColorScheme{});
    const std::string path = write("BIG.TRV", "1\n2\n3\n4\n5\n6\n");
    EXPECT_EQ(loadProgram(e, path), LoadResult::truncated);
    EXPECT_EQ(e.count(), 4);  // the window's own line and three charged ones
    EXPECT_TRUE(e.fileName.empty());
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
    for (auto c : cases) EXPECT_EQ(normalizeFileName(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace vetlan
