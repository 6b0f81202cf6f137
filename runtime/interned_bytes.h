#pragma once
// Byte strings kept once each, however many holders name them: a holder
// interns its bytes and keeps the number it is given, and gives the number
// back when it lets them go; the bytes are freed with the last holder. The
// engine's state between lines is one of a few dozen at every line of a run,
// and a step of the timeline then costs a number instead of a copy.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/state_image.h"

namespace vetlan {

class InternedBytes {
public:
    // The number of these bytes, with one more holder: the same number for
    // the same bytes while they are held.
    std::uint32_t intern(const std::uint8_t* data, std::size_t size);
    void hold(std::uint32_t id) { ++counts_[id].holders; }
    // One holder fewer; the last one frees the bytes and their number.
    void release(std::uint32_t id);
    const ImageSection& bytes(std::uint32_t id) const { return entries_[id].bytes; }
    bool equals(std::uint32_t id, const std::uint8_t* data, std::size_t size) const {
        const ImageSection& b = entries_[id].bytes;
        return b.size() == size && (size == 0 || std::memcmp(b.data(), data, size) == 0);
    }
    // How often the number `id` has been freed: a number with the same
    // generation as when it was seen still stands for the same bytes.
    std::uint32_t generation(std::uint32_t id) const { return counts_[id].generation; }
    // One more holder for `id` when it still stands for what it stood for in
    // `generation`; `id` may be any number, one given out and freed since
    // among them.
    bool holdIfGeneration(std::uint32_t id, std::uint32_t generation) {
        if (id >= counts_.size()) return false;
        Counts& c = counts_[id];
        if (c.holders == 0 || c.generation != generation) return false;
        ++c.holders;
        return true;
    }

    // Bytes held, with what keeping and finding them costs.
    std::size_t bytesUsed() const { return bytesUsed_ + slots_.size() * sizeof(std::uint32_t); }
    std::size_t count() const { return entries_.size() - freeIds_.size(); }
    void clear();

private:
    struct Entry {
        ImageSection bytes;
        std::uint64_t hash = 0;
    };
    // Apart from the bytes, eight bytes an entry: a step holds its state
    // here, and the few dozen a run has share a line or two of the cache.
    struct Counts {
        std::uint32_t holders = 0;
        std::uint32_t generation = 0;
    };
    static std::uint64_t hashOf(const std::uint8_t* data, std::size_t size);
    static std::size_t costOf(const Entry& e) { return sizeof(Entry) + sizeof(Counts) + e.bytes.capacity(); }
    std::uint32_t addEntry(const std::uint8_t* data, std::size_t size, std::uint64_t hash);
    void insertSlot(std::uint32_t id);
    void rebuildSlots(std::size_t slotCount);

    std::vector<Entry> entries_;
    std::vector<Counts> counts_;  // by the same numbers
    std::vector<std::uint32_t> freeIds_;
    // Open addressing by hash: an entry's number plus one, 0 for an empty
    // slot, kRemoved for one whose entry was freed.
    static constexpr std::uint32_t kRemoved = ~0u;
    std::vector<std::uint32_t> slots_;
    std::size_t slotsInUse_ = 0;  // entries and removed marks
    std::size_t bytesUsed_ = 0;
};

}  // namespace vetlan
