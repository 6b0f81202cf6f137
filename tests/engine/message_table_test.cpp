#include "engine/message_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/text_codec.h"

namespace vetlan {
namespace {

namespace fs = std::filesystem;

class MessageTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        directory = fs::temp_directory_path() /
                    (std::string("vetlan_messages_") + info->test_suite_name() + "_" + info->name());
        fs::remove_all(directory);
        fs::create_directories(directory);
    }
    void TearDown() override { fs::remove_all(directory); }

    // Writes `bytes` as TROV.ERR and loads it into a fresh table.
    void load(const std::string& bytes) {
        std::string path = (directory / "TROV.ERR").string();
        std::ofstream(path, std::ios::binary) << bytes;
        table.loadMessageFile(path);
    }

    // The code whose text the file supplied as `text`, if any.
    std::optional<int> codeShowing(const std::string& text) const {
        for (int code = 0; code <= kMaxErrorCode; ++code)
            if (table.errorText(static_cast<std::uint16_t>(code)) == text) return code;
        return std::nullopt;
    }

    fs::path directory;
    MemoryBudget budget;
    MessageTable table{budget};
};

TEST_F(MessageTableTest, BuiltInTextsWithoutAFile) {
    table.loadMessageFile((directory / "missing.err").string());
    table.setFailedFileName("ПРОГ.TRV"_cp);
    const struct {
        std::uint16_t code;
        std::string_view text;
    } cases[] = {
        {0, "Нет ошибки."_cp},
        {1, "Мало памяти."_cp},
        {2, "Невозможно создать файл \"ПРОГ.TRV\""_cp},
        {3, "UnKnowIdent"},
        {48, "Еще не реализовано"_cp},
        {66, "While Not In 1-st Pos"},
        {97, "NoForVar"},
        {10, "Неизвестная ошибка #10"_cp},
        {80, "Неизвестная ошибка #80"_cp},
        {98, "Неизвестная ошибка #98"_cp},
        {65535, "Неизвестная ошибка #65535"_cp},
    };
    for (const auto& c : cases) EXPECT_EQ(table.errorText(c.code), c.text) << "code " << c.code;
}

TEST_F(MessageTableTest, ComposedTextStaysWithinAString) {
    table.setFailedFileName(std::string(300, 'F'));
    EXPECT_EQ(table.failedFileName().size(), 255u);
    EXPECT_EQ(table.errorText(ecCannotCreateFile).size(), 255u);
}

TEST_F(MessageTableTest, ColumnRulesOfAMessageLine) {
    const struct {
        std::string line;
        std::optional<int> code;  // none: the line supplies no text
        std::string text;
    } cases[] = {
        {"3    Three", 3, "Three"},
        {" 7   Seven", 7, "Seven"},
        {"7    Seven", 7, "Seven"},
        {"12   Twelve", 12, "Twelve"},
        {"12xyzTwelve", 12, "Twelve"},          // columns 3-5 are ignored whatever they hold
        {"AB   Letters", 0, "Letters"},        // not a number: code 0
        {"7x   Mixed", 0, "Mixed"},
        {"     Blank code", 0, "Blank code"},
        {"+5   Plus", 5, "Plus"},
        {"99   Ninety-nine", std::nullopt, "Ninety-nine"},
        {"98   Past the end", std::nullopt, "Past the end"},
        {"-1   Negative", std::nullopt, "Negative"},
        {"3abc", std::nullopt, "3abc"},        // four characters: ignored
        {"3   X", 3, ""},                      // five: an empty text, the built-in shows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("line \"" + c.line + "\"");
        load(c.line + "\n");
        if (!c.code) {
            EXPECT_EQ(codeShowing(c.text), std::nullopt);
        } else if (c.text.empty()) {
            EXPECT_EQ(table.errorText(static_cast<std::uint16_t>(*c.code)), "UnKnowIdent");
        } else {
            EXPECT_EQ(codeShowing(c.text), c.code);
        }
    }
}

TEST_F(MessageTableTest, FirstLineForACodeWins) {
    load("3    First\n"
         " 3   Second\n"
         "4    \n"          // an empty text still claims code 4
         "4    Later four\n");
    EXPECT_EQ(table.errorText(3), "First");
    EXPECT_EQ(table.errorText(4), "LargeNumber");
    EXPECT_EQ(codeShowing("Later four"), std::nullopt);
}

TEST_F(MessageTableTest, AWellFormedFileReplacesOnlyItsCodes) {
    load(std::string("3    Неизвестное имя.\n"_cp) + std::string("80   Нет точки с запятой.\n"_cp));
    EXPECT_EQ(table.errorText(3), "Неизвестное имя."_cp);
    EXPECT_EQ(table.errorText(80), "Нет точки с запятой."_cp);
    EXPECT_EQ(table.errorText(7), "NoBecomes");

    table.freeMessageFile();
    EXPECT_EQ(table.errorText(3), "UnKnowIdent");
    EXPECT_EQ(budget.freeTotal(), MemoryBudget::kStartBytes);
}

TEST_F(MessageTableTest, OddLinesDoNotBreakTheReader) {
    std::string binary = "6    \x01\x1A\xFF";
    binary += '\0';
    binary += "end";
    load("3    " + std::string(1000, 'x') + "\n"  // cut at 255; the rest is not a line of its own
         "4    Windows\r\n"
         "5    Old Mac\r" +
         binary + "\n"
         "7    No final line end");
    EXPECT_EQ(table.errorText(3), std::string(250, 'x'));
    EXPECT_EQ(codeShowing(std::string(5, 'x')), std::nullopt);
    EXPECT_EQ(table.errorText(4), "Windows");
    EXPECT_EQ(table.errorText(5), "Old Mac");
    EXPECT_EQ(table.errorText(6), binary.substr(5));
    EXPECT_EQ(table.errorText(7), "No final line end");
    EXPECT_EQ(table.errorText(0), "Нет ошибки."_cp);
}

