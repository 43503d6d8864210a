// HD denoise family: luminance (HD, ultra HD, iterative), colour, masked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/progress_hook_support.h"
#include "common/core_fixture.h"
#include "common/test_images.h"
#include "common/test_params.h"
#include "core/mp_core.h"
#include "operators/denoise/denoise_hd.h"
#include "runtime/dispatcher.h"
#include "core/mp_params.h"
#include "core/optables.h"

using kftest::Rgb16Image;
using kftest::flatGradation;
using kftest::maxDiff;
using kftest::noisyGradient;

namespace {

enum class HdOp { LumHD, LumUHD, LumIterHD, HD, Masked };

// A parameter block for the operator with strength s and quality q
// (p[1][0] = q / 9), full gradation, no layer effect, no geometry.
MP_Params makeParams(HdOp op, float s, float quality) {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.p[0][0] = s;
    p.p[1][0] = quality;
    switch (op) {
        case HdOp::LumIterHD:
            p.p[2][0] = 3;  // iteration setting, not read
            flatGradation(p, 3, 1.0f);
            p.p[4][1] = 100.0f;
            break;
        case HdOp::Masked:
            flatGradation(p, 7, 1.0f);
            p.p[8][1] = 100.0f;
            break;
        default:
            flatGradation(p, 2, 1.0f);
            p.p[3][1] = 100.0f;
            break;
    }
    return p;
}

float qualityOf(int q) { return float(q) / 9.0f; }

int run(HdOp op, Rgb16Image& src, Rgb16Image& dst, MP_Params p) {
    const unsigned w = unsigned(src.width), h = unsigned(src.height);
    switch (op) {
        case HdOp::LumHD: return MP_calcPixelDeNoiseLumHD(w, h, src.data(), dst.data(), 6, 6, &p);
        case HdOp::LumUHD: return MP_calcPixelDeNoiseLumUHD(w, h, src.data(), dst.data(), 6, 6, &p);
        case HdOp::LumIterHD: return MP_calcPixelDeNoiseLumIterHD(w, h, src.data(), dst.data(), 6, 6, &p);
        case HdOp::HD: return MP_calcPixelDeNoiseHD(w, h, src.data(), dst.data(), 6, 6, &p);
        case HdOp::Masked: return MP_calcPixelMaskDeNoiseLumHD(w, h, src.data(), dst.data(), 6, 6, &p);
    }
    return -100;
}

// The documented per-pixel steps, literally, for the luminance family: the
// clipped patch (|kx|, |ky| <= 2), the clipped diamond window, table weights
// from MP_CurveTable at the nearest step of D / 5h, gradation from
// MP_GradationTable, fast output stage. Reads the tables the operator run
// left behind.
Rgb16Image referenceLum(const Rgb16Image& src, const MP_Params& p, int K, int L) {
    const float h = MP_DeNoiseNoiseWidth(p.p[0][0], p.previewscalingfactor, 0.09f);
    const float scale = 65535.0f / (5.0f * h);
    const int w = src.width, hgt = src.height;
    const float inv = 1.0f / 65535.0f;
    std::vector<float> R(size_t(w) * hgt), G(R.size()), B(R.size()), Lum(R.size());
    for (int y = 0; y < hgt; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            R[i] = src.at(x, y, 0) * inv;
            G[i] = src.at(x, y, 1) * inv;
            B[i] = src.at(x, y, 2) * inv;
            Lum[i] = p.lumr * R[i] + p.lumg * G[i] + p.lumb * B[i];
        }
    Rgb16Image out(w, hgt);
    for (int y = 0; y < hgt; ++y)
        for (int x = 0; x < w; ++x) {
            const int kx0 = std::max(0, x - K) - x, kx1 = std::min(w - 1, x + K) - x;
            const int ky0 = std::max(0, y - K) - y, ky1 = std::min(hgt - 1, y + K) - y;
            float sumw = 0;
            for (int ky = ky0; ky <= ky1; ++ky)
                for (int kx = kx0; kx <= kx1; ++kx)
                    if (std::abs(kx) + std::abs(ky) <= K && std::abs(kx) <= 2 && std::abs(ky) <= 2)
                        sumw += std::exp(-float(kx * kx + ky * ky));
            float sw = 0, sr = 0, sg = 0, sb = 0;
            const int dyS = std::max(0, y + ky0 - L) - (y + ky0), dyE = std::min(hgt - 1, y + ky1 + L) - (y + ky1);
            for (int dy = dyS; dy <= dyE; ++dy) {
                const int ll = L - std::abs(dy);
                const int dxS = std::max(0, x + kx0 - ll) - (x + kx0), dxE = std::min(w - 1, x + kx1 + ll) - (x + kx1);
                for (int dx = dxS; dx <= dxE; ++dx) {
                    float acc = 0;
                    for (int ky = ky0; ky <= ky1; ++ky)
                        for (int kx = kx0; kx <= kx1; ++kx) {
                            if (std::abs(kx) + std::abs(ky) > K || std::abs(kx) > 2 || std::abs(ky) > 2) continue;
                            const float d = Lum[size_t(y + dy + ky) * w + (x + dx + kx)] - Lum[size_t(y + ky) * w + (x + kx)];
                            acc += std::exp(-float(kx * kx + ky * ky)) * (d * d);
                        }
                    const float idx = scale / sumw * acc;
                    const float W = MP_CurveTable[idx < 65534.5f ? int(idx + 0.5f) : 65535];
                    const size_t ci = size_t(y + dy) * w + (x + dx);
                    sw += W;
                    sr += W * R[ci];
                    sg += W * G[ci];
                    sb += W * B[ci];
                }
            }
            const size_t i = size_t(y) * w + x;
            const float v = MP_GradationTable[int(Lum[i] * 65535.0f) & 0xFFFF];
            const float m[3] = {sr / sw, sg / sw, sb / sw};
            const float c0[3] = {R[i], G[i], B[i]};
            for (int c = 0; c < 3; ++c)
                out.at(x, y, c) = uint16_t(std::clamp(c0[c] + v * (m[c] - c0[c]), 0.0f, 1.0f) / inv);
        }
    return out;
}

// The described per-pixel formula evaluated directly, in double precision and
// with exact weights (no tables, no interior shortcuts): the patch
// |kx| + |ky| <= K clipped to the image, the diamond window |dx| + |dy| <= L
// cut back where a candidate's patch would leave the image, offset weights
// exp(-(kx^2 + ky^2)), distance D = sum wk * diff^2 / sum wk, candidate weight
// exp(-D^2 / h^2) with h = 0.000001 + f * s^2 at full size, the weighted mean
// colour of the candidates and, with a flat gradation at 1, that mean as the
// output (truncated to 16 bits). perChannel: distances, weights and means
// per channel (the colour variant, f = 0.27); otherwise on luminance
// (f = 0.09).
Rgb16Image describedDenoise(const Rgb16Image& src, const MP_Params& p, int K, int L, bool perChannel) {
    const double s = p.p[0][0];
    const double h = 0.000001 + (perChannel ? 0.27 : 0.09) * s * s;
    const int w = src.width, hgt = src.height;
    auto channel = [&](int x, int y, int c) { return double(src.at(x, y, c)) / 65535.0; };
    auto lum = [&](int x, int y) {
        return double(p.lumr) * channel(x, y, 0) + double(p.lumg) * channel(x, y, 1) + double(p.lumb) * channel(x, y, 2);
    };
    Rgb16Image out(w, hgt);
    for (int y = 0; y < hgt; ++y)
        for (int x = 0; x < w; ++x) {
            const int kx0 = std::max(0, x - K) - x, kx1 = std::min(w - 1, x + K) - x;
            const int ky0 = std::max(0, y - K) - y, ky1 = std::min(hgt - 1, y + K) - y;
            double sumW[3] = {0, 0, 0}, sumC[3] = {0, 0, 0};
            for (int dy = std::max(0, y + ky0 - L) - (y + ky0); dy <= std::min(hgt - 1, y + ky1 + L) - (y + ky1); ++dy) {
                const int line = L - std::abs(dy);
                for (int dx = std::max(0, x + kx0 - line) - (x + kx0); dx <= std::min(w - 1, x + kx1 + line) - (x + kx1);
                     ++dx) {
                    double dist[3] = {0, 0, 0}, norm = 0;
                    for (int ky = ky0; ky <= ky1; ++ky)
                        for (int kx = kx0; kx <= kx1; ++kx) {
                            if (std::abs(kx) + std::abs(ky) > K) continue;
                            const double wk = std::exp(-double(kx * kx + ky * ky));
                            norm += wk;
                            for (int c = 0; c < (perChannel ? 3 : 1); ++c) {
                                const double d = perChannel
                                                     ? channel(x + dx + kx, y + dy + ky, c) - channel(x + kx, y + ky, c)
                                                     : lum(x + dx + kx, y + dy + ky) - lum(x + kx, y + ky);
                                dist[c] += wk * d * d;
                            }
                        }
                    for (int c = 0; c < 3; ++c) {
                        const double D = dist[perChannel ? c : 0] / norm;
                        const double W = std::exp(-(D * D) / (h * h));
                        sumW[c] += W;
                        sumC[c] += W * channel(x + dx, y + dy, c);
                    }
                }
            }
            for (int c = 0; c < 3; ++c)
                out.at(x, y, c) = uint16_t(std::clamp(sumC[c] / sumW[c], 0.0, 1.0) * 65535.0);
        }
    return out;
}

class DeNoiseHDTest : public CoreTest {};

}  // namespace

