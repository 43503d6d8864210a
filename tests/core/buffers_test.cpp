/*
 * Checks the lifetime of memory the core keeps between calls: the global image and mask buffers,
 * one scratch buffer and the numbered texture slots. The tests compare pointers, sizes and
 * contents across repeated allocations and frees. This state outlives a single test, so the
 * fixture releases it after each one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "common/core_fixture.h"
#include "common/test_images.h"

class BuffersTest : public CoreTest {
protected:
    // Frees the buffers while the base fixture is still set up, so its own tear-down comes last.
    // Slot 7 is the one the tests fill, and one of them leaves it allocated.
    void TearDown() override {
        MP_UI_FreeGlobalBuffers();
        MP_UI_FreeBuffer();
        MP_UI_FreeTextureSlot(7);
        CoreTest::TearDown();
    }
};

// Buffers of the same size are kept (with the mask a run narrowed); buffers
// of another size would be overrun by the mask operators, so they are made
// afresh for the new size.
TEST_F(BuffersTest, GlobalBuffersKeepTheirSizeAndFollowANewOne) {
    MP_UI_AllocGlobalBuffers(100, 100);
    ASSERT_NE(MP_UI_GetGlobalImageBuffer(), nullptr);
    EXPECT_EQ(MP_UI_GetGlobalMaskBuffer()[0], 0xFFFF);
    EXPECT_EQ(MP_UI_GetGlobalMaskBuffer()[100 * 100 - 1], 0xFFFF);
    uint16_t* first = MP_UI_GetGlobalImageBuffer();
    // The changed mask value tells a kept buffer from one that was allocated or filled again.
    MP_UI_GetGlobalMaskBuffer()[0] = 7;
    MP_UI_AllocGlobalBuffers(100, 100);
    EXPECT_EQ(MP_UI_GetGlobalImageBuffer(), first);
    EXPECT_EQ(MP_UI_GetGlobalMaskBuffer()[0], 7);
    MP_UI_AllocGlobalBuffers(200, 150);
    ASSERT_NE(MP_UI_GetGlobalImageBuffer(), nullptr);
    EXPECT_EQ(MP_UI_GetGlobalBufferWidth(), 200);
    EXPECT_EQ(MP_UI_GetGlobalBufferHeight(), 150);
    EXPECT_EQ(MP_UI_GetGlobalMaskBuffer()[0], 0xFFFF);
    EXPECT_EQ(MP_UI_GetGlobalMaskBuffer()[200 * 150 - 1], 0xFFFF);
    MP_UI_FreeGlobalBuffers();
    EXPECT_EQ(MP_UI_GetGlobalImageBuffer(), nullptr);
    EXPECT_EQ(MP_UI_GetGlobalWorkMaskBuffer(), nullptr);
    EXPECT_EQ(MP_UI_GetGlobalBufferWidth(), 0);
}

TEST_F(BuffersTest, ScratchBufferOnlyGrows) {
    MP_UI_FreeBuffer();
    EXPECT_EQ(MP_UI_GetBuffer(0), nullptr);
    void* a = MP_UI_GetBuffer(1000);
    ASSERT_NE(a, nullptr);
    // A smaller request returns the same block and leaves the recorded size at 1000. A larger one
    // may move the block, so a pointer from an earlier call must not be used after it.
    EXPECT_EQ(MP_UI_GetBuffer(10), a);
    EXPECT_EQ(MP_UI_GetBufferSize(), 1000u);
    void* b = MP_UI_GetBuffer(1 << 20);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(MP_UI_GetBufferSize(), size_t(1) << 20);
}

TEST_F(BuffersTest, TextureSlots) {
    EXPECT_EQ(MP_UI_GetTextureSlotWidth(1024), -1);
    EXPECT_EQ(MP_UI_GetTextureSlotWidth(-1), -1);
    EXPECT_EQ(MP_UI_IsTextureSlotEnabled(-5), 0);
    EXPECT_EQ(MP_UI_GetTextureSlotData(5000), nullptr);
    const double before = MP_UI_GetTextureMemory();
    MP_UI_AllocTextureSlot(7, 64, 32, 6, 2);
    // The slot takes width times height times bytes per pixel: 64 * 32 * 6 = 12288.
    EXPECT_EQ(MP_UI_GetTextureMemory() - before, 12288.0);
    EXPECT_EQ(MP_UI_GetTextureSlotWidth(7), 64);
    EXPECT_EQ(MP_UI_GetTextureSlotTag(7), 2);
    // A texture whose file is missing reads as zeros, never as old memory.
    EXPECT_FALSE(MP_UI_LoadTextureSlotFromFile(7, "/nonexistent/texture.raw"));
    const unsigned char* d = MP_UI_GetTextureSlotData(7);
    bool allZero = true;
    for (int i = 0; i < 12288; ++i) allZero &= d[i] == 0;
    EXPECT_TRUE(allZero);
    MP_UI_FreeTextureSlot(7);
    EXPECT_EQ(MP_UI_GetTextureMemory(), before);
    EXPECT_EQ(MP_UI_GetTextureSlotWidth(7), -1);
    EXPECT_EQ(MP_UI_GetTextureSlotTag(7), -1);
}

TEST_F(BuffersTest, TextureFileShorterThanSlotLeavesZeroTail) {
    const std::string path = std::string(kftest::outputDir()) + "/short_texture.raw";
    {
        std::ofstream f(path, std::ios::binary);
        f << "abcd";
    }
    // The slot holds 4 * 4 * 3 = 48 bytes and the file only 4. The load reports failure but keeps
    // the bytes it read, so index 4 is the first zero and 47 the last.
    MP_UI_AllocTextureSlot(7, 4, 4, 3, 0);
    EXPECT_FALSE(MP_UI_LoadTextureSlotFromFile(7, path.c_str()));
    const unsigned char* d = MP_UI_GetTextureSlotData(7);
    EXPECT_EQ(d[0], 'a');
    EXPECT_EQ(d[4], 0);
    EXPECT_EQ(d[47], 0);
}
