// Automatic de-ghosting on real photographs: a coffee cup as the reference
// and a copy with a patch of a cat pasted in. Only the patch is found and
// weighted down; an identical exposure and unusable thresholds change
// nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "core/mp_settings.h"
#include "merge/deghost.h"

using kftest::Rgb16Image;

namespace {

constexpr int kPatchX = 300, kPatchY = 160, kPatch = 64;

// The reference and the exposure with the pasted patch (empty when the
// photographs are not installed).
struct GhostPair {
    Rgb16Image reference, ghost;
};
GhostPair ghostPair() {
    GhostPair p;
    p.reference = kftest::skimagePhoto("coffee.png");
    const Rgb16Image cat = kftest::skimagePhoto("chelsea.png");
    if (p.reference.width == 0 || cat.width == 0) return {};
    p.ghost = p.reference;
    for (int y = 0; y < kPatch; ++y)
        for (int x = 0; x < kPatch; ++x)
            for (int c = 0; c < 3; ++c) p.ghost.at(kPatchX + x, kPatchY + y, c) = cat.at(100 + x, 60 + y, c);
    return p;
}

struct GhostRun {
    int result = 0;
    std::vector<int16_t> preview, full;
};
GhostRun deGhost(const Rgb16Image& reference, const Rgb16Image& image, float scaling = 0.5f) {
    MP_UI_SetScalingFactor(scaling);
    const int w = reference.width, h = reference.height;
    std::vector<uint8_t> bitmap(size_t(w) * size_t(h));
    MP_CalcDeGhostBitmap(reference.data(), bitmap.data(), w, h, nullptr, nullptr);
    GhostRun r;
    const int fw = scaling > 0 ? int(float(w) / scaling) : w, fh = scaling > 0 ? int(float(h) / scaling) : h;
    r.preview.assign(size_t(w) * size_t(h), 0);
    r.full.assign(size_t(fw) * size_t(fh), 0);
    r.result = DeGhost(w, h, fw, fh, image.data(), bitmap.data(), r.preview.data(), r.full.data(), 0.5f);
    return r;
}

}  // namespace

// The core's scaling factor and bitmap mode are process-wide: each test
// leaves them as it found them, so later suites in the same process run
// with the defaults.
class DeGhosting : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        m_scaling = MP_UI_GetScalingFactor();
        m_bitmapMode = MP_UI_GetDeGhostBitmapMode();
    }
    void TearDown() override {
        MP_UI_SetScalingFactor(m_scaling);
        MP_UI_SetDeGhostBitmapMode(m_bitmapMode);
        CoreTest::TearDown();
    }

private:
    float m_scaling = 1.0f;
    int m_bitmapMode = 0;
};

TEST_F(DeGhosting, FindsOnlyThePastedPatchWithEitherBuilder) {
    const GhostPair pair = ghostPair();
    if (pair.reference.width == 0) FAIL() << "python3-skimage's photographs are not installed (the set-up installs python3-skimage)";
    const int w = pair.reference.width;
    for (int local : {1, 0}) {
        SCOPED_TRACE(local ? "local builder" : "global builder");
        MP_UI_SetDeGhostBitmapMode(local);
        const GhostRun r = deGhost(pair.reference, pair.ghost);
        EXPECT_EQ(r.result, 1);
        // Every stroke is centred in a block that touches the patch; its
        // radius is at most 66 preview pixels.
        const int reach = 66 + 16;
        int negative = 0;
        for (int y = 0; y < pair.reference.height; ++y)
            for (int x = 0; x < w; ++x) {
                const int16_t v = r.preview[size_t(y) * size_t(w) + size_t(x)];
                EXPECT_LE(v, 0);
                if (v >= 0) continue;
                ++negative;
                ASSERT_TRUE(x > kPatchX - reach && x < kPatchX + kPatch + reach && y > kPatchY - reach &&
                            y < kPatchY + kPatch + reach)
                    << x << "," << y;
            }
        EXPECT_GT(negative, kPatch * kPatch / 2);
        EXPECT_LT(r.preview[size_t(kPatchY + 32) * size_t(w) + size_t(kPatchX + 32)], -2000);
        // The full-size map got the same strokes at twice the scale.
        EXPECT_LT(r.full[size_t(2 * (kPatchY + 32)) * size_t(2 * w) + size_t(2 * (kPatchX + 32))], -2000);
        EXPECT_EQ(r.full[0], 0);
    }
}

TEST_F(DeGhosting, IdenticalOrFlatExposuresChangeNothing) {
    GhostPair pair = ghostPair();
    if (pair.reference.width == 0) pair.reference = kftest::noisyGradient(320, 240, 0.05f, 4);
    for (int local : {1, 0}) {
        MP_UI_SetDeGhostBitmapMode(local);
        const GhostRun same = deGhost(pair.reference, pair.reference);
        EXPECT_EQ(same.result, 0) << local;
        EXPECT_TRUE(std::all_of(same.preview.begin(), same.preview.end(), [](int16_t v) { return v == 0; }));
        EXPECT_TRUE(std::all_of(same.full.begin(), same.full.end(), [](int16_t v) { return v == 0; }));
    }
    // Black: the global thresholds stay at their defaults, nothing is
    // classed, and DeGhost gives up.
    MP_UI_SetDeGhostBitmapMode(0);
    const Rgb16Image black = kftest::uniformImage(64, 48, 0, 0, 0);
    std::vector<uint8_t> bits(64 * 48, 9);
    float lo = -1, hi = -1;
    MP_UI_CalcThresholdBitmap(black.data(), bits.data(), 64, 48, &lo, &hi);
    EXPECT_EQ(lo, 0.0f);
    EXPECT_EQ(hi, 1.0f);
    EXPECT_TRUE(std::all_of(bits.begin(), bits.end(), [](uint8_t v) { return v == 2; }));
    EXPECT_EQ(deGhost(black, black).result, 0);
    // A uniform grey is classed bright everywhere by the global builder.
    const Rgb16Image grey = kftest::uniformImage(64, 48, 30000, 30000, 30000);
    MP_UI_CalcThresholdBitmap(grey.data(), bits.data(), 64, 48, &lo, &hi);
    EXPECT_TRUE(std::all_of(bits.begin(), bits.end(), [](uint8_t v) { return v == 1; }));
    // The local builder: a flat window is undecided.
    MP_UI_CalcLocalThresholdBitmap(grey.data(), bits.data(), 64, 48, &lo, &hi);
    EXPECT_EQ(lo, 0.45f);
    EXPECT_EQ(hi, 0.55f);
    EXPECT_TRUE(std::all_of(bits.begin(), bits.end(), [](uint8_t v) { return v == 2; }));
}

TEST_F(DeGhosting, ScalingFactorOfZeroSkipsTheFullSizeStrokes) {
    const GhostPair pair = ghostPair();
    if (pair.reference.width == 0) FAIL() << "python3-skimage's photographs are not installed (the set-up installs python3-skimage)";
    MP_UI_SetDeGhostBitmapMode(1);
    const GhostRun r = deGhost(pair.reference, pair.ghost, 0.0f);
    EXPECT_EQ(r.result, 1);
    EXPECT_TRUE(std::all_of(r.full.begin(), r.full.end(), [](int16_t v) { return v == 0; }));
}
