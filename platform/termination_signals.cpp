/*
 * Turns a termination signal into two things ordinary code can look at: a number to poll and a
 * byte in a pipe to wait on. install opens the pipe before setting the handlers, and reset empties
 * both. Separately, one hook is kept for exit and std::terminate.
 */
#include "platform/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>

namespace vetlan {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t receivedSignal = 0;
int wakePipe[2] = {-1, -1};

TerminationSignals::Hook lastChanceHook = nullptr;
void* lastChanceData = nullptr;
std::terminate_handler previousTerminate = nullptr;

extern "C" void recordSignal(int signal) {
    // write may change errno, and the interrupted code may be just about to read it.
    const int savedErrno = errno;
    receivedSignal = signal;
    const char byte = 1;
    if (wakePipe[1] >= 0) {
        const ssize_t written = ::write(wakePipe[1], &byte, 1);
        (void)written;  // a full pipe has woken its reader already
    }
    errno = savedErrno;
}

void runLastChance() {
    TerminationSignals::Hook hook = lastChanceHook;
    // Cleared before the call, so that a hook which itself ends in exit or terminate is not
    // entered again.
    lastChanceHook = nullptr;
    if (hook) hook(lastChanceData);
}

extern "C" void lastChanceAtExit() { runLastChance(); }

void lastChanceOnTerminate() {
    runLastChance();
    if (previousTerminate) previousTerminate();
    std::abort();
}

void openWakePipe() {
    if (wakePipe[0] >= 0) return;
    if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;
}

}  // namespace

void TerminationSignals::install() {
    ignoreFileSizeSignal();
    openWakePipe();
    reset();
    struct sigaction action {};
    action.sa_handler = recordSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals) sigaction(signal, &action, nullptr);
}

void TerminationSignals::reset() {
    char drain[64];
    // The pipe is non-blocking, so read fails once it is empty and the loop ends.
    while (wakePipe[0] >= 0 && ::read(wakePipe[0], drain, sizeof drain) > 0) {
    }
    receivedSignal = 0;
}

void TerminationSignals::ignoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

int TerminationSignals::pending() { return receivedSignal; }

int TerminationSignals::wakeDescriptor() { return wakePipe[0]; }

void TerminationSignals::endWith(int signal) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    // Reached only if raise returns, for instance with the signal blocked; SIGTERM, 15, then gives
    // status 143.
    std::_Exit(128 + signal);
}

void TerminationSignals::setLastChance(Hook hook, void* data) {
    // The static initialiser runs once. A second set_terminate would return lastChanceOnTerminate
    // as its own predecessor, and it would call itself without end.
    static const bool registered = [] {
        std::atexit(lastChanceAtExit);
        previousTerminate = std::set_terminate(lastChanceOnTerminate);
        return true;
    }();
    (void)registered;
    lastChanceHook = hook;
    lastChanceData = data;
}

void TerminationSignals::clearLastChance() {
    lastChanceHook = nullptr;
    lastChanceData = nullptr;
}

}  // namespace vetlan
