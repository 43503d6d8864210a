// Add grain and fractal grain: a monochrome grain laid over the image and
// weighted by a curve over each pixel's luminance (the grain step). AddGrain
// takes its white noise from a position hash and the core generator state,
// so equal state gives equal grain; FractalGrain builds it from a pyramid of
// seeded noise levels, coarse to fine.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "core/blur.h"
#include "core/geometry.h"
#include "core/image_ops.h"
#include "core/mp_init.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/safe_convert.h"
#include "core/splines.h"
#include "operators/common/heap_block.h"
#include "operators/painterly/painterly_entries.h"
#include "operators/painterly/painterly_internal.h"
#include "operators/painterly/painterly_shared.h"
#include "runtime/dispatcher.h"

namespace kf::painterly {

// Fixed-point twin of MP_CurveTable, where 16384 stands for a weight of 1. grainCurveWorker fills
// it, grainStepFast reads it, and grainStepFull reads the float table instead. It is a global
// shared by both grain operators, so the curve pass has to run before the grain step.
int32_t g_grainCurveFixed[65536];

// Scales with the longer side so that grain keeps its strength relative to the picture size. For
// 4000 x 3000 and strength 0.5 this gives 4000 * 16383 / 4000 + 1 = 16384. Strength 0 still gives
// 1, and the cap of 32767 is what keeps addGrainNoise within int.
int addGrainAmplitude(int width, int height, float strength) {
    const float m = float(std::max(width, height));
    return MP_TruncToRange(m * (strength * 32766.0f) / 4000.0f + 1.0f, 0, 32767);
}

// Hashes position and state into a value from -amplitude to amplitude - 1. At (0, 0) with state 0,
// f is 236 and g is 246, the masked hash n is 12746, and amplitude 16384 gives 12746 - 16384 =
// -3638.
int addGrainNoise(int x, int y, uint32_t state, int amplitude) {
    // Unsigned 32-bit arithmetic: the hash wraps around by design.
    const uint32_t ux = uint32_t(x), uy = uint32_t(y);
    const uint32_t f = 7u * uy + 236u + ux * (uy + 17u);
    const uint32_t g = 13u * uy + 246u + ux * (uy + 11u);
    const uint32_t h = f * g * 51379u - state * 12727479u;
    // Takes 15 bits from the upper half of the hash; dropping the top bit keeps n in 0..32767.
    const int n = int((h >> 16) & 0x7FFFu);
    // The largest product, 32767 * 2 * 32767 = 2147352578, just fits a signed 32-bit int. A larger
    // amplitude would overflow here.
    return ((n * 2 * amplitude) >> 15) - amplitude;
}

// Returns the index of the last level, not a count: the caller loops from 0 to this value
// inclusive, so coarseness 0 still builds one full-size level and 0.5 builds 26.
int fractalGrainLevels(float coarseness) { return MP_TruncToRange(coarseness * 50.0f, 0, 50); }

// Here job.y0 and job.y1 are a range of table entries, not image rows, and job.extra names the
// parameter row that holds the curve.
void grainCurveWorker(TaskFuncParams job) {
    const MP_Params* p = job.params;
    const int row = job.extra;
    const int first = std::max(job.y0, 0);
    const int end = std::min(job.y1, 65536);
    // The even columns of the row go in first, then the odd ones; swapping the two groups would
    // change the curve.
    MP_cubicSplineTable(first, end, MP_CurveTable, p->p[row][0], p->p[row][2], p->p[row][4], p->p[row][6],
                        p->p[row][8], p->p[row][10], p->p[row][1], p->p[row][3], p->p[row][5], p->p[row][7],
                        p->p[row][9], p->p[row][11]);
    // Converts only the range this job has just computed, so it needs no other job's part of the
    // float table. A weight of 0.5 becomes 8192.
    for (int i = first; i < end; ++i) g_grainCurveFixed[i] = int32_t(MP_CurveTable[i] * 16384.0f);
}

namespace {

// Luminance index of the grain step: 16383-scaled weights, modulo 65536.
struct LumWeightsGrain {
    int32_t r, g, b;
};
inline LumWeightsGrain grainWeights(const MP_Params* p) {
    return {MP_TruncToInt(p->lumr * 16383.0f), MP_TruncToInt(p->lumg * 16383.0f), MP_TruncToInt(p->lumb * 16383.0f)};
}
// Weights that sum to 16383 take white to 65535 * 16383 >> 14 = 65531. The mask keeps the index
// inside the 65536-entry tables even when the weights are negative or too large.
inline int grainIndex(const LumWeightsGrain& w, const uint16_t* c) {
    return int(uint32_t(w.r * int32_t(c[0]) + w.g * int32_t(c[1]) + w.b * int32_t(c[2])) >> 14) & 0xFFFF;
}
// Brings both grain formats to one signed offset. AddGrain supplies a signed plane; FractalGrain
// supplies an unsigned accumulator in which 32639 means no grain. The signed plane wins if it is
// set.
inline int grainAtGrain(const GrainStepArgs& a, size_t i) {
    return a.grain ? int(a.grain[i]) : int(a.accum[i]) - 32639;
}

}  // namespace

// Integer path without geometry mask, blend mode or opacity. It reads only the pixel it writes,
// plus the grain and the fixed-point curve.
void grainStepFast(TaskFuncParams job) {
    const auto& a = *static_cast<const GrainStepArgs*>(job.args);
    const LumWeightsGrain lw = grainWeights(job.params);
    for (int y = job.y0; y < job.y1; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const size_t p = size_t(y) * size_t(a.width) + size_t(x);
            const uint16_t* c = a.source + p * 3;
            uint16_t* o = a.dest + p * 3;
            const int d = grainAtGrain(a, p);
            // Held in 64 bits so that the products below cannot overflow if the curve leaves the
            // range 0..1.
            const int64_t t = g_grainCurveFixed[grainIndex(lw, c)];
            uint16_t out[3];
            for (int j = 0; j < 3; ++j) {
                // The same d goes to all three channels, which keeps the grain monochrome. The sum
                // is clamped before mixing: c = 30000, d = 2000 and t = 8192 give g = 32000 and a
                // result of 31000.
                const int64_t g = std::clamp(int(c[j]) + d, 0, 65535);
                out[j] = uint16_t(std::clamp<int64_t>((g * t + int64_t(c[j]) * (16384 - t)) >> 14, 0, 65535));
            }
            o[0] = out[0];
            o[1] = out[1];
            o[2] = out[2];
        }
    }
}

