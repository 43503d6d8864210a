// Conversions between real FreeImage bitmaps and RGB16 buffers, and the
// float merge of an exposure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include <FreeImage.h>

#include "common/core_fixture.h"
#include "core/freeimage_convert.h"
#include "core/optables.h"

namespace {

class FreeImageConvertTest : public CoreTest {};

// Owns the FreeImage handle and unloads it when the scope ends. A copy would hold the same handle
// and unload it a second time, so pass it by reference, as setF does.
struct Bitmap {
    FIBITMAP* bmp;
    Bitmap(FREE_IMAGE_TYPE type, int w, int h, int bpp) : bmp(FreeImage_AllocateT(type, w, h, bpp)) {}
    ~Bitmap() { FreeImage_Unload(bmp); }
    int pitch() const { return int(FreeImage_GetPitch(bmp)); }
    template <typename T>
    T* line(int y) { return reinterpret_cast<T*>(FreeImage_GetScanLine(bmp, y)); }
};

// Sets one RGBF pixel at the buffer's (top-down) row.
void setF(Bitmap& b, int h, int x, int row, float r, float g, float bl) {
    float* p = b.line<float>(h - 1 - row) + x * 3;
    p[0] = r;
    p[1] = g;
    p[2] = bl;
}

}  // namespace

TEST_F(FreeImageConvertTest, Rgb16BitmapRowsTurnOver) {
    Bitmap one(FIT_RGB16, 1, 1, 48);
    ASSERT_NE(one.bmp, nullptr);
    uint16_t* p = one.line<uint16_t>(0);
    // Three different values, including the largest, so a swapped channel or a lost high byte
    // shows up.
    p[0] = 1;
    p[1] = 2;
    p[2] = 65535;
    uint16_t out1[3] = {};
    MP_MT_RGB16BitmapToRGB16(1, 1, one.bmp, one.pitch(), out1);
    EXPECT_EQ(out1[0], 1);
    EXPECT_EQ(out1[1], 2);
    EXPECT_EQ(out1[2], 65535);

    // Two rows of three pixels; the pitch (20 bytes) exceeds the row (18).
    Bitmap two(FIT_RGB16, 3, 2, 48);
    // Scan lines are padded to a multiple of 4 bytes, so 3 * 6 = 18 becomes 20. A converter
    // stepping by width instead of pitch would start the second line one sample early, and the
    // exact values below would show it.
    ASSERT_GT(two.pitch(), 18);
    for (int y = 0; y < 2; ++y)
        for (int k = 0; k < 9; ++k) two.line<uint16_t>(y)[k] = uint16_t(1000 * (y + 1) + k);
    std::vector<uint16_t> out(18);
    MP_MT_RGB16BitmapToRGB16(3, 2, two.bmp, two.pitch(), out.data());
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(out[size_t(k)], 2000 + k);      // top row = bitmap row 1
        EXPECT_EQ(out[size_t(9 + k)], 1000 + k);  // bottom row = bitmap row 0
    }
}

TEST_F(FreeImageConvertTest, EightBitBytesGoToTheHighByte) {
    for (int bpp : {24, 32}) {
        const int bytes = bpp / 8;
        Bitmap b(FIT_BITMAP, 3, 2, bpp);
        ASSERT_NE(b.bmp, nullptr);
        for (int y = 0; y < 2; ++y) std::memset(b.line<uint8_t>(y), 0, size_t(3 * bytes));
        uint8_t* px = b.line<uint8_t>(1) + 2 * bytes;  // top row, last pixel
        px[0] = 0;    // B
        px[1] = 128;  // G
        px[2] = 255;  // R
        // The fourth byte has no place in three-channel output. Taken for a colour it would appear
        // as 77 * 256 = 19712.
        if (bytes == 4) px[3] = 77;
        // Filled with 1, so that a 0 found later must have been written by the conversion.
        std::vector<uint16_t> out(18, 1);
        MP_MT_Bitmap8ToRGB16(3, 2, b.bmp, b.pitch(), out.data());
        // Index 6 is the third pixel of the top row. The channels come out as R, G, B although the
        // bitmap stores B, G, R, and each byte is multiplied by 256: 255 gives 65280, 128 gives
        // 32768.
        EXPECT_EQ(out[6], 65280) << bpp;
        EXPECT_EQ(out[7], 32768) << bpp;
        EXPECT_EQ(out[8], 0) << bpp;
        EXPECT_EQ(out[15], 0) << bpp;  // bottom row untouched pixels are 0
    }
}

