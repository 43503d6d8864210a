// Patch-based noise reduction: the luminance family (HD, ultra HD and the
// iterative pass) and the colour variant. See denoise_hd.h for the idea.
//
// Per pixel (x, y) of a w x hgt image, with patch radius K, search radius L:
//   1. c0 = (R, G, B) of the pixel, lum0 its luminance.
//   2. Patch around the centre, clipped to the image: kx0 = max(0, x-K) - x,
//      kx1 = min(w-1, x+K) - x, ky0, ky1 likewise. Patch offsets are those
//      with |kx| + |ky| <= K inside that box (luminance family: also
//      |kx|, |ky| <= 2), weight wk = exp(-(kx^2 + ky^2) / a^2).
//   3. Candidate rows dy from max(0, y+ky0-L) - (y+ky0) to
//      min(hgt-1, y+ky1+L) - (y+ky1); per row, with Ll = L - |dy|, candidate
//      columns dx from max(0, x+kx0-Ll) - (x+kx0) to min(w-1, x+kx1+Ll) -
//      (x+kx1): the diamond |dx| + |dy| <= L, cut back where a candidate's
//      patch would leave the image. The centre is always a candidate.
//   4. Patch distance D = sum wk * (lum(cand + k) - lum(centre + k))^2 / sum wk
//      (colour variant: per channel), candidate weight W = exp(-D^2 / h^2),
//      read from MP_CurveTable at the nearest index of D / h in steps of
//      kWeightReach / 65535 (see kWeightReach).
//   5. m = sum W * colour(cand) / sum W; v = gradation at lum0;
//      r = (1 - v) * c0 + v * m; then the output stage.
//
// Pixels whose whole window lies inside the image ("interior") are done in
// tiles, one candidate offset at a time over a whole tile row: first the
// squared luminance differences of the tile (plus the patch margin), then the
// patch sums with weights normalised in advance (wk * 65535 / sum wk, which
// yields the table index directly), the table lookups and the weighted sums.
// All these loops run over contiguous memory and vectorise; each offset
// serves the pair of candidates p + o and p - o. Pixels near the border
// follow steps 2 to 5 literally, one pixel at a time.
#include "operators/denoise/denoise_hd.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/geometry.h"
#include "core/mp_buffers.h"
#include "core/mp_init.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/optables.h"
#include "core/progress_hook.h"
#include "core/splines.h"
#include "operators/denoise/denoise_shared.h"
#include "runtime/dispatcher.h"
#include "runtime/hd_patch_tables.h"

MP_DeNoiseHDArgs MP_DeNoiseHDArguments;

