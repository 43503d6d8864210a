// Chromatic aberration removal: where a pixel differs in colour from the
// neighbours of similar brightness around it (a bilateral mean of the colour
// differences over the kernel footprint), it is pulled toward its own grey
// value. The luminance plane and the RGB result share the scratch buffer;
// the result is copied to the destination at the end, so the operator may run
// in place. The OpenCL kernel of the same name (chromatic_aberration.cl)
// computes the same taps and weights.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "core/geometry.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/optables.h"
#include "core/safe_convert.h"
#include "core/simd_dispatch.h"
#include "operators/common/effect_args.h"
#include "operators/common/luminance_paint.h"
#include "operators/painterly/paint_frame.h"
#include "operators/painterly/painterly_entries.h"
#include "operators/painterly/painterly_internal.h"
#include "operators/painterly/painterly_shared.h"
#include "runtime/dispatcher.h"

namespace kf::painterly {

int chromaticRadius(const MP_Params* p) {
    return clampRadius(p->p[0][0] * KF_PT_MAX_CA_KERNELSIZE * p->previewscalingfactor * p->unit_kernel_multiplier, 1);
}

namespace {

struct ChromaticArgs : MP_EffectArgs {
    const Footprint* fp = nullptr;
    int geometryRow = KF_PT_CHROMATIC_GEOMETRY_ROW;
};

void rangeTableWorker(TaskFuncParams job) {
    const float k = MP_SAMPLE_TO_FLOAT;
    for (int i = std::max(job.y0, 0); i < std::min(job.y1, 65536); ++i)
        MP_SetSignedEntry(MP_SignedDivisorTable, i, 1.0f / (float(i) * k + KF_PT_CA_RANGE_OFFSET));
}

// The strength from the weighted sum S of colour differences and the sum W
// of the weights.
inline float strengthOf(float S, float W, float power) {
    const float f = ((S * KF_PT_CA_DIFF_SCALE) / W - KF_PT_CA_THRESHOLD) * power;
    return f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f;
}

// Strength f of pixel (x, y) whose centre colour (for the differences) is
// c0 and luminance l0.
inline float fringeStrength(const ChromaticArgs& a, int x, int y, const int c0[3], int l0) {
    const Footprint& fp = *a.fp;
    const float* range = MP_SignedTableCentre(MP_SignedDivisorTable) - l0;
    const int dy0 = std::max(-fp.r, -y), dy1 = std::min(fp.r, a.sizey - 1 - y);
    float S = 0.0f, W = 0.0f;
    for (int dy = dy0; dy <= dy1; ++dy) {
        const int hw = fp.half[MP_MAX_KERNEL_HEIGHT + dy];
        const float* kw = MP_KernelWeightTable + size_t(dy + MP_MAX_KERNEL_HEIGHT) * MP_KERNEL_WEIGHT_STRIDE +
                          MP_MAX_KERNEL_HEIGHT;
        const size_t row = size_t(y + dy) * size_t(a.sizex);
        const uint16_t* lum = a.luminance + row;
        const uint16_t* rgb = a.source + row * 3;
        auto tap = [&](int dx, int xx) {
            const uint16_t* c = rgb + size_t(xx) * 3;
            const float w = range[lum[xx]] * kw[dx];
            S += float(std::abs(c0[0] - int(c[0])) + std::abs(c0[1] - int(c[1])) + std::abs(c0[2] - int(c[2]))) * w;
            W += w;
        };
        if (fp.panorama) {
            for (int dx = -hw; dx <= hw; ++dx) tap(dx, fp.column(x + dx));
        } else {
            const int dx0 = std::max(-hw, -x), dx1 = std::min(hw, a.sizex - 1 - x);
            for (int dx = dx0; dx <= dx1; ++dx) tap(dx, x + dx);
        }
    }
    return strengthOf(S, W, a.power);
}

// Pixels whose whole footprint row lies inside the image take their sums
// together, a run of a row at a time: each tap of the footprint is one
// vectorised pass over the run that adds the tap's term to every pixel's
// sums. Every pixel adds the same terms in the same order as
// fringeStrength, so the sums are the same bit for bit.
constexpr int kRun = 128;

struct FringeRun {
    int l0[kRun];
    int c0[3][kRun];
    float S[kRun];
    float W[kRun];
};

// One tap (weight k, the run's tap pixels at lum and rgb) added to the sums.
KF_SIMD_CLONES void fringeTap(int n, float k, const uint16_t* __restrict lum, const uint16_t* __restrict rgb,
                              const float* __restrict rangeCentre, FringeRun* __restrict run) {
    for (int i = 0; i < n; ++i) {
        const float w = rangeCentre[int(lum[i]) - run->l0[i]] * k;
        int dr = run->c0[0][i] - int(rgb[3 * i]);
        int dg = run->c0[1][i] - int(rgb[3 * i + 1]);
        int db = run->c0[2][i] - int(rgb[3 * i + 2]);
        dr = dr < 0 ? -dr : dr;
        dg = dg < 0 ? -dg : dg;
        db = db < 0 ? -db : db;
        run->S[i] += float(dr + dg + db) * w;
        run->W[i] += w;
    }
}

// Centre value of a channel for the differences: the sample, or in the full
// worker the sample as its float reading writes it back.
template <bool Full>
inline int centreValue(uint16_t v) {
    if constexpr (Full)
        return int(float(v) * MP_SAMPLE_TO_FLOAT * 65535.0f);
    else
        return int(v);
}

// Sums of the pixels first .. first + n - 1 of row y (all with their whole
// footprint rows inside the image).
template <bool Full>
void fringeRun(const ChromaticArgs& a, int y, int first, int n, FringeRun& run) {
    const Footprint& fp = *a.fp;
    const size_t p0 = size_t(y) * size_t(a.sizex) + size_t(first);
    for (int i = 0; i < n; ++i) {
        const uint16_t* s = a.source + (p0 + size_t(i)) * 3;
        run.l0[i] = a.luminance[p0 + size_t(i)];
        for (int c = 0; c < 3; ++c) run.c0[c][i] = centreValue<Full>(s[c]);
        run.S[i] = 0.0f;
        run.W[i] = 0.0f;
    }
    const float* rangeCentre = MP_SignedTableCentre(MP_SignedDivisorTable);
    const int dy0 = std::max(-fp.r, -y), dy1 = std::min(fp.r, a.sizey - 1 - y);
    for (int dy = dy0; dy <= dy1; ++dy) {
        const int hw = fp.half[MP_MAX_KERNEL_HEIGHT + dy];
        const float* kw = MP_KernelWeightTable + size_t(dy + MP_MAX_KERNEL_HEIGHT) * MP_KERNEL_WEIGHT_STRIDE +
                          MP_MAX_KERNEL_HEIGHT;
        const size_t row = size_t(y + dy) * size_t(a.sizex) + size_t(first);
        for (int dx = -hw; dx <= hw; ++dx) {
            const ptrdiff_t at = ptrdiff_t(row) + dx;
            fringeTap(n, kw[dx], a.luminance + at, a.source + at * 3, rangeCentre, &run);
        }
    }
}

template <bool Full>
void chromaticWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const ChromaticArgs*>(job.args);
    const MP_Params* params = job.params;
    const Footprint& fp = *a.fp;
    const bool geometry = Full && params->geometry_needed != 0;
    const float k = MP_SAMPLE_TO_FLOAT;
    // Columns whose footprint rows never leave the image (none in panorama
    // mode, where they wrap).
    int reach = 0;
    for (int dy = -fp.r; dy <= fp.r; ++dy) reach = std::max(reach, int(fp.half[MP_MAX_KERNEL_HEIGHT + dy]));
    const int inFirst = fp.panorama ? a.sizex : std::min(reach, a.sizex);
    const int inEnd = fp.panorama ? a.sizex : std::max(inFirst, a.sizex - reach);
    FringeRun run;
    for (int y = job.y0; y < job.y1; ++y) {
        // Pixel x of the row; strength(c0, l0) gives its fringe strength.
        const auto pixel = [&](int x, auto&& strength) {
            const size_t p = size_t(y) * size_t(a.sizex) + size_t(x);
            const uint16_t* s = a.source + p * 3;
            uint16_t* out = a.dest + p * 3;
            const int l0 = a.luminance[p];
            const int c0[3] = {centreValue<Full>(s[0]), centreValue<Full>(s[1]), centreValue<Full>(s[2])};
            if constexpr (Full) {
                const MP_Float3 o{float(s[0]) * k, float(s[1]) * k, float(s[2]) * k};
                float m = 1.0f;
                if (geometry) {
                    m = MP_calcGeometryMethodOpacity(x, y, a.sizex, a.sizey, a.geometryRow, params);
                    if (!(m > 0.0f)) {
                        MP_FinalLayerStep(o, o, m, a.blendtype, a.opacity, out);
                        return;
                    }
                }
                const float f = strength(c0, l0);
                const float g = float(l0) * k;
                const MP_Float3 e{(1.0f - f) * o.x + f * g, (1.0f - f) * o.y + f * g, (1.0f - f) * o.z + f * g};
                MP_FinalLayerStep(o, e, m, a.blendtype, a.opacity, out);
            } else {
                const float f = strength(c0, l0);
                const float gl = float(l0) * f;
                for (int c = 0; c < 3; ++c) out[c] = MP_TruncToSample(float(s[c]) * (1.0f - f) + gl);
            }
        };
        const auto edge = [&](int x) {
            pixel(x, [&](const int* c0, int l0) { return fringeStrength(a, x, y, c0, l0); });
        };
        for (int x = 0; x < inFirst; ++x) edge(x);
        for (int first = inFirst; first < inEnd; first += kRun) {
            const int n = std::min(kRun, inEnd - first);
            fringeRun<Full>(a, y, first, n, run);
            for (int i = 0; i < n; ++i)
                pixel(first + i, [&](const int*, int) { return strengthOf(run.S[i], run.W[i], a.power); });
        }
        for (int x = inEnd; x < a.sizex; ++x) edge(x);
    }
}

}  // namespace

}  // namespace kf::painterly

