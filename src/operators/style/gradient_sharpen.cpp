// Adaptive sharpening: each pixel is sharpened against the mean of colour
// samples along two short lines through it, one along the brightness
// gradient of a strongly smoothed luminance plane and one across it. The
// change is then weakened where the neighbourhood is flat (noise) and where
// the luminance would jump (artefacts), and pulled back to the source hue.
//
// This is a different operator from the structure-tensor HD sharpen of the
// sharpening family; what both need of the core (luminance plane, box blur,
// bilinear sampler) is the core's, not copied.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/blur.h"
#include "core/geometry.h"
#include "core/mp_buffers.h"
#include "core/optables.h"
#include "core/progress_hook.h"
#include "core/samplers.h"
#include "operators/common/heap_block.h"
#include "operators/style/style_entries.h"
#include "operators/style/style_frame.h"
#include "operators/style/style_shared.h"
#include "operators/style/style_workers.h"

using kf::style::StyleArgs;

namespace {

// Grey direction for a black source pixel (a unit vector of equal parts).
constexpr float kGreyUnit = 0.57734996f;

// Full width in pixels from which on the sample lines keep the length the
// radius slider gives them.
constexpr float kLineReferenceWidth = 2048.0f;

// Prefix sums of the rows of the direction plane inside the gradient window
// of the row being processed: a ring of 2R + 1 rows, so the window sums of a
// row segment cost two reads whatever the window size.
class RowPrefixRing {
public:
    RowPrefixRing(const uint16_t* plane, int width, int height, int reach)
        : plane_(plane), w_(width), h_(height), slots_(2 * reach + 1),
          sums_(size_t(slots_) * size_t(width + 1)) {}