TEST(DeNoiseQuality, LevelIsTruncatedAndClamped) {
    struct Case {
        float quality;
        int level;
    };
    const Case cases[] = {{0.0f, 0}, {0.05f, 0}, {0.1f, 1}, {4.0f / 9.0f, 4}, {1.0f, 9},
                          {1.5f, 9}, {40.0f, 9}, {-0.5f, 0}, {-1e9f, 0}, {std::nanf(""), 0}};
    for (const Case& c : cases) EXPECT_EQ(MP_DeNoiseQualityLevel(c.quality), c.level) << c.quality;
}

TEST(DeNoiseQuality, NoiseWidth) {
    EXPECT_FLOAT_EQ(MP_DeNoiseNoiseWidth(0.5f, 1.0f, 0.09f), 0.000001f + 0.09f * 0.25f);
    EXPECT_FLOAT_EQ(MP_DeNoiseNoiseWidth(1.0f, 0.0f, 0.09f), 0.000001f);
    EXPECT_FLOAT_EQ(MP_DeNoiseNoiseWidth(0.0f, 1.0f, 0.27f), 0.000001f);
}

// The main demonstration: every variant raises the PSNR of a noisy smooth
// image against the clean one by a clear margin.
TEST_F(DeNoiseHDTest, RaisesPsnrOnNoisyGradient) {
    const Rgb16Image clean = kftest::makeGradient(2000, 1500);
    Rgb16Image noisy = clean;
    kftest::addNoise(noisy, 0.02f, 1234);
    const double before = kftest::psnr(noisy, clean);
    for (HdOp op : {HdOp::LumHD, HdOp::LumUHD, HdOp::LumIterHD, HdOp::HD}) {
        Rgb16Image out(noisy.width, noisy.height);
        ASSERT_EQ(run(op, noisy, out, makeParams(op, 0.5f, qualityOf(4))), 0);
        const double after = kftest::psnr(out, clean);
        if (getenv("KF_PRINT_PSNR")) std::printf("variant %d: %.2f dB -> %.2f dB\n", int(op), before, after);
        EXPECT_GT(after, before + 6.0) << "variant " << int(op) << ": " << before << " dB -> " << after << " dB";
    }
}

