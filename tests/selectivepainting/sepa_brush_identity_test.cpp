// The brush's softness blur and the strokes work only on the square around
// the brush's centre that holds its non-zero cells, and the brush reads and
// blurs only the part of the image window its edge map reads. These tests
// hold them to the whole-window forms they replace, bit for bit: the softness
// blur of the whole 1024 x 1024 window over the unblurred brush, a stroke over
// every cell of the window that lies on the mask, and the brushes the
// whole-window build made (their hashes, taken from it, on the committed
// photograph crop).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/test_images.h"
#include "core/blur.h"
#include "core/selective_masks.h"

namespace {

constexpr int kN = MP_SP_BRUSH_SIZE;
constexpr int kC = MP_SP_BRUSH_CENTRE;

kftest::Rgb16Image photo() {
    kftest::Rgb16Image img = kftest::skimagePhoto("coffee.png");
    if (img.px.empty()) img = kftest::photoCrop();
    return img;
}

std::vector<uint16_t> brushCopy() {
    const uint16_t* b = MP_UI_GetSPBrushBuffer();
    return std::vector<uint16_t>(b, b + size_t(kN) * kN);
}

struct BrushCase {
    int mode;
    float size, softness;
    int x, y;  // -1: the far edge of the image
};

// Sizes from a few pixels to the whole window, soft and hard, at the centre
// and at the corners (the window then reaches past the image).
std::vector<BrushCase> brushCases(const kftest::Rgb16Image& img) {
    std::vector<BrushCase> cases;
    for (int mode : {1, 2})
        for (float size : {0.01f, 0.1f, 0.49f, 0.8f, 1.0f})
            for (float softness : {0.0f, 0.3f, 0.7f, 1.0f})
                cases.push_back({mode, size, softness, img.width / 2, img.height / 2});
    for (int mode : {1, 2})
        for (float size : {0.2f, 1.0f}) {
            cases.push_back({mode, size, 1.0f, 0, 0});
            cases.push_back({mode, size, 0.8f, img.width - 1, img.height - 1});
            cases.push_back({mode, size, 0.6f, 3, img.height - 2});
        }
    return cases;
}

TEST(SePaBrushIdentity, SoftnessEqualsTheBlurOfTheWholeWindow) {
    const kftest::Rgb16Image img = photo();
    ASSERT_GT(img.width, 0);
    int blurred = 0;
    for (const BrushCase& c : brushCases(img)) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " size " << c.size << " softness " << c.softness
                                        << " at " << c.x << "," << c.y);
        // The brush before its softness (the shape alone), blurred over the
        // whole window as before.
        MP_UI_CreateSPBrush(c.mode, c.x, c.y, img.width, img.height, img.data(), c.size, 0.9f, 0.4f, 0.0f);
        std::vector<uint16_t> expected = brushCopy();
        const int R = MP_UI_SPBrushRadius(c.size);
        const int soft = int(std::pow(c.softness, 1.5f) * float(R) * 0.1f);
        if (soft >= 1) {
            MP_MT_BoxBlurGrey16(soft, soft == 1 ? 1 : 2, kN, kN, expected.data(), expected.data(), 0, 2);
            ++blurred;
        }
        MP_UI_CreateSPBrush(c.mode, c.x, c.y, img.width, img.height, img.data(), c.size, 0.9f, 0.4f, c.softness);
        const std::vector<uint16_t> actual = brushCopy();
        ASSERT_EQ(actual, expected);
        ASSERT_GT(actual[size_t(kC) * kN + kC], 0);
    }
    EXPECT_GT(blurred, 20);
}

// The stroke over every window cell on the mask, two passes.
void strokeWholeWindow(int x, int y, int width, int height, std::vector<uint16_t>& mask, int target, int direction) {
    const uint16_t* brush = MP_UI_GetSPBrushBuffer();
    const int c0 = std::max(0, kC - x), c1 = std::min(kN, width - x + kC);
    const int r0 = std::max(0, kC - y), r1 = std::min(kN, height - y + kC);
    for (int pass = 0; pass < 2; ++pass)
        for (int cy = r0; cy < r1; ++cy)
            for (int cx = c0; cx < c1; ++cx) {
                uint16_t& cell = mask[size_t(y - kC + cy) * size_t(width) + size_t(x - kC + cx)];
                const int v = cell;
                if (direction > 0 ? v >= target : v <= target) continue;
                const int w = brush[size_t(cy) * kN + size_t(cx)] >> 3;
                cell = uint16_t(((16384 - w) * v + w * target) >> 14);
            }
}