    // Makes rows up to `last` available (rows are requested in order).
    void advanceTo(int last) {
        last = std::min(last, h_ - 1);
        while (computed_ < last) {
            ++computed_;
            int64_t* s = row(computed_);
            const uint16_t* p = plane_ + size_t(computed_) * size_t(w_);
            s[0] = 0;
            for (int x = 0; x < w_; ++x) s[x + 1] = s[x] + p[x];
        }
    }
    void startAt(int first) { computed_ = first - 1; }
    const int64_t* row(int y) const { return sums_.data() + size_t(y % slots_) * size_t(w_ + 1); }
    int64_t* row(int y) { return sums_.data() + size_t(y % slots_) * size_t(w_ + 1); }

private:
    const uint16_t* plane_;
    int w_, h_, slots_;
    std::vector<int64_t> sums_;
    int computed_ = -1;
};

template <bool Full>
void gradientSharpenWorker(TaskFuncParams job) {
    const StyleArgs& a = *static_cast<const StyleArgs*>(job.args);
    const MP_Params* params = job.params;
    const int w = a.sizex, h = a.sizey, R = a.halfWidth;
    const bool geometry = Full && params->geometry_needed != 0;
    const float k = MP_SAMPLE_TO_FLOAT;
    const float lr = params->lumr, lg = params->lumg, lb = params->lumb;
    const float db = float(a.kernelSize) * a.strength;
    const float b = a.strength;
    const uint16_t* L = a.lumPlane;
    const uint16_t* D = a.dirPlane;
    RowPrefixRing ring(D, w, h, R);
    ring.startAt(std::max(0, job.y0 - R));
    for (int y = job.y0; y < job.y1; ++y) {
        // A row costs milliseconds at full size: a stop is looked for at
        // every one.
        if (kf::core::stopRequested()) return;
        ring.advanceTo(y + R);
        const int dy0 = std::max(-R, -y), dy1 = std::min(R, h - 1 - y);
        const int rows = dy1 - dy0 + 1;
        for (int x = 0; x < w; ++x) {
            const size_t px = size_t(y) * size_t(w) + size_t(x);
            const uint16_t* c = a.source + px * 3;
            const MP_Float3 s{float(c[0]) * k, float(c[1]) * k, float(c[2]) * k};
            uint16_t* o = a.result + px * 3;
            float g = 1.0f;
            if (geometry) {
                g = MP_calcGeometryMethodOpacity(x, y, w, h, KF_ST_GRADSHARPEN_GEOMETRY_ROW, params);
                if (g <= 0.0f) {
                    MP_FinalLayerStep(s, s, 0.0f, 0, 1.0f, o);
                    continue;
                }
            }
            // Gradient of the direction plane over the window.
            const int dx0 = std::max(-R, -x), dx1 = std::min(R, w - 1 - x);
            const int cols = dx1 - dx0 + 1;
            const int64_t E = D[px];
            const int64_t nl = -dx0, nr = dx1;
            float gx = 0.0f, gy = 0.0f;
            for (int dy = dy0; dy <= dy1; ++dy) {
                const int64_t* ps = ring.row(y + dy);
                const int64_t left = ps[x] - ps[x + dx0];
                const int64_t right = ps[x + dx1 + 1] - ps[x + 1];
                gx += float((E * nl - left) - (E * nr - right));
                if (dy != 0) {
                    const int64_t all = E * cols - (ps[x + dx1 + 1] - ps[x + dx0]);
                    gy += dy < 0 ? float(all) : -float(all);
                }
            }
            const float f = (200.0f / 65535.0f) / float(cols * rows) * db;
            const float Kx = f * gx, Ky = f * gy;
            const float fx = float(x), fy = float(y);
            const float Lx = (fx + Kx) - (fx - Kx), Ly = (fy + Ky) - (fy - Ky);
            const int n = std::max(1, int(std::sqrt(std::sqrt(Lx * Lx + Ly * Ly))));
            // Samples along and across the gradient.
            int sum[3] = {0, 0, 0};
            const float fn = float(n);
            const float s1x = Lx / fn, s1y = Ly / fn;
            const float s2x = ((fx + Ky) - (fx - Ky)) / fn, s2y = ((fy - Kx) - (fy + Kx)) / fn;
            float p1x = fx - Kx, p1y = fy - Ky, p2x = fx - Ky, p2y = fy + Kx;
            for (int i = 0; i <= n; ++i) {
                MP_AddPixel16Bilinear(p1x, p1y, w, h, a.source, &sum[0], &sum[1], &sum[2]);
                MP_AddPixel16Bilinear(p2x, p2y, w, h, a.source, &sum[0], &sum[1], &sum[2]);
                p1x += s1x;
                p1y += s1y;
                p2x += s2x;
                p2y += s2y;
            }
            const float samples = float(2 * n + 2);
            const MP_Float3 mean{float(sum[0]) / 65535.0f / samples, float(sum[1]) / 65535.0f / samples,
                                 float(sum[2]) / 65535.0f / samples};
            const MP_Float3 S{s.x - (mean.x - s.x) * b, s.y - (mean.y - s.y) * b, s.z - (mean.z - s.z) * b};
            // Noise weight from the mean absolute deviation of the luminance.
            const int U = L[px];
            int64_t mad = 0;
            const int jx0 = std::max(0, x - 2), jx1 = std::min(w - 1, x + 2);
            const int jy0 = std::max(0, y - 2), jy1 = std::min(h - 1, y + 2);
            for (int j = jy0; j <= jy1; ++j) {
                const uint16_t* lrow = L + size_t(j) * size_t(w);
                for (int i = jx0; i <= jx1; ++i) mad += std::abs(U - int(lrow[i]));
            }
            const float madMean = float(mad) / float((jx1 - jx0 + 1) * (jy1 - jy0 + 1));
            const float nw = 1.0f + a.noise * (std::sqrt(madMean / 65535.0f) - 1.0f);
            const MP_Float3 S1{(1.0f - nw) * s.x + nw * S.x, (1.0f - nw) * s.y + nw * S.y,
                               (1.0f - nw) * s.z + nw * S.z};
            // Artefact weight: the luminance change of the result.
            const float delta = lr * S1.x + lg * S1.y + lb * S1.z - float(U) / 65535.0f;
            const float t = 1.0f - std::fabs(delta);
            const float aw = (1.0f - a.artefacts) + a.artefacts * t * t * t;
            const MP_Float3 S2{(1.0f - aw) * s.x + aw * S1.x, (1.0f - aw) * s.y + aw * S1.y,
                               (1.0f - aw) * s.z + aw * S1.z};
            // Colour correction: the result's luminance in the source's hue.
            const float L2 = lr * S2.x + lg * S2.y + lb * S2.z;
            const float len2 = s.x * s.x + s.y * s.y + s.z * s.z;
            MP_Float3 u{kGreyUnit, kGreyUnit, kGreyUnit};
            if (len2 > 0.0f) {
                const float inv = 1.0f / std::sqrt(len2);
                u = MP_Float3{s.x * inv, s.y * inv, s.z * inv};
            }
            float lu = lr * u.x + lg * u.y + lb * u.z;
            if (lu <= 0.0f) lu = 0.001f;
            const float F = a.colourFix, q = L2 / lu;
            const MP_Float3 S3{std::clamp((1.0f - F) * S2.x + F * q * u.x, 0.0f, 1.0f),
                               std::clamp((1.0f - F) * S2.y + F * q * u.y, 0.0f, 1.0f),
                               std::clamp((1.0f - F) * S2.z + F * q * u.z, 0.0f, 1.0f)};
            if constexpr (Full)
                MP_FinalLayerStep(s, S3, g, a.blendtype, a.opacity, o);
            else
                kf::style::storeFast(S3, o);
        }
    }
}

}  // namespace

