// A whole program through the batch runner, as `trov --run` runs it, with
// random standard input for READ, and the heap check over the store it leaves:
// the bytes up to the first record separator (0x1E) are the program, the rest
// is standard input. The Looping limit and the step limit bound every run.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string_view>

#include "fuzz_session.h"
#include "runtime/heap_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t split = std::min(bytes.find('\x1e'), bytes.size());
    vetlan::ScratchFolder folder;
    const std::string program = folder.write("FUZZ.TRV", bytes.substr(0, split));
    const std::string input = folder.write("input.txt", bytes.substr(std::min(split + 1, bytes.size())));
    // READ must never wait for a person: it reads the input file, then its end.
    if (!std::freopen(input.c_str(), "r", stdin)) return 0;
    std::cin.clear();
    vetlan::runEnvironment({"--run", program, "--max-steps=200000"}, 20000, [](vetlan::Application& application) {
        // The heap check after whatever the program linked to what: it must end
        // and name every finding.
        for (const std::string& line : vetlan::HeapCheck(application.store()).findingLines())
            if (line.empty()) __builtin_trap();
    });
    return 0;
}
