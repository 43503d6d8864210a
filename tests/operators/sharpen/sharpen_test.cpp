// Sharpening operators on a photograph-like fixture: step edges, fine
// texture and a flat noisy area, blurred by a known Gaussian.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "common/test_params.h"
#include "core/mp_core.h"
#include "operators/sharpen/sharpen.h"
#include "runtime/dispatcher.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"

using kftest::Rgb16Image;
using kftest::flatGradation;

namespace {

constexpr int kSharpenW = 200, kSharpenH = 160;

// Scene in 0..1 luminance-like values with a colour tint per region.
std::vector<float> sceneGrey(int w, int h, int shift = 0) {
    std::vector<float> s(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float v = 0.3f;
            // Edges: a bright rectangle and a dark disc.
            if (x >= 20 + shift && x < 80 && y >= 20 && y < 70) v = 0.75f;
            const float dx = float(x - 50), dy = float(y - 115);
            if (dx * dx + dy * dy < 28.0f * 28.0f) v = 0.12f;
            // Fine texture: a grating.
            if (x >= 110 && x < 190 && y >= 15 && y < 75)
                v = 0.5f + 0.15f * std::sin(float(x) * 0.9f) * std::cos(float(y) * 0.7f);
            // x >= 110, y >= 90: flat area (noise only).
            s[size_t(y) * size_t(w) + size_t(x)] = v;
        }
    return s;
}

std::vector<float> blurGrey(const std::vector<float>& s, int w, int h, float sigma) {
    if (sigma <= 0.0f) return s;
    const int r = int(std::ceil(3 * sigma));
    std::vector<float> k(size_t(2 * r + 1));
    float sum = 0;
    for (int i = -r; i <= r; ++i) sum += k[size_t(i + r)] = std::exp(-float(i * i) / (2 * sigma * sigma));
    for (float& v : k) v /= sum;
    std::vector<float> t(s.size()), o(s.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float a = 0;
            for (int i = -r; i <= r; ++i) a += k[size_t(i + r)] * s[size_t(y) * w + std::clamp(x + i, 0, w - 1)];
            t[size_t(y) * w + x] = a;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float a = 0;
            for (int i = -r; i <= r; ++i) a += k[size_t(i + r)] * t[size_t(std::clamp(y + i, 0, h - 1)) * w + x];
            o[size_t(y) * w + x] = a;
        }
    return o;
}

Rgb16Image toImage(const std::vector<float>& g, int w, int h, float noise, int seed) {
    Rgb16Image img(w, h);
    std::mt19937 rng{static_cast<uint32_t>(seed)};
    std::normal_distribution<float> nd(0.0f, noise);
    const float tint[3] = {1.05f, 1.0f, 0.9f};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                float v = g[size_t(y) * w + x] * tint[c] + (noise > 0 ? nd(rng) : 0.0f);
                img.at(x, y, c) = uint16_t(std::clamp(v, 0.0f, 1.0f) * 65535.0f + 0.5f);
            }
    return img;
}

std::vector<float> lumOf(const Rgb16Image& img) {
    std::vector<float> l(size_t(img.width) * img.height);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            l[size_t(y) * img.width + x] =
                (0.3f * img.at(x, y, 0) + 0.5f * img.at(x, y, 1) + 0.2f * img.at(x, y, 2)) / 65535.0f;
    return l;
}

// Pixels within 2 px of an edge of the sharp scene (texture excluded).
std::vector<size_t> edgePixels(const std::vector<float>& sharp, int w, int h) {
    std::vector<size_t> e;
    for (int y = 3; y < h - 3; ++y)
        for (int x = 3; x < 105; ++x) {
            float mn = 1, mx = 0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const float v = sharp[size_t(y + dy) * w + x + dx];
                    mn = std::min(mn, v);
                    mx = std::max(mx, v);
                }
            if (mx - mn > 0.2f) e.push_back(size_t(y) * w + x);
        }
    return e;
}

double meanGradient(const std::vector<float>& l, int w, const std::vector<size_t>& px) {
    double s = 0;
    for (size_t i : px) {
        const float gx = 0.5f * (l[i + 1] - l[i - 1]), gy = 0.5f * (l[i + w] - l[i - w]);
        s += std::sqrt(gx * gx + gy * gy);
    }
    return s / double(px.size());
}

