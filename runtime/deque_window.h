#pragma once
// The deque drawn on demand (F6 from the editor): a box across the middle of the
// screen with one small square per element, from the left end, carrying the Info
// of the element's node. It describes the deque at the moment it opened and is
// not redrawn while it is open; it saves the screen under it and puts it back.

#include <memory>
#include <string_view>
#include <vector>

#include "gfx/panel.h"

namespace vetlan {

class Deque;
class NodeHeap;
struct DequeElement;

class DequeWindow final : public Panel {
public:
    // Colour 1, grey, fills the window; the raised frame and the element boxes
    // are drawn in fixed colours.
    static constexpr std::string_view kColors{"\x07\x0F\x0F\x0F\x0F\x06\x04\x0F", 8};

    DequeWindow(WindowContext& context, const Deque& deque, const NodeHeap& heap);

    void draw() override;                     // 0
    void handleEvent(Event& event) override;  // 2

    // Where the window stands on the current screen.
    static Rect placeFor(const WindowContext& context);
    // The box of each element that fits in the window, from the left end.
    std::vector<Rect> elementBoxes() const;

    bool closeRequested = false;  // a closing key arrived

private:
    void drawElement(const Rect& box, const DequeElement& element);

    const Deque& deque_;
    const NodeHeap& heap_;
};

// What opening and closing the deque window needs of the windows around it.
class DequeWindowHost {
public:
    virtual ~DequeWindowHost() = default;
    virtual void setEditorCursorVisible(bool visible) = 0;
    // The program screen or the tree browsing holds the input; the editor's
    // cursor is not shown then and is left alone.
    virtual bool screenFocused() const = 0;
    virtual bool treeNavigationActive() const = 0;
};

// Makes the deque window when it opens and destroys it when it closes.
class DequeWindowOwner {
public:
    DequeWindowOwner(WindowContext& context, DequeWindowHost& host, const Deque& deque, const NodeHeap& heap);
    ~DequeWindowOwner();
    DequeWindowOwner(const DequeWindowOwner&) = delete;
    DequeWindowOwner& operator=(const DequeWindowOwner&) = delete;

    // The editor's command 55 (F6).
    void openDequeWindow();
    // Gives the open window an event; a closing key closes it.
    void handleEvent(Event& event);
    // Puts the screen back and frees the window.
    void closeDequeWindow();

    // The window holds the input.
    bool dequeWindowOpen() const { return window_ != nullptr; }
    const DequeWindow* window() const { return window_.get(); }

private:
    bool editorHoldsInput() const { return !host_.screenFocused() && !host_.treeNavigationActive(); }

    WindowContext& context_;
    DequeWindowHost& host_;
    const Deque& deque_;
    const NodeHeap& heap_;
    std::unique_ptr<DequeWindow> window_;
};

}  // namespace vetlan
