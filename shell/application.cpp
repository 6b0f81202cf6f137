// Application: start-up, the main loop with its status refreshes and activity
// indicator, waiting for a command, shutdown, and the host services the windows
// ask for. Routing is in dispatcher.cpp, the state dump in state_dump.cpp.

#include "shell/application.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "editor/program_file.h"
#include "gfx/command.h"
#include "gfx/desktop.h"
#include "platform/file_system.h"
#include "platform/termination_signals.h"
#include "platform/text_codec.h"
#include "runtime/heap_check.h"
#include "shell/input_translation.h"
#include "shell/menu_bar_builder.h"
#include "shell/rescue_copy.h"

namespace vetlan {

namespace {

// The status band's free-memory field and the activity mark.
constexpr int kMemoryField = 12, kMemoryWidth = 56;
constexpr int kIndicatorField = 230;
// The timeline's place while stepped back: the free field right of the last
// groove (x 262..265), which it must leave as it found it.
constexpr int kStepField = 268, kStepWidth = 160;

std::string freeMemoryText(std::int32_t bytes) {
    char text[16];
    std::snprintf(text, sizeof text, "%3d.%03d", static_cast<int>(bytes / 1000), static_cast<int>(bytes % 1000));
    return text;
}

}  // namespace

Application::Application(CommandLine commandLine) : commandLine_(std::move(commandLine)) {}

Application::~Application() {
    TerminationSignals::clearLastChance();
    if (platform_) platform_->presenter().setBeforeFrame({});
}

namespace {

// The path of a data file as the system names it; empty when there is none.
std::string dataFilePath(std::string_view name) {
    const std::string found = findDataFile(name);
    return found.empty() ? std::string() : systemPath(found);
}

}  // namespace

bool Application::init(int& exitCode) {
    startDirectory_ = currentDirectory();
    if (commandLine_.home) enterStartFolder();

    PlatformOptions options;
    options.headless = commandLine_.headless || batch();
    options.scale = commandLine_.scale;
    options.scriptPath = batch() ? std::string() : commandLine_.scriptPath;
    options.withoutDisplay = "--headless with --script=FILE, or --run FILE,";
    options.catchTermination = !batch();
    // A batch run's screen is never shown, written to a picture or read back.
    options.pixels = batch() ? Pixels::unseen : Pixels::kept;
    std::string error;
    platform_ = Platform::create(options, error);
    if (!platform_) {
        std::fprintf(stderr, "trov: %s\n", error.c_str());
        exitCode = 2;
        return false;
    }
    if (ScriptedEventSource* script = platform_->script()) script->setHost(this);

    // The message, macro and help files, in this order, before the screen opens.
    MemoryBudget& memory = platform_->memory();
    messages_ = std::make_unique<MessageTable>(memory);
    messages_->loadMessageFile(dataFilePath("TROV.ERR"));
    macros_ = std::make_unique<MacroTable>(memory);
    macros_->loadMacroFile(findDataFile("TROV.ALT"));
    helpText_ = std::make_unique<HelpText>(memory, batch() ? HelpKeeping::chargeOnly : HelpKeeping::lines);
    loadHelpFile(*helpText_, findDataFile("TROV.HLP"), *macros_);

    // A FIFO, a device or a terminal would read as an empty program, or never end.
    if (batch() && !isRegularFile(commandLine_.runFile)) {
        std::fprintf(stderr, "trov: cannot read %s\n", commandLine_.runFile.c_str());
        exitCode = 2;
        return false;
    }

    GraphicsDevice& device = platform_->graphics();
    setup_.videoModeSwitch = commandLine_.videoModeSwitch;
    std::optional<std::string> failure = initGraphics(device, setup_.videoModeSwitch);
    if (!failure) failure = computeLayout(device, setup_, layout_);
    if (failure) {
        std::printf("%s\n", failure->c_str());
        std::fflush(stdout);
        exitCode = 1;
        return false;
    }
    kit_ = std::make_unique<DrawingKit>(device, setup_.titleMetrics);
    context_ = std::make_unique<WindowContext>(
        WindowContext{device, *kit_, setup_, platform_->events(), events_, platform_->memory()});
    boxes_ = std::make_unique<MessageBoxes>(*context_, *this);
    help_ = std::make_unique<HelpViewer>(*context_, *this, layout_.help, *helpText_);
    context_->help = help_.get();
    menuBar_ = buildMenuBar(*context_);
    openWorkspace();
    // From here on there is a text to lose: whatever ends the process keeps it.
    if (!batch())
        TerminationSignals::setLastChance([](void* app) { static_cast<Application*>(app)->rescueUnsavedText(); }, this);
    if (batch()) {
        if (editor_->count() <= 1 && editor_->currentText().empty()) {
            std::uint8_t attr = 0;
            if (getFileAttributes(editor_->fileName, attr) != deOk || (attr & faDirectory)) {
                std::fprintf(stderr, "trov: cannot read %s\n", commandLine_.runFile.c_str());
                exitCode = 2;
                return false;
            }
        }
        if (!openTrace(exitCode)) return false;
        // A batch run is the fast run of the first line, with nobody watching.
        switches_.animation = false;
        events_.postPending(evCommand, cmRun);
    }
    return true;
}

// A start from the desktop menu: the folder the student last saved in, else the
// home folder, is the current one, and the file list starts there unless the
// command line named a file or folder of its own. The start directory stays the
// one to return to at the end.
void Application::enterStartFolder() {
    const std::filesystem::path folder = startFolder_.choose();
    if (folder.empty()) return;
    std::error_code ec;
    std::filesystem::current_path(folder, ec);
    if (!ec && commandLine_.fileArgument.empty()) commandLine_.fileMask = buildStartupMask({});
}

// The desktop, the runtime windows, the editor with the program of the command
// line, and finally the mouse pointer.
void Application::openWorkspace() {
    kit_->restoreDrawingState();
    drawDesktop(*kit_);
    variablesWindow_ = std::make_unique<VariablesWindow>(*context_, *this, layout_.variables);
    variablesWindow_->draw();
    stackWindow_ = std::make_unique<StackWindow>(*context_, layout_.stack);
    stackWindow_->draw();
    store_ = std::make_unique<RuntimeStore>(*context_, *variablesWindow_, layout_.stack);
    store_->warnings = switches_.warnings;
    platform_->presenter().setBeforeFrame([this] { paintHeldCells(); });
    variablesWindow_->connectStore(*store_);
    deque_ = std::make_unique<DequeWindowOwner>(*context_, *this, store_->deque, store_->heap);
    screen_ = std::make_unique<ProgramScreen>(*context_, *this, layout_.screen);
    read_ = std::make_unique<ReadInput>(*context_, *this, store_->variables, *boxes_);
    screen_->draw();

    ColorScheme scheme;
    if (const std::string colours = findDataFile("TROV.COL"); !colours.empty()) loadColorFile(scheme, colours);
    editor_ = std::make_unique<EditorWindow>(*context_, *this, layout_.editor, scheme);
    const LoadResult loaded = loadCommandLineProgram();
    editor_->draw();
    editor_->showFileName(editor_->fileName);
    editor_->showCursor();
    storePort_ = std::make_unique<StoreAdapter>(*store_);
    storePort_->treeLaidOutAnew = [this] { variablesWindow_->cursorHome(); };
    programText_ = std::make_unique<EditorProgramText>(*editor_);
    output_ = std::make_unique<ScreenOutput>(*screen_);
    interpreter_ = std::make_unique<Interpreter>(*programText_, *storePort_, events_, *storePort_, *output_, *this,
                                                 platform_->random());
    history_ = std::make_unique<RunHistory>(*interpreter_, *store_, *storePort_, *editor_, *screen_, *output_,
                                            platform_->random());
    history_->setProgramText(*programText_);
    history_->setReplayDisplay([this](bool quiet) { showReplay(quiet); });
    // A batch run keeps a history only to write its trace.
    if (batch()) history_->setRecording(!commandLine_.tracePath.empty());
    dialogs_ = std::make_unique<FileDialogs>(*context_, *this, layout_, *editor_, *messages_);
    dialogs_->selection.fileMask = commandLine_.fileMask;
    exitGuard_ = std::make_unique<ExitGuard>(events_, *editor_, *help_, *dialogs_, *this);
    menuBar_->draw();
    if (!batch()) reportStartLoad(loaded);
    platform_->events().showMouse();
}

// The program the command line names: the exact file when one is spelt so,
// else the file its name matches without regard to case.
LoadResult Application::loadCommandLineProgram() {
    const std::string& given = batch() ? commandLine_.runFile : commandLine_.fileOnDisk;
    if (given.empty()) return LoadResult::notOpened;
    const std::string shown = batch() ? utf8ToCp866(given) : commandLine_.fileArgument;
    return loadProgram(*editor_, shown, entryExists(given) ? given : std::string());
}

// A load that lost something, a file that is none, and a rescue copy newer than
// the program are told at once; the rescue copy is not loaded over the file.
void Application::reportStartLoad(LoadResult result) {
    if (result == LoadResult::cut) boxes_->showWarning(true, lossWarning(editor_->origin.losses));
    else if (result == LoadResult::notRegular) boxes_->showWarning(true, notRegularWarning());
    if (commandLine_.fileOnDisk.empty() || result == LoadResult::cut) return;
    const std::string rescue = newerRescueCopy(*editor_, dialogs_->selection.fileMask);
    if (!rescue.empty())
        boxes_->showWarning(true, std::string("Есть спасенная копия новее файла:\r"_cp) + utf8ToCp866(rescue));
}

void Application::run() {
    Event event;
    for (;;) {
        if (TerminationSignals::pending()) return;
        store_->cellPaints.setHolding(!interactive_ && !switches_.animation);
        refreshStatus();
        if (interactive_) {
            drawActivityIndicator(editor_->cursorVisible ? '#' : '^');
            if (!events_.takePending(event)) waitCommand(event);
            drawActivityIndicator('.');
        } else {
            // The waiting mark would be covered before anybody could see it:
            // nothing is shown or written out between the two.
            drawActivityIndicator('@');
        }
        // The end of the input is no command a window may take: an open dialog
        // would keep the loop waiting for a person who will not come.
        if (event.kind == evCommand && event.code == cmEndLoop) return;
        dispatch(event);
        if (turnObserver_ && !turnObserver_()) return;
        if (event.kind == evCommand && event.code == cmEndLoop) return;
        if (batch() && batchStepLimitReached()) return;
        if (!interactive_) {
            // A script that is over can press no Esc: the run ends as if it had.
            if (!batch() && platform_->script() && platform_->events().ended()) return;
            paceAnimation();
        }
    }
}

// A stretch of a run that the timeline runs again is shown as a fast run:
// nothing is repainted on the way, and the step it arrives at redraws what it
// restores.
void Application::showReplay(bool quiet) {
    if (quiet) {
        replayAnimation_ = switches_.animation;
        switches_.animation = false;
        store_->cellPaints.setHolding(true);
        return;
    }
    switches_.animation = replayAnimation_;
    store_->cellPaints.setHolding(!interactive_ && !switches_.animation);
}

// An animated run shows each move of the execution line for a moment, so a
// student can follow it; the fast run and runs without animation never wait.
void Application::paceAnimation() {
    const int line = editor_->execution.executionLineNumber;
    if (line == shownExecutionLine_) return;
    shownExecutionLine_ = line;
    if (!switches_.animation || commandLine_.paceMs <= 0) return;
    platform_->presenter().present(platform_->graphics());
    platform_->delay(commandLine_.paceMs);
}

// A run without animation moves the cursor at every line and may take and give
// back nodes and memory at every turn: the status band and the counters are
// shown once a frame then, and when the environment stops to wait.
void Application::refreshStatus() {
    if (!interactive_ && !switches_.animation && !platform_->presenter().frameDue()) return;
    const std::int32_t freeBytes = platform_->memory().freeTotal();
    if (freeBytes != shownFreeMemory_) {
        kit_->drawStatusField(kMemoryField, kMemoryWidth, freeMemoryText(freeBytes));
        shownFreeMemory_ = freeBytes;
    }
    settleDisplay();
    editor_->updateStatus();
    if (!history_->steppedBack() && shownStep_.empty()) return;
    const std::string step = history_->statusText();
    if (step != shownStep_) {
        kit_->drawStatusField(kStepField, kStepWidth, step);
        shownStep_ = step;
    }
}

// What a run without animation has held back: the counters, the insides of
// the cells (variables and stack) and the editor's repaint. Drawn before
// anything is shown over them and whenever the environment stops to wait, so
// the screen is then as if nothing was held back.
void Application::settleDisplay() {
    variablesWindow_->updateCounters();
    store_->cellPaints.paintOwed();
    editor_->drawOwed();
}

// A window shows a frame whenever one is due, between two steps of a run,
// maybe in the middle of the editor's drawing: the cells are shown as painted
// at once, and the drawing goes on in the state it had.
void Application::paintHeldCells() {
    GraphicsDevice& device = platform_->graphics();
    const int colour = device.getColor();
    const WriteMode mode = device.getWriteMode();
    const FillSettings fill = device.getFillSettings();
    const TextSettings text = device.getTextSettings();
    const ClipArea clip = device.clipArea();
    device.clearClipArea();
    device.setWriteMode(WriteMode::copy);
    store_->cellPaints.paintOwed();
    device.setClipArea(clip.x1, clip.y1, clip.x2, clip.y2);
    device.setTextStyle(text.font, text.size);
    device.setFillSettings(fill);
    device.setWriteMode(mode);
    device.setColor(colour);
}

void Application::drawActivityIndicator(char mark) {
    if (mark == shownIndicator_) return;
    GraphicsDevice& device = platform_->graphics();
    const int y = kit_->statusRow();
    kit_->fillRect(kIndicatorField, y, kIndicatorField + 7, y + 8, colorStatusFill);
    device.setColor(colorShadow);
    device.setTextStyle(kDefaultFont, 1);
    device.outTextXY(kIndicatorField, y, std::string_view(&mark, 1));
    kit_->restoreDrawingState();
    shownIndicator_ = mark;
}

// Waits, using no CPU, until a key or a double click has become a command. When
// a script drives the environment and is over, the environment ends.
void Application::waitCommand(Event& event) {
    EventSource& input = platform_->events();
    platform_->presenter().showUnsavedWork(editor_->modified && editor_->count() > 1);
    input.showMouse();
    Event& current = events_.currentEvent;
    do {
        if (batch()) {
            batchInput(current);
            if (current.kind == evCommand) break;
        }
        if (input.ended()) {
            current = Event{evCommand, cmEndLoop, 0, 0};
            break;
        }
        input.waitForInput();
        if (input.getMouseEvent(current)) {
            mouseToCommand(events_, input.mouseState().x, input.mouseState().y);
            if (pressOpensMenu(current)) {
                menuBar_->openingPress = current;
                events_.setEvent(evCommand, cmMenu);
            }
        } else if (input.getKeyEvent(current)) {
            keyToCommand(events_, input.altHeld());
        }
    } while (current.kind != evCommand);
    input.hideMouse();
    event = current;
}

// A press on the menu bar opens the menu where F10 would: when no window holds
// the input and no program runs.
bool Application::pressOpensMenu(const Event& e) const {
    return e.kind == evMouseDown && (e.code & kLeftButton) != 0 && menuBar_->contains(e.x, e.y) &&
           !interpreter_->runActive() && !anyReceiverHoldsInput() && !exitGuard_->exitPending();
}

int Application::terminationSignal() const { return batch() ? 0 : TerminationSignals::pending(); }

void Application::rescueUnsavedText() {
    if (rescued_ || !editor_ || !dialogs_) return;
    rescued_ = true;
    bool failed = false;
    const std::string path = writeRescueCopy(*editor_, dialogs_->selection.fileMask, failed);
    if (path.empty()) return;
    if (failed) std::fprintf(stderr, "trov: cannot write the rescue copy %s\n", path.c_str());
    else std::fprintf(stderr, "trov: unsaved text written to %s\n", path.c_str());
    std::fflush(stderr);
}

void Application::done() {
    TerminationSignals::clearLastChance();
    if (help_) help_->close();
    if (boxes_) {
        // A READ still waiting would bring its prompt back as the box closes.
        boxes_->endReadPrompt();
        boxes_->closeMessageBox();
    }
    if (dialogs_) dialogs_->closeAll();
    if (deque_) deque_->closeDequeWindow();
    if (menuBar_) menuBar_->cache().clear();
    if (editor_) editor_->done();
    if (variablesWindow_) variablesWindow_->done();
    if (helpText_) freeHelpText(*helpText_);
    if (macros_) macros_->freeMacros();
    if (messages_) messages_->freeMessageFile();
    if (platform_) platform_->graphics().closeGraph();
    setCurrentDirectory(startDirectory_);
}

// --- Host services ------------------------------------------------------------------

bool Application::screenFocused() const { return screen_ && screen_->screenFocused(); }

bool Application::inputHeldElsewhere() const { return anyReceiverHoldsInput(); }

void Application::setEditorCursorVisible(bool visible) {
    if (!editor_) return;
    if (visible) editor_->showCursor();
    else editor_->hideCursor();
}

void Application::editorLineHome() { editor_->lineHome(); }

void Application::showDeclarations() { boxes_->showDeclarations(); }

void Application::forwardToEditor(Event& event) { editor_->handleEvent(event); }

void Application::resetStoreAndSession() {
    store_->resetStore();
    screen_->clearScreen();
    interpreter_->resetSession();
    interpreter_->clearLineCounters();
    if (history_) history_->clear();
}

void Application::resetAfterLoad() { resetStoreAndSession(); }

// Sessions with a window remember where the student saves, and so do those
// started from the menu; other headless ones (tests, batch runs) leave the
// memory alone.
void Application::programSaved(std::string_view fileName) {
    if (commandLine_.home || !commandLine_.headless) startFolder_.rememberFolderOf(systemPath(fileName));
}

bool Application::screenOrTreeFocused() const { return screenFocused() || treeNavigationActive(); }

void Application::startLine(int from, int to) {
    interpreter_->startLine(static_cast<std::int16_t>(from), static_cast<std::int16_t>(to));
}

// --- READ -----------------------------------------------------------------------------

bool Application::readWaiting() const { return read_->inputActive(); }

void Application::startRead(int cell) {
    settleDisplay();
    history_->readStarted();
    read_->startRead(cell);
}

bool Application::echoPending() const { return read_->echoPending(); }

int Application::readVariable() const { return read_->readVariable(); }

void Application::clearEchoPending() { read_->takeEcho(); }

void Application::beginFastRun() { switches_.beginFastRun(); }

void Application::openDequeWindow() { deque_->openDequeWindow(); }

void Application::showHeapCheck() { boxes_->showHeapCheck(HeapCheck(*store_).boxText()); }

void Application::focusProgramScreen() { screen_->setScreenFocus(true); }

void Application::enterTreeNavigation() { variablesWindow_->enterNavigation(); }

bool Application::treeNavigationActive() const {
    return variablesWindow_ && variablesWindow_->treeNavigationActive();
}

void Application::showReadCursor() { read_->showReadCursor(); }

void Application::openFileList() { dialogs_->open(); }

void Application::openFileNameDialog(bool saveAs) {
    if (saveAs) dialogs_->saveAs();
    else dialogs_->save();
}

void Application::showWarning(std::string_view text) { boxes_->showWarning(true, text); }

void Application::showMessage(std::string_view caption, std::string_view text, int dy) {
    boxes_->showMessageBox(true, caption, text, kWarningColors, dy);
}

}  // namespace vetlan