// Standard deviation of the luminance over the flat area.
double flatNoise(const std::vector<float>& l, int w) {
    double s = 0, s2 = 0;
    int n = 0;
    for (int y = 95; y < 155; ++y)
        for (int x = 115; x < 195; ++x) {
            const double v = l[size_t(y) * w + x];
            s += v;
            s2 += v * v;
            ++n;
        }
    const double m = s / n;
    return std::sqrt(std::max(0.0, s2 / n - m * m));
}

// Largest excursion of the result beyond the 7x7 range of the sharp scene,
// as a fraction of the edge contrast (0.45): the halo of the sharpening.
double overshoot(const std::vector<float>& out, const std::vector<float>& sharp, int w,
                 const std::vector<size_t>& px) {
    double worst = 0;
    for (size_t i : px) {
        const int x = int(i % size_t(w)), y = int(i / size_t(w));
        float mn = 1, mx = 0;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const int yy = std::clamp(y + dy, 0, kSharpenH - 1), xx = std::clamp(x + dx, 0, w - 1);
                const float v = sharp[size_t(yy) * w + xx] * 0.985f;  // luminance of the tint
                mn = std::min(mn, v);
                mx = std::max(mx, v);
            }
        worst = std::max(worst, double(std::max(out[i] - mx, mn - out[i])));
    }
    return worst / 0.45;
}

MP_Params sharpenBaseParams() {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.lumr = 0.3f;
    p.lumg = 0.5f;
    p.lumb = 0.2f;
    return p;
}

using Entry = int (*)(unsigned, unsigned, uint16_t*, uint16_t*, int, int, MP_Params*);

struct SharpenOp {
    const char* name;
    Entry entry;
    std::function<void(MP_Params&, float)> setup;  // strength s
};

const std::vector<SharpenOp>& ops() {
    static const std::vector<SharpenOp> v = {
        {"Sharpen", MP_calcPixelSharpen,
         [](MP_Params& p, float s) {
             p.p[0][0] = s;
             flatGradation(p, 1, 1);
             p.p[2][1] = 100;
         }},
        {"SubSharpen", MP_calcPixelSubSharpen,
         [](MP_Params& p, float s) {
             p.p[0][0] = s;
             p.p[1][0] = 1.0f;
         }},
        {"HDSharpen", MP_calcPixelHDSharpen,
         [](MP_Params& p, float s) {
             p.p[0][0] = s;
             p.p[1][0] = 0.112f;
             flatGradation(p, 2, 1);
             p.p[3][1] = 100;
         }},
        {"HDLumSharpen", MP_calcPixelHDLumSharpen,
         [](MP_Params& p, float s) {
             p.p[0][0] = s;
             p.p[1][0] = 0.112f;
             flatGradation(p, 2, 1);
             p.p[3][1] = 100;
         }},
        {"UHDLumSharpen", MP_calcPixelUHDLumSharpen,
         [](MP_Params& p, float s) {
             p.p[0][0] = s;
             p.p[1][0] = 0.112f;
             flatGradation(p, 2, 1);
             p.p[3][1] = 100;
         }},
        {"MaskHDLumSharpen", MP_calcPixelMaskHDLumSharpen,
         [](MP_Params& p, float s) {
             p.p[0][0] = s;
             p.p[1][0] = 0.112f;
             p.p[2][0] = 0.5f;
             p.p[4][0] = 0.5f;
             flatGradation(p, 7, 1);
             p.p[8][1] = 100;
         }},
        {"KernelSharpen", MP_calcPixelKernelSharpen,
         [](MP_Params& p, float s) {
             p.p[0][0] = 0.127f;  // sigma 1.2 full-size px
             p.p[2][0] = s;
             p.p[3][0] = 0.3335f;
             p.p[4][0] = 0.5f;
             p.p[5][0] = 0.75f;
             p.p[6][0] = 0.5f;
             p.p[7][1] = 100;
         }},
        {"GradientHDSharpen", MP_calcPixelGradientHDSharpen,
         [](MP_Params& p, float s) {
             p.p[0][0] = 0.06f;
             p.p[1][0] = s;
             p.p[2][0] = 0.3f;
             p.p[3][0] = 0.75f;
             flatGradation(p, 4, 1);
             p.p[5][1] = 100;
         }},
        {"GradientSoften", MP_calcPixelGradientSoften,
         [](MP_Params& p, float s) {
             p.p[0][0] = 0.06f;
             p.p[1][0] = s;
             p.p[2][0] = 0.0f;
             p.p[3][0] = 0.5f;
             flatGradation(p, 4, 1);
             p.p[5][1] = 100;
         }},
    };
    return v;
}

