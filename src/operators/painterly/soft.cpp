// The soft family of this folder: luminance contrast, soft contour, soft RGB
// contrast and soft border light. Each builds a one-channel guide plane
// (inverted luminance, contour sign, the channels, or a frame of border
// levels), blurs it widely, and scales every pixel by the overlay gain of its
// luminance with the guide, mixed in by a gradation curve over the
// luminance. They work on the destination image; a source buffer that is
// not the destination is copied into it first, so callers with two buffers
// get the operator applied to their source.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "core/blur.h"
#include "core/geometry.h"
#include "core/mp_buffers.h"
#include "core/mp_init.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/optables.h"
#include "core/safe_convert.h"
#include "operators/common/effect_args.h"
#include "operators/common/heap_block.h"
#include "operators/denoise/denoise_small.h"
#include "operators/painterly/painterly_entries.h"
#include "operators/painterly/painterly_internal.h"
#include "operators/painterly/painterly_shared.h"
#include "operators/common/table_workers.h"
#include "runtime/dispatcher.h"

namespace kf::painterly {

// Halving before the truncation and doubling after it makes the radius even, so the two passes of
// blurGuide share it without a remainder. A longer side of 1000 with f = 0.075 gives 37.5,
// truncated to 37, and a radius of 74, or 37 per pass. The upper limit keeps the doubled value
// within int.
int softBlurRadius(int width, int height, float f) {
    const float m = float(std::max(width, height));
    return 2 * MP_TruncToRange(m * f * 0.5f, 0, 1 << 24);
}

namespace {

constexpr float kK1 = MP_SAMPLE_TO_FLOAT;
constexpr float kK2 = 3.0518509e-05f;  // 1 / 32767

// Used as a template argument, so softEffect picks its formula at compile time. Contour and Border
// share the last branch and differ there in the grey value alone.
enum class Soft { Luminance, Contour, Rgb, Border };

// Shared by the gradation, guide and main passes of a run. The sign of k is used up when the guide
// is built, by inverting it, and the main pass works with the magnitude s. guide is const for the
// main pass; the guide workers cast that away, which is valid because the planes are allocated as
// writable memory.
struct SoftArgs : MP_EffectArgs {
    float k = 0.0f;                    // signed strength
    float s = 0.0f;                    // |k|
    float mix = 0.0f;                  // LuminanceContrast's final mix d
    const int16_t* guide = nullptr;    // one plane, or three in a row (RGB)
    const uint16_t* prepass = nullptr; // LuminanceContrast's pre-pass image
    bool usePrepass = false;
    int spline = 2;                    // gradation row of the table pass
    int geometryRow = 4;
};

// Copies the source into the destination when they differ (the operators
// then work in place).
void toDestination(const uint16_t* source, uint16_t* destination, size_t pixels) {
    // memmove, because two different pointers may still overlap.
    if (source != destination) std::memmove(destination, source, pixels * 6);
}

// Clamps the job's range to the 65536 table entries, so a stripe reaching past either end writes
// nothing outside the table.
void gradationWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const SoftArgs*>(job.args);
    MP_DeNoiseFillGradation(std::max(job.y0, 0), std::min(job.y1, 65536), MP_GradationTable, job.params, a.spline);
}

inline int gradIndex(float t) { return MP_TruncToRange(t * 65535.0f, 0, 65535); }

// The 15-bit grey plane of the luminance contrast, inverted for k < 0.
void softLuminancePlane(TaskFuncParams job) {
    const auto& a = *static_cast<const SoftArgs*>(job.args);
    int32_t wr, wg, wb;
    MP_LuminanceWeights14(job.params, &wr, &wg, &wb);
    auto* plane = const_cast<int16_t*>(a.guide);
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = 0; x < a.sizex; ++x) {
            const size_t p = size_t(y) * size_t(a.sizex) + size_t(x);
            const uint16_t* c = a.source + p * 3;
            int64_t v;
            if (!a.usePrepass) {
                // With weights adding up to 16384, white gives 65535 * 16384 >> 15 = 32767, the
                // top of the 15-bit range.
                v = (int64_t(wr) * c[0] + int64_t(wg) * c[1] + int64_t(wb) * c[2]) >> 15;
            } else {
                const uint16_t* w = a.prepass + p * 3;
                // The pre-pass image holds a weight for each channel of each pixel, with 32767
                // standing for 1. Halving each product and shifting the sum by 15 divides by 65536
                // in total: a single weight of 32767 on a sample of 65535 gives 32766.
                v = ((int64_t(w[1]) * c[1] >> 1) + (int64_t(w[2]) * c[2] >> 1) + (int64_t(w[0]) * c[0] >> 1)) >> 15;
            }
            if (a.k < 0.0f) v = 32767 - v;
            plane[p] = int16_t(std::clamp<int64_t>(v, -32768, 32767));
        }
}

