// The coding of exposure images around their pixel files, and the
// brightness curve: round trips on a real photograph at sizes with and
// without partial 8x8 blocks, the documented losses of each mode, the
// constant block, and the all-or-nothing rule when memory is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/mp_params.h"
#include "core/mp_types.h"
#include "merge/buffer_coding.h"

using kftest::Rgb16Image;

namespace {

// A photograph at the size (the synthetic gradient with noise where the
// photographs are not installed).
Rgb16Image photoAt(int w, int h) {
    Rgb16Image src = kftest::skimagePhoto("coffee.png");
    if (src.width == 0) return kftest::noisyGradient(w, h, 0.02f, 3);
    return kftest::scaledImage(src, w, h);
}

struct Stats {
    int maxErr = 0;
    double meanErr = 0;  // signed mean (decoded - original)
};
Stats compare(const Rgb16Image& a, const std::vector<uint16_t>& b) {
    Stats s;
    double sum = 0;
    for (size_t i = 0; i < a.px.size(); ++i) {
        const int d = int(b[i]) - int(a.px[i]);
        s.maxErr = std::max(s.maxErr, std::abs(d));
        sum += d;
    }
    s.meanErr = sum / double(a.px.size());
    return s;
}

void* refuse(size_t) { return nullptr; }
void release(void* p) { std::free(p); }

}  // namespace

class BufferCoding : public CoreTest {
protected:
    void TearDown() override {
        kf::merge::SetCodingAllocator(nullptr, nullptr);
        CoreTest::TearDown();
    }
};

TEST_F(BufferCoding, RoundTripLosesOnlyWhatEachModeAllows) {
    struct Case {
        int mode;
        int maxErr;  // largest change of any sample after decoding
    };
    // Mode 8's bound was measured on the photograph (93 at most; the transform keeps
    // coefficients in steps of 64 standard units and truncates on the way
    // back); 2 and 3 lose the lowest bit only; the exact deltas (16), alone
    // or with byte planes (17, the mode projects are written with), none.
    const Case cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 128}, {8, 128}, {16, 0}, {kCodeLossless, 0}};
    for (const auto& size : {std::pair{2000, 1500}, std::pair{1001, 999}}) {
        const Rgb16Image img = photoAt(size.first, size.second);
        for (const Case& c : cases) {
            SCOPED_TRACE("mode " + std::to_string(c.mode) + " " + std::to_string(img.width) + "x" +
                         std::to_string(img.height));
            std::vector<uint16_t> buf = img.px;
            ASSERT_EQ(MP_UI_EncodeBuffer(buf.data(), img.width, img.height, c.mode), 0);
            if (c.mode == 0) {
                EXPECT_EQ(buf, img.px);
            }
            if (c.mode & (kCodeDct | kCodeDctZigzag)) {
                EXPECT_NE(buf, img.px);
            }
            ASSERT_EQ(MP_UI_DecodeBuffer(buf.data(), img.width, img.height, c.mode), 0);
            const Stats s = compare(img, buf);
            std::printf("mode %d %dx%d: max error %d, mean %.3f\n", c.mode, img.width, img.height, s.maxErr,
                        s.meanErr);
            EXPECT_LE(s.maxErr, c.maxErr);
            // The transform truncates: on average the image darkens by
            // about half a unit, never by more than one.
            if (c.mode & (kCodeDct | kCodeDctZigzag)) {
                EXPECT_GT(s.meanErr, -1.0);
                EXPECT_LE(s.meanErr, 0.0);
            }
        }
    }
}

TEST_F(BufferCoding, RowDeltasKeepTheFirstSampleAndUpperBits) {
    const Rgb16Image img = photoAt(64, 16);
    std::vector<uint16_t> buf = img.px;
    ASSERT_EQ(MP_UI_EncodeBuffer(buf.data(), img.width, img.height, kCodeRowDeltas), 0);
    ASSERT_EQ(MP_UI_DecodeBuffer(buf.data(), img.width, img.height, kCodeRowDeltas), 0);
    for (int y = 0; y < img.height; ++y)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(buf[size_t(y) * 64 * 3 + size_t(c)], img.at(0, y, c));
            const int low = img.at(0, y, c) & 1;
            for (int x = 1; x < img.width; ++x)
                ASSERT_EQ(buf[(size_t(y) * 64 + size_t(x)) * 3 + size_t(c)], (img.at(x, y, c) & ~1) | low);
        }
}

TEST_F(BufferCoding, StripsAndSmallImagesPassThroughTheTransform) {
    // Right and bottom strips, and images without any full block, keep
    // every sample exactly; mode 8 stores a small image's planes in row order.
    for (const auto& size : {std::pair{13, 11}, std::pair{7, 30}, std::pair{30, 5}}) {
        SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
        const Rgb16Image img = photoAt(size.first, size.second);
        std::vector<uint16_t> buf = img.px;
        ASSERT_EQ(MP_UI_EncodeBuffer(buf.data(), img.width, img.height, kCodeDctZigzag), 0);
        const size_t n = size_t(img.width) * size_t(img.height);
        if (img.width < 8 || img.height < 8) {
            for (size_t i = 0; i < n; ++i) ASSERT_EQ(buf[n + i], img.px[i * 3 + 1]);  // the green plane
        }
        ASSERT_EQ(MP_UI_DecodeBuffer(buf.data(), img.width, img.height, kCodeDctZigzag), 0);
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                if (x >= img.width / 8 * 8 || y >= img.height / 8 * 8 || img.width < 8 || img.height < 8) {
                    for (int c = 0; c < 3; ++c) ASSERT_EQ(buf[(size_t(y) * img.width + x) * 3 + c], img.at(x, y, c));
                }
    }
}

