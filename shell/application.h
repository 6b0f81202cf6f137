#pragma once
// The one Application: it owns every long-lived object of the environment (the
// platform, the screen set-up, the message table, the windows) and the routing
// flags, runs the main loop and routes each event to exactly one receiver. It is
// also the host every window asks for what lies outside itself.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "editor/editor_window.h"
#include "editor/program_file.h"
#include "engine/message_table.h"
#include "gfx/drawing_kit.h"
#include "gfx/event_slots.h"
#include "gfx/graphics_startup.h"
#include "gfx/screen_layout.h"
#include "gfx/window_context.h"
#include "platform/platform.h"
#include "platform/scripted_event_source.h"
#include "runtime/deque_window.h"
#include "runtime/message_box.h"
#include "runtime/read_input.h"
#include "runtime/stack_window.h"
#include "runtime/variables_window.h"
#include "runtime/program_screen.h"
#include "engine/interpreter.h"
#include "engine/read_port.h"
#include "runtime/runtime_store.h"
#include "shell/command_line.h"
#include "shell/dialog_host.h"
#include "shell/exit_guard.h"
#include "shell/file_dialogs.h"
#include "shell/help_text.h"
#include "shell/help_viewer.h"
#include "shell/macro_table.h"
#include "shell/menu_bar.h"
#include "shell/editor_program_text.h"
#include "shell/option_switches.h"
#include "shell/run_history.h"
#include "shell/screen_output.h"
#include "shell/start_folder.h"
#include "shell/store_adapter.h"
#include "shell/trace_writer.h"

