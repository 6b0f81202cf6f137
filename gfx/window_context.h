#pragma once
// What every window needs from the environment around it, handed down by
// reference: the screen with its drawing kit and measured fonts, the keyboard
// and mouse, the event slots and the memory budget.

namespace vetlan {

class DrawingKit;
class EventSlots;
class EventSource;
class GraphicsDevice;
class MemoryBudget;
struct GraphicsSetup;

// Topics a window can open the help at.
enum class HelpRequest {
    context,    // the topic of the window that holds the input
    syntax,     // the language
    lastTopic,  // where the help was left last time
    macros,     // the keyboard macros
    warnings,     // messages and warnings
    inputOutput,  // the program screen
    editor,        // the editor and its keys
    treeBrowsing,  // browsing the tree in the variables window
    readInput,     // typing a value for READ
    fileList,      // opening a program from the file list
    saving,        // saving under a name
    heapCheck,     // the heap check's findings
};

// The help viewer, as the windows see it; absent until the environment has one.
class HelpDesk {
public:
    virtual ~HelpDesk() = default;
    virtual void openHelp(HelpRequest request) = 0;
};

struct WindowContext {
    GraphicsDevice& device;
    DrawingKit& kit;
    const GraphicsSetup& setup;
    EventSource& input;
    EventSlots& events;
    MemoryBudget& memory;
    HelpDesk* help = nullptr;
};

// Hides the mouse pointer while a window draws.
class PointerHidden {
public:
    explicit PointerHidden(EventSource& input);
    ~PointerHidden();
    PointerHidden(const PointerHidden&) = delete;
    PointerHidden& operator=(const PointerHidden&) = delete;

private:
    EventSource& input_;
};

}  // namespace vetlan
