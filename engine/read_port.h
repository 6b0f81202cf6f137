#pragma once
// What READ needs of the input side: the variable's cell takes the student's
// value, and the accepted value is reported back so that the executor can echo
// it. The executor starts the input and then waits: while the cell reads, the
// dispatcher makes no engine steps.

namespace vetlan {

class ReadPort {
public:
    virtual ~ReadPort() = default;

    // READ(v): cell 1..11 takes the input and the READ prompt is shown.
    virtual void startRead(int cell) = 0;
    // A value has been accepted and stored in the cell of readVariable() and
    // has not been echoed yet.
    virtual bool echoPending() const = 0;
    // The cell of the READ that was started last.
    virtual int readVariable() const = 0;
    // A READ waits for its input: a value may still be accepted.
    virtual bool readWaiting() const = 0;
    // The echo has been written.
    virtual void clearEchoPending() = 0;
};

}  // namespace vetlan