const SharpenOp& opNamed(const std::string& n) {
    for (const SharpenOp& o : ops())
        if (n == o.name) return o;
    throw std::runtime_error(n);
}

class SharpenTest : public CoreTest {};

}  // namespace

// Each headline sharpener makes the blurred edges steeper, keeps the flat
// noise within a bound and draws no halo beyond a bound.
TEST_F(SharpenTest, SharpensBlurredSceneWithoutNoiseOrHalo) {
    const auto sharp = sceneGrey(kSharpenW, kSharpenH);
    const auto blurred = blurGrey(sharp, kSharpenW, kSharpenH, 1.2f);
    const Rgb16Image src = toImage(blurred, kSharpenW, kSharpenH, 0.004f, 7);
    const auto edges = edgePixels(sharp, kSharpenW, kSharpenH);
    const auto l0 = lumOf(src);
    const double g0 = meanGradient(l0, kSharpenW, edges), n0 = flatNoise(l0, kSharpenW);
    struct Case {
        const char* op;
        float s;
        double minGain, maxNoise, maxHalo;
    };
    // A plain 3x3 sharpen amplifies the pixel noise; the HD family measures
    // the detail on the similarity base and the deconvolution damps
    // residuals at the noise level, so their bounds are tight.
    const Case cases[] = {
        {"Sharpen", 0.5f, 1.10, 2.5, 0.12},       {"HDLumSharpen", 0.8f, 1.10, 1.3, 0.12},
        {"UHDLumSharpen", 0.8f, 1.10, 1.3, 0.12}, {"HDSharpen", 0.8f, 1.10, 1.3, 0.12},
        {"KernelSharpen", 0.667f, 1.10, 1.6, 0.12}, {"GradientHDSharpen", 0.5f, 1.10, 1.3, 0.15},
        {"MaskHDLumSharpen", 0.8f, 1.05, 1.3, 0.12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        MP_Params p = sharpenBaseParams();
        opNamed(c.op).setup(p, c.s);
        Rgb16Image in = src, out(kSharpenW, kSharpenH);
        ASSERT_EQ(opNamed(c.op).entry(kSharpenW, kSharpenH, in.data(), out.data(), 6, 6, &p), MP_SUCCESS);
        const auto l1 = lumOf(out);
        const double g1 = meanGradient(l1, kSharpenW, edges), n1 = flatNoise(l1, kSharpenW);
        EXPECT_GT(g1, g0 * c.minGain) << g1 / g0;
        EXPECT_LE(n1, n0 * c.maxNoise) << n1 / n0;
        EXPECT_LE(overshoot(l1, sharp, kSharpenW, edges), c.maxHalo);
    }
}

// Deconvolution with the matching PSF brings the image closer to the scene
// at every blur level, also with sensor noise (damped at its measured level:
// the flat area gains little noise).
TEST_F(SharpenTest, KernelSharpenRaisesPsnrAgainstSharpScene) {
    const auto sharp = sceneGrey(kSharpenW, kSharpenH);
    const Rgb16Image ref = toImage(sharp, kSharpenW, kSharpenH, 0.0f, 1);
    for (float noise : {0.0f, 0.004f})
        for (float sigma : {1.05f, 1.6f, 2.15f, 3.0f}) {
            SCOPED_TRACE(testing::Message() << "sigma " << sigma << " noise " << noise);
            Rgb16Image img = toImage(blurGrey(sharp, kSharpenW, kSharpenH, sigma), kSharpenW, kSharpenH, noise, 1);
            MP_Params p = sharpenBaseParams();
            opNamed("KernelSharpen").setup(p, 0.667f);
            p.p[0][0] = (sigma - 0.5f) / 5.5f;
            p.p[3][0] = 0.3335f;  // default fineness: the nominal PSF
            p.p[4][0] = 0.667f;
            Rgb16Image out(kSharpenW, kSharpenH);
            ASSERT_EQ(MP_calcPixelKernelSharpen(kSharpenW, kSharpenH, img.data(), out.data(), 6, 6, &p), MP_SUCCESS);
            EXPECT_GT(kftest::psnr(out, ref), kftest::psnr(img, ref) + 1.0);
            if (noise > 0.0f) {
                EXPECT_LE(flatNoise(lumOf(out), kSharpenW), 1.6 * flatNoise(lumOf(img), kSharpenW));
            }
        }
}

// A step of the deconvolution runs as one job per row band, and each band
// makes the rows its blurs reach beyond its edges itself: the result must be
// the one-band result sample for sample however the rows are split, also when
// the bands are far narrower than the blur's reach (a strong blur on many
// threads) and when the rows wrap around (panorama).
TEST_F(SharpenTest, KernelSharpenSameForEveryBandSplit) {
    const int w = 123, h = 61;
    const Rgb16Image src = toImage(blurGrey(sceneGrey(w, h), w, h, 4.0f), w, h, 0.004f, 5);
    MP_Params p = sharpenBaseParams();
    opNamed("KernelSharpen").setup(p, 0.667f);
    p.p[0][0] = 1.0f;
    for (const int wrap : {0, 1}) {
        MP_UI_SetPanoramaMode(wrap);
        std::vector<uint16_t> reference;
        for (const int threads : {1, 2, 7, 40}) {
            SCOPED_TRACE(testing::Message() << "threads " << threads << " wrap " << wrap);
            restore(threads);
            MP_UI_SetPanoramaMode(wrap);
            Rgb16Image in = src, out(w, h);
            ASSERT_EQ(MP_calcPixelKernelSharpen(w, h, in.data(), out.data(), 6, 6, &p), MP_SUCCESS);
            if (reference.empty()) {
                reference = out.px;
                EXPECT_NE(reference, src.px);
            } else {
                EXPECT_EQ(out.px, reference);
            }
        }
    }
    MP_UI_SetPanoramaMode(0);
}

// Rows that are not numbers (a damaged preset) count as 0: no strength gives
// the source back; in the other rows the run still sharpens.
TEST_F(SharpenTest, KernelSharpenTreatsNonNumbersAsZero) {
    const Rgb16Image src = toImage(blurGrey(sceneGrey(kSharpenW, kSharpenH), kSharpenW, kSharpenH, 1.2f), kSharpenW, kSharpenH, 0.004f, 3);
    const float nan = std::nanf("");
    MP_Params p = sharpenBaseParams();
    opNamed("KernelSharpen").setup(p, nan);
    Rgb16Image in = src, out(kSharpenW, kSharpenH);
    ASSERT_EQ(MP_calcPixelKernelSharpen(kSharpenW, kSharpenH, in.data(), out.data(), 6, 6, &p), MP_SUCCESS);
    EXPECT_EQ(out.px, src.px);
    p = sharpenBaseParams();
    opNamed("KernelSharpen").setup(p, 0.667f);
    for (int r : {0, 3, 4, 5, 6}) p.p[r][0] = nan;
    ASSERT_EQ(MP_calcPixelKernelSharpen(kSharpenW, kSharpenH, in.data(), out.data(), 6, 6, &p), MP_SUCCESS);
    const auto edges = edgePixels(sceneGrey(kSharpenW, kSharpenH), kSharpenW, kSharpenH);
    EXPECT_GT(meanGradient(lumOf(out), kSharpenW, edges), 1.05 * meanGradient(lumOf(src), kSharpenW, edges));
}

// Strength 0 (or the neutral value) gives the source back, sample for sample.
TEST_F(SharpenTest, NeutralStrengthReturnsSource) {
    const Rgb16Image src = toImage(blurGrey(sceneGrey(kSharpenW, kSharpenH), kSharpenW, kSharpenH, 1.0f), kSharpenW, kSharpenH, 0.01f, 3);
    for (const SharpenOp& o : ops()) {
        SCOPED_TRACE(o.name);
        if (std::string(o.name) == "MaskHDLumSharpen") continue;  // compose boost: tested below
        MP_Params p = sharpenBaseParams();
        o.setup(p, 0.0f);
        Rgb16Image in = src, out(kSharpenW, kSharpenH);
        ASSERT_EQ(o.entry(kSharpenW, kSharpenH, in.data(), out.data(), 6, 6, &p), MP_SUCCESS);
        EXPECT_EQ(out.px, src.px);
    }
    MP_Params p = sharpenBaseParams();
    opNamed("MaskHDLumSharpen").setup(p, 0.0f);
    Rgb16Image in = src, out(kSharpenW, kSharpenH);
    ASSERT_EQ(MP_calcPixelMaskHDLumSharpen(kSharpenW, kSharpenH, in.data(), out.data(), 6, 6, &p), MP_SUCCESS);
    EXPECT_EQ(out.px, src.px);
}

// Every entry gives the same result in place as into a separate buffer, and
// through the name table as called directly; also with a layer opacity and a
// blend type (full worker) and in panorama mode.
TEST_F(SharpenTest, InPlaceEqualsSeparateBuffers) {
    const Rgb16Image src = toImage(blurGrey(sceneGrey(96, 80), 96, 80, 1.0f), 96, 80, 0.01f, 5);
    for (int variant = 0; variant < 3; ++variant)
        for (const SharpenOp& o : ops()) {
            SCOPED_TRACE(std::string(o.name) + " variant " + std::to_string(variant));
            MP_UI_SetPanoramaMode(variant == 2 ? 1 : 0);
            MP_Params p = sharpenBaseParams();
            o.setup(p, 0.6f);
            if (variant == 1) {  // layer row: every operator's row just below its geometry row
                const char* n = o.name;
                const int layer = std::string(n) == "Sharpen" ? 2
                                  : std::string(n) == "SubSharpen" ? -1
                                  : std::string(n) == "MaskHDLumSharpen" ? 8
                                  : std::string(n) == "KernelSharpen" ? 7
                                  : std::string(n).rfind("Gradient", 0) == 0 ? 5
                                                                            : 3;
                if (layer >= 0) {
                    p.p[layer][0] = 6;
                    p.p[layer][1] = 70;
                }
            }
            MP_Params p2 = p, p3 = p;
            Rgb16Image sep = src, out(96, 80), inplace = src, viaTable = src;
            ASSERT_EQ(o.entry(96, 80, sep.data(), out.data(), 6, 6, &p), MP_SUCCESS);
            ASSERT_EQ(o.entry(96, 80, inplace.data(), inplace.data(), 6, 6, &p2), MP_SUCCESS);
            EXPECT_EQ(out.px, inplace.px);
            EXPECT_EQ(sep.px, src.px);  // source untouched
            ASSERT_EQ(MP_calcPixelOnCPU((std::string("MP_calcPixel") + o.name).c_str(), 96, 80, viaTable.data(),
                                        viaTable.data(), 6, 6, &p3, 0, 0.0f, 1.0f),
                      MP_SUCCESS);
            EXPECT_EQ(viaTable.px, out.px);
        }
    MP_UI_SetPanoramaMode(0);
}

// The luminance sharpen's row loops (widened by the compiler) give the same
// samples whatever the cut into jobs: odd size, 1 and 8 jobs, a strong
// strength (changes held by the local range) and a gradation above and below
// 1, through the fast output and the layer step. (The golden outputs hold
// the values of the one-pixel-at-a-time loop.)
TEST_F(SharpenTest, SharpenRowsAgreeAcrossJobCounts) {
    const int w = 123, h = 77;
    const Rgb16Image src = toImage(blurGrey(sceneGrey(w, h), w, h, 1.2f), w, h, 0.02f, 9);
    for (const float strength : {0.6f, 6.0f})
        for (const bool layer : {false, true}) {
            SCOPED_TRACE(testing::Message() << "strength " << strength << " layer " << layer);
            Rgb16Image out[2] = {Rgb16Image(w, h), Rgb16Image(w, h)};
            for (int j = 0; j < 2; ++j) {
                MP_UI_ApplyStartValues(j == 0 ? 1 : 8);
                MP_Params p = sharpenBaseParams();
                p.p[0][0] = strength;
                for (int k = 0; k < 6; ++k) {
                    p.p[1][2 * k] = 0.2f * float(k);
                    p.p[1][2 * k + 1] = 0.5f + 0.3f * float(k);
                }
                p.p[2][1] = layer ? 80.0f : 100.0f;
                Rgb16Image in = src;
                ASSERT_EQ(MP_calcPixelSharpen(unsigned(w), unsigned(h), in.data(), out[j].data(), 6, 6, &p),
                          MP_SUCCESS);
            }
            EXPECT_EQ(out[0].px, out[1].px);
            EXPECT_NE(out[0].px, src.px);
        }
}

// The blur estimate grows with the blur, calls a sharp image sharp, and reads
// about the same from a half-size preview with its preview factor.
TEST_F(SharpenTest, PsfEstimateIsMonotonicInBlur) {
    const int w = 320, h = 256;
    const auto sharp = sceneGrey(w, h);
    MP_Params p = sharpenBaseParams();
    p.p[0][0] = 0.5f;
    p.p[2][0] = 0.5f;
    p.p[3][0] = 0.5f;
    p.p[4][0] = 0.5f;
    p.p[5][0] = 0.75f;
    p.p[6][0] = 0.5f;
    float prev = -1.0f;
    for (float sigma : {0.0f, 1.0f, 2.0f, 3.0f, 4.0f}) {
        Rgb16Image img = toImage(blurGrey(sharp, w, h, sigma), w, h, 0.0f, 1);
        const float e = MP_calcPSFKernel(w, h, img.data(), nullptr, &p);
        SCOPED_TRACE(sigma);
        if (sigma == 0.0f) {
            EXPECT_LT(e, 0.005f);
        }
        EXPECT_GT(e, prev);
        if (sigma > 0.0f) {
            EXPECT_NEAR(e, sigma / 100.0f, 0.4f * sigma / 100.0f);
        }
        prev = e;
    }
    // Preview: the scene at half size, blurred by half the sigma.
    const auto half = sceneGrey(w / 2, h / 2);
    Rgb16Image full = toImage(blurGrey(sharp, w, h, 3.0f), w, h, 0.0f, 1);
    Rgb16Image prevImg = toImage(blurGrey(half, w / 2, h / 2, 1.5f), w / 2, h / 2, 0.0f, 1);
    const float ef = MP_calcPSFKernel(w, h, full.data(), nullptr, &p);
    p.previewscalingfactor = 0.5f;
    const float ep = MP_calcPSFKernel(w / 2, h / 2, prevImg.data(), nullptr, &p);
    EXPECT_NEAR(ep, ef, 0.3f * ef);
}

// Softening along edges lowers the noise but keeps the edges.
TEST_F(SharpenTest, GradientSoftenSmoothsNoiseKeepsEdges) {
    const auto sharp = sceneGrey(kSharpenW, kSharpenH);
    const Rgb16Image src = toImage(blurGrey(sharp, kSharpenW, kSharpenH, 1.0f), kSharpenW, kSharpenH, 0.02f, 9);
    MP_Params p = sharpenBaseParams();
    opNamed("GradientSoften").setup(p, 1.0f);
    Rgb16Image in = src, out(kSharpenW, kSharpenH);
    ASSERT_EQ(MP_calcPixelGradientSoften(kSharpenW, kSharpenH, in.data(), out.data(), 6, 6, &p), MP_SUCCESS);
    const auto l0 = lumOf(src), l1 = lumOf(out);
    const auto edges = edgePixels(sharp, kSharpenW, kSharpenH);
    EXPECT_LT(flatNoise(l1, kSharpenW), 0.8 * flatNoise(l0, kSharpenW));
    EXPECT_GT(meanGradient(l1, kSharpenW, edges), 0.9 * meanGradient(l0, kSharpenW, edges));
}
