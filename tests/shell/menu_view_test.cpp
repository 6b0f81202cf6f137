/*
 * Drives the menu bar and its boxes with scripted keys and mouse events and checks what is open,
 * what is drawn and which command is left. Tests queue steps with then, and openMenu runs the menu
 * until it closes; a step runs when the menu has used up its input, so it sees the effect of the
 * keys queued by the step before. Steps must therefore be queued before openMenu, and their checks
 * run inside it. Boxes remember their last item, so tables of cases call nextCase for a fresh bar.
 */
#include <gtest/gtest.h>

#include "gfx/command.h"
#include "menu_fixture.h"

namespace vetlan {
namespace {

class MenuTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // The base only opens the screen. The bar must exist before openMenu, which calls it
        // through a pointer.
        startDesktop();
    }
};

// Keys pressed after F10, and the open views once they are taken.
TEST_F(MenuTest, KeysMoveThroughTitlesBoxesAndItems) {
    // Down first opens a box on its first entry and only then moves. Five Downs in "Файл" thus
    // make four moves: to entries 2, 3 and 4, then past the separator, the fifth, to the sixth,
    // "Печать".
    const struct {
        std::initializer_list<std::uint16_t> keys;
        const char* chain;
    } cases[] = {
        {{}, "Файл"},  // F10 opens the bar on its first title, no box
        {{kDown}, "Файл/Новый"},
        {{kEnter}, "Файл/Новый"},
        {{kCtrlX}, "Файл/Новый"},  // Ctrl-X is Down
        {{kRight}, "Редактор"},
        {{kLeft}, "Помощь"},  // wrapping round
        {{kDown, kRight}, "Редактор/Отменить"},
        {{kDown, kLeft}, "Помощь/Контекст"},
        {{kDown, kRight, kRight, kRight, kRight, kRight, kRight}, "Файл/Новый"},
        {{kDown, kF10}, "Файл"},  // back on the bar, the box closed
        {{kDown, kF10, kDown}, "Файл/Новый"},
        {{kDown, kDown, kDown, kDown, kDown}, "Файл/Печать"},  // over the separator
        {{kDown, kUp}, "Файл/Выход"},
        {{kDown, kEnd}, "Файл/Выход"},
        {{kDown, kEnd, kHome}, "Файл/Новый"},
        {{kRight, kRight, kRight, kDown}, "Опции/Переключатели"},
        // The one-item box behaves like the bar: Down opens the submenu.
        {{kRight, kRight, kRight, kDown, kDown}, "Опции/Переключатели/Редактор"},
        {{kRight, kRight, kRight, kDown, kDown, kDown, kDown}, "Опции/Переключатели/Синтаксис"},
        // Right travels up from the submenu to the bar, which opens the next box.
        {{kRight, kRight, kRight, kDown, kDown, kRight}, "Окно/Программа"},
        {{kRight, kRight, kRight, kDown, kDown, kLeft}, "Компилятор/Выполнить"},
        {{kRight, kRight, kRight, kDown, kDown, kF10}, "Опции"},
        {{kDown, typed("н")}, "Файл/Новый"},  // a lower-case Cyrillic hot letter is no match
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chain);
        std::string seen;
        then([&] { press(c.keys); });
        then([&] {
            // Copied now, because the boxes are gone once openMenu returns. nextCase drops any Esc
            // left over.
            seen = chain();
            press({kEsc, kEsc, kEsc});
        });
        EXPECT_EQ(openMenu(), 0);
        EXPECT_EQ(seen, c.chain);
        EXPECT_EQ(bar->current, nullptr);
        nextCase();
    }
}

