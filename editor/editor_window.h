#pragma once
// The program editor: a text window that owns the program and its execution
// line, colours every character by its syntax class, marks the current and the
// execution line, repaints only the character cells that changed, and keeps
// its fields in the status band up to date.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "editor/file_origin.h"
#include "gfx/color_scheme.h"
#include "gfx/graph_window.h"

namespace vetlan {

// What the editor needs to know of the environment around it.
class EditorHost {
public:
    virtual ~EditorHost() = default;
    // A program is being run by the engine.
    virtual bool programRunning() const = 0;
    // The animation switch: off, a run moves the cursor without repainting.
    virtual bool animationOn() const = 0;
    // A dialog is open or another window holds the input, so the editor's text
    // cursor stays hidden.
    virtual bool inputHeldElsewhere() const = 0;

    // --- What the run commands hand on --------------------------------------------
    // Empties the store, the stack, the program screen and the engine's session
    // and line counters, as every fresh run needs.
    virtual void resetStoreAndSession() = 0;
    // Starts the engine on line `from`; the run stops before line `to`.
    virtual void startLine(int from, int to) = 0;
    // The fast run turns the animation switch off until the run ends.
    virtual void beginFastRun() = 0;

    // --- The windows the editor opens ---------------------------------------------
    virtual void showDeclarations() = 0;
    virtual void openDequeWindow() = 0;
    // The heap check's findings in a box.
    virtual void showHeapCheck() = 0;
    virtual void focusProgramScreen() = 0;
    virtual void enterTreeNavigation() = 0;

    // --- Files and boxes --------------------------------------------------------------
    virtual void openFileList() = 0;
    virtual void openFileNameDialog(bool saveAs) = 0;
    virtual void showWarning(std::string_view text) = 0;
    virtual void showMessage(std::string_view caption, std::string_view text, int dy) = 0;
};

class EditorWindow : public GraphWindow {
public:
    // The editor's colours: paper, light and dark edge, text, after-cursor
    // colour, cursor, current line paper and text, execution line paper and text.
    static constexpr std::string_view kColors{"\x03\x0B\x08\x00\x00\x0E\x04\x0F\x01\x0F", 10};
    // The largest grid the row cache holds; a larger window shows this many
    // cells, centred.
    static constexpr int kMaxColumns = 80;
    static constexpr int kMaxRows = 31;

    EditorWindow(WindowContext& context, EditorHost& host, Rect bounds, const ColorScheme& scheme);

    // --- Replaced slots ---------------------------------------------------------
    void draw() override;                             // 0
    void handleEvent(Event& event) override;          // 2
    void clear() override;                            // 4
    void drawCursorLines(int mode) override;          // 5
    void gotoPosition(int column, int line) override; // 7
    void setModified(bool flag) override;             // 8
    void cursorDown() override;                       // 14
    void deleteLine() override;                       // 17
    void joinWithPrevious() override;                 // 19
    void joinWithNext() override;                     // 20
    void pageTop() override;                          // 32
    void pageBottom() override;                       // 33

    // --- Editor commands ----------------------------------------------------------
    void splitLine();
    void tabulate();
    void upperCaseText();
    void lowerCaseText();
    // The engine has finished the execution line: the next line becomes it.
    void advanceExecutionLine();
    // A run without animation sends its loops back without repainting: the
    // repaint is owed until something is to be shown over the editor or the
    // environment waits, and then paints the view as it was when it was owed.
    void drawOwed();
    // What a repaint reads of the view besides the text.
    struct View {
        std::int16_t currentLine;
        int screenRow;
        int horizontalScroll;
        ExecutionLine execution;
    };
    // Where the cursor, the view and the execution line stand, and what a
    // skipped repaint owes: the timeline takes it before it runs a stretch of
    // a run again, which moves them through the text, and puts it back after.
    struct Place {
        View view;
        int textColumn, screenColumn, verticalScroll, shownLine, shownColumn;
        std::optional<View> owed;
    };
    Place place() const {
        return {view(), textColumn, screenColumn, verticalScroll, shownLine, shownColumn, owedView_};
    }
    void setPlace(const Place& p) {
        setView(p.view);
        textColumn = p.textColumn;
        screenColumn = p.screenColumn;
        verticalScroll = p.verticalScroll;
        shownLine = p.shownLine;
        shownColumn = p.shownColumn;
        owedView_ = p.owed;
    }
    bool drawIsOwed() const { return owedView_.has_value(); }

    // --- Run commands -------------------------------------------------------------------
    void resetRun();
    void clearRun();
    void runFromStart(bool fast);
    void runToEnd();
    void runToCursor();
    void goToOrStep();
    void stepOrRunToCursor();

    // --- File commands --------------------------------------------------------------------
    void newProgram();
    // Anything but a single empty line: a text worth saving.
    bool holdsText() const;

    // --- Status band and title ----------------------------------------------------
    void updateStatus();
    void showFileName(std::string_view name);
    void eraseMarkingFrames();

    ExecutionLine execution;          // where the next run step starts
    std::string fileName;             // the program's name as shown
    FileOrigin origin;                // the file behind that name
    bool continuousRun = false;       // a run goes on from line to line
    bool rowSyntax = true;            // syntax colours apply to the row being drawn
    bool syntaxInMarkedLines = true;  // switch: syntax colours in marked lines
    bool markCurrentLine = true;      // switch: the current line is marked
    bool editorMode = false;          // switch: Enter splits the line
    bool syntaxHighlight = true;      // switch: syntax colouring at all
    bool colourMarking = true;        // switch: marked lines as bars (on) or frames (off)
    bool frameCleanup = false;        // the repaint after colourMarking changed
    const LineNode* lastDrawnExecution = nullptr;  // executionLine at the last full draw
    bool fileNameRepaint = false;     // the name must be shown again even if unchanged
    std::string shownFileName;

    // What a text row showed when it was last drawn.
    struct RowCache {
        bool frame = false;                  // a marking frame is drawn around the row
        std::array<char, kMaxColumns> text{};         // visible characters; zero: never drawn
        std::array<std::uint8_t, kMaxColumns> ink{};  // text colour per cell
        std::array<std::uint8_t, kMaxColumns> paper{};
    };
    std::array<RowCache, kMaxRows> rowCache{};
    // Character cells written since the window was made; tests read it to see
    // what a move repainted.
    long cellsPainted = 0;

protected:
    bool linkLineBeforeCurrent() override { return lines.insertLineBefore(execution); }

private:
    void applyLargeFont();
    void fitGridToRowCache();
    void drawTextRow(int r, const LineNode* line, int ink, int paper);
    void drawMarkedRow(int r, const LineNode* line, int ink, int paper, bool withFrame);
    void drawMarkingFrame(int r, int colour);
    bool fastRun() const { return host_.programRunning() && !host_.animationOn(); }
    View view() const { return {lines.currentLine(), screenRow, horizontalScroll, execution}; }
    void setView(const View& v);
    bool handleEditingCommand(const Event& event);
    bool handleRunCommand(const Event& event);
    bool handleFileCommand(const Event& event);
    bool executionIsCurrent() const { return execution.executionLine == lines.current(); }
    bool cursorMayShow() const { return !host_.inputHeldElsewhere() && !host_.programRunning(); }

    std::optional<View> owedView_;  // the view a skipped repaint would have shown
    EditorHost& host_;
    ColorScheme scheme_;
    bool shownModified_ = false;
};

}  // namespace vetlan
