// Heap blocks of an operator run: empty when the memory cannot be had, freed
// on every way out; an entry whose block cannot be had reports
// MP_OUTOFMEMORY once, leaves the destination alone, and the next run works.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/mp_core.h"
#include "core/mp_params.h"
#include "operators/common/heap_block.h"
#include "operators/denoise/denoise_entries.h"
#include "operators/sharpen/sharpen_entries.h"

namespace {

using kf::operators::HeapBlock;
using kf::operators::HeapBlocks;

constexpr size_t kTooLarge = std::numeric_limits<size_t>::max() / 2;

TEST(HeapBlock, EmptyWhenTooLargeOwnedOtherwiseAndMovable) {
    HeapBlock none(kTooLarge);
    EXPECT_FALSE(none);
    EXPECT_EQ(none.as<uint16_t>(), nullptr);

    HeapBlock a(64);
    ASSERT_TRUE(a);
    a.as<uint8_t>()[63] = 7;
    HeapBlock b(std::move(a));
    EXPECT_FALSE(a);
    ASSERT_TRUE(b);
    EXPECT_EQ(b.as<uint8_t>()[63], 7);
    b.reset();
    EXPECT_FALSE(b);
}

TEST(HeapBlocks, TakesUpToEightBlocksAndReleasesOneEarly) {
    HeapBlocks heap;
    void* first = heap.get(0);  // at least one byte
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(heap.get(kTooLarge), nullptr);  // a failed block uses no place
    for (int i = 1; i < HeapBlocks::kMaxBlocks; ++i) EXPECT_NE(heap.get(16), nullptr) << i;
    EXPECT_EQ(heap.get(16), nullptr);
    heap.release(first);
    heap.release(nullptr);
}

// Entries that take their blocks before touching the image: a size whose
// blocks cannot exist gives MP_OUTOFMEMORY and nothing else.
class EntryOutOfMemory : public CoreTest {};

TEST_F(EntryOutOfMemory, ReportsOnceAndTheNextRunWorks) {
    struct Case {
        const char* name;
        MP_OperatorEntry entry;
    };
    const Case cases[] = {{"DeNoiseMedian", MP_calcPixelDeNoiseMedian},
                          {"DeNoiseGapfill", MP_calcPixelDeNoiseGapfill},
                          {"DeNoiseVariance", MP_calcPixelDeNoiseVariance},
                          {"DeNoiseIterative", MP_calcPixelDeNoiseIterative},
                          {"MaskDeNoiseLumHD", MP_calcPixelMaskDeNoiseLumHD},
                          {"LocalContrast", MP_calcPixelLocalContrast}};
    const unsigned huge = 1u << 20;  // 2^40 pixels
    kftest::Rgb16Image src = kftest::noisyGradient(64, 48, 0.05f, 3);
    for (const Case& c : cases) {
        MP_Params p;
        MP_InitParams(&p);
        p.p[0][0] = 0.5f;
        p.p[1][0] = 0.5f;
        uint16_t tiny[6] = {1, 2, 3, 4, 5, 6};
        uint16_t dest[6] = {9, 9, 9, 9, 9, 9};
        EXPECT_EQ(c.entry(huge, huge, tiny, dest, 6, 6, &p), MP_OUTOFMEMORY) << c.name;
        for (uint16_t v : dest) EXPECT_EQ(v, 9) << c.name;

        // The same operator on a real image afterwards: twice, the same.
        MP_Params q1, q2;
        MP_InitParams(&q1);
        q1.p[0][0] = 0.5f;
        q1.p[1][0] = 0.5f;
        q1.p[3][1] = q1.p[4][1] = q1.p[8][1] = 100.0f;
        q2 = q1;
        kftest::Rgb16Image d1(64, 48), d2(64, 48);
        EXPECT_EQ(c.entry(64, 48, src.data(), d1.data(), 6, 6, &q1), MP_SUCCESS) << c.name;
        EXPECT_EQ(c.entry(64, 48, src.data(), d2.data(), 6, 6, &q2), MP_SUCCESS) << c.name;
        EXPECT_EQ(d1.px, d2.px) << c.name;
    }
}

}  // namespace
