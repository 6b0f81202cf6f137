#pragma once
// Told when the run control starts a line, before anything of the line has run:
// the moment between two executed lines, where the timeline takes its steps.
// The observer may end the run there instead, before the line starts: the
// timeline runs a stretch of a run again up to a given line start.

namespace vetlan {

class LineObserver {
public:
    virtual ~LineObserver() = default;
    // False: the line does not start and the run ends, as after a Break.
    virtual bool lineStarting() = 0;
};

}  // namespace vetlan
