#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/core_fixture.h"
#include "core/heap_block.h"
#include "core/log.h"

namespace {

using LogTest = CoreTest;

TEST_F(LogTest, WritesTextAsGivenAndVerboseLinesOnlyWhileTheSwitchIsOn) {
    MP_UI_SetVerbose(0);
    testing::internal::CaptureStdout();
    kf::log::write("Align Quality: %d\r\n", 2);
    kf::log::verbose("hidden %d\n", 1);
    MP_UI_SetVerbose(1);
    kf::log::verbose("%11.4f ms %s\n", 1.5, "Load");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Align Quality: 2\r\n     1.5000 ms Load\n");
    EXPECT_TRUE(kf::log::verboseOn());
}

TEST(HeapBlock, EmptyForNothingAndForSizesBeyondMemory) {
    EXPECT_FALSE(kf::core::allocBlock<uint16_t>(0));
    EXPECT_FALSE(kf::core::allocZeroedBlock<uint16_t>(0));
    // count * sizeof(T) would wrap around: no block, never a short one.
    EXPECT_FALSE(kf::core::allocBlock<uint64_t>(SIZE_MAX / 4));
    EXPECT_FALSE(kf::core::allocZeroedBlock<uint64_t>(SIZE_MAX / 4));
    const auto zeroed = kf::core::allocZeroedBlock<uint32_t>(1000);
    ASSERT_TRUE(zeroed);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(zeroed[i], 0u) << i;
}

}  // namespace
