#pragma once
// The finished pictures of the pull-down boxes, one per bar title, so that a box
// is drawn in full only the first time its title opens it and every later
// opening is a single image copy. Pictures are charged against the memory
// budget and taken only while it has more than 100 000 bytes free.

#include <array>
#include <cstdint>
#include <memory>

#include "gfx/rect.h"
#include "platform/graphics_device.h"

namespace vetlan {

class MemoryBudget;

class MenuImageCache {
public:
    static constexpr int kEntries = 16;                   // entry k: the box of bar title k (1-based)
    static constexpr std::int32_t kMinimumFree = 100000;  // bytes that must stay free to fill an entry

    struct Entry {
        std::unique_ptr<Image> image;  // null: not captured
        int x = 0;                     // screen pixels of the top-left corner
        int y = 0;
        std::uint32_t size = 0;        // bytes, as the image-size query gives them
    };

    explicit MenuImageCache(MemoryBudget& memory) : memory_(memory) {}
    ~MenuImageCache() { clear(); }
    MenuImageCache(const MenuImageCache&) = delete;
    MenuImageCache& operator=(const MenuImageCache&) = delete;

    // The entry of a title, or null when `index` is out of range or the entry
    // holds no picture. Entry 0 never holds one.
    Entry* find(int index);

    // Takes the picture of `area` (corners included) into entry `index` when it is
    // empty, the index is 1..15, the picture has a size and more than 100 000
    // bytes are free. True when it was taken.
    bool capture(int index, const GraphicsDevice& device, const Rect& area);

    // Frees every picture.
    void clear();

private:
    std::array<Entry, kEntries> entries_;
    MemoryBudget& memory_;
};

}  // namespace vetlan
