// Colour and tone operators: colour-cloud reduction, chroma balance,
// colour-space conversion, highlight protection and highlight recovery.
#include <algorithm>
#include <cmath>
#include <mutex>
#include <type_traits>
#include <vector>

#include "core/blur.h"
#include "core/geometry.h"
#include "core/mp_init.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/optables.h"
#include "core/simd_dispatch.h"
#include "core/safe_convert.h"
#include "operators/sharpen/color_tone.h"
#include "operators/sharpen/detail_workers.h"
#include "operators/sharpen/local_contrast.h"
#include "operators/sharpen/sharpen_entries.h"
#include "operators/sharpen/sharpen_shared.h"
#include "runtime/dispatcher.h"

namespace {

inline float clamp01ColorTone(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

// Writes one result pixel (floats 0..1 nominal) of a per-pixel operator: the
// fast path rounds the clamped value, the full path runs the frame's layer
// step with the geometry opacity of `geometryRow`.
struct PixelOut {
    bool full = false;
    int blendtype = 0;
    float opacity = 1.0f;
    int geometryRow = 4;
    bool geometry = false;
    int w = 0, h = 0;
    const MP_Params* params = nullptr;
    void write(int x, int y, const uint16_t* c, MP_Float3 r, uint16_t* out) const {
        if (!full) {
            out[0] = uint16_t(clamp01ColorTone(r.x) * 65535.0f + 0.5f);
            out[1] = uint16_t(clamp01ColorTone(r.y) * 65535.0f + 0.5f);
            out[2] = uint16_t(clamp01ColorTone(r.z) * 65535.0f + 0.5f);
            return;
        }
        const MP_Float3 o{float(c[0]) * MP_SAMPLE_TO_FLOAT, float(c[1]) * MP_SAMPLE_TO_FLOAT,
                          float(c[2]) * MP_SAMPLE_TO_FLOAT};
        const float m = geometry ? MP_calcGeometryMethodOpacity(x, y, w, h, geometryRow, params) : 1.0f;
        MP_FinalLayerStep(o, r, m, blendtype, opacity, out);
    }
};

PixelOut pixelOut(int w, int h, MP_Params* params, int layerRow, int geometryRow) {
    // Prepared once per entry: the preparation rewrites the row.
    MP_calcGeometryPrepare(w, h, geometryRow, params);
    PixelOut o;
    o.full = MP_UseFullWorker(params, layerRow);
    const MP_LayerSettings l = MP_GetLayerSettings(params, layerRow);
    o.blendtype = l.blendtype;
    o.opacity = l.opacity;
    o.geometryRow = geometryRow;
    o.geometry = params->geometry_needed != 0;
    o.w = w;
    o.h = h;
    o.params = params;
    return o;
}

}  // namespace

// ---------------------------------------------------------------------------
// Colour clouds: low-frequency colour blotches (chroma noise) are removed by
// replacing the two colour differences R-Y and B-Y with their mean over a
// wide footprint, each sample weighted by its luminance similarity to the
// centre (1 / (1 + dL^2 / sigma^2)^2, a Cauchy-type falloff that is
// cheaper than the Gaussian and as selective), so colour does not bleed across edges.
// Luminance is kept. The footprint is sampled on a grid of step
// max(1, R / 4) (at most 9 x 9 taps): chroma blotches are smooth, so a
// sparse, deterministic grid gives the same mean as the dense window at a
// fraction of the cost, and the device kernel uses the very same taps.
// Rows: p[0][0] radius, p[1][0] strength, gradation row 2, layer row 3,
// geometry row 4.

namespace {

// Adds one tap to n adjacent pixels whose neighbours at that offset start at
// rgb: the luminance-similarity weight and the weighted colour differences.
KF_SIMD_CLONES void ColorCloudsTaps(const uint16_t* __restrict rgb, const float* __restrict L0, int n, float lr,
                                    float lg, float lb, float invSigma2, float* __restrict sw,
                                    float* __restrict scr, float* __restrict scb) {
    for (int i = 0; i < n; ++i) {
        const float r = float(rgb[3 * i]) * MP_SAMPLE_TO_FLOAT, g = float(rgb[3 * i + 1]) * MP_SAMPLE_TO_FLOAT,
                    b = float(rgb[3 * i + 2]) * MP_SAMPLE_TO_FLOAT;
        const float l = lr * r + lg * g + lb * b;
        const float dl = l - L0[i];
        const float qd = 1.0f + (dl * dl) * invSigma2;
        const float wt = 1.0f / (qd * qd);
        sw[i] += wt;
        scr[i] += wt * (r - l);
        scb[i] += wt * (b - l);
    }
}

// The same tap from the planes of luminance and colour differences (the
// values ColorCloudsTaps forms from the pixels, formed once per pixel).
KF_SIMD_CLONES void ColorCloudsPlaneTaps(const float* __restrict l, const float* __restrict cr,
                                         const float* __restrict cb, const float* __restrict L0, int n,
                                         float invSigma2, float* __restrict sw, float* __restrict scr,
                                         float* __restrict scb) {
    for (int i = 0; i < n; ++i) {
        const float dl = l[i] - L0[i];
        const float qd = 1.0f + (dl * dl) * invSigma2;
        const float wt = 1.0f / (qd * qd);
        sw[i] += wt;
        scr[i] += wt * cr[i];
        scb[i] += wt * cb[i];
    }
}

// Luminance and colour differences of rows y0 .. y1 - 1 into three planes.
KF_SIMD_CLONES void ColorCloudsPlaneRow(const uint16_t* __restrict rgb, int n, float lr, float lg, float lb,
                                        float* __restrict l, float* __restrict cr, float* __restrict cb) {
    for (int i = 0; i < n; ++i) {
        const float r = float(rgb[3 * i]) * MP_SAMPLE_TO_FLOAT, g = float(rgb[3 * i + 1]) * MP_SAMPLE_TO_FLOAT,
                    b = float(rgb[3 * i + 2]) * MP_SAMPLE_TO_FLOAT;
        const float li = lr * r + lg * g + lb * b;
        l[i] = li;
        cr[i] = r - li;
        cb[i] = b - li;
    }
}

// Output of one row from its sums: the colour differences moved towards
// their weighted means by the amount a, luminance kept, green from the
// luminance (or kept when its weight is too small to solve for).
KF_SIMD_CLONES void ColorCloudsFinishRow(const uint16_t* __restrict line, const float* __restrict L0,
                                         const float* __restrict SW, const float* __restrict SCR,
                                         const float* __restrict SCB, const float* __restrict A, int n, float lr,
                                         float lg, float lb, uint16_t* __restrict o) {
    // The result with and without sums is formed for every pixel and the
    // one that applies picked at the end, so the loop has no branch and the
    // compiler can widen it; the picked values are the ones the branches
    // give.
    const bool solveGreen = lg > 0.001f;
    const float lgs = solveGreen ? lg : 1.0f;
    // clamp01(v) * 65535 + 0.5 formed as v * 65535 + 0.5 clamped to
    // 0.5 .. 65535.5 (the same value, NaN included).
    const auto level = [](float v) {
        const float t = v * 65535.0f + 0.5f;
        const float lo = 0.5f < t ? t : 0.5f;
        const float c = 65535.5f < lo ? 65535.5f : lo;
        return uint16_t(int32_t(c));
    };
    // One loop for each way of forming green (a choice for the whole row).
    const auto row = [&](auto solve) {
        for (int x = 0; x < n; ++x) {
            const uint16_t* c = line + size_t(x) * 3;
            const float r0 = float(c[0]) * MP_SAMPLE_TO_FLOAT, g0 = float(c[1]) * MP_SAMPLE_TO_FLOAT,
                        b0 = float(c[2]) * MP_SAMPLE_TO_FLOAT;
            const float l0 = L0[x];
            const float sw = SW[x], scr = SCR[x], scb = SCB[x];
            const float a = A[x];
            const float cr0 = r0 - l0, cb0 = b0 - l0;
            // With sums.
            const float rn = l0 + (cr0 + a * (scr / sw - cr0)), bn = l0 + (cb0 + a * (scb / sw - cb0));
            const float gn = solve ? (l0 - lr * rn - lb * bn) / lgs : g0;
            // Without (the colour differences kept).
            const float rk = l0 + cr0, bk = l0 + cb0;
            const float gk = solve ? (l0 - lr * rk - lb * bk) / lgs : g0;
            // The pick as a bit mask: a choice between two computed values that
            // leaves neither of them to one side of a branch.
            const uint16_t keep = uint16_t(-int32_t(sw > 0.0f));
            o[3 * size_t(x)] = uint16_t((level(rn) & keep) | (level(rk) & ~keep));
            o[3 * size_t(x) + 1] = uint16_t((level(gn) & keep) | (level(gk) & ~keep));
            o[3 * size_t(x) + 2] = uint16_t((level(bn) & keep) | (level(bk) & ~keep));
        }
    };
    if (solveGreen)
        row(std::true_type{});
    else
        row(std::false_type{});
}



}  // namespace

int MP_ColorCloudsReach(const MP_Params* params, float ukm) {
    const float rf = params->p[0][0] * 500.0f * params->previewscalingfactor;
    const int radius = rf > 0.0f ? int(std::min(rf, 500.0f)) : 0;
    const float rr = float(radius) * ukm;
    return std::clamp(rr >= 1.0f ? int(rr) : 1, 1, MP_MAX_KERNEL_HEIGHT);
}

KF_OPERATOR_ENTRY(MP_calcPixelColorClouds) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    const float s = params->p[1][0];
    if (!(s > 0.0f) && MP_DetailPlainOutput(params, KF_SH_DETAIL_LAYER_ROW, KF_SH_DETAIL_GEOMETRY_ROW)) {
        if (destination != source) std::copy(source, source + size_t(w) * size_t(h) * 3, destination);
        return MP_SUCCESS;
    }
    kf::operators::HeapBlocks heap;
    auto* effect = static_cast<uint16_t*>(heap.get(size_t(w) * size_t(h) * 6));
    if (!effect) return MP_OUTOFMEMORY;
    const bool wrap = MP_UI_GetPanoramaMode() != 0;
    // Outside panorama mode the taps read planes of luminance and colour
    // differences, formed once per pixel instead of once per tap.
    float* planes = wrap ? nullptr : static_cast<float*>(heap.get(size_t(w) * size_t(h) * 3 * sizeof(float)));
    if (!wrap && !planes) return MP_OUTOFMEMORY;
    const int R = MP_ColorCloudsReach(params, MP_DetailUnitKernelMultiplier(params));
    MP_LocalContrastFillGradation(params, KF_SH_DETAIL_SPLINE_ROW);

