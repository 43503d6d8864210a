// Kernel sharpening on a real photograph blurred by a known Gaussian: the
// rows the sharpening chain passes for its "fine shake" preset, which the
// automatic sharpening picks for blurs of 1 to 2 pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "common/core_fixture.h"
#include "common/test_images.h"
#include "operators/sharpen/sharpen.h"
#include "core/mp_params.h"

using kftest::Rgb16Image;

namespace {

Rgb16Image blurred(const Rgb16Image& src, float sigma, float noise = 0.0f) {
    return kftest::gaussianBlurred(src, sigma, noise);
}

// The chain's rows for the "fine shake" preset: radius 0.25, correction
// 0.7, fineness 0.9 and quality 0.5 (both * 0.667), artefact suppression
// 0.75, noise 0.4 * 0.5 + 0.25.
MP_Params fineShakeRows() {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.p[0][0] = 0.25f;
    p.p[2][0] = 0.7f;
    p.p[3][0] = 0.9f * 0.667f;
    p.p[4][0] = 0.5f * 0.667f;
    p.p[5][0] = 0.75f;
    p.p[6][0] = 0.45f;
    p.p[7][1] = 100.0f;
    return p;
}

Rgb16Image sharpened(const Rgb16Image& in, MP_Params p) {
    Rgb16Image src = in, out(in.width, in.height);
    EXPECT_EQ(MP_calcPixelKernelSharpen(unsigned(in.width), unsigned(in.height), src.data(), out.data(), 6, 6, &p), 0);
    return out;
}

// Mean squared error of the chroma (channel minus the mean of the three)
// against the original, away from the border.
double chromaError(const Rgb16Image& a, const Rgb16Image& ref) {
    double s = 0.0;
    size_t n = 0;
    for (int y = 8; y < a.height - 8; ++y)
        for (int x = 8; x < a.width - 8; ++x) {
            const double la = (a.at(x, y, 0) + a.at(x, y, 1) + a.at(x, y, 2)) / 3.0;
            const double lr = (ref.at(x, y, 0) + ref.at(x, y, 1) + ref.at(x, y, 2)) / 3.0;
            for (int c : {0, 2}) {
                const double d = (a.at(x, y, c) - la) - (ref.at(x, y, c) - lr);
                s += d * d;
                ++n;
            }
        }
    return s / double(n);
}

class KernelSharpenPhotoTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        photo = kftest::photoCrop();
        if (photo.width == 0) GTEST_FAIL() << "no photograph";
    }
    Rgb16Image photo;
};

}  // namespace

// The preset restores a 1.5-pixel blur, and leaves a 1-pixel blur better
// than it came although its PSF (1.45 pixels) is wider than that blur: the
// PSF is held to the blur the image shows.
TEST_F(KernelSharpenPhotoTest, FineShakePresetRestoresAndDoesNotOvercorrect) {
    struct Case {
        float sigma;
        double minGain;  // dB over the blurred input
    };
    for (const Case c : {Case{1.5f, 2.0}, Case{1.0f, 2.0}}) {
        SCOPED_TRACE(c.sigma);
        const Rgb16Image in = blurred(photo, c.sigma);
        const Rgb16Image out = sharpened(in, fineShakeRows());
        EXPECT_GT(kftest::psnr(out, photo), kftest::psnr(in, photo) + c.minGain);
    }
}

// Colour edges are blurred as much as the luminance; the deconvolution of
// the chroma restores most of what the blur took (a luminance-only
// correction leaves the chroma error as it was).
TEST_F(KernelSharpenPhotoTest, RestoresColourDetail) {
    const Rgb16Image in = blurred(photo, 1.5f);
    const Rgb16Image out = sharpened(in, fineShakeRows());
    EXPECT_LT(chromaError(out, photo), 0.7 * chromaError(in, photo));
}

