/*
 * Finds a shared object by trying folders relative to the running executable, and hands back the
 * first one that dlopen accepts or the loader's message when none is.
 */
#include "platform/module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>

namespace vetlan {

namespace {

std::string programDirectory() {
    std::array<char, 4096> path{};
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0) return {};
    std::string exe(path.data(), static_cast<std::size_t>(n));
    const std::size_t slash = exe.rfind('/');
    // The slash is kept, so "/opt/v/bin/tool" gives "/opt/v/bin/" and a folder or file name can be
    // appended directly.
    return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

}  // namespace

void* loadModule(std::string_view name, std::string& why) {
    const std::string directory = programDirectory();
    for (const char* folder : {"", "../bin/", "../lib/vetlan/modules/"}) {
        const std::string path = directory + folder + std::string(name);
        if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
    }
    const char* error = dlerror();
    why = error ? error : "";
    return nullptr;
}

}  // namespace vetlan
