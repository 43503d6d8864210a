// The colour family's neighbourhood operators: local white balance, the
// three enhance operators and oil paint. Each pixel looks at a window of up
// to 1001 x 1001 pixels, sampled on the loop-step lattice; what it sums there
// and how the sums change the pixel is all that differs between them, so the
// walk, the workers and the set-up live once in color_window.h and each
// operator below is its sums and its formula.
//
// Neighbours are read from a 16-bit luminance plane built before the pixel
// pass (and, for the white balance and oil paint, from the source colours);
// the operators that read neighbour colours build their result in the core's
// scratch image and copy it at the end, so all of them run in place.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "core/geometry.h"
#include "core/mp_buffers.h"
#include "core/mp_init.h"
#include "core/mp_settings.h"
#include "core/optables.h"
#include "core/safe_convert.h"
#include "core/splines.h"
#include "operators/color/color_entries.h"
#include "operators/color/color_shared.h"
#include "operators/color/color_window.h"

namespace kf::color {

namespace {
float g_response[MP_SIGNED_TABLE_SIZE];
}  // namespace

float* windowResponseTable() { return g_response; }

MP_WalkRadius windowRadius(const MP_Params* params) {
    MP_WalkRadius r;
    const float v = params->p[0][0] * 500.0f * params->previewscalingfactor * params->unit_kernel_multiplier;
    r.k0 = MP_TruncToRange(v, 0, MP_MAX_EH_KERNELSIZE);
    const int loopstep = std::clamp(params->loopstep, 1, MP_MAX_EH_KERNELSIZE + 1);
    // MP_calcLoopstep divides by trunc(multiplier) taken as at least 1.
    r.s = std::max(1, MP_calcLoopstep(loopstep, r.k0, params->cpu_loopstep_mulitplier));
    r.k = std::max(1, r.k0 - r.k0 % r.s);
    return r;
}

bool WindowRun::acquire(size_t pixels, bool wantPlane, bool wantScratch, int bytesPerPixelOut) {
    (void)bytesPerPixelOut;  // the workers write three 16-bit values per pixel whatever the caller says
    if (wantScratch) {
        scratch = static_cast<uint16_t*>(MP_UI_GetBuffer(pixels * 6));
        if (!scratch) return false;
    }
    if (wantPlane) {
        plane.reset(new (std::nothrow) uint16_t[pixels]);
        if (!plane) return false;
    }
    return true;
}

void WindowRun::setup(MP_Params* params, int width, int height, uint16_t* source, uint16_t* destination,
                      int layerRow, int geometryRow) {
    radius = windowRadius(params);
    MP_WalkSetup(&args, params, width, height, radius, layerRow, geometryRow, source,
                 scratch ? scratch : destination, plane.get(), 0.0f);
    if (plane) MP_MT_RunLuminancePlane(width, height, source, plane.get(), params);
}

void WindowRun::run(MP_Params* params, uint16_t* destination, MP_TaskFunc fast, MP_TaskFunc full, int layerRow,
                    size_t copyBytes) {
    const MP_TaskFunc worker = chooseFullWorker(params, layerRow) ? full : fast;
    MP_RunBlockPass(worker, MP_WalkTemplate(&args, params), args.walk.width, args.walk.height, 1);
    if (scratch) MP_CopyFrameResult(destination, scratch, copyBytes);
}

namespace {

// Kernel weights of the run's final radius: exp(-(kx^2 + ky^2) * spread /
// 65535), spread = 65535 / (2 k^2) for the Gaussian window, 1 / k^2 for the
// nearly flat one of the artwork enhance.
void kernelWeights(const WindowRun& run, float spread) {
    MP_MT_RunKernelWeightTable(run.args.walk.k, spread, run.args.walk.lxMax);
}
float gaussianSpread(int k) { return 65535.0f / (2.0f * float(k) * float(k)); }

inline float divisorAt(int d) { return MP_SignedDivisorTable[MP_SIGNED_TABLE_OFFSET + d]; }
inline float responseAt(int d) { return g_response[MP_SIGNED_TABLE_OFFSET + d]; }
inline float kernelAt(int kx, int ky) { return MP_WalkWeightRow(ky)[kx]; }

// ---------------------------------------------------------------- white balance

// Value cells: [0] strength s = p[1][0] * 0.45.
struct LocalWhitebalanceOp {
    static MP_Float3 effect(const MP_WalkArgs& a, const int* cols, int x, int y, size_t idx, MP_Float3 c,
                            bool interior) {
        const uint16_t* plane = a.plane;
        const uint16_t* src = a.source;
        const int lc = plane[idx];
        float w = 0.0f, sr = 0.0f, sg = 0.0f, sb = 0.0f;
        walkWindow(a.walk, cols, x, y, interior, [&](int kx, int ky, size_t n) {
            const float weight = divisorAt(int(plane[n]) - lc) * kernelAt(kx, ky);
            const uint16_t* p = src + n * 3;
            w += weight;
            sr += float(p[0]) * weight;
            sg += float(p[1]) * weight;
            sb += float(p[2]) * weight;
        });
        if (!(w > 0.0f)) return c;  // a lattice that misses every row near the edge
        const float inv = MP_SAMPLE_TO_FLOAT / w;
        float mr = MP_CurveTable[levelIndex(sr * inv * 65535.0f)];
        float mg = MP_CurveTable[levelIndex(sg * inv * 65535.0f)];
        float mb = MP_CurveTable[levelIndex(sb * inv * 65535.0f)];
        const float m = std::max(mr, std::max(mg, mb));
        if (m > 0.0f) {
            mr /= m;
            mg /= m;
            mb /= m;
        }
        const float v = (mr + mg + mb) * 0.33333f + 1.0f;
        const float s = a.value[0];
        auto gain = [&](float mc) { return (v - mc) * (v - mc) * s + (1.0f - s); };
        return {c.x * gain(mr), c.y * gain(mg), c.z * gain(mb)};
    }
};

void MP_MT_LocalWhitebalanceTables(TaskFuncParams job) {
    const int first = std::max(job.y0, 0), end = std::min(job.y1, 65536);
    for (int i = first; i < end; ++i) {
        const float v = float(i) * MP_SAMPLE_TO_FLOAT;
        MP_CurveTable[i] = v * v;
    }
    MP_FillSignedDivisor(first, end, 0.001f);
}

// ---------------------------------------------------------------- enhance

// Bilateral mean of the response over the window around the centre
// luminance lc: sum(a * Tr) / (start + sum(a)), a = K * Tw.
template <class Walk>
inline float bilateralResponse(const MP_WalkArgs& a, int lc, float start, Walk&& walk) {
    const uint16_t* plane = a.plane;
    float s = start, t = 0.0f;
    walk([&](int kx, int ky, size_t n) {
        const int d = int(plane[n]) - lc;
        const float w = kernelAt(kx, ky) * divisorAt(d);
        s += w;
        t += w * responseAt(d);
    });
    return s > 0.0f ? t / s : 0.0f;
}

inline float inverseLength(MP_Float3 c) { return 1.0f / (std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z) + 0.001f); }

inline MP_Float3 scaled(MP_Float3 c, float k) { return {c.x * k, c.y * k, c.z * k}; }

// Value cells: [0] detail p[1][0], [1] micro-detail share p[2][0]. The
// gradation curve over luminance is in MP_GradationTable.
struct EnhanceOp {
    static MP_Float3 effect(const MP_WalkArgs& a, const int* cols, int x, int y, size_t idx, MP_Float3 c,
                            bool interior) {
        const int lc = a.plane[idx];
        const float d = bilateralResponse(a, lc, 0.0f, [&](auto&& visit) { walkWindow(a.walk, cols, x, y, interior, visit); });
        const float n = inverseLength(c);
        const float v = MP_GradationTable[lc];
        const float detail = a.value[0], micro = a.value[1];
        const float k =
            (((1.0f + 5.0f * n * d) * micro + (1.0f + 1.3f * d) * (1.0f - micro)) * detail + (1.0f - detail)) * v +
            (1.0f - v);
        return scaled(c, k);
    }
};

// Value cells: [0] response exponent, [1] micro share p[2][0], [2..4] the
// unit target colour. The hue match (i/65535)^24 is in MP_GradationTable.
struct ColorEnhanceOp {
    static MP_Float3 effect(const MP_WalkArgs& a, const int* cols, int x, int y, size_t idx, MP_Float3 c,
                            bool interior) {
        const float n = inverseLength(c);
        const float q =
            (std::fabs(a.value[2] - n * c.x) + std::fabs(a.value[3] - n * c.y) + std::fabs(a.value[4] - n * c.z)) *
            0.333333f;
        const float f = (MP_GradationTable[levelIndex((1.0f - q) * 65535.0f)] - 0.1f) / 0.9f;
        if (!(f > 0.0f)) return c;
        const int lc = a.plane[idx];
        const float d =
            bilateralResponse(a, lc, 0.0001f, [&](auto&& visit) { walkWindow(a.walk, cols, x, y, interior, visit); });
        const float micro = a.value[1];
        const float k = ((1.0f + d) * (1.0f - micro) + (1.0f + 5.0f * n * d) * micro) * f + (1.0f - f);
        return scaled(c, k);
    }
};

// Two walks: the bilateral mean luminance m of the window, then the
// bilateral mean response of the window about m.
struct ArtworkEnhanceOp {
    static MP_Float3 effect(const MP_WalkArgs& a, const int* cols, int x, int y, size_t idx, MP_Float3 c,
                            bool interior) {
        const uint16_t* plane = a.plane;
        const int lc = plane[idx];
        float s = 0.0f, sl = 0.0f;
        walkWindow(a.walk, cols, x, y, interior, [&](int kx, int ky, size_t n) {
            const int l = plane[n];
            const float w = kernelAt(kx, ky) * divisorAt(l - lc);
            s += w;
            sl += w * float(l);
        });
        if (!(s > 0.0f)) return c;
        // Rounded, not truncated: the mean of a flat window computed in
        // float can come out a hair below its level, and one level of
        // difference already gives a response of (1/65535)^g, several
        // percent at the small exponents.
        const int m = levelIndex(sl * MP_SAMPLE_TO_FLOAT / s * 65535.0f + 0.5f);
        const float d = bilateralResponse(a, m, 0.0f, [&](auto&& visit) { walkWindow(a.walk, cols, x, y, interior, visit); });
        return scaled(c, 1.0f + d);
    }
};

// Response of the difference d = neighbour - centre: -(|d|/65535)^g for a
// brighter neighbour, +(|d|/65535)^g for a darker one.
void fillResponse(int first, int end, float g, bool squareRoot) {
    for (int i = first; i < end; ++i) {
        const float v = float(i) * MP_SAMPLE_TO_FLOAT;
        const float r = squareRoot ? std::sqrt(v) : std::pow(v, g);
        g_response[MP_SIGNED_TABLE_OFFSET + i] = -r;
        g_response[MP_SIGNED_TABLE_OFFSET - i] = r;
    }
}

void MP_MT_EnhanceTables(TaskFuncParams job) {
    const int first = std::max(job.y0, 0), end = std::min(job.y1, 65536);
    MP_FillSignedDivisor(first, end, 0.001f);
    fillResponse(first, end, 0.5f, true);
    const float* s = job.params->p[3];
    MP_cubicSplineTable(first, end, MP_GradationTable, s[0], s[2], s[4], s[6], s[8], s[10], s[1], s[3], s[5], s[7],
                        s[9], s[11]);
}

void MP_MT_ColorEnhanceTables(TaskFuncParams job) {
    const auto& a = *static_cast<const MP_WalkArgs*>(job.args);
    const int first = std::max(job.y0, 0), end = std::min(job.y1, 65536);
    MP_FillSignedDivisor(first, end, 0.001f);
    fillResponse(first, end, a.value[0], false);
    for (int i = first; i < end; ++i) MP_GradationTable[i] = std::pow(float(i) * MP_SAMPLE_TO_FLOAT, 24.0f);
}

void MP_MT_ArtworkEnhanceTables(TaskFuncParams job) {
    const auto& a = *static_cast<const MP_WalkArgs*>(job.args);
    const int first = std::max(job.y0, 0), end = std::min(job.y1, 65536);
    MP_FillSignedDivisor(first, end, 0.001f);
    fillResponse(first, end, a.value[0], false);
}

// ---------------------------------------------------------------- oil paint

// A pixel among the brightest or the darkest quarter of its window takes
// the window's mean colour; one in between keeps its own.
struct OilpaintOp {
    static MP_Float3 effect(const MP_WalkArgs& a, const int* cols, int x, int y, size_t idx, MP_Float3 c,
                            bool interior) {
        const uint16_t* src = a.source;
        const uint16_t* centre = src + idx * 3;
        const int s0 = int(centre[0]) + int(centre[1]) + int(centre[2]);
        int64_t n = 0, darker = 0, sr = 0, sg = 0, sb = 0;
        walkWindow(a.walk, cols, x, y, interior, [&](int, int, size_t i) {
            const uint16_t* p = src + i * 3;
            ++n;
            sr += p[0];
            sg += p[1];
            sb += p[2];
            darker += (int(p[0]) + int(p[1]) + int(p[2]) < s0) ? 1 : 0;
        });
        if (n == 0) return c;
        if (darker < ((3 * n) >> 2) && darker > (n >> 2)) return c;
        const float inv = MP_SAMPLE_TO_FLOAT / float(n);
        return {float(sr) * inv, float(sg) * inv, float(sb) * inv};
    }
};

}  // namespace
}  // namespace kf::color

