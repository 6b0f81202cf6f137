#include "shell/file_name_dialog.h"

#include <sys/resource.h>

#include <csignal>

#include "dialog_fixture.h"
#include "editor/program_file.h"
#include "shell/exit_guard.h"
#include "shell/program_saver.h"

namespace vetlan {
namespace {

class SaveTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        load({"BEGIN", "  WRITELN('x');", "END."});
        editor->setModified(true);
    }
    static constexpr const char* kProgram = "BEGIN\r\n  WRITELN('x');\r\nEND.\r\n";
    std::vector<std::string> folder() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(SaveTest, F2OnANamedProgramWritesAtOnceWithoutADialog) {
    editor->fileName = inside("PROG.TRV");
    dialogs->save();
    EXPECT_TRUE(dialogs->savedDirectly());
    EXPECT_FALSE(dialogs->fileNameDialogOpen());
    EXPECT_EQ(read("PROG.TRV"), kProgram);
    EXPECT_FALSE(editor->modified);
    EXPECT_EQ(folder(), (std::vector<std::string>{"PROG.TRV"})) << "no temporary file is left";
}

TEST_F(SaveTest, SavingReplacesTheExistingFileWhateverItsCase) {
    write("prog.trv", "old text that is longer than the new one, so a short write would show\r\n");
    editor->fileName = inside("PROG.TRV");
    dialogs->save();
    EXPECT_EQ(folder(), (std::vector<std::string>{"prog.trv"}));
    EXPECT_EQ(read("prog.trv"), kProgram);
}

TEST_F(SaveTest, ShiftF2ShowsTheNameAndAcceptsWithEnter) {
    editor->fileName = inside("OLD.TRV");
    drawScene();
    dialogs->saveAs();
    ASSERT_TRUE(dialogs->fileNameDialogOpen());
    FileNameDialog& d = *dialogs->fileNameDialog();
    EXPECT_EQ(d.title, "Сохранить как"_cp);
    EXPECT_EQ(d.prompt, "   Введите имя файла:"_cp);
    EXPECT_EQ(d.input(), inside("OLD.TRV"));
    EXPECT_EQ(editor->fileName, inside("OLD.TRV"));
    shot("file_name_dialog.png");
    dialogCommand(cmDeleteLine);
    typeIntoDialog("new");
    EXPECT_EQ(d.input(), "new");
    for (std::uint16_t code : {cmCursorUp, cmCursorDown, cmPageUp, cmPageDown, cmTextHome, cmTextEnd})
        dialogCommand(code);
    EXPECT_EQ(d.input(), "new") << "vertical moves do nothing";
    EXPECT_EQ(d.currentLine(), 1);
    dialogCommand(cmEnter);
    EXPECT_FALSE(dialogs->fileNameDialogOpen());
    EXPECT_EQ(read("NEW.TRV"), kProgram) << "a bare name goes to the listed directory, with .TRV";
    EXPECT_EQ(editor->fileName, normalizeFileName(inside("NEW.TRV")));
    EXPECT_FALSE(editor->modified);
}

TEST_F(SaveTest, TheSaveFormAsksForANameWhenThereIsNone) {
    const auto before = snapshot();
    dialogs->save();
    ASSERT_TRUE(dialogs->fileNameDialogOpen());
    EXPECT_FALSE(dialogs->savedDirectly());
    EXPECT_EQ(dialogs->fileNameDialog()->prompt, "Введите имя нового файла:"_cp);
    EXPECT_TRUE(dialogs->fileNameDialog()->cursorVisible);
    EXPECT_FALSE(host.editorCursor);
    dialogCommand(cmEscape);
    EXPECT_FALSE(dialogs->fileNameDialogOpen());
    EXPECT_TRUE(folder().empty()) << "Esc saves nothing";
    EXPECT_TRUE(editor->modified);
    EXPECT_TRUE(host.editorCursor);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(SaveTest, AnEmptyNameSavesAsNoname) {
    dialogs->save();
    typeIntoDialog("   ");
    dialogCommand(cmSave);
    EXPECT_EQ(read("NONAME.TRV"), kProgram);
    EXPECT_EQ(editor->fileName, normalizeFileName(inside("NONAME.TRV")));
}

TEST_F(SaveTest, AOneLineProgramIsNotWrittenYetMarkedSaved) {
    load({"BEGIN END."});
    editor->setModified(true);
    editor->fileName = inside("ONE.TRV");
    dialogs->save();
    EXPECT_TRUE(folder().empty());
    EXPECT_FALSE(editor->modified);
}

TEST_F(SaveTest, ADirectoryThatCannotTakeTheFileGivesMessageTwo) {
    write("FILE.TXT", "not a directory");
    std::filesystem::create_directories(dir / "DIR.TRV");
    const struct { const char* what; std::string name; } cases[] = {
        {"missing directory", inside("NOSUCH/PROG.TRV")},
        {"a file in the way", inside("FILE.TXT/PROG.TRV")},
        {"a directory of that name", inside("DIR.TRV")},
    };
    for (const auto& c : cases) {
        editor->fileName = c.name;
        editor->setModified(true);
        events.currentEvent = {};
        EXPECT_FALSE(saveProgramFile(*editor, dialogs->selection.fileMask, events, messages)) << c.what;
        EXPECT_EQ(events.currentEvent.kind, evMessage) << c.what;
        EXPECT_EQ(events.currentEvent.code, ecCannotCreateFile) << c.what;
        EXPECT_EQ(messages.failedFileName(), normalizeFileName(c.name)) << c.what;
        EXPECT_EQ(editor->fileName, "") << c.what << ": the next F2 asks for a name";
        EXPECT_TRUE(editor->modified) << c.what;
    }
    EXPECT_EQ(folder(), (std::vector<std::string>{"DIR.TRV", "FILE.TXT"}));
}

TEST_F(SaveTest, AFailedSaveLeavesTheOldFileIntact) {
    const std::string old = "OLD PROGRAM\r\n";
    write("KEEP.TRV", old);
    // A read-only file is not replaced, even by the superuser.
    std::filesystem::permissions(dir / "KEEP.TRV", std::filesystem::perms::owner_read);
    editor->fileName = inside("KEEP.TRV");
    dialogs->save();
    EXPECT_EQ(events.currentEvent.code, ecCannotCreateFile);
    EXPECT_EQ(read("KEEP.TRV"), old);
    EXPECT_TRUE(editor->modified);
    std::filesystem::permissions(dir / "KEEP.TRV", std::filesystem::perms::owner_all);

    // A write that fails half way (the file size limit stands in for a full disk).
    load({std::string(80, 'a'), std::string(80, 'b'), std::string(80, 'c')});
    editor->setModified(true);
    editor->fileName = inside("KEEP.TRV");
    events.currentEvent = {};
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved_ok = saveProgramFile(*editor, dialogs->selection.fileMask, events, messages);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(events.currentEvent.code, ecCannotCreateFile);
    EXPECT_EQ(read("KEEP.TRV"), old);
    EXPECT_TRUE(editor->modified);
    EXPECT_EQ(folder(), (std::vector<std::string>{"KEEP.TRV"})) << "the unfinished file is removed";
}

TEST_F(SaveTest, AnUnwritableDirectoryGivesMessageTwo) {
    if (geteuid() == 0) GTEST_SKIP() << "the superuser writes into every directory";
    write("KEEP.TRV", "OLD\r\n");
    std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    editor->fileName = inside("KEEP.TRV");
    dialogs->save();
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    EXPECT_EQ(events.currentEvent.code, ecCannotCreateFile);
    EXPECT_EQ(read("KEEP.TRV"), "OLD\r\n");
}

// --- quitting ---------------------------------------------------------------------

class QuitTest : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        guardPtr = std::make_unique<ExitGuard>(events, *editor, *viewer, *dialogs, host);
    }
    Event quit() {
        Event e{evCommand, cmQuit, 0, 0};
        guardPtr->confirmExit(e);
        return e;
    }
    Event send(std::uint16_t code, int x = 0) {
        Event e{evCommand, code, static_cast<std::int16_t>(x), 0};
        guardPtr->routeWhileExiting(e);
        return e;
    }
    std::unique_ptr<ExitGuard> guardPtr;
};

