// Random key, typing and mouse scripts through a headless environment. The
// input's bytes make the choices, so every input is a script the reader
// accepts; the script ends, so the environment ends.

#include <cstddef>
#include <cstdint>

#include "fuzz_session.h"
#include "random_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    const vetlan::ScriptChoice choose = [&](int bound) {
        const int byte = at < size ? data[at++] : 0;
        return byte % bound;
    };
    const std::string script = vetlan::randomScript(choose, static_cast<int>(size / 2), 0, vetlan::Leaving::allowed);
    // The file list and the name dialog find one program in the folder.
    vetlan::ScratchFolder folder;
    folder.write("LIST.TRV", "USES VARS;\nBEGIN\n  READ(I);\n  WRITELN(I)\nEND.\n");
    const std::string path = folder.write("script.txt", script);
    vetlan::runEnvironment({"--headless", "--pace=0", "--script=" + path, "LIST.TRV"});
    return 0;
}