TEST_F(FreeImageConvertTest, FloatNormalisationExponent) {
    MP_UI_SetGamma(2.2f);
    const int w = 11, h = 2;
    Bitmap b(FIT_RGBF, w, h, 96);
    ASSERT_NE(b.bmp, nullptr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) setF(b, h, x, y, float(x), float(x), float(x));
    setF(b, h, 3, 1, -2.0f, 3.0f, 3.0f);  // a negative component
    std::vector<uint16_t> out(size_t(w) * h * 3);
    MP_MT_RGBFToRGB16(w, h, b.bmp, b.pitch(), out.data());
    // The spread of the values, here 10 - 0, lowers the exponent: ln(10) + 1 is about 3.303, and
    // its logarithm 1.194 is added to the gamma.
    const float add = std::log(std::log(10.0f) + 1.0f);
    EXPECT_NEAR(add, 1.194f, 0.001f);
    const float exponent = 1.0f / (2.2f + add);
    EXPECT_NEAR(1.0f / exponent, 3.394f, 0.001f);
    // The value 5 is normalised by the maximum 10 to 0.5 before the power is taken, which gives
    // about 53,430 of 65535. The tolerance of 1 leaves room for rounding.
    const int expect5 = int(std::pow(0.5f, exponent) * 65535.0f);
    EXPECT_NEAR(out[5 * 3], expect5, 1);
    EXPECT_EQ(out[10 * 3 + 1], 65535);
    EXPECT_EQ(out[0], 0);
    // The negative value was written back as 0 and converts as 0.
    EXPECT_EQ(b.line<float>(0)[3 * 3], 0.0f);
    EXPECT_EQ(out[(size_t(w) + 3) * 3], 0);

    // Values 0..1: diff 1, add 0, exponent 1 / gamma.
    for (int x = 0; x < w; ++x) setF(b, h, x, 0, float(x) / 10.0f, 0.0f, 1.0f);
    // Both rows are refilled, because one leftover 10 from the first conversion would keep the
    // spread at 10 and change the exponent.
    for (int x = 0; x < w; ++x) setF(b, h, x, 1, 0.0f, 0.0f, 0.0f);
    MP_MT_RGBFToRGB16(w, h, b.bmp, b.pitch(), out.data());
    // 0.4 to the power 1 / 2.2 is about 0.659, so roughly 43,210 is expected.
    EXPECT_NEAR(out[4 * 3], int(std::pow(0.4f, 1.0f / 2.2f) * 65535.0f), 1);
}

TEST_F(FreeImageConvertTest, NonFiniteValuesDoNotBlankTheImage) {
    MP_UI_SetGamma(2.2f);
    const int w = 4, h = 1;
    Bitmap b(FIT_RGBF, w, h, 96);
    ASSERT_NE(b.bmp, nullptr);
    setF(b, h, 0, 0, 0.0f, 0.0f, 0.0f);
    setF(b, h, 1, 0, 0.5f, 0.5f, 0.5f);
    // The finite components still span 0 to 1 across the image, so the bad values can be told
    // apart from a change of scale.
    setF(b, h, 2, 0, std::numeric_limits<float>::quiet_NaN(), 1.0f, -std::numeric_limits<float>::infinity());
    setF(b, h, 3, 0, std::numeric_limits<float>::infinity(), 1.0f, 1.0f);
    // The prefill of 7 proves that the zeros expected below were written.
    std::vector<uint16_t> out(size_t(w) * 3, 7);
    MP_MT_RGBFToRGB16(w, h, b.bmp, b.pitch(), out.data());
    // The range stays 0..1: the ordinary pixel converts as without the bad ones.
    EXPECT_NEAR(out[3], int(std::pow(0.5f, 1.0f / 2.2f) * 65535.0f), 1);
    EXPECT_EQ(out[6], 0);       // NaN -> 0
    EXPECT_EQ(out[8], 0);       // -Inf -> 0
    EXPECT_EQ(out[9], 65535);   // +Inf -> the brightest finite value
    // The conversion repairs the bitmap in place as well: float 6 is the red of pixel 2, float 9
    // the red of pixel 3.
    EXPECT_EQ(b.line<float>(0)[6], 0.0f);
    EXPECT_EQ(b.line<float>(0)[9], 1.0f);
}

