/*
 * Sets up the windows and the store in an order that their links require, and lets tests send keys
 * to the variables window. The base SetUp needs the windows early, so makeWindows builds them
 * without a store, and connectStore joins the two afterwards. A key goes from browse to
 * handleEvent; what the window asks of its surroundings lands in the shared host, and the event
 * comes back for inspection.
 */
#pragma once
// The store inside the real variables and stack windows over the desktop, with
// the message boxes, the READ input and the deque window, and one stand-in for
// the environment around them that records what the windows asked of it.

#include <memory>
#include <vector>

#include "gfx/desktop.h"
#include "runtime/deque_window.h"
#include "runtime/message_box.h"
#include "runtime/read_input.h"
#include "runtime/stack_window.h"
#include "runtime/variables_window.h"
#include "store_fixture.h"

namespace vetlan {

class StandInHost : public VariablesWindowHost,
                    public DequeWindowHost,
                    public ReadInputHost,
                    public MessageBoxHost,
                    public HelpDesk {
public:
    void setEditorCursorVisible(bool visible) override { editorCursorVisible = visible; }
    bool screenFocused() const override { return focused; }
    // Passes the question on to the real window; until SetUp has filled in the pointer the answer
    // is false.
    bool treeNavigationActive() const override { return variablesWindow && variablesWindow->treeNavigationActive(); }
    void showDeclarations() override { ++declarations; }
    // Records the code and leaves the event as it is, so an evNothing seen by a test after a
    // forwarded key was not set here.
    void forwardToEditor(Event& event) override { forwarded.push_back(event.code); }
    bool helpOpen() const override { return false; }
    void editorLineHome() override {}
    void showReadCursor() override {
        if (readInput) readInput->showReadCursor();
    }
    void openHelp(HelpRequest request) override { helpRequests.push_back(request); }

    VariablesWindow* variablesWindow = nullptr;
    ReadInput* readInput = nullptr;
    bool editorCursorVisible = true;
    bool focused = false;
    int declarations = 0;
    std::vector<std::uint16_t> forwarded;
    std::vector<HelpRequest> helpRequests;
};

class ViewsFixture : public StoreFixture {
protected:
    void SetUp() override {
        // Set before the base SetUp, so that whatever is built there already finds the help desk
        // in the context.
        context.help = &host;
        StoreFixture::SetUp();
        variablesWindow->connectStore(*store);
        boxes = std::make_unique<MessageBoxes>(context, host);
        readInput = std::make_unique<ReadInput>(context, host, store->variables, *boxes);
        dequeWindows = std::make_unique<DequeWindowOwner>(context, host, store->deque, store->heap);
        host.variablesWindow = variablesWindow;
        host.readInput = readInput.get();
    }

    void makeWindows() override {
        drawDesktop(kit);
        auto made = std::make_unique<VariablesWindow>(context, host, layout.variables);
        // The typed pointer is taken before ownership moves to window; it does not own the object.
        variablesWindow = made.get();
        window = std::move(made);
        window->draw();
        stackWindow = std::make_unique<StackWindow>(context, layout.stack);
        stackWindow->draw();
    }

    static Event command(std::uint16_t code, char ch = 0) {
        // The step through uint8_t keeps characters above 127 positive: where char is signed,
        // '\xE9' arrives as 233 and not as -23.
        return Event{evCommand, code, static_cast<std::int16_t>(static_cast<std::uint8_t>(ch)), 0};
    }
    // A key while browsing, as the dispatcher hands it over.
    Event browse(std::uint16_t code, char ch = 0) {
        Event e = command(code, ch);
        variablesWindow->handleEvent(e);
        return e;
    }

    StandInHost host;
    VariablesWindow* variablesWindow = nullptr;
    std::unique_ptr<StackWindow> stackWindow;
    std::unique_ptr<MessageBoxes> boxes;
    // Uses the message boxes, so it is declared after them and destroyed before them.
    std::unique_ptr<ReadInput> readInput;
    std::unique_ptr<DequeWindowOwner> dequeWindows;
};

}  // namespace vetlan
