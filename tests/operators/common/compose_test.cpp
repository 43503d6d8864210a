// Shared workers: the compose worker with its final layer step, the Gauss
// and gradation table worker and the plane normalisation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "common/core_fixture.h"
#include "core/mp_init.h"
#include "core/mp_taskpool.h"
#include "operators/common/compose.h"
#include "operators/denoise/denoise_hd.h"
#include "runtime/blend.h"
#include "runtime/dispatcher.h"
#include "core/geometry.h"
#include "runtime/mask_workers.h"
#include "core/mp_params.h"
#include "core/optables.h"
#include "core/splines.h"

namespace {

// Checks the final compose step, the Gauss and gradation table pass and the plane normalisation
// against expectations recomputed here on the CPU. A fixture holds source, effect and destination
// as 16-bit RGB, and its argument block points into those vectors. A test changes the arguments,
// runs the pass and recomputes the wanted samples from the untouched input. Results are mostly
// compared for exact equality, so the expected side has to follow the worker's order of float
// operations as well as its formula.
constexpr float kS = 1.0f / 65535.0f;

// Takes 16 bits from the middle of a multiplicative hash of i + seed, so the content repeats on
// every run. Seeds only shift the sequence: sample i for seed 77 is sample i + 76 for seed 1.
std::vector<uint16_t> pattern(int w, int h, unsigned seed) {
    std::vector<uint16_t> v(size_t(w) * size_t(h) * 3);
    for (size_t i = 0; i < v.size(); ++i) v[i] = uint16_t(((i + seed) * 2654435761u) >> 9);
    return v;
}

// Mixes the layer result with the original by m, but takes it directly at m = 1, so no rounding
// from a mix enters. The cast truncates, which makes the division by kS matter: another way of
// scaling back can land one level lower.
uint16_t expectedPixel(float o, float rAfterLayer, float m) {
    const float out = m < 1.0f ? (1.0f - m) * o + m * rAfterLayer : rAfterLayer;
    return uint16_t(out / kS);
}

// The argument block keeps raw pointers into src, eff and dst. A test that resizes one of them
// must set the pointers again before runCompose.
class Compose : public CoreTest {
protected:
    int w = 9, h = 13;
    std::vector<uint16_t> src, eff, dst;
    MP_Params params{};
    MP_EffectArgs a;
    void SetUp() override {
        CoreTest::SetUp();
        src = pattern(w, h, 1);
        eff = pattern(w, h, 77);
        dst.assign(src.size(), 0);
        params.clear();
        a = MP_EffectArgs{};
        a.sizex = w;
        a.sizey = h;
        a.source = src.data();
        a.effect = eff.data();
        a.dest = dst.data();
    }
    // Reads w, h, params and a at the time of the call, so tests adjust them first. They read the
    // destination as soon as this returns.
    void runCompose() {
        TaskFuncParams tmpl;
        tmpl.params = &params;
        tmpl.args = &a;
        MP_RunBlockPass(MP_MT_FinalComposeRow5b, tmpl, w, h, 0);
    }
};

TEST_F(Compose, OpacityMixAndRoundTripRule) {
    for (float op : {1.0f, 0.5f, 0.0f}) {
        a.opacity = op;
        a.blendtype = 0;
        runCompose();
        for (size_t i = 0; i < src.size(); ++i) {
            const float o = src[i] * kS, e = eff[i] * kS;
            float r = op < 1.0f ? (1.0f - op) * o + op * e : e;
            r = std::clamp(r, 0.0f, 1.0f);
            ASSERT_EQ(dst[i], uint16_t(r / kS)) << "opacity " << op << " at " << i;
        }
    }
    // Opacity 0 gives the source back exactly, also for samples whose float
    // reading times 65535 lands just below them (257 would become 256).
    for (uint16_t v : {uint16_t(257), uint16_t(1027), uint16_t(65535), uint16_t(0)}) {
        src[0] = v;
        a.opacity = 0.0f;
        runCompose();
        EXPECT_EQ(dst[0], v);
    }
}

// The row road of the per-channel blends without geometry against the
// per-pixel layer step, for every sample value as base and as effect, at
// opacities inside and outside 0..1, in place too.
TEST_F(Compose, ChannelBlendRowsMatchThePixelStepForEverySample) {
    w = 21846;  // 65538 samples: every value once in each role
    h = 2;
    src.resize(size_t(w) * size_t(h) * 3);
    eff.resize(src.size());
    // Since 40503 is odd, multiplying by it modulo 65536 is a permutation: 65536 consecutive
    // samples give the effect each value once, paired with a different order of base values (0
    // meets 7, 1 meets 40510).
    for (size_t i = 0; i < src.size(); ++i) {
        src[i] = uint16_t(i);
        eff[i] = uint16_t((i * 40503u + 7u) & 0xFFFF);
    }
    std::vector<int> types = {0, 31, 43, -2};
    for (int t = 1; t <= 27; ++t) types.push_back(t);
    for (int type : types)
        for (float op : {1.0f, 0.6f, 0.0f, 1.5f, -0.5f}) {
            const bool inPlace = op == 0.6f;
            // A fresh copy for each run, because the in-place case overwrites its source while src
            // must stay intact for the expected values.
            std::vector<uint16_t> s0 = src;
            // Refilled before each run, so results of the previous blend type cannot pass for new
            // ones.
            dst.assign(src.size(), 1);
            a = MP_EffectArgs{};
            a.sizex = w;
            a.sizey = h;
            a.source = s0.data();
            a.effect = eff.data();
            a.dest = inPlace ? s0.data() : dst.data();
            a.opacity = op;
            a.blendtype = type;
            runCompose();
            const uint16_t* got = inPlace ? s0.data() : dst.data();
            for (size_t p = 0; p < size_t(w) * size_t(h); ++p) {
                const MP_Float3 o{src[3 * p] * kS, src[3 * p + 1] * kS, src[3 * p + 2] * kS};
                const MP_Float3 e{eff[3 * p] * kS, eff[3 * p + 1] * kS, eff[3 * p + 2] * kS};
                uint16_t want[3];
                MP_FinalLayerStep(o, e, 1.0f, type, op, want);
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(got[3 * p + size_t(c)], want[c]) << "type " << type << " opacity " << op << " px " << p;
            }
        }
}

TEST_F(Compose, BlendTypeThenOpacityThenClamp) {
    for (int type : {3, 17, 30}) {
        a.blendtype = type;
        a.opacity = 0.75f;
        runCompose();
        for (size_t p = 0; p < size_t(w * h); ++p) {
            const MP_Float3 o{src[3 * p] * kS, src[3 * p + 1] * kS, src[3 * p + 2] * kS};
            const MP_Float3 e{eff[3 * p] * kS, eff[3 * p + 1] * kS, eff[3 * p + 2] * kS};
            const MP_Float3 b = MP_calcLayerMethod(o, e, type);
            const float ob[3] = {o.x, o.y, o.z}, bb[3] = {b.x, b.y, b.z};
            for (int c = 0; c < 3; ++c) {
                // The clamp comes after the mix; a blend result outside 0..1 enters the mix
                // unclamped. 0.25 and 0.75 are exact in binary, so writing 0.25 for 1 - opacity
                // adds no rounding difference.
                const float r = std::clamp(0.25f * ob[c] + 0.75f * bb[c], 0.0f, 1.0f);
                ASSERT_EQ(dst[3 * p + size_t(c)], expectedPixel(ob[c], r, 1.0f)) << "type " << type << " px " << p;
            }
        }
    }
}

TEST_F(Compose, GeometryRowFiveMasksTheResultAndDestMayBeSource) {
    // One additive ellipse in the middle of the image, in geometry row 5.
    const float shape[8] = {1.0f, 0.25f, 0.25f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f};
    // The shape has to be in place before MP_calcGeometryPrepare, which reads row 5 and on whose
    // result the mask depends.
    std::memcpy(&params.p[5][0], shape, sizeof(shape));
    ASSERT_EQ(MP_calcGeometryPrepare(w, h, 5, &params), MP_SUCCESS);
    ASSERT_NE(params.geometry_needed, 0);
    a.blendtype = 0;
    a.opacity = 1.0f;
    a.dest = src.data();  // in place
    // Copied before the run, since the compose overwrites src and the expected values need the old
    // samples.
    const auto original = src;
    runCompose();
    int inside = 0, outside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float m = MP_calcGeometryMethodOpacity(x, y, w, h, 5, &params);
            (m > 0.0f ? inside : outside)++;
            for (int c = 0; c < 3; ++c) {
                const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 3 + size_t(c);
                const float o = original[i] * kS;
                // With blend type 0 at opacity 1 the layer result is simply the effect, so only
                // the mask mixes. Where the mask is 0 the original sample must survive bit for
                // bit.
                const uint16_t want = m > 0.0f ? expectedPixel(o, std::clamp(eff[i] * kS, 0.0f, 1.0f), m)
                                               : original[i];
                ASSERT_EQ(src[i], want) << x << "," << y;
            }
        }
    // Both counts must be positive, or one of the two branches above would have gone untested.
    EXPECT_GT(inside, 0);
    EXPECT_GT(outside, 0);
}

