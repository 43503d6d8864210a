// Banding denoise: an edge-preserving (bilateral) mean of the neighbourhood,
// blended back towards the pixel by a local detail measure, so that only the
// flat steps of coarse quantisation are smoothed while texture and edges
// keep their input pixels.
//
// Per pixel, over the neighbourhood walk: w = 1 / (|L0 - P| / 65535 + 0.01) *
// K(kx, ky) with K the Gaussian exp(-(kx^2 + ky^2) / 2k^2); D = the weighted
// mean |L0 - P|; t = min(1, 32 D / 65535)^(1.45 strength + 0.05); m = the
// weighted mean colour; r = (t c0 + (1 - t) m) v + (1 - v) c0 with v the
// gradation at the pixel's luminance. All weights and powers are tables.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/geometry.h"
#include "core/mp_buffers.h"
#include "core/mp_init.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/simd_dispatch.h"
#include "core/optables.h"
#include "core/scratch_pool.h"
#include "operators/denoise/denoise_entries.h"
#include "operators/denoise/denoise_shared.h"
#include "operators/denoise/denoise_small.h"
#include "operators/denoise/neighbourhood_walk.h"
#include "runtime/dispatcher.h"

void MP_MT_CalcBandingTables(TaskFuncParams job);
void MP_MT_DeNoiseBandingPixels(TaskFuncParams job);
void MP_MT_DeNoiseBandingPixelsFast(TaskFuncParams job);
void MP_MT_CalcBandingTablesAndPlanes(TaskFuncParams job);

namespace {

constexpr int kLayerRowDenoiseBanding = KF_DN_WALK_LAYER_ROW;
constexpr int kGeometryRowDenoiseBanding = KF_DN_WALK_GEOMETRY_ROW;
constexpr int kSplineRow = KF_DN_WALK_SPLINE_ROW;

// c of the range weight 1 / (|L0 - P| / 65535 + c).
constexpr float kBandingDivisorOffset = 0.01f;

struct Sums {
    float w = 0.0f, d = 0.0f, r = 0.0f, g = 0.0f, b = 0.0f;
};

inline Sums walkSums(const MP_WalkArgs& a, const int* cols, int x, int y, int L0) {
    Sums s;
    const uint16_t* src = a.source;
    const uint16_t* plane = a.plane;
    MP_WalkNeighbourhood(a.walk, cols, x, y, [&](int kx, int ky, size_t n) {
        const int diff = int(plane[n]) - L0;
        const float w = MP_SignedDivisorTable[MP_SIGNED_TABLE_OFFSET + diff] * MP_WalkWeightRow(ky)[kx];
        const uint16_t* p = src + n * 3;
        s.w += w;
        s.d += float(diff < 0 ? -diff : diff) * w;
        s.r += w * float(p[0]);
        s.g += w * float(p[1]);
        s.b += w * float(p[2]);
    });
    return s;
}

// Detail weight t from the weighted mean difference.
inline float detailWeight(const Sums& s) {
    const float q = s.d / s.w * 32.0f;
    const int i = q < 65535.0f ? int(q) : 65535;
    return MP_CurveTable[i];
}

}  // namespace

void MP_MT_CalcBandingTables(TaskFuncParams job) {
    const auto* a = static_cast<const MP_WalkArgs*>(job.args);
    const int first = std::max(job.y0, 0);
    const int end = std::min(job.y1, 65536);
    MP_DeNoiseFillGradation(first, end, MP_GradationTable, job.params, kSplineRow);
    MP_FillSignedDivisor(first, end, kBandingDivisorOffset);
    const float e = 1.45f * a->strength + 0.05f;
    for (int i = first; i < end; ++i) MP_CurveTable[i] = std::pow(float(i) / 65535.0f, e);
}