namespace {

constexpr int kTileRows = 32;
constexpr int kTileCols = 128;
constexpr int kLumPatchLimit = 2;  // |kx|, |ky| <= 2 for the luminance family

// Patch radius and search radius by quality level.
constexpr int kPatchHD[10] = KF_HD_PATCH_SIZES;

inline int clampi(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The weight table resolves the patch distance relative to the noise width:
// entry i stands for D = i / 65535 * kWeightReach * h and holds
// exp(-(D / h)^2); distances of kWeightReach * h and more (weight below
// 1.4e-11) get none. A table over D itself (step 1 / 65535) would give every
// candidate closer than one step the full weight 1 whatever h is: at low
// strengths (h of 1e-6 .. 1e-3) that averages patches that differ by up to
// a 256th of the range in luminance, so strength 0 still smoothed the image
// and small strengths smoothed far more than their h says.
constexpr float kWeightReach = 5.0f;

// Factor that turns a patch distance into its table index (see above).
inline float distanceScale(float h) { return 65535.0f / (kWeightReach * h); }

// Nearest table index of a scaled patch distance, limited to the table.
inline int tableIndex(float scaled) {
    return scaled < 65534.5f ? int(scaled + 0.5f) : 65535;
}

// ---------------------------------------------------------------------------
// Patch description shared by the paths of one job.
struct PatchOffsets {
    int n = 0;
    std::vector<int> kx, ky;
    std::vector<float> w;   // exp(-(kx^2 + ky^2) / a^2)
    std::vector<float> wn;  // w * 65535 / sum w (interior path)
    float sumw = 0.0f;
};

// Full (unclipped) patch of radius K with offsets limited to |kx|, |ky| <= lim;
// wn carries the distance scale of the weight table.
PatchOffsets makePatch(int K, int lim, float a, float scale) {
    PatchOffsets p;
    const float a2 = a * a;
    for (int ky = -K; ky <= K; ++ky) {
        if (std::abs(ky) > lim) continue;
        const int r = K - std::abs(ky);
        for (int kx = -r; kx <= r; ++kx) {
            if (std::abs(kx) > lim) continue;
            p.kx.push_back(kx);
            p.ky.push_back(ky);
            p.w.push_back(std::exp(-float(kx * kx + ky * ky) / a2));
        }
    }
    p.n = int(p.kx.size());
    for (float v : p.w) p.sumw += v;
    for (float v : p.w) p.wn.push_back(v * scale / p.sumw);
    return p;
}

// Tile scratch of one job.
struct TileScratch {
    std::vector<float> acc;   // Sw, then one sum per averaged channel, tile-sized each
    std::vector<float> diff;  // squared differences of the tile plus margin (per channel)
    std::vector<int> idx;     // one row of table indices
    std::vector<float> wgt;   // one row of candidate weights (per channel)
    std::vector<const float*> rows;  // patch-tap row pointers
    std::vector<float> wreg;  // candidate weights over the widened tile
    // Sizes for search radius L and patch reach R.
    void size(int sums, int L, int R) {
        acc.resize(size_t(sums) * kTileRows * kTileCols);
        diff.resize(size_t(kTileRows + L + 2 * R) * size_t(kTileCols + L + 2 * R));
        wreg.resize(size_t(kTileRows + L) * size_t(kTileCols + L));
        idx.resize(size_t(kTileCols + L));
        wgt.resize(size_t(kTileCols + L));
    }
};

// ---------------------------------------------------------------------------
// Output of one pixel: r = (1 - v) c0 + v m, then the fast or full stage.
struct OutputStage {
    const MP_Params* params;
    int width, height;
    int geometryRow;
    int layerType;
    float opacity;
    bool full;
    bool geometry;
};

inline void writePixel(const OutputStage& o, int x, int y, float c0r, float c0g, float c0b, float mr, float mg,
                       float mb, float v, uint16_t* out) {
    // (1 - v) c0 + v m, formed as c0 + v (m - c0): a mean equal to the pixel
    // (strength 0) then gives the pixel back exactly whatever v is, and the
    // kernel's mix() forms it the same way.
    const float rr = c0r + v * (mr - c0r);
    const float rg = c0g + v * (mg - c0g);
    const float rb = c0b + v * (mb - c0b);
    if (!o.full) {
        // The weighted mean can overshoot 1 by a rounding step; clamping keeps
        // the fast stage identical to the full one. Scaled back by the
        // inverse of the reading (v * MP_SAMPLE_TO_FLOAT), so that an
        // unchanged sample is written back as it was.
        out[0] = uint16_t(std::clamp(rr, 0.0f, 1.0f) / MP_SAMPLE_TO_FLOAT);
        out[1] = uint16_t(std::clamp(rg, 0.0f, 1.0f) / MP_SAMPLE_TO_FLOAT);
        out[2] = uint16_t(std::clamp(rb, 0.0f, 1.0f) / MP_SAMPLE_TO_FLOAT);
        return;
    }
    float g = 1.0f;
    if (o.geometry) g = MP_calcGeometryMethodOpacity(x, y, o.width, o.height, o.geometryRow, o.params);
    MP_FinalLayerStep(MP_Float3{c0r, c0g, c0b}, MP_Float3{rr, rg, rb}, g, o.layerType, o.opacity, out);
}

OutputStage makeOutputStage(const MP_DeNoiseHDArgs& a, const MP_Params* params, bool full) {
    OutputStage o{};
    o.params = params;
    o.width = a.width;
    o.height = a.height;
    o.geometryRow = a.geometryRow;
    o.layerType = a.layerType;
    o.opacity = a.opacity;
    o.full = full;
    o.geometry = full && params && params->geometry_needed != 0;
    return o;
}

// ---------------------------------------------------------------------------
// Vectorised kernels of the interior path. Compiled for AVX2 and for the
// baseline; the results are the same (no fused operations, gathers are
// exact loads).
#define KF_HOT __attribute__((target_clones("avx2", "default"), optimize("O3")))

// o[i] = (a[i] - b[i])^2
KF_HOT void squaredDiffRow(float* __restrict o, const float* __restrict a, const float* __restrict b, int n) {
    for (int i = 0; i < n; ++i) {
        const float d = a[i] - b[i];
        o[i] = d * d;
    }
}

// idx[i] = table index of sum_p wn[p] * rows[p][i], summed in patch order.
// The sums stay in registers (fixed tap counts) or in a local row, so the
// compiler sees that nothing aliases the rows it reads.
template <int P>
inline __attribute__((always_inline)) void patchSumFixed(int* __restrict idx, const float* const* rows,
                                                         const float* wn, int n) {
    const float* r[P];
    float w[P];
    for (int p = 0; p < P; ++p) {
        r[p] = rows[p];
        w[p] = wn[p];
    }
    for (int i = 0; i < n; ++i) {
        float d = w[0] * r[0][i];
        for (int p = 1; p < P; ++p) d = d + w[p] * r[p][i];
        idx[i] = int(std::min(d + 0.5f, 65535.0f));
    }
}

KF_HOT void patchSumRow(int* __restrict idx, const float* const* rows, const float* wn, int taps, int n) {
    if (taps == 5) return patchSumFixed<5>(idx, rows, wn, n);
    if (taps == 13) return patchSumFixed<13>(idx, rows, wn, n);
    float dist[kTileCols + MP_DENOISE_LUM_MAX_SEARCH];  // widened tile rows
    for (int i = 0; i < n; ++i) dist[i] = wn[0] * rows[0][i];
    for (int p = 1; p < taps; ++p) {
        const float* rp = rows[p];
        const float wp = wn[p];
        for (int i = 0; i < n; ++i) dist[i] = dist[i] + wp * rp[i];
    }
    for (int i = 0; i < n; ++i) idx[i] = int(std::min(dist[i] + 0.5f, 65535.0f));
}

// w[i] = table[idx[i]]
KF_HOT void lookupRow(float* __restrict w, const int* __restrict idx, const float* __restrict table, int n) {
    for (int i = 0; i < n; ++i) w[i] = table[idx[i]];
}

// sw += w; sr += w * r; sg += w * g; sb += w * b
KF_HOT void accumulateRow(float* __restrict sw, float* __restrict sr, float* __restrict sg, float* __restrict sb,
                          const float* __restrict w, const float* __restrict r, const float* __restrict g,
                          const float* __restrict b, int n) {
    for (int i = 0; i < n; ++i) {
        const float wi = w[i];
        sw[i] = sw[i] + wi;
        sr[i] = sr[i] + wi * r[i];
        sg[i] = sg[i] + wi * g[i];
        sb[i] = sb[i] + wi * b[i];
    }
}

// The two candidates of an offset pair (forward f, backward b) in one pass
// over the sums; the same additions in the same order as two single passes.
KF_HOT void accumulatePairRow(float* __restrict sw, float* __restrict sr, float* __restrict sg,
                              float* __restrict sb, const float* __restrict wf, const float* __restrict rf,
                              const float* __restrict gf, const float* __restrict bf, const float* __restrict wb,
                              const float* __restrict rb, const float* __restrict gb, const float* __restrict bb,
                              int n) {
    for (int i = 0; i < n; ++i) {
        const float a = wf[i], b = wb[i];
        sw[i] = (sw[i] + a) + b;
        sr[i] = (sr[i] + a * rf[i]) + b * rb[i];
        sg[i] = (sg[i] + a * gf[i]) + b * gb[i];
        sb[i] = (sb[i] + a * bf[i]) + b * bb[i];
    }
}

KF_HOT void accumulateChannelPairRow(float* __restrict sw, float* __restrict sc, const float* __restrict wf,
                                     const float* __restrict cf, const float* __restrict wb,
                                     const float* __restrict cb, int n) {
    for (int i = 0; i < n; ++i) {
        const float a = wf[i], b = wb[i];
        sw[i] = (sw[i] + a) + b;
        sc[i] = (sc[i] + a * cf[i]) + b * cb[i];
    }
}

// s += w; sc += w * c (one channel of the colour variant)
KF_HOT void accumulateChannelRow(float* __restrict sw, float* __restrict sc, const float* __restrict w,
                                 const float* __restrict c, int n) {
    for (int i = 0; i < n; ++i) {
        const float wi = w[i];
        sw[i] = sw[i] + wi;
        sc[i] = sc[i] + wi * c[i];
    }
}

// Fast output stage of n interior pixels of a row (writePixel without layer
// effects): m = S / Sw per channel, r = c0 + v (m - c0) with v the
// gradation at the pixel, clamped to 0..1 and scaled back to 16 bits.
KF_HOT void lumFinishFastRow(const float* __restrict sw, const float* __restrict sr, const float* __restrict sg,
                             const float* __restrict sb, const float* __restrict r, const float* __restrict g,
                             const float* __restrict b, const float* __restrict v, uint16_t* __restrict out,
                             int n) {
    for (int i = 0; i < n; ++i) {
        const float wsum = sw[i];
        const float mr = sr[i] / wsum, mg = sg[i] / wsum, mb = sb[i] / wsum;
        const float rr = r[i] + v[i] * (mr - r[i]);
        const float rg = g[i] + v[i] * (mg - g[i]);
        const float rb = b[i] + v[i] * (mb - b[i]);
        // clamp(x, 0, 1) / MP_SAMPLE_TO_FLOAT formed as the quotient clamped
        // to 0 .. 1 / MP_SAMPLE_TO_FLOAT (the division is monotonic, so the
        // value is the same, NaN included), and converted through a 32-bit
        // integer: a clamp that ends the arithmetic is one the compiler can
        // widen.
        const auto sample = [](float x) {
            constexpr float top = 1.0f / MP_SAMPLE_TO_FLOAT;
            const float q = x / MP_SAMPLE_TO_FLOAT;
            const float lo = q < 0.0f ? 0.0f : q;
            const float c = top < lo ? top : lo;
            return uint16_t(int32_t(c));
        };
        out[3 * i] = sample(rr);
        out[3 * i + 1] = sample(rg);
        out[3 * i + 2] = sample(rb);
    }
}

// ---------------------------------------------------------------------------
// Luminance family.

struct LumContext {
    int w = 0, h = 0, K = 1, L = 1;
    const float* Lp = nullptr;
    const float* Rp = nullptr;
    const float* Gp = nullptr;
    const float* Bp = nullptr;
    const float* curve = nullptr;
    const float* grad = nullptr;
    float scale = 65535.0f;  // distance scale of the weight table
    PatchOffsets patch;  // full shape
    float wtab[2 * MP_DENOISE_LUM_MAX_PATCH + 1][2 * MP_DENOISE_LUM_MAX_PATCH + 1];
};

// Border path: steps 2 to 5 with the clipped patch, one pixel.
void lumGeneralPixel(const LumContext& c, int x, int y, float& mr, float& mg, float& mb) {
    const int w = c.w, hgt = c.h, K = c.K, L = c.L;
    const int kx0 = std::max(0, x - K) - x, kx1 = std::min(w - 1, x + K) - x;
    const int ky0 = std::max(0, y - K) - y, ky1 = std::min(hgt - 1, y + K) - y;

    // Offsets of the clipped patch with their weights and centre values.
    ptrdiff_t ooff[64];
    float ow[64], oc[64];
    int n = 0;
    float sumw = 0.0f;
    for (int ky = ky0; ky <= ky1; ++ky) {
        if (std::abs(ky) > kLumPatchLimit) continue;
        const int r = K - std::abs(ky);
        const int a0 = std::max(std::max(kx0, -r), -kLumPatchLimit);
        const int a1 = std::min(std::min(kx1, r), kLumPatchLimit);
        for (int kx = a0; kx <= a1; ++kx) {
            ooff[n] = ptrdiff_t(ky) * ptrdiff_t(w) + kx;
            ow[n] = c.wtab[ky + MP_DENOISE_LUM_MAX_PATCH][kx + MP_DENOISE_LUM_MAX_PATCH];
            oc[n] = c.Lp[size_t(y + ky) * size_t(w) + size_t(x + kx)];
            sumw += ow[n];
            ++n;
        }
    }
    const float scale = c.scale / sumw;

    float sw = 0.0f, sr = 0.0f, sg = 0.0f, sb = 0.0f;
    const int dyS = std::max(0, y + ky0 - L) - (y + ky0);
    const int dyE = std::min(hgt - 1, y + ky1 + L) - (y + ky1);
    for (int dy = dyS; dy <= dyE; ++dy) {
        const int ll = L - std::abs(dy);
        const int dxS = std::max(0, x + kx0 - ll) - (x + kx0);
        const int dxE = std::min(w - 1, x + kx1 + ll) - (x + kx1);
        const float* crow = c.Lp + size_t(y + dy) * size_t(w) + size_t(x);
        for (int dx = dxS; dx <= dxE; ++dx) {
            const float* cand = crow + dx;  // candidate centre; its patch is cand[ooff[p]]
            float acc = 0.0f;
            for (int p = 0; p < n; ++p) {
                const float d = cand[ooff[p]] - oc[p];
                acc += ow[p] * (d * d);
            }
            const float W = c.curve[tableIndex(scale * acc)];
            const size_t ci = size_t(y + dy) * size_t(w) + size_t(x + dx);
            sw += W;
            sr += W * c.Rp[ci];
            sg += W * c.Gp[ci];
            sb += W * c.Bp[ci];
        }
    }
    mr = sr / sw;
    mg = sg / sw;
    mb = sb / sw;
}

// Region of one offset o = (dx, dy) of the interior path: the pixels whose
// distance under o is needed, the tile and the tile shifted by -o.
struct OffsetRegion {
    int ex0, ew;  // first column and width; rows y0 - dy .. y1 - 1
};

// Candidate weights under offset o from plane P (row length w) for the
// region of o over the tile [x0, x1) x [y0, y1): the curve at the patch
// distance of q + o to q for every pixel q of the region, row by row into
// s.wreg (rows of ew). R is the patch reach.
OffsetRegion offsetWeights(const float* P, size_t w, const PatchOffsets& patch, int R, const float* curve, int x0,
                           int x1, int y0, int y1, int dx, int dy, TileScratch& s) {
    const int ex0 = x0 - std::max(dx, 0), ex1 = x1 - std::min(dx, 0);
    const int ey0 = y0 - dy;
    const int ew = ex1 - ex0, eh = y1 - ey0;
    const int dw = ew + 2 * R, dh = eh + 2 * R;
    const int taps = patch.n;
    float* diff = s.diff.data();
    std::vector<const float*>& rows = s.rows;
    rows.resize(size_t(taps));
    for (int r = 0; r < dh; ++r) {
        const size_t yy = size_t(ey0 - R + r);
        squaredDiffRow(diff + size_t(r) * size_t(dw), P + (yy + size_t(dy)) * w + size_t(ex0 - R + dx),
                       P + yy * w + size_t(ex0 - R), dw);
    }
    for (int r = 0; r < eh; ++r) {
        for (int p = 0; p < taps; ++p)
            rows[size_t(p)] = diff + size_t(r + R + patch.ky[p]) * size_t(dw) + size_t(R + patch.kx[p]);
        patchSumRow(s.idx.data(), rows.data(), patch.wn.data(), taps, ew);
        lookupRow(s.wreg.data() + size_t(r) * size_t(ew), s.idx.data(), curve, ew);
    }
    return {ex0, ew};
}

// Interior path over the rectangle [x0, x1) x [y0, y1) (every pixel interior,
// x1 - x0 <= kTileCols, y1 - y0 <= kTileRows). Leaves Sw, SR, SG, SB in the
// scratch, rows of (x1 - x0).
//
// Offsets come in pairs: the distance of candidate p - o for pixel p is the
// distance of candidate p for pixel p - o under offset o, term by term and in
// the same order, so it is bit-identical. Each offset o of one half of the
// diamond is therefore evaluated once over the tile widened by o, and serves
// both p + o and p - o. The centre candidate has distance 0.
void lumInteriorRect(const LumContext& c, int x0, int x1, int y0, int y1, TileScratch& s) {
    const int tw = x1 - x0, th = y1 - y0;
    const int R = std::min(c.K, kLumPatchLimit);  // patch reach
    const size_t tsz = size_t(tw) * size_t(th);
    float* sw = s.acc.data();
    float* sr = sw + tsz;
    float* sg = sr + tsz;
    float* sb = sg + tsz;
    const float* wreg = s.wreg.data();
    const size_t w = size_t(c.w);

    // Centre candidate.
    std::fill(s.wgt.begin(), s.wgt.begin() + tw, c.curve[0]);
    std::fill(s.acc.begin(), s.acc.begin() + 4 * tsz, 0.0f);
    for (int r = 0; r < th; ++r) {
        const size_t ci = size_t(y0 + r) * w + size_t(x0);
        const size_t ti = size_t(r) * size_t(tw);
        accumulateRow(sw + ti, sr + ti, sg + ti, sb + ti, s.wgt.data(), c.Rp + ci, c.Gp + ci, c.Bp + ci, tw);
    }

    const int L = c.L;
    for (int dy = 0; dy <= L; ++dy) {
        const int ll = L - dy;
        for (int dx = dy == 0 ? 1 : -ll; dx <= ll; ++dx) {
            const auto [ex0, ew] = offsetWeights(c.Lp, w, c.patch, R, c.curve, x0, x1, y0, y1, dx, dy, s);
            for (int r = 0; r < th; ++r) {
                const size_t ti = size_t(r) * size_t(tw);
                // Candidate p + o, weighted by the distance at p.
                const float* wf = wreg + size_t(r + dy) * size_t(ew) + size_t(x0 - ex0);
                const size_t cf = size_t(y0 + r + dy) * w + size_t(x0 + dx);
                // Candidate p - o, weighted by the distance at p - o.
                const float* wb = wreg + size_t(r) * size_t(ew) + size_t(x0 - dx - ex0);
                const size_t cb = size_t(y0 + r - dy) * w + size_t(x0 - dx);
                accumulatePairRow(sw + ti, sr + ti, sg + ti, sb + ti, wf, c.Rp + cf, c.Gp + cf, c.Bp + cf, wb,
                                  c.Rp + cb, c.Gp + cb, c.Bp + cb, tw);
            }
        }
    }
}

void lumFinish(const LumContext& c, const OutputStage& o, uint16_t* dest, int x, int y, float mr, float mg,
               float mb) {
    const size_t i = size_t(y) * size_t(c.w) + size_t(x);
    const float lum0 = c.Lp[i];
    const float v = c.grad[int(lum0 * 65535.0f) & 0xFFFF];
    writePixel(o, x, y, c.Rp[i], c.Gp[i], c.Bp[i], mr, mg, mb, v, dest + i * 3);
}

// Tiles of the area [ax0, ax1) x [ay0, ay1): about kTileRows x kTileCols.
struct TileGrid {
    int ax0, ax1, ay0, ay1, cols, rows;
    TileGrid(int x0, int x1, int y0, int y1) : ax0(x0), ax1(x1), ay0(y0), ay1(y1) {
        cols = std::max(1, (x1 - x0 + kTileCols - 1) / kTileCols);
        rows = std::max(1, (y1 - y0 + kTileRows - 1) / kTileRows);
    }
    int count() const { return cols * rows; }
    void tile(int t, int& x0, int& x1, int& y0, int& y1) const {
        const int tc = t % cols, tr = t / cols;
        const int w = ax1 - ax0;
        x0 = ax0 + int(int64_t(w) * tc / cols);
        x1 = ax0 + int(int64_t(w) * (tc + 1) / cols);
        y0 = ay0 + tr * kTileRows;
        y1 = std::min(ay1, y0 + kTileRows);
    }
};

// Tiles of one job (claimed from `next` as the job goes when it is set,
// else every job.extra-th tile from job.jobIndex): the part of a tile whose
// windows lie inside the image goes through the tiled path (interiorRect
// once, then interiorRow(y, x0, x1, ti, tsz) per row with ti the index of
// its first pixel in the tile's sums of tsz entries each); the rest pixel by
// pixel through borderPixel(x, y). reach = search radius + patch radius.
// Claiming keeps every thread busy to the end of a block although tiles at
// the border cost several times an interior one; each pixel's arithmetic is
// the same whoever does its tile.
template <class InteriorRect, class InteriorRow, class BorderPixel>
void runTiles(const TaskFuncParams& job, std::atomic<int>* next, int width, int height, int reach,
              InteriorRect interiorRect, InteriorRow interiorRow, BorderPixel borderPixel) {
    const int ix0 = reach, ix1 = width - reach, iy0 = reach, iy1 = height - reach;
    const TileGrid grid(job.x0, job.x1, job.y0, job.y1);
    const int step = std::max(1, job.extra);
    const auto first = [&] { return next ? next->fetch_add(1, std::memory_order_relaxed) : job.jobIndex; };
    const auto following = [&](int t) { return next ? next->fetch_add(1, std::memory_order_relaxed) : t + step; };
    for (int t = first(); t < grid.count(); t = following(t)) {
        // A job takes tiles until none are left: a stop ends it early.
        if (kf::core::stopRequested()) return;
        int tx0, tx1, ty0, ty1;
        grid.tile(t, tx0, tx1, ty0, ty1);
        const int rx0 = std::max(tx0, ix0), rx1 = std::min(tx1, ix1);
        const int ry0 = std::max(ty0, iy0), ry1 = std::min(ty1, iy1);
        const bool inner = rx1 > rx0 && ry1 > ry0;
        if (inner) {
            interiorRect(rx0, rx1, ry0, ry1);
            const size_t tsz = size_t(rx1 - rx0) * size_t(ry1 - ry0);
            for (int y = ry0; y < ry1; ++y) interiorRow(y, rx0, rx1, size_t(y - ry0) * size_t(rx1 - rx0), tsz);
        }
        for (int y = ty0; y < ty1; ++y)
            for (int x = tx0; x < tx1; ++x) {
                if (inner && x >= rx0 && x < rx1 && y >= ry0 && y < ry1) continue;
                borderPixel(x, y);
            }
    }
}

void lumWorker(TaskFuncParams job, int fixedK, bool full) {
    const MP_DeNoiseHDArgs& a = *static_cast<const MP_DeNoiseHDArgs*>(job.args);
    if (a.width <= 0 || a.height <= 0 || job.x1 <= job.x0 || job.y1 <= job.y0) return;
    LumContext c;
    c.w = a.width;
    c.h = a.height;
    c.K = fixedK > 0 ? fixedK : clampi(a.K, 2, MP_DENOISE_LUM_MAX_PATCH);
    c.L = clampi(a.L, 0, MP_DENOISE_LUM_MAX_SEARCH);
    c.Lp = a.planeL;
    c.Rp = a.planeR;
    c.Gp = a.planeG;
    c.Bp = a.planeB;
    c.curve = MP_CurveTable;
    c.grad = MP_GradationTable;
    const float a2 = a.a * a.a;
    for (int ky = -MP_DENOISE_LUM_MAX_PATCH; ky <= MP_DENOISE_LUM_MAX_PATCH; ++ky)
        for (int kx = -MP_DENOISE_LUM_MAX_PATCH; kx <= MP_DENOISE_LUM_MAX_PATCH; ++kx)
            c.wtab[ky + MP_DENOISE_LUM_MAX_PATCH][kx + MP_DENOISE_LUM_MAX_PATCH] =
                std::exp(-float(kx * kx + ky * ky) / a2);
    c.scale = distanceScale(a.h);
    c.patch = makePatch(c.K, kLumPatchLimit, a.a, c.scale);
    const OutputStage o = makeOutputStage(a, job.params, full);

    const int R = std::min(c.K, kLumPatchLimit);
    TileScratch s;
    s.size(4, c.L, R);

    const float* sw = s.acc.data();
    float* grad = s.wgt.data();  // free while the rows are finished
    runTiles(
        job, a.nextTile, c.w, c.h, c.L + c.K,
        [&](int x0, int x1, int y0, int y1) { lumInteriorRect(c, x0, x1, y0, y1, s); },
        [&](int y, int x0, int x1, size_t ti, size_t tsz) {
            if (!full) {
                const size_t i = size_t(y) * size_t(c.w) + size_t(x0);
                for (int x = 0; x < x1 - x0; ++x) grad[x] = c.grad[int(c.Lp[i + size_t(x)] * 65535.0f) & 0xFFFF];
                lumFinishFastRow(sw + ti, sw + tsz + ti, sw + 2 * tsz + ti, sw + 3 * tsz + ti, c.Rp + i, c.Gp + i,
                                 c.Bp + i, grad, a.dest + i * 3, x1 - x0);
                return;
            }
            for (int x = x0; x < x1; ++x, ++ti) {
                const float wsum = sw[ti];
                lumFinish(c, o, a.dest, x, y, sw[tsz + ti] / wsum, sw[2 * tsz + ti] / wsum, sw[3 * tsz + ti] / wsum);
            }
        },
        [&](int x, int y) {
            float mr, mg, mb;
            lumGeneralPixel(c, x, y, mr, mg, mb);
            lumFinish(c, o, a.dest, x, y, mr, mg, mb);
        });
}

// ---------------------------------------------------------------------------
// Colour variant: every channel its own distance, weight and mean.

struct ColourContext {
    int w = 0, h = 0, K = 1, L = 1;
    const float* P[3] = {nullptr, nullptr, nullptr};
    const float* curve = nullptr;
    const float* grad = nullptr;
    float scale = 65535.0f;  // distance scale of the weight table
    float lumr = 0, lumg = 0, lumb = 0;
    PatchOffsets patch;
    std::vector<float> wtab;  // (2K + 1)^2 weights, row ky + K, column kx + K
    float weight(int kx, int ky) const { return wtab[size_t(ky + K) * size_t(2 * K + 1) + size_t(kx + K)]; }
};

// Scratch of the colour border path: the clipped patch of one pixel.
struct ColourPatchScratch {
    std::vector<ptrdiff_t> off;  // ky * width + kx
    std::vector<float> w;        // patch weights
    std::vector<float> centre;   // centre patch values, channel-major
};

void colourGeneralPixel(const ColourContext& c, int x, int y, float m[3], ColourPatchScratch& ps) {
    const int w = c.w, hgt = c.h, K = c.K, L = c.L;
    const int kx0 = std::max(0, x - K) - x, kx1 = std::min(w - 1, x + K) - x;
    const int ky0 = std::max(0, y - K) - y, ky1 = std::min(hgt - 1, y + K) - y;

    // Clipped patch (a radius of 20 has 841 offsets).
    const size_t cap = size_t(2 * K + 1) * size_t(2 * K + 1);
    ps.off.resize(cap);
    ps.w.resize(cap);
    ps.centre.resize(3 * cap);
    int n = 0;
    float sumw = 0.0f;
    const size_t centreIndex = size_t(y) * size_t(w) + size_t(x);
    for (int ky = ky0; ky <= ky1; ++ky) {
        const int r = K - std::abs(ky);
        for (int kx = std::max(kx0, -r); kx <= std::min(kx1, r); ++kx) {
            const ptrdiff_t off = ptrdiff_t(ky) * ptrdiff_t(w) + kx;
            ps.off[size_t(n)] = off;
            ps.w[size_t(n)] = c.weight(kx, ky);
            sumw += ps.w[size_t(n)];
            ++n;
        }
    }
    for (int ch = 0; ch < 3; ++ch)
        for (int p = 0; p < n; ++p) ps.centre[size_t(ch) * cap + size_t(p)] = (c.P[ch] + centreIndex)[ps.off[size_t(p)]];
    const float scale = c.scale / sumw;
    const ptrdiff_t* off = ps.off.data();
    const float* ow = ps.w.data();

    float sw[3] = {0, 0, 0}, sc[3] = {0, 0, 0};
    const int dyS = std::max(0, y + ky0 - L) - (y + ky0);
    const int dyE = std::min(hgt - 1, y + ky1 + L) - (y + ky1);
    for (int dy = dyS; dy <= dyE; ++dy) {
        const int ll = L - std::abs(dy);
        const int dxS = std::max(0, x + kx0 - ll) - (x + kx0);
        const int dxE = std::min(w - 1, x + kx1 + ll) - (x + kx1);
        const size_t rowIndex = size_t(y + dy) * size_t(w) + size_t(x);
        for (int dx = dxS; dx <= dxE; ++dx) {
            const size_t ci = rowIndex + size_t(ptrdiff_t(dx));
            for (int ch = 0; ch < 3; ++ch) {
                const float* cand = c.P[ch] + ci;
                const float* oc = ps.centre.data() + size_t(ch) * cap;
                float acc = 0.0f;
                for (int p = 0; p < n; ++p) {
                    const float d = cand[off[p]] - oc[p];
                    acc += ow[p] * (d * d);
                }
                const float W = c.curve[tableIndex(scale * acc)];
                sw[ch] += W;
                sc[ch] += W * c.P[ch][ci];
            }
        }
    }
    for (int ch = 0; ch < 3; ++ch) m[ch] = sc[ch] / sw[ch];
}

// Interior path of the colour variant; leaves per channel (Sw, Sc) in the
// scratch: acc = [Sw_R, S_R, Sw_G, S_G, Sw_B, S_B], tile-sized each. Offsets
// are paired as in the luminance path.
void colourInteriorRect(const ColourContext& c, int x0, int x1, int y0, int y1, TileScratch& s) {
    const int tw = x1 - x0, th = y1 - y0;
    const int R = c.K;
    const size_t tsz = size_t(tw) * size_t(th);
    const size_t w = size_t(c.w);
    const float* wreg = s.wreg.data();

    std::fill(s.acc.begin(), s.acc.begin() + 6 * tsz, 0.0f);
    std::fill(s.wgt.begin(), s.wgt.begin() + tw, c.curve[0]);
    for (int r = 0; r < th; ++r) {
        const size_t ci = size_t(y0 + r) * w + size_t(x0);
        const size_t ti = size_t(r) * size_t(tw);
        for (int ch = 0; ch < 3; ++ch) {
            float* swc = s.acc.data() + size_t(2 * ch) * tsz + ti;
            accumulateChannelRow(swc, swc + tsz, s.wgt.data(), c.P[ch] + ci, tw);
        }
    }

    const int L = c.L;
    for (int dy = 0; dy <= L; ++dy) {
        const int ll = L - dy;
        for (int dx = dy == 0 ? 1 : -ll; dx <= ll; ++dx) {
            for (int ch = 0; ch < 3; ++ch) {
                const float* P = c.P[ch];
                const auto [ex0, ew] = offsetWeights(P, w, c.patch, R, c.curve, x0, x1, y0, y1, dx, dy, s);
                for (int r = 0; r < th; ++r) {
                    const size_t ti = size_t(r) * size_t(tw);
                    float* swc = s.acc.data() + size_t(2 * ch) * tsz + ti;
                    const float* wf = wreg + size_t(r + dy) * size_t(ew) + size_t(x0 - ex0);
                    const float* wb = wreg + size_t(r) * size_t(ew) + size_t(x0 - dx - ex0);
                    accumulateChannelPairRow(swc, swc + tsz, wf, P + size_t(y0 + r + dy) * w + size_t(x0 + dx), wb,
                                             P + size_t(y0 + r - dy) * w + size_t(x0 - dx), tw);
                }
            }
        }
    }
}

void colourFinish(const ColourContext& c, const OutputStage& o, uint16_t* dest, int x, int y, const float m[3]) {
    const size_t i = size_t(y) * size_t(c.w) + size_t(x);
    const float r0 = c.P[0][i], g0 = c.P[1][i], b0 = c.P[2][i];
    const float lum0 = c.lumg * g0 + c.lumr * r0 + c.lumb * b0;
    const float v = c.grad[int(lum0 * 65535.0f) & 0xFFFF];
    writePixel(o, x, y, r0, g0, b0, m[0], m[1], m[2], v, dest + i * 3);
}

void colourWorker(TaskFuncParams job, bool full) {
    const MP_DeNoiseHDArgs& a = *static_cast<const MP_DeNoiseHDArgs*>(job.args);
    if (a.width <= 0 || a.height <= 0 || job.x1 <= job.x0 || job.y1 <= job.y0) return;
    ColourContext c;
    c.w = a.width;
    c.h = a.height;
    c.K = clampi(a.K, 0, MP_DENOISE_HD_MAX_RADIUS);
    c.L = clampi(a.L, 0, MP_DENOISE_HD_MAX_RADIUS);
    c.P[0] = a.planeR;
    c.P[1] = a.planeG;
    c.P[2] = a.planeB;
    c.curve = MP_CurveTable;
    c.grad = MP_GradationTable;
    if (job.params) {
        c.lumr = job.params->lumr;
        c.lumg = job.params->lumg;
        c.lumb = job.params->lumb;
    }
    const float a2 = a.a * a.a;
    const int side = 2 * c.K + 1;
    c.wtab.resize(size_t(side) * size_t(side));
    for (int ky = -c.K; ky <= c.K; ++ky)
        for (int kx = -c.K; kx <= c.K; ++kx)
            c.wtab[size_t(ky + c.K) * size_t(side) + size_t(kx + c.K)] = std::exp(-float(kx * kx + ky * ky) / a2);
    c.scale = distanceScale(a.h);
    c.patch = makePatch(c.K, c.K, a.a, c.scale);
    const OutputStage o = makeOutputStage(a, job.params, full);

    TileScratch s;
    s.size(6, c.L, c.K);
    ColourPatchScratch ps;

    const float* acc = s.acc.data();
    runTiles(
        job, a.nextTile, c.w, c.h, c.L + c.K,
        [&](int x0, int x1, int y0, int y1) { colourInteriorRect(c, x0, x1, y0, y1, s); },
        [&](int y, int x0, int x1, size_t ti, size_t tsz) {
            for (int x = x0; x < x1; ++x, ++ti) {
                float m[3];
                for (int ch = 0; ch < 3; ++ch) m[ch] = acc[(2 * ch + 1) * tsz + ti] / acc[2 * ch * tsz + ti];
                colourFinish(c, o, a.dest, x, y, m);
            }
        },
        [&](int x, int y) {
            float m[3];
            colourGeneralPixel(c, x, y, m, ps);
            colourFinish(c, o, a.dest, x, y, m);
        });
}

void fillTables(TaskFuncParams job, int gradationRow) {
    const int first = std::max(0, job.y0), end = std::min(65536, job.y1);
    // Entry i: the weight at D / h = i * kWeightReach / 65535; the last
    // entry collects every distance beyond the reach and weighs nothing.
    for (int i = first; i < end; ++i) {
        const float t = float(i) * (kWeightReach / 65535.0f);
        MP_CurveTable[i] = i < 65535 ? std::exp(-(t * t)) : 0.0f;
    }
    if (job.params && gradationRow >= 0 && gradationRow < MP_MAX_PARAMETER && end > first) {
        const float* s = job.params->p[gradationRow];
        MP_cubicSplineTable(first, end, MP_GradationTable, s[0], s[2], s[4], s[6], s[8], s[10], s[1], s[3], s[5],
                            s[7], s[9], s[11]);
    }
}

void reportColumnBlock(int k, int nb) {
    const float done = float(k + 1) / float(nb);
    kf::core::reportProgress(MP_ProgressStep, done * MP_ProgressRange + MP_ProgressStart);
}

}  // namespace

// ---------------------------------------------------------------------------

int MP_DeNoiseQualityLevel(float quality) {
    const float t = quality * 9.0f + 0.1f;
    if (!(t > 0.0f)) return 0;
    if (t >= 9.0f) return 9;
    return int(t);
}

float MP_DeNoiseNoiseWidth(float strength, float previewScale, float factor) {
    const float psf = previewScale;
    return 0.000001f + factor * strength * strength * psf * (1.0f - std::pow(1.0f - psf, 0.5f));
}

void MP_MT_CalcDeNoiseTables(TaskFuncParams job) {
    if (!job.args) return;
    fillTables(job, static_cast<const MP_DeNoiseHDArgs*>(job.args)->gradationRow);
}

void MP_MT_CalcGaussGradationTable(TaskFuncParams job) {
    if (!job.args) return;
    fillTables(job, 2);
}

void MP_MT_CalcFloatRGBL(TaskFuncParams job) {
    const MP_DeNoiseHDArgs& a = *static_cast<const MP_DeNoiseHDArgs*>(job.args);
    const float lr = job.params ? job.params->lumr : 0.0f;
    const float lg = job.params ? job.params->lumg : 0.0f;
    const float lb = job.params ? job.params->lumb : 0.0f;
    const size_t w = size_t(a.width);
    for (int y = job.y0; y < job.y1; ++y) {
        if (kf::core::stopRequestedAtRow(y - job.y0)) return;
        const uint16_t* s = a.source + size_t(y) * w * 3;
        const size_t o = size_t(y) * w;
        for (size_t x = 0; x < w; ++x) {
            const float r = float(s[3 * x]) * MP_SAMPLE_TO_FLOAT;
            const float g = float(s[3 * x + 1]) * MP_SAMPLE_TO_FLOAT;
            const float b = float(s[3 * x + 2]) * MP_SAMPLE_TO_FLOAT;
            a.planeR[o + x] = r;
            a.planeG[o + x] = g;
            a.planeB[o + x] = b;
            a.planeL[o + x] = lr * r + lg * g + lb * b;
        }
    }
}

void MP_MT_ConvertRGB16ToFloat(TaskFuncParams job) {
    const MP_DeNoiseHDArgs& a = *static_cast<const MP_DeNoiseHDArgs*>(job.args);
    const size_t w = size_t(a.width);
    for (int y = job.y0; y < job.y1; ++y) {
        if (kf::core::stopRequestedAtRow(y - job.y0)) return;
        const uint16_t* s = a.source + size_t(y) * w * 3;
        const size_t o = size_t(y) * w;
        for (size_t x = 0; x < w; ++x) {
            a.planeR[o + x] = float(s[3 * x]) * MP_SAMPLE_TO_FLOAT;
            a.planeG[o + x] = float(s[3 * x + 1]) * MP_SAMPLE_TO_FLOAT;
            a.planeB[o + x] = float(s[3 * x + 2]) * MP_SAMPLE_TO_FLOAT;
        }
    }
}

void MP_MT_DeNoiseLumHDPixelsK1(TaskFuncParams job) { lumWorker(job, 1, true); }
void MP_MT_DeNoiseLumHDPixelsK2(TaskFuncParams job) { lumWorker(job, 0, true); }
void MP_MT_DeNoiseLumHDPixelsK1Fast(TaskFuncParams job) { lumWorker(job, 1, false); }
void MP_MT_DeNoiseLumHDPixelsK2Fast(TaskFuncParams job) { lumWorker(job, 0, false); }
void MP_MT_DeNoiseHDPixels(TaskFuncParams job) { colourWorker(job, true); }
void MP_MT_DeNoiseHDPixelsFast(TaskFuncParams job) { colourWorker(job, false); }

namespace {

// Resets the family's argument block for a pass: frame, planar R, G, B from
// `rgbPlanes` (three planes of width * height floats), patch K / search L
// and the gradation, layer and geometry rows; prepares the geometry.
MP_DeNoiseHDArgs& resetHDArguments(int w, int h, const uint16_t* source, uint16_t* dest, float* rgbPlanes,
                                   MP_Params* params, int K, int L, int gradationRow, int layerRow, int geometryRow) {
    const size_t plane = size_t(w) * size_t(h);
    MP_DeNoiseHDArgs& a = MP_DeNoiseHDArguments;
    a = MP_DeNoiseHDArgs{};
    a.width = w;
    a.height = h;
    a.source = source;
    a.dest = dest;
    a.planeR = rgbPlanes;
    a.planeG = rgbPlanes + plane;
    a.planeB = rgbPlanes + 2 * plane;
    a.K = K;
    a.L = L;
    a.a = 1.0f;
    const MP_LayerSettings layer = MP_GetLayerSettings(params, layerRow);
    a.layerType = layer.blendtype;
    a.opacity = layer.opacity;
    a.gradationRow = gradationRow;
    a.geometryRow = geometryRow;
    MP_calcGeometryPrepare(w, h, geometryRow, params);
    return a;
}

// Strength 0 means no smoothing: the mean is the pixel itself (the centre is
// the only candidate), so the image comes back unchanged. The floor of the
// noise width (1e-6) would otherwise still let patches closer than it count,
// and with luminance-only similarity that mixes the colours of pixels whose
// luminance patches happen to agree. A width that is not a positive number
// (a preview factor outside 0..1) counts as strength 0.
void noSearchAtZeroStrength(MP_DeNoiseHDArgs& a, float strength) {
    if (!(strength > 0.0f) || !(a.h > 0.0f) || !std::isfinite(a.h)) {
        a.L = 0;
        a.h = 0.000001f;
    }
}

}  // namespace

int MP_DeNoiseLumHDPass(unsigned int width, unsigned int height, const uint16_t* source, uint16_t* dest,
                        float* floatPlane, MP_Params* params, int K, int L, float strength, int gradationRow,
                        int layerRow, int geometryRow, int blocksPerWidthUnit) {
    const int w = int(width), h = int(height);
    const int n = std::max(1, MP_UI_GetThreadCount());
    const size_t plane = size_t(width) * size_t(height);

    MP_DeNoiseHDArgs& a =
        resetHDArguments(w, h, source, dest, floatPlane + plane, params, K, L, gradationRow, layerRow, geometryRow);
    a.planeL = floatPlane;
    a.h = MP_DeNoiseNoiseWidth(strength, params->previewscalingfactor, 0.09f);
    noSearchAtZeroStrength(a, strength);
    std::atomic<int> nextTile{0};
    a.nextTile = &nextTile;

    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_MT_RunRowBandsAll(MP_MT_CalcDeNoiseTables, tmpl, 65536);
    MP_MT_RunRowBands(MP_MT_CalcFloatRGBL, tmpl, h);

    const bool full = MP_UseFullWorker(params, layerRow);
    MP_TaskFunc worker;
    if (K <= 1)
        worker = full ? MP_MT_DeNoiseLumHDPixelsK1 : MP_MT_DeNoiseLumHDPixelsK1Fast;
    else
        worker = full ? MP_MT_DeNoiseLumHDPixelsK2 : MP_MT_DeNoiseLumHDPixelsK2Fast;

    // Column blocks of about 64 N columns (finer for the wide-window
    // variants); inside a block the N jobs take interleaved tiles.
    const int nb = std::max(1, blocksPerWidthUnit * (w / (64 * n)));
    for (int k = 0; k < nb; ++k) {
        const int x0 = std::max(0, int(float(k) / float(nb) * float(w)));
        const int x1 = std::min(w, int(float(k + 1) / float(nb) * float(w)));
        if (x1 > x0) {
            const TileGrid grid(x0, x1, 0, h);
            tmpl.x0 = x0;
            tmpl.x1 = x1;
            tmpl.y0 = 0;
            tmpl.y1 = h;
            tmpl.extra = n;
            nextTile.store(0, std::memory_order_relaxed);
            for (int l = 0; l < n && l < grid.count(); ++l) {
                tmpl.jobIndex = l;
                MP_MT_StartTask(worker, &tmpl);
            }
            MP_MT_WaitAllTasks();
        }
        reportColumnBlock(k, nb);
    }
    a.nextTile = nullptr;
    return MP_SUCCESS;
}

namespace {

// Shared entry of the three luminance operators.
int runLumEntry(unsigned int width, unsigned int height, uint16_t* source, uint16_t* destination,
                MP_Params* params, const int* patchTab, int searchAdd, int gradationRow, int layerRow,
                int geometryRow, int blocksPerWidthUnit) {
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const float s = params->p[0][0];
    const int q = MP_DeNoiseQualityLevel(params->p[1][0]);
    const int K = patchTab[q];
    const int L = q + searchAdd;
    float* plane = static_cast<float*>(MP_UI_GetBuffer(size_t(width) * size_t(height) * 16));
    if (!plane) return MP_OUTOFMEMORY;
    return MP_DeNoiseLumHDPass(width, height, source, destination, plane, params, K, L, s, gradationRow, layerRow,
                               geometryRow, blocksPerWidthUnit);
}

constexpr int kPatchUHD[10] = KF_UHD_PATCH_SIZES;
constexpr int kPatchIter[10] = KF_ITERHD_PATCH_SIZES;

}  // namespace

KF_OPERATOR_ENTRY(MP_calcPixelDeNoiseLumHD) {
    return runLumEntry(width, height, source, destination, params, kPatchHD, 1, KF_DN_HD_SPLINE_ROW, KF_DN_HD_LAYER_ROW,
                       KF_DN_HD_GEOMETRY_ROW, 1);
}

KF_OPERATOR_ENTRY(MP_calcPixelDeNoiseLumUHD) {
    return runLumEntry(width, height, source, destination, params, kPatchUHD, 11, KF_DN_HD_SPLINE_ROW,
                       KF_DN_HD_LAYER_ROW, KF_DN_HD_GEOMETRY_ROW, 5);
}

KF_OPERATOR_ENTRY(MP_calcPixelDeNoiseLumIterHD) {
    // Row 2 holds the caller's iteration setting; the gradation is row 3.
    return runLumEntry(width, height, source, destination, params, kPatchIter, 1, KF_DN_LUMITERHD_SPLINE_ROW,
                       KF_DN_LUMITERHD_LAYER_ROW, KF_DN_LUMITERHD_GEOMETRY_ROW, 5);
}

KF_OPERATOR_ENTRY(MP_calcPixelDeNoiseHD) {
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    const int n = std::max(1, MP_UI_GetThreadCount());
    const float s = params->p[0][0];
    const int q = MP_DeNoiseQualityLevel(params->p[1][0]);
    const size_t plane = size_t(width) * size_t(height);
    float* img = static_cast<float*>(MP_UI_GetBuffer(plane * 12));
    if (!img) return MP_OUTOFMEMORY;

    MP_DeNoiseHDArgs& a = resetHDArguments(w, h, source, destination, img, params, kPatchHD[q], q + 1,
                                           KF_DN_HD_SPLINE_ROW, KF_DN_HD_LAYER_ROW, KF_DN_HD_GEOMETRY_ROW);
    a.h = MP_DeNoiseNoiseWidth(s, params->previewscalingfactor, 0.27f);
    noSearchAtZeroStrength(a, s);

    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_MT_RunRowBandsAll(MP_MT_CalcGaussGradationTable, tmpl, 65536);
    MP_MT_RunRowBands(MP_MT_ConvertRGB16ToFloat, tmpl, h);

    const MP_TaskFunc worker =
        MP_UseFullWorker(params, KF_DN_HD_LAYER_ROW) ? MP_MT_DeNoiseHDPixels : MP_MT_DeNoiseHDPixelsFast;
    // Row blocks of about 16 N rows, N slices each.
    const int nb = std::max(1, h / ((64 * n) / 4));
    tmpl.jobIndex = 0;
    tmpl.extra = 1;
    MP_RunBlockPass(worker, tmpl, w, h, q >= 5 ? 1 : 4, nb);
    return MP_SUCCESS;
}
