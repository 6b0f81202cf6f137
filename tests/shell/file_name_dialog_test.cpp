/*
 * Runs the save and quit paths of the dialogs on a real folder and judges them by the bytes on
 * disk, the editor's name and modified flag, and the warnings or message event left behind.
 * SaveTest starts from a changed program without a name; a test sets a name or leaves it out, then
 * calls save() or saveAs(), or goes below the dialogs with saveProgramFile(). QuitTest puts an
 * ExitGuard on top and reads its answer from the event it rewrites. Some failure cases change
 * permissions, limits or signals, which must be undone within the test or confined to a child
 * process.
 */
#include "shell/file_name_dialog.h"

#include <sys/resource.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "dialog_fixture.h"
#include "editor/program_file.h"
#include "shell/exit_guard.h"
#include "platform/platform.h"
#include "shell/program_saver.h"

namespace vetlan {
namespace {

class SaveTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        load({"BEGIN", "  WRITELN('x');", "END."});
        // Marks the text as changed, so that a later false flag proves that the save cleared it
        // and a true one that a failed or cancelled save left it alone.
        editor->setModified(true);
    }
    // The three lines of SetUp as they must stand on disk: CR LF after each line, the last one
    // included.
    static constexpr const char* kProgram = "BEGIN\r\n  WRITELN('x');\r\nEND.\r\n";
    // Names directly inside the test folder, without descending into subfolders. They are sorted
    // because directory_iterator promises no order; the tests compare the whole list, so a
    // forgotten temporary file or a second spelling of a name makes them fail.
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
    // The file keeps its lower case name although the editor asked for PROG.TRV. On a file system
    // that tells cases apart, a save that ignored the existing spelling would leave two names
    // here.
    EXPECT_EQ(folder(), (std::vector<std::string>{"prog.trv"}));
    EXPECT_EQ(read("prog.trv"), kProgram);
}

TEST_F(SaveTest, ShiftF2ShowsTheNameAndAcceptsWithEnter) {
    editor->fileName = inside("OLD.TRV");
    drawScene();
    dialogs->saveAs();
    ASSERT_TRUE(dialogs->fileNameDialogOpen());
    // d refers to the dialog that is open now, so it is used only up to the Enter that closes it.
    FileNameDialog& d = *dialogs->fileNameDialog();
    EXPECT_EQ(d.title, "Сохранить как"_cp);
    EXPECT_EQ(d.prompt, "   Введите имя файла:"_cp);
    EXPECT_EQ(d.input(), inside("OLD.TRV"));
    // Opening the dialog only copies the name into the input line; the editor's own name changes
    // after a successful save.
    EXPECT_EQ(editor->fileName, inside("OLD.TRV"));
    shot("file_name_dialog.png");
    // The line is filled with the old path, so it is cleared first; otherwise "new" would be added
    // to that path.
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
    // Taken before the dialog is drawn, so the last check can prove that Esc brings back the same
    // picture.
    const auto before = snapshot();
    dialogs->save();
    ASSERT_TRUE(dialogs->fileNameDialogOpen());
    EXPECT_FALSE(dialogs->savedDirectly());
    EXPECT_EQ(dialogs->fileNameDialog()->prompt, "Введите имя нового файла:"_cp);
    EXPECT_TRUE(dialogs->fileNameDialog()->cursorVisible);
    // The host's editor cursor goes off while the dialog shows its own, and comes back after Esc.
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
    // Three blanks count as no name at all: the result is NONAME with the usual .TRV, not a file
    // named with spaces.
    typeIntoDialog("   ");
    // The save command inside the open dialog accepts the name, as Enter does.
    dialogCommand(cmSave);
    EXPECT_EQ(read("NONAME.TRV"), kProgram);
    EXPECT_EQ(editor->fileName, normalizeFileName(inside("NONAME.TRV")));
}

TEST_F(SaveTest, OnlyASingleEmptyLineIsNothingToSave) {
    load({"BEGIN END."});
    editor->setModified(true);
    editor->fileName = inside("ONE.TRV");
    dialogs->save();
    EXPECT_EQ(read("ONE.TRV"), "BEGIN END.\r\n") << "a one-line program is written";
    EXPECT_FALSE(editor->modified);

    // One empty line is the state of an editor without text. The save writes no file but still
    // clears the modified flag, so nothing later asks about this text.
    load({""});
    editor->setModified(true);
    editor->fileName = inside("EMPTY.TRV");
    dialogs->save();
    EXPECT_EQ(folder(), (std::vector<std::string>{"ONE.TRV"}));
    EXPECT_FALSE(editor->modified);
}

