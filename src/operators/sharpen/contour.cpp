// Contour and colour contrast.
//
// LocalContour: a band-pass of the luminance (difference of two wide
// Gaussian-like blurs, reach/4 and reach) emphasises contours of the scale
// the radius names without touching fine grain or large tone areas.
// Strength p[1][0] is bipolar around 0.5: above strengthens, below softens
// contours. Applied as one luminance factor to the three channels.
//
// ColorContrast: the same strength law as the local contrast (0.25 neutral)
// on the two colour-difference planes R-Y and B-Y: each moves away from (or
// towards) its wide local mean, luminance stays.
//
// Both: radius p[0][0] (footprint from the block's lx), gradation row 2 over
// the pixel's luminance, layer row 3, geometry row 4; the result goes to a
// heap buffer first, so source and destination may be the same buffer.
#include <algorithm>
#include <cmath>

#include "core/mp_params.h"
#include "core/optables.h"
#include "core/safe_convert.h"
#include "operators/sharpen/detail_workers.h"
#include "operators/sharpen/local_contrast.h"
#include "operators/sharpen/sharpen_entries.h"
#include "operators/sharpen/sharpen_shared.h"
#include "runtime/dispatcher.h"

namespace {

int reachOf(const MP_Params* params) {
    const float rf = params->p[0][0] * 500.0f * params->previewscalingfactor * MP_DetailUnitKernelMultiplier(params);
    const int radius = rf > 0.0f ? int(std::min(rf, 500.0f)) : 0;
    return std::max(1, MP_DetailFootprintReach(params, radius));
}

bool copyIfNeutral(bool neutral, unsigned width, unsigned height, const uint16_t* source, uint16_t* destination,
                   MP_Params* params) {
    // A neutral strength without layer effect, opacity or geometry is the
    // source itself, bit for bit.
    if (!neutral || !MP_DetailPlainOutput(params, KF_SH_DETAIL_LAYER_ROW, KF_SH_DETAIL_GEOMETRY_ROW)) return false;
    if (destination != source)
        std::copy(source, source + size_t(width) * size_t(height) * 3, destination);
    return true;
}

}  // namespace

KF_OPERATOR_ENTRY(MP_calcPixelLocalContour) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    const size_t pixels = size_t(width) * size_t(height);
    const float v = params->p[1][0];
    const float k = (v == v) ? (v - 0.5f) * 2.0f : 0.0f;
    if (copyIfNeutral(k == 0.0f, width, height, source, destination, params))
        return MP_SUCCESS;

    kf::operators::HeapBlocks heap;
    auto* effect = static_cast<uint16_t*>(heap.get(pixels * 6));
    auto* lum = static_cast<uint16_t*>(heap.get(pixels * 2));
    auto* fine = static_cast<uint16_t*>(heap.get(pixels * 2));
    auto* coarse = static_cast<uint16_t*>(heap.get(pixels * 2));
    if (!effect || !lum || !fine || !coarse) return MP_OUTOFMEMORY;

    const int reach = reachOf(params);
    MP_MT_RunLuminancePlane(w, h, source, lum, params);
    if (MP_DetailBlurPlane(std::max(1, reach / 4), w, h, lum, fine) != MP_SUCCESS ||
        MP_DetailBlurPlane(reach, w, h, lum, coarse) != MP_SUCCESS)
        return MP_OUTOFMEMORY;
    MP_LocalContrastFillGradation(params, KF_SH_DETAIL_SPLINE_ROW);

    struct Pass {
        int w;
        float k;
        const uint16_t *src, *lum, *fine, *coarse;
        uint16_t* out;
        void operator()(int y0, int y1) const {
            constexpr float kGain = 2.0f, kKnee = 0.12f;
            for (int y = y0; y < y1; ++y)
                for (int x = 0; x < w; ++x) {
                    const size_t i = size_t(y) * size_t(w) + size_t(x);
                    const float l0 = float(lum[i]) * MP_SAMPLE_TO_FLOAT;
                    const float d = (float(fine[i]) - float(coarse[i])) * MP_SAMPLE_TO_FLOAT;
                    const float dl = d * kKnee / (kKnee + std::fabs(d));
                    const float delta = kGain * k * dl * MP_GradationTable[lum[i]];
                    const uint16_t* c = src + i * 3;
                    uint16_t* o = out + i * 3;
                    if (l0 > 1.0f / 1024.0f) {
                        const float f = std::clamp((l0 + delta) / l0, 0.0f, 8.0f);
                        for (int ch = 0; ch < 3; ++ch)
                            o[ch] = MP_TruncToSample(float(c[ch]) * f + 0.5f);
                    } else {
                        for (int ch = 0; ch < 3; ++ch)
                            o[ch] = uint16_t(std::clamp(float(c[ch]) + delta * 65535.0f + 0.5f, 0.0f, 65535.0f));
                    }
                }
        }
    } pass{w, k, source, lum, fine, coarse, effect};
    MP_DetailRowPass(w, h, pass, 4);
    MP_DetailFinish(w, h, source, destination, effect, params, KF_SH_DETAIL_LAYER_ROW, KF_SH_DETAIL_GEOMETRY_ROW);
    return MP_SUCCESS;
}