void MP_MT_DeNoiseBandingPixels(TaskFuncParams job) {
    const MP_WalkArgs& a = *static_cast<const MP_WalkArgs*>(job.args);
    const MP_Params* params = job.params;
    const float lr = params->lumr, lg = params->lumg, lb = params->lumb;
    MP_WalkForEachPixel(job, a.source, [&](const MP_WalkPixel& px, const int* cols) {
        float g;
        if (!MP_WalkFullPixelStart(a, params, px, &g)) return;
        const MP_Float3 c0 = MP_WalkPixelFloat(px.in);
        const int L0 = MP_DeNoiseGradationIndex((lr * c0.x + lg * c0.y + lb * c0.z) * 65535.0f);
        const Sums s = walkSums(a, cols, px.x, px.y, L0);
        MP_Float3 r = c0;
        if (s.w > 0.0f) {
            const float t = detailWeight(s);
            const float inv = 1.0f / s.w * MP_SAMPLE_TO_FLOAT;
            const MP_Float3 m{s.r * inv, s.g * inv, s.b * inv};
            const float v = MP_GradationTable[L0];
            r.x = (t * c0.x + (1.0f - t) * m.x) * v + (1.0f - v) * c0.x;
            r.y = (t * c0.y + (1.0f - t) * m.y) * v + (1.0f - v) * c0.y;
            r.z = (t * c0.z + (1.0f - t) * m.z) * v + (1.0f - v) * c0.z;
        }
        MP_FinalLayerStep(c0, r, g, a.layerType, a.opacity, px.out);
    });
}

