#pragma once
// Milliseconds from the kernel's coarse clock: a few nanoseconds to read, exact
// to a scheduler tick (a few milliseconds). A run asks at every turn whether a
// frame or a poll is due; the precise clock would cost more than the turn.

#include <time.h>

#include <cstdint>

namespace vetlan {

inline std::uint32_t coarseMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                                      static_cast<std::uint64_t>(now.tv_nsec) / 1000000u);
}

}  // namespace vetlan