namespace vetlan {

class Application final : public EditorHost,
                          public MessageBoxHost,
                          public ProgramScreenHost,
                          public DialogHost,
                          public VariablesWindowHost,
                          public DequeWindowHost,
                          public ReadInputHost,
                          public ReadPort,
                          public ScriptHost {
public:
    explicit Application(CommandLine commandLine);
    ~Application() override;

    // Start-up in its order; false with the exit code when the environment cannot
    // start (graphics: one line on standard output and code 1; a script that
    // cannot be read: code 2).
    bool init(int& exitCode);
    // The main loop, until dispatch ends it.
    void run();
    void done();

    // --- Ends the student did not ask for ------------------------------------------
    // The signal that ended the main loop, or 0.
    int terminationSignal() const;
    // Writes unsaved text to its rescue copy and names the copy on standard
    // error; what every unexpected end does before the process goes.
    void rescueUnsavedText();

    // --- The main loop's parts ----------------------------------------------------
    void waitCommand(Event& event);
    void dispatch(Event& event);
    void palettePulse();

    // --- EditorHost ------------------------------------------------------------------
    bool programRunning() const override { return interpreter_ && interpreter_->runActive(); }
    bool animationOn() const override { return switches_.animation; }
    bool inputHeldElsewhere() const override;
    void resetStoreAndSession() override;
    void startLine(int from, int to) override;
    void beginFastRun() override;
    void openDequeWindow() override;
    void showHeapCheck() override;
    void focusProgramScreen() override;
    void enterTreeNavigation() override;
    void openFileList() override;
    void openFileNameDialog(bool saveAs) override;
    void showWarning(std::string_view text) override;
    void showMessage(std::string_view caption, std::string_view text, int dy) override;

    // --- MessageBoxHost, ProgramScreenHost ----------------------------------------
    void setEditorCursorVisible(bool visible) override;
    bool screenFocused() const override;
    void editorLineHome() override;
    void showReadCursor() override;
    bool treeNavigationActive() const override;
    void showDeclarations() override;
    void forwardToEditor(Event& event) override;

    // --- DialogHost ------------------------------------------------------------------
    bool editorHoldsInput() const override { return !receiverBesideHelpHoldsInput(); }
    bool screenOrTreeFocused() const override;
    bool helpOpen() const override { return help_ && help_->helpOpen(); }
    void resetAfterLoad() override;
    void programSaved(std::string_view fileName) override;

    // --- ReadPort ----------------------------------------------------------------------
    void startRead(int cell) override;
    bool echoPending() const override;
    int readVariable() const override;
    bool readWaiting() const override;
    void clearEchoPending() override;

    // --- ScriptHost ------------------------------------------------------------------
    bool writeState(const std::string& path) override;

    // --- Batch runs (--run) ---------------------------------------------------------
    // How a batch run ended: the first error shown, with the place of the cursor.
    struct BatchOutcome {
        std::uint16_t errorCode = 0;  // 0: the run ended without an error
        std::string errorText;        // code page 866
        int line = 0;
        int column = 0;
        bool stepLimitReached = false;  // the run was stopped by --max-steps
    };
    bool batch() const { return !commandLine_.runFile.empty(); }
    const CommandLine& commandLineOptions() const { return commandLine_; }
    const BatchOutcome& batchOutcome() const { return batchOutcome_; }
    // The program screen's lines, for standard output.
    std::vector<std::string> screenLines() const;

    // For tests and the state dump.
    Platform& platform() { return *platform_; }
    EditorWindow& editor() { return *editor_; }
    ProgramScreen& programScreen() { return *screen_; }
    MessageBoxes& messageBoxes() { return *boxes_; }
    EventSlots& events() { return events_; }
    const WindowLayout& layout() const { return layout_; }
    bool exitPending() const { return exitGuard_ && exitGuard_->exitPending(); }
    RuntimeStore& store() { return *store_; }
    OptionSwitches& switches() { return switches_; }
    MenuBar& menuBar() { return *menuBar_; }
    const FileDialogs& fileDialogs() const { return *dialogs_; }
    const HelpViewer& helpViewer() const { return *help_; }
    const EventSource& input() const { return platform_->events(); }
    // Called after every dispatched command, so a long session can be checked
    // turn by turn (the soak test); it returns false to end the session there,
    // which is how a driver bounds a program that loops within one line and
    // so never meets the Looping limit. Empty: nobody watches.
    void setTurnObserver(std::function<bool()> observer) { turnObserver_ = std::move(observer); }
    RunHistory& history() { return *history_; }

private:
    void enterStartFolder();
    void openWorkspace();
    LoadResult loadCommandLineProgram();
    void reportStartLoad(LoadResult result);
    void refreshStatus();
    void settleDisplay();
    void paintHeldCells();
    void drawActivityIndicator(char mark);
    bool anyReceiverHoldsInput() const;
    bool receiverBesideHelpHoldsInput() const;
    bool pressOpensMenu(const Event& e) const;
    bool routeToInputHolder(Event& event);
    void routeCommand(Event& event);
    void showPostedMessage(const Event& event);
    void engineStep(Event& event);
    // A batch run's stand-in for the keyboard: the next input line for READ, or
    // the end of the loop once the run is over.
    void batchInput(Event& event);
    void recordBatchError(std::uint16_t code);
    void reportRefusedInput(std::uint16_t code);
    bool nextTypeableLine(CellType type, std::string& text);
    // True, with the place recorded, once a batch run has executed its limit.
    bool batchStepLimitReached();
    // A run nobody follows move by move goes on within one turn while nothing
    // needs the turn around its steps.
    void runOnUnwatched();
    bool turnNeeded(int steps);
    bool inputNeedsTurn();
    void pollRunKeys();
    void showReplay(bool quiet);
    void paceAnimation();
    void moveThroughHistory(std::uint16_t command);
    bool openTrace(int& exitCode);

    CommandLine commandLine_;
    std::unique_ptr<Platform> platform_;
    GraphicsSetup setup_;
    WindowLayout layout_;
    EventSlots events_;
    std::unique_ptr<MessageTable> messages_;
    std::unique_ptr<DrawingKit> kit_;
    std::unique_ptr<WindowContext> context_;
    std::unique_ptr<MessageBoxes> boxes_;
    std::unique_ptr<MacroTable> macros_;
    std::unique_ptr<HelpText> helpText_;
    std::unique_ptr<HelpViewer> help_;
    std::unique_ptr<MenuBar> menuBar_;
    OptionSwitches switches_;
    std::unique_ptr<VariablesWindow> variablesWindow_;
    std::unique_ptr<StackWindow> stackWindow_;
    std::unique_ptr<RuntimeStore> store_;
    std::unique_ptr<ProgramScreen> screen_;
    std::unique_ptr<ReadInput> read_;
    std::unique_ptr<DequeWindowOwner> deque_;
    std::unique_ptr<EditorWindow> editor_;
    std::unique_ptr<FileDialogs> dialogs_;
    std::unique_ptr<ExitGuard> exitGuard_;
    std::unique_ptr<StoreAdapter> storePort_;
    std::unique_ptr<EditorProgramText> programText_;
    std::unique_ptr<ScreenOutput> output_;
    std::unique_ptr<Interpreter> interpreter_;
    std::unique_ptr<RunHistory> history_;
    bool replayAnimation_ = true;  // the animation switch while a stretch runs again
    std::unique_ptr<TraceWriter> trace_;

    bool interactive_ = true;    // the next turn waits for input
    int shownExecutionLine_ = 0; // the line an animated run last showed
    BatchOutcome batchOutcome_;
    std::uint16_t lastMessageCode_ = 0;  // the message a box shows now
    std::string startDirectory_;
    StartFolder startFolder_ = StartFolder::ofUser();
    std::int32_t shownFreeMemory_ = -1;  // the figure last written to the status band
    char shownIndicator_ = 0;
    std::string shownStep_;              // the timeline's field of the status band
    std::function<bool()> turnObserver_;
    bool rescued_ = false;  // the rescue copy was written (or tried) already
};

}  // namespace vetlan