    struct Pass {
        int w, h, R, step;
        float s, invSigma2, lr, lg, lb;
        bool wrap;
        const MP_Params* p;
        const uint16_t* src;
        uint16_t* out;
        const float* planeL = nullptr;  // luminance, R - L, B - L planes (null in panorama mode)
        const float* planeCR = nullptr;
        const float* planeCB = nullptr;
        // The sums of one pixel over its taps; the panorama wrap reaches
        // round the edges, so it walks pixel by pixel.
        void walkPixel(int x, int y, float l0, float& sw, float& scr, float& scb) const {
            const int n = R / step;
            const bool table = p->lx_max > 0 && p->lx_max <= MP_MAX_KERNEL_HEIGHT;
            for (int j = -n; j <= n; ++j) {
                const int dy = j * step;
                const int yy = y + dy;
                if (yy < 0 || yy >= h) continue;
                int hw = R;
                if (table) {
                    hw = p->lx[MP_MAX_KERNEL_HEIGHT + dy];
                    if (hw <= 0) continue;
                }
                const int m = std::min(hw, MP_MAX_KERNEL_HEIGHT) / step;
                const uint16_t* row = src + size_t(yy) * size_t(w) * 3;
                for (int i = -m; i <= m; ++i) {
                    int xx = x + i * step;
                    if (xx < 0 || xx >= w) {
                        if (!wrap) continue;
                        xx = ((xx % w) + w) % w;
                    }
                    ColorCloudsTaps(row + size_t(xx) * 3, &l0, 1, lr, lg, lb, invSigma2, &sw, &scr, &scb);
                }
            }
        }
        void operator()(int y0, int y1) const {
            const int n = R / step;
            const bool table = p->lx_max > 0 && p->lx_max <= MP_MAX_KERNEL_HEIGHT;
            std::vector<float> rowSums(size_t(w) * 4);
            float* L0 = rowSums.data();
            float* SW = L0 + w;
            float* SCR = SW + w;
            float* SCB = SCR + w;
            std::vector<float> AMT(static_cast<size_t>(w));
            for (int y = y0; y < y1; ++y) {
                const uint16_t* line = src + size_t(y) * size_t(w) * 3;
                for (int x = 0; x < w; ++x) {
                    const uint16_t* c = line + size_t(x) * 3;
                    L0[x] = lr * (float(c[0]) * MP_SAMPLE_TO_FLOAT) + lg * (float(c[1]) * MP_SAMPLE_TO_FLOAT) +
                            lb * (float(c[2]) * MP_SAMPLE_TO_FLOAT);
                }
                std::fill(SW, SW + size_t(w) * 3, 0.0f);
                if (wrap) {
                    for (int x = 0; x < w; ++x) walkPixel(x, y, L0[x], SW[x], SCR[x], SCB[x]);
                } else {
                    // Every tap for all the pixels it reaches inside the
                    // picture at once; each pixel still meets its taps row
                    // by row, left to right, so the sums are the per-pixel
                    // walk's.
                    for (int j = -n; j <= n; ++j) {
                        const int dy = j * step;
                        const int yy = y + dy;
                        if (yy < 0 || yy >= h) continue;
                        int hw = R;
                        if (table) {
                            hw = p->lx[MP_MAX_KERNEL_HEIGHT + dy];
                            if (hw <= 0) continue;
                        }
                        const int m = std::min(hw, MP_MAX_KERNEL_HEIGHT) / step;
                        const size_t row = size_t(yy) * size_t(w);
                        for (int i = -m; i <= m; ++i) {
                            const int dx = i * step;
                            const int xa = std::max(0, -dx), xb = std::min(w, w - dx);
                            const size_t at = row + size_t(xa + dx);
                            if (xb > xa)
                                ColorCloudsPlaneTaps(planeL + at, planeCR + at, planeCB + at, L0 + xa, xb - xa,
                                                     invSigma2, SW + xa, SCR + xa, SCB + xa);
                        }
                    }
                }
                // The amount per pixel (a table read), then the row at once.
                float* A = AMT.data();
                for (int x = 0; x < w; ++x) A[x] = s * MP_GradationTable[std::clamp(int(L0[x] * 65535.0f), 0, 65535)];
                ColorCloudsFinishRow(line, L0, SW, SCR, SCB, A, w, lr, lg, lb, out + size_t(y) * size_t(w) * 3);
            }
        }
    } pass;
    pass.w = w;
    pass.h = h;
    pass.R = R;
    pass.step = std::max(1, R / 4);
    pass.s = std::clamp(s, 0.0f, 1.0f);
    const float sigma = 0.04f + 0.16f * pass.s;
    pass.invSigma2 = 1.0f / (sigma * sigma);
    pass.lr = params->lumr;
    pass.lg = params->lumg;
    pass.lb = params->lumb;
    pass.wrap = wrap;
    pass.p = params;
    pass.src = source;
    pass.out = effect;
    if (planes) {
        const size_t plane = size_t(w) * size_t(h);
        pass.planeL = planes;
        pass.planeCR = planes + plane;
        pass.planeCB = planes + 2 * plane;
        const auto fill = [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                const size_t at = size_t(y) * size_t(w);
                ColorCloudsPlaneRow(source + at * 3, w, pass.lr, pass.lg, pass.lb, planes + at, planes + plane + at,
                                    planes + 2 * plane + at);
            }
        };
        MP_MT_ForRowBands(0, h, fill);
    }
    MP_DetailRowPass(w, h, pass, 4);
    MP_DetailFinish(w, h, source, destination, effect, params, KF_SH_DETAIL_LAYER_ROW, KF_SH_DETAIL_GEOMETRY_ROW);
    return MP_SUCCESS;
}