namespace {

// The result of one pixel of the fast worker from its sums.
inline void bandingFastPixel(const Sums& s, int L0, const uint16_t* sp, uint16_t* out) {
    if (!(s.w > 0.0f)) {
        MP_WalkCopyPixel(sp, out);
        return;
    }
    const float t = detailWeight(s);
    const float v = MP_GradationTable[L0];
    const float keep = 1.0f - v + v * t;
    const float mix = (1.0f - t) * v / s.w;
    out[0] = uint16_t(std::min(float(sp[0]) * keep + s.r * mix, 65535.0f));
    out[1] = uint16_t(std::min(float(sp[1]) * keep + s.g * mix, 65535.0f));
    out[2] = uint16_t(std::min(float(sp[2]) * keep + s.b * mix, 65535.0f));
}

// The image as four padded float planes (luminance, red, green, blue; the
// 16-bit values exactly), rows of `stride` samples with `pad` columns on
// either side, so that the row kernel below loads eight neighbours at any
// tap offset of the kernel without a bounds test or a conversion; lanes
// whose neighbour lies outside the image take the tap with weight 0.
struct BandingPlanes {
    int pad = 0;
    size_t stride = 0;
    size_t planeSize = 0;
    float* data = nullptr;
    const float* plane(int c) const { return data + size_t(c) * planeSize + size_t(pad); }
};

struct BandingArgs : MP_WalkArgs {
    BandingPlanes planes;
};

constexpr int kLanes = 8;
typedef float LaneF __attribute__((vector_size(kLanes * sizeof(float))));
typedef int32_t LaneI __attribute__((vector_size(kLanes * sizeof(int32_t))));
// Eight floats from p (any alignment) into v.
__attribute__((always_inline)) inline void loadLanes(LaneF& v, const float* p) { std::memcpy(&v, p, sizeof v); }

// One tap offset of a row: its neighbour's offset from the pixel in the
// padded planes, its column offset and its kernel weight.
struct BandingTap {
    ptrdiff_t offset;
    int kx;
    float kw;
};

// Sums of eight adjacent pixels (x0 .. x0 + 7) over the taps of their row,
// each pixel in the order of its own walk. The difference of two 16-bit
// values is exact in single precision, so |L0 - P| is the integer the walk
// forms. Taps whose neighbour lies outside the image for some lanes add
// nothing in those lanes (adding +0 to a sum of non-negative terms keeps it
// bit for bit); the weight of a lane that takes the tap is the divisor
// table's entry formed in place (the same float expression) times the
// kernel weight, so every lane's sums are its per-pixel walk's.
template <bool Edge, int NC>
__attribute__((always_inline)) inline void bandingChunk(const BandingPlanes& pl, size_t at, int x0, int width,
                                                        const BandingTap* taps, int count, float* out) {
    const float* L = pl.plane(0) + at;
    const float* R = pl.plane(1) + at;
    const float* G = pl.plane(2) + at;
    const float* B = pl.plane(3) + at;
    LaneF l0[NC], sw[NC], sd[NC], sr[NC], sg[NC], sb[NC];
    for (int c = 0; c < NC; ++c) {
        loadLanes(l0[c], L + c * kLanes);
        sw[c] = sd[c] = sr[c] = sg[c] = sb[c] = LaneF{};
    }
    LaneI lane = {0, 1, 2, 3, 4, 5, 6, 7};
    lane += x0;
    for (int t = 0; t < count; ++t) {
        const ptrdiff_t o = taps[t].offset;
        if (Edge && (x0 + NC * kLanes - 1 + taps[t].kx < 0 || x0 + taps[t].kx > width - 1)) continue;
        const float kw = taps[t].kw;
        for (int c = 0; c < NC; ++c) {
            const ptrdiff_t oc = o + c * kLanes;
            LaneF p, r, g, b;
            loadLanes(p, L + oc);
            loadLanes(r, R + oc);
            loadLanes(g, G + oc);
            loadLanes(b, B + oc);
            const LaneF diff = p - l0[c];
            const LaneF ad = diff < 0.0f ? -diff : diff;
            LaneF w = 1.0f / (ad / 65535.0f + kBandingDivisorOffset) * kw;
            if (Edge) {
                const LaneI col = lane + (taps[t].kx + c * kLanes);
                const LaneF zero = {};
                w = (col >= 0 && col < width) ? w : zero;
            }
            sw[c] += w;
            sd[c] += ad * w;
            sr[c] += w * r;
            sg[c] += w * g;
            sb[c] += w * b;
        }
    }
    for (int c = 0; c < NC; ++c) {
        float* o = out + c * kLanes;
        std::memcpy(o, &sw[c], sizeof(LaneF));
        std::memcpy(o + NC * kLanes, &sd[c], sizeof(LaneF));
        std::memcpy(o + 2 * NC * kLanes, &sr[c], sizeof(LaneF));
        std::memcpy(o + 3 * NC * kLanes, &sg[c], sizeof(LaneF));
        std::memcpy(o + 4 * NC * kLanes, &sb[c], sizeof(LaneF));
    }
}

constexpr int kChunks = 2;
constexpr int kStep = kChunks * kLanes;

// The sums of pixels x0 .. x1 - 1 of row y (five arrays of x1 - x0 at
// sums), from the taps of the row. A chunk whose pixels all take every tap
// runs without the lane test.
KF_SIMD_CLONES void bandingRowSums(const BandingPlanes& pl, int y, int x0, int x1, int width, int lxMax,
                                   const BandingTap* taps, int count, float* sums) {
    const size_t rowAt = size_t(y) * pl.stride;
    float chunk[5 * kStep];
    for (int x = x0; x < x1; x += kStep) {
        const size_t at = rowAt + size_t(x);
        if (x >= lxMax && x + kStep - 1 + lxMax <= width - 1)
            bandingChunk<false, kChunks>(pl, at, x, width, taps, count, chunk);
        else
            bandingChunk<true, kChunks>(pl, at, x, width, taps, count, chunk);
        const int n = std::min(kStep, x1 - x);
        for (int c = 0; c < 5; ++c)
            for (int i = 0; i < n; ++i) sums[size_t(c) * size_t(x1 - x0) + size_t(x - x0 + i)] = chunk[c * kStep + i];
    }
}

// bandingFastPixel for the n pixels of a row at once, with the detail weight
// t and the gradation v of each pixel read beforehand.
KF_SIMD_CLONES void bandingFinishRow(const float* __restrict sw, const float* __restrict sr,
                                     const float* __restrict sg, const float* __restrict sb,
                                     const float* __restrict t, const float* __restrict v,
                                     const uint16_t* __restrict in, uint16_t* __restrict out, int n) {
    for (int i = 0; i < n; ++i) {
        const bool any = sw[i] > 0.0f;
        const float w = any ? sw[i] : 1.0f;
        const float keep = 1.0f - v[i] + v[i] * t[i];
        const float mix = (1.0f - t[i]) * v[i] / w;
        // Formed for every pixel and picked afterwards: no branch in the loop.
        const float r = std::min(float(in[3 * i]) * keep + sr[i] * mix, 65535.0f);
        const float g = std::min(float(in[3 * i + 1]) * keep + sg[i] * mix, 65535.0f);
        const float b = std::min(float(in[3 * i + 2]) * keep + sb[i] * mix, 65535.0f);
        out[3 * i] = any ? uint16_t(int32_t(r)) : in[3 * i];
        out[3 * i + 1] = any ? uint16_t(int32_t(g)) : in[3 * i + 1];
        out[3 * i + 2] = any ? uint16_t(int32_t(b)) : in[3 * i + 2];
    }
}

// Copies rows y0 .. y1 - 1 of the luminance plane and the image into the
// padded planes (padding zero).
void bandingFillPlanes(const BandingArgs& a, int y0, int y1) {
    const BandingPlanes& pl = a.planes;
    const int W = a.walk.width;
    for (int y = y0; y < y1; ++y) {
        float* row[4];
        for (int c = 0; c < 4; ++c) {
            row[c] = pl.data + size_t(c) * pl.planeSize + size_t(y) * pl.stride;
            std::fill(row[c], row[c] + pl.pad, 0.0f);
            std::fill(row[c] + pl.pad + W, row[c] + pl.stride, 0.0f);
            row[c] += pl.pad;
        }
        const size_t base = size_t(y) * size_t(W);
        const uint16_t* l = a.plane + base;
        const uint16_t* s = a.source + base * 3;
        for (int x = 0; x < W; ++x) {
            row[0][x] = float(l[x]);
            row[1][x] = float(s[3 * size_t(x)]);
            row[2][x] = float(s[3 * size_t(x) + 1]);
            row[3][x] = float(s[3 * size_t(x) + 2]);
        }
    }
}

}  // namespace

