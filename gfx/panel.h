#pragma once
// A framed rectangle with a title, a window number, a colour string and, when
// asked, a saved copy of the screen under it that is put back when it closes.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "gfx/rect.h"
#include "gfx/text_metrics.h"
#include "gfx/window_context.h"
#include "platform/event.h"

namespace vetlan {

struct Image;

class Panel {
public:
    Panel(WindowContext& context, bool centerTitle, bool saveBackground, int number, Rect bounds,
          std::string_view title, std::string_view colors);
    virtual ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    // Slots 0-3.
    virtual void draw();
    virtual void drawFrame();
    virtual void handleEvent(Event& event);
    // Puts the saved screen area back and frees it.
    virtual void done();

    // Colour i (1-based) of the colour string; 0 beyond its end.
    int colour(std::size_t i) const {
        return i >= 1 && i <= colors.size() ? static_cast<std::uint8_t>(colors[i - 1]) : 0;
    }
    void setColour(std::size_t i, int value);

    std::unique_ptr<Image> savedImage;  // the screen under the panel; null when not saved
    std::uint16_t savedImageSize = 0;   // bytes, as the image-size query gives them
    Rect bounds;                        // outer rectangle
    Rect client;                        // inner area
    int number = 0;                     // drawn in a flat title bar when above 0
    std::string title;                  // code page 866; empty: no title
    std::string colors;                 // palette indices, colour 1 first
    bool centerTitle = false;           // flat style: centre the title
    bool saveBackground = false;        // save and restore the covered screen area
    bool raisedFrame = false;           // the raised 3-D frame instead of the flat one
    bool windowStyle = true;            // with raisedFrame: title bar, buttons and well
    TextMetrics titleFont;
    TextMetrics textFont;

protected:
    void drawPanelFrame();
    void releaseSavedImage();

    WindowContext& context_;

private:
    void saveScreenArea();
    void drawRaisedTitle();
    void drawFlatFrame();
};

}  // namespace vetlan