// ---------------------------------------------------------------------------
// Balance chroma: removes a colour cast. Pass 1 measures the mean colour
// difference (R-Y, B-Y) and the mean chroma magnitude, each pixel weighted by
// the gradation of row 2 at its luminance (a mid-tone bell measures the cast
// where it is most visible). Pass 2 subtracts p[0][0] times the mean cast and
// balances saturation with p[1][0] (0.5 neutral; above lifts weak and tames
// strong chroma, below the opposite), weighted again by the gradation.
// Luminance is kept. Layer row 3, geometry row 4. Needs no buffer.

KF_OPERATOR_ENTRY(MP_calcPixelBalanceChroma) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    MP_LocalContrastFillGradation(params, KF_SH_DETAIL_SPLINE_ROW);
    const float lr = params->lumr, lg = params->lumg, lb = params->lumb;

    struct Measure {
        int w;
        float lr, lg, lb;
        const uint16_t* src;
        std::mutex lock;
        double sw = 0, scr = 0, scb = 0, smag = 0;
        void operator()(int y0, int y1) {
            double w0 = 0, r0 = 0, b0 = 0, m0 = 0;
            for (int y = y0; y < y1; ++y) {
                const uint16_t* c = src + size_t(y) * size_t(w) * 3;
                for (int x = 0; x < w; ++x, c += 3) {
                    const float r = float(c[0]) * MP_SAMPLE_TO_FLOAT, b = float(c[2]) * MP_SAMPLE_TO_FLOAT;
                    const float l = lr * r + lg * float(c[1]) * MP_SAMPLE_TO_FLOAT + lb * b;
                    const float g = MP_GradationTable[std::clamp(int(l * 65535.0f), 0, 65535)];
                    const float cr = r - l, cb = b - l;
                    w0 += g;
                    r0 += g * cr;
                    b0 += g * cb;
                    m0 += g * std::sqrt(cr * cr + cb * cb);
                }
            }
            std::lock_guard<std::mutex> guard(lock);
            sw += w0;
            scr += r0;
            scb += b0;
            smag += m0;
        }
    } measure;
    measure.w = w;
    measure.lr = lr;
    measure.lg = lg;
    measure.lb = lb;
    measure.src = source;
    MP_DetailStripePass(h, measure);
    if (MP_UI_GetAbort() != 0) return MP_SUCCESS;
    const float mcr = measure.sw > 0 ? float(measure.scr / measure.sw) : 0.0f;
    const float mcb = measure.sw > 0 ? float(measure.scb / measure.sw) : 0.0f;
    const float mref = measure.sw > 0 ? float(measure.smag / measure.sw) : 0.0f;

    struct Apply {
        int w;
        float lr, lg, lb, amount, t, mcr, mcb, mref;
        PixelOut out;
        const uint16_t* src;
        uint16_t* dst;
        void operator()(int y0, int y1) const {
            for (int y = y0; y < y1; ++y)
                for (int x = 0; x < w; ++x) {
                    const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 3;
                    const uint16_t c[3] = {src[i], src[i + 1], src[i + 2]};
                    const float r = float(c[0]) * MP_SAMPLE_TO_FLOAT, gch = float(c[1]) * MP_SAMPLE_TO_FLOAT,
                                b = float(c[2]) * MP_SAMPLE_TO_FLOAT;
                    const float l = lr * r + lg * gch + lb * b;
                    const float g = MP_GradationTable[std::clamp(int(l * 65535.0f), 0, 65535)];
                    const float cr = r - l, cb = b - l;
                    float ncr = cr - amount * g * mcr;
                    float ncb = cb - amount * g * mcb;
                    if (t != 0.0f) {
                        const float mag = std::sqrt(ncr * ncr + ncb * ncb);
                        const float f = std::clamp(std::pow((mref + 0.002f) / (mag + 0.002f), 0.5f * t), 0.25f, 4.0f);
                        const float k = 1.0f + g * (f - 1.0f);
                        ncr *= k;
                        ncb *= k;
                    }
                    const float dr = ncr - cr, db = ncb - cb;
                    const float dg = lg > 0.001f ? -(lr * dr + lb * db) / lg : 0.0f;
                    out.write(x, y, c, MP_Float3{r + dr, gch + dg, b + db}, dst + i);
                }
        }
    } apply;
    apply.w = w;
    apply.lr = lr;
    apply.lg = lg;
    apply.lb = lb;
    apply.amount = params->p[0][0];
    const float t = (params->p[1][0] - 0.5f) * 2.0f;
    apply.t = t == t ? std::clamp(t, -1.0f, 1.0f) : 0.0f;
    apply.mcr = mcr;
    apply.mcb = mcb;
    apply.mref = mref;
    apply.out = pixelOut(w, h, params, KF_SH_DETAIL_LAYER_ROW, KF_SH_DETAIL_GEOMETRY_ROW);
    apply.src = source;
    apply.dst = destination;
    MP_DetailRowPass(w, h, apply, 4);
    return MP_SUCCESS;
}

