#include "runtime/interned_bytes.h"

#include <cstring>

namespace vetlan {

// Eight bytes at a time, each mixed in by a multiply, and the high bits
// folded down at the end: the strings are a few dozen bytes, and a hash is
// taken wherever a run comes to a state its line has not had just before.
std::uint64_t InternedBytes::hashOf(const std::uint8_t* data, std::size_t size) {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
    std::uint64_t h = size * kMultiplier;
    std::size_t k = 0;
    for (; k + 8 <= size; k += 8) {
        std::uint64_t w;
        std::memcpy(&w, data + k, 8);
        h = (h ^ w) * kMultiplier;
    }
    std::uint64_t tail = 0;
    for (; k < size; ++k) tail = tail << 8 | data[k];
    h = (h ^ tail) * kMultiplier;
    return h ^ h >> 29;
}

std::uint32_t InternedBytes::intern(const std::uint8_t* data, std::size_t size) {
    const std::uint64_t hash = hashOf(data, size);
    if (!slots_.empty()) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const std::uint32_t slot = slots_[i];
            if (slot == 0) break;
            if (slot == kRemoved) continue;
            const Entry& e = entries_[slot - 1];
            if (e.hash == hash && equals(slot - 1, data, size)) {
                ++counts_[slot - 1].holders;
                return slot - 1;
            }
        }
    }
    return addEntry(data, size, hash);
}

std::uint32_t InternedBytes::addEntry(const std::uint8_t* data, std::size_t size, std::uint64_t hash) {
    std::uint32_t id;
    if (!freeIds_.empty()) {
        id = freeIds_.back();
        freeIds_.pop_back();
    } else {
        id = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
        counts_.emplace_back();
    }
    Entry& e = entries_[id];
    e.bytes.assign(data, data + size);
    e.hash = hash;
    counts_[id].holders = 1;
    bytesUsed_ += costOf(e);
    // At most half the slots are taken, removed ones counted, so a search
    // always meets an empty one soon.
    if ((slotsInUse_ + 1) * 2 > slots_.size()) rebuildSlots(slots_.empty() ? 64 : count() * 4);
    insertSlot(id);
    return id;
}

void InternedBytes::insertSlot(std::uint32_t id) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = entries_[id].hash & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = id + 1;
    ++slotsInUse_;
}

void InternedBytes::rebuildSlots(std::size_t slotCount) {
    std::size_t size = 64;
    while (size < slotCount) size *= 2;
    slots_.assign(size, 0);
    slotsInUse_ = 0;
    std::vector<bool> isFree(entries_.size(), false);
    for (const std::uint32_t id : freeIds_) isFree[id] = true;
    for (std::uint32_t id = 0; id < entries_.size(); ++id)
        if (!isFree[id]) insertSlot(id);
}

void InternedBytes::release(std::uint32_t id) {
    Entry& e = entries_[id];
    if (--counts_[id].holders > 0) return;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = e.hash & mask; slots_[i] != 0; i = (i + 1) & mask) {
        if (slots_[i] != id + 1) continue;
        slots_[i] = kRemoved;
        break;
    }
    bytesUsed_ -= costOf(e);
    e.bytes = ImageSection();
    ++counts_[id].generation;
    freeIds_.push_back(id);
}

void InternedBytes::clear() {
    entries_.clear();
    counts_.clear();
    freeIds_.clear();
    slots_.clear();
    slotsInUse_ = 0;
    bytesUsed_ = 0;
}

}  // namespace vetlan