KF_OPERATOR_ENTRY(MP_calcPixelColorContrast) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    const size_t pixels = size_t(width) * size_t(height);
    const float k = MP_LocalContrastStrength(params->p[1][0]);
    if (copyIfNeutral(k == 0.0f, width, height, source, destination, params))
        return MP_SUCCESS;

    kf::operators::HeapBlocks heap;
    auto* effect = static_cast<uint16_t*>(heap.get(pixels * 6));
    auto* lum = static_cast<uint16_t*>(heap.get(pixels * 2));
    auto* cr = static_cast<uint16_t*>(heap.get(pixels * 2));
    auto* cb = static_cast<uint16_t*>(heap.get(pixels * 2));
    if (!effect || !lum || !cr || !cb) return MP_OUTOFMEMORY;

    const float lr = params->lumr, lg = params->lumg, lb = params->lumb;
    // Colour differences stored around 32768 at half scale (R-Y spans -1..1).
    struct Planes {
        int w;
        float lr, lg, lb;
        const uint16_t* src;
        uint16_t *lum, *cr, *cb;
        void operator()(int y0, int y1) const {
            for (int y = y0; y < y1; ++y)
                for (int x = 0; x < w; ++x) {
                    const size_t i = size_t(y) * size_t(w) + size_t(x);
                    const float r = src[i * 3], g = src[i * 3 + 1], b = src[i * 3 + 2];
                    const float l = lr * r + lg * g + lb * b;
                    lum[i] = uint16_t(std::clamp(l, 0.0f, 65535.0f));
                    cr[i] = uint16_t(std::clamp((r - l) * 0.5f + 32768.0f, 0.0f, 65535.0f));
                    cb[i] = uint16_t(std::clamp((b - l) * 0.5f + 32768.0f, 0.0f, 65535.0f));
                }
        }
    } planes{w, lr, lg, lb, source, lum, cr, cb};
    MP_DetailRowPass(w, h, planes, 0);

    const int reach = reachOf(params);
    auto* crBase = static_cast<uint16_t*>(heap.get(pixels * 2));
    auto* cbBase = static_cast<uint16_t*>(heap.get(pixels * 2));
    if (!crBase || !cbBase) return MP_OUTOFMEMORY;
    if (MP_DetailBlurPlane(reach, w, h, cr, crBase) != MP_SUCCESS ||
        MP_DetailBlurPlane(reach, w, h, cb, cbBase) != MP_SUCCESS)
        return MP_OUTOFMEMORY;
    MP_LocalContrastFillGradation(params, KF_SH_DETAIL_SPLINE_ROW);

    struct Pass {
        int w;
        float k, lr, lg, lb;
        const uint16_t *src, *lum, *cr, *cb, *crBase, *cbBase;
        uint16_t* out;
        void operator()(int y0, int y1) const {
            for (int y = y0; y < y1; ++y)
                for (int x = 0; x < w; ++x) {
                    const size_t i = size_t(y) * size_t(w) + size_t(x);
                    const uint16_t* c = src + i * 3;
                    uint16_t* o = out + i * 3;
                    const float g = MP_GradationTable[lum[i]] * k * 2.0f;  // planes are at half scale
                    const float dr = g * (float(cr[i]) - float(crBase[i]));
                    const float db = g * (float(cb[i]) - float(cbBase[i]));
                    // Luminance unchanged: green takes up what red and blue moved.
                    const float r = float(c[0]) + dr;
                    const float b = float(c[2]) + db;
                    const float gg = lg > 0.001f ? float(c[1]) - (lr * dr + lb * db) / lg : float(c[1]);
                    o[0] = MP_TruncToSample(r + 0.5f);
                    o[1] = MP_TruncToSample(gg + 0.5f);
                    o[2] = MP_TruncToSample(b + 0.5f);
                }
        }
    } pass{w, k, lr, lg, lb, source, lum, cr, cb, crBase, cbBase, effect};
    MP_DetailRowPass(w, h, pass, 4);
    MP_DetailFinish(w, h, source, destination, effect, params, KF_SH_DETAIL_LAYER_ROW, KF_SH_DETAIL_GEOMETRY_ROW);
    return MP_SUCCESS;
}