// A flat gradation at 0 keeps the input colour: the image comes back sample
// for sample.
TEST_F(DeNoiseHDTest, GradationZeroReturnsInput) {
    Rgb16Image src = noisyGradient(97, 61, 0.05f, 7);
    for (HdOp op : {HdOp::LumHD, HdOp::LumIterHD, HdOp::HD}) {
        MP_Params p = makeParams(op, 0.8f, qualityOf(3));
        flatGradation(p, op == HdOp::LumIterHD ? 3 : 2, 0.0f);
        Rgb16Image out(src.width, src.height);
        ASSERT_EQ(run(op, src, out, p), 0);
        for (size_t i = 0; i < src.px.size(); ++i)
            ASSERT_EQ(out.px[i], src.px[i]) << i;
    }
}

TEST_F(DeNoiseHDTest, InPlaceEqualsSeparateBuffers) {
    const Rgb16Image src = noisyGradient(300, 170, 0.03f, 11);
    for (HdOp op : {HdOp::LumHD, HdOp::LumUHD, HdOp::HD, HdOp::Masked}) {
        MP_Params p = makeParams(op, 0.6f, qualityOf(5));
        if (op == HdOp::Masked) p.p[2][0] = 0.3f, p.p[3][0] = 0.05f;
        Rgb16Image a = src, sep(src.width, src.height);
        ASSERT_EQ(run(op, a, sep, p), 0);
        Rgb16Image inplace = src;
        ASSERT_EQ(run(op, inplace, inplace, p), 0);
        EXPECT_EQ(inplace.px, sep.px) << int(op);
    }
}

