#pragma once
// The fixed places of all windows, computed once at start-up from the screen size
// and the measured fonts.

#include <optional>
#include <string>

#include "gfx/rect.h"

namespace vetlan {

class GraphicsDevice;
struct GraphicsSetup;

struct WindowLayout {
    Rect workArea;        // below the menu band, above the status band
    Rect variables;       // "Переменные"
    Rect screen;          // "Экран", the program's output
    Rect stack;           // "Стек"
    Rect editor;          // "Редактор"
    Rect help;            // "Помощь", as large as one saved image allows
    Rect fileNameDialog;  // "Сохранить", "Сохранить как"
    Rect fileList;        // the open dialog
};

// Checks the screen and measures the fonts (filling `setup`), then computes every
// rectangle. On a screen that cannot be used returns the fatal line.
std::optional<std::string> computeLayout(GraphicsDevice& device, GraphicsSetup& setup, WindowLayout& layout);

}  // namespace vetlan
