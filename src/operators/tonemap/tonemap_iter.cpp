// The iterative tone mapping: each iteration pulls the image a fixed share of
// the way towards a tone-mapped pass (a fattal-like gain with a fixed
// exponent, on the family's frame), then applies soft detail or soft contrast
// over a blur that widens from iteration to iteration; the operator's own
// gradation then mixes the result with the input, and its layer blend and
// geometry mask finish it.
#include "operators/tonemap/tonemap_iter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>

#include "core/geometry.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/mp_timing.h"
#include "core/optables.h"
#include "core/safe_convert.h"
#include "core/splines.h"
#include "operators/tonemap/tonemap_entries.h"
#include "operators/tonemap/tonemap_frame_impl.h"
#include "operators/tonemap/tonemap_soft.h"
#include "runtime/blend.h"
#include "runtime/dispatcher.h"

namespace kf::operators::tonemap {

namespace {

// Four entries run one loop, runIter, with different Variant4 presets. Each iteration works on a
// private copy of the parameters: a base pass through runFrame writes the work image, then a soft
// detail or soft contrast pass refines it in place, both sharing one plane and one pre-pass
// buffer. After the loop the gradation mix pulls the work image back towards the untouched source,
// and the layer blend or a plain copy writes the destination. MP_GradationTable and the progress
// globals are shared state, so the passes must run one after another.
struct IterBase {
    static constexpr unsigned kSums = kSumMean | kSumDist;
    static constexpr bool kColourCentre = true;
    static MP_Float3 map(const Pixel& px, const Stats& st, float s) {
        (void)s;
        // The mean luminance becomes a table index, for example 0.5 gives 32767. The strength is
        // ignored here, so the gain depends on the table alone.
        const float a = TM_MemberTable[uint16_t(int(st.lumsum * 65535.0f))];
        return {px.c0b.x * a, px.c0b.y * a, px.c0b.z * a};
    }
};

// Maps 0..1 to 0.001..1, so a setting of 0 still leaves a strength above zero.
float iterStrength(float p10) { return p10 * 0.999f + 0.001f; }

// The caller advances the progress around the pass.
const MemberSpec kIterBase = [] {
    MemberSpec s = memberSpec<IterBase>(&iterStrength, false, BufferPlan::Caller, TablePass::IterGain);
    s.silent = true;
    return s;
}();

// One preset: the level is the flat curve height of every base pass, detail picks the soft pass,
// blur receives the iteration number from 1 upwards, softStrength receives the scaled user
// strength q, and curve holds six y knots for the soft pass.
struct Variant4 {
    int iterations;
    float level;
    bool detail;
    float (*blur)(int i);
    float (*softStrength)(float q);
    float curve[6];
};

// Heights at x = 0, 0.2 to 1.0, the knots setSpline writes. This one has full effect in the
// darkest tones and none in the brightest, while kBell spares both ends.
const float kFalling[6] = {1.0f, 0.9f, 0.65f, 0.35f, 0.1f, 0.0f};
const float kBell[6] = {0.0f, 0.8f, 1.0f, 1.0f, 0.8f, 0.0f};

// The blur runs through 0.75, 1.5, 2.25 and 3.0. The soft strength rises from 0.5 as q grows and
// reaches 1.0 at q = 1.
const Variant4 kContrast{4, 0.4f, true, [](int i) { return float(i) * 0.25f * 3.0f; },
                         [](float q) { return 0.5f + MP_fmin(0.5f, q * 0.5f); },
                         {kFalling[0], kFalling[1], kFalling[2], kFalling[3], kFalling[4], kFalling[5]}};
// Here the strength moves below 0.5 as q grows, down to 0.4 at q = 1.
const Variant4 kBrillance{4, 0.25f, false, [](int i) { return float(i) * 0.25f * 3.0f; },
                          [](float q) { return 0.5f - MP_fmin(0.5f, q * 0.1f); },
                          {kBell[0], kBell[1], kBell[2], kBell[3], kBell[4], kBell[5]}};
// Ten iterations instead of four, so level and strength step are divided by 2.5: 10 * 0.16 equals
// 4 * 0.4. The blur still ends at 3.0, in steps of 0.3.
const Variant4 kHDContrast{10, 0.16f, true, [](int i) { return float(i) / 10.0f * 3.0f; },
                           [](float q) { return 0.5f + MP_fmin(0.5f, q * 0.5f / 2.5f); },
                           {kFalling[0], kFalling[1], kFalling[2], kFalling[3], kFalling[4], kFalling[5]}};
const Variant4 kHDBrillance{10, 0.1f, false, [](int i) { return float(i) / 10.0f * 3.0f; },
                            [](float q) { return 0.5f - MP_fmin(0.5f, q * 0.1f / 2.5f); },
                            {kBell[0], kBell[1], kBell[2], kBell[3], kBell[4], kBell[5]}};

// Shared by both final workers. The gradation mix changes work in place and leaves dest and the
// layer fields at their defaults.
struct FinalArgs {
    int width = 0;
    int height = 0;
    const uint16_t* source = nullptr;
    uint16_t* dest = nullptr;
    uint16_t* work = nullptr;
    int layertype = 0;
    float layeropa = 1.0f;
};

void gradationMixWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const FinalArgs*>(job.args);
    const MP_Params* p = job.params;
    // Scaling by 16383 keeps the sum inside 32 bits. With weights that add up to 1, white gives an
    // index of at most 65531.
    const int32_t wr = MP_TruncToInt(p->lumr * 16383.0f), wg = MP_TruncToInt(p->lumg * 16383.0f),
                  wb = MP_TruncToInt(p->lumb * 16383.0f);
    const size_t w = size_t(a.width);
    for (size_t i = size_t(job.y0) * w; i < size_t(job.y1) * w; ++i) {
        const uint16_t* s = a.source + i * 3;
        uint16_t* o = a.work + i * 3;
        const int idx = ((wr * int32_t(s[0]) + wg * int32_t(s[1]) + wb * int32_t(s[2])) >> 14) & 0xFFFF;
        // The weight of the work image in 14 bits: 16384 keeps it, 0 restores the source. With g =
        // 8192, work 40000 and source 20000 give 30000. The clamp below stops a weight outside
        // 0..16384 from wrapping the 16-bit result.
        const int32_t g = MP_TruncToInt(MP_GradationTable[idx] * 16384.0f);
        for (int c = 0; c < 3; ++c)
            o[c] = uint16_t(std::clamp((g * int32_t(o[c]) + (16384 - g) * int32_t(s[c])) >> 14, 0, 65535));
    }
}

void layerBlendWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const FinalArgs*>(job.args);
    const MP_Params* p = job.params;
    const float inv = 1.0f / 65535.0f;
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = 0; x < a.width; ++x) {
            const size_t i = (size_t(y) * size_t(a.width) + size_t(x)) * 3;
            const uint16_t* s = a.source + i;
            const uint16_t* e = a.work + i;
            uint16_t* d = a.dest + i;
            const float m = p->geometry_needed ? MP_calcGeometryMethodOpacity(x, y, a.width, a.height, 7, p) : 1.0f;
            // Outside the mask the source is copied as integers, so these pixels stay exact and
            // skip the blend.
            if (m <= 0.0f) {
                d[0] = s[0], d[1] = s[1], d[2] = s[2];
                continue;
            }
            const MP_Float3 c0{float(s[0]) * inv, float(s[1]) * inv, float(s[2]) * inv};
            MP_Float3 ce{float(e[0]) * inv, float(e[1]) * inv, float(e[2]) * inv};
            // The layer blend comes first, and the geometry opacity then fades its result into the
            // source. Swapping the two would feed an already faded colour to the layer method.
            ce = MP_calcLayerMethodOpacity(c0, ce, a.layertype, a.layeropa);
            ce = MP_calcGeometryMethodBlend(c0, ce, m);
            d[0] = uint16_t(MP_TruncToInt(std::clamp(ce.x, 0.0f, 1.0f) * 65535.0f));
            d[1] = uint16_t(MP_TruncToInt(std::clamp(ce.y, 0.0f, 1.0f) * 65535.0f));
            d[2] = uint16_t(MP_TruncToInt(std::clamp(ce.z, 0.0f, 1.0f) * 65535.0f));
        }
}