TEST(SePaBrushIdentity, StrokesEqualTheStrokeOverTheWholeWindow) {
    const kftest::Rgb16Image img = photo();
    ASSERT_GT(img.width, 0);
    // A mask with structure everywhere, so that any cell the stroke touched
    // wrongly would show.
    std::vector<uint16_t> start(size_t(img.width) * img.height);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) start[size_t(y) * img.width + x] = uint16_t((x * 97 + y * 31) % 65536);
    struct Stroke {
        int target, direction;
    } strokes[] = {{65535, 1}, {40000, 1}, {0, -1}, {20000, -1}};
    int changed = 0;
    for (const BrushCase& c : brushCases(img)) {
        if (c.softness != 1.0f && c.softness != 0.0f) continue;
        MP_UI_CreateSPBrush(c.mode, c.x, c.y, img.width, img.height, img.data(), c.size, 0.9f, 0.4f, c.softness);
        for (const Stroke& s : strokes) {
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << " size " << c.size << " softness " << c.softness
                                            << " at " << c.x << "," << c.y << " target " << s.target);
            std::vector<uint16_t> expected = start, actual = start;
            strokeWholeWindow(c.x, c.y, img.width, img.height, expected, s.target, s.direction);
            if (s.direction > 0)
                MP_UI_SPStrokeAddToValue(c.x, c.y, img.width, img.height, actual.data(), uint16_t(s.target));
            else
                MP_UI_SPStrokeRemoveToValue(c.x, c.y, img.width, img.height, actual.data(), uint16_t(s.target));
            ASSERT_EQ(actual, expected);
            if (actual != start) ++changed;
        }
    }
    EXPECT_GT(changed, 40);
}

uint64_t hashOf(const uint16_t* data, size_t count) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < count; ++i) h = (h ^ data[i]) * 1099511628211ull;
    return h;
}

// The whole-window build's brushes for brushCases() on the crop.
const uint64_t kWholeWindowBrushes[] = {
    0xb8a6b98dc2c1bf3dull,
    0xb8a6b98dc2c1bf3dull,
    0xb8a6b98dc2c1bf3dull,
    0xb8a6b98dc2c1bf3dull,
    0xa407e522af96fde9ull,
    0xa407e522af96fde9ull,
    0xdc073bfa19456fd8ull,
    0x374f5d0678f59a6cull,
    0x57678b44d37efefaull,
    0x8bef1116aafee861ull,
    0xc25ae83d4cbbdeb6ull,
    0x74bceead95a7891bull,
    0x2a9d394ea3f1819cull,
    0xf46b492b547c7932ull,
    0x17bf8660a676e695ull,
    0xa746000eedd1fd40ull,
    0xa3940ce8f132fec6ull,
    0x36e52c513d1be674ull,
    0x93835bdbdde31830ull,
    0x14ef427ddc260767ull,
    0xbfe0035ee1423002ull,
    0xbfe0035ee1423002ull,
    0xbfe0035ee1423002ull,
    0xbfe0035ee1423002ull,
    0xbe9f057fcb1cf39aull,
    0xbe9f057fcb1cf39aull,
    0x009a995ffa8c3ed3ull,
    0x94dc1796d6a2ee0dull,
    0x46ff2d8ecee362d0ull,
    0x1ac1cc6d61ef776aull,
    0xfdbed6d001d18a70ull,
    0xd3c9dcf37a3a08a9ull,
    0x5b34d26799586ac2ull,
    0x9df51b0678350d1full,
    0x9f75accfc1ef3232ull,
    0x8617b855e2c49102ull,
    0xb3af0c3fa9ed7c9aull,
    0x7fa38a9092403c6dull,
    0x36179000514036efull,
    0x1e30c78ced229274ull,
    0xf95b466e4e92474aull,
    0xd47bd56448809ccfull,
    0x42dae6e9a43d5566ull,
    0xc833f49d0112f2d1ull,
    0xfc213074f7fb5785ull,
    0xcf699d00b4aa73f7ull,
    0x5b0a4de068b7c29cull,
    0xc965db682700cebdull,
    0xb7706b3917809f3dull,
    0x66fa2cd6620153eaull,
    0x7f7da50909617f10ull,
    0x6dfcf550d0b22e0dull,
};

TEST(SePaBrushIdentity, BrushesEqualTheWholeWindowBuild) {
    const kftest::Rgb16Image img = kftest::photoCrop();
    ASSERT_GT(img.width, 0);
    const std::vector<BrushCase> cases = brushCases(img);
    const bool print = std::getenv("KF_PRINT_BRUSH_HASHES") != nullptr;
    if (!print) { ASSERT_EQ(std::size(kWholeWindowBrushes), cases.size()); }
    for (size_t i = 0; i < cases.size(); ++i) {
        const BrushCase& c = cases[i];
        MP_UI_CreateSPBrush(c.mode, c.x, c.y, img.width, img.height, img.data(), c.size, 0.9f, 0.4f, c.softness);
        const uint64_t h = hashOf(MP_UI_GetSPBrushBuffer(), size_t(kN) * kN);
        if (print) {
            std::printf("    0x%016llxull,\n", static_cast<unsigned long long>(h));
            continue;
        }
        EXPECT_EQ(h, kWholeWindowBrushes[i]) << "mode " << c.mode << " size " << c.size << " softness " << c.softness
                                             << " at " << c.x << "," << c.y;
    }
}

}  // namespace