using namespace kf::color;

void MP_MT_LocalWhitebalanceFull(TaskFuncParams job) { windowWorker<LocalWhitebalanceOp, true>(job); }
void MP_MT_LocalWhitebalanceFast(TaskFuncParams job) { windowWorker<LocalWhitebalanceOp, false>(job); }
void MP_MT_EnhanceFull(TaskFuncParams job) { windowWorker<EnhanceOp, true>(job); }
void MP_MT_EnhanceFast(TaskFuncParams job) { windowWorker<EnhanceOp, false>(job); }
void MP_MT_ColorEnhanceFull(TaskFuncParams job) { windowWorker<ColorEnhanceOp, true>(job); }
void MP_MT_ColorEnhanceFast(TaskFuncParams job) { windowWorker<ColorEnhanceOp, false>(job); }
void MP_MT_ArtworkEnhanceFull(TaskFuncParams job) { windowWorker<ArtworkEnhanceOp, true>(job); }
void MP_MT_ArtworkEnhanceFast(TaskFuncParams job) { windowWorker<ArtworkEnhanceOp, false>(job); }
void MP_MT_OilpaintFull(TaskFuncParams job) { windowWorker<OilpaintOp, true>(job); }
void MP_MT_OilpaintFast(TaskFuncParams job) { windowWorker<OilpaintOp, false>(job); }

