// Heap blocks of one operator run, owned for the length of the run.
// Allocation is malloc's or the core pool's (contents uninitialised, nothing thrown): a block
// that cannot be had is simply empty, the entry sees that once and returns
// MP_OUTOFMEMORY, and whatever the run did obtain is freed on every way out.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <utility>

#include "core/scratch_pool.h"

namespace kf::operators {

class HeapBlock {
public:
    // Blocks from this size on come from the core's pool of working blocks,
    // kept between runs: a fresh block of image size would be faulted in
    // page by page on every run. Smaller ones are malloc's.
    static constexpr size_t kPooledFrom = size_t(1) << 20;

    HeapBlock() = default;
    explicit HeapBlock(size_t bytes) {
        if (bytes >= kPooledFrom) {
            pooled_ = kf::core::acquirePooled(bytes);
            p_ = pooled_.get();
        } else {
            p_ = std::malloc(bytes);
        }
    }
    ~HeapBlock() { reset(); }
    HeapBlock(HeapBlock&& other) noexcept
        : p_(std::exchange(other.p_, nullptr)), pooled_(std::move(other.pooled_)) {}
    HeapBlock& operator=(HeapBlock&& other) noexcept {
        if (this != &other) {
            reset();
            p_ = std::exchange(other.p_, nullptr);
            pooled_ = std::move(other.pooled_);
        }
        return *this;
    }
    HeapBlock(const HeapBlock&) = delete;
    HeapBlock& operator=(const HeapBlock&) = delete;

    // Frees the block early (the memory is needed for the next step).
    void reset() {
        if (pooled_) pooled_.reset();
        else std::free(p_);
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
    kf::core::PooledBlock pooled_;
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
