#pragma once
// Being told to end from outside: SIGTERM, SIGINT and SIGHUP. The handler only
// records the signal and writes a byte to a pipe, both safe in a handler; the
// main loop and every wait for input see the record, and the environment ends
// from its ordinary code, where it may still write the student's text away.
// A signal is process-wide, so this state is too: it is the one piece of state
// outside the Application, and holds nothing but the signal's number.
//
// The same place keeps the last-chance hook: what must still happen when the
// process ends by a path no loop returns from (an exit deep in a library after
// the window's connection broke, an uncaught exception).

namespace vetlan {

class TerminationSignals {
public:
    // Installs the handlers (once) and forgets any signal recorded before.
    // A file-size limit is no reason to end: SIGXFSZ is ignored, so a write past
    // it fails as a full disk does.
    static void install();
    // Ignores SIGXFSZ only (batch runs keep the default ends of the others).
    static void ignoreFileSizeSignal();
    // Forgets a signal recorded earlier: a new session starts without one.
    static void reset();
    // The signal received since install, or 0.
    static int pending();
    // A descriptor that becomes readable once a signal was received, so a
    // thread can wake a wait that knows nothing of signals.
    static int wakeDescriptor();
    // Ends the process the way the signal would have, its default action back.
    [[noreturn]] static void endWith(int signal);

    // The hook runs at most once, at exit or termination, unless cleared first.
    using Hook = void (*)(void* data);
    static void setLastChance(Hook hook, void* data);
    static void clearLastChance();
};

}  // namespace vetlan
