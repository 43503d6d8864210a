/*
 * Sends small hand-made pixel buffers through the filter and export converters and compares the
 * results with values worked out by hand. A conversion runs in a fixed order: Init, CopyIn,
 * Convert, then GetOutput, with the same pixel count given to the last three. The filter tests
 * that check sample values share one helper for this sequence, while the export test spells it out
 * because its Init also takes a mode and a channel count. Refused arguments are checked
 * separately, since some throw EError and others only return false.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "plugins/export/convert.h"
#include "plugins/filter/convert.h"

using namespace kfpi;

namespace {

// The steps use EXPECT because ASSERT needs a function returning void. A failed step is therefore
// reported and the run goes on; if no output is delivered, the null pointer and zero length give
// an empty vector.
std::vector<uint8_t> runFilterConverter(filter::IConvertBuffer& c, const void* in, uint32_t inBytes, uint32_t n) {
    EXPECT_TRUE(c.Init());
    EXPECT_TRUE(c.CopyIn(in, inBytes, n));
    EXPECT_TRUE(c.Convert(n));
    const void* out = nullptr;
    uint32_t length = 0;
    EXPECT_TRUE(c.GetOutput(&out, &length, n));
    const auto* b = static_cast<const uint8_t*>(out);
    return std::vector<uint8_t>(b, b + length);
}

}  // namespace

// Host samples are 16-bit little-endian with white at 32768, file samples big-endian with white at
// 65535. So the input bytes 00 40 are host 16384, and 80 00 are file 32768.
TEST(FilterConverters, SampleMappingsBothWays) {
    struct Case {
        const char* what;
        int32_t format;
        bool writer;
        std::vector<uint8_t> in;
        std::vector<uint8_t> out;
    };
    const std::vector<Case> cases = {
        // Grey 16-bit host 32768 becomes three file samples FF FF.
        {"grey16 writer 32768", filter::kGrey16, true, {0x00, 0x80}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        // 8-bit samples: both bytes equal.
        {"rgb8 writer 255/1/0", filter::kRgb8, true, {255, 1, 0}, {0xFF, 0xFF, 0x01, 0x01, 0x00, 0x00}},
        // 16384 is written as 32767 (7F FF), 2 as 3 (truncation).
        {"rgb16 writer", filter::kRgb16, true, {0x00, 0x40, 0x02, 0x00, 0x00, 0x80},
         {0x7F, 0xFF, 0x00, 0x03, 0xFF, 0xFF}},
        // High bytes 0x12, 0x34, 0x56 average to 52.
        {"rgb16 file to grey8", filter::kGrey8, false, {0x12, 0x00, 0x34, 0x00, 0x56, 0x00}, {52}},
        // File 32768 reads back as 16384, 3 as 1; 65535 as 32768.
        {"rgb16 file to rgb16", filter::kRgb16, false, {0x80, 0x00, 0x00, 0x03, 0xFF, 0xFF},
         {0x00, 0x40, 0x01, 0x00, 0x00, 0x80}},
        {"rgb16 file to rgb8", filter::kRgb8, false, {0xAB, 0xCD, 0x01, 0xFF, 0x00, 0x00}, {0xAB, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto conv = c.writer ? filter::MakeWriter(c.format) : filter::MakeReader(c.format);
        // The factories can return an empty result, so the test stops here before dereferencing
        // it.
        ASSERT_TRUE(conv);
        // One pixel per case.
        const uint32_t n = 1;
        EXPECT_EQ(runFilterConverter(*conv, c.in.data(), uint32_t(c.in.size()), n), c.out);
    }
}

// Clamping comes after averaging: (0.5 + 2.0 - 0.4) / 3 = 0.7, whereas clamping each sample first
// would give 0.5. The second pixel averages 3.0 and is cut to 1.0.
TEST(FilterConverters, FloatGreyAverageAndClamp) {
    auto conv = filter::MakeReader(filter::kGreyFloat);
    const float in[6] = {0.5f, 2.0f, -0.4f, 3.0f, 3.0f, 3.0f};
    const std::vector<uint8_t> out = runFilterConverter(*conv, in, sizeof in, 2);
    // Two grey pixels of one float each make 8 bytes; the copy below relies on that size.
    ASSERT_EQ(out.size(), 8u);
    float v[2];
    std::memcpy(v, out.data(), 8);
    EXPECT_NEAR(v[0], 0.7f, 1e-6f);
    EXPECT_EQ(v[1], 1.0f);
}

TEST(FilterConverters, SinglePrecisionConstantsDecide) {
    // The product in single precision rounds up to 32768; in double it
    // stays below and truncates to 32767.
    EXPECT_EQ(int(65535.0 * double(filter::kFileToHost16)), 32767);
    auto conv = filter::MakeReader(filter::kRgb16);
    const uint8_t in[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const std::vector<uint8_t> out = runFilterConverter(*conv, in, 6, 1);
    uint16_t v;
    std::memcpy(&v, out.data(), 2);
    EXPECT_EQ(v, 32768);
}

TEST(FilterConverters, ArgumentAndCapacityChecks) {
    auto conv = filter::MakeWriter(filter::kRgb16);
    ASSERT_TRUE(conv->Init());
    EXPECT_EQ(conv->GetPixelsPerPass(), 1000u);
    std::vector<uint8_t> source(7000, 0);
    // 7000 bytes would be enough for 1001 pixels of 6 bytes, so it is the pixel count that is
    // refused here.
    EXPECT_THROW(conv->CopyIn(source.data(), 7000, 1001), EError);
    EXPECT_THROW(conv->CopyIn(source.data(), 7000, 0), EError);
    EXPECT_THROW(conv->CopyIn(nullptr, 7000, 1), EError);
    // Too little data returns false instead of throwing: 1000 pixels x 3 samples x 2 bytes need
    // 6000 bytes, one more than given.
    EXPECT_FALSE(conv->CopyIn(source.data(), 5999, 1000));
    EXPECT_TRUE(conv->CopyIn(source.data(), 6000, 1000));
    // Convert checks the count itself, even after a successful CopyIn.
    EXPECT_THROW(conv->Convert(1001), EError);

    // The constructor accepts the missing format; the error only comes from Init.
    filter::CConvertBuffer<uint16_t, uint8_t, 0> noFormat(filter::kRgb16, filter::kFormatNone);
    EXPECT_THROW(noFormat.Init(), EError);
    // An uninitialised converter refuses to work.
    filter::CConvertBuffer<uint16_t, uint8_t, 0> fresh(filter::kRgb16, filter::kRgb8);
    EXPECT_THROW(fresh.GetPixelsPerPass(), EError);
    EXPECT_FALSE(filter::MakeWriter(0));
    EXPECT_FALSE(filter::MakeReader(7));

    // The header's maximum describes the file samples, so it is 65535 although host white is
    // 32768. Float images carry -1 there.
    SPnmHeader h = filter::HeaderOf(filter::kRgb16, 640, 480);
    EXPECT_EQ(h.magic, "P6");
    EXPECT_EQ(h.maxval, 65535);
    h = filter::HeaderOf(filter::kGreyFloat, 2, 3);
    EXPECT_EQ(h.magic, "PF");
    EXPECT_EQ(h.maxval, -1);
    EXPECT_EQ(filter::HeaderOf(filter::kRgb8, 1, 1).maxval, 255);
}

TEST(ExportConverters, PassSizesAndTransparencySkipped) {
    auto conv = exporter::MakeConverter(exporter::kKind16From8);
    ASSERT_TRUE(conv->Init(exporter::kModeColour, 4));
    // Both pass sizes in this test come to 30000 input samples: 7500 x 4 here and 10000 x 3 after
    // the second Init.
    EXPECT_EQ(conv->GetPixelsPerPass(), 7500u);
    // The fourth sample of each pixel, 99, must not appear in the output; the other three are each
    // written as two equal bytes.
    const uint8_t in[8] = {1, 2, 3, 99, 255, 0, 128, 99};
    ASSERT_TRUE(conv->CopyIn(in, 8, 2));
    ASSERT_TRUE(conv->Convert(2));
    const void* out = nullptr;
    uint32_t length = 0;
    ASSERT_TRUE(conv->GetOutput(&out, &length, 2));
    ASSERT_EQ(length, 12u);
    const std::vector<uint8_t> bytes(static_cast<const uint8_t*>(out), static_cast<const uint8_t*>(out) + 12);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 1, 2, 2, 3, 3, 255, 255, 0, 0, 128, 128}));

    // A converter can be initialised again, and the pass size follows the new channel count.
    ASSERT_TRUE(conv->Init(exporter::kModeColour, 3));
    EXPECT_EQ(conv->GetPixelsPerPass(), 10000u);
    EXPECT_THROW(conv->Init(exporter::kModeColour, 0), EError);
    EXPECT_THROW(conv->Init(0, 3), EError);

    // 16-bit: x / 32768 clamped to 1, times 65535, most significant byte first.
    auto c16 = exporter::MakeConverter(exporter::kKind16From16);
    ASSERT_TRUE(c16->Init(exporter::kModeGrey, 1));
    // 32768 gives 65535, or FF FF. 16384 gives 0.5 x 65535 = 32767.5, truncated to 32767, or 7F
    // FF. Each grey value is written three times, once per colour sample.
    const uint16_t grey[2] = {32768, 16384};
    ASSERT_TRUE(c16->CopyIn(grey, 4, 2));
    ASSERT_TRUE(c16->Convert(2));
    ASSERT_TRUE(c16->GetOutput(&out, &length, 2));
    const std::vector<uint8_t> g(static_cast<const uint8_t*>(out), static_cast<const uint8_t*>(out) + length);
    EXPECT_EQ(g, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF}));
    // One channel does not raise the limit to 30000 pixels: 10001 is already too many.
    EXPECT_THROW(c16->CopyIn(grey, 4, 10001), EError);
}