// ---------------------------------------------------------------------------
// Colour-space conversion: a 3x3 matrix in linear light. p[0][0..8] hold the
// matrix row-major, each entry encoded around 0.5: m_ij = d_ij + 4 (p - 0.5),
// so an all-0.5 block is the identity. The working images carry the
// standard 2.2 encoding; samples are decoded with it (table
// MP_CurveTable = (i/65535)^2.2), multiplied, clamped and re-encoded. The
// output gamma setting of the core belongs to file output and is not used
// here, so the device kernel, which sees only the block, computes the same.
// No layer, no geometry, no failure result.

void MP_ColorSpaceMatrix(const MP_Params* params, float m[9]) {
    for (int i = 0; i < 9; ++i) {
        const float v = params->p[0][i];
        m[i] = ((i % 4) == 0 ? 1.0f : 0.0f) + 4.0f * ((v == v ? v : 0.5f) - 0.5f);
    }
}

KF_OPERATOR_ENTRY(MP_calcPixelColorSpaceConversion) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params || width == 0 || height == 0) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    float m[9];
    MP_ColorSpaceMatrix(params, m);
    bool identity = true;
    for (int i = 0; i < 9; ++i) identity = identity && m[i] == ((i % 4) == 0 ? 1.0f : 0.0f);
    if (identity) {
        if (destination != source) std::copy(source, source + size_t(w) * size_t(h) * 3, destination);
        return MP_SUCCESS;
    }
    MP_DetailArgs a;
    a.power = MP_COLORSPACE_GAMMA;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_MT_RunRowBandsAll(MP_MT_CalcPowerTable1, tmpl, 65536);

    struct Pass {
        int w;
        float m[9];
        const uint16_t* src;
        uint16_t* dst;
        void operator()(int y0, int y1) const {
            constexpr float inv = 1.0f / MP_COLORSPACE_GAMMA;
            for (int y = y0; y < y1; ++y)
                for (int x = 0; x < w; ++x) {
                    const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 3;
                    const float r = MP_CurveTable[src[i]], g = MP_CurveTable[src[i + 1]], b = MP_CurveTable[src[i + 2]];
                    const float o[3] = {m[0] * r + m[1] * g + m[2] * b, m[3] * r + m[4] * g + m[5] * b,
                                        m[6] * r + m[7] * g + m[8] * b};
                    for (int c = 0; c < 3; ++c)
                        dst[i + c] = uint16_t(std::pow(clamp01ColorTone(o[c]), inv) * 65535.0f + 0.5f);
                }
        }
    } pass;
    pass.w = w;
    std::copy(m, m + 9, pass.m);
    pass.src = source;
    pass.dst = destination;
    MP_DetailRowPass(w, h, pass, 8);
    return MP_SUCCESS;
}