TEST_F(FreeImageConvertTest, CopyRowsGammaEnds) {
    MP_UI_SetGamma(2.2f);
    const uint16_t src[6] = {65535, 0, 32768, 0, 65535, 0};  // 1 x 2, top row first
    Bitmap b(FIT_RGBF, 1, 2, 96);
    MP_MT_CopyRowsGamma(1, 2, b.bmp, src);
    const float* top = b.line<float>(1);
    const float* bottom = b.line<float>(0);
    EXPECT_EQ(top[0], 1.0f);
    EXPECT_EQ(top[1], 0.0f);
    // Here the gamma is applied as a power of 2.2, the reverse of the RGBF conversion: about 0.5
    // becomes about 0.218.
    EXPECT_NEAR(top[2], std::pow(32768.0f / 65535.0f, 2.2f), 1e-6f);
    EXPECT_EQ(bottom[1], 1.0f);
}

TEST_F(FreeImageConvertTest, MergeOfZeroWeightGivesZero) {
    MP_MT_CalcSignedPowerTable(0.5f);
    const int w = 3, h = 2;
    // With a weight of 0 everywhere, a plain weighted mean would be 0 / 0. The bright image value
    // 40000 must not leak through either.
    std::vector<uint16_t> image(size_t(w) * h * 3, 40000), weight(size_t(w) * h, 0);
    std::vector<int16_t> ghost(size_t(w) * h, 0);
    Bitmap b(FIT_RGBF, w, h, 96);
    // The bitmap starts at 5, so the zeros checked after the merge cannot be left over from the
    // allocation.
    for (int y = 0; y < h; ++y)
        for (int k = 0; k < w * 3; ++k) b.line<float>(y)[k] = 5.0f;
    MP_MergeBitmapData data;
    data.width = w;
    data.height = h;
    data.image = image.data();
    data.weight = weight.data();
    data.ghost = ghost.data();
    data.bitmap = b.bmp;
    EXPECT_EQ(MP_UI_MergeExposuresToBitmap(&data, 0, h, 4), 0);
    for (int y = 0; y < h; ++y)
        for (int k = 0; k < w * 3; ++k) EXPECT_EQ(b.line<float>(y)[k], 0.0f);
    EXPECT_FLOAT_EQ(MP_UI_GetProgress(), 0.8f);
}

TEST_F(FreeImageConvertTest, MergeNormalisesAndTurnsRows) {
    MP_UI_SetGamma(2.2f);
    MP_MT_CalcSignedPowerTable(0.5f);
    const int w = 2, h = 2;
    // Top row: black and white; bottom row: mid grey twice.
    std::vector<uint16_t> image = {0, 0, 0, 65535, 65535, 65535, 32768, 32768, 32768, 32768, 32768, 32768};
    // The weights are equal but far from full scale. White must still come out as 1.0, which holds
    // only if the weight is divided out again.
    std::vector<uint16_t> weight(size_t(w) * h, 30000);
    std::vector<int16_t> ghost(size_t(w) * h, 0);
    Bitmap b(FIT_RGBF, w, h, 96);
    // The initialiser is positional: width, height, image, weight, ghost, bitmap. Reordering the
    // fields of the struct would break this line, unlike the named assignments in the test above.
    MP_MergeBitmapData data{w, h, image.data(), weight.data(), ghost.data(), b.bmp};
    ASSERT_EQ(MP_UI_MergeExposuresToBitmap(&data, 0, h, -1), 0);
    const float* top = b.line<float>(1);
    const float* bottom = b.line<float>(0);
    EXPECT_EQ(top[0], 0.0f);
    EXPECT_NEAR(top[3], 1.0f, 1e-6f);
    EXPECT_NEAR(bottom[0], std::pow(32768.0f / 65535.0f, 2.2f), 1e-5f);

    // Without a bitmap nothing happens and the status says so.
    MP_MergeBitmapData empty;
    // A default-constructed record has no bitmap, and that alone must stop the merge.
    EXPECT_EQ(MP_UI_MergeExposuresToBitmap(&empty, 0, 1, 4), MP_ZEROPOINTER);
}
