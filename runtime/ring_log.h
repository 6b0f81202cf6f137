#pragma once
// A log that grows at its new end and is let go at its old end, kept in
// blocks of a fixed size: appending costs a store and an add, dropping the
// oldest entry an add, and a block is freed once all its entries are gone.
// Entries never move, so a long log is never copied as it grows, and each
// page of it is touched once. Entries are reached by their place from the
// oldest.

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/log_pages.h"

namespace vetlan {

template <typename T, std::size_t kBlockBytes = 65536>
class RingLog {
    // Entries in a block: the power of two of them that fills it.
    static constexpr std::size_t blockBits() {
        std::size_t bits = 0;
        while ((std::size_t{2} << bits) * sizeof(T) <= kBlockBytes) ++bits;
        return bits;
    }
    static constexpr std::size_t kBits = blockBits();
    static constexpr std::size_t kBlock = std::size_t{1} << kBits;
    static constexpr std::size_t kMask = kBlock - 1;

public:
    RingLog() = default;
    // A log whose blocks come from pages it shares with other logs.
    explicit RingLog(LogPages& pages)
        requires(kBlockBytes == LogPages::kBlockBytes)
        : pages_(&pages) {}
    // The log keeps the place of its new end: it is neither copied nor moved.
    RingLog(const RingLog&) = delete;
    RingLog& operator=(const RingLog&) = delete;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    T& operator[](std::size_t i) { return at(first_ + i); }
    const T& operator[](std::size_t i) const { return at(first_ + i); }
    T& front() { return (*this)[0]; }
    const T& front() const { return (*this)[0]; }
    T& back() { return (*this)[size_ - 1]; }
    const T& back() const { return (*this)[size_ - 1]; }

    // Appending is a store through the place of the next entry while its
    // block has room.
    [[gnu::always_inline]] void push_back(T value) {
        if (tail_ == tailEnd_) findTail();
        *tail_++ = std::move(value);
        ++size_;
    }
    void pop_front() {
        if constexpr (!std::is_trivially_copyable_v<T>) front() = T{};
        ++first_;
        --size_;
        freeDroppedBlocks();
    }
    void pop_back() {
        if constexpr (!std::is_trivially_copyable_v<T>) back() = T{};
        --size_;
        forgetTail();
    }
    // Keeps the oldest `count` entries.
    void resize_down(std::size_t count) {
        if constexpr (std::is_trivially_copyable_v<T>) {
            if (size_ > count) size_ = count;
            forgetTail();
        } else {
            while (size_ > count) pop_back();
        }
    }
    // Lets the oldest `count` entries go.
    void drop_front(std::size_t count) {
        if constexpr (std::is_trivially_copyable_v<T>) {
            count = count < size_ ? count : size_;
            first_ += count;
            size_ -= count;
            freeDroppedBlocks();
        } else {
            for (std::size_t k = 0; k < count && size_ > 0; ++k) pop_front();
        }
    }

    // Entries copied in and out a run at a time, for plain data.
    void append(const T* data, std::size_t count) {
        static_assert(std::is_trivially_copyable_v<T>);
        while (count > 0) {
            if (tail_ == tailEnd_) findTail();
            const auto room = static_cast<std::size_t>(tailEnd_ - tail_);
            const std::size_t n = count < room ? count : room;
            std::memcpy(tail_, data, n * sizeof(T));
            tail_ += n;
            data += n;
            count -= n;
            size_ += n;
        }
    }
    void copy_out(std::size_t from, std::size_t count, T* out) const {
        static_assert(std::is_trivially_copyable_v<T>);
        std::size_t k = first_ + from;
        while (count > 0) {
            const std::size_t room = kBlock - (k & kMask);
            const std::size_t n = count < room ? count : room;
            std::memcpy(out, &at(k), n * sizeof(T));
            out += n;
            k += n;
            count -= n;
        }
    }
    void clear() {
        blocks_.clear();
        first_ = size_ = 0;
        forgetTail();
    }

private:
    // The place of the next entry and the end of its block; none known when
    // equal. Dropping old entries never frees the block of the new end.
    void findTail() {
        const std::size_t k = first_ + size_;
        if ((k >> kBits) == blocks_.size()) addBlock();
        tail_ = &at(k);
        tailEnd_ = blocks_[k >> kBits].get() + kBlock;
    }
    void forgetTail() { tail_ = tailEnd_ = nullptr; }

    T& at(std::size_t k) { return blocks_[k >> kBits].get()[k & kMask]; }
    const T& at(std::size_t k) const { return blocks_[k >> kBits].get()[k & kMask]; }

    // Entries are made when the block is; plain ones are left unset until
    // written, so a block's pages are first touched by the entries themselves.
    void addBlock() {
        T* entries = static_cast<T*>(pages_ ? pages_->take() : allocateBlock());
        if constexpr (!std::is_trivially_default_constructible_v<T>) std::uninitialized_value_construct_n(entries, kBlock);
        blocks_.emplace_back(entries, Free{pages_});
    }
    static void* allocateBlock() {
        void* p = std::aligned_alloc(kBlockBytes, kBlockBytes);
        if (!p) throw std::bad_alloc();
        return p;
    }
    // Entries are ended with their block.
    struct Free {
        LogPages* pages = nullptr;
        void operator()(T* entries) const {
            if constexpr (!std::is_trivially_destructible_v<T>) std::destroy_n(entries, kBlock);
            if (pages) pages->give(entries);
            else std::free(entries);
        }
    };
    void freeDroppedBlocks() {
        if (first_ < kBlock) return;
        const std::size_t dropped = first_ >> kBits;
        blocks_.erase(blocks_.begin(), blocks_.begin() + static_cast<std::ptrdiff_t>(dropped));
        first_ &= kMask;
    }

    LogPages* pages_ = nullptr;  // none: blocks of its own
    std::vector<std::unique_ptr<T, Free>> blocks_;
    std::size_t first_ = 0;  // the oldest entry's place in the first block
    std::size_t size_ = 0;
    T* tail_ = nullptr;
    T* tailEnd_ = nullptr;
};

}  // namespace vetlan