namespace {

size_t pixelCount(unsigned width, unsigned height) { return size_t(width) * size_t(height); }

// The three enhance entries: plane, geometry, luminance, kernel weights,
// tables, pixel pass straight into the destination (neighbours come from
// the plane, the source only at the pixel written).
int runEnhance(unsigned width, unsigned height, uint16_t* source, uint16_t* destination, MP_Params* params,
               int layerRow, int geometryRow, bool flatWeights, MP_TaskFunc tables, MP_TaskFunc fast,
               MP_TaskFunc full, void (*setValues)(MP_WalkArgs&, const MP_Params&)) {
    if (width == 0 || height == 0) return MP_SUCCESS;
    WindowRun run;
    if (!run.acquire(pixelCount(width, height), true, false, 6)) return MP_OUTOFMEMORY;
    run.setup(params, int(width), int(height), source, destination, layerRow, geometryRow);
    const int k = run.args.walk.k;
    kernelWeights(run, flatWeights ? 1.0f / (float(k) * float(k)) : gaussianSpread(k));
    setValues(run.args, *params);
    MP_MT_RunTablePass(tables, MP_WalkTemplate(&run.args, params));
    run.run(params, destination, fast, full, layerRow, 0);
    return MP_SUCCESS;
}

}  // namespace

KF_OPERATOR_ENTRY(MP_calcPixelLocalWhitebalance) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const size_t pixels = pixelCount(width, height);
    WindowRun run;
    if (!run.acquire(pixels, true, true, bytesPerPixelOut)) return MP_OUTOFMEMORY;
    run.setup(params, int(width), int(height), source, destination, KF_CO_LOCALWB_LAYER_ROW,
              KF_CO_LOCALWB_GEOMETRY_ROW);
    kernelWeights(run, gaussianSpread(run.args.walk.k));
    run.args.value[0] = params->p[1][0] * 0.45f;
    MP_MT_RunTablePass(MP_MT_LocalWhitebalanceTables, MP_WalkTemplate(&run.args, params));
    run.run(params, destination, MP_MT_LocalWhitebalanceFast, MP_MT_LocalWhitebalanceFull, KF_CO_LOCALWB_LAYER_ROW,
            pixels * 6);
    return MP_SUCCESS;
}