// Compares each pixel with the mean of its 7 x 7 neighbourhood, cut off at the image edges, and
// keeps just the sign of the difference. It reads the image and writes the separate guide plane,
// so the order of the stripes does not matter; the image must stay unchanged until this pass is
// done.
void contourGuide(TaskFuncParams job) {
    const auto& a = *static_cast<const SoftArgs*>(job.args);
    auto* plane = const_cast<int16_t*>(a.guide);
    const int w = a.sizex, h = a.sizey;
    auto level = [&](int x, int y) {
        const uint16_t* c = a.source + (size_t(y) * size_t(w) + size_t(x)) * 3;
        return (int(c[0]) + 2 * int(c[1]) + int(c[2])) >> 2;
    };
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = 0; x < w; ++x) {
            const int l = level(x, y);
            int sum = 0, n = 0;
            for (int yy = std::max(0, y - 3); yy <= std::min(y + 3, h - 1); ++yy)
                for (int xx = std::max(0, x - 3); xx <= std::min(x + 3, w - 1); ++xx) {
                    if (xx == x && yy == y) continue;
                    sum += l - level(xx, yy);
                    ++n;
                }
            // A 1 x 1 image has no neighbours, hence the guard. Integer division truncates towards
            // zero, so a small difference counts as none: with 48 neighbours a sum of 40 gives 0,
            // a sum of 48 gives 1.
            const int mean = n > 0 ? sum / n : 0;
            const int g = mean < 0 ? -16383 : (mean > 0 ? 16383 : 0);
            // For k >= 0 a darker, equal or brighter pixel becomes 1, 16384 or 32767; for k < 0
            // the same cases become 32766, 16383 and 0. Both sets fit int16_t.
            plane[size_t(y) * size_t(w) + size_t(x)] = int16_t(a.k >= 0.0f ? 16384 + g : 16383 - g);
        }
}

// Stores the channels as three separate planes, channel c starting at c * n, because blurGuide
// works on one plane at a time. softEffect has to use the same layout. A sample of 65535 becomes
// 32767, or 0 when inverted.
void rgbGuide(TaskFuncParams job) {
    const auto& a = *static_cast<const SoftArgs*>(job.args);
    auto* planes = const_cast<int16_t*>(a.guide);
    const size_t n = size_t(a.sizex) * size_t(a.sizey);
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = 0; x < a.sizex; ++x) {
            const size_t p = size_t(y) * size_t(a.sizex) + size_t(x);
            for (int c = 0; c < 3; ++c) {
                const int v = a.source[p * 3 + size_t(c)];
                planes[size_t(c) * n + p] = int16_t(a.k >= 0.0f ? v >> 1 : 32767 - v / 2);
            }
        }
}

