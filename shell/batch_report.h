#pragma once
// The end of a batch run: the program screen on standard output, the first
// error on standard error, the state file when asked for; the exit code.

namespace vetlan {

class Application;

int reportBatchRun(Application& application);

}  // namespace vetlan
