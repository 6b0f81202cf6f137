// A whole program through the batch runner, as `trov --run` runs it, and the
// heap check over the store it leaves: the Looping limit bounds every run, and
// READ finds standard input empty.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "fuzz_session.h"
#include "runtime/heap_check.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // READ must never wait for a person.
    return std::freopen("/dev/null", "r", stdin) ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vetlan::ScratchFolder folder;
    const std::string program = folder.write("FUZZ.TRV", {reinterpret_cast<const char*>(data), size});
    vetlan::runEnvironment({"--run", program}, 20000, [](vetlan::Application& application) {
        // The heap check after whatever the program linked to what: it must end
        // and name every finding.
        for (const std::string& line : vetlan::HeapCheck(application.store()).findingLines())
            if (line.empty()) __builtin_trap();
    });
    return 0;
}