TEST_F(DeNoiseHDTest, SinglePixelIsUnchanged) {
    // The masked variant on one-pixel-wide images: a 1 x 1 image has a flat
    // mask (no change); a column runs without touching other memory.
    for (int h : {1, 7}) {
        Rgb16Image src = noisyGradient(1, h, 0.05f, 2), out(1, h);
        ASSERT_EQ(run(HdOp::Masked, src, out, makeParams(HdOp::Masked, 0.5f, 0.5f)), 0);
        if (h == 1) {
            EXPECT_EQ(out.px, src.px);
        }
    }
    for (HdOp op : {HdOp::LumHD, HdOp::LumUHD, HdOp::LumIterHD, HdOp::HD}) {
        for (uint16_t v : {uint16_t(0), uint16_t(1000), uint16_t(40000), uint16_t(65535)}) {
            Rgb16Image src(1, 1, v), out(1, 1);
            src.at(0, 0, 1) = uint16_t(v / 2);
            ASSERT_EQ(run(op, src, out, makeParams(op, 1.0f, 1.0f)), 0);
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(out.px[c], src.px[c]) << int(op);
        }
    }
}

// An image narrower and lower than the window has no interior pixel: the
// whole image follows the clipped per-pixel steps, in the luminance and in
// the colour variant.
TEST_F(DeNoiseHDTest, ImageSmallerThanWindowFollowsBorderSteps) {
    struct Case {
        int w, h, q;
    };
    for (const HdOp op : {HdOp::LumHD, HdOp::HD}) {
        for (const Case c : {Case{20, 15, 9}, Case{7, 40, 4}, Case{2, 2, 0}}) {
            SCOPED_TRACE(testing::Message() << int(op) << " " << c.w << "x" << c.h << " q " << c.q);
            const Rgb16Image src = noisyGradient(c.w, c.h, 0.04f, 3);
            Rgb16Image out(c.w, c.h);
            const MP_Params p = makeParams(op, 0.7f, qualityOf(c.q));
            ASSERT_EQ(run(op, const_cast<Rgb16Image&>(src), out, p), 0);
            const int K = c.q < 2 ? 1 : 2;
            EXPECT_LE(maxDiff(out, describedDenoise(src, p, K, c.q + 1, op == HdOp::HD)), 2);
        }
    }
}

// The tiled interior path gives the documented per-pixel result too.
TEST_F(DeNoiseHDTest, InteriorPathMatchesPerPixelSteps) {
    const Rgb16Image src = noisyGradient(90, 70, 0.04f, 5);
    for (int q : {0, 4, 9}) {
        Rgb16Image out(src.width, src.height);
        const MP_Params p = makeParams(HdOp::LumHD, 0.4f, qualityOf(q));
        ASSERT_EQ(run(HdOp::LumHD, const_cast<Rgb16Image&>(src), out, p), 0);
        const Rgb16Image ref = referenceLum(src, p, q < 2 ? 1 : 2, q + 1);
        EXPECT_LE(maxDiff(out, ref), 1) << "q " << q;
    }
}