// Writes x and y alternately, the layout the table workers read: y[3] lands in row[7], next to x =
// 0.6 in row[6].
void setSpline(float* row, const float y[6]) {
    for (int k = 0; k < 6; ++k) {
        row[2 * k] = 0.2f * float(k);
        row[2 * k + 1] = y[k];
    }
}

int runIter(const Variant4& v, unsigned width, unsigned height, uint16_t* source, uint16_t* dest, int bytesIn,
            int bytesOut, MP_Params* params) {
    if (!source || !dest || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    FinalArgs fa;
    fa.layertype = MP_TruncToInt(params->p[6][0]);
    fa.layeropa = params->p[6][1] * 0.01f;
    // Maps 0..1 to 0.01..1, so the soft pass is never handed a q of exactly zero for a setting in
    // that range.
    const float q = params->p[1][0] * 0.99f + 0.01f;

    const size_t pixels = size_t(w) * size_t(h);
    // Each allocation is tried only if the one before succeeded, so after a failure the later
    // pointers are null and free ignores them.
    void* plane = frameAllocate(pixels * 2, false);
    void* prePass = plane ? frameAllocate(pixels * 6, false) : nullptr;
    // At least 6 bytes per pixel, because the final workers address three 16-bit values per pixel
    // whatever bytesOut says.
    void* work = prePass ? frameAllocate(pixels * size_t(std::max(bytesOut, 6)), false) : nullptr;
    if (!plane || !prePass || !work) {
        std::free(plane);
        std::free(prePass);
        std::free(work);
        return MP_OUTOFMEMORY;
    }
    auto* planeP = static_cast<uint16_t*>(plane);
    auto* preP = static_cast<uint16_t*>(prePass);
    auto* workP = static_cast<uint16_t*>(work);

    // Every pass takes an equal share of the run's progress range.
    MP_ProgressRange /= float(2 * v.iterations);
    const float level = MP_fmin(1.0f, v.level);
    const float flat[6] = {level, level, level, level, level, level};
    auto copy = std::make_unique<MP_Params>();
    // The copy is renewed in every iteration because the soft pass below overwrites rows 0 to 4,
    // which the next base pass needs with the caller's values.
    for (int i = 1; i <= v.iterations; ++i) {
        *copy = *params;
        setSpline(copy->p[5], flat);
        // Full opacity, layer type 0 and a zero row 7 keep the user's layer blend and geometry
        // mask out of the intermediate passes. They are applied once, after the loop.
        copy->p[6][0] = 0.0f;
        copy->p[6][1] = 100.0f;
        std::fill(std::begin(copy->p[7]), std::end(copy->p[7]), 0.0f);
        // Only the first iteration reads the source. Later ones continue on the work image, so the
        // source is still intact for the final mix.
        MP_calcTMiterBase(width, height, i == 1 ? source : workP, workP, bytesIn, bytesOut, copy.get(), planeP, preP);
        MP_ProgressStart += MP_ProgressRange;

        copy->p[0][0] = v.blur(i);
        copy->p[1][0] = v.softStrength(q);
        setSpline(copy->p[2], v.curve);
        copy->p[3][0] = 0.0f;
        copy->p[3][1] = 100.0f;
        std::fill(std::begin(copy->p[4]), std::end(copy->p[4]), 0.0f);
        // The base pass is done with the plane, so the soft pass reuses the same memory as signed
        // values.
        auto* signedPlane = reinterpret_cast<int16_t*>(planeP);
        if (v.detail)
            MP_calcPixelSoftDetailBuffered(width, height, workP, workP, bytesIn, bytesOut, copy.get(), signedPlane, preP);
        else
            MP_calcPixelSoftContrastBuffered(width, height, workP, workP, bytesIn, bytesOut, copy.get(), signedPlane,
                                             preP);
        MP_ProgressStart += MP_ProgressRange;
    }

    // Takes the caller's parameters, not the copy, whose row 5 was flattened for the base passes.
    MP_calcTMiterGradationMix(w, h, source, workP, params);
    // Must come before geometry_needed is tested below and read by the worker.
    MP_calcGeometryPrepare(w, h, 7, params);
    if (fa.layertype > 0 || fa.layeropa < 1.0f || params->geometry_needed != 0) {
        fa.width = w;
        fa.height = h;
        fa.source = source;
        fa.dest = dest;
        fa.work = workP;
        runRowBands(layerBlendWorker, &fa, h, params, false);
    } else {
        std::memcpy(dest, workP, pixels * size_t(std::max(bytesOut, 6)));
    }
    std::free(plane);
    std::free(prePass);
    std::free(work);
    return MP_SUCCESS;
}

IterObserver g_iterObserver = nullptr;

}  // namespace

