#include "runtime/deque_window.h"

#include <string>

#include "gfx/command.h"
#include "gfx/drawing_kit.h"
#include "gfx/event_slots.h"
#include "gfx/graphics_startup.h"
#include "platform/graphics_device.h"
#include "platform/text_codec.h"
#include "runtime/deque.h"
#include "runtime/node.h"
#include "runtime/node_heap.h"

namespace vetlan {

namespace {

constexpr int kWindowHeight = 100;
constexpr int kWindowMargin = 50;  // on either side of the screen
constexpr int kBoxSize = 12;
constexpr int kBoxStep = 14;       // across: the box and a gap of 2
constexpr int kRowStep = 15;       // down
constexpr int kFirstBoxX = 5;      // from the window's corner
constexpr int kFirstBoxY = 30;

constexpr int kBoxLightEdge = 10;
constexpr int kBoxDarkEdge = 8;
constexpr int kShownFill = 9;      // a node in use with its Info
constexpr int kPlainFill = 2;      // a disposed node, nil, or no Info yet
constexpr int kInfoText = 15;

// Commands that close the window: quit, reset, Esc, Enter, back to the program
// and F6 itself.
bool closesWindow(std::uint16_t command) {
    switch (command) {
        case cmQuit: case cmReset: case cmEscape: case cmEnter: case cmBackToProgram: case cmDeque: return true;
        default: return false;
    }
}

std::string titleFor(const Deque& deque) {
    return std::string("Дек (количество элементов "_cp) + std::to_string(deque.count) + ")";
}

}  // namespace

DequeWindow::DequeWindow(WindowContext& context, const Deque& deque, const NodeHeap& heap)
    : Panel(context, true, true, 0, placeFor(context), titleFor(deque), kColors), deque_(deque), heap_(heap) {
    raisedFrame = true;
    windowStyle = false;
}

Rect DequeWindow::placeFor(const WindowContext& context) {
    const int maxX = context.device.getMaxX(), maxY = context.device.getMaxY();
    return {kWindowMargin, (maxY - kWindowHeight) / 2, maxX - 2 * kWindowMargin, kWindowHeight};
}

// Rows fill from the left; a box that would pass the right edge starts the next
// row, and a row that would pass the bottom ends the picture.
std::vector<Rect> DequeWindow::elementBoxes() const {
    std::vector<Rect> boxes;
    Rect b{bounds.x + kFirstBoxX, bounds.y + kFirstBoxY, kBoxSize, kBoxSize};
    for (const DequeElement* e = deque_.left; e; e = e->next) {
        if (b.x + kBoxSize > bounds.x + bounds.width) {
            b.y += kRowStep;
            b.x = bounds.x + kFirstBoxX;
            if (b.y + kBoxSize > bounds.y + bounds.height) break;
        }
        boxes.push_back(b);
        b.x += kBoxStep;
    }
    return boxes;
}

void DequeWindow::drawElement(const Rect& b, const DequeElement& element) {
    GraphicsDevice& device = context_.device;
    device.setColor(kBoxLightEdge);
    device.line(b.x, b.y, b.x + kBoxSize, b.y);
    device.line(b.x, b.y, b.x, b.y + kBoxSize);
    device.setColor(kBoxDarkEdge);
    device.line(b.x + kBoxSize, b.y + 1, b.x + kBoxSize, b.y + kBoxSize);
    device.line(b.x, b.y + kBoxSize, b.x + kBoxSize, b.y + kBoxSize);
    const Node* p = element.node;
    const bool withInfo = heap_.isTableNode(p) && p->infoSet;
    const bool shown = withInfo && p->alive && p->refCount >= 1;
    context_.kit.fillRect(b.x + 1, b.y + 1, b.x + kBoxSize - 1, b.y + kBoxSize - 1, shown ? kShownFill : kPlainFill);
    if (withInfo) {
        device.setColor(kInfoText);
        device.outTextXY(b.x + 4, b.y + 1, std::string(1, p->info));
    }
}

void DequeWindow::draw() {
    drawPanelFrame();
    PointerHidden hidden(context_.input);
    context_.kit.applyTextStyle(context_.setup.cellMetrics);
    const std::vector<Rect> boxes = elementBoxes();
    const DequeElement* e = deque_.left;
    for (const Rect& b : boxes) {
        drawElement(b, *e);
        e = e->next;
    }
    context_.kit.restoreDrawingState();
}

void DequeWindow::handleEvent(Event& event) {
    Panel::handleEvent(event);
    if (event.kind != evCommand) return;
    if (event.code == cmContextHelp) {
        if (context_.help) context_.help->openHelp(HelpRequest::warnings);
    } else if (closesWindow(event.code)) {
        closeRequested = true;
    } else {
        return;  // the window stays open and the event stays as it is
    }
    context_.events.finishHandling(event);
}

// --- The owner ------------------------------------------------------------------

DequeWindowOwner::DequeWindowOwner(WindowContext& context, DequeWindowHost& host, const Deque& deque,
                                   const NodeHeap& heap)
    : context_(context), host_(host), deque_(deque), heap_(heap) {}

DequeWindowOwner::~DequeWindowOwner() = default;

void DequeWindowOwner::openDequeWindow() {
    if (window_) return;
    if (editorHoldsInput()) host_.setEditorCursorVisible(false);
    window_ = std::make_unique<DequeWindow>(context_, deque_, heap_);
    window_->draw();
}

void DequeWindowOwner::handleEvent(Event& event) {
    if (!window_) return;
    window_->handleEvent(event);
    if (window_->closeRequested) closeDequeWindow();
}

void DequeWindowOwner::closeDequeWindow() {
    if (!window_) return;
    std::unique_ptr<DequeWindow> closing = std::move(window_);
    closing->done();
    if (editorHoldsInput()) host_.setEditorCursorVisible(true);
}

}  // namespace vetlan