TEST_F(Compose, GaussGradationTableFromItsFormulas) {
    MP_DeNoiseHDArgs args;
    args.h = 0.3f;
    // Puts four curve points on the diagonal, (0.2, 0.2) to (0.8, 0.8). They must match the points
    // given to MP_cubicSplineTable below, as the gradation entries are compared exactly.
    for (int k = 1; k <= 4; ++k) {
        params.p[2][2 * k] = 0.2f * float(k);
        params.p[2][2 * k + 1] = 0.2f * float(k);
    }
    params.p[2][11] = 1.0f;
    TaskFuncParams tmpl;
    tmpl.params = &params;
    tmpl.args = &args;
    MP_MT_RunTablePass(MP_MT_CalcGaussGradationTable, tmpl);
    std::vector<float> spline(65536);
    MP_cubicSplineTable(0, 65536, spline.data(), 0, 0.2f, 0.4f, 0.6f, 0.8f, 0, 0, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f);
    // The weight table is indexed by D / h in steps of 5 / 65535, whatever h
    // is; the last entry stands for every distance beyond 5 h.
    for (int i : {0, 1, 1000, 13107, 19660, 32768, 65534}) {
        // Entry 13107 is a fifth of 65535, so t = 1 and the weight is exp(-1), about 0.368. The h
        // of 0.3 set above does not appear here.
        const float t = float(i) * (5.0f / 65535.0f);
        EXPECT_FLOAT_EQ(MP_CurveTable[i], std::exp(-(t * t))) << i;
        EXPECT_EQ(MP_GradationTable[i], spline[size_t(i)]) << i;
    }
    EXPECT_FLOAT_EQ(MP_CurveTable[0], 1.0f);
    EXPECT_NEAR(MP_CurveTable[13107], std::exp(-1.0f), 1e-6);
    // The formula would give exp(-25) here, small but not 0; the last entry is exactly 0 instead.
    EXPECT_EQ(MP_CurveTable[65535], 0.0f);
    EXPECT_NEAR(MP_GradationTable[32768], 0.5f, 0.002f);
    EXPECT_NEAR(MP_GradationTable[0], 0.0094f, 0.001f);
}