KF_OPERATOR_ENTRY(MP_calcPixelChromaticAberration) {
    using namespace kf::painterly;
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int W = int(width), H = int(height);
    const size_t pixels = size_t(width) * size_t(height);
    const int r = chromaticRadius(params);
    auto* scratch = static_cast<uint16_t*>(scratchBuffer(pixels * 8));
    if (!scratch) return MP_OUTOFMEMORY;
    MP_calcGeometryPrepare(W, H, KF_PT_CHROMATIC_GEOMETRY_ROW, params);

    Footprint fp;
    fp.init(W, H, r, params, MP_UI_GetPanoramaMode() != 0);
    ChromaticArgs a;
    a.sizex = W;
    a.sizey = H;
    a.radius = fp.r;
    a.radiusnorm = 65535.0f / float(fp.r * fp.r);
    a.power = params->p[1][0] * KF_PT_CA_POWER_SCALE;
    a.source = source;
    a.luminance = scratch;
    a.dest = scratch + pixels;
    a.fp = &fp;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_MT_RunStripePass(MP_MT_CalcLuminancePlanePaint, tmpl, H);
    MP_MT_RunKernelWeightTable(fp.r, a.radiusnorm, fp.lxMax);
    MP_MT_RunTablePass(rangeTableWorker, tmpl);

    const MP_LayerSettings layer = MP_GetLayerSettings(params, KF_PT_CHROMATIC_LAYER_ROW);
    a.blendtype = layer.blendtype;
    a.opacity = layer.opacity;
    const bool full = MP_UseFullWorker(params, KF_PT_CHROMATIC_LAYER_ROW);
    MP_RunBlockPass(full ? chromaticWorker<true> : chromaticWorker<false>, tmpl, W, H, 1);
    MP_CopyFrameResult(destination, a.dest, pixels * 6);
    return MP_SUCCESS;
}
