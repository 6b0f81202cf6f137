#include "gfx/graph_window.h"

#include "gfx/command.h"
#include "gfx/error_code.h"
#include "platform/graphics_device.h"
#include "platform/text_codec.h"
#include "window_fixture.h"

namespace vetlan {
namespace {

// The editor's colours: white paper, black text, cyan current line.
using namespace std::string_view_literals;
constexpr std::string_view kColors = "\x0F\x07\x08\x00\x00\x01\x0B\x00\x0E\x00"sv;

class GraphWindowTest : public WindowFixture {};

TEST_F(GraphWindowTest, CellGridIsCentredInTheClient) {
    // The editor's rectangle at 640x480: a client 411 pixels wide.
    GraphWindow w(context, false, false, 2, {145, 173, 423, 280}, "Редактор"_cp, kColors);
    EXPECT_EQ(w.columns, 51);
    EXPECT_EQ(w.rows, 27);
    EXPECT_EQ(w.marginX, 1);
    EXPECT_EQ(w.client.x, 145 + 4 + 4 + 1);
    EXPECT_EQ(w.cellWidth, 8);
    EXPECT_EQ(w.cellHeight, 9);
    EXPECT_EQ(w.count(), 0);  // the empty state after clear
}

TEST_F(GraphWindowTest, DrawsRowsWithTheCurrentLineMarked) {
    GraphWindow w(context, false, false, 2, {145, 173, 423, 280}, "Редактор"_cp, kColors);
    w.appendLine("BEGIN");
    w.appendLine("END.");
    w.draw();
    const int x = w.client.x, y = w.client.y;
    EXPECT_EQ(pixel(x - 2, y - 1), 11);        // the current line's band
    EXPECT_EQ(pixel(x - 2, y + 9 - 1), 15);    // the paper of the next row
    EXPECT_EQ(pixel(x + 2, y + 9 + 1), 0);     // a stroke of the "E" of END
    EXPECT_EQ(pixel(w.bounds.x + 60, w.bounds.y + 8), colorTitleBar);
}

TEST_F(GraphWindowTest, CursorDrawnTwiceLeavesTheScreen) {
    GraphWindow w(context, false, false, 2, {145, 173, 423, 280}, "", kColors);
    w.appendLine("x := 1;");
    w.draw();
    auto before = snapshot();
    for (bool insert : {true, false}) {
        w.insertMode = insert;
        w.toggleCursor();
        EXPECT_TRUE(w.cursorVisible);
        EXPECT_NE(snapshot(), before);
        w.toggleCursor();
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(GraphWindowTest, BackgroundThatCannotBeSavedPostsLowMemory) {
    // Too large for one image: the help window's width with the whole screen height.
    Panel tooLarge(context, true, true, 0, {0, 0, 600, 400}, "", kColors);
    EXPECT_FALSE(tooLarge.saveBackground);
    EXPECT_EQ(events.currentEvent.kind, evMessage);
    EXPECT_EQ(events.currentEvent.code, ecLowMemory);

    events.currentEvent = Event{};
    MemoryBudget tight(1000);
    WindowContext poor{device, kit, setup, input, events, tight};
    Panel noMemory(poor, true, true, 0, {10, 10, 100, 50}, "", kColors);
    EXPECT_FALSE(noMemory.saveBackground);
    EXPECT_EQ(events.currentEvent.code, ecLowMemory);
    noMemory.draw();  // the panel still works
    noMemory.done();
}

TEST_F(GraphWindowTest, SavedBackgroundComesBackAndIsCharged) {
    device.setFillStyle(kSolidFill, 5);
    device.bar(0, 0, 639, 479);
    auto before = snapshot();
    const auto freeBefore = memory.freeTotal();
    {
        Panel box(context, true, true, 0, {100, 100, 200, 60}, "Сообщение"_cp, "\x07\x0F\x08\x00"sv);
        EXPECT_TRUE(box.saveBackground);
        EXPECT_EQ(memory.freeTotal(), freeBefore - device.imageSize(100, 100, 300, 160));
        box.draw();
        EXPECT_NE(snapshot(), before);
        box.done();
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(memory.freeTotal(), freeBefore);
    EXPECT_EQ(events.currentEvent.kind, evNothing);
}

TEST_F(GraphWindowTest, FlatFrameShowsTheNumberOnlyWhenThereIsRoom) {
    struct Case {
        bool centred;
        int width;
        bool numbered;
    };
    // A centred title that starts within 15 pixels of the left edge leaves no room.
    const Case cases[] = {{false, 120, true}, {true, 300, true}, {true, 80, false}};
    for (const Case& c : cases) {
        device.setFillStyle(kSolidFill, 0);
        device.bar(0, 0, 639, 479);
        Panel p(context, c.centred, false, 4, {10, 10, c.width, 60}, "Помощь"_cp, "\x07\x0F\x08\x01");
        p.draw();
        bool digitPixels = false;
        for (int x = 10 + c.width - 12; x < 10 + c.width - 1; ++x)
            for (int y = 11; y < 22; ++y) digitPixels |= pixel(x, y) == 1;
        EXPECT_EQ(digitPixels, c.numbered) << c.width;
    }
}

TEST_F(GraphWindowTest, HandledCommandsAreConsumedOthersStay) {
    GraphWindow w(context, false, false, 2, {145, 173, 423, 280}, "", kColors);
    w.appendLine("abc");
    w.appendLine("def");
    Event e{evCommand, cmCursorDown, 0, 0};
    w.handleEvent(e);
    EXPECT_EQ(e.kind, evNothing);
    EXPECT_EQ(w.currentLine(), 2);
    EXPECT_EQ(w.undoText, "def");  // arriving on a line takes its undo copy

    Event other{evCommand, cmRun, 0, 0};
    w.handleEvent(other);
    EXPECT_EQ(other.kind, evCommand);  // not a text window's command
    EXPECT_EQ(other.code, cmRun);
}

}  // namespace
}  // namespace vetlan