// Effect of one pixel (channels 0..1).
template <Soft mode>
inline MP_Float3 softEffect(const SoftArgs& a, const MP_Params* params, size_t p, const MP_Float3& c) {
    const float in[3] = {c.x, c.y, c.z};
    float e[3];
    if constexpr (mode == Soft::Luminance) {
        float L;
        // L has to use the same weights as softLuminancePlane, so that the pixel and its blurred
        // surroundings are measured on one scale.
        if (a.usePrepass) {
            const uint16_t* w = a.prepass + p * 3;
            L = float(w[0]) * kK2 * c.x + float(w[1]) * kK2 * c.y + float(w[2]) * kK2 * c.z;
        } else {
            L = c.y * params->lumg + c.x * params->lumr + c.z * params->lumb;
        }
        const float D = float(a.guide[p]) * kK2;
        const float E = softGain(L, D, a.s);
        const float J = MP_GradationTable[gradIndex(L)];
        for (int j = 0; j < 3; ++j) {
            const float ac = std::clamp(E * in[j], 0.0f, 1.0f);
            const float T = MP_CurveTable[gradIndex(ac)];
            const float X = (1.0f - J) * in[j] + J * T;
            // Screens the curve result X with the input, which lightens: X = 0.5 and an input of
            // 0.5 give 1 - 0.5 * 0.5 = 0.75. With a mix of 0.5 the result is 0.625; a mix of 0
            // returns the input.
            const float Y = 1.0f - (1.0f - X) * (1.0f - in[j]);
            e[j] = Y * a.mix + (1.0f - a.mix) * in[j];
        }
    } else if constexpr (mode == Soft::Rgb) {
        const size_t n = size_t(a.sizex) * size_t(a.sizey);
        const float t = (c.y + c.x + c.z) * 0.3333f;
        // Each channel gets a gain from its own blurred plane, but all three share this one
        // weight, taken from their mean.
        const float C = MP_GradationTable[gradIndex(t)];
        for (int j = 0; j < 3; ++j) {
            const float v = softGain(in[j], float(a.guide[size_t(j) * n + p]) * kK2, a.s);
            const float cp = std::min(v * in[j], 1.0f);
            e[j] = (1.0f - C) * in[j] + C * cp;
        }
    } else {
        // The contour's grey counts green twice, in line with the level function of contourGuide.
        const float t = mode == Soft::Contour ? (c.y + c.x + c.y + c.z) * 0.25f : (c.y + c.x + c.z) * 0.33333f;
        const float v = softGain(t, float(a.guide[p]) * kK2, a.s);
        const float C = MP_GradationTable[gradIndex(t)];
        for (int j = 0; j < 3; ++j) {
            const float cp = std::min(v * in[j], 1.0f);
            e[j] = (1.0f - C) * in[j] + C * cp;
        }
    }
    return MP_Float3{e[0], e[1], e[2]};
}

// Works in place: a pixel depends on its own colour and on its guide values, never on neighbouring
// image pixels, so blocks can be processed in whatever order. The plain variant skips geometry and
// layer blending and writes the effect directly.
template <Soft mode, bool Full>
void softWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const SoftArgs*>(job.args);
    const MP_Params* params = job.params;
    const bool geometry = Full && params->geometry_needed != 0;
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = 0; x < a.sizex; ++x) {
            const size_t p = size_t(y) * size_t(a.sizex) + size_t(x);
            uint16_t* px = a.dest + p * 3;
            const MP_Float3 c{float(px[0]) * kK1, float(px[1]) * kK1, float(px[2]) * kK1};
            float m = 1.0f;
            if (geometry) {
                m = MP_calcGeometryMethodOpacity(x, y, a.sizex, a.sizey, a.geometryRow, params);
                // The negated test also catches a NaN opacity; passing c twice makes the effect
                // equal to the source.
                if (!(m > 0.0f)) {
                    MP_FinalLayerStep(c, c, m, a.blendtype, a.opacity, px);
                    continue;
                }
            }
            const MP_Float3 e = softEffect<mode>(a, params, p, c);
            if constexpr (Full) {
                MP_FinalLayerStep(c, e, m, a.blendtype, a.opacity, px);
            } else {
                px[0] = MP_TruncToSample(e.x * 65535.0f);
                px[1] = MP_TruncToSample(e.y * 65535.0f);
                px[2] = MP_TruncToSample(e.z * 65535.0f);
            }
        }
}

// Blurs one guide plane in place: `passes` passes of radius trunc(r /
// passes), wrapped in panorama mode when the operator allows it.
void blurGuide(int16_t* plane, int w, int h, int r, int passes, bool wrap) {
    if (wrap && MP_UI_GetPanoramaMode() != 0) {
        // The wrapping blur takes its radius and pass count from a parameter block, so a temporary
        // one is filled and the operator's own params stay untouched.
        auto blur = std::make_unique<MP_Params>();
        blur->p[0][0] = float(r);
        blur->p[1][0] = float(passes);
        MP_BoxBlurGrey16Wrap(w, h, plane, plane, 2, 2, blur.get());
    } else {
        MP_MT_BoxBlurSignedGrey16(r, passes, w, h, plane, plane, 2, 2);
    }
}

template <Soft mode>
void runMainPass(SoftArgs& a, MP_Params* params, int layerRow) {
    const MP_LayerSettings layer = MP_GetLayerSettings(params, layerRow);
    a.blendtype = layer.blendtype;
    a.opacity = layer.opacity;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_RunBlockPass(MP_UseFullWorker(params, layerRow) ? softWorker<mode, true> : softWorker<mode, false>, tmpl,
                    a.sizex, a.sizey, 8);
}

void runGradation(SoftArgs& a, MP_Params* params, int row) {
    a.spline = row;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_MT_RunTablePass(gradationWorker, tmpl);
}