// With no layer effect, full opacity and no geometry the fast workers run;
// the full workers must give the same output.
TEST_F(DeNoiseHDTest, FastAndFullWorkersAgreeAtFullOpacity) {
    Rgb16Image src = noisyGradient(150, 90, 0.03f, 9);
    struct Case {
        HdOp op;
        int q;
        MP_TaskFunc full;
    };
    for (const Case c : {Case{HdOp::LumHD, 1, MP_MT_DeNoiseLumHDPixelsK1}, Case{HdOp::LumHD, 6, MP_MT_DeNoiseLumHDPixelsK2},
                         Case{HdOp::HD, 3, MP_MT_DeNoiseHDPixels}}) {
        MP_Params p = makeParams(c.op, 0.5f, qualityOf(c.q));
        Rgb16Image fast(src.width, src.height), full(src.width, src.height);
        ASSERT_EQ(run(c.op, src, fast, p), 0);
        // The run leaves its argument block, planes and tables in place.
        MP_DeNoiseHDArguments.dest = full.data();
        TaskFuncParams job;
        job.x0 = 0;
        job.x1 = src.width;
        job.y0 = 0;
        job.y1 = src.height;
        job.extra = 1;
        job.params = &p;
        job.args = &MP_DeNoiseHDArguments;
        c.full(job);
        EXPECT_EQ(fast.px, full.px) << int(c.op) << " q " << c.q;
    }
}

// A layer opacity of 50 % mixes the denoised colour half way.
TEST_F(DeNoiseHDTest, OpacityMixesWithInput) {
    Rgb16Image src = noisyGradient(80, 60, 0.03f, 2);
    Rgb16Image full(80, 60), half(80, 60);
    MP_Params p = makeParams(HdOp::LumHD, 0.5f, qualityOf(2));
    ASSERT_EQ(run(HdOp::LumHD, src, full, p), 0);
    p.p[3][1] = 50.0f;
    ASSERT_EQ(run(HdOp::LumHD, src, half, p), 0);
    for (size_t i = 0; i < src.px.size(); ++i) {
        const float expect = 0.5f * src.px[i] + 0.5f * full.px[i];
        ASSERT_NEAR(half.px[i], expect, 1.5f) << i;
    }
}

// Quality levels outside 0..9 (from preset files) are clamped.
TEST_F(DeNoiseHDTest, QualityOutsideRangeIsClamped) {
    Rgb16Image src = noisyGradient(60, 50, 0.03f, 4);
    for (HdOp op : {HdOp::LumHD, HdOp::LumUHD, HdOp::HD, HdOp::Masked}) {
        for (auto [bad, good] : {std::pair{3.0f, 1.0f}, std::pair{-2.0f, 0.0f}}) {
            MP_Params pb = makeParams(op, 0.5f, bad), pg = makeParams(op, 0.5f, good);
            Rgb16Image ob(60, 50), og(60, 50);
            ASSERT_EQ(run(op, src, ob, pb), 0);
            ASSERT_EQ(run(op, src, og, pg), 0);
            EXPECT_EQ(ob.px, og.px) << int(op) << " " << bad;
        }
    }
}

// On a grey image every channel gets the luminance weight; with luminance
// weights summing to 1 the colour variant equals the luminance one at
// strength s * sqrt(3) (the same noise width), up to rounding.
TEST_F(DeNoiseHDTest, ColourOnGreyMatchesLuminanceAtSqrt3Strength) {
    MP_UI_SetLuminanceWeights(0.25f, 0.5f, 0.25f);  // exact in binary: lum == grey value
    Rgb16Image src = noisyGradient(200, 120, 0.03f, 8);
    for (size_t i = 0; i < src.px.size(); i += 3) src.px[i + 1] = src.px[i + 2] = src.px[i];
    const float s = 0.3f;
    Rgb16Image hd(200, 120), lum(200, 120);
    ASSERT_EQ(run(HdOp::HD, src, hd, makeParams(HdOp::HD, s, qualityOf(4))), 0);
    ASSERT_EQ(run(HdOp::LumHD, src, lum, makeParams(HdOp::LumHD, s * std::sqrt(3.0f), qualityOf(4))), 0);
    EXPECT_LE(maxDiff(hd, lum), 1);
    EXPECT_NE(hd.px, src.px);
}

// --- Masked HD luminance denoise ------------------------------------------