TEST_F(Compose, NormalizePlaneStretchesInIntegerArithmetic) {
    std::vector<uint16_t> plane = {500, 1000, 3000, 5000, 6000, 1001};
    MP_MaskWorkerArgs args;
    args.width = 3;
    args.height = 2;
    args.mask = plane.data();
    args.normMin = 1000;
    args.normMax = 5000;
    TaskFuncParams tmpl;
    tmpl.args = &args;
    MP_MT_RunStripePass(MP_MT_NormalizePlane, tmpl, 2);
    // 4 * trunc((v - 1000) * 16383 / 4000), clamped to 0..65535.
    const std::vector<uint16_t> want = {0, 0, 32764, 65532, 65535, 16};
    EXPECT_EQ(plane, want);

    // max not above min counts as min + 1.
    // (Values far above max overflow the 32-bit product of the worker;
    // reported, not tested here.)
    plane = {99, 100, 101, 102, 1000, 0};
    // tmpl still points to args, and args.mask to the storage of plane, which keeps its six
    // elements; only the limits need setting again.
    args.normMin = 100;
    args.normMax = 100;
    MP_MT_RunStripePass(MP_MT_NormalizePlane, tmpl, 2);
    // With a range of 1, 101 gives 4 * 16383 = 65532 and 102 already clamps to 65535.
    EXPECT_EQ(plane, (std::vector<uint16_t>{0, 0, 65532, 65535, 65535, 0}));
}

}  // namespace