// A name longer than the input line is kept whole: the line shows its end, and
// Enter saves under the whole name, not under its first 80 characters.
TEST_F(SaveTest, ALongPathIsSavedWholeFromSaveAs) {
    const std::string deep = "a-folder-with-a-long-name/another-folder-with-a-long-name/and-one-more-level/";
    const std::string file = write(deep + "PROG.TRV", "OLD\r\n");
    // The subfolders give 77 characters and PROG.TRV another 8, so the rest has to come from the
    // test folder's own path. This stops the test early if that path is too short for the case.
    ASSERT_GT(file.size(), 120u);
    ASSERT_EQ(loadProgram(*editor, file), LoadResult::loaded);
    load({"BEGIN", "  WRITELN('x');", "END."});
    editor->setModified(true);
    // The text was replaced after the read, so finding kProgram in the file later proves a new
    // write and not the old contents.
    editor->fileName = file;
    // Where a name cut to the line's 80 characters would have gone.
    const std::string cut = file.substr(0, LineList::kMaxLineLength);
    std::string cutDir, cutBase, cutExt;
    // Takes the cut path relative to the test folder, measured in code page 866 bytes like the
    // path itself. The folder's path must be shorter than 80 bytes, since substr throws when its
    // start lies past the end. With a folder path of 40 bytes, 39 characters are left:
    // "a-folder-with-a-long-name/another-folde".
    splitPath(cut.substr(utf8ToCp866(dir.string()).size() + 1), cutDir, cutBase, cutExt);
    // Adds the default extension when the cut removed it, giving "another-folde.TRV" in that
    // example. The file is created with known contents, so a save under the cut name would show up
    // as a changed file.
    const std::string unrelated = cutDir + cutBase + (cutExt.empty() ? ".TRV" : cutExt);
    write(unrelated, "UNRELATED\r\n");
    dialogs->saveAs();
    FileNameDialog& d = *dialogs->fileNameDialog();
    EXPECT_EQ(d.input(), file);
    EXPECT_EQ(d.currentText(), file.substr(file.size() - LineList::kMaxLineLength)) << "the line shows the end";
    drawScene();
    d.draw();
    shot("file_name_dialog_long.png");
    dialogCommand(cmEnter);
    EXPECT_FALSE(dialogs->fileNameDialogOpen());
    EXPECT_EQ(read(deep + "PROG.TRV"), kProgram);
    EXPECT_EQ(read(unrelated), "UNRELATED\r\n");
    EXPECT_EQ(editor->fileName, normalizeFileName(file));
}

TEST_F(SaveTest, ANameThatCannotBeKeptIsRefusedAndTheDialogStays) {
    dialogs->saveAs();
    dialogCommand(cmDeleteLine);
    FileNameDialog& d = *dialogs->fileNameDialog();
    // Sets the 300 characters directly instead of typing them, which is more than the 255 looked
    // for in the warning.
    d.setInput(std::string(300, 'n'));
    dialogCommand(cmEnter);
    EXPECT_TRUE(dialogs->fileNameDialogOpen());
    ASSERT_EQ(host.warnings.size(), 1u);
    EXPECT_NE(host.warnings[0].find("255"), std::string::npos);
    // The refusal comes before anything is written: no file appears and the text still counts as
    // unsaved.
    EXPECT_TRUE(folder().empty());
    EXPECT_TRUE(editor->modified);
}

