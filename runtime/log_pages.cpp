/*
 * Blocks come from the free list first, else are cut in order from the last page, and each page's
 * count of blocks out decides when its memory returns to the system.
 */
#include "runtime/log_pages.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace vetlan {

LogPages::~LogPages() {
    for (const Page& p : pages_) std::free(p.base);
}

void* LogPages::take() {
    if (!free_.empty()) {
        void* block = free_.back();
        free_.pop_back();
        ++pageOf(block).out;
        return block;
    }
    // A page is added only when the last one is fully cut, so no earlier page has uncut blocks.
    if (pages_.empty() || pages_.back().cut == kBlocksPerPage) {
        void* base = std::aligned_alloc(kPageBytes, kPageBytes);
        if (!base) throw std::bad_alloc();
        pages_.push_back({static_cast<std::uint8_t*>(base), 0, 0});
    }
    Page& page = pages_.back();
    ++page.out;
    return page.base + kBlockBytes * page.cut++;
}

void LogPages::give(void* block) {
    Page& page = pageOf(block);
    if (--page.out == 0 && pages_.size() > 1) {
        // This block skips the free list, since its memory goes with the page.
        release(static_cast<std::size_t>(&page - pages_.data()));
        return;
    }
    free_.push_back(block);
}

std::size_t LogPages::blocksOut() const {
    std::size_t out = 0;
    for (const Page& p : pages_) out += p.out;
    return out;
}

// Pages are aligned to their size: a block's page is the one at its address
// rounded down.
LogPages::Page& LogPages::pageOf(const void* block) {
    // Clearing the low 21 bits takes block 3 at 0x40060000 to its page at 0x40000000.
    const auto base = reinterpret_cast<std::uintptr_t>(block) & ~(std::uintptr_t{kPageBytes} - 1);
    return *std::find_if(pages_.begin(), pages_.end(),
                         [&](const Page& p) { return reinterpret_cast<std::uintptr_t>(p.base) == base; });
}

// The page's blocks that came back are no longer given out.
void LogPages::release(std::size_t index) {
    std::uint8_t* base = pages_[index].base;
    const auto first = reinterpret_cast<std::uintptr_t>(base);
    // An address below the page wraps to a huge unsigned value, so one comparison checks both
    // ends.
    std::erase_if(free_, [&](void* b) { return reinterpret_cast<std::uintptr_t>(b) - first < kPageBytes; });
    std::free(base);
    pages_.erase(pages_.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace vetlan
