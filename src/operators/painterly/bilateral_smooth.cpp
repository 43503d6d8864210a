// Bilateral smoothing operators: channel smoothing, image smoothing and
// veiling glare. All three form the same edge-preserving mean (spatial bell
// weight times a weight falling with the luminance difference to the
// centre) over the neighbourhood walk of the area operators, sampled on a
// grid of the run's loop step, and differ only in how they combine that mean
// with the pixel.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/mp_buffers.h"
#include "core/mp_init.h"
#include "core/mp_params.h"
#include "core/optables.h"
#include "core/safe_convert.h"
#include "core/simd_dispatch.h"
#include "operators/denoise/denoise_small.h"
#include "operators/denoise/neighbourhood_walk.h"
#include "operators/painterly/painterly_entries.h"
#include "operators/painterly/painterly_shared.h"
#include "runtime/dispatcher.h"

namespace kf::painterly {

namespace {

enum class Op { Channel, Image, Veiling };

// value[] of the walk arguments.
constexpr int kAmount0 = 0;       // ChannelSmooth: amounts of channels 0..2 in 0..2
constexpr int kEdgeExponent = 3;  // ImageSmooth: exponent of the edge share
constexpr int kStrength = 4;      // VeilingGlare: strength s
constexpr int kGlareExponent = 5; // VeilingGlare: exponent 1 - s/2
constexpr int kRangeConstant = 6; // c of the range weight 1 / (|d| / 65535 + c)

struct Sums {
    float s = 0.0f, sp = 0.0f, c[3] = {0.0f, 0.0f, 0.0f};
};

template <Op op>
void tableWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const MP_WalkArgs*>(job.args);
    const int first = std::max(job.y0, 0);
    const int end = std::min(job.y1, 65536);
    MP_FillSignedDivisor(first, end, a.value[kRangeConstant]);
    if constexpr (op == Op::Image) {
        MP_DeNoiseFillGradation(first, end, MP_GradationTable, job.params, KF_PT_IMAGESMOOTH_SPLINE_ROW);
        MP_FillSignedCurve(first, end, a.value[kEdgeExponent]);
    }
    if constexpr (op == Op::Veiling) {
        MP_DeNoiseFillGradation(first, end, MP_GradationTable, job.params, KF_PT_VEILINGGLARE_SPLINE_ROW);
        const float e = a.value[kGlareExponent];
        for (int i = first; i < end; ++i) MP_CurveTable[i] = std::pow(float(i) / 65535.0f, e);
    }
}

// Effect of one pixel in 16-bit levels from its colour c0, its luminance
// index l0 and the sums of its neighbourhood (s > 0).
template <Op op>
inline void combine(const MP_WalkArgs& a, const float c0[3], int l0, const Sums& s, float e[3]) {
    const float inv = 1.0f / s.s;
    const float m[3] = {s.c[0] * inv, s.c[1] * inv, s.c[2] * inv};
    if constexpr (op == Op::Channel) {
        for (int j = 0; j < 3; ++j) {
            const float amount = a.value[kAmount0 + j];
            e[j] = (1.0f - amount) * c0[j] + amount * m[j];
        }
    } else if constexpr (op == Op::Image) {
        const float q = s.sp * inv;
        const float g = MP_GradationTable[l0];
        for (int j = 0; j < 3; ++j) e[j] = (1.0f - g + g * q) * c0[j] + g * (1.0f - q) * m[j];
    } else {
        const float st = a.value[kStrength];
        const float g = MP_GradationTable[l0];
        for (int j = 0; j < 3; ++j) {
            float t;
            if (m[j] <= c0[j])
                t = c0[j] + 65535.0f * MP_CurveTable[MP_TruncToRange(c0[j] - m[j], 0, 65535)];
            else
                t = c0[j] - 65535.0f * MP_CurveTable[MP_TruncToRange(m[j] - c0[j], 0, 65535)];
            const float u = std::clamp((1.0f - st) * c0[j] + st * t, 0.0f, 65535.0f);
            e[j] = g * u + (1.0f - g) * c0[j];
        }
    }
}

// Adds the tap at one offset to n adjacent pixels whose neighbours there are
// plane[i] and rgb[3i..3i+2]: the range weight (the divisor table's entry,
// computed in place with the same float expression) times the kernel
// weight kw, the edge share from the curve table when curve is given, and
// the weighted colour.
KF_SIMD_CLONES void smoothTaps(const uint16_t* __restrict plane, const uint16_t* __restrict rgb,
                               const int* __restrict L0, int n, float kw, float rangeConstant,
                               const float* __restrict curve, float* __restrict ss, float* __restrict sp,
                               float* __restrict c0, float* __restrict c1, float* __restrict c2) {
    if (curve) {
        for (int i = 0; i < n; ++i) {
            const int d = int(plane[i]) - L0[i];
            const float w = kw * (1.0f / (float(d < 0 ? -d : d) / 65535.0f + rangeConstant));
            ss[i] += w;
            sp[i] += w * curve[d];
            c0[i] += w * float(rgb[3 * i]);
            c1[i] += w * float(rgb[3 * i + 1]);
            c2[i] += w * float(rgb[3 * i + 2]);
        }
    } else {
        for (int i = 0; i < n; ++i) {
            const int d = int(plane[i]) - L0[i];
            const float w = kw * (1.0f / (float(d < 0 ? -d : d) / 65535.0f + rangeConstant));
            ss[i] += w;
            c0[i] += w * float(rgb[3 * i]);
            c1[i] += w * float(rgb[3 * i + 1]);
            c2[i] += w * float(rgb[3 * i + 2]);
        }
    }
}

// Fast output of n pixels of image smoothing from their sums (smoothPixel
// without layer effects, row at once): e = (1 - g + g q) c0 + g (1 - q) m
// with m the weighted mean colour, q the weighted edge share and g the
// gradation at the pixel; a pixel without sums keeps its colour.
KF_SIMD_CLONES void smoothImageFinishRow(const float* __restrict ss, const float* __restrict sp,
                                         const float* __restrict c0, const float* __restrict c1,
                                         const float* __restrict c2, const float* __restrict grad,
                                         const uint16_t* __restrict in, uint16_t* __restrict out, int n) {
    // MP_TruncToSample: NaN and values not above 0 give 0, the top is 65535.
    // MP_TruncToSample as a clamp of the value itself (NaN gives 0), which
    // the compiler can widen; a pixel without sums is picked at the end.
    const auto sample = [](float x) -> uint16_t {
        const float lo = 0.0f < x ? x : 0.0f;
        const float c = 65535.0f < lo ? 65535.0f : lo;
        return uint16_t(int32_t(c));
    };
    for (int i = 0; i < n; ++i) {
        const float s = ss[i];
        const bool any = s > 0.0f;
        const float inv = 1.0f / s;
        const float q = sp[i] * inv;
        const float g = grad[i];
        const float keep = 1.0f - g + g * q;
        const float mix = g * (1.0f - q);
        const float p0 = float(in[3 * i]), p1 = float(in[3 * i + 1]), p2 = float(in[3 * i + 2]);
        const float e0 = keep * p0 + mix * (c0[i] * inv);
        const float e1 = keep * p1 + mix * (c1[i] * inv);
        const float e2 = keep * p2 + mix * (c2[i] * inv);
        // The pick as a bit mask: a choice between two computed values that
        // leaves neither of them to one side of a branch.
        const uint16_t take = uint16_t(-int32_t(any));
        out[3 * i] = uint16_t((sample(e0) & take) | (in[3 * i] & ~take));
        out[3 * i + 1] = uint16_t((sample(e1) & take) | (in[3 * i + 1] & ~take));
        out[3 * i + 2] = uint16_t((sample(e2) & take) | (in[3 * i + 2] & ~take));
    }
}

// The result of one pixel from its sums.
template <Op op, bool Full>
inline void smoothPixel(const MP_WalkArgs& a, const MP_WalkPixel& px, int l0, const Sums& s, float gm) {
    // A pixel whose sampling grid misses the image (radius 1 with a loop
    // step of 3 or more on the first row) keeps its colour.
    if (!(s.s > 0.0f)) {
        MP_WalkCopyPixel(px.in, px.out);
        return;
    }
    const float c0[3] = {float(px.in[0]), float(px.in[1]), float(px.in[2])};
    float e[3];
    combine<op>(a, c0, l0, s, e);
    if constexpr (!Full) {
        for (int j = 0; j < 3; ++j) px.out[j] = MP_TruncToSample(e[j]);
    } else {
        const float k = MP_SAMPLE_TO_FLOAT;
        MP_FinalLayerStep(MP_WalkPixelFloat(px.in), MP_Float3{e[0] * k, e[1] * k, e[2] * k}, gm, a.layerType,
                          a.opacity, px.out);
    }
}

template <Op op, bool Full>
void pixelWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const MP_WalkArgs*>(job.args);
    const MP_Params* params = job.params;
    const float* div = MP_SignedTableCentre(MP_SignedDivisorTable);
    const float* crv = MP_SignedTableCentre(MP_SignedCurveTable);
    const uint16_t* plane = a.plane;
    const uint16_t* src = a.source;
    if (a.walk.panorama) {
        // Wrapped columns: the per-pixel walk.
        MP_WalkForEachPixel(job, a.source, [&](const MP_WalkPixel& px, const int* cols) {
            float gm = 1.0f;
            if constexpr (Full) {
                if (!MP_WalkFullPixelStart(a, params, px, &gm)) return;
            }
            const int l0 = plane[px.idx];
            Sums s;
            MP_WalkNeighbourhood(a.walk, cols, px.x, px.y, [&](int kx, int ky, size_t i) {
                const int d = int(plane[i]) - l0;
                const float w = MP_WalkWeightRow(ky)[kx] * div[d];
                s.s += w;
                if constexpr (op == Op::Image) s.sp += w * crv[d];
                const uint16_t* q = src + i * 3;
                s.c[0] += w * float(q[0]);
                s.c[1] += w * float(q[1]);
                s.c[2] += w * float(q[2]);
            });
            smoothPixel<op, Full>(a, px, l0, s, gm);
        });
        return;
    }
    // Row by row, every tap offset at once for all pixels that take it; each
    // pixel meets its taps in its own walk's order, so the sums are the same.
    const int x0 = job.x0, n = job.x1 - job.x0;
    if (n <= 0) return;
    std::vector<float> acc(size_t(n) * 5);
    std::vector<int> L0(static_cast<size_t>(n));
    std::vector<float> grad(op == Op::Image && !Full ? static_cast<size_t>(n) : 0);
    float* ss = acc.data();
    float* sp = ss + n;
    float* c0 = sp + n;
    float* c1 = c0 + n;
    float* c2 = c1 + n;
    const float rangeConstant = a.value[kRangeConstant];
    const float* curve = op == Op::Image ? crv : nullptr;
    for (int y = job.y0; y < job.y1; ++y) {
        const size_t rowIdx = size_t(y) * size_t(a.walk.width);
        for (int i = 0; i < n; ++i) L0[size_t(i)] = plane[rowIdx + size_t(x0 + i)];
        std::fill(acc.begin(), acc.end(), 0.0f);
        MP_WalkRowSpans(a.walk, y, x0, job.x1, [&](int kx, int ky, int xa, int xb, size_t rowBase) {
            const int o = xa - x0;
            const size_t first = rowBase + size_t(xa + kx);
            smoothTaps(plane + first, src + first * 3, L0.data() + o, xb - xa, MP_WalkWeightRow(ky)[kx],
                       rangeConstant, curve, ss + o, sp + o, c0 + o, c1 + o, c2 + o);
        });
        if constexpr (op == Op::Image && !Full) {
            for (int i = 0; i < n; ++i) grad[size_t(i)] = MP_GradationTable[L0[size_t(i)]];
            smoothImageFinishRow(ss, sp, c0, c1, c2, grad.data(), src + (rowIdx + size_t(x0)) * 3,
                                 a.result + (rowIdx + size_t(x0)) * 3, n);
            continue;
        }
        for (int i = 0; i < n; ++i) {
            const int x = x0 + i;
            const size_t idx = rowIdx + size_t(x);
            const MP_WalkPixel px{x, y, idx, src + idx * 3, a.result + idx * 3};
            float gm = 1.0f;
            if constexpr (Full) {
                if (!MP_WalkFullPixelStart(a, params, px, &gm)) continue;
            }
            Sums s;
            s.s = ss[i];
            s.sp = sp[i];
            s.c[0] = c0[i];
            s.c[1] = c1[i];
            s.c[2] = c2[i];
            smoothPixel<op, Full>(a, px, L0[size_t(i)], s, gm);
        }
    }
}

