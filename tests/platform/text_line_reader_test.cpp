#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/text_line_reader.h"

namespace vetlan {
namespace {

namespace fs = std::filesystem;

// The lines a reader gives of a file holding `bytes`.
std::vector<std::string> linesOf(const std::string& bytes) {
    std::string pattern = (fs::temp_directory_path() / "vetlan-lines-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return {"<no temporary folder>"};
    const std::string path = pattern + "/TEXT.TRV";
    std::ofstream(path, std::ios::binary) << bytes;
    std::vector<std::string> lines;
    TextLineReader reader(path);
    std::string line;
    while (reader.readLine(line)) lines.push_back(line);
    fs::remove_all(pattern);
    return lines;
}

TEST(TextLineReader, LinesEndAsTheOldTextFilesEnded) {
    // Places where a line ends fall on the reader's block boundary too.
    const std::string block(65535, 'a');
    const std::string kept(255, 'a');
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"A\r\nB\nC\rD", {"A", "B", "C", "D"}},
        {"A\r\n\r\nB\r\n", {"A", "", "B"}},
        {"A\n\rB", {"A", "", "B"}},                       // LF CR is two line ends
        {"AB\x1A" "CD\r\nE", {"AB"}},                     // Ctrl-Z ends the text
        {"A\r\n\x1A" "B", {"A"}},
        {std::string(300, 'x') + "\r\nY", {std::string(255, 'x'), "Y"}},
        {"", {}},
        {std::string("\xE0\xFF\x00Z", 4), {std::string("\xE0\xFF\x00Z", 4)}},
        {block + "\r\nB", {kept, "B"}},                   // CR the last byte of a block
        {block + "b\r\nB", {kept, "B"}},                  // CR the first byte of a block
    };
    for (const Case& c : cases) EXPECT_EQ(linesOf(c.bytes), c.lines) << c.bytes.substr(0, 20);
}

TEST(TextLineReader, AMissingFileOrAFolderGivesNoLines) {
    TextLineReader missing("/nonexistent-vetlan/TEXT.TRV");
    std::string line;
    EXPECT_FALSE(missing.isOpen());
    EXPECT_FALSE(missing.readLine(line));
    TextLineReader folder(fs::temp_directory_path().string());
    EXPECT_FALSE(folder.isOpen());
    EXPECT_FALSE(folder.readLine(line));
}

}  // namespace
}  // namespace vetlan
