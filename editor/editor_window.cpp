// EditorWindow: construction, the highlighted display with its cell cache, the
// editor's own editing commands and slots, the execution line, and the status
// band fields.
//
//   [construction]  constructor, large font, clear
//   [display]       draw, rows and cells, marking frames
//   [events]        handleEvent and the editor's command table
//   [editing]       the editor's slots, split, tabulation, case
//   [execution]     gotoPosition, advanceExecutionLine
//   [status]        updateStatus, setModified, showFileName

#include "editor/editor_window.h"

#include <algorithm>
#include <cstdio>

#include "editor/syntax_highlighter.h"
#include "gfx/command.h"
#include "gfx/drawing_kit.h"
#include "gfx/event_slots.h"
#include "gfx/graphics_startup.h"
#include "platform/event_source.h"
#include "platform/file_system.h"
#include "platform/graphics_device.h"
#include "platform/text_codec.h"

namespace vetlan {

namespace {

// Status band columns of the editor's fields.
constexpr int kModeField = 83, kModeWidth = 56;
constexpr int kLineField = 153, kLineWidth = 32;
constexpr int kColumnField = 195, kColumnWidth = 24;
constexpr int kModifiedField = 250, kModifiedWidth = 8;
// Names longer than this are shortened in the title bar.
constexpr std::size_t kMaxShownName = 30;

// The About box.
constexpr std::string_view kAboutText =
    "Vetlan - учебная среда для курса\r"
    "\"Динамические структуры данных\".\r"
    "\r"
    "Редактор, интерпретатор учебного языка и окна\r"
    "переменных, дерева узлов, дека, стека и экрана.\r"
    "\r"
    "Шрифт 8x8: console-cyrillic (общественное достояние)."_cp;

// The box of Shift-Tab: the keys a student needs most.
constexpr std::string_view kKeysText =
    "Ctrl-F9  выполнить программу с начала\r"
    "Alt-F9   выполнить быстро, без мультипликации\r"
    "F9       выполнить до конца\r"
    "F8       выполнить до курсора\r"
    "F7       перейти к строке / выполнить строку\r"
    "Esc      сброс; во время работы - прервать\r"
    "F4       дерево    F5 объявления    F6 дек\r"
    "Alt-F5   экран программы\r"
    "F1       помощь    F10 меню    Alt-F4 выход"_cp;

int indentationOf(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? 1 : static_cast<int>(first) + 1;
}

std::string lowerCaseLatin(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}

}  // namespace

// --- [construction] ---------------------------------------------------------

EditorWindow::EditorWindow(WindowContext& context, EditorHost& host, Rect bounds_, const ColorScheme& scheme)
    : GraphWindow(context, false, false, 2, bounds_, "Редактор"_cp, kColors), host_(host), scheme_(scheme) {
    if (context.setup.largeEditorFont) applyLargeFont();
    fitGridToRowCache();
    EditorWindow::clear();
    lines.countEmptyLine();  // the empty first line is line 1 of a new program
}

// The large font needs its own grid: no seven-pixel allowance under the rows.
void EditorWindow::applyLargeFont() {
    client.x -= marginX;
    client.y -= marginY;
    textFont = context_.setup.largeTextMetrics;
    cellWidth = textFont.charWidth;
    cellHeight = textFont.charHeight + 1;
    columns = client.width / cellWidth;
    rows = client.height / cellHeight;
    marginX = (client.width - columns * cellWidth) / 2;
    marginY = (client.height - rows * cellHeight) / 2;
    client.x += marginX;
    client.y += marginY;
}

// On a screen larger than 640x480 the window has room for more cells than a
// row cache holds; the grid keeps to the cache and stays centred.
void EditorWindow::fitGridToRowCache() {
    const int fittedColumns = std::min(columns, kMaxColumns), fittedRows = std::min(rows, kMaxRows);
    const int shiftX = (columns - fittedColumns) * cellWidth / 2, shiftY = (rows - fittedRows) * cellHeight / 2;
    columns = fittedColumns;
    rows = fittedRows;
    marginX += shiftX;
    marginY += shiftY;
    client.x += shiftX;
    client.y += shiftY;
}

// The execution line never points at a line that clearing has freed.
void EditorWindow::clear() {
    GraphWindow::clear();
    execution.executionLine = lines.current();
    execution.executionLineNumber = 1;
}

// --- [display] ----------------------------------------------------------------

void EditorWindow::draw() {
    owedView_.reset();
    // Nothing looks at an unseen screen: no cell is worth comparing with what
    // it showed, which on the first draw means every cell of the window.
    if (!context_.device.keepsPixels()) return;
    setModified(modified);
    drawFrame();
    PointerHidden hidden(context_.input);
    context_.kit.applyTextStyle(textFont);
    rowSyntax = true;
    const LineNode* line = lineOnRow(0);
    for (int r = 0; r < rows; ++r) {
        RowCache& cache = rowCache[static_cast<std::size_t>(r)];
        const bool isExecution = line != nullptr && line == execution.executionLine;
        if (!colourMarking && cache.frame && !isExecution) {
            drawMarkingFrame(r, colour(1));
            cache.frame = false;
        }
        if (isExecution) {
            // The frame is drawn once the execution line has moved.
            drawMarkedRow(r, line, colour(10), colour(9), line != lastDrawnExecution);
        } else if (line != nullptr && line == lines.current() && markCurrentLine) {
            drawMarkedRow(r, line, colour(8), colour(7), true);
        } else {
            drawTextRow(r, line, colour(4), colour(1));
        }
        if (line) line = line->next;
    }
    lastDrawnExecution = execution.executionLine;
    context_.kit.restoreDrawingState();
}

// A marked line is a bar in its own colours, or, with colourMarking off, a
// normal row outlined in the bar's paper colour.
void EditorWindow::drawMarkedRow(int r, const LineNode* line, int ink, int paper, bool withFrame) {
    if (colourMarking) {
        rowSyntax = syntaxInMarkedLines;
        drawTextRow(r, line, ink, paper);
        rowSyntax = true;
        return;
    }
    drawTextRow(r, line, colour(4), colour(1));
    if (!withFrame) return;
    drawMarkingFrame(r, paper);
    rowCache[static_cast<std::size_t>(r)].frame = true;
}

void EditorWindow::drawMarkingFrame(int r, int frameColour) {
    GraphicsDevice& device = context_.device;
    const int x0 = client.x, x1 = x0 + columns * cellWidth, y = client.y + r * cellHeight;
    device.setColor(frameColour);
    device.rectangle(x0 - 2, y - 1, x1, y + cellHeight - 2);
}

// Paints only the cells whose character or colours differ from what the row
// showed last time.
void EditorWindow::drawTextRow(int r, const LineNode* line, int ink, int paper) {
    GraphicsDevice& device = context_.device;
    DrawingKit& kit = context_.kit;
    RowCache& cache = rowCache[static_cast<std::size_t>(r)];
    const int x0 = client.x, y = client.y + r * cellHeight;

    std::array<char, kMaxColumns> text;
    text.fill(' ');
    std::array<std::uint8_t, kMaxColumns> inks;
    inks.fill(static_cast<std::uint8_t>(ink));
    if (line) {
        std::vector<std::uint8_t> syntax;
        if (rowSyntax && syntaxHighlight) syntax = highlightLine(line->text, scheme_);
        for (int j = 0; j < columns; ++j) {
            const auto at = static_cast<std::size_t>(horizontalScroll + j);
            if (at >= line->text.size()) break;
            text[static_cast<std::size_t>(j)] = line->text[at];
            if (!syntax.empty()) inks[static_cast<std::size_t>(j)] = syntax[at];
        }
    }
    if (colourMarking || frameCleanup) kit.fillRect(x0 - 2, y - 1, x0 - 1, y + cellHeight - 2, paper);
    // A scrolling repaint gives way to waiting keys; handleEvent finishes it.
    if (redrawAll && keyWaiting()) {
        redrawDeferred = true;
        return;
    }
    for (int j = 0; j < columns; ++j) {
        const auto k = static_cast<std::size_t>(j);
        if (cache.text[k] == text[k] && cache.ink[k] == inks[k] && cache.paper[k] == paper) continue;
        const int x = x0 + j * cellWidth;
        kit.fillRect(x, y - 1, x + cellWidth - 1, y + cellHeight - 2, paper);
        device.setColor(inks[k]);
        device.outTextXY(x, y, std::string_view(&text[k], 1));
        cache.text[k] = text[k];
        cache.ink[k] = inks[k];
        cache.paper[k] = static_cast<std::uint8_t>(paper);
        ++cellsPainted;
    }
}

// The editor repaints whole; the cell cache keeps that cheap.
void EditorWindow::drawCursorLines(int) { draw(); }

void EditorWindow::eraseMarkingFrames() {
    PointerHidden hidden(context_.input);
    for (int r = 0; r < rows; ++r) {
        RowCache& cache = rowCache[static_cast<std::size_t>(r)];
        if (!cache.frame) continue;
        drawMarkingFrame(r, colour(1));
        cache.frame = false;
    }
    context_.kit.restoreDrawingState();
}

// --- [events] -----------------------------------------------------------------

void EditorWindow::handleEvent(Event& event) {
    hideCursor();
    GraphWindow::handleEvent(event);
    if (event.kind != evCommand) {
        if (cursorMayShow()) showCursor();
        return;
    }
    if (!handleEditingCommand(event) && !handleRunCommand(event) && !handleFileCommand(event)) {
        if (cursorMayShow()) showCursor();
        return;
    }
    EventSlots& events = context_.events;
    if (events.currentEvent.kind == evMessage || host_.programRunning()) event = events.currentEvent;
    else events.clearEvent(event);
    if (cursorMayShow()) showCursor();
    captureUndo();
}

bool EditorWindow::handleEditingCommand(const Event& event) {
    switch (event.code) {
        case cmBackspace: backspace(); break;
        case cmTypeChar: insertChar(static_cast<char>(event.x & 0xFF)); break;
        case cmInsertLine: insertLine(); break;
        case cmDeleteLine: deleteLine(); break;
        case cmTabulate: tabulate(); break;
        case cmPageTop: pageTop(); break;
        case cmPageBottom: pageBottom(); break;
        case cmEnter:
            if (!editorMode) return false;  // with the switch off Enter runs
            splitLine();
            break;
        case cmSplitLine: splitLine(); break;
        case cmJoinWithPrevious: joinWithPrevious(); break;
        case cmUpperCase: upperCaseText(); break;
        case cmLowerCase: lowerCaseText(); break;
        case cmUndoLine: undoLine(); break;
        case cmRedoLine: redoLine(); break;
        case cmRestoreLine: restoreLine(); break;
        default: return false;
    }
    return true;
}

// --- [editing] ------------------------------------------------------------------

void EditorWindow::cursorDown() {
    if (!fastRun()) {
        GraphWindow::cursorDown();
        return;
    }
    // A run without animation moves through the text without repainting it.
    if (!lines.moveToNext()) return;
    if (screenRow < rows) ++screenRow;
    else ++verticalScroll;
}

void EditorWindow::pageTop() {
    if (currentLine() <= 1) return;
    while (screenRow > 1 && lines.moveToPrevious()) --screenRow;
    draw();
}

void EditorWindow::pageBottom() {
    if (onLastLine()) return;
    while (screenRow < rows && currentLine() < count() && lines.moveToNext()) ++screenRow;
    draw();
}

// The program's last line is never unlinked, and the execution line stays on
// its node (or the next one, when its own line goes).
void EditorWindow::deleteLine() {
    saveDeletedLine();
    afterLineDeleted(lines.deleteLine(execution));
}

void EditorWindow::joinWithPrevious() {
    if (textColumn > 1 || currentLine() == 1) {
        backspace();
        return;
    }
    const std::string s = currentText();
    const std::string p = lines.current()->prev->text;
    deleteLine();
    cursorUp();
    lines.setLine(p + s);
    for (std::size_t i = 0; i < p.size(); ++i) cursorRight();
    drawCursorLines(kCurrentRowOnly);
}

void EditorWindow::joinWithNext() {
    const std::string s = currentText();
    if (static_cast<int>(s.size()) >= textColumn || onLastLine()) {
        deleteChar();
        return;
    }
    lines.setLine(s + lines.current()->next->text);
    cursorDown();
    deleteLine();
    cursorUp();
    for (std::size_t i = 0; i < s.size(); ++i) cursorRight();
    drawCursorLines(kCurrentRowOnly);
}

void EditorWindow::splitLine() {
    const std::string text = currentText();
    const auto at = std::min(static_cast<std::size_t>(textColumn - 1), text.size());
    const std::string left = text.substr(0, at);
    std::string right = text.substr(at);
    // Splitting at the end keeps the indentation on the new line.
    const bool keepIndent = right.empty();
    if (keepIndent) right.assign(static_cast<std::size_t>(indentationOf(left) - 1), ' ');
    if (onLastLine()) {
        lines.setLine(left);
        appendLine(right);
    } else {
        lines.setLine(right);
        insertLine();
        lines.setLine(left);
    }
    setModified(true);
    cursorDown();
    if (keepIndent) lineEnd();
    else lineHome();
}

// Tab moves under the start of the next word of the line above, or four
// columns when there is nothing above to align with.
void EditorWindow::tabulate() {
    std::string s;
    if (const LineNode* above = lines.current()->prev; above && static_cast<int>(above->text.size()) >= textColumn)
        s = above->text.substr(static_cast<std::size_t>(textColumn - 1));
    int n = 4;
    if (!s.empty()) {
        const int length = static_cast<int>(s.size());
        n = 1;
        while (n < length && charAt(s, n) != ' ') ++n;
        if (n != 1) ++n;
        while (n < length && charAt(s, n) == ' ') ++n;
        --n;
    }
    for (int i = 0; i < n; ++i) insertChar(' ');
}

void EditorWindow::upperCaseText() {
    lines.mapCase(CaseMapping::upper);
    draw();
}

void EditorWindow::lowerCaseText() {
    lines.mapCase(CaseMapping::lower);
    draw();
}

// --- [execution] ------------------------------------------------------------------

// The cursor and the execution line move together, and column 81 is the last
// one a scroll brings into view.
void EditorWindow::gotoPosition(int column, int line) {
    if (column == textColumn && line == currentLine() && shownLine >= 0 && execution.executionLine == lines.current())
        return;
    placeCursor(column, line, LineList::kMaxLineLength + 1 - columns);
    execution.executionLine = lines.current();
    execution.executionLineNumber = lines.currentLine();
    if (fastRun()) owedView_ = view();
    else draw();
}

void EditorWindow::drawOwed() {
    if (!owedView_) return;
    const View now = view();
    setView(*owedView_);
    draw();
    setView(now);
}

void EditorWindow::setView(const View& v) {
    lines.seekLine(v.currentLine);
    screenRow = v.screenRow;
    horizontalScroll = v.horizontalScroll;
    execution = v.execution;
}

void EditorWindow::advanceExecutionLine() {
    if (context_.events.currentEvent.kind == evMessage) return;
    if (onLastLine()) {
        const std::string last = currentText();
        if (last.empty()) return;  // an empty last line stays where it is
        if (!lines.appendEmptyLine(execution)) {
            reportLowMemory();
            return;
        }
        setModified(true);
        textColumn = std::min(indentationOf(last), columns);
        screenColumn = textColumn;
        if (screenRow < rows) ++screenRow;
        else ++verticalScroll;
        horizontalScroll = 0;
        draw();
        return;
    }
    execution.executionLine = lines.current()->next;
    ++execution.executionLineNumber;
    cursorDown();
    if (static_cast<int>(execution.executionLine->text.size()) - 2 < horizontalScroll) lineEnd();
}

// --- [running] ----------------------------------------------------------------------------

bool EditorWindow::handleRunCommand(const Event& event) {
    switch (event.code) {
        case cmReset: case cmEscape: resetRun(); break;
        case cmClearRun: clearRun(); break;
        case cmRun: runFromStart(false); break;
        case cmFastRun: runFromStart(true); break;
        case cmRunToEnd: runToEnd(); break;
        case cmRunToCursor: runToCursor(); break;
        case cmGoToLine: goToOrStep(); break;
        case cmEnter: stepOrRunToCursor(); break;
        case cmDeclarations: host_.showDeclarations(); break;
        case cmContextHelp:
            if (context_.help) context_.help->openHelp(HelpRequest::editor);
            break;
        case cmDeque: host_.openDequeWindow(); break;
        case cmHeapCheck: host_.showHeapCheck(); break;
        case cmProgramScreen:
            hideCursor();
            host_.focusProgramScreen();
            break;
        case cmTree:
            hideCursor();
            host_.enterTreeNavigation();
            break;
        default: return false;
    }
    return true;
}

void EditorWindow::resetRun() {
    host_.resetStoreAndSession();
    if (!(execution.executionLine == lines.head() && lines.current() == lines.head())) gotoPosition(1, 1);
}

// The same resets, but the cursor stays where it is.
void EditorWindow::clearRun() {
    host_.resetStoreAndSession();
    execution = {const_cast<LineNode*>(lines.head()), 1};
    draw();
}

void EditorWindow::runFromStart(bool fast) {
    gotoPosition(1, 1);
    resetRun();
    continuousRun = true;
    if (fast) host_.beginFastRun();
    host_.startLine(1, count());
}

void EditorWindow::runToEnd() {
    continuousRun = true;
    gotoPosition(1, lines.indexOfCurrent());
    host_.startLine(execution.executionLineNumber, count());
}

// The cursor line itself is not run; a cursor above the execution line
// starts again from line 1.
void EditorWindow::runToCursor() {
    const int n = execution.executionLineNumber;
    continuousRun = true;
    if (executionIsCurrent()) {
        host_.startLine(n, n + 1);
        return;
    }
    const int c = lines.indexOfCurrent();
    if (c < n) {
        gotoPosition(1, 1);
        resetRun();
        continuousRun = true;
        host_.startLine(1, c);
    } else {
        gotoPosition(1, n);
        host_.startLine(n, c);
    }
}

void EditorWindow::goToOrStep() {
    if (executionIsCurrent()) {
        continuousRun = false;
        host_.startLine(execution.executionLineNumber, execution.executionLineNumber + 1);
        return;
    }
    execution = {lines.current(), lines.indexOfCurrent()};
    draw();
}

void EditorWindow::stepOrRunToCursor() {
    if (executionIsCurrent()) goToOrStep();
    else runToCursor();
}

// --- [files] --------------------------------------------------------------------------------

bool EditorWindow::handleFileCommand(const Event& event) {
    switch (event.code) {
        case cmNew: newProgram(); break;
        case cmOpen:
            host_.openFileList();
            if (modified) host_.showWarning("Файл не сохранен!"_cp);
            break;
        case cmSave: host_.openFileNameDialog(false); break;
        case cmSaveAs: host_.openFileNameDialog(true); break;
        case cmPrint: host_.showWarning("Печать пока не работает."_cp); break;
        case cmAbout: host_.showMessage("Информация о программе"_cp, kAboutText, 0); break;
        case cmInfoBox: host_.showMessage("Клавиши Vetlan"_cp, kKeysText, 0); break;
        default: return false;
    }
    return true;
}

// A new program only when nothing unsaved of more than one line would be lost.
void EditorWindow::newProgram() {
    if (modified && count() > 1) {
        host_.showWarning("Файл не сохранен!"_cp);
        return;
    }
    resetRun();
    if (count() > 1 || !currentText().empty()) {
        clear();
        lines.countEmptyLine();
        draw();
        host_.showMessage("Предупреждение"_cp, "Внимание! Новый файл."_cp, -(9 * textFont.charHeight + 30));
    }
    fileName.clear();
    origin = {};
    showFileName(fileName);
}

bool EditorWindow::holdsText() const {
    const LineNode* first = lines.head();
    return first != nullptr && (first->next != nullptr || !first->text.empty());
}

// --- [status] -------------------------------------------------------------------------

void EditorWindow::updateStatus() {
    DrawingKit& kit = context_.kit;
    if (currentLine() != shownLine) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%4d", currentLine());
        kit.drawStatusField(kLineField, kLineWidth, digits);
        shownLine = currentLine();
    }
    if (textColumn != shownColumn) {
        kit.drawStatusField(kColumnField, kColumnWidth, std::to_string(textColumn));
        shownColumn = textColumn;
    }
    if (static_cast<int>(insertMode) != shownInsertMode) {
        kit.drawStatusField(kModeField, kModeWidth, insertMode ? "Вставка"_cp : "Замена"_cp);
        shownInsertMode = insertMode;
    }
}

void EditorWindow::setModified(bool flag) {
    if (flag != shownModified_) {
        context_.kit.drawStatusField(kModifiedField, kModifiedWidth, flag ? "*" : "");
        shownModified_ = flag;
    }
    modified = flag;
}

void EditorWindow::showFileName(std::string_view name) {
    if (name == shownFileName && !fileNameRepaint) return;
    std::string shown(name);
    if (shown.size() > kMaxShownName) {
        // With no drive letter to keep, "..." stands for the folders dropped, so
        // the name does not read as a file in the root folder.
        std::string dir, base, ext;
        splitPath(shown, dir, base, ext);
        shown = "..." + std::string(1, kPathSeparator) + base + ext;
    }
    GraphicsDevice& device = context_.device;
    const int x = bounds.x, y = bounds.y;
    PointerHidden hidden(context_.input);
    context_.kit.fillRect(x + 88, y + 9, x + 352, y + 18, colorTitleBar);
    device.setColor(colorLight);
    device.setTextStyle(kDefaultFont, 1);
    device.outTextXY(x + 88, y + 9, " - " + lowerCaseLatin(shown));
    context_.kit.restoreDrawingState();
    shownFileName = name;
    fileNameRepaint = true;
}

}  // namespace vetlan
