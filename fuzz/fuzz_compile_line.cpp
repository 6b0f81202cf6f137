// One program line through the lexer and the compiler, with the standard
// variables declared above it, as the run control compiles a line.

#include <cstddef>
#include <cstdint>
#include <string>

#include "compile_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string line(reinterpret_cast<const char*>(data), size);
    // The editor never holds a line end or more than 80 characters a line.
    line = line.substr(0, line.find_first_of("\r\n"));
    line.resize(std::min<std::size_t>(line.size(), 80));
    vetlan::CompileHarness harness(vetlan::CompileHarness::withStandardVariables({line}));
    harness.compileLine(3);
    return 0;
}
