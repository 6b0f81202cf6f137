#pragma once
// A pull-down box: the entries of one menu in a raised box under its title (or
// beside its submenu item), drawn with the screen under it saved and put back
// when it closes. A box opened from a bar title is drawn in full only once; its
// picture is kept in the bar's image cache for later openings.

#include "shell/menu_view.h"

namespace vetlan {

class MenuBox final : public MenuView {
public:
    static constexpr int kItemHeight = 16;       // pixels of a named entry
    static constexpr int kSeparatorHeight = 7;   // pixels of a separator

    // `corner` is where the box hangs from; `limitX`, `limitY` the screen corner
    // it must stay inside. `openingTitleIndex` is the 1-based bar title that opens
    // it, 0 for a box opened from another box.
    MenuBox(WindowContext& context, MenuBar& bar, MenuView* parentMenu, Menu& menu, BoxCorner corner, int limitX,
            int limitY, int openingTitleIndex);
    ~MenuBox() override;

    void done() override;
    void draw() override;
    Rect getItemRect(const MenuItem* item) const override;
    virtual Rect getBounds() const;

    // The box's size in pixels to the far corner for a menu's entries.
    static int widthFor(const Menu& menu);
    static int heightFor(const Menu& menu);

    const int openingTitleIndex;  // 1..6: its bar title, 0: opened from a box

protected:
    void drawItem(const MenuItem* item, bool highlighted) override;

private:
    void drawAllEntries();
    void drawSeparator(int y);
    int textColumns() const { return (bounds.width - 4) / 8 - 1; }

    bool drawnOnce_ = false;  // the frame and every entry are on the screen
};

}  // namespace vetlan