namespace {
MP_Params maskedParams(float s, float invert) {
    MP_Params p = makeParams(HdOp::Masked, s, qualityOf(3));
    p.p[2][0] = 0.0f;  // edge-mask sensitivity
    p.p[3][0] = 0.02f; // mask blur radius 1
    p.p[4][0] = 0.5f;  // no brightness term
    p.p[5][0] = invert;
    return p;
}

// Chequerboard of (a, g, c) and (c, g, a): equal red and blue luminance
// weights give a flat luminance plane, yet the colours differ.
Rgb16Image flatLuminanceChequer(int w, int h) {
    Rgb16Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool odd = (x + y) & 1;
            img.at(x, y, 0) = odd ? 20000 : 30000;
            img.at(x, y, 1) = 25000;
            img.at(x, y, 2) = odd ? 30000 : 20000;
        }
    return img;
}
}  // namespace

TEST_F(DeNoiseHDTest, MaskedOnFlatSourceGivesSource) {
    const Rgb16Image flat(64, 48, 31000);
    Rgb16Image src = flat, out(64, 48);
    ASSERT_EQ(run(HdOp::Masked, src, out, maskedParams(0.8f, 0.0f)), 0);
    EXPECT_EQ(out.px, flat.px);
}

TEST_F(DeNoiseHDTest, MaskedInvertsFromPointSix) {
    MP_UI_SetLuminanceWeights(0.3f, 0.4f, 0.3f);
    Rgb16Image src = flatLuminanceChequer(64, 48);
    Rgb16Image none(64, 48), below(64, 48), at(64, 48);
    ASSERT_EQ(run(HdOp::Masked, src, none, maskedParams(0.8f, 0.0f)), 0);
    ASSERT_EQ(run(HdOp::Masked, src, below, maskedParams(0.8f, 0.59f)), 0);
    ASSERT_EQ(run(HdOp::Masked, src, at, maskedParams(0.8f, 0.6f)), 0);
    EXPECT_EQ(none.px, src.px);   // flat luminance: mask 0
    EXPECT_EQ(below.px, src.px);  // 0.59 does not invert
    EXPECT_NE(at.px, src.px);     // 0.6 inverts: boosted denoise everywhere
    // The boost pushes past the plain average (30000 and 20000 meet at 25000).
    const int r = at.at(10, 10, 0);
    EXPECT_LT(std::abs(r - 25000), 5000);
}

// With the mask at 65535 and s = 0 the compose moves by 16383 / 16384 of
// the denoised difference.
TEST_F(DeNoiseHDTest, MaskedComposeAtZeroStrength) {
    MP_UI_SetLuminanceWeights(0.3f, 0.4f, 0.3f);
    Rgb16Image src = flatLuminanceChequer(40, 30);
    Rgb16Image masked(40, 30), plain(40, 30);
    MP_Params p = maskedParams(0.0f, 1.0f);
    p.p[1][0] = qualityOf(3);
    ASSERT_EQ(run(HdOp::Masked, src, masked, p), 0);
    MP_Params lp = makeParams(HdOp::LumHD, 0.0f, qualityOf(3));
    ASSERT_EQ(run(HdOp::LumHD, src, plain, lp), 0);
    for (size_t i = 0; i < src.px.size(); ++i) {
        const int s = src.px[i], d = plain.px[i];
        ASSERT_EQ(masked.px[i], uint16_t(s + (((d - s) * 16383) >> 14))) << i;
    }
}

TEST_F(DeNoiseHDTest, MaskedDenoisesNoisyImage) {
    const Rgb16Image clean = kftest::makeGradient(256, 200);
    Rgb16Image noisy = clean;
    kftest::addNoise(noisy, 0.02f, 99);
    Rgb16Image out(256, 200);
    MP_Params p = maskedParams(0.5f, 1.0f);  // inverted edge mask: smooth areas get the effect
    p.p[1][0] = qualityOf(4);
    ASSERT_EQ(run(HdOp::Masked, noisy, out, p), 0);
    EXPECT_GT(kftest::psnr(out, clean), kftest::psnr(noisy, clean) + 3.0);
}

// Panorama mode blurs the mask with the horizontally wrapping blur (the
// blur itself is tested with the mask workers), so the result differs.
TEST_F(DeNoiseHDTest, MaskedPanoramaModeUsesWrappingBlur) {
    Rgb16Image src = noisyGradient(120, 80, 0.03f, 21);
    MP_Params p = maskedParams(0.5f, 0.0f);
    p.p[3][0] = 0.1f;  // radius 5
    Rgb16Image flatOut(120, 80), panoOut(120, 80);
    ASSERT_EQ(run(HdOp::Masked, src, flatOut, p), 0);
    MP_UI_SetPanoramaMode(1);
    ASSERT_EQ(run(HdOp::Masked, src, panoOut, p), 0);
    MP_UI_SetPanoramaMode(0);
    EXPECT_NE(flatOut.px, panoOut.px);
}

