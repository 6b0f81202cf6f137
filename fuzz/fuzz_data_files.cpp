// Each data file reader on arbitrary bytes; the first byte chooses the reader.

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "engine/message_table.h"
#include "fuzz_session.h"
#include "gfx/color_scheme.h"
#include "platform/platform.h"
#include "shell/help_text.h"
#include "shell/macro_table.h"
#include "splash/splash.h"

namespace vetlan {
namespace {

enum class Reader : std::uint8_t { messages, help, macros, colours, program, driver, splash, count };

void readMessages(const std::string& path) {
    MemoryBudget budget;
    MessageTable table(budget);
    table.loadMessageFile(path);
    for (std::uint16_t code = 0; code < MessageTable::kEntryCount; ++code) (void)table.errorText(code);
    table.freeMessageFile();
}

void readHelpAndMacros(const std::string& helpPath, const std::string& macroPath) {
    MemoryBudget budget;
    MacroTable macros(budget);
    macros.loadMacroFile(macroPath);
    HelpText help(budget);
    loadHelpFile(help, helpPath, macros);
    freeHelpText(help);
    macros.freeMacros();
}

// The 256-colour driver file as the environment's start-up looks for it: with
// /5 the screen is laid out for whatever mode 2 the file gives, and drawn with
// a line wider than the editor typed into it.
void readDriver(const ScratchFolder& folder, std::string_view bytes) {
    folder.write("SVGA256.BGI", bytes);
    folder.write("script.txt", "type " + std::string(120, 'W') + "\nkey F1\nidle\nkey Esc\nidle\n");
    runEnvironment({"--headless", "--pace=0", "--script=script.txt", "/5"});
}

// The picture program's two records from one input: the palette's 768 bytes
// first, the picture after them; either may come out short or missing.
void showSplash(const ScratchFolder& folder, std::string_view bytes) {
    const std::size_t paletteBytes = std::min(bytes.size(), Splash::kPaletteBytes);
    folder.write("TROV.PAL", bytes.substr(0, paletteBytes));
    if (bytes.size() > paletteBytes) folder.write("TROV.SCR", bytes.substr(paletteBytes));
    PlatformOptions options;
    options.headless = true;
    options.scriptPath = folder.write("script.txt", "key Enter\n");
    std::string error;
    std::unique_ptr<Platform> platform = Platform::create(options, error);
    if (!platform) return;
    Splash splash(*platform);
    (void)splash.main();
}

}  // namespace
}  // namespace vetlan

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vetlan;
    if (size == 0) return 0;
    const auto reader = static_cast<Reader>(data[0] % static_cast<std::uint8_t>(Reader::count));
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    ScratchFolder folder;
    switch (reader) {
    case Reader::messages: readMessages(folder.write("TROV.ERR", bytes)); break;
    case Reader::help: readHelpAndMacros(folder.write("TROV.HLP", bytes), {}); break;
    case Reader::macros: readHelpAndMacros({}, folder.write("TROV.ALT", bytes)); break;
    case Reader::colours: {
        ColorScheme scheme;
        applyColorText(scheme, bytes);
        break;
    }
    case Reader::program:
        // Through the editor, as the command line's file argument loads it.
        folder.write("FUZZ.TRV", bytes);
        folder.write("script.txt", "idle\n");
        runEnvironment({"--headless", "--pace=0", "--script=script.txt", "FUZZ.TRV"});
        break;
    case Reader::driver: readDriver(folder, bytes); break;
    case Reader::splash: showSplash(folder, bytes); break;
    case Reader::count: break;
    }
    return 0;
}