// ---------------------------------------------------------------------------
// Highlight protection: luminance above a knee rolls off softly so bright
// areas keep gradation instead of clipping. With t the position above the
// knee (0..1), the curve is knee + (1 - knee) * t * (1 - a t / 2): slope 1 at
// the knee, slope 1 - a at white, white lands at 1 - a (1 - knee) / 2. The
// new luminance is applied as one factor (hue kept); p[2][0] keeps the
// saturation (1) or lets the compressed highlights fade towards neutral (0).
// Rows: p[0][0] amount a, p[1][0] knee (0.5 + 0.45 p), p[2][0] saturation
// preservation, layer row 3, geometry row 4. No buffer, no failure result.

namespace {
inline float protectCurve(float l, float a, float knee) {
    if (!(l > knee)) return l;
    const float t = std::min((l - knee) / (1.0f - knee), 1.5f);
    return knee + (1.0f - knee) * t * (1.0f - 0.5f * a * std::min(t, 1.0f));
}

struct ProtectPass {
    int w;
    float a, knee, sat, lr, lg, lb;
    PixelOut out;
    const uint16_t* src;
    uint16_t* dst;
    void operator()(int y0, int y1) const {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 3;
                const uint16_t c[3] = {src[i], src[i + 1], src[i + 2]};
                const MP_Float3 o{float(c[0]) * MP_SAMPLE_TO_FLOAT, float(c[1]) * MP_SAMPLE_TO_FLOAT,
                                  float(c[2]) * MP_SAMPLE_TO_FLOAT};
                const float l = lr * o.x + lg * o.y + lb * o.z;
                if (!(l > knee) && !out.full) {
                    dst[i] = c[0];
                    dst[i + 1] = c[1];
                    dst[i + 2] = c[2];
                    continue;
                }
                MP_Float3 r = o;
                if (l > knee) {
                    const float ln = protectCurve(l, a, knee);
                    const float f = ln / l;
                    const float t = std::min((l - knee) / (1.0f - knee), 1.0f);
                    const float keep = sat + (1.0f - sat) * (1.0f - a * t);
                    r = MP_Float3{ln + (o.x * f - ln) * keep, ln + (o.y * f - ln) * keep, ln + (o.z * f - ln) * keep};
                }
                out.write(x, y, c, r, dst + i);
            }
    }
};
}  // namespace