// Every entry is reachable by its name through the CPU dispatcher.
TEST_F(DeNoiseHDTest, DispatcherRunsEveryEntryByName) {
    Rgb16Image src = noisyGradient(70, 40, 0.03f, 6);
    const std::pair<const char*, HdOp> names[] = {{"MP_calcPixelDeNoiseLumHD", HdOp::LumHD},
                                                {"MP_calcPixelDeNoiseLumUHD", HdOp::LumUHD},
                                                {"MP_calcPixelDeNoiseLumIterHD", HdOp::LumIterHD},
                                                {"MP_calcPixelDeNoiseHD", HdOp::HD},
                                                {"MP_calcPixelMaskDeNoiseLumHD", HdOp::Masked}};
    for (const auto& [name, op] : names) {
        MP_Params p = makeParams(op, 0.5f, qualityOf(2));
        if (op == HdOp::Masked) p.p[5][0] = 1.0f;
        Rgb16Image direct(70, 40), named(70, 40);
        ASSERT_EQ(run(op, src, direct, p), 0);
        MP_Params p2 = p;
        ASSERT_EQ(MP_calcPixelOnCPU(name, 70, 40, src.data(), named.data(), 6, 6, &p2, -1, 0.0f, 1.0f), 0) << name;
        EXPECT_EQ(direct.px, named.px) << name;
        EXPECT_NE(named.px, src.px) << name;
    }
}

// Progress: the luminance family reports after every column block of about
// 64 N columns (ultra HD and iterative: five per 64 N from that width on);
// the colour variant below quality 5 reports after every fourth row block.
namespace {
std::vector<float> g_hdReports;
void recordHdReport(int, float fraction) { g_hdReports.push_back(fraction); }
FunctionProgressHook g_recordHook(recordHdReport);
}  // namespace

TEST_F(DeNoiseHDTest, ProgressPerColumnBlock) {
    const int n = MP_UI_GetThreadCount();
    kf::core::setProgressHook(&g_recordHook);
    struct Case {
        const char* name;
        HdOp op;
        int width;
        size_t reports;
    };
    const Case cases[] = {{"MP_calcPixelDeNoiseLumHD", HdOp::LumHD, 64 * n - 1, 1},
                          {"MP_calcPixelDeNoiseLumUHD", HdOp::LumUHD, 64 * n - 1, 1},
                          {"MP_calcPixelDeNoiseLumHD", HdOp::LumHD, 64 * n + 5, 1},
                          {"MP_calcPixelDeNoiseLumIterHD", HdOp::LumIterHD, 64 * n + 5, 5}};
    for (const Case& c : cases) {
        Rgb16Image src = noisyGradient(c.width, 12, 0.02f, 1), out(c.width, 12);
        MP_Params p = makeParams(c.op, 0.5f, qualityOf(1));
        g_hdReports.clear();
        ASSERT_EQ(MP_calcPixelOnCPU(c.name, c.width, 12, src.data(), out.data(), 6, 6, &p, 2, 0.2f, 0.5f), 0);
        ASSERT_EQ(g_hdReports.size(), c.reports) << c.name << " " << c.width;
        EXPECT_FLOAT_EQ(g_hdReports.back(), 0.7f) << c.name;
    }
    // Colour variant, q < 5, fewer than 16 N rows: one block, block 0 reports.
    Rgb16Image src = noisyGradient(40, 16 * n - 1, 0.02f, 1), out(40, 16 * n - 1);
    MP_Params p = makeParams(HdOp::HD, 0.5f, qualityOf(2));
    g_hdReports.clear();
    ASSERT_EQ(MP_calcPixelOnCPU("MP_calcPixelDeNoiseHD", 40, 16 * n - 1, src.data(), out.data(), 6, 6, &p, 2, 0.2f,
                                0.5f),
              0);
    EXPECT_EQ(g_hdReports.size(), 1u);
    kf::core::setProgressHook(nullptr);
}