TEST_F(MenuTest, F10HighlightsTheFirstTitleAndEscRestoresTheScreen) {
    const auto before = snapshot();
    MenuItem* file = titleItem(1);
    then([&] {
        EXPECT_EQ(paperOf(*bar, file), 1);
        EXPECT_EQ(paperOf(*bar, titleItem(2)), 7);
        EXPECT_EQ(pixel(20, 80), colorShadow);  // the desktop where the box would hang
        EXPECT_TRUE(input.mouseVisible());
        press({kDown});
    });
    then([&] {
        MenuBox* box = bar->openBox;
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getBounds().y, 47);
        EXPECT_EQ(paperOf(*box, box->menu.items.get()), 1);
        EXPECT_EQ(paperOf(*box, box->menu.items->next.get()), 7);
        press({kEsc});
    });
    // Runs only if the menu asks for input again after the Esc; otherwise the step stays queued
    // and stillOpen stays false.
    expectClosedByNow();
    EXPECT_EQ(openMenu(), 0);
    EXPECT_FALSE(stillOpen);
    EXPECT_FALSE(input.mouseVisible());
    EXPECT_TRUE(snapshot() == before);
}

// Esc in a box closes the whole menu when the box hangs from the bar or from the
// one-item box under "Опции", which counts as the bar.
TEST_F(MenuTest, EscInABoxClosesTheWholeMenu) {
    // One Esc must be enough in each way, even in the third, where two boxes are open.
    const std::initializer_list<std::uint16_t> ways[] = {
        {kDown, kEsc},
        {kRight, kRight, kRight, kDown, kEsc},
        {kRight, kRight, kRight, kDown, kDown, kEsc},
        {kEsc},
    };
    for (const auto& keys : ways) {
        then([&] { press(keys); });
        expectClosedByNow();
        EXPECT_EQ(openMenu(), 0);
        EXPECT_FALSE(stillOpen) << keys.size() << " keys";
        nextCase();
    }
}

TEST_F(MenuTest, ChoicesBecomeThePendingCommand) {
    // The high byte of a key code is the scan code, the low byte the character. 0x2400 has no
    // character, so it can match only by scan code 0x24, the J key. It moves to "Опции", whose
    // one-item box opens the submenu on Down, and there "Р" chooses cmSwitchEditor.
    const struct {
        std::initializer_list<std::uint16_t> keys;
        std::uint16_t command;
    } cases[] = {
        {{kF3}, cmOpen},  // by its key code, from the bar
        {{kDown, kF3}, cmOpen},
        {{kRight, kRight, kRight, kDown, kDown, kF3}, cmOpen},  // from the submenu
        {{kDown, typed("Н")}, cmNew},
        {{kDown, typed("к")}, cmSaveAs},  // "Сохранить ~к~ак...": shown lower case
        {{kDown, kDown, kEnter}, cmOpen},
        {{typed("К"), kEnter}, cmRun},  // a title by its letter opens its box
        {{kRight, kRight, kRight, kDown, kDown, typed("П")}, cmSwitchHighlight},  // the first "П"
        // Alt+J types "О" on the Russian layout: from a box it reaches the bar.
        {{kDown, 0x2400, kDown, typed("Р")}, cmSwitchEditor},
        {{kDown, 0x6B00}, cmQuit},  // Alt-F4
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        then([&] { press(c.keys); });
        expectClosedByNow();
        EXPECT_EQ(openMenu(), c.command);
        EXPECT_FALSE(stillOpen);
        nextCase();
    }
}

TEST_F(MenuTest, LettersThatMatchNothingChooseNothing) {
    // A capital "К" opens "Компилятор" from the bar, but inside the "Файл" box it neither reaches
    // the bar nor matches the lower-case letter of "Сохранить как...". 0x2D00 is Alt-X.
    for (std::uint16_t key : {typed("н"), typed("К"), typed("x"), std::uint16_t{0x2D00}}) {
        std::string seen;
        then([&] { press({kDown, key}); });
        then([&] {
            seen = chain();
            press({kEsc});
        });
        EXPECT_EQ(openMenu(), 0);
        EXPECT_EQ(seen, "Файл/Новый");
        nextCase();
    }
}

TEST_F(MenuTest, AMenuWhoseInputEndsCloses) {
    // With no step and no event queued, ended() is true from the start. In the second round one
    // Down opens a box first, and both views must close.
    EXPECT_EQ(openMenu(), 0);
    press({kDown});
    EXPECT_EQ(openMenu(), 0);
    EXPECT_EQ(bar->current, nullptr);
}