KF_OPERATOR_ENTRY(MP_calcPixelEnhance) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return runEnhance(width, height, source, destination, params, KF_CO_ENHANCE_LAYER_ROW, KF_CO_ENHANCE_GEOMETRY_ROW,
                      false, MP_MT_EnhanceTables, MP_MT_EnhanceFast, MP_MT_EnhanceFull,
                      [](MP_WalkArgs& a, const MP_Params& p) {
                          a.value[0] = p.p[1][0];
                          a.value[1] = p.p[2][0];
                      });
}

KF_OPERATOR_ENTRY(MP_calcPixelColorEnhance) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return runEnhance(width, height, source, destination, params, KF_CO_ENHANCE_LAYER_ROW, KF_CO_ENHANCE_GEOMETRY_ROW,
                      false, MP_MT_ColorEnhanceTables, MP_MT_ColorEnhanceFast, MP_MT_ColorEnhanceFull,
                      [](MP_WalkArgs& a, const MP_Params& p) {
                          a.value[0] = 1.0f - p.p[1][0] * 0.5f;
                          a.value[1] = p.p[2][0];
                          float t[3] = {p.p[3][2] + 0.001f, p.p[3][3] + 0.001f, p.p[3][4] + 0.001f};
                          const MP_Float3 u = MP_normalize3(t);
                          a.value[2] = u.x;
                          a.value[3] = u.y;
                          a.value[4] = u.z;
                      });
}

KF_OPERATOR_ENTRY(MP_calcPixelArtworkEnhance) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return runEnhance(width, height, source, destination, params, KF_CO_ARTWORK_LAYER_ROW, KF_CO_ARTWORK_GEOMETRY_ROW,
                      true, MP_MT_ArtworkEnhanceTables, MP_MT_ArtworkEnhanceFast, MP_MT_ArtworkEnhanceFull,
                      [](MP_WalkArgs& a, const MP_Params& p) { a.value[0] = 0.5f - p.p[1][0] * 0.5f + 0.001f; });
}

KF_OPERATOR_ENTRY(MP_calcPixelOilpaint) {
    (void)bytesPerPixelIn;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const size_t pixels = pixelCount(width, height);
    WindowRun run;
    if (!run.acquire(pixels, false, true, bytesPerPixelOut)) return MP_OUTOFMEMORY;
    run.setup(params, int(width), int(height), source, destination, KF_CO_OILPAINT_LAYER_ROW,
              KF_CO_OILPAINT_GEOMETRY_ROW);
    run.run(params, destination, MP_MT_OilpaintFast, MP_MT_OilpaintFull, KF_CO_OILPAINT_LAYER_ROW, pixels * 6);
    return MP_SUCCESS;
}
