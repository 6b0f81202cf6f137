#pragma once
// The desktop the environment's windows stand on: the whole screen as one raised
// frame with the banner in its title bar, the menu band, the status band with
// its grooves, and the work area in the desktop colour.

namespace vetlan {

class DrawingKit;

void drawDesktop(DrawingKit& kit);

}  // namespace vetlan
