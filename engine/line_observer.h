#pragma once
// Told when the run control starts a line, before anything of the line has run:
// the moment between two executed lines, where the timeline takes its steps.

namespace vetlan {

class LineObserver {
public:
    virtual ~LineObserver() = default;
    virtual void lineStarting() = 0;
};

}  // namespace vetlan