// The record of a run in place on the destination: size, strength k (and
// its magnitude), the guide plane and the geometry row.
void fillRecord(SoftArgs& a, uint16_t* destination, int W, int H, float k, int16_t* guide, int geometryRow) {
    a.sizex = W;
    a.sizey = H;
    // Source and destination are the same buffer from here on, so toDestination must have run
    // before. The guide workers read the image through source and the main pass changes it through
    // dest, which is why the guide has to be finished and blurred before runMainPass.
    a.source = destination;
    a.dest = destination;
    a.k = k;
    a.s = std::fabs(k);
    a.guide = guide;
    a.geometryRow = geometryRow;
}

// Start of the guided runs: the source copied to the destination (the run
// works in place), the geometry, the record and the gradation table of
// `splineRow`.
void startGuidedRun(SoftArgs& a, const uint16_t* source, uint16_t* destination, int W, int H, float k,
                    int16_t* guide, int geometryRow, int splineRow, MP_Params* params) {
    toDestination(source, destination, size_t(W) * size_t(H));
    MP_calcGeometryPrepare(W, H, geometryRow, params);
    fillRecord(a, destination, W, H, k, guide, geometryRow);
    runGradation(a, params, splineRow);
}

void runGuidePass(MP_TaskFunc worker, SoftArgs& a, MP_Params* params) {
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_RunBlockPass(worker, tmpl, a.sizex, a.sizey, 0);
}

}  // namespace

}  // namespace kf::painterly

using namespace kf::painterly;

KF_OPERATOR_ENTRY(MP_calcPixelLuminanceContrast) {
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int W = int(width), H = int(height);
    const size_t pixels = size_t(W) * size_t(H);
    const float s0 = params->p[0][0];
    const float k = -2.0f * s0;
    const float m = float(std::max(W, H));
    // Even, as in softBlurRadius, but shared by three passes: a longer side of 4000 with p[1][0] =
    // 0.5 gives 250.5, truncated to 250, so q is 500 and each pass has radius 166.
    const int q = 2 * MP_TruncToRange(m * ((params->p[1][0] + 0.001f) * 0.25f) * 0.5f, 0, 1 << 24);
    // Both halves of the curve meet at x = 1 with a power of 1, reached at p[2][0] = 0.5. A
    // parameter of 0 gives x = 2 and a power of 8, a parameter of 1 gives 0.1.
    const float x = (1.0f - params->p[2][0]) * 2.0f;
    // The curve's power stays within its slider range 0.1..8: beyond it the
    // curve becomes infinite at 0.
    float gamma = x <= 1.0f ? 0.9f * x + 0.1f : x * x * x;
    // NaN needs its own test, because std::clamp would pass it through.
    gamma = std::isnan(gamma) ? 1.0f : std::clamp(gamma, 0.1f, 8.0f);
    const bool prepass = MP_UI_GetPrePassFlags() > 0;

    kf::operators::HeapBlocks blocks;
    auto* guide = static_cast<int16_t*>(blocks.get(pixels * sizeof(int16_t)));
    auto* pre = prepass ? static_cast<uint16_t*>(blocks.get(pixels * 6)) : nullptr;
    // Checked before the copy, so a failed allocation leaves the destination unchanged.
    if (!guide || (prepass && !pre)) return MP_OUTOFMEMORY;
    toDestination(source, destination, pixels);
    MP_calcGeometryPrepare(W, H, KF_PT_LUMCONTRAST_GEOMETRY_ROW, params);
    // Reads the destination, so it has to follow the copy above and precede the main pass, which
    // overwrites those pixels.
    if (prepass) MP_calcBlurredBase(s0, destination, pre, W, H, bytesPerPixelIn, bytesPerPixelOut);

    MP_EffectArgs power;
    power.power = gamma;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &power;
    MP_MT_RunTablePass(MP_MT_CalcPowerTable1b, tmpl);
    tmpl.args = nullptr;
    MP_MT_RunTablePass(MP_MT_CalcGradationTable3, tmpl);

    SoftArgs a;
    fillRecord(a, destination, W, H, k, guide, KF_PT_LUMCONTRAST_GEOMETRY_ROW);
    // The condition keeps a negative s0 away from the square root; the mix is then 0 and
    // softEffect returns its input.
    a.mix = s0 > 0.0f ? std::sqrt(s0) : 0.0f;
    a.prepass = pre;
    a.usePrepass = prepass;
    runGuidePass(softLuminancePlane, a, params);
    blurGuide(guide, W, H, q, 3, true);
    runMainPass<Soft::Luminance>(a, params, KF_PT_LUMCONTRAST_LAYER_ROW);
    return MP_SUCCESS;
}