KF_OPERATOR_ENTRY(MP_calcPixelHighlightProtect) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params || width == 0 || height == 0) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    ProtectPass pass;
    pass.w = w;
    pass.a = std::clamp(params->p[0][0] == params->p[0][0] ? params->p[0][0] : 0.0f, 0.0f, 1.0f);
    pass.knee = 0.5f + 0.45f * std::clamp(params->p[1][0] == params->p[1][0] ? params->p[1][0] : 0.0f, 0.0f, 1.0f);
    pass.sat = std::clamp(params->p[2][0] == params->p[2][0] ? params->p[2][0] : 1.0f, 0.0f, 1.0f);
    pass.lr = params->lumr;
    pass.lg = params->lumg;
    pass.lb = params->lumb;
    pass.out = pixelOut(w, h, params, KF_SH_DETAIL_LAYER_ROW, KF_SH_DETAIL_GEOMETRY_ROW);
    if (pass.a <= 0.0f && !pass.out.full) {
        if (destination != source) std::copy(source, source + size_t(w) * size_t(h) * 3, destination);
        return MP_SUCCESS;
    }
    pass.src = source;
    pass.dst = destination;
    MP_DetailRowPass(w, h, pass, 8);
    return MP_SUCCESS;
}

// ---------------------------------------------------------------------------
// Highlight recovery: where a channel is near clipping, the pixel's colour is
// rebuilt from the colour of the unclipped neighbourhood. A blurred image of
// only the unclipped pixels (and a blurred mask of where they are) gives the
// local unclipped mean colour; scaled to the pixel's brightest channel it
// replaces the clipped pixel's colour in proportion to how far it is into
// the clipping zone. The result is then rolled off as in the protection.
// Rows: p[0][0] strength, p[1][0] threshold (clipping zone starts at
// 0.75 + 0.24 p), p[2][0] reference radius (2 + p * 50 * psf), layer row 3,
// geometry row 4.

