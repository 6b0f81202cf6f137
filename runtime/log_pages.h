#pragma once
// The memory the timeline's long logs are kept in: blocks of 128 KB cut from
// pages of 2 MB, shared by the logs, so that they fill one page before
// another is taken. A block given back is given out again before a new one is
// cut, and a page is let go once all its blocks are back, but for the last
// page, which the next run fills again without the system clearing it anew.
// The pages are not offered as huge pages: a fast run's history fills a few
// kilobytes, where a huge page is cleared whole at its first touch, and
// finding one may make the system compact memory for milliseconds.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vetlan {

class LogPages {
public:
    static constexpr std::size_t kPageBytes = std::size_t{2} << 20;
    static constexpr std::size_t kBlockBytes = std::size_t{128} << 10;
    static constexpr std::size_t kBlocksPerPage = kPageBytes / kBlockBytes;

    LogPages() = default;
    LogPages(const LogPages&) = delete;
    LogPages& operator=(const LogPages&) = delete;
    ~LogPages();

    // A block of kBlockBytes, aligned to its size; its bytes are whatever
    // was last written there.
    void* take();
    // Takes back a block `take` gave.
    void give(void* block);

    std::size_t pageCount() const { return pages_.size(); }
    std::size_t blocksOut() const;

private:
    struct Page {
        std::uint8_t* base = nullptr;
        std::uint32_t out = 0;  // blocks given out and not back
        std::uint32_t cut = 0;  // blocks cut from it so far
    };
    Page& pageOf(const void* block);
    void release(std::size_t page);

    std::vector<Page> pages_;
    std::vector<void*> free_;  // blocks back, given out again first
};

}  // namespace vetlan