// Two names that look alike inside (other cases, characters code page 866
// lacks) are two files: the one read is the one written, and a typed name that
// matches both is refused.
TEST_F(SaveTest, CollidingNamesNeverOverwriteTheOtherFile) {
    write("日本.TRV", "JAPAN\r\n");
    write("中国.TRV", "CHINA\r\n");
    dialogs->open();
    const auto& entries = dialogs->fileList()->entries();
    // Searches by systemName, the name on disk, because in code page 866 both names look the same.
    const auto china = std::find_if(entries.begin(), entries.end(), [](const ListedEntry& e) { return e.systemName == "中国.TRV"; });
    ASSERT_NE(china, entries.end());
    // One step down for each entry before the wanted one. This relies on the list starting at its
    // first entry, but not on which of the two names comes first.
    for (auto at = entries.begin(); at != china; ++at) dialogCommand(cmCursorDown);
    dialogCommand(cmEnter);
    EXPECT_EQ(text(), (std::vector<std::string>{"CHINA"}));
    editor->lines.setLine("CHINA 2");
    editor->setModified(true);
    // The name shown inside fits both files, so the save has to remember which one was opened.
    dialogs->save();
    EXPECT_EQ(read("中国.TRV"), "CHINA 2\r\n");
    EXPECT_EQ(read("日本.TRV"), "JAPAN\r\n");

    write("prog.trv", "LOWER\r\n");
    write("Prog.Trv", "MIXED\r\n");
    for (const char* typed : {"??", "PROG.TRV"}) {
        // Emptied on each turn, so that the count of one below belongs to this name alone.
        host.warnings.clear();
        dialogs->saveAs();
        dialogCommand(cmDeleteLine);
        typeIntoDialog(typed);
        dialogCommand(cmEnter);
        EXPECT_TRUE(dialogs->fileNameDialogOpen()) << typed;
        ASSERT_EQ(host.warnings.size(), 1u) << typed;
        // Closes the refused dialog; the next turn opens a new one with saveAs().
        dialogCommand(cmEscape);
    }
    EXPECT_EQ(read("日本.TRV"), "JAPAN\r\n");
    EXPECT_EQ(read("中国.TRV"), "CHINA 2\r\n");
    EXPECT_EQ(read("prog.trv"), "LOWER\r\n");
    EXPECT_EQ(read("Prog.Trv"), "MIXED\r\n");
}

TEST_F(SaveTest, APipeIsNeverReplacedByAFile) {
    // A pipe without a reader blocks a plain open for writing, so a save that tried to write into
    // it could hang here instead of failing.
    ASSERT_EQ(::mkfifo((dir / "FIFO.TRV").c_str(), 0600), 0);
    editor->fileName = inside("FIFO.TRV");
    dialogs->save();
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "FIFO.TRV"));
    EXPECT_TRUE(dialogs->fileNameDialogOpen()) << "the student is asked for another name";
    ASSERT_EQ(host.warnings.size(), 1u);
    EXPECT_EQ(host.warnings[0], notRegularWarning());
    // Accepting the dialog as it stands, without typing another name, must not replace the pipe
    // either.
    dialogCommand(cmEnter);
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "FIFO.TRV"));
    EXPECT_TRUE(editor->modified);
}

// A text that was not read whole is not saved over its file by a plain F2.
TEST_F(SaveTest, ACutLoadGoesThroughSaveAsWithTheWarning) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a long line", std::string(300, 'x') + "\r\nEND.\r\n"},
        {"text after Ctrl-Z", "BEGIN\r\nEND.\r\n\x1A" + std::string(1000, 'z')},
        {"a character code page 866 lacks", "{ \xE6\x97\xA5 }\r\nEND.\r\n"},
    };
    for (const auto& c : cases) {
        host.warnings.clear();
        const std::string file = write("CUT.TRV", c.bytes);
        // The same file name is used on each turn, and the turn before ended with a confirmed
        // save. A new load therefore has to forget that confirmation, or the dialog below would
        // not open.
        ASSERT_EQ(loadProgram(*editor, file), LoadResult::cut) << c.what;
        editor->setModified(true);
        dialogs->save();
        ASSERT_TRUE(dialogs->fileNameDialogOpen()) << c.what;
        EXPECT_EQ(dialogs->fileNameDialog()->title, "Сохранить как"_cp) << c.what;
        ASSERT_EQ(host.warnings.size(), 1u) << c.what;
        EXPECT_EQ(host.warnings[0], lossWarning(editor->origin.losses)) << c.what;
        EXPECT_EQ(read("CUT.TRV"), c.bytes) << c.what << ": nothing written yet";
        dialogCommand(cmEnter);  // the student confirms the name
        EXPECT_FALSE(dialogs->fileNameDialogOpen()) << c.what;
        // Enter writes the shortened text over the file, so the bytes must now differ: the part
        // that was lost on reading is gone from disk too, with the user's consent.
        EXPECT_NE(read("CUT.TRV"), c.bytes) << c.what;
        EXPECT_FALSE(editor->modified) << c.what;
        editor->setModified(true);
        dialogs->save();
        EXPECT_FALSE(dialogs->fileNameDialogOpen()) << c.what << ": once confirmed, F2 saves";
    }
}