template <Op op>
int runSmooth(unsigned width, unsigned height, const uint16_t* source, uint16_t* destination, MP_Params* params,
              int layerRow, int geometryRow, float rangeConstant) {
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int W = int(width), H = int(height);
    // Radius limited to 1..500, the extent of the kernel width and weight
    // tables, whatever the slider, a preset or the kernel multiplier asks.
    const MP_WalkRadius rad = MP_WalkRadiusLoopstep(params, float(MP_MAX_BL_KERNELSIZE));
    const size_t pixels = size_t(width) * size_t(height);
    MP_WalkBuffers buf;
    if (!buf.acquire(pixels, 6)) return MP_OUTOFMEMORY;

    MP_WalkArgs a{};
    a.value[kRangeConstant] = rangeConstant;
    if constexpr (op == Op::Channel) {
        for (int j = 0; j < 3; ++j) a.value[kAmount0 + j] = params->p[1 + j][0];
    } else if constexpr (op == Op::Image) {
        a.value[kEdgeExponent] = (params->p[1][0] * 0.999f + 0.001f) * 2.0f;
    } else {
        const float s = params->p[1][0];
        a.value[kStrength] = s;
        // An exponent below 0 would make the curve infinite at 0.
        a.value[kGlareExponent] = std::max(1.0f - s * 0.5f, 0.0f);
    }
    MP_WalkSetup(&a, params, W, H, rad, layerRow, geometryRow, source, buf.result, buf.plane.get(), 2.0f);
    const TaskFuncParams tmpl = MP_WalkTemplate(&a, params);
    MP_MT_RunTablePass(tableWorker<op>, tmpl);
    MP_MT_RunLuminancePlane(W, H, source, buf.plane.get(), params);
    MP_RunBlockPass(MP_UseFullWorker(params, layerRow) ? pixelWorker<op, true> : pixelWorker<op, false>, tmpl, W, H,
                    1);
    MP_CopyFrameResult(destination, buf.result, pixels * 6);
    return MP_SUCCESS;
}

}  // namespace

}  // namespace kf::painterly

using namespace kf::painterly;

KF_OPERATOR_ENTRY(MP_calcPixelChannelSmooth) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return runSmooth<Op::Channel>(width, height, source, destination, params, KF_PT_CHANNELSMOOTH_LAYER_ROW,
                                  KF_PT_CHANNELSMOOTH_GEOMETRY_ROW, 0.05f);
}

KF_OPERATOR_ENTRY(MP_calcPixelImageSmooth) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return runSmooth<Op::Image>(width, height, source, destination, params, KF_PT_IMAGESMOOTH_LAYER_ROW,
                                KF_PT_IMAGESMOOTH_GEOMETRY_ROW, 0.05f);
}

KF_OPERATOR_ENTRY(MP_calcPixelVeilingGlare) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return runSmooth<Op::Veiling>(width, height, source, destination, params, KF_PT_VEILINGGLARE_LAYER_ROW,
                                  KF_PT_VEILINGGLARE_GEOMETRY_ROW, 0.01f);
}