// Float path for layers that need a geometry mask, blend mode or opacity. It weights the grain by
// the float curve, then leaves the blending to MP_FinalLayerStep.
void grainStepFull(TaskFuncParams job) {
    const auto& a = *static_cast<const GrainStepArgs*>(job.args);
    const MP_Params* params = job.params;
    const LumWeightsGrain lw = grainWeights(params);
    const bool geometry = params->geometry_needed != 0;
    const float k = MP_SAMPLE_TO_FLOAT;
    for (int y = job.y0; y < job.y1; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const size_t p = size_t(y) * size_t(a.width) + size_t(x);
            const uint16_t* c = a.source + p * 3;
            const MP_Float3 o{float(c[0]) * k, float(c[1]) * k, float(c[2]) * k};
            const float m = geometry ? MP_calcGeometryMethodOpacity(x, y, a.width, a.height, a.geometryRow, params)
                                     : 1.0f;
            // The negated test also catches NaN. Masked-out pixels pass the original as both
            // layers, so the destination is still written for them.
            if (!(m > 0.0f)) {
                MP_FinalLayerStep(o, o, m, a.blendtype, a.opacity, a.dest + p * 3);
                continue;
            }
            const int d = grainAtGrain(a, p);
            const float w = MP_CurveTable[grainIndex(lw, c)];
            float e[3];
            for (int j = 0; j < 3; ++j) {
                const float g = float(std::clamp(int(c[j]) + d, 0, 65535));
                // Mixes grained and original sample by the curve weight; k brings both to the
                // float scale of o.
                e[j] = g * w * k + (1.0f - w) * (float(c[j]) * k);
            }
            MP_FinalLayerStep(o, MP_Float3{e[0], e[1], e[2]}, m, a.blendtype, a.opacity, a.dest + p * 3);
        }
    }
}

