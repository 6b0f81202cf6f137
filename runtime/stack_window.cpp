/*
 * Sets up the stack column as a titled panel with a raised frame.
 */
#include "runtime/stack_window.h"

#include "platform/text_codec.h"

namespace vetlan {

StackWindow::StackWindow(WindowContext& context, Rect bounds_)
    : Panel(context, true, false, 1, bounds_, "Стек"_cp, kColors) {
    raisedFrame = true;
    windowStyle = false;
}

}  // namespace vetlan
