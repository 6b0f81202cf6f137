/*
 * Fills picture slots once and empties them together: capture charges the budget before storing a
 * picture, and clear hands back exactly the size stored with it.
 */
#include "shell/menu_image_cache.h"

#include "platform/memory_budget.h"

namespace vetlan {

MenuImageCache::Entry* MenuImageCache::find(int index) {
    if (index < 1 || index >= kEntries) return nullptr;
    Entry& entry = entries_[static_cast<std::size_t>(index)];
    return entry.image ? &entry : nullptr;
}

bool MenuImageCache::capture(int index, const GraphicsDevice& device, const Rect& area) {
    if (index < 1 || index >= kEntries) return false;
    Entry& entry = entries_[static_cast<std::size_t>(index)];
    // A filled entry is kept, since a second capture would charge again and overwrite the size to
    // release.
    if (entry.image || memory_.freeTotal() <= kMinimumFree) return false;
    const int x2 = area.x + area.width, y2 = area.y + area.height;
    const std::uint32_t size = device.imageSize(area.x, area.y, x2, y2);
    // The charge is the last check, so no early return leaves bytes charged without a picture.
    if (size == 0 || !memory_.charge(static_cast<std::int32_t>(size))) return false;
    entry.image = std::make_unique<Image>();
    device.getImage(area.x, area.y, x2, y2, *entry.image);
    entry.x = area.x;
    entry.y = area.y;
    entry.size = size;
    return true;
}

void MenuImageCache::clear() {
    for (Entry& entry : entries_) {
        if (!entry.image) continue;
        entry.image.reset();
        memory_.release(static_cast<std::int32_t>(entry.size));
        entry.size = 0;
    }
}

}  // namespace vetlan