namespace {

// Read-only input of the noise jobs. The plane is borrowed from a block owned by
// MP_calcPixelAddGrain.
struct AddGrainArgs {
    int width = 0;
    int16_t* plane = nullptr;
    uint32_t state = 0;
    int amplitude = 0;
};

// A noise value depends on position, state and amplitude alone, so the way rows are split among
// jobs cannot change the pattern.
void addGrainNoiseWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const AddGrainArgs*>(job.args);
    for (int y = job.y0; y < job.y1; ++y) {
        int16_t* row = a.plane + size_t(y) * size_t(a.width);
        for (int x = 0; x < a.width; ++x) row[x] = int16_t(addGrainNoise(x, y, a.state, a.amplitude));
    }
}

// Shared by the noise and add workers. u and uh are the size of the current level and also its row
// stride: levels lie packed at the start of both planes. The fields change between levels, so no
// worker may still be running then.
struct FractalNoiseArgs {
    int16_t* noise = nullptr;
    uint16_t* accum = nullptr;
    int u = 0;
    int uh = 0;
    int t = 0;
    uint32_t seeds[8] = {};
};

// Fills one eighth of the level's rows, chosen by jobIndex. With uh = 100, job 3 covers rows 37 to
// 49. A job's end and the next job's start come from the same expression, so the bands meet
// without gap or overlap.
void fractalNoiseWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const FractalNoiseArgs*>(job.args);
    const int l = job.jobIndex;
    // A private copy of the job's generator: every level starts it afresh.
    uint32_t seed = a.seeds[l];
    const int y0 = std::max(0, int(float(l) * 0.125f * float(a.uh)));
    const int y1 = std::min(a.uh, int(float(l + 1) * 0.125f * float(a.uh)));
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < a.u; ++x) {
            // One step of a linear congruential generator, wrapping modulo 2^32. Pixels draw in
            // row order, so changing the loop order would change the pattern.
            seed = seed * 214013u + 2531011u;
            const int n = int((seed >> 16) & 0x7FFFu);
            // Maps n from 0..32767 to -t..t - 1: with t = 1000, n = 16384 gives 0 and n = 32767
            // gives 999.
            a.noise[size_t(y) * size_t(a.u) + size_t(x)] = int16_t(((n * a.t) >> 14) - a.t);
        }
}

void fractalAddWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const FractalNoiseArgs*>(job.args);
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = 0; x < a.u; ++x) {
            const size_t i = size_t(y) * size_t(a.u) + size_t(x);
            // Saturates at the ends; plain 16-bit addition would wrap bright grain to dark.
            a.accum[i] = uint16_t(std::clamp(int(a.accum[i]) + int(a.noise[i]), 0, 65535));
        }
}

// Fills both the float and the fixed-point curve from one parameter row, so either grain step can
// follow.
void runCurvePass(MP_Params* params, int row) {
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.extra = row;
    MP_MT_RunTablePass(grainCurveWorker, tmpl);
}

// Completes the caller's g with blend mode and opacity, then picks the worker. Image pointers,
// size, geometry row and one grain plane must already be set.
void runGrainStep(GrainStepArgs& g, MP_Params* params, int layerRow) {
    const MP_LayerSettings layer = MP_GetLayerSettings(params, layerRow);
    g.blendtype = layer.blendtype;
    g.opacity = layer.opacity;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &g;
    MP_RunBlockPass(MP_UseFullWorker(params, layerRow) ? grainStepFull : grainStepFast, tmpl, g.width, g.height, 8);
}

}  // namespace

}  // namespace kf::painterly

using namespace kf::painterly;