void setIterMixObserver(IterObserver observer) { g_iterObserver = observer; }

}  // namespace kf::operators::tonemap

using namespace kf::operators::tonemap;

int MP_calcTMiterBase(unsigned int width, unsigned int height, uint16_t* source, uint16_t* destination,
                      int bytesPerPixelIn, int bytesPerPixelOut, MP_Params* params, uint16_t* plane,
                      uint16_t* prePass) {
    return runFrame(kIterBase, width, height, source, destination, bytesPerPixelIn, bytesPerPixelOut, params, plane,
                    prePass);
}

void MP_MT_CalcGradationTable5(TaskFuncParams job) {
    // The row alternates x and y, so the even entries are passed first as the six x knots and the
    // odd ones after them as the y knots.
    const float* r = job.params->p[5];
    MP_cubicSplineTable(job.y0, job.y1, MP_GradationTable, r[0], r[2], r[4], r[6], r[8], r[10], r[1], r[3], r[5], r[7],
                        r[9], r[11]);
}

void MP_calcTMiterGradationMix(int width, int height, const uint16_t* source, uint16_t* work, MP_Params* params) {
    const float* r = params->p[5];
    bool neutral = true;
    for (int k = 0; k < 6; ++k) neutral = neutral && r[2 * k + 1] > 0.999f;
    // Called before the early return, so the observer also hears of mixes that are skipped.
    if (g_iterObserver) g_iterObserver(!neutral);
    if (neutral) return;
    TaskFuncParams t;
    t.params = params;
    // The full table is needed before the mix starts, since any source luminance may index any
    // entry.
    MP_MT_RunRowBandsAll(MP_MT_CalcGradationTable5, t, 65536);
    FinalArgs fa;
    fa.width = width;
    fa.height = height;
    fa.source = source;
    fa.work = work;
    runRowBands(gradationMixWorker, &fa, height, params, false);
}

KF_OPERATOR_ENTRY(MP_calcPixelTMitercontrast) {
    return runIter(kContrast, width, height, source, destination, bytesPerPixelIn, bytesPerPixelOut, params);
}
KF_OPERATOR_ENTRY(MP_calcPixelTMiterbrillance) {
    return runIter(kBrillance, width, height, source, destination, bytesPerPixelIn, bytesPerPixelOut, params);
}
KF_OPERATOR_ENTRY(MP_calcPixelTMiterHDcontrast) {
    return runIter(kHDContrast, width, height, source, destination, bytesPerPixelIn, bytesPerPixelOut, params);
}
KF_OPERATOR_ENTRY(MP_calcPixelTMiterHDbrillance) {
    return runIter(kHDBrillance, width, height, source, destination, bytesPerPixelIn, bytesPerPixelOut, params);
}
