// Random key, typing and mouse scripts through a headless environment. The
// input's bytes make the choices, so every input is a script the reader
// accepts; the script ends, so the environment ends.

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz_session.h"
#include "random_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    const vetlan::ScriptChoice choose = [&](int bound) {
        const int byte = at < size ? data[at++] : 0;
        return byte % bound;
    };
    const std::string script = vetlan::randomScript(choose, static_cast<int>(size / 2), 0, vetlan::Leaving::allowed);
    // The file list and the name dialog find a program in the folder, and
    // names that are hard to keep apart: a long path, names that look alike
    // inside, a text in UTF-8 and a pipe.
    vetlan::ScratchFolder folder;
    folder.write("LIST.TRV", "USES VARS;\nBEGIN\n  READ(I);\n  WRITELN(I)\nEND.\n");
    const std::string deep = "a-folder-with-a-rather-long-name/and-another-one-below-it/and-one-more-level";
    std::filesystem::create_directories(deep);
    folder.write(deep + "/LONG.TRV", "BEGIN\r\nEND.\r\n");
    folder.write("日本.TRV", "BEGIN\r\n  WRITELN('J');\r\nEND.\r\n");
    folder.write("中国.TRV", "BEGIN\r\n  WRITELN('C');\r\nEND.\r\n");
    folder.write("prog.trv", "BEGIN\r\nEND.\r\n");
    folder.write("Prog.Trv", "BEGIN\r\n  WRITELN\r\nEND.\r\n");
    folder.write("UTF8.TRV", "\xEF\xBB\xBF{ Привет }\nBEGIN\nEND.\n");
    ::mkfifo("FIFO.TRV", 0600);
    const std::string path = folder.write("script.txt", script);
    vetlan::runEnvironment({"--headless", "--pace=0", "--script=" + path, "LIST.TRV"});
    return 0;
}