KF_OPERATOR_ENTRY(MP_calcPixelAddGrain) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int W = int(width), H = int(height);
    const float m = float(std::max(W, H));
    AddGrainArgs n;
    n.width = W;
    n.amplitude = addGrainAmplitude(W, H, params->p[0][0]);
    // The state is read, not advanced: equal state gives equal grain.
    n.state = uint32_t(MP_UI_GetRandomSeed());
    // Blur radius from the longer side: 4000 pixels and a setting of 0.5 give 4000 * 0.025 * 0.48
    // - 1 = 47.
    float rb = m * (params->p[1][0] * 0.05f) * 0.48f - 1.0f;
    // Written as a negated test so that NaN also ends up as 1, which keeps the later int
    // conversion defined.
    if (!(rb >= 1.0f)) rb = 1.0f;
    rb = std::min(rb, float(std::max(W, H)));
    // Small radii get fewer passes: 1 below radius 2, 2 below 3, otherwise 3.
    const int passes = rb >= 3.0f ? 3 : (rb >= 2.0f ? 2 : 1);

    kf::operators::HeapBlock planeBlock(size_t(W) * size_t(H) * sizeof(int16_t));
    if (!planeBlock) return MP_OUTOFMEMORY;
    n.plane = planeBlock.as<int16_t>();
    MP_calcGeometryPrepare(W, H, KF_PT_ADDGRAIN_GEOMETRY_ROW, params);
    runCurvePass(params, KF_PT_ADDGRAIN_SPLINE_ROW);

    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &n;
    MP_RunBlockPass(addGrainNoiseWorker, tmpl, W, H, 0);
    // Both branches blur the noise plane in place, turning single-pixel noise into larger grains.
    // The panorama branch hands radius and passes over in a parameter block and keeps the fraction
    // of the radius; the other truncates it.
    if (MP_UI_GetPanoramaMode() != 0) {
        auto blur = std::make_unique<MP_Params>();
        blur->p[0][0] = rb;
        blur->p[1][0] = float(passes);
        MP_BoxBlurGrey16Wrap(W, H, n.plane, n.plane, 2, 2, blur.get());
    } else {
        MP_MT_BoxBlurSignedGrey16(int(rb), passes, W, H, n.plane, n.plane, 2, 2);
    }

    GrainStepArgs g;
    g.width = W;
    g.height = H;
    g.source = source;
    g.dest = destination;
    g.grain = n.plane;
    g.geometryRow = KF_PT_ADDGRAIN_GEOMETRY_ROW;
    runGrainStep(g, params, KF_PT_ADDGRAIN_LAYER_ROW);
    return MP_SUCCESS;
}

