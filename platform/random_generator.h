#pragma once
// The pseudo-random generator behind the language's RANDOM: a 32-bit linear
// congruential generator, seeded from the clock or with a fixed seed for tests.

#include <cstdint>

namespace vetlan {

class RandomGenerator {
public:
    explicit RandomGenerator(std::uint32_t seed = 0) : seed_(seed) {}

    void seed(std::uint32_t value) { seed_ = value; }
    void seedFromClock();
    // The generator's whole state; seed(state()) later repeats the same numbers.
    std::uint32_t state() const { return seed_; }

    // A number in 0 .. range - 1; 0 when range <= 0.
    std::int32_t next(std::int32_t range) {
        seed_ = seed_ * 134775813u + 1u;
        if (range <= 0) return 0;
        return static_cast<std::int32_t>((static_cast<std::uint64_t>(seed_) * static_cast<std::uint32_t>(range)) >> 32);
    }

private:
    std::uint32_t seed_;
};

}  // namespace vetlan
