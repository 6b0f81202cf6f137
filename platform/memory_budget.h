#pragma once
// The environment's own allocations (lines, saved screen images, texts, deque
// elements) are charged against a fixed budget, so the free-memory figure and the
// "not enough memory" paths behave as on the old machine and can be tested.

#include <cstdint>

namespace vetlan {

class MemoryBudget {
public:
    static constexpr std::int32_t kStartBytes = 600000;

    explicit MemoryBudget(std::int32_t total = kStartBytes) : total_(total), used_(0) {}

    std::int32_t freeTotal() const { return total_ - used_; }
    // Without fragmentation every free byte is in the one largest block.
    std::int32_t largestBlock() const { return freeTotal(); }

    // Takes `bytes` from the budget; false (and nothing taken) when they do not fit.
    bool charge(std::int32_t bytes) {
        if (bytes < 0 || bytes > freeTotal()) return false;
        used_ += bytes;
        return true;
    }
    void release(std::int32_t bytes) {
        used_ -= bytes;
        if (used_ < 0) used_ = 0;
    }

private:
    std::int32_t total_;
    std::int32_t used_;
};

}  // namespace vetlan
