/*
 * Shows the help text by swapping its line list with the window's own, without copying. The
 * constructor swaps it in, and done or the destructor swaps it back, with closed_ guarding against
 * a second swap. Each movement goes through scrollTo, which sets the scroll and seeks the list to
 * the new top line, and then draw paints downwards from there.
 */
#include "shell/help_window.h"

#include <algorithm>

#include "gfx/command.h"
#include "gfx/drawing_kit.h"
#include "gfx/event_slots.h"
#include "platform/event_source.h"
#include "platform/graphics_device.h"
#include "platform/text_codec.h"
#include "shell/dialog_host.h"
#include "shell/help_text.h"

namespace vetlan {

HelpWindow::HelpWindow(WindowContext& context, DialogHost& host, Rect bounds_, HelpText& help)
    : GraphWindow(context, true, true, 4, bounds_, "Помощь"_cp, kColors), host_(host), help_(help) {
    if (host_.editorHoldsInput()) host_.setEditorCursorVisible(false);
    // Rows one character height apart, the grid centred again in the client.
    client.y -= marginY;
    client.height -= 1;
    const int charHeight = textFont.charHeight;
    rows = client.height / charHeight;
    // For example, a client height of 200 and characters 16 high give 12 rows with 8 pixels over,
    // so marginY becomes 4.
    marginY = client.height % charHeight / 2;
    client.y += marginY;
    cellHeight = charHeight;
    lines.swap(help_.lines);
}

// A window destroyed without done still gives the help text back.
HelpWindow::~HelpWindow() {
    // After done the text is already back in help_; swapping again would take it away.
    if (!closed_) lines.swap(help_.lines);
}

void HelpWindow::draw() {
    drawFrame();
    PointerHidden hidden(context_.input);
    DrawingKit& kit = context_.kit;
    GraphicsDevice& device = context_.device;
    kit.applyTextStyle(textFont);
    const int charHeight = textFont.charHeight;
    const LineNode* line = lineOnRow(0);
    for (int i = 0; i < rows; ++i) {
        // A scrolling repaint gives way to waiting keys; handleEvent finishes it.
        if (redrawAll && keyWaiting()) {
            redrawDeferred = true;
            break;
        }
        const int y = client.y + charHeight * i;
        // Rows past the end of the text are still filled, which wipes what an earlier scroll
        // position left there.
        kit.fillRect(client.x, y, client.x + columns * textFont.charWidth, y + charHeight + 1, colour(1));
        if (line) {
            device.setColor(colour(5));
            device.outTextXY(client.x, y, std::string_view(line->text).substr(0, static_cast<std::size_t>(columns)));
            line = line->next;
        }
    }
    kit.restoreDrawingState();
}

void HelpWindow::scrollTo(int scroll) {
    verticalScroll = scroll;
    screenRow = 1;
    lines.seekLine(static_cast<std::int16_t>(scroll + 1));
}

void HelpWindow::gotoPosition(int, int line) {
    if (line <= 0 || line > count()) line = 1;
    scrollTo(line - 1);
    draw();
}

void HelpWindow::cursorUp() {
    if (verticalScroll <= 0) return;
    scrollTo(verticalScroll - 1);
    redrawAll = keyWaiting();
    draw();
}

void HelpWindow::cursorDown() {
    if (verticalScroll >= count() - rows) return;
    scrollTo(verticalScroll + 1);
    redrawAll = keyWaiting();
    draw();
}

// A page is one line less than the window, so the last line of one page stays
// in view as the first of the next.
void HelpWindow::pageUp() {
    if (verticalScroll <= 0) return;
    scrollTo(std::max(0, verticalScroll - (rows - 1)));
    // Set without asking for keys, so a key that arrives during the painting can also interrupt
    // it.
    redrawAll = true;
    draw();
}

void HelpWindow::pageDown() {
    if (rows >= count() - verticalScroll) return;
    // With 100 lines, 20 rows and scroll 70, a full step would give 89; the limit makes it 80.
    scrollTo(std::min(verticalScroll + rows - 1, count() - rows));
    redrawAll = true;
    draw();
}

void HelpWindow::handleEvent(Event& event) {
    GraphWindow::handleEvent(event);
    if (event.kind != evCommand) return;
    switch (event.code) {
        case cmQuit: case cmContextHelp: case cmReset: case cmTabulate: case cmEscape:
            // This only marks the window closed. HelpViewer destroys it after handleEvent has
            // returned, so the object outlives its own handler.
            done();
            break;
        default:
            return;
    }
    context_.events.finishHandling(event);
}

void HelpWindow::done() {
    // May run only once per window, since a second swap would undo the first.
    lines.swap(help_.lines);
    closed_ = true;
    GraphWindow::done();
    if (host_.editorHoldsInput()) host_.setEditorCursorVisible(true);
}

}  // namespace vetlan
