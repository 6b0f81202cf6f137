#pragma once
// What the fuzz targets share: a fresh folder of their own for each input, so
// that file dialogs and data files never touch anything outside it, and a whole
// environment run in it.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "shell/application.h"

namespace vetlan {

// Makes a fresh folder, changes into it, and on leaving changes back and removes it.
class ScratchFolder {
public:
    ScratchFolder() : before_(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "vetlan-fuzz-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? pattern : before_.string();
        std::filesystem::current_path(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::current_path(before_, ignored);
        if (path_ != before_) std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string write(const std::string& name, std::string_view bytes) const {
        const std::filesystem::path file = path_ / name;
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file.string();
    }

private:
    std::filesystem::path before_;
    std::filesystem::path path_;
};

// Starts the environment on `args` and runs it until its main loop ends or
// `turnLimit` commands have been dispatched: a script can leave a program
// looping within one line, which only an Esc that never comes would stop.
// `afterRun` sees the environment as the run left it. Once a script is over the
// environment must end within a few turns, whatever window is open; one that
// keeps turning is a finding.
inline void runEnvironment(const std::vector<std::string>& args, int turnLimit = 20000,
                           const std::function<void(Application&)>& afterRun = {}) {
    constexpr int kTurnsToEnd = 100;
    CommandLine line;
    std::string error;
    if (!parseCommandLine(args, line, error)) return;
    Application application(line);
    int exitCode = 0;
    if (!application.init(exitCode)) return;
    int turns = 0, turnsAfterScript = 0;
    application.setTurnObserver([&] {
        const ScriptedEventSource* script = application.platform().script();
        // A batch run has no script: its queue is empty from the start.
        if (!application.batch() && script && script->ended() && ++turnsAfterScript > kTurnsToEnd) std::abort();
        return ++turns < turnLimit;
    });
    application.run();
    if (afterRun) afterRun(application);
    application.done();
}

}  // namespace vetlan