// On a flat area with sensor noise the deconvolution finds nothing to
// restore: the noise stays about as it was (a plain deconvolution of a
// 1.5-pixel blur raises it well over 1.5 times).
TEST_F(KernelSharpenPhotoTest, FlatNoisyAreaKeepsItsNoise) {
    const Rgb16Image flat = kftest::uniformImage(160, 120, 30000, 26000, 20000);
    const Rgb16Image in = blurred(flat, 1.5f, 0.005f);
    const Rgb16Image out = sharpened(in, fineShakeRows());
    auto spread = [](const Rgb16Image& img) {
        return kftest::luminanceSpread(img, 10, 10, img.width - 10, img.height - 10);
    };
    EXPECT_LT(spread(out), 1.15 * spread(in));
}

namespace {

// Standard deviation of the luminance of (a - b) over the flattest 16 x 16
// blocks of `ref` (a quarter of them).
double flatBlockNoise(const Rgb16Image& a, const Rgb16Image& b, const Rgb16Image& ref) {
    auto lum = [](const Rgb16Image& img, int x, int y) {
        return 0.3 * img.at(x, y, 0) + 0.5 * img.at(x, y, 1) + 0.2 * img.at(x, y, 2);
    };
    std::vector<std::pair<double, std::pair<int, int>>> blocks;
    for (int y = 8; y + 16 <= ref.height - 8; y += 16)
        for (int x = 8; x + 16 <= ref.width - 8; x += 16) {
            double s = 0.0, s2 = 0.0;
            for (int j = 0; j < 16; ++j)
                for (int i = 0; i < 16; ++i) {
                    const double l = lum(ref, x + i, y + j);
                    s += l;
                    s2 += l * l;
                }
            blocks.push_back({s2 / 256.0 - (s / 256.0) * (s / 256.0), {x, y}});
        }
    std::sort(blocks.begin(), blocks.end());
    blocks.resize(blocks.size() / 4);
    double s = 0.0, s2 = 0.0, n = 0.0;
    for (const auto& blk : blocks)
        for (int j = 0; j < 16; ++j)
            for (int i = 0; i < 16; ++i) {
                const int x = blk.second.first + i, y = blk.second.second + j;
                const double d = lum(a, x, y) - lum(b, x, y);
                s += d;
                s2 += d * d;
                n += 1.0;
            }
    return std::sqrt(std::max(0.0, s2 / n - (s / n) * (s / n)));
}

}  // namespace

// A strong deconvolution of a noisy blurred photograph (full quality, the
// strength that restores most): on the flat parts it passes on less noise
// than the input held (its finest level, where it is no more than noise, is
// taken out), and it keeps there more of what it restores on the same
// photograph without noise (the coarse detail of the first steps stays
// whole). A shrinkage of the whole correction by the local variance of the
// observation passed on 1.2 to 1.3 times the input's noise and lost more of
// the detail: 1.7 and 2.1 times the input's noise against the clean run.
TEST_F(KernelSharpenPhotoTest, NoisyBlurKeepsFlatPartsQuietAndCloseToTheCleanRun) {
    struct Case {
        float sigma, radius;
        double maxAgainstClean;
    };
    for (const Case c : {Case{1.5f, 0.2f, 1.5}, Case{2.5f, 0.4f, 1.85}}) {
        SCOPED_TRACE(c.sigma);
        MP_Params p = fineShakeRows();
        p.p[0][0] = c.radius;
        p.p[2][0] = 0.9f;
        p.p[3][0] = 0.5f * 0.667f;
        p.p[4][0] = 0.667f;
        p.p[6][0] = 0.25f;
        const Rgb16Image clean = blurred(photo, c.sigma);
        const Rgb16Image noisy = kftest::gaussianBlurred(photo, c.sigma, 0.005f, 5);
        const Rgb16Image other = kftest::gaussianBlurred(photo, c.sigma, 0.005f, 6);
        const Rgb16Image out = sharpened(noisy, p);
        const double inputNoise = flatBlockNoise(noisy, other, photo);
        const double passed = flatBlockNoise(out, sharpened(other, p), photo) / inputNoise;
        const double againstClean = flatBlockNoise(out, sharpened(clean, p), photo) / flatBlockNoise(noisy, clean, photo);
        EXPECT_LT(passed, 1.0);
        EXPECT_LT(againstClean, c.maxAgainstClean);
        EXPECT_GT(kftest::psnr(out, photo), kftest::psnr(noisy, photo) + 2.0);
    }
}

