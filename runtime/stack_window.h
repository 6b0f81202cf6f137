#pragma once
// "Стек", the column at the right edge of the screen. It has no behaviour of its
// own: the stack's cells stand in it, cell 1 at the bottom (ValueStack lays them
// out), so it is drawn before the store makes them.

#include <string_view>

#include "gfx/panel.h"

namespace vetlan {

class StackWindow final : public Panel {
public:
    // The variables window's colours: grey fill under the cells.
    static constexpr std::string_view kColors{"\x07\x0F\x08\x00", 4};

    StackWindow(WindowContext& context, Rect bounds);
};

}  // namespace vetlan
