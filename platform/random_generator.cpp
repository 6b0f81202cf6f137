/*
 * Seeds the generator from the wall clock in milliseconds, keeping the low 32 bits.
 */
#include "platform/random_generator.h"

#include <chrono>

namespace vetlan {

void RandomGenerator::seedFromClock() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    seed_ = static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace vetlan