TEST_F(MessageTableTest, AFileThatCannotBeReadLeavesTheBuiltInTexts) {
    fs::create_directory(directory / "TROV.ERR");  // opens on some systems, reads nothing
    table.loadMessageFile((directory / "TROV.ERR").string());
    EXPECT_EQ(table.errorText(3), "UnKnowIdent");

    table.loadMessageFile("");
    EXPECT_EQ(table.errorText(3), "UnKnowIdent");
}

TEST_F(MessageTableTest, LoadingAgainStartsFromAnEmptyTable) {
    load("3    Old\n");
    load("4    New\n");
    EXPECT_EQ(table.errorText(3), "UnKnowIdent");
    EXPECT_EQ(table.errorText(4), "New");
}

TEST(MessageTableMemory, TextsTheBudgetCannotHoldKeepTheirBuiltInText) {
    MemoryBudget budget(MessageTable::kTextBytes);
    const fs::path path = fs::temp_directory_path() / "vetlan_messages_budget.err";
    std::ofstream(path, std::ios::binary) << "3    Three\n4    Four\n";
    {
        MessageTable table(budget);
        table.loadMessageFile(path.string());
        EXPECT_EQ(table.errorText(3), "Three");
        EXPECT_EQ(table.errorText(4), "LargeNumber");
    }
    EXPECT_EQ(budget.freeTotal(), MessageTable::kTextBytes);
    fs::remove(path);
}

// The message file shipped next to the programs, as the build wrote it.
class ShippedMessageFile : public ::testing::Test {
protected:
    static std::string readFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    const fs::path built = fs::path(VETLAN_BIN_DIR) / "TROV.ERR";
    MemoryBudget budget;
    MessageTable table{budget};
};

TEST_F(ShippedMessageFile, IsTheRepositoryTextInCodePage866) {
    std::string source = readFile(fs::path(VETLAN_SOURCE_DIR) / "data" / "TROV.ERR");
    ASSERT_FALSE(source.empty());
    EXPECT_EQ(readFile(built), utf8ToCp866(source));
}

TEST_F(ShippedMessageFile, GivesASentenceForEveryRaisedCode) {
    table.loadMessageFile(built.string());
    for (const CatalogueEntry& entry : kErrorCatalogue) {
        if (entry.raised == Raised::no) continue;
        std::string text = table.errorText(entry.code);
        SCOPED_TRACE("code " + std::to_string(entry.code) + ": " + cp866ToUtf8(text));
        EXPECT_NE(text, entry.builtInText);
        EXPECT_FALSE(text.starts_with("Неизвестная ошибка"_cp));
        EXPECT_EQ(text.back(), '.') << "a sentence";
        EXPECT_TRUE(std::any_of(text.begin(), text.end(),
                                [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            << "a Russian sentence";
    }
    EXPECT_EQ(table.errorText(3).substr(0, 15), "Неизвестное имя"_cp);
}

TEST_F(ShippedMessageFile, EveryLineIsReadAndNoneIsShadowed) {
    std::istringstream lines(readFile(built));
    bool seen[MessageTable::kEntryCount] = {};
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        SCOPED_TRACE("line " + std::to_string(number));
        ASSERT_GT(line.size(), 5u);
        EXPECT_LE(line.size(), 255u);
        EXPECT_EQ(line.substr(2, 3), "   ");
        int code = std::stoi(line.substr(0, 2));
        ASSERT_LE(code, kMaxErrorCode);
        EXPECT_FALSE(seen[code]) << "a second line for code " << code << " would be ignored";
        seen[code] = true;
    }
}

// Each text holds for every place that raises its code: the limits the engine
// and READ really apply, the statements that really raise it.
TEST_F(ShippedMessageFile, NamesTheRealLimitsAndEveryStatementThatRaises) {
    table.loadMessageFile(built.string());
    const struct {
        int code;
        const char* fragment;  // UTF-8
    } cases[] = {
        {1, "не полностью"},          // a window, a loaded program, a deque element, a line
        {2, "место"},                 // writing can fail after the file was created
        {3, "после USES"},            // a word after USES other than VARS
        {4, "до 32767"},              // a literal may be 32767
        {4, "от -32766 до 32766"},    // READ refuses 32767 itself
        {9, "вложенность"},           // nesting deeper than the stacks, not only a long line
        {41, "в NEW и DISPOSE"},      // only LLINK and RLINK there
        {42, "удалён"},               // DISPOSE of a node already disposed
        {53, "NEW"},                  // NEW on a full heap as well as CREATE
        {53, "CREATE"},
        {54, "-32767"},               // results below -32767 are refused
        {55, "32767"},
        {69, "с начала"},             // at run time: a run started inside REPEAT
        {86, "USES VARS"},            // USES VARS declares 11 of its own
    };
    for (const auto& c : cases) {
        const std::string text = cp866ToUtf8(table.errorText(static_cast<std::uint16_t>(c.code)));
        EXPECT_NE(text.find(c.fragment), std::string::npos) << c.code << ": " << text;
    }
    for (std::uint16_t code = 0; code < MessageTable::kEntryCount; ++code)
        EXPECT_EQ(cp866ToUtf8(table.errorText(code)).find("32768"), std::string::npos) << code;
}

}  // namespace
}  // namespace vetlan
