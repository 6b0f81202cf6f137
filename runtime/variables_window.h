#pragma once
// "Переменные", the wide window across the top of the screen: the eleven
// variable cells, the tree view below them, the counters of nodes in use and of
// deque elements in its title bar and, while the student browses the tree, a
// small panel with the fields of the node under the browsing cursor.
//
// Browsing moves a cursor from slot to slot of the picture; moving past the
// bottom level, up past slot 1 or to a node's root lays the picture out again
// from another node, so every part of a tree deeper than six levels can be
// reached. Only SHOW and the P, Q, R, S keys change the view root itself.

#include <string>
#include <string_view>

#include "gfx/panel.h"
#include "runtime/node.h"

namespace vetlan {

class RuntimeStore;

// What the window needs of the windows around it.
class VariablesWindowHost {
public:
    virtual ~VariablesWindowHost() = default;
    // The editor's text cursor: hidden while browsing.
    virtual void setEditorCursorVisible(bool visible) = 0;
    virtual void showDeclarations() = 0;
    // New, Open, Save, Print and reset work while browsing as in the editor.
    virtual void forwardToEditor(Event& event) = 0;
};

// The corners of the node information panel.
struct InfoPanelCorners {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};

class VariablesWindow : public Panel {
public:
    // Colour 1 (grey) is the tree background, colour 3 the dark edge of its boxes.
    static constexpr std::string_view kColors{"\x07\x0F\x08\x00", 4};

    VariablesWindow(WindowContext& context, VariablesWindowHost& host, Rect bounds);

    // The store whose cells and tree this window holds; built after the window,
    // since the store lays itself out in it.
    void connectStore(RuntimeStore& store) { store_ = &store; }

    // --- Slots -------------------------------------------------------------------
    void handleEvent(Event& event) override;  // 2: browsing keys
    void done() override;                     // 3
    virtual void goLeft();                    // 4
    virtual void goRight();                   // 5
    virtual void goUp();                      // 6
    virtual void zoomIn();                    // 7
    virtual void goHome();                    // 8

    // Every idle pass of the main loop: the counters line, drawn in full the
    // first time and then only where a number changed.
    void updateCounters();
    // F4 from the editor.
    void enterNavigation();
    void leaveNavigation();
    // "\": up the parent links to the topmost ancestor, stopping where the links
    // come back to a node already passed.
    void goTopmost();
    // P, Q, R, S: the picture from the node of cell 8, 9, 10 or 11.
    void jumpToVariable(char letter);
    void showInfo();
    // SHOW laid the picture out anew: the cursor goes back to slot 1.
    void cursorHome() { cursorSlot = 1; }

    bool treeNavigationActive() const { return treeNavigationActive_; }
    const std::string& heapTextShown() const { return heapText_; }
    const std::string& dequeTextShown() const { return dequeText_; }
    // A counter as the title bar shows it: right-aligned in 3 characters; "***"
    // when it needs more.
    static std::string counterText(int value);

    int cursorSlot = 1;       // slot of the browsing cursor, 1..63
    int highlightedSlot = 0;  // slot last drawn highlighted; 0 = none
    InfoPanelCorners infoPanel;

private:
    Node* cursorNode() const;
    void goDown(LinkSide side);
    // Lays the picture out from `node` with the cursor on slot 1.
    void rerootAt(Node* node);
    void handleLetter(char letter);
    void drawCounterField(int dx, const std::string& text);
    void drawInfoFrame();
    void drawInfoTexts(const Node& n);

    VariablesWindowHost& host_;
    RuntimeStore* store_ = nullptr;
    bool treeNavigationActive_ = false;  // the dispatcher routes the keys here
    bool countersFirstPass_ = true;      // the counters line is still to be drawn in full
    std::string heapText_ = "   ";       // nodes in use, as last drawn
    std::string dequeText_ = "   ";      // deque elements, as last drawn
    int heapShown_ = -1;                 // the numbers heapText and dequeText were made from
    int dequeShown_ = -1;
};

}  // namespace vetlan
