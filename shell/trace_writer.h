#pragma once
// The trace of a batch run (--trace=FILE): one JSON object per executed line,
// made from the steps the timeline records. Each object names the line and the
// column and lists what the line changed: the cells, the nodes with their
// links, the stack, the deque and the output lines, each as it stands after
// the line.

#include <cstdio>
#include <string>

#include "shell/run_history.h"

namespace vetlan {

class ProgramScreen;
class RuntimeStore;

class TraceWriter {
public:
    TraceWriter(const RuntimeStore& store, const ProgramScreen& screen) : store_(store), screen_(screen) {}
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    // Creates the file (a path in the system's encoding); false when it cannot.
    bool open(const std::string& path);
    void writeStep(const RunHistory::StepRecord& step);

private:
    const RuntimeStore& store_;
    const ProgramScreen& screen_;
    std::FILE* file_ = nullptr;
    long steps_ = 0;
};

}  // namespace vetlan
