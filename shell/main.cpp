// trov: the environment.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/termination_signals.h"
#include "shell/application.h"
#include "shell/batch_report.h"
#include "shell/command_line.h"

// Returns 2 for a command line that cannot be parsed, the code set by init when it declines to go
// on, and otherwise the result of the batch or script report.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    vetlan::CommandLine commandLine;
    std::string error;
    if (!vetlan::parseCommandLine(args, commandLine, error)) {
        std::fprintf(stderr, "trov: %s\n", error.c_str());
        return 2;
    }
    vetlan::Application application(std::move(commandLine));
    int exitCode = 0;
    if (!application.init(exitCode)) return exitCode;
    application.run();
    // Ended by a signal: the text is kept, and the process ends as the signal says.
    if (const int signal = application.terminationSignal()) {
        // Rescuing comes before done, while the application has not yet been shut down.
        application.rescueUnsavedText();
        application.done();
        vetlan::TerminationSignals::endWith(signal);
    }
    // The report takes the application as its source, so it must run before done.
    exitCode = application.batch() ? vetlan::reportBatchRun(application) : vetlan::reportScriptRun(application);
    application.done();
    return exitCode;
}
