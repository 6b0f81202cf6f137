// Loading the window module, with the program's other modules: beside the
// running program, or where an installed copy keeps it.

#include "platform/window_system.h"

#include <dlfcn.h>

#include "platform/module_loader.h"

namespace vetlan {

namespace {

constexpr const char* kModuleName = "vetlan_sdl.so";

}  // namespace

std::unique_ptr<WindowSystem> WindowSystem::load(std::string& error) {
    // The module stays loaded to the end: SDL keeps hooks in it until exit.
    std::string why;
    void* module = loadModule(kModuleName, why);
    if (!module) {
        error = std::string("cannot load the window module ") + kModuleName + (why.empty() ? "" : ": " + why);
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