KF_OPERATOR_ENTRY(MP_calcPixelFractalGrain) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int W = int(width), H = int(height);
    // pow of a negative base with a fractional exponent is NaN, so settings at or below zero are
    // taken as 0. A setting of 0.0625 gives 0.125 and an a0 of 4096.
    const float pw = params->p[0][0] > 0.0f ? std::pow(params->p[0][0], 0.75f) : 0.0f;
    const int a0 = MP_TruncToRange(pw * 32766.0f + 1.0f, 0, 32767);
    // Re-seeding steps and level count are bounded: a large setting would
    // otherwise loop for minutes or build levels of no pixels.
    const int reseeds = MP_TruncToRange(params->p[1][0] * 1000.0f, 0, 1000);
    const int L = fractalGrainLevels(params->p[2][0]);
    // Lowers the amplitude per level as levels are added, since their noise is summed: a0 = 12000
    // with L = 25 gives 12000 / 6 = 2000.
    const int t = int(float(a0) / (std::pow(float(L), 0.5f) + 1.0f));

    FractalNoiseArgs f;
    // A fixed starting seed makes the pattern repeat from run to run; it varies through the
    // parameters and the image size only.
    MP_UI_SetRandomSeed(305419896);
    for (int i = 0; i < 17351; ++i) MP_UI_Random();
    for (int i = 0; i < 8; ++i) {
        // Two separate statements fix the order of the draws. Within one expression C++ leaves
        // that order open, and the seeds could differ between builds.
        const int a = MP_UI_Random();
        const int b = MP_UI_Random();
        f.seeds[i] = (uint32_t(a) << 16) + uint32_t(b);
        MP_UI_SetRandomSeedAt(i, int(f.seeds[i]));
        // Each round replaces seed i by two draws from its own generator, so the setting selects
        // another pattern: 0.5 means 500 rounds.
        for (int k = 0; k < reseeds; ++k) {
            const int c = MP_UI_RandomAt(i);
            const int d = MP_UI_RandomAt(i);
            f.seeds[i] = (uint32_t(c) << 16) + uint32_t(d);
            MP_UI_SetRandomSeedAt(i, int(f.seeds[i]));
        }
    }

    const size_t pixels = size_t(W) * size_t(H);
    kf::operators::HeapBlocks blocks;
    auto* noise = static_cast<int16_t*>(blocks.get(pixels * sizeof(int16_t)));
    auto* accum = static_cast<uint16_t*>(blocks.get(pixels * sizeof(uint16_t)));
    auto* resample = static_cast<uint16_t*>(blocks.get(pixels * 6));
    if (!noise || !accum || !resample) return MP_OUTOFMEMORY;
    MP_calcGeometryPrepare(W, H, KF_PT_FRACTALGRAIN_GEOMETRY_ROW, params);
    runCurvePass(params, KF_PT_FRACTALGRAIN_SPLINE_ROW);
    // Starts at the neutral value that grainAtGrain subtracts again.
    std::fill(accum, accum + pixels, uint16_t(32639));

    f.noise = noise;
    f.accum = accum;
    f.t = t;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &f;
    for (int k = 0; k <= L; ++k) {
        // s counts down to 0, so levels run from coarse to full size. With W = 3000 and L = 2, u
        // is 1000, 1500, 3000, and v is 1500, 3000, 3000.
        const int s = L - k;
        const int u = W / std::max(1, s + 1), uh = H / std::max(1, s + 1);
        // v and vh equal the next level's u and uh, so the enlarged accumulator has the layout the
        // next noise pass expects.
        const int v = W / std::max(1, s), vh = H / std::max(1, s);
        // Sizes only grow, so skipped levels come first, while the accumulator is still uniform
        // and needs no resampling. An image under 16 pixels on a side skips them all and gets zero
        // grain.
        if (u < 16 || uh < 16 || v < 16 || vh < 16) continue;
        f.u = u;
        f.uh = uh;
        // Exactly eight noise jobs, one per generator, whatever the thread
        // count: the pattern does not depend on the machine.
        for (int l = 0; l < 8; ++l) {
            TaskFuncParams job = tmpl;
            job.jobIndex = l;
            MP_MT_StartTask(fractalNoiseWorker, &job);
        }
        // The add pass reads what the noise jobs write, so all eight must finish first.
        MP_MT_WaitAllTasks();
        MP_RunBlockPass(fractalAddWorker, tmpl, u, uh, 0);
        // The last level already has the full image size and needs no enlargement.
        if (k < L) {
            MP_MT_ResampleRectBilinear(float(v), float(vh), float(v), float(u), float(uh), 0.0f, 0.0f, float(u),
                                       float(uh), accum, resample);
            // The enlarged level goes through a second buffer because resampling still reads the
            // old one; the copy makes it the base of the next level.
            std::memcpy(accum, resample, size_t(v) * size_t(vh) * sizeof(uint16_t));
        }
    }
    MP_ReportFrameProgress(1, 1);

    GrainStepArgs g;
    g.width = W;
    g.height = H;
    g.source = source;
    g.dest = destination;
    g.accum = accum;
    g.geometryRow = KF_PT_FRACTALGRAIN_GEOMETRY_ROW;
    runGrainStep(g, params, KF_PT_FRACTALGRAIN_LAYER_ROW);
    return MP_SUCCESS;
}