KF_OPERATOR_ENTRY(MP_calcPixelHighlightRecover) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    const size_t pixels = size_t(w) * size_t(h);
    kf::operators::HeapBlocks heap;
    auto* ref = static_cast<uint16_t*>(heap.get(pixels * 6));
    auto* mask = static_cast<uint16_t*>(heap.get(pixels * 2));
    if (!ref || !mask) return MP_OUTOFMEMORY;
    const float strength = std::clamp(params->p[0][0] == params->p[0][0] ? params->p[0][0] : 0.0f, 0.0f, 1.0f);
    const float thr =
        0.75f + 0.24f * std::clamp(params->p[1][0] == params->p[1][0] ? params->p[1][0] : 0.0f, 0.0f, 1.0f);
    const int radius =
        MP_TruncToRange(2.0f + std::max(0.0f, params->p[2][0]) * 50.0f * params->previewscalingfactor, 2, 500);
    const uint16_t thr16 = uint16_t(thr * 65535.0f);

    struct Split {
        int w;
        uint16_t thr;
        const uint16_t* src;
        uint16_t *ref, *mask;
        void operator()(int y0, int y1) const {
            for (int y = y0; y < y1; ++y)
                for (int x = 0; x < w; ++x) {
                    const size_t i = size_t(y) * size_t(w) + size_t(x);
                    const uint16_t* c = src + i * 3;
                    const bool ok = std::max({c[0], c[1], c[2]}) < thr;
                    mask[i] = ok ? 65535 : 0;
                    for (int ch = 0; ch < 3; ++ch) ref[i * 3 + ch] = ok ? c[ch] : 0;
                }
        }
    } split{w, thr16, source, ref, mask};
    MP_DetailStripePass(h, split);
    if (MP_MT_BoxBlurRGB16(radius, 3, w, h, ref, ref, 0, 6) != MP_SUCCESS ||
        MP_MT_BoxBlurGrey16(radius, 3, w, h, mask, mask, 0, 2) != MP_SUCCESS)
        return MP_OUTOFMEMORY;

    ProtectPass protect;
    protect.a = 0.5f * strength;
    protect.knee = thr;
    protect.sat = 1.0f;
    protect.lr = params->lumr;
    protect.lg = params->lumg;
    protect.lb = params->lumb;

    struct Pass {
        int w;
        float strength, thr;
        const ProtectPass* protect;
        PixelOut out;
        const uint16_t *src, *ref, *mask;
        uint16_t* dst;
        void operator()(int y0, int y1) const {
            for (int y = y0; y < y1; ++y)
                for (int x = 0; x < w; ++x) {
                    const size_t i = size_t(y) * size_t(w) + size_t(x);
                    const uint16_t c[3] = {src[i * 3], src[i * 3 + 1], src[i * 3 + 2]};
                    MP_Float3 o{float(c[0]) * MP_SAMPLE_TO_FLOAT, float(c[1]) * MP_SAMPLE_TO_FLOAT,
                                float(c[2]) * MP_SAMPLE_TO_FLOAT};
                    const float mx = std::max({o.x, o.y, o.z});
                    MP_Float3 r = o;
                    const float cover = float(mask[i]) * MP_SAMPLE_TO_FLOAT;
                    if (mx >= thr && cover > 0.01f && strength > 0.0f) {
                        // Local unclipped colour, normalised to its brightest channel.
                        const float mr = float(ref[i * 3]) / (cover * 65535.0f);
                        const float mg = float(ref[i * 3 + 1]) / (cover * 65535.0f);
                        const float mb = float(ref[i * 3 + 2]) / (cover * 65535.0f);
                        const float mm = std::max({mr, mg, mb});
                        if (mm > 0.001f) {
                            const float z = std::min(1.0f, (mx - thr) / std::max(1.0f - thr, 0.001f));
                            const float t = strength * z * std::min(1.0f, cover * 4.0f);
                            const float k = mx / mm;
                            r = MP_Float3{o.x + t * (mr * k - o.x), o.y + t * (mg * k - o.y), o.z + t * (mb * k - o.z)};
                        }
                    }
                    if (strength > 0.0f) {
                        const float l = protect->lr * r.x + protect->lg * r.y + protect->lb * r.z;
                        if (l > thr) {
                            const float f = protectCurve(l, protect->a, thr) / l;
                            r = MP_Float3{r.x * f, r.y * f, r.z * f};
                        }
                    }
                    out.write(int(x), y, c, r, dst + i * 3);
                }
        }
    } pass;
    pass.w = w;
    pass.strength = strength;
    pass.thr = thr;
    pass.protect = &protect;
    pass.out = pixelOut(w, h, params, KF_SH_DETAIL_LAYER_ROW, KF_SH_DETAIL_GEOMETRY_ROW);
    pass.src = source;
    pass.ref = ref;
    pass.mask = mask;
    pass.dst = destination;
    MP_DetailRowPass(w, h, pass, 4);
    return MP_SUCCESS;
}
