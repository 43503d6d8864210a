// Heap blocks of one operator run, owned for the length of the run.
// Allocation is malloc's (contents uninitialised, nothing thrown): a block
// that cannot be had is simply empty, the entry sees that once and returns
// MP_OUTOFMEMORY, and whatever the run did obtain is freed on every way out.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <utility>

namespace kf::operators {

class HeapBlock {
public:
    HeapBlock() = default;
    explicit HeapBlock(size_t bytes) : p_(std::malloc(bytes)) {}
    ~HeapBlock() { std::free(p_); }
    HeapBlock(HeapBlock&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    HeapBlock& operator=(HeapBlock&& other) noexcept {
        if (this != &other) {
            std::free(p_);
            p_ = std::exchange(other.p_, nullptr);
        }
        return *this;
    }
    HeapBlock(const HeapBlock&) = delete;
    HeapBlock& operator=(const HeapBlock&) = delete;

    // Frees the block early (the memory is needed for the next step).
    void reset() {
        std::free(p_);
        p_ = nullptr;
    }
    void* get() const { return p_; }
    template <typename T>
    T* as() const {
        return static_cast<T*>(p_);
    }
    explicit operator bool() const { return p_ != nullptr; }

private:
    void* p_ = nullptr;
};

// Up to eight blocks of one run taken one after the other; get() returns
// null when a block cannot be had (or all eight are in use).
class HeapBlocks {
public:
    static constexpr int kMaxBlocks = 8;
    HeapBlocks() = default;
    HeapBlocks(const HeapBlocks&) = delete;
    HeapBlocks& operator=(const HeapBlocks&) = delete;

    // A block of at least one byte.
    void* get(size_t bytes) {
        if (used_ >= kMaxBlocks) return nullptr;
        HeapBlock b(std::max<size_t>(bytes, 1));
        void* p = b.get();
        if (p) blocks_[used_++] = std::move(b);
        return p;
    }
    // Frees one block obtained from get() before the run ends.
    void release(void* block) {
        for (int i = 0; i < used_; ++i)
            if (block && blocks_[i].get() == block) blocks_[i].reset();
    }

private:
    HeapBlock blocks_[kMaxBlocks];
    int used_ = 0;
};

}  // namespace kf::operators
