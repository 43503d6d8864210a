// The frame's worker templates and dispatcher, for the member sources only.
// One worker template per variant over a member policy:
//
//   struct Member {
//       static constexpr unsigned kSums;        // kSum* bits it collects
//       static constexpr bool kColourCentre;    // blend/window take L0 from the colour
//       static MP_Float3 map(const Pixel&, const Stats&, float s);
//   };
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/safe_convert.h"
#include "core/mp_types.h"
#include "operators/tonemap/tonemap_frame.h"
#include "runtime/dispatcher.h"
#include "core/geometry.h"
#include "core/mp_params.h"
#include "core/optables.h"

namespace kf::operators::tonemap {

// The sums a member collects besides the weight sum.
constexpr unsigned kSumMean = 1;     // d * L1
constexpr unsigned kSumDist = 2;     // d * |L0 - L1|
constexpr unsigned kSumSigned = 4;   // d * (L0 - L1)
constexpr unsigned kSumDet = 8;      // d * sign(L0 - L1) * S[|L0 - L1|]
constexpr unsigned kSumColour = 16;  // d * c1 per channel

// Which of the run's two large buffers comes from the core's scratch buffer.
enum class BufferPlan {
    PlaneScratch,  // plane from the scratch buffer, base image allocated
    BaseScratch,   // plane allocated, base image from the scratch buffer
    MeanDiff,      // plane and base allocated, result buffer from the scratch buffer
    Caller,        // plane and base handed in by the caller (the iterative base pass)
};

// The member's table pass.
enum class TablePass {
    Tables,       // R, S and G
    MeanDiff,     // R, then G in a second pass
    MeanLog,      // R, S, G and the log-ratio table
    LumMeanGrad,  // R, S, G and the power table
    IterGain,     // R, G and the iterative base's gain table
};

struct MemberSpec {
    float (*strength)(float p10) = nullptr;
    bool gaussWeights = false;  // spatial weight scale 65535 / (2k^2) instead of 1 / k^2
    BufferPlan buffers = BufferPlan::PlaneScratch;
    TablePass tables = TablePass::Tables;
    MP_TaskFunc workers[3] = {nullptr, nullptr, nullptr};  // by Variant
    bool silent = false;  // no progress reports (a pass of a composite operator)
};

// The dispatcher of every member. With BufferPlan::Caller the plane (w*h)
// and base image (w*h*3) come from the caller; either null gives
// MP_OUTOFMEMORY before anything is written.
int runFrame(const MemberSpec& spec, unsigned width, unsigned height, uint16_t* source, uint16_t* destination,
             int bytesPerPixelIn, int bytesPerPixelOut, MP_Params* params, uint16_t* callerPlane = nullptr,
             uint16_t* callerBase = nullptr);

namespace detail {

constexpr int kTableCentre = MP_MAX_KERNEL_HEIGHT;

inline const float* weightRow(int ky) {
    return MP_KernelWeightTable + size_t(ky + kTableCentre) * MP_KERNEL_WEIGHT_STRIDE + kTableCentre;
}

struct Acc {
    float d = 0.0f, l = 0.0f, dist = 0.0f, sgn = 0.0f, det = 0.0f;
    float r = 0.0f, g = 0.0f, b = 0.0f;
};

template <unsigned S>
inline void addSample(Acc& acc, float w, int L0, int L1, const uint16_t* c1) {
    const int diff = L0 - L1;
    const int ad = diff < 0 ? -diff : diff;
    const float d = w * TM_ReciprocalTable[ad];
    acc.d += d;
    if constexpr ((S & kSumMean) != 0) acc.l += d * float(L1);
    if constexpr ((S & kSumDist) != 0) acc.dist += d * float(ad);
    if constexpr ((S & kSumSigned) != 0) acc.sgn += d * float(diff);
    if constexpr ((S & kSumDet) != 0) {
        if (diff != 0) acc.det += d * (diff > 0 ? TM_SqrtTable[ad] : -TM_SqrtTable[ad]);
    }
    if constexpr ((S & kSumColour) != 0) {
        acc.r += d * float(c1[0]);
        acc.g += d * float(c1[1]);
        acc.b += d * float(c1[2]);
    }
}

// Statistics from the sums. A window that visited no sample (possible at the
// border when the loop step exceeds the radius) stands for the centre alone.
inline Stats finishStats(const Acc& acc, int L0, MP_Float3 c0) {
    Stats st;
    if (!(acc.d > 0.0f)) {
        st.lumsum = float(L0) * MP_SAMPLE_TO_FLOAT;
        st.meanIndex = L0;
        st.colora = c0;
        return st;
    }
    const float inv = 1.0f / acc.d;
    const float mean = acc.l * inv;
    st.lumsum = mean * MP_SAMPLE_TO_FLOAT;
    st.meanIndex = int(uint16_t(int(mean)));
    st.lumdist = acc.dist * inv * MP_SAMPLE_TO_FLOAT;
    st.signedDist = acc.sgn * inv * MP_SAMPLE_TO_FLOAT;
    st.lumdet = acc.det * inv;
    st.colora = {acc.r * inv * MP_SAMPLE_TO_FLOAT, acc.g * inv * MP_SAMPLE_TO_FLOAT, acc.b * inv * MP_SAMPLE_TO_FLOAT};
    return st;
}

// Constants of the finishing chain for one run.
struct Finish {
    float lumr, lumg, lumb;
    float c;  // light-compression threshold width, licomp * 0.99 + 0.01
    bool edge;
    float s;
};

inline Finish makeFinish(const MP_Params& p, const TonemapArgs& a) {
    return {p.lumr, p.lumg, p.lumb, a.licomp * 0.99f + 0.01f, p.tmedgeprotectmul >= 0.001f, a.strength};
}

// Light compression: only pixels brighter than 1 - c move towards the
// power curve, the more the brighter.
inline MP_Float3 toneCompression(MP_Float3 c0, float lum0, float c) {
    const float t = lum0 - (1.0f - c);
    if (!(t > 0.0f)) return c0;
    const float a = t / c;
    auto ch = [a](float v) {
        const float pv = MP_PowerTable[MP_TruncToSample(v * 65535.0f)];
        return a * pv + (1.0f - a) * v;
    };
    return {ch(c0.x), ch(c0.y), ch(c0.z)};
}

// Brightness damping, dark compression, edge protection and the gradation
// blend, in this order.
inline MP_Float3 finishPixel(const Finish& f, MP_Float3 c0, MP_Float3 c0b, MP_Float3 ce, float lum0, int L0,
                             float lumdist) {
    const float Y = std::clamp(f.lumr * ce.x + f.lumg * ce.y + f.lumb * ce.z, 0.0f, 1.0f);
    const float q = (1.0f - Y) * MP_TM_DAMPBRIGHTNESS + (1.0f - MP_TM_DAMPBRIGHTNESS);
    const float t = (0.5f - lum0) * 2.0f;
    const float t2 = t * t;
    const float D = t2 * t2 * t2;
    const float m = q * (1.0f - D);
    MP_Float3 out{c0b.x + m * (ce.x - c0b.x), c0b.y + m * (ce.y - c0b.y), c0b.z + m * (ce.z - c0b.z)};
    if (f.edge) {
        // The product reaches 1.001 at most; an index past the table's end
        // is the strongest protection, not a wrap to none.
        const float v = lumdist * f.s * 65535.0f;
        const int idx = v >= 65535.0f ? 65535 : (v > 0.0f ? int(v) : 0);
        const float e = MP_PowerCurveTable[idx];
        out = {e * out.x + (1.0f - e) * c0b.x, e * out.y + (1.0f - e) * c0b.y, e * out.z + (1.0f - e) * c0b.z};
    }
    const float g = MP_GradationTable[L0];
    return {g * out.x + (1.0f - g) * c0.x, g * out.y + (1.0f - g) * c0.y, g * out.z + (1.0f - g) * c0.z};
}

inline void writeClamped(MP_Float3 v, uint16_t* out) {
    out[0] = MP_TruncToSample(v.x * 65535.0f);
    out[1] = MP_TruncToSample(v.y * 65535.0f);
    out[2] = MP_TruncToSample(v.z * 65535.0f);
}

inline int toIndex(float lum) {
    const float v = lum * 65535.0f;
    return v >= 65535.0f ? 65535 : (v > 0.0f ? int(v) : 0);
}

}  // namespace detail

template <class M, Variant V>
void frameWorker(TaskFuncParams job) {
    using namespace detail;
    const auto* ap = static_cast<const TonemapArgs*>(job.args);
    if (!ap || !job.params) return;
    const TonemapArgs& a = *ap;
    const MP_Params& p = *job.params;
    const int w = a.sizex, h = a.sizey;
    const int k = a.radius, ls = std::max(1, a.loopstep);
    const Finish fin = makeFinish(p, a);
    const uint16_t* plane = a.luminance;
    const uint16_t* src = a.source;
    constexpr unsigned S = M::kSums;
    constexpr bool colourSums = (S & kSumColour) != 0;
    const bool geometry = V == Variant::Blend && p.geometry_needed != 0;

    // Panorama columns: any offset within the widest half-width wraps into
    // the image, whatever the image width.
    constexpr int pad = kMaxRadius;
    std::vector<int> wrap;
    if (V != Variant::Grid3x3 && a.panorama) {
        wrap.resize(size_t(w) + 2 * pad);
        for (int i = 0; i < int(wrap.size()); ++i) wrap[size_t(i)] = (((i - pad) % w) + w) % w;
    }

    for (int y = job.y0; y < job.y1; ++y) {
        const size_t rowBase = size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            const size_t idx = rowBase + size_t(x);
            const uint16_t* sp = src + idx * 3;
            uint16_t* op = a.dest + idx * 3;
            const MP_Float3 c0{float(sp[0]) * MP_SAMPLE_TO_FLOAT, float(sp[1]) * MP_SAMPLE_TO_FLOAT,
                               float(sp[2]) * MP_SAMPLE_TO_FLOAT};
            float opacity = 1.0f;
            if (geometry) {
                opacity = MP_calcGeometryMethodOpacity(x, y, w, h, kGeometryRow, &p);
                if (opacity <= 0.0f) {
                    MP_FinalLayerStep(c0, c0, 0.0f, a.blendtype, a.opacity, op);
                    continue;
                }
            }

            float lum0;
            int L0;
            if (M::kColourCentre && V != Variant::Grid3x3) {
                if (a.prePass) {
                    const uint16_t* b = a.base + idx * 3;
                    const float k15 = 1.0f / 32767.0f;
                    lum0 = (float(b[0]) * c0.x + float(b[1]) * c0.y + float(b[2]) * c0.z) * k15;
                } else {
                    lum0 = fin.lumr * c0.x + fin.lumg * c0.y + fin.lumb * c0.z;
                }
                L0 = toIndex(lum0);
            } else {
                L0 = plane[idx];
                lum0 = float(L0) * MP_SAMPLE_TO_FLOAT;
            }

            Acc acc;
            if constexpr (V == Variant::Grid3x3) {
                const int ym = std::max(y - 1, 0), yp = std::min(y + 1, h - 1);
                const int xm = x > 0 ? x - 1 : (a.panorama ? w - 1 : 0);
                const int xp = x < w - 1 ? x + 1 : (a.panorama ? 0 : w - 1);
                const float wc = weightRow(0)[0], we = weightRow(-1)[0], wk = weightRow(-1)[-1];
                const int rows[3] = {ym, y, yp};
                const int cols[3] = {xm, x, xp};
                for (int j = 0; j < 3; ++j)
                    for (int i = 0; i < 3; ++i) {
                        const size_t si = size_t(rows[j]) * size_t(w) + size_t(cols[i]);
                        const float sw = (i == 1 && j == 1) ? wc : ((i == 1 || j == 1) ? we : wk);
                        addSample<S>(acc, sw, L0, plane[si], src + si * 3);
                    }
            } else {
                if constexpr (colourSums) {
                    // The colour sums start just above 0 (in 16-bit units).
                    acc.r = acc.g = acc.b = 0.01f;
                }
                int ky = -k;
                if (!a.panorama) {
                    if (y + ky < 0) ky += ((-(y + ky)) + ls - 1) / ls * ls;
                } else if (y - k < 0) {
                    ky = -y;
                }
                const int kyEnd = (y + k >= h - 1) ? h - 1 - y : k;
                for (; ky <= kyEnd; ky += ls) {
                    const int hw = std::clamp(int(p.lx[MP_MAX_KERNEL_HEIGHT + ky]), 0, kMaxRadius);
                    const float* wr = weightRow(ky);
                    const size_t sRow = size_t(y + ky) * size_t(w);
                    const uint16_t* pr = plane + sRow;
                    if (!a.panorama) {
                        int kx = -hw;
                        if (x + kx < 0) kx += ((-(x + kx)) + ls - 1) / ls * ls;
                        const int kxEnd = (x + hw >= w - 1) ? w - 1 - x : hw;
                        for (; kx <= kxEnd; kx += ls)
                            addSample<S>(acc, wr[kx], L0, pr[x + kx],
                                         colourSums ? src + (sRow + size_t(x + kx)) * 3 : nullptr);
                    } else {
                        const int* wp = wrap.data() + pad + x;
                        for (int kx = -hw; kx <= hw; kx += ls) {
                            const int cx = wp[kx];
                            addSample<S>(acc, wr[kx], L0, pr[cx], colourSums ? src + (sRow + size_t(cx)) * 3 : nullptr);
                        }
                    }
                }
            }
            if constexpr (colourSums) {
                // Only the initial offset and no sample: the centre alone.
                if (!(acc.d > 0.0f)) acc.r = acc.g = acc.b = 0.0f;
            }
            const Stats st = finishStats(acc, L0, c0);

            Pixel px;
            px.lum0 = lum0;
            px.L0 = L0;
            px.c0b = toneCompression(c0, lum0, fin.c);
            const MP_Float3 ce = M::map(px, st, a.strength);
            const MP_Float3 out = finishPixel(fin, c0, px.c0b, ce, lum0, L0, st.lumdist);
            if constexpr (V == Variant::Blend) {
                MP_FinalLayerStep(c0, out, opacity, a.blendtype, a.opacity, op);
            } else {
                writeClamped(out, op);
            }
        }
    }
}

// The member's spec with its three workers.
template <class M>
MemberSpec memberSpec(float (*strength)(float), bool gauss, BufferPlan buffers, TablePass tables) {
    MemberSpec s;
    s.strength = strength;
    s.gaussWeights = gauss;
    s.buffers = buffers;
    s.tables = tables;
    s.workers[int(Variant::Blend)] = &frameWorker<M, Variant::Blend>;
    s.workers[int(Variant::Window)] = &frameWorker<M, Variant::Window>;
    s.workers[int(Variant::Grid3x3)] = &frameWorker<M, Variant::Grid3x3>;
    return s;
}

inline float strengthPlus(float p10) { return p10 + 0.001f; }
inline float strengthMeanDiff(float p10) { return p10 * 0.99f + 0.01f; }

}  // namespace kf::operators::tonemap