// Table pass of the fast worker, joined with the fill of the padded planes:
// job i fills its share of the tables and its share of the rows.
void MP_MT_CalcBandingTablesAndPlanes(TaskFuncParams job) {
    MP_MT_CalcBandingTables(job);
    const auto& a = *static_cast<const BandingArgs*>(static_cast<const MP_WalkArgs*>(job.args));
    const int64_t H = a.walk.height;
    const int first = int(int64_t(std::max(job.y0, 0)) * H / 65536);
    const int end = int(int64_t(std::min(job.y1, 65536)) * H / 65536);
    bandingFillPlanes(a, first, end);
}

void MP_MT_DeNoiseBandingPixelsFast(TaskFuncParams job) {
    const MP_WalkArgs& a = *static_cast<const MP_WalkArgs*>(job.args);
    const MP_Walk& walk = a.walk;
    if (walk.panorama) {
        // Wrapped columns: the per-pixel walk.
        MP_WalkForEachPixel(job, a.source, [&](const MP_WalkPixel& px, const int* cols) {
            bandingFastPixel(walkSums(a, cols, px.x, px.y, a.plane[px.idx]), a.plane[px.idx], px.in, px.out);
        });
        return;
    }
    const BandingPlanes& pl = static_cast<const BandingArgs&>(a).planes;
    // Row by row, eight pixels at a time over every tap of the row.
    const int x0 = job.x0, n = job.x1 - job.x0;
    if (n <= 0) return;
    std::vector<float> acc(size_t(n) * 5);
    std::vector<BandingTap> taps;
    taps.reserve(size_t(2 * walk.k / walk.s + 1) * size_t(2 * walk.lxMax / walk.s + 1));
    const float* sw = acc.data();
    const float* sd = sw + n;
    const float* sr = sd + n;
    const float* sg = sr + n;
    const float* sb = sg + n;
    const uint16_t* src = a.source;
    const ptrdiff_t stride = ptrdiff_t(pl.stride);
    // Rows a loop step apart read the same rows of the planes but one (their
    // taps lie on the same lattice), so the job takes its rows in that order:
    // one new plane row per output row instead of one per tap row keeps the
    // rows it reads in the core's own cache.
    const int rowStep = std::max(1, walk.s);
    std::vector<float> tv(size_t(n) * 2);  // detail weight and gradation of each pixel of a row
    for (int phase = 0; phase < rowStep; ++phase) {
        for (int y = job.y0 + phase; y < job.y1; y += rowStep) {
            // The taps of the row in walk order; columns that no pixel of the
            // job can take are left out.
            taps.clear();
            const int s = walk.s;
            int y1 = -walk.k;
            if (y + y1 < 0) y1 += ((-(y + y1) + s - 1) / s) * s;
            int y2 = walk.k;
            if (y + y2 >= walk.height - 1) y2 = walk.height - 1 - y;
            for (int ky = y1; ky <= y2; ky += s) {
                const int l = walk.half[MP_MAX_KERNEL_HEIGHT + ky];
                const float* kwRow = MP_WalkWeightRow(ky);
                for (int kx = -l; kx <= l; kx += s) {
                    if (std::max(x0, -kx) >= std::min(job.x1, walk.width - kx)) continue;
                    taps.push_back(BandingTap{ptrdiff_t(ky) * stride + kx, kx, kwRow[kx]});
                }
            }
            bandingRowSums(pl, y, x0, job.x1, walk.width, walk.lxMax, taps.data(), int(taps.size()), acc.data());
            const size_t rowIdx = size_t(y) * size_t(walk.width) + size_t(x0);
            for (int i = 0; i < n; ++i) {
                const Sums sum{sw[i], sd[i], 0.0f, 0.0f, 0.0f};
                tv[size_t(i)] = sum.w > 0.0f ? detailWeight(sum) : 0.0f;
                tv[size_t(n + i)] = MP_GradationTable[a.plane[rowIdx + size_t(i)]];
            }
            bandingFinishRow(sw, sr, sg, sb, tv.data(), tv.data() + n, src + rowIdx * 3, a.result + rowIdx * 3, n);
        }
    }
}