KF_OPERATOR_ENTRY(MP_calcPixelSoftContour) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int W = int(width), H = int(height);
    const size_t pixels = size_t(W) * size_t(H);
    const float k = params->p[1][0] * 6.0f - 3.0f;
    const int r = softBlurRadius(W, H, params->p[0][0] * 0.05f + 0.05f);
    kf::operators::HeapBlock guide(pixels * sizeof(int16_t));
    if (!guide) return MP_OUTOFMEMORY;
    SoftArgs a;
    startGuidedRun(a, source, destination, W, H, k, guide.as<int16_t>(), KF_PT_SOFTCONTOUR_GEOMETRY_ROW,
                   KF_PT_SOFTCONTOUR_SPLINE_ROW, params);
    runGuidePass(contourGuide, a, params);
    blurGuide(guide.as<int16_t>(), W, H, r, 2, true);
    runMainPass<Soft::Contour>(a, params, KF_PT_SOFTCONTOUR_LAYER_ROW);
    return MP_SUCCESS;
}

KF_OPERATOR_ENTRY(MP_calcPixelSoftRGBContrast) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int W = int(width), H = int(height);
    const size_t pixels = size_t(W) * size_t(H);
    const float k = params->p[1][0] * 2.0f;
    const int r = softBlurRadius(W, H, params->p[0][0] * 0.025f + 0.005f);
    kf::operators::HeapBlock guide(pixels * 6);
    if (!guide) return MP_OUTOFMEMORY;
    SoftArgs a;
    startGuidedRun(a, source, destination, W, H, k, guide.as<int16_t>(), KF_PT_SOFTRGB_GEOMETRY_ROW,
                   KF_PT_SOFTRGB_SPLINE_ROW, params);
    runGuidePass(rgbGuide, a, params);
    // Blurred one by one, so that the edge of one channel's plane does not run into the next.
    for (int c = 0; c < 3; ++c) blurGuide(guide.as<int16_t>() + size_t(c) * pixels, W, H, r, 2, true);
    runMainPass<Soft::Rgb>(a, params, KF_PT_SOFTRGB_LAYER_ROW);
    return MP_SUCCESS;
}

KF_OPERATOR_ENTRY(MP_calcPixelSoftBorderlight) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int W = int(width), H = int(height);
    const size_t pixels = size_t(W) * size_t(H);
    const float k = params->p[1][0] * 8.0f - 4.0f;
    const int r = softBlurRadius(W, H, params->p[0][0] * 0.25f + 0.05f);
    auto* guide = static_cast<int16_t*>(MP_UI_GetBuffer(pixels * sizeof(int16_t)));
    if (!guide) return MP_OUTOFMEMORY;
    SoftArgs a;
    startGuidedRun(a, source, destination, W, H, k, guide, KF_PT_SOFTBORDER_GEOMETRY_ROW,
                   KF_PT_SOFTBORDER_SPLINE_ROW, params);

    auto level = [&](float p) {
        // A parameter of 0 gives 32767 and 1 gives 0; 0.25 gives 24575, or 8192 when a negative k
        // inverts it.
        const int l = MP_TruncToRange((1.0f - p) * 32767.0f, -32768, 32767);
        return int16_t(std::clamp(k < 0.0f ? 32767 - l : l, -32768, 32767));
    };
    const int16_t left = level(params->p[2][0]), right = level(params->p[3][0]);
    const int16_t top = level(params->p[4][0]), bottom = level(params->p[5][0]);
    for (int y = 0; y < H; ++y) {
        int16_t* row = guide + size_t(y) * size_t(W);
        // The first and last rows are filled whole, so the corners belong to top and bottom and
        // not to the sides. An image of one row takes the top level, and in an image of one column
        // the right level replaces the left.
        if (y == 0 || y == H - 1) {
            std::fill(row, row + W, y == 0 ? top : bottom);
            continue;
        }
        // The inner area starts at mid-level, so the later blur carries the border levels inwards
        // from the edges.
        std::fill(row, row + W, int16_t(16384));
        row[0] = left;
        row[W - 1] = right;
    }
    // The border frame is never wrapped, also in panorama mode.
    blurGuide(guide, W, H, r, 2, false);
    runMainPass<Soft::Border>(a, params, KF_PT_SOFTBORDER_LAYER_ROW);
    return MP_SUCCESS;
}
