#include "shell/menu_bar_builder.h"

#include <array>
#include <cstdint>

#include "gfx/command.h"
#include "platform/text_codec.h"
#include "shell/menu_bar.h"
#include "shell/menu_item.h"
#include "shell/option_switches.h"

namespace vetlan {

namespace {

constexpr MenuTitle kMenuTitles[] = {
    {"~Ф~айл"_cp, "~Ф~ай"_cp},            // 1: files; on the bar
    {"~Р~едактор"_cp, "~Р~ед"_cp},        // 2: editing; on the bar
    {"~П~оиск"_cp, "~П~ои"_cp},           // 3: search; not on the bar
    {"~К~омпилятор"_cp, "~К~ом"_cp},      // 4: running; on the bar
    {"~П~амять"_cp, "~П~ам"_cp},          // 5: memory; not on the bar
    {"~О~пции"_cp, "~О~пц"_cp},           // 6: the switches; on the bar
    {"~О~кно"_cp, "~О~кн"_cp},            // 7: windows; on the bar
    {"~П~омощь"_cp, "~П~ом"_cp},          // 8: help; on the bar
};

struct MenuEntry {
    int depth;                  // 0: a title of the bar; 1: an entry of its box; 2: of a submenu's box
    std::string_view name;      // empty: a separator
    std::string_view param;     // the right-hand text; empty: none
    std::uint16_t keyCode;      // scan code x 256 + character that chooses it anywhere; 0: none
    std::uint16_t command;      // 0 with a name: its box follows, one level deeper
};

constexpr int kMaxDepth = 2;

constexpr std::string_view title(int row) { return kMenuTitles[row - 1].full; }

// The menu tree, depth first. ORDER: the entries of a box follow its title or
// submenu item directly.
constexpr MenuEntry kMenuTree[] = {
    {0, title(1), {}, 0, 0},                                          // files
    {1, "~Н~овый"_cp, "Ctrl-F3", 0x6000, cmNew},                     //   a new, empty program
    {1, "~О~ткрыть..."_cp, "F3", 0x3D00, cmOpen},                    //   the file list
    {1, "~С~охранить"_cp, "F2", 0x3C00, cmSave},                     //   save
    {1, "Сохранить ~к~ак..."_cp, {}, 0x5500, cmSaveAs},              //   save under a new name (Shift-F2)
    {1, {}, {}, 0, 0},                                                //   separator
    {1, "~П~ечать"_cp, {}, 0, cmPrint},                              //   the print notice
    {1, {}, {}, 0, 0},                                                //   separator
    {1, "~В~ыход"_cp, "Alt-F4", 0x6B00, cmQuit},                     //   quit
    {0, title(2), {}, 0, 0},                                          // editing
    {1, "~О~тменить"_cp, "Alt-Bksp", 0x0E00, cmUndoLine},            //   undo the line
    {1, "~Н~е отменять"_cp, "Ctrl-B", 0, cmRedoLine},                //   redo it
    {1, "~В~осстановить"_cp, "Ctrl-U", 0, cmRestoreLine},            //   restore it
    {1, {}, {}, 0, 0},                                                //   separator
    {1, "В~е~рхний регистр"_cp, "F11", 0x8500, cmUpperCase},         //   upper case
    {1, "Н~и~жний регистр"_cp, "F12", 0x8600, cmLowerCase},          //   lower case
    {0, title(4), {}, 0, 0},                                          // running
    {1, "~В~ыполнить"_cp, "Ctrl-F9", 0x6600, cmRun},                 //   run from the first line
    {1, "~Д~о конца"_cp, "F9", 0x4300, cmRunToEnd},                  //   run to the end
    {1, "~Б~ыстро"_cp, "Alt-F9", 0x7000, cmFastRun},                 //   run without animation
    {1, "~С~троку"_cp, "Enter", 0, cmEnter},                         //   one line
    {1, "~Д~о курсора"_cp, "F8", 0x4200, cmRunToCursor},             //   up to the cursor line
    {1, "~П~ерейти"_cp, "F7", 0x4100, cmGoToLine},                   //   execution line to the cursor
    {1, {}, {}, 0, 0},                                                //   separator
    {1, "С~б~рос"_cp, "ESC", 0, cmReset},                            //   reset the run
    {1, "~О~чистка"_cp, "Ctrl-F2", 0x5F00, cmClearRun},              //   clear the store
    {0, title(6), {}, 0, 0},                                          // options
    {1, "~П~ереключатели"_cp, {}, 0, 0},                             //   the switches
    {2, "~Р~едактор"_cp, kSwitchOffText, 0, cmSwitchEditor},         //     Enter splits the line
    {2, "~В~ыделение"_cp, kSwitchOnText, 0, cmSwitchMarking},        //     the current line is marked
    {2, "~С~интаксис"_cp, kSwitchOnText, 0, cmSwitchSyntax},         //     colours in marked lines
    {2, "~П~одсветка"_cp, kSwitchOnText, 0, cmSwitchHighlight},      //     syntax colouring
    {2, "~К~урсор-блок"_cp, kSwitchOnText, 0, cmSwitchCursorBlock},  //     marked lines as bars
    {2, "~М~ультипликация"_cp, kSwitchOnText, 0, cmSwitchAnimation}, //     animated runs
    {2, "~П~редупреждения"_cp, kSwitchOnText, 0, cmSwitchWarnings},  //     pointer warnings
    {0, title(7), {}, 0, 0},                                          // windows
    {1, "~П~рограмма"_cp, "Alt-2", 0x7900, cmBackToProgram},         //   the input back to the editor
    {1, "~В~вод/вывод"_cp, "Alt-F5", 0x6C00, cmProgramScreen},       //   the program screen
    {1, "~Д~ерево"_cp, "F4", 0x3E00, cmTree},                        //   tree browsing
    {1, "~О~бъявления"_cp, "F5", 0x3F00, cmDeclarations},            //   the declarations
    {1, "~Д~ек"_cp, "F6", 0x4000, cmDeque},                          //   the deque window
    {0, title(8), {}, 0, 0},                                          // help
    {1, "~К~онтекст"_cp, "F1", 0x3B00, cmContextHelp},               //   help at the active window's topic
    {1, "~М~акросы"_cp, "Alt-F1", 0x6800, cmHelpMacros},             //   the macro list
    {1, "~С~интаксис"_cp, "Ctrl-F1", 0x5E00, cmHelpSyntax},          //   the language
    {1, "~П~оследняя"_cp, "Shift-F1", 0x5400, cmHelpLast},           //   the last help shown
    {1, {}, {}, 0, 0},                                                //   separator
    // 0xEA61 matches no key: Alt-Space reaches the About box through the main
    // key translation.
    {1, "~И~нфо"_cp, "Alt-Space", 0xEA61, cmAbout},                  //   the About box
};

}  // namespace

const MenuTitle& menuTitle(int row) { return kMenuTitles[row - 1]; }

std::unique_ptr<Menu> buildMenuTree() {
    auto root = std::make_unique<Menu>();
    // Where the next entry of each depth is linked in.
    std::array<std::unique_ptr<MenuItem>*, kMaxDepth + 1> tail{&root->items};
    std::array<Menu*, kMaxDepth + 1> open{root.get()};
    for (const MenuEntry& entry : kMenuTree) {
        auto item = std::make_unique<MenuItem>();
        item->name = entry.name;
        item->param = entry.param;
        item->keyCode = entry.keyCode;
        item->command = entry.command;
        MenuItem* added = item.get();
        Menu& into = *open[static_cast<std::size_t>(entry.depth)];
        auto& slot = tail[static_cast<std::size_t>(entry.depth)];
        *slot = std::move(item);
        slot = &added->next;
        if (into.defaultItem == nullptr) into.defaultItem = added;
        if (added->named() && added->command == 0 && entry.depth < kMaxDepth) {
            added->subMenu = std::make_unique<Menu>();
            open[static_cast<std::size_t>(entry.depth) + 1] = added->subMenu.get();
            tail[static_cast<std::size_t>(entry.depth) + 1] = &added->subMenu->items;
        }
    }
    return root;
}

std::unique_ptr<MenuBar> buildMenuBar(WindowContext& context) {
    return std::make_unique<MenuBar>(context, buildMenuTree());
}

}  // namespace vetlan