TEST_F(SaveTest, UnicodeFilesAreWrittenBackAsTheyCame) {
    const std::string withMark = "\xEF\xBB\xBF{ Привет, мир }\r\nBEGIN\r\n  WRITELN('ё')\r\nEND.\r\n";
    const std::string withoutMark = "{ Привет, мир }\nBEGIN\n  WRITELN('ё')\nEND.\n";
    const std::string oldPage = "{ \x8F\xE0\xA8\xA2\xA5\xE2 }\r\nEND.\r\n";
    // The inputs differ in byte order mark, line ends and encoding. Nothing is edited between load
    // and save, so the written bytes must equal the read ones; a save that always used CR LF or
    // one encoding would fail on at least one of them.
    for (const std::string& bytes : {withMark, withoutMark, oldPage}) {
        const std::string file = write("U.TRV", bytes);
        ASSERT_EQ(loadProgram(*editor, file), LoadResult::loaded);
        editor->setModified(true);
        dialogs->save();
        EXPECT_EQ(read("U.TRV"), bytes);
    }
}

// Saves cut short may leave their temporary files behind; that never stops a save.
TEST_F(SaveTest, LeftoverTemporaryFilesDoNotBlockSaves) {
    // Takes the suffixes ~0 to ~99, so a save that tried only those numbers for its temporary file
    // would find no free name.
    for (int i = 0; i < 100; ++i) write("KEEP.TRV.~" + std::to_string(i), "");
    editor->fileName = inside("KEEP.TRV");
    dialogs->save();
    EXPECT_EQ(read("KEEP.TRV"), kProgram);
    // The 100 leftovers plus KEEP.TRV itself: the old files are neither removed nor joined by a
    // new one.
    EXPECT_EQ(folder().size(), 101u) << "nothing new is left beside it";
}

// Under a file-size limit the write fails like a full disk: the process goes on.
TEST_F(SaveTest, AFileSizeLimitFailsTheSaveWithoutEndingTheProcess) {
    write("KEEP.TRV", "OLD\r\n");
    // Three lines of 80 letters with their CR LF make 246 bytes, well over the limit of 100 set
    // below.
    load({std::string(80, 'a'), std::string(80, 'b'), std::string(80, 'c')});
    editor->setModified(true);
    editor->fileName = inside("KEEP.TRV");
    // The limit is set in a child because it also lowers the hard limit, which an ordinary process
    // cannot raise again, and because a signal that ends the process would otherwise end the whole
    // test run.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default SIGXFSZ ends the process. Starting from that state makes Platform::create
        // responsible for the child surviving the write.
        std::signal(SIGXFSZ, SIG_DFL);
        PlatformOptions options;
        options.headless = true;
        std::string error;
        const auto platform = Platform::create(options, error);  // sets up signals as the environment does
        rlimit small{100, 100};
        setrlimit(RLIMIT_FSIZE, &small);
        const bool ok = saveProgramFile(*editor, dialogs->selection.fileMask, events, messages);
        // The events changed here are the child's copy, so the verdict travels in the exit status:
        // 0 only if the save failed with the expected message. _Exit skips destructors and exit
        // handlers, so the child does not run the fixture's cleanup on the shared folder.
        std::_Exit(!ok && events.currentEvent.code == ecCannotCreateFile ? 0 : 1);
    }
    int status = 0;
    // The folder is examined only after the child has ended, when its save is over.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read("KEEP.TRV"), "OLD\r\n");
    EXPECT_EQ(folder(), (std::vector<std::string>{"KEEP.TRV"})) << "the unfinished file is removed";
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
        // The name is set again on each turn because a failed save clears it.
        editor->fileName = c.name;
        editor->setModified(true);
        // Without this reset, the event left by the turn before could satisfy the checks of this
        // one.
        events.currentEvent = {};
        EXPECT_FALSE(saveProgramFile(*editor, dialogs->selection.fileMask, events, messages)) << c.what;
        EXPECT_EQ(events.currentEvent.kind, evMessage) << c.what;
        EXPECT_EQ(events.currentEvent.code, ecCannotCreateFile) << c.what;
        // The failed name is kept with the messages, since the editor's own name is already empty
        // when the message is shown.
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
    // Renaming a new file over an old one asks for write permission on the folder, not on the
    // file, so the refusal has to come from a look at the file's own mode.
    dialogs->save();
    EXPECT_EQ(events.currentEvent.code, ecCannotCreateFile);
    EXPECT_EQ(read("KEEP.TRV"), old);
    EXPECT_TRUE(editor->modified);
    std::filesystem::permissions(dir / "KEEP.TRV", std::filesystem::perms::owner_all);

    // A write that fails half way (the file size limit stands in for a full disk).
    load({std::string(80, 'a'), std::string(80, 'b'), std::string(80, 'c')});
    editor->setModified(true);
    editor->fileName = inside("KEEP.TRV");
    // Cleared because the first half of the test left the same code in this slot.
    events.currentEvent = {};
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With the signal ignored, a write past the limit returns an error that the save can handle,
    // instead of ending the test program.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so the process may raise it again afterwards.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked after the limit is lifted, because the limit covers whatever
    // this process writes to files, a redirected test log included.
    const bool saved_ok = saveProgramFile(*editor, dialogs->selection.fileMask, events, messages);
    // The limit goes back before the signal handling; the other way round, a write in between
    // could raise SIGXFSZ under the old handler.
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
    // Without write permission on the folder, files in it can still be found and read, but no new
    // file can be created beside them.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    editor->fileName = inside("KEEP.TRV");
    dialogs->save();
    // Restored before the checks, so that the folder can be cleaned up even if one of them fails.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    EXPECT_EQ(events.currentEvent.code, ecCannotCreateFile);
    EXPECT_EQ(read("KEEP.TRV"), "OLD\r\n");
}