TEST_F(QuitTest, UnsavedWorkOffersSaveAsAndEscQuitsWithoutSaving) {
    EXPECT_EQ(quit().kind, evCommand);
    EXPECT_TRUE(guardPtr->exitPending());
    ASSERT_TRUE(dialogs->fileNameDialogOpen());
    EXPECT_EQ(dialogs->fileNameDialog()->title, "Сохранить как"_cp);
    ASSERT_EQ(host.warnings.size(), 1u);
    EXPECT_EQ(host.warnings[0], "Файл не сохранен. ESC - выйти без сохранения!"_cp);
    EXPECT_EQ(send(cmTypeChar, 'q').kind, evNothing) << "typing goes on in the dialog";
    const Event last = send(cmEscape);
    EXPECT_EQ(last.kind, evCommand);
    EXPECT_EQ(last.code, cmEndLoop);
    EXPECT_TRUE(folder().empty());
}

TEST_F(QuitTest, SavingOnTheWayOutQuitsAfterTheSave) {
    quit();
    send(cmContextHelp);  // F1 in the dialog opens the help, which takes the next keys
    EXPECT_TRUE(viewer->helpOpen());
    EXPECT_EQ(send(cmEscape).kind, evNothing) << "closing the help does not quit";
    typeIntoDialog("out");
    EXPECT_EQ(send(cmEnter).code, cmEndLoop);
    EXPECT_EQ(read("OUT.TRV"), kProgram);
}

TEST_F(QuitTest, AFailedSaveOnTheWayOutDoesNotQuit) {
    editor->fileName = inside("NOSUCH/PROG.TRV");
    quit();
    const Event e = send(cmEnter);
    EXPECT_EQ(e.kind, evMessage);
    EXPECT_EQ(e.code, ecCannotCreateFile);
    EXPECT_FALSE(guardPtr->exitPending());
    EXPECT_TRUE(editor->modified);
}

TEST_F(QuitTest, NothingToSaveQuitsAtOnce) {
    load({"one line"});
    editor->setModified(true);
    const Event e = quit();
    EXPECT_EQ(e.code, cmEndLoop);
    EXPECT_FALSE(dialogs->fileNameDialogOpen());
}

}  // namespace
}  // namespace vetlan
