/*
 * Checks where log text ends up and when heap blocks come back empty. The log cases capture the
 * standard streams around each call and compare the text with the verbose switch off and on. The
 * TIFF case first routes the library's messages to the log, then loads a deliberately broken file
 * to provoke one.
 */
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "common/core_fixture.h"
#include "core/heap_block.h"
#include "core/image_library_log.h"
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
    // The hidden line is missing because the switch was off when it was written; %11.4f pads
    // 1.5000 to eleven characters.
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

namespace {

// A TIFF whose first directory claims no entries: the TIFF library rejects
// it with an error through its process-wide handler.
std::string writeBrokenTiff() {
    const std::string path = testing::TempDir() + "kf_broken_directory.tif";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return std::string();
    // Little-endian TIFF header with the directory at byte 8, then an entry count of 0 and no next
    // directory, 14 bytes in all.
    const unsigned char bytes[] = {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::fwrite(bytes, 1, sizeof bytes, f);
    std::fclose(f);
    return path;
}

TEST_F(LogTest, TiffLibraryMessagesGoToTheLogNotToTheTerminal) {
    // Routing must come before the load, since the error is raised inside it.
    ASSERT_TRUE(kf::core::RouteTiffMessagesToLog());
    const std::string path = writeBrokenTiff();
    ASSERT_FALSE(path.empty());
    for (const int verbose : {0, 1}) {
        MP_UI_SetVerbose(verbose);
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        FIBITMAP* b = FreeImage_Load(FIF_TIFF, path.c_str(), 0);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(b, nullptr);
        if (b) FreeImage_Unload(b);
        // The terminal stays quiet in both passes; the switch only decides whether the log shows
        // the message.
        EXPECT_EQ(err, "") << verbose;
        if (verbose)
            EXPECT_NE(out.find("TIFF error: "), std::string::npos) << out;
        else
            EXPECT_EQ(out, "");
    }
    MP_UI_SetVerbose(0);
    std::remove(path.c_str());
}

}  // namespace