// Leaving a box for the neighbouring one puts the screen under it back.
TEST_F(MenuTest, MovingToTheNextBoxRestoresTheScreen) {
    then([&] { press({kDown}); });
    then([&] {
        EXPECT_NE(pixel(10, 150), colorShadow);  // inside the "Файл" box
        press({kRight});
    });
    then([&] {
        // The "Редактор" box now open does not reach x = 10, so this pixel shows the desktop
        // again.
        EXPECT_EQ(pixel(10, 150), colorShadow);
        EXPECT_EQ(paperOf(*bar, titleItem(1)), 7);
        EXPECT_EQ(paperOf(*bar, titleItem(2)), 1);
        press({kEsc});
    });
    EXPECT_EQ(openMenu(), 0);
}

TEST_F(MenuTest, TheSecondOpeningIsCopiedFromTheCacheWithTheRememberedItem) {
    const std::int32_t freeBefore = memory.freeTotal();
    // Three Downs leave the third entry, "Сохранить", as the one to remember.
    then([&] { press({kDown, kDown, kDown, kEsc}); });
    EXPECT_EQ(openMenu(), 0);
    MenuImageCache::Entry* cached = bar->cache().find(1);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(memory.freeTotal(), freeBefore - static_cast<std::int32_t>(cached->size));  // the background freed
    EXPECT_EQ(bar->cache().find(2), nullptr);
    // A mark in the picture's separator band, which no item repaints.
    MenuItem* separator = titleItem(1)->subMenu->items->next->next->next->next.get();
    ASSERT_FALSE(separator->named());
    // Below the top of the box at 47 come 2 pixels of edge and four entries of 16; 5 more lie
    // inside the separator: 47 + 2 + 64 + 5 = 118.
    const int markX = 30, markY = 47 + 2 + 4 * 16 + 5;
    // The x and y of the cache entry are screen coordinates, so they are subtracted to index the
    // picture. The mark shows up at the next opening if the box is copied from this picture, and
    // not if it is drawn anew.
    cached->image->pixels[static_cast<std::size_t>((markY - cached->y) * cached->image->width + markX - cached->x)] = 4;
    then([&] {
        MenuBox* box = bar->openBox;
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(pixel(markX, markY), 4);
        EXPECT_EQ(chain(), "Файл/Сохранить");
        EXPECT_EQ(paperOf(*box, box->current), 1);
        EXPECT_EQ(paperOf(*box, box->menu.items.get()), 7);
        press({kDown, kDown});
    });
    then([&] {
        EXPECT_EQ(chain(), "Файл/Печать");
        // One in each view: moving on must have cleared the highlight of the remembered entry.
        EXPECT_EQ(highlightedEntries(*bar->openBox), 1);
        EXPECT_EQ(highlightedEntries(*bar), 1);
        press({kEsc});
    });
    press({kDown});
    EXPECT_EQ(openMenu(), 0);
    EXPECT_EQ(pixel(markX, markY), colorShadow);
}

// With 100 000 bytes or less free the box is drawn in full every time; moving
// the highlight then repaints two items and keeps the others.
TEST_F(MenuTest, WithoutRoomForTheCacheBoxesAreDrawnInFull) {
    // Leaves exactly kMinimumFree bytes, the largest amount at which no picture may be kept.
    ASSERT_TRUE(memory.charge(memory.freeTotal() - MenuImageCache::kMinimumFree));
    std::vector<std::uint8_t> firstLook;
    // Queues the two steps of one opening: the first keeps the screen as the box appears and moves
    // the highlight from entry 1 to entry 3, the second checks the result.
    auto look = [&](std::vector<std::uint8_t>& into) {
        then([&] {
            MenuBox* box = bar->openBox;
            ASSERT_NE(box, nullptr);
            into = snapshot();
            press({kDown, kDown});
        });
        then([&] {
            MenuBox* box = bar->openBox;
            const Rect r = box->getItemRect(box->menu.items.get());
            int ink = 0;
            for (int x = r.x; x <= r.x + r.width; ++x) ink += pixel(x, r.y + 8) == 0;
            EXPECT_GT(ink, 10) << "the first item's text is still there";
            EXPECT_EQ(paperOf(*box, box->current), 1);
            EXPECT_EQ(highlightedEntries(*box), 1);
            press({kEsc});
        });
    };
    look(firstLook);
    press({kDown});
    EXPECT_EQ(openMenu(), 0);
    EXPECT_EQ(bar->cache().find(1), nullptr);
    std::vector<std::uint8_t> secondLook;
    look(secondLook);
    press({kDown});
    // The first round left the third entry as the one to open on. Going back to the first entry
    // makes both snapshots start alike, so they can be compared whole.
    bar->menu.items->subMenu->defaultItem = bar->menu.items->subMenu->items.get();
    EXPECT_EQ(openMenu(), 0);
    EXPECT_TRUE(firstLook == secondLook);
}