TEST_F(BufferCoding, ConstantWhiteBlockIsStoredAs40959AndComesBack) {
    std::vector<uint16_t> plane(64, 65535), coded(64, 0);
    MP_DCT8x8Forward(plane.data(), coded.data(), 8, 8);
    EXPECT_EQ(coded[0], 40959);
    for (int i = 1; i < 64; ++i) EXPECT_EQ(coded[size_t(i)], 32767) << i;
    std::vector<uint16_t> back(64, 0);
    MP_DCT8x8Inverse(coded.data(), back.data(), 8, 8);
    for (uint16_t v : back) EXPECT_EQ(v, 65535);

    Rgb16Image white = kftest::uniformImage(16, 16, 65535, 65535, 65535);
    std::vector<uint16_t> buf = white.px;
    ASSERT_EQ(MP_UI_EncodeBuffer(buf.data(), 16, 16, kCodeDctZigzag), 0);
    EXPECT_EQ(buf[0], 40959);  // first zigzag group: the DC of all four red blocks
    EXPECT_EQ(buf[3], 40959);
    EXPECT_EQ(buf[4], 32767);
    ASSERT_EQ(MP_UI_DecodeBuffer(buf.data(), 16, 16, kCodeDctZigzag), 0);
    EXPECT_EQ(buf, white.px);
}

TEST_F(BufferCoding, RefusedMemoryLeavesTheBufferAsItWas) {
    const Rgb16Image img = photoAt(40, 24);
    kf::merge::SetCodingAllocator(&refuse, &release);
    for (int mode : {1, 2, 3, 8}) {
        std::vector<uint16_t> buf = img.px;
        EXPECT_EQ(MP_UI_EncodeBuffer(buf.data(), img.width, img.height, mode), MP_OUTOFMEMORY) << mode;
        EXPECT_EQ(buf, img.px) << mode;
        EXPECT_EQ(MP_UI_DecodeBuffer(buf.data(), img.width, img.height, mode), MP_OUTOFMEMORY) << mode;
        EXPECT_EQ(buf, img.px) << mode;
    }
    // Mode 0 needs no memory.
    std::vector<uint16_t> buf = img.px;
    EXPECT_EQ(MP_UI_EncodeBuffer(buf.data(), img.width, img.height, 0), 0);
    EXPECT_EQ(MP_UI_EncodeBuffer(nullptr, img.width, img.height, 8), MP_ZEROPOINTER);
}

TEST_F(BufferCoding, BrightnessCurve) {
    std::vector<uint16_t> ramp(65536 * 3);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = uint16_t(i / 3);
    MP_Params p{};
    // Equal parameters: every value within one unit.
    p.p[0][0] = 0.5f;
    p.p[1][0] = 0.5f;
    std::vector<uint16_t> out(ramp.size());
    ASSERT_EQ(MP_UI_ApplyBrightnessCurve(65536, 1, ramp.data(), out.data(), 0, 0, &p), 0);
    int lowered = 0;
    for (size_t i = 0; i < ramp.size(); ++i) {
        ASSERT_LE(std::abs(int(out[i]) - int(ramp[i])), 1);
        lowered += out[i] < ramp[i];
    }
    EXPECT_LT(lowered, 3 * 2000);
    // Larger p[1][0] brightens, in place as well.
    p.p[1][0] = 0.8f;
    std::vector<uint16_t> bright = ramp;
    ASSERT_EQ(MP_UI_ApplyBrightnessCurve(65536, 1, bright.data(), bright.data(), 0, 0, &p), 0);
    EXPECT_GT(bright[3 * 32768], 32768 + 5000);
    EXPECT_EQ(bright[0], 0);
    EXPECT_EQ(bright[3 * 65535], 65535);
}

TEST_F(BufferCoding, CodingACopyEqualsCodingInPlace) {
    const Rgb16Image img = photoAt(203, 117);
    for (int mode : {0, 1, 2, 3, 4, 8, 12}) {
        std::vector<uint16_t> inPlace = img.px, copy(img.px.size(), 0);
        ASSERT_EQ(MP_UI_EncodeBuffer(inPlace.data(), img.width, img.height, mode), 0);
        ASSERT_EQ(MP_UI_EncodeBufferCopy(img.data(), copy.data(), img.width, img.height, mode), 0);
        EXPECT_EQ(copy, inPlace) << mode;
    }
}

TEST_F(BufferCoding, LosslessCodingGivesEveryBitBackAndRegroupsTheSamples) {
    // Extremes next to each other wrap around in the deltas and come back.
    Rgb16Image img = photoAt(257, 33);
    for (int x = 0; x + 1 < img.width; x += 2) img.px[size_t(x) * 3] = 65535, img.px[size_t(x + 1) * 3] = 0;
    std::vector<uint16_t> buf = img.px, copy(img.px.size());
    ASSERT_EQ(MP_UI_EncodeBuffer(buf.data(), img.width, img.height, kCodeLossless), 0);
    EXPECT_NE(buf, img.px);
    ASSERT_EQ(MP_UI_EncodeBufferCopy(img.px.data(), copy.data(), img.width, img.height, kCodeLossless), 0);
    EXPECT_EQ(copy, buf);
    ASSERT_EQ(MP_UI_DecodeBuffer(buf.data(), img.width, img.height, kCodeLossless), 0);
    EXPECT_EQ(buf, img.px);
    // Encoding and decoding again changes nothing: a project saved again
    // writes the same pixels.
    ASSERT_EQ(MP_UI_EncodeBuffer(buf.data(), img.width, img.height, kCodeLossless), 0);
    EXPECT_EQ(buf, copy);
}
