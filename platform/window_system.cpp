// Loading the window module: beside the running program (the build's folder),
// then in ../lib/vetlan/modules/ from it, where an installed copy keeps it.

#include "platform/window_system.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>

namespace vetlan {

namespace {

constexpr const char* kModuleName = "vetlan_sdl.so";

std::string programDirectory() {
    std::array<char, 4096> path{};
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0) return {};
    std::string exe(path.data(), static_cast<std::size_t>(n));
    const std::size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

}  // namespace

std::unique_ptr<WindowSystem> WindowSystem::load(std::string& error) {
    // The module stays loaded to the end: SDL keeps hooks in it until exit.
    void* module = nullptr;
    const std::string directory = programDirectory();
    for (const std::string& path : {directory + kModuleName, directory + "../lib/vetlan/modules/" + kModuleName}) {
        module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module) break;
    }
    if (!module) {
        const char* why = dlerror();
        error = std::string("cannot load the window module ") + kModuleName + (why ? std::string(": ") + why : "");
        return nullptr;
    }
    using Entry = WindowSystem* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(module, "vetlan_create_window_system"));
    if (!entry) {
        error = std::string("the window module ") + kModuleName + " has no entry point";
        return nullptr;
    }
    return std::unique_ptr<WindowSystem>(entry());
}

}  // namespace vetlan
