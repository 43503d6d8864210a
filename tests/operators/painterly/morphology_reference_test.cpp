// Erode and dilate work four pixels at a time on tiles of rows; here they are
// held against a plain pixel-by-pixel form of the same rule on small images
// with every border case: single pixels, single rows and columns, odd sizes,
// widths around the tile width, wrapped columns, extreme values and
// luminance weights summing above 1. The results must be the same codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "common/test_params.h"
#include "core/mp_settings.h"
#include "core/optables.h"
#include "core/safe_convert.h"
#include "core/splines.h"
#include "operators/painterly/painterly_entries.h"
#include "operators/painterly/painterly_internal.h"
#include "painterly_support.h"

using kftest::Rgb16Image;
using kftest::painterly::baseParams;
using kftest::painterly::plainLayer;

namespace {

class MorphologyReferenceTest : public CoreTest {
protected:
    void TearDown() override {
        MP_UI_SetPanoramaMode(0);
        CoreTest::TearDown();
    }
};

// One pass of the rule, pixel by pixel: the gradation share of the weighted
// mean of the 3 x 3 neighbours darker (erode) or brighter (dilate) than the
// pixel.
std::vector<uint16_t> referencePass(bool erode, const std::vector<uint16_t>& src, int W, int H, MP_Params& p,
                                    bool panorama, const float w[3][3]) {
    std::vector<uint16_t> plane(size_t(W) * size_t(H)), out(src.size());
    MP_MT_RunLuminancePlane(W, H, src.data(), plane.data(), &p);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const size_t i = (size_t(y) * size_t(W) + size_t(x)) * 3;
            const uint16_t* c = &src[i];
            const int Lc = MP_TruncToInt(p.lumr * float(c[0]) + p.lumg * float(c[1]) + p.lumb * float(c[2]));
            float S = 0.0f, A[3] = {0.0f, 0.0f, 0.0f};
            for (int dy = -1; dy <= 1; ++dy) {
                const int yy = y + dy;
                if (yy < 0 || yy >= H) continue;
                for (int dx = -1; dx <= 1; ++dx) {
                    int xx = x + dx;
                    if (xx < 0 || xx >= W) {
                        if (!panorama) continue;
                        xx = ((xx % W) + W) % W;
                    }
                    const size_t q = size_t(yy) * size_t(W) + size_t(xx);
                    const int l = plane[q];
                    if (erode ? !(l < Lc) : !(l > Lc)) continue;
                    S += w[dy + 1][dx + 1];
                    for (int ch = 0; ch < 3; ++ch) A[ch] += w[dy + 1][dx + 1] * float(src[q * 3 + size_t(ch)]);
                }
            }
            for (int ch = 0; ch < 3; ++ch) {
                if (S > 0.0f) {
                    const float t = MP_GradationTable[std::clamp(Lc, 0, 65535)];
                    out[i + size_t(ch)] = MP_TruncToSample((1.0f - t) * float(c[ch]) + t * A[ch] / S);
                } else {
                    out[i + size_t(ch)] = c[ch];
                }
            }
        }
    return out;
}

std::vector<uint16_t> reference(bool erode, const Rgb16Image& img, MP_Params p, bool panorama) {
    float w[3][3];
    const float falloff = (0.98f * p.p[1][0] * 2.0f + 1.0f) * 0.5f;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) w[dy + 1][dx + 1] = std::exp(-falloff * float(dx * dx + dy * dy));
    MP_MT_CalcGradationTable2bPass(&p);
    std::vector<uint16_t> cur = img.px;
    const int passes = kf::painterly::morphologyPasses(p.p[0][0]);
    for (int k = 0; k < passes; ++k) cur = referencePass(erode, cur, img.width, img.height, p, panorama, w);
    return cur;
}

// Noise with runs of black and white, so that ties and the extremes occur.
Rgb16Image fixture(int w, int h, int seed) {
    Rgb16Image img = kftest::noisyGradient(w, h, 0.3f, seed);
    for (size_t i = 0; i < img.px.size(); ++i) {
        if (i % 23 == 0) img.px[i] = 0;
        if (i % 29 == 0) img.px[i] = 65535;
        if (i % 31 < 3) img.px[i] = 30000;  // a flat pixel every so often
    }
    return img;
}

struct Size {
    int w, h;
};

TEST_F(MorphologyReferenceTest, FastPassesGiveThePixelByPixelCodes) {
    const Size sizes[] = {{1, 1}, {1, 6}, {6, 1}, {2, 2}, {3, 3}, {5, 4}, {7, 5}, {13, 9},
                          {511, 3}, {512, 2}, {513, 3}, {517, 4}, {1031, 2}};
    struct Setting {
        float passes;
        float falloff;
        float lum[3];
        float curve;
    };
    const Setting settings[] = {
        {0.0f, 0.5f, {0.299f, 0.587f, 0.114f}, 1.0f},
        {0.45f, 0.0f, {0.5f, 0.6f, 0.3f}, 0.6f},  // weights summing above 1
        {1.0f, 1.0f, {0.2126f, 0.7152f, 0.0722f}, 0.8f},
    };
    int compared = 0;
    for (const Size& s : sizes)
        for (const Setting& st : settings)
            for (bool panorama : {false, true})
                for (bool erode : {true, false}) {
                    const Rgb16Image in = fixture(s.w, s.h, s.w * 31 + s.h);
                    MP_Params p = baseParams();
                    p.p[0][0] = st.passes;
                    p.p[1][0] = st.falloff;
                    p.lumr = st.lum[0];
                    p.lumg = st.lum[1];
                    p.lumb = st.lum[2];
                    kftest::flatGradation(p, 2, st.curve);
                    plainLayer(p, 3);
                    MP_UI_SetPanoramaMode(panorama ? 1 : 0);
                    const std::vector<uint16_t> want = reference(erode, in, p, panorama);
                    for (int jobs : {1, 8})
                        for (bool inPlace : {true, false}) {
                            // The start values reset the panorama mode.
                            MP_UI_ApplyStartValues(jobs);
                            MP_UI_SetPanoramaMode(panorama ? 1 : 0);
                            Rgb16Image src = in, other(in.width, in.height, 7);
                            MP_Params q = p;
                            const MP_OperatorEntry e = erode ? MP_calcPixelErode : MP_calcPixelDilate;
                            ASSERT_EQ(e(unsigned(in.width), unsigned(in.height), src.data(),
                                        inPlace ? src.data() : other.data(), 6, 6, &q),
                                      0);
                            const Rgb16Image& got = inPlace ? src : other;
                            ASSERT_EQ(got.px, want) << (erode ? "erode " : "dilate ") << s.w << "x" << s.h
                                                    << " passes " << st.passes << " panorama " << panorama
                                                    << " jobs " << jobs << " in place " << inPlace;
                            ++compared;
                        }
                }
    EXPECT_EQ(compared, 13 * 3 * 2 * 2 * 4);
}

}  // namespace