void MP_MT_WriteGradientSharpen(TaskFuncParams job) { gradientSharpenWorker<false>(job); }
void MP_MT_ComposeGradientSharpen(TaskFuncParams job) { gradientSharpenWorker<true>(job); }

KF_OPERATOR_ENTRY(MP_calcPixelGradientSharpen) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using kf::style::slider;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    const size_t pixels = size_t(width) * size_t(height);
    const MP_LayerSettings layer = MP_GetLayerSettings(params, KF_ST_GRADSHARPEN_LAYER_ROW);
    const float psf = kf::style::previewScale(params);
    // The sample lines reach about d^2 / w pixels: the gradient of the
    // direction plane, whose blur grows with the width, falls as 1 / w, and
    // the window's sum rises with d. A fixed d in pixels therefore draws the
    // lines over a larger share of a small picture, which the sharpening
    // then changes far more than the same scene at full size. Below the
    // reference width d follows the picture's full width, so the lines keep
    // their share of it; larger pictures keep the lengths they always had.
    const float fullWidth = float(w) / psf;
    const float sizeShare = std::min(1.0f, fullWidth / kLineReferenceWidth);
    const int d = 1 + int(24.0f * slider(params, 0, 0) * psf * sizeShare);
    const int q = int(slider(params, 2, 0) * 100.0f);
    const int blurRadius = std::max(3, int(float(w) * 0.75f * float(q) / 100.0f));

    kf::operators::HeapBlock lum(pixels * 2), dir(pixels * 2);
    // The workers write three 16-bit channels per pixel whatever the caller
    // names as its pixel size.
    const size_t resultBytes = pixels * 6;
    auto* result = lum && dir ? static_cast<uint16_t*>(MP_UI_GetBuffer(resultBytes)) : nullptr;
    if (!result) return MP_OUTOFMEMORY;
    MP_calcGeometryPrepare(w, h, KF_ST_GRADSHARPEN_GEOMETRY_ROW, params);

    MP_MT_RunLuminancePlane(w, h, source, lum.as<uint16_t>(), params);
    std::memcpy(dir.get(), lum.get(), pixels * 2);
    MP_MT_BoxBlurGrey16(blurRadius, 3, w, h, dir.as<uint16_t>(), dir.as<uint16_t>(), 0, 2);

    StyleArgs a;
    a.sizex = w;
    a.sizey = h;
    a.opacity = layer.opacity;
    a.blendtype = layer.blendtype;
    a.source = source;
    a.dest = destination;
    a.result = result;
    a.lumPlane = lum.as<uint16_t>();
    a.dirPlane = dir.as<uint16_t>();
    a.kernelSize = d;
    a.halfWidth = std::max(1, d / 2);
    a.strength = 4.0f * std::sqrt(slider(params, 1, 0));
    a.artefacts = slider(params, 3, 0);
    a.noise = slider(params, 4, 0);
    a.colourFix = slider(params, 5, 0);
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    const bool full = kf::style::useFullWorker(params, KF_ST_GRADSHARPEN_LAYER_ROW);
    MP_RunBlockPass(full ? MP_MT_ComposeGradientSharpen : MP_MT_WriteGradientSharpen, tmpl, w, h, 1);
    MP_CopyFrameResult(destination, result, resultBytes);
    return MP_SUCCESS;
}