// --- quitting ---------------------------------------------------------------------

class QuitTest : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        // Created after the base SetUp, because the guard is given the editor, viewer and dialogs
        // that must exist by then.
        guardPtr = std::make_unique<ExitGuard>(events, *editor, *viewer, *dialogs, host);
    }
    // Asks to quit and returns the event as the guard left it: cmEndLoop means the program may
    // end, another code means it goes on.
    Event quit() {
        Event e{evCommand, cmQuit, 0, 0};
        guardPtr->confirmExit(e);
        return e;
    }
    // Passes one command through the guard while an exit is pending. evNothing in the result means
    // the command was used up; cmEndLoop means the exit goes ahead.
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
    // While the help lies over the dialog, the first Esc belongs to the help. Without that order,
    // closing the help would discard the text and quit.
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
    // Enter tries the name with the missing folder. The failed save turns the event into a message
    // and drops the pending exit, so the user has to ask to quit again.
    const Event e = send(cmEnter);
    EXPECT_EQ(e.kind, evMessage);
    EXPECT_EQ(e.code, ecCannotCreateFile);
    EXPECT_FALSE(guardPtr->exitPending());
    EXPECT_TRUE(editor->modified);
}

TEST_F(QuitTest, NothingToSaveQuitsAtOnce) {
    load({""});
    // The flag alone does not hold up the exit: a single empty line counts as nothing to save even
    // when marked as changed.
    editor->setModified(true);
    const Event e = quit();
    EXPECT_EQ(e.code, cmEndLoop);
    EXPECT_FALSE(dialogs->fileNameDialogOpen());

    load({"one line"});
    editor->setModified(true);
    EXPECT_NE(quit().code, cmEndLoop) << "one line is a text to save";
    EXPECT_TRUE(dialogs->fileNameDialogOpen());
}

// Closing the window twice (a double click on its close button) asks to quit
// twice; only Esc discards the text.
TEST_F(QuitTest, ASecondQuitRequestDoesNotDiscardTheText) {
    quit();
    for (int i = 0; i < 3; ++i) {
        // These requests arrive while the dialog is open. None of them may count as an Esc,
        // however often they are repeated.
        const Event again = send(cmQuit);
        EXPECT_NE(again.code, cmEndLoop);
        EXPECT_TRUE(dialogs->fileNameDialogOpen());
    }
    EXPECT_EQ(send(cmEscape).code, cmEndLoop);
}

}  // namespace
}  // namespace vetlan