TEST_F(MenuTest, WithoutMemoryForTheBackgroundTheBoxStaysOnTheScreen) {
    // 100 bytes are too few to save the screen under a box, so nothing can be put back on closing.
    // The last check shows that nothing stays charged either.
    ASSERT_TRUE(memory.charge(memory.freeTotal() - 100));
    press({kDown, kEsc});
    EXPECT_EQ(openMenu(), 0);
    EXPECT_NE(pixel(10, 150), colorShadow);
    EXPECT_EQ(memory.freeTotal(), 100);
}

TEST_F(MenuTest, BoxesHangUnderTheirTitlesInsideTheScreen) {
    const char* names[] = {"file", "editor", "compiler", "options", "window", "help"};
    for (int t = 1; t <= 6; ++t) {
        then([&, t] {
            for (int i = 1; i < t; ++i) press({kRight});
            press({kDown});
        });
        then([&, t] {
            MenuBox* box = bar->openBox;
            ASSERT_NE(box, nullptr);
            const Rect r = box->getBounds();
            EXPECT_EQ(r.x, bar->getItemRect(titleItem(t)).x);
            EXPECT_EQ(r.y, 47);
            // The bounds hold the height less one; for the one-item box of "Опции" that is 20 - 1
            // = 19, as checked further down.
            EXPECT_EQ(r.height, MenuBox::heightFor(box->menu) - 1);
            EXPECT_LE(r.x + r.width, device.getMaxX());
            EXPECT_EQ(box->openingTitleIndex, t);
            shot(std::string("menu_") + names[t - 1] + ".png");
            // Title 4 goes on to its submenu, which the step queued next examines; the other boxes
            // close here.
            press({t == 4 ? kDown : kEsc});
        });
        if (t == 4)
            then([&] {
                MenuBox* switches = innermostBox();
                // 0 stands for a box opened from another box and not from a title.
                EXPECT_EQ(switches->openingTitleIndex, 0);
                EXPECT_EQ(switches->getBounds().x, bar->openBox->getBounds().x + 8);
                // 2 pixels of edge and one row of 16: the submenu starts 18 below the top of its
                // parent.
                EXPECT_EQ(switches->getBounds().y, bar->openBox->getBounds().y + 2 + 15 + 1);
                EXPECT_EQ(bar->openBox->getBounds().height, 19);
                shot("menu_switches.png");
                press({kEsc});
            });
        EXPECT_EQ(openMenu(), 0);
        nextCase();
    }
}

