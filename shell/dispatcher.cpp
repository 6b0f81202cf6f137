// Application::dispatch: every event goes to exactly one receiver: the window
// that holds the input, else the editor. Then a posted message is shown and the
// next turn is told whether to wait for input.

#include <array>

#include "gfx/command.h"
#include "gfx/error_code.h"
#include "platform/graphics_device.h"
#include "platform/text_codec.h"
#include "shell/application.h"

#include "platform/termination_signals.h"

namespace vetlan {

bool Application::anyReceiverHoldsInput() const { return help_->helpOpen() || receiverBesideHelpHoldsInput(); }

// The help window asks this while it opens and closes, when its own flag may
// still be set.
bool Application::receiverBesideHelpHoldsInput() const {
    return boxes_->messageBoxOpen() || dialogs_->fileNameDialogOpen() || dialogs_->fileListOpen() ||
           screen_->screenFocused() || read_->inputActive() || variablesWindow_->treeNavigationActive() ||
           deque_->dequeWindowOpen();
}

// The receivers that can hold the input, in the order they are asked.
bool Application::routeToInputHolder(Event& event) {
    if (help_->helpOpen()) help_->handleEvent(event);
    else if (boxes_->messageBoxOpen()) boxes_->handleEvent(event);
    else if (dialogs_->fileNameDialogOpen()) dialogs_->handleFileNameDialogEvent(event);
    else if (dialogs_->fileListOpen()) dialogs_->handleFileListEvent(event);
    else if (screen_->screenFocused()) screen_->handleEvent(event);
    else if (read_->inputActive()) store_->variables.cell(read_->readVariable()).handleEvent(event);
    else if (variablesWindow_->treeNavigationActive()) variablesWindow_->handleEvent(event);
    else if (deque_->dequeWindowOpen()) deque_->handleEvent(event);
    else return false;
    return true;
}

void Application::dispatch(Event& event) {
    const bool wasRunning = interpreter_->runActive();
    if (event.kind == evCommand && exitGuard_->exitPending()) {
        // Quitting waits only for the windows that may still save the text.
        exitGuard_->routeWhileExiting(event);
    } else if (event.kind == evCommand) {
        // While a program runs, commands nobody holds the input for only turn the
        // engine: the key poll below takes the keys.
        if (!routeToInputHolder(event)) {
            if (interpreter_->runActive()) engineStep(event);
            else routeCommand(event);
        }
        if (event.kind == evCommand && event.code == cmQuit) exitGuard_->confirmExit(event);
    } else {
        engineStep(event);
    }
    if (event.kind == evMessage) showPostedMessage(event);
    interactive_ = !interpreter_->runActive() || anyReceiverHoldsInput();
    pollRunKeys();
    // A run that has failed is over for the timeline, though its end waits
    // until the error's box is closed.
    history_->afterTurn((interpreter_->runActive() && !interpreter_->errorFlag()) || interpreter_->codeActive(),
                        !interactive_ && !switches_.animation,
                        interpreter_->errorFlag() ? lastMessageCode_ : 0, editor_->textColumn);
    if (!interpreter_->runActive() && switches_.restoreAnimation) switches_.restoreAfterFastRun();
    // A run hides the editor's cursor while the execution line moves; once it is
    // over the student sees again where the cursor stands, as after a key.
    if (wasRunning && !interpreter_->runActive() && !anyReceiverHoldsInput()) editor_->showCursor();
}

// One instruction of the statement being executed, or the next statement
// compiled and started.
void Application::engineStep(Event& event) {
    if (interpreter_->codeActive()) interpreter_->executeStep();
    else if (interpreter_->runActive()) interpreter_->compileStep();
    else return;
    runOnUnwatched();
    event = events_.currentEvent;
}

// A batch run, a fast run and a run without animation show no move of the
// execution line, so the turn around each engine step has nothing to show
// until a frame is due: the run goes on, step after step, until the turn is
// needed. What the turn then does sees what a single step would have left. A
// turn still comes every few hundred steps, so whoever counts turns (a session
// bounded in turns) still sees a program that never ends.
void Application::runOnUnwatched() {
    constexpr int kStepsPerTurn = 256;
    if (interactive_ || (switches_.animation && !batch())) return;
    for (int steps = 1; steps < kStepsPerTurn && !turnNeeded(steps); ++steps) {
        if (interpreter_->codeActive()) interpreter_->executeStep();
        else if (interpreter_->runActive() && !interpreter_->errorFlag()) interpreter_->compileStep();
        else return;
    }
}

// The turn is needed for a posted message (only one may wait for the
// dispatcher), a READ, a signal, and in a batch run the step limit; in the
// environment also for a key, the end of a script and a frame that is due. The
// command that started the run stays the current event while it goes on: it
// is what turns the engine, and needs no turn of its own. The signals, the
// input and the clock are asked every few dozen steps only: a step takes well
// under a microsecond, and asking costs about as much as the step, while a key
// is still seen within a few dozen microseconds.
bool Application::turnNeeded(int steps) {
    constexpr int kStepsPerLook = 64;
    // A step posts the message or starts the READ: asked after every step.
    if (events_.currentEvent.kind == evMessage || read_->inputActive()) return true;
    const bool look = steps % kStepsPerLook == 0;
    if (look && TerminationSignals::pending()) return true;
    if (batch()) return commandLine_.maxSteps != 0 && interpreter_->instructionsExecuted() >= commandLine_.maxSteps;
    return look && inputNeedsTurn();
}

bool Application::inputNeedsTurn() {
    EventSource& input = platform_->events();
    return read_->stopRequested() || input.keyPressed() || (platform_->script() && input.ended()) ||
           platform_->presenter().frameDue();
}

// During a run every key is the key poll's: Enter changes nothing, Esc ends the
// run, any other key pauses it with the Stop notice until its box is closed.
void Application::pollRunKeys() {
    EventSource& input = platform_->events();
    if (!interpreter_->runActive() || read_->inputActive() || !(read_->stopRequested() || input.keyPressed())) return;
    std::uint8_t character = static_cast<std::uint8_t>(input.readKey() & 0xFF);
    read_->clearStopRequested();
    while (input.keyPressed()) character = static_cast<std::uint8_t>(input.readKey() & 0xFF);
    if (character == '\r') return;
    interactive_ = true;
    std::uint16_t notice = ecStop;
    if (character == 27) {
        interpreter_->breakRun();
        notice = ecBreak;
    }
    lastMessageCode_ = notice;
    settleDisplay();
    boxes_->showErrorMessage(notice, messages_->errorText(notice), !messages_->hasFileText(notice),
                             interpreter_->runActive());
}

// A command nobody holds the input for: the menu bar, a switch, the palette
// pulse, a macro, or the editor.
void Application::routeCommand(Event& event) {
    if (event.code == cmMenu) {
        editor_->hideCursor();
        menuBar_->handleEvent(event);
        menuBar_->openingPress.reset();
        editor_->showCursor();
        kit_->restoreDrawingState();
    } else if (isOptionCommand(event.code)) {
        if (event.code == cmPalettePulse) palettePulse();
        else switches_.toggleSwitch(event.code, *editor_, menuBar_->items());
        store_->warnings = switches_.warnings;
        events_.clearEvent(event);
    } else if (event.code == cmStepBack || event.code == cmStepForward || event.code == cmBackToStart) {
        moveThroughHistory(event.code);
        events_.clearEvent(event);
    } else if (event.code == cmMacro) {
        expandMacro(*macros_, *editor_, events_, event);
    } else {
        editor_->handleEvent(event);
    }
}

// The timeline's keys work while no run goes on: the statement a Break leaves
// running finishes first.
void Application::moveThroughHistory(std::uint16_t command) {
    if (interpreter_->codeActive()) return;
    RunHistory::Move move = RunHistory::Move::none;
    if (command == cmStepBack) move = history_->stepBack();
    else if (command == cmStepForward) move = history_->stepForward();
    else move = history_->backToStart();
    if (move == RunHistory::Move::olderDropped)
        boxes_->showWarning(true, "Более ранние шаги не сохранены: история заполнена."_cp);
}

void Application::showPostedMessage(const Event& event) {
    lastMessageCode_ = event.code;
    settleDisplay();
    boxes_->showErrorMessage(event.code, messages_->errorText(event.code), !messages_->hasFileText(event.code),
                             interpreter_->runActive());
    // Shown once: a message left behind would stop the execution line's advance.
    events_.currentEvent.kind = evNothing;
}

// The whole palette fades out and in until a mouse button or a key, then comes
// back exactly as it was.
void Application::palettePulse() {
    GraphicsDevice& device = platform_->graphics();
    EventSource& input = platform_->events();
    input.hideMouse();
    std::array<std::uint8_t, 768> saved, work;
    device.readDacBlock(0, 256, saved.data());
    work = saved;
    auto step = [&](int level, bool up) {
        for (std::size_t i = 0; i < 256; ++i) {
            for (std::size_t c = 0; c < 3; ++c) {
                // Each step takes at least 18 ms on a screen; nobody watches a headless fade.
                if (i % 50 == 0 && !platform_->headless()) platform_->delay(1);
                std::uint8_t& v = work[i * 3 + c];
                if (up && saved[i * 3 + c] > 63 - level) ++v;
                if (!up && v > 0) --v;
            }
        }
        device.setDacBlock(0, 256, work.data());
        input.pump();
    };
    auto fadeOut = [&] { for (int level = 63; level >= 0; --level) step(level, false); };
    auto fadeIn = [&] { for (int level = 0; level <= 63; ++level) step(level, true); };
    fadeOut();
    for (;;) {
        Event mouse;
        input.pumpAtRest();
        input.getMouseEvent(mouse);
        fadeIn();
        fadeOut();
        if (((mouse.kind & evMouse) != 0 && mouse.kind != evMouseMove) || input.keyPressed() || input.ended()) break;
    }
    fadeIn();
    device.setDacBlock(0, 256, saved.data());
    Event key;
    while (input.getKeyEvent(key)) {}
    input.showMouse();
}

}  // namespace vetlan
