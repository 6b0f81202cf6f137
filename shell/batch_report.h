#pragma once
// The end of a batch run: the program screen on standard output, the first
// error on standard error, the state file when asked for; the exit code (0
// done, 1 program error, 2 output or state not written, 3 step limit).

namespace vetlan {

class Application;

int reportBatchRun(Application& application);

// The end of a scripted run: a shot or state file it could not write is
// reported on standard error, with exit code 2.
int reportScriptRun(Application& application);

}  // namespace vetlan
