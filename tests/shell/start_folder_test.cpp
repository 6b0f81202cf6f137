#include "shell/start_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "application_fixture.h"
#include "platform/text_codec.h"

namespace vetlan {
namespace {

namespace fs = std::filesystem;

class StartFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("vetlan-start-" + std::to_string(::getpid()));
        fs::create_directories(root / "home");
        fs::create_directories(root / "work");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    StartFolder folders() const { return StartFolder(root / "config", root / "home"); }
    fs::path memory() const { return root / "config" / "vetlan" / "last-folder"; }
    void remember(const std::string& bytes) const {
        fs::create_directories(memory().parent_path());
        std::ofstream(memory(), std::ios::binary) << bytes;
    }
    fs::path root;
};

TEST_F(StartFolderTest, RemembersTheFolderOfTheSavedProgram) {
    EXPECT_EQ(folders().choose(), root / "home");  // nothing remembered yet
    ASSERT_TRUE(folders().rememberFolderOf(root / "work" / "LIST.TRV"));
    EXPECT_EQ(folders().choose(), root / "work");
    fs::remove_all(root / "work");
    EXPECT_EQ(folders().choose(), root / "home");  // a folder removed since is no start
}

// Whatever the memory file holds, the start falls back to the home folder
// rather than to a folder that is not a full, existing name.
TEST_F(StartFolderTest, AMemoryThatNamesNoUsableFolderStartsAtHome) {
    const std::string work = (root / "work").string();
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"no line end", work},
        {"a relative name", "work\n"},
        {"a file, not a folder", (root / "config" / "vetlan" / "last-folder").string() + "\n"},
        {"a zero byte", work + std::string(1, '\0') + "\n"},
        {"far too long", std::string(100000, '/') + "\n"},
    };
    for (const auto& c : cases) {
        remember(c.bytes);
        EXPECT_EQ(folders().choose(), root / "home") << c.what;
    }
    remember(work + "\nmore lines\n");
    EXPECT_EQ(folders().choose(), root / "work");
}

TEST_F(StartFolderTest, AMemoryThatCannotBeWrittenCostsNothingElse) {
    std::ofstream(root / "config") << "a file where the folder would be";
    EXPECT_FALSE(folders().rememberFolderOf(root / "work" / "LIST.TRV"));
    EXPECT_EQ(folders().choose(), root / "home");
    EXPECT_TRUE(StartFolder(root / "config", root / "nowhere").choose().empty());
}

// Environment variables set for one test and put back after it.
class Environment {
public:
    void set(const char* name, const char* value) {
        if (!saved_.contains(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(StartFolderTest, TheUsersFoldersComeFromTheEnvironment) {
    Environment env;
    env.set("HOME", (root / "home").c_str());
    env.set("XDG_CONFIG_HOME", (root / "config").c_str());
    ASSERT_TRUE(StartFolder::ofUser().rememberFolderOf(root / "work" / "A.TRV"));
    EXPECT_TRUE(fs::exists(memory()));
    env.set("XDG_CONFIG_HOME", "config");  // a relative name does not count
    ASSERT_TRUE(StartFolder::ofUser().rememberFolderOf(root / "work" / "A.TRV"));
    EXPECT_TRUE(fs::exists(root / "home" / ".config" / "vetlan" / "last-folder"));
    EXPECT_EQ(StartFolder::ofUser().choose(), root / "work");
}

// The menu's start: the environment opens in the home folder, a bare name is
// saved there, and the next start opens where the student saved last; the
// folder the program was started from is the current one again at the end.
class HomeStartTest : public ApplicationFixture {
protected:
    void SetUp() override {
        ApplicationFixture::SetUp();
        started = fs::current_path();
        fs::create_directories(dir / "home");
        fs::create_directories(dir / "work");
        env.set("HOME", (dir / "home").c_str());
        env.set("XDG_CONFIG_HOME", (dir / "config").c_str());
    }
    void TearDown() override {
        fs::current_path(started);
        ApplicationFixture::TearDown();
    }
    std::string maskIn(const std::string& folder) const { return utf8ToCp866((dir / folder).string() + "/*.?RV"); }
    fs::path started;
    Environment env;
};

TEST_F(HomeStartTest, OpensAtHomeThenWhereTheStudentLastSaved) {
    runScript("type BEGIN\nkey Ctrl-Enter\ntype END.\nkey F2\ntype P.TRV\nkey Enter\nidle\n", {"--home"});
    EXPECT_EQ(app->fileDialogs().selection.fileMask, maskIn("home"));
    EXPECT_TRUE(fs::exists(dir / "home" / "P.TRV"));
    EXPECT_EQ(StartFolder(dir / "config", dir / "work").choose(), dir / "home");
    app->done();
    EXPECT_EQ(fs::current_path(), started);

    std::ofstream(dir / "config" / "vetlan" / "last-folder") << (dir / "work").string() << "\n";
    startScript("", {"--home"});
    EXPECT_EQ(fs::current_path(), dir / "work");
    EXPECT_EQ(app->fileDialogs().selection.fileMask, maskIn("work"));
    app->done();

    // A folder named on the command line is where the file list starts.
    startScript("", {"--home", (dir / "home").string()});
    EXPECT_EQ(fs::current_path(), dir / "work");
    EXPECT_EQ(app->fileDialogs().selection.fileMask, maskIn("home"));
    app->done();
}

TEST_F(HomeStartTest, HeadlessSessionsWithoutHomeLeaveTheMemoryAlone) {
    runScript("type BEGIN\nkey Ctrl-Enter\ntype END.\nkey F2\ntype " + path("Q.TRV") + "\nkey Enter\nidle\n");
    EXPECT_TRUE(fs::exists(dir / "Q.TRV"));
    EXPECT_FALSE(fs::exists(dir / "config"));
    app->done();
}

}  // namespace
}  // namespace vetlan