namespace {

// Mean absolute change of the samples against the input.
double meanChange(const Rgb16Image& out, const Rgb16Image& in) {
    double s = 0.0;
    for (size_t i = 0; i < out.px.size(); ++i) s += std::abs(double(out.px[i]) - double(in.px[i]));
    return s / double(out.px.size());
}

}  // namespace

namespace {

// The rows the sharpening chain writes for the camera-shake block: its five
// sliders, and the hand mark with the radius and fineness it started from
// (the anchor; a preset's rows carry no mark).
struct Shake {
    float correction, radius, quality, fineness, denoise;
};
MP_Params chainRows(const Shake& s, bool byHand = false, float anchorRadius = 0.0f, float anchorFineness = 0.0f) {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.p[0][0] = s.radius;
    p.p[1][0] = byHand ? 1.0f : 0.0f;
    p.p[1][1] = anchorRadius;
    p.p[1][2] = anchorFineness * 0.667f;
    p.p[2][0] = s.correction;
    p.p[3][0] = s.fineness * 0.667f;
    p.p[4][0] = s.quality * 0.667f;
    p.p[5][0] = 0.75f;
    p.p[6][0] = s.denoise * 0.5f + 0.25f;
    p.p[7][1] = 100.0f;
    return p;
}
// Moved by hand from the preset `from` (the anchor) to the position `to`.
MP_Params handRows(const Shake& from, const Shake& to) { return chainRows(to, true, from.radius, from.fineness); }

// The presets "fine shake" (which the automatic sharpening picks for blurs
// of 1 to 2 pixels), "distinct shake" and "strong shake", each wider than
// what a sharp or slightly blurred photograph shows.
const Shake kFineShake{0.7f, 0.25f, 0.5f, 0.9f, 0.4f};
const Shake kDistinctShake{0.55f, 0.5f, 0.5f, 0.5f, 0.5f};
const Shake kStrongShake{0.75f, 0.7f, 0.6f, 0.5f, 0.6f};

}  // namespace

// A slider position gives one picture, whether a preset put the sliders
// there or the hand brought them there (moved away and back): the hand-set
// PSF starts from the preset's. Before, the first touch of Radius or
// Fineness let the PSF grow beyond the measured blur at once, and the same
// position gave another picture (a sharp photo 32.5 to 36 dB against its
// original from the preset, 21 to 25 dB once touched).
TEST_F(KernelSharpenPhotoTest, ASliderPositionGivesTheSamePictureByPresetOrByHand) {
    for (const float blur : {0.0f, 1.0f}) {
        const Rgb16Image in = blur > 0.0f ? blurred(photo, blur) : photo;
        for (const Shake& preset : {kFineShake, kDistinctShake, kStrongShake}) {
            SCOPED_TRACE(testing::Message() << "blur " << blur << ", radius " << preset.radius);
            EXPECT_EQ(kftest::maxDiff(sharpened(in, handRows(preset, preset)), sharpened(in, chainRows(preset))), 0);
        }
    }
}

// The first hand step from a preset changes the picture no more than a step
// of the same slider elsewhere in its range does (before, the first touch
// changed the picture by 9 to 170 times the largest such step).
TEST_F(KernelSharpenPhotoTest, AFirstHandStepChangesThePictureAsLittleAsAStepElsewhere) {
    for (const float blur : {0.0f, 1.0f}) {
        const Rgb16Image in = blur > 0.0f ? blurred(photo, blur) : photo;
        for (const Shake& preset : {kFineShake, kDistinctShake}) {
            SCOPED_TRACE(testing::Message() << "blur " << blur << ", radius " << preset.radius);
            // One step of the Radius slider (0..100) and of the Fineness
            // slider (0..200).
            const struct {
                const char* slider;
                float Shake::*field;
                float step;
            } sliders[] = {{"radius", &Shake::radius, 0.01f}, {"fineness", &Shake::fineness, 0.005f}};
            for (const auto& sl : sliders) {
                SCOPED_TRACE(sl.slider);
                auto at = [&](float v) {
                    Shake s = preset;
                    s.*sl.field = v;
                    return sharpened(in, handRows(preset, s));
                };
                const float from = preset.*sl.field;
                const double first = meanChange(at(from + sl.step), sharpened(in, chainRows(preset)));
                double elsewhere = 0.0;
                for (const float v : {0.1f, 0.3f, 0.6f, 0.8f})
                    elsewhere = std::max(elsewhere, meanChange(at(v + sl.step), at(v)));
                EXPECT_GT(first, 0.0) << "the step does not act";
                EXPECT_LE(first, elsewhere);
            }
        }
    }
}

