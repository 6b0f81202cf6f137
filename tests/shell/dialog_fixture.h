#pragma once
// An editor on a headless 640x480 screen with the help viewer and the file
// dialogs around it, a stand-in for the Application's answers, and a temporary
// folder that is removed afterwards.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../editor/editor_fixture.h"
#include "engine/message_table.h"
#include "gfx/desktop.h"
#include "platform/png_writer.h"
#include "platform/text_codec.h"
#include "shell/dialog_host.h"
#include "shell/file_dialogs.h"
#include "shell/help_viewer.h"
#include "shell/macro_table.h"

namespace vetlan {

class StubDialogHost : public DialogHost {
public:
    bool editorHoldsInput() const override { return !elsewhere; }
    bool screenOrTreeFocused() const override { return screenFocused; }
    void setEditorCursorVisible(bool visible) override { editorCursor = visible; }
    bool helpOpen() const override { return help && help->helpOpen(); }
    void showWarning(std::string_view text) override { warnings.emplace_back(text); }
    void resetAfterLoad() override { ++resets; }

    bool elsewhere = false;
    bool screenFocused = false;
    bool editorCursor = true;
    const HelpViewer* help = nullptr;
    std::vector<std::string> warnings;  // code page 866
    int resets = 0;
};

class DialogFixture : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        dir = std::filesystem::temp_directory_path() /
              ("vetlan-shell-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        viewer = std::make_unique<HelpViewer>(context, host, layout.help, helpText);
        context.help = viewer.get();
        host.help = viewer.get();
        dialogs = std::make_unique<FileDialogs>(context, host, layout, *editor, messages);
        dialogs->selection.fileMask = inside("*.?RV");
    }
    void TearDown() override {
        dialogs.reset();
        viewer.reset();
        std::error_code ec;
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(dir, ec);
    }

    // A path inside the temporary folder, code page 866.
    std::string inside(const std::string& name) const { return utf8ToCp866((dir / name).string()) ; }
    // Writes a file there; the bytes are taken as they are.
    std::string write(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories((dir / name).parent_path());
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return inside(name);
    }
    std::string read(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void shot(const std::string& name) {
        const std::string path = (std::filesystem::path(VETLAN_SHOT_DIR) / name).string();
        EXPECT_TRUE(writePng(device, path)) << path;
    }
    // The desktop with the editor on it, as the environment shows them.
    void drawScene() {
        drawDesktop(kit);
        editor->framePending = true;
        editor->rowCache = {};
        editor->draw();
    }
    // A command to whichever of the dialogs holds the input, in the dispatcher's order.
    void dialogCommand(std::uint16_t code, int x = 0) {
        Event e{evCommand, code, static_cast<std::int16_t>(x), 0};
        if (viewer->helpOpen()) viewer->handleEvent(e);
        else if (dialogs->fileNameDialogOpen()) dialogs->handleFileNameDialogEvent(e);
        else if (dialogs->fileListOpen()) dialogs->handleFileListEvent(e);
        lastEvent = e;
    }
    void typeIntoDialog(std::string_view text) {
        for (char c : text) dialogCommand(cmTypeChar, static_cast<std::uint8_t>(c));
    }

    std::filesystem::path dir;
    StubDialogHost host;
    MemoryBudget& budget = memory;
    MessageTable messages{memory};
    MacroTable macros{memory};
    HelpText helpText{memory};
    std::unique_ptr<HelpViewer> viewer;
    std::unique_ptr<FileDialogs> dialogs;
    Event lastEvent;
};

}  // namespace vetlan