TEST_F(MenuTest, TheMouseOpensBoxesFollowsADragAndChooses) {
    const Rect compiler = bar->getItemRect(titleItem(3));
    then([&] {
        input.pushMouse(evMouseDown, kLeftButton, false, compiler.x + 5, compiler.y + 5);
        input.pushMouse(evMouseUp, 0, false, compiler.x + 5, compiler.y + 5);
    });
    then([&] {
        // Released on its own title, the box stays open on its first item.
        EXPECT_EQ(chain(), "Компилятор/Выполнить");
        const Rect fast = bar->openBox->getItemRect(bar->openBox->menu.items->next->next.get());
        input.pushMouse(evMouseDown, kLeftButton, false, fast.x + 30, fast.y + 8);
        input.pushMouse(evMouseUp, 0, false, fast.x + 30, fast.y + 8);
    });
    EXPECT_EQ(openMenu(), cmFastRun);

    const Rect file = bar->getItemRect(titleItem(1)), help = bar->getItemRect(titleItem(6));
    nextCase();
    // No button-up is queued until the last step, so the moves in between form a drag from "Файл"
    // to "Помощь" and down its box.
    then([&] { input.pushMouse(evMouseDown, kLeftButton, false, file.x + 5, file.y + 5); });
    then([&] {
        EXPECT_EQ(chain(), "Файл/Новый");
        input.pushMouse(evMouseMove, kLeftButton, false, help.x + 5, help.y + 5);
    });
    then([&] { input.pushMouse(evMouseMove, kLeftButton, false, help.x + 6, help.y + 5); });
    then([&] {
        MenuBox* box = bar->openBox;
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(chain(), "Помощь/Контекст");
        MenuItem* info = box->menu.items.get();
        while (info->next) info = info->next.get();
        const Rect r = box->getItemRect(info);
        input.pushMouse(evMouseMove, kLeftButton, false, r.x + 10, r.y + 3);
        input.pushMouse(evMouseUp, 0, false, r.x + 10, r.y + 3);
    });
    EXPECT_EQ(openMenu(), cmAbout);
}

TEST_F(MenuTest, AClickOutsideClosesAMenuOpenedByTheMouse) {
    const auto before = snapshot();
    const Rect file = bar->getItemRect(titleItem(1));
    then([&] {
        input.pushMouse(evMouseDown, kLeftButton, false, file.x + 5, file.y + 5);
        input.pushMouse(evMouseUp, 0, false, file.x + 5, file.y + 5);
    });
    then([&] {
        EXPECT_EQ(chain(), "Файл/Новый");
        input.pushMouse(evMouseDown, kLeftButton, false, 400, 300);
        input.pushMouse(evMouseUp, 0, false, 400, 300);
    });
    expectClosedByNow();
    EXPECT_EQ(openMenu(), 0);
    EXPECT_FALSE(stillOpen);
    EXPECT_TRUE(snapshot() == before);
}

TEST(BoxPlacement, FifteenLowerAndOnNarrowScreens72FurtherLeft) {
    const struct {
        int maxX;
        int x, y;
    } cases[] = {{639, 132, 46}, {630, 132, 46}, {629, 60, 46}, {319, 60, 46}};
    // 31 + 15 = 46 in each case. The limit lies between 629 and 630: up to 629, x becomes 132 - 72
    // = 60.
    for (auto c : cases) {
        BoxCorner corner = placeBox({132, 31}, c.maxX);
        EXPECT_EQ(corner.x, c.x) << c.maxX;
        EXPECT_EQ(corner.y, c.y) << c.maxX;
    }
}

// A screen narrower than 630 pixels: the boxes open 72 pixels further left,
// but never off its left edge.
class NarrowMenuTest : public MenuFixture {
protected:
    void SetUp() override {
        // The base SetUp is not called, as it would open its own screen. A width of 624 puts the
        // last column at 623, below the limit of 630.
        ASSERT_TRUE(device.setVideoMode({624, 480, 16}));
        kit.restoreDrawingState();
        startDesktop();
    }
};

TEST_F(NarrowMenuTest, BoxesOpen72PixelsFurtherLeft) {
    // Title 3 hangs at 132 on the wide screen. Title 1 would land left of the edge and is held at
    // 0.
    const struct {
        int title;
        int x;
    } cases[] = {{3, 132 - 72}, {1, 0}};
    for (auto c : cases) {
        // -1 is no position a box can have here, so a step that never ran fails the check.
        int x = -1;
        then([&] {
            for (int i = 1; i < c.title; ++i) press({kRight});
            press({kDown});
        });
        then([&] {
            x = bar->openBox->getBounds().x;
            press({kEsc});
        });
        EXPECT_EQ(openMenu(), 0);
        EXPECT_EQ(x, c.x) << c.title;
        nextCase();
    }
}

}  // namespace
}  // namespace vetlan
