#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/mp_buffers.h"
#include "core/scratch_pool.h"

using kf::core::acquirePooled;
using kf::core::PooledBlock;

class ScratchPoolTest : public ::testing::Test {
protected:
    void SetUp() override { MP_UI_FreeScratchPool(); }
    void TearDown() override { MP_UI_FreeScratchPool(); }
};

constexpr size_t kMB = size_t(1) << 20;

// A returned block serves the next request of the same size or less, so a
// repeated run neither allocates nor faults its working memory again, and
// repeated runs do not grow what the pool holds.
TEST_F(ScratchPoolTest, ReturnedBlocksServeTheNextRunsWithoutGrowing) {
    void* first = nullptr;
    {
        PooledBlock a = acquirePooled(24 * kMB);
        ASSERT_TRUE(a);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(a.get()) % 64, 0u);
        EXPECT_GE(a.capacity(), 24 * kMB);
        first = a.get();
    }
    EXPECT_EQ(kf::core::pooledIdleBytes(), 24 * kMB);
    for (int run = 0; run < 20; ++run) {
        PooledBlock a = acquirePooled(24 * kMB);
        PooledBlock b = acquirePooled(20 * kMB);  // a second plane of the same run
        ASSERT_TRUE(a && b);
        EXPECT_NE(a.get(), b.get());
    }
    EXPECT_LE(kf::core::pooledTotalBytes(), 44 * kMB + 128);
    PooledBlock again = acquirePooled(10 * kMB);
    EXPECT_TRUE(again.get() == first || again.capacity() >= 10 * kMB);
}

// Blocks in use are never handed out twice; moving a block hands over the
// ownership without returning it.
TEST_F(ScratchPoolTest, BlocksInUseAreDistinctAndMoveOwnership) {
    std::vector<PooledBlock> held;
    for (int i = 0; i < 6; ++i) held.push_back(acquirePooled(2 * kMB));
    for (size_t i = 0; i < held.size(); ++i)
        for (size_t j = i + 1; j < held.size(); ++j) EXPECT_NE(held[i].get(), held[j].get());
    PooledBlock moved = std::move(held[0]);
    EXPECT_FALSE(held[0]);
    EXPECT_TRUE(moved);
    EXPECT_EQ(kf::core::pooledIdleBytes(), 0u);
    held.clear();
    moved.reset();
    // Six returned, at most the pool's limit kept.
    EXPECT_LE(kf::core::pooledIdleBytes(), size_t(kf::core::kScratchPoolBlocks) * 2 * kMB + 64 * 8);
}

// When the picture gets much smaller (a large image closed, a preview
// computed), the large idle blocks go instead of staying resident; a small
// tile-sized request in between does not throw them away.
TEST_F(ScratchPoolTest, ImageSizeDropReleasesLargeBlocksAndFreeReleasesAll) {
    { PooledBlock big = acquirePooled(144 * kMB); }
    EXPECT_GE(kf::core::pooledIdleBytes(), 144 * kMB);
    { PooledBlock tile = acquirePooled(200 * 1024); }
    EXPECT_GE(kf::core::pooledIdleBytes(), 144 * kMB);
    { PooledBlock preview = acquirePooled(6 * kMB); }
    EXPECT_LT(kf::core::pooledIdleBytes(), 16 * kMB);
    MP_UI_FreeScratchPool();
    EXPECT_EQ(kf::core::pooledIdleBytes(), 0u);
    EXPECT_EQ(kf::core::pooledTotalBytes(), 0u);
}

// The large block a slider change at full size would fault in again stays:
// over the byte limit the small idle blocks go first, and a request of the
// same picture a tenth its size (one 16-bit plane beside the camera-shake
// correction's five float planes) is no drop in the image size. A block
// over the limit on its own is not kept.
TEST_F(ScratchPoolTest, TheLargeBlockOfAPictureStaysBesideItsSmallerOnes) {
    const size_t limit = kf::core::kScratchPoolIdleLimit;
    const size_t big = limit - 200 * kMB;
    void* bigAt = nullptr;
    {
        PooledBlock a = acquirePooled(big), b = acquirePooled(92 * kMB), c = acquirePooled(138 * kMB);
        ASSERT_TRUE(a && b && c);
        bigAt = a.get();
    }
    EXPECT_LE(kf::core::pooledIdleBytes(), limit);
    { PooledBlock plane = acquirePooled(big / 10); }
    PooledBlock again = acquirePooled(big);
    EXPECT_EQ(again.get(), bigAt);
    again.reset();
    { PooledBlock huge = acquirePooled(limit + 64 * kMB); }
    EXPECT_LE(kf::core::pooledIdleBytes(), limit);
}

TEST_F(ScratchPoolTest, RefusesEmptyAndImpossibleRequests) {
    EXPECT_FALSE(acquirePooled(0));
    EXPECT_FALSE(acquirePooled(size_t(-1)));
    EXPECT_EQ(kf::core::pooledTotalBytes(), 0u);
}

// The core's scratch buffer is a pool block: handed back between the steps
// of a run it serves the next step's plane instead of a second block beside
// it, and freeing it gives its memory back to the system, past the pool.
TEST_F(ScratchPoolTest, ScratchBufferGoesToThePoolBetweenSteps) {
    MP_UI_FreeBuffer();
    const size_t before = kf::core::pooledTotalBytes();
    void* scratch = MP_UI_GetBuffer(24 * kMB);
    ASSERT_NE(scratch, nullptr);
    EXPECT_EQ(MP_UI_GetBuffer(10 * kMB), scratch);
    const size_t total = kf::core::pooledTotalBytes();
    MP_UI_ReturnBuffer();
    EXPECT_EQ(MP_UI_GetBufferSize(), 0u);
    EXPECT_GE(kf::core::pooledIdleBytes(), 24 * kMB);
    {
        PooledBlock plane = acquirePooled(12 * kMB);  // the next step's plane
        EXPECT_EQ(plane.get(), scratch);
        EXPECT_EQ(kf::core::pooledTotalBytes(), total);
    }
    EXPECT_EQ(MP_UI_GetBuffer(20 * kMB), scratch);
    MP_UI_FreeBuffer();
    EXPECT_EQ(kf::core::pooledTotalBytes(), before);
}