// Radius and Fineness set by hand act over their whole range, on a sharp
// photograph (whose measured blur is below every width the rows ask for) as
// on blurred ones: a wider PSF (larger radius, smaller fineness) changes the
// picture more, step by step. Holding the PSF at the measured blur gave the
// same picture for every radius above it.
TEST_F(KernelSharpenPhotoTest, RadiusAndFinenessActOverTheirWholeRange) {
    for (const float blur : {0.0f, 1.0f, 2.0f}) {
        SCOPED_TRACE(blur);
        const Rgb16Image in = blur > 0.0f ? blurred(photo, blur) : photo;
        auto change = [&](float radius, float fineness) {
            Shake s = kFineShake;
            s.radius = radius;
            s.fineness = fineness;
            return meanChange(sharpened(in, handRows(kFineShake, s)), in);
        };
        double before = -1.0;
        for (const float radius : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
            const double c = change(radius, 0.5f);
            EXPECT_GT(c, before) << "radius " << radius;
            before = c;
        }
        before = -1.0;
        for (const float fineness : {1.0f, 0.75f, 0.5f, 0.25f, 0.0f}) {
            const double c = change(0.5f, fineness);
            EXPECT_GT(c, before) << "fineness " << fineness;
            before = c;
        }
    }
}

// On a photograph blurred by 1 pixel, the best setting the hand finds away
// from the preset (Radius and Fineness moved from it) restores at least as
// well as the preset itself: the preset whose PSF is about the blur, and one
// whose PSF is held far below its rows.
TEST_F(KernelSharpenPhotoTest, TheBestHandSettingOnAOnePixelBlurRestoresAtLeastAsWellAsThePreset) {
    const Rgb16Image in = blurred(photo, 1.0f);
    for (const Shake& preset : {kFineShake, kDistinctShake}) {
        SCOPED_TRACE(preset.radius);
        const double byPreset = kftest::psnr(sharpened(in, chainRows(preset)), photo);
        double best = 0.0;
        for (int r = 0; r <= 20; ++r)
            for (const float fineness : {0.3f, 0.5f, 0.7f, 0.9f}) {
                Shake s = preset;
                s.radius = 0.05f * float(r);
                s.fineness = fineness;
                if (s.radius == preset.radius && s.fineness == preset.fineness) continue;
                best = std::max(best, kftest::psnr(sharpened(in, handRows(preset, s)), photo));
            }
        EXPECT_GE(best, byPreset);
    }
}

// On a sharp noisy photograph the iteration converges long before its steps
// run out and ends there; the picture it stops at is no worse than one of
// more steps (a deconvolution that runs on into the noise only raises it:
// 39.5 dB after 10 steps at the middle of the Quality slider, 38.9 dB after
// 20 near its top), and Quality still acts over its whole range (a stop at
// one fixed share of the noise would give the same picture for every
// setting above the middle).
TEST_F(KernelSharpenPhotoTest, ASharpNoisyPhotoConvergesEarlyAndQualityStillActs) {
    const Rgb16Image in = kftest::gaussianBlurred(photo, 0.5f, 0.005f, 7);
    auto run = [&](float quality) {
        MP_Params p = fineShakeRows();
        p.p[2][0] = 1.0f;
        p.p[4][0] = quality * 0.667f;
        return sharpened(in, p);
    };
    const Rgb16Image mid = run(0.5f), high = run(0.75f), top = run(0.95f);
    EXPECT_GT(kftest::psnr(mid, photo), kftest::psnr(in, photo) + 1.5);
    EXPECT_GE(kftest::psnr(mid, photo), kftest::psnr(top, photo));
    EXPECT_GT(meanChange(mid, high), 1.0);
    EXPECT_GT(meanChange(high, top), 1.0);
}