KF_OPERATOR_ENTRY(MP_calcPixelDeNoiseBanding) {
    (void)bytesPerPixelIn;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int W = int(width), H = int(height);
    const MP_WalkRadius rad = MP_WalkRadiusLoopstep(params, 500.0f);

    const size_t pixels = size_t(width) * size_t(height);
    MP_WalkBuffers buf;
    if (!buf.acquire(pixels, bytesPerPixelOut)) return MP_OUTOFMEMORY;

    BandingArgs a{};
    a.strength = params->p[1][0];
    MP_WalkSetup(&a, params, W, H, rad, kLayerRowDenoiseBanding, kGeometryRowDenoiseBanding, source, buf.result, buf.plane.get(), 2.0f);
    MP_MT_RunLuminancePlane(W, H, source, buf.plane.get(), params);
    const TaskFuncParams tmpl = MP_WalkTemplate(&a, params);

    const bool full = MP_UseFullWorker(params, kLayerRowDenoiseBanding);
    kf::core::PooledBlock planes;
    if (!full && !a.walk.panorama) {
        // The fast worker's padded planes, filled with the tables.
        a.planes.pad = a.walk.lxMax + kStep;
        a.planes.stride = size_t(W) + 2 * size_t(a.planes.pad);
        a.planes.planeSize = a.planes.stride * size_t(H);
        planes = kf::core::acquirePooled(a.planes.planeSize * 4 * sizeof(float));
        if (!planes) return MP_OUTOFMEMORY;
        a.planes.data = planes.as<float>();
        MP_MT_RunRowBandsAll(MP_MT_CalcBandingTablesAndPlanes, tmpl, 65536);
    } else {
        MP_MT_RunRowBandsAll(MP_MT_CalcBandingTables, tmpl, 65536);
    }

    MP_RunBlockPass(full ? MP_MT_DeNoiseBandingPixels : MP_MT_DeNoiseBandingPixelsFast, tmpl, W, H, 1);

    // After an abort the result holds rows of no pass: the destination keeps its image.
    MP_CopyFrameResult(destination, buf.result, pixels * size_t(bytesPerPixelOut));
    return MP_SUCCESS;
}
