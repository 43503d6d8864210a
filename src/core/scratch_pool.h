// A small pool of image-sized working blocks kept between operator runs.
//
// Blocks of this size come from mmap and go back to the system on free, so
// a run that allocates its result or work plane anew page-faults the whole
// image again on the first store: for a cheap per-pixel operator that costs
// more than the arithmetic. A pooled block is faulted in once and served
// again to the next run that needs the same size or less.
//
// The pool keeps at most kScratchPoolBlocks idle blocks and at most
// kScratchPoolIdleLimit idle bytes, giving back the smallest blocks first.
// An idle block more than kScratchPoolShrink times the size of a request
// is released on that request (the image size dropped: a large picture was
// closed or a preview is computed now), so memory does not stay high after
// a large image. The factor is above what one picture's own blocks span:
// the camera-shake correction's five float planes of a 24 MP photo are ten
// times one 16-bit plane of it, which the same run asks for (at 8 the block
// was given back on every slider change at full size and faulted in again,
// 0.05 to 0.25 s on 2 cores), while the largest block of a 1 MP preview's
// run is over twenty times smaller.
// MP_UI_FreeScratchPool releases every idle block (core exit, closing the
// series). Blocks are 64-byte aligned, image-sized ones on large pages
// (platform/large_pages.h). Safe from several threads.
#pragma once

#include <cstddef>

namespace kf::core {

constexpr int kScratchPoolBlocks = 4;
constexpr size_t kScratchPoolIdleLimit = size_t(768) << 20;
constexpr size_t kScratchPoolShrink = 16;

// An owned block from the pool; it goes back to the pool when destroyed.
class PooledBlock {
public:
    PooledBlock() = default;
    PooledBlock(const PooledBlock&) = delete;
    PooledBlock& operator=(const PooledBlock&) = delete;
    PooledBlock(PooledBlock&& o) noexcept : m_data(o.m_data), m_capacity(o.m_capacity) {
        o.m_data = nullptr;
        o.m_capacity = 0;
    }
    PooledBlock& operator=(PooledBlock&& o) noexcept;
    ~PooledBlock() { reset(); }

    explicit operator bool() const { return m_data != nullptr; }
    void* get() const { return m_data; }
    template <typename T>
    T* as() const {
        return static_cast<T*>(m_data);
    }
    size_t capacity() const { return m_capacity; }
    // Hands the block back to the pool now.
    void reset();
    // Gives the block back to the system, past the pool.
    void release();

private:
    friend PooledBlock acquirePooled(size_t bytes);
    void* m_data = nullptr;
    size_t m_capacity = 0;
};

// A block of at least `bytes` bytes, uninitialised (it may hold an earlier
// run's data); empty for 0 bytes or when memory is short.
PooledBlock acquirePooled(size_t bytes);

// Bytes held by idle blocks of the pool.
size_t pooledIdleBytes();
// Bytes of the blocks the pool allocated that are not yet freed (idle and in use).
size_t pooledTotalBytes();

}  // namespace kf::core

// Releases every idle block of the pool.
void MP_UI_FreeScratchPool();
