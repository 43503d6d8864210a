// Small-window sharpening: the 3x3 luminance sharpen and the "sub" sharpen
// of the tone-mapping rounds.
#include <algorithm>
#include <cmath>

#include "core/mp_buffers.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/safe_convert.h"
#include "operators/sharpen/sharpen.h"
#include "operators/sharpen/sharpen_internal.h"
#include "core/optables.h"

using namespace kf_sharpen;

namespace {

// Gain of the 3x3 luminance detail at strength 1.
constexpr float kSharpenGain = 3.0f;
// Overshoot allowed beyond the window's range, as a fraction of it.
constexpr float kSharpenHalo = 0.25f;
// Largest luminance ratio applied to a pixel (dark pixels).
constexpr float kSharpenMaxRatio = 4.0f;

struct SharpenArgs {
    int width = 0;
    int height = 0;
    const uint16_t* source = nullptr;
    uint16_t* dest = nullptr;
    const uint16_t* lum = nullptr;  // 16-bit luminance plane
    float gain = 0.0f;
    bool wrap = false;
    Output out;
};
SharpenArgs g_sharpen;

// Per pixel: L1 = L0 + gain (L0 - mean3x3), held within the window's range
// widened by a quarter of it (no halo); the channels are scaled by L1 / L0
// (hue kept), weighted by the gradation of L0. Neighbours come from the
// luminance plane only, so the destination may be the source.
void sharpenWorker(TaskFuncParams job) {
    const SharpenArgs& a = *static_cast<const SharpenArgs*>(job.args);
    const int w = a.width, h = a.height;
    for (int y = job.y0; y < job.y1; ++y) {
        const uint16_t* rows[3];
        for (int k = 0; k < 3; ++k) rows[k] = a.lum + size_t(std::clamp(y + k - 1, 0, h - 1)) * size_t(w);
        for (int x = job.x0; x < job.x1; ++x) {
            const int xs[3] = {edgeCol(x - 1, w, a.wrap), x, edgeCol(x + 1, w, a.wrap)};
            int sum = 0, mn = 65535, mx = 0;
            for (int k = 0; k < 3; ++k)
                for (int j = 0; j < 3; ++j) {
                    const int v = rows[k][xs[j]];
                    sum += v;
                    mn = std::min(mn, v);
                    mx = std::max(mx, v);
                }
            const float l0 = float(rows[1][x]);
            const float m = float(sum) * (1.0f / 9.0f);
            const float halo = kSharpenHalo * float(mx - mn);
            const float l1 = std::clamp(l0 + a.gain * (l0 - m), float(mn) - halo, float(mx) + halo);
            const float g = MP_GradationTable[std::min(int(l0), 65535)];
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            const uint16_t* c = a.source + 3 * i;
            float r[3];
            if (l0 >= 1.0f) {
                const float f = 1.0f - g + g * std::min(l1 / l0, kSharpenMaxRatio);
                for (int k = 0; k < 3; ++k) r[k] = float(c[k]) * MP_SAMPLE_TO_FLOAT * f;
            } else {
                const float add = g * (l1 - l0) * MP_SAMPLE_TO_FLOAT;
                for (int k = 0; k < 3; ++k) r[k] = float(c[k]) * MP_SAMPLE_TO_FLOAT + add;
            }
            a.out.write(x, y, c, r[0], r[1], r[2], a.dest + 3 * i);
        }
    }
}

struct SubArgs {
    int width = 0;
    int height = 0;
    const uint16_t* source = nullptr;
    uint16_t* result = nullptr;
    const MP_Params* params = nullptr;
    float w = 0.0f, v = 0.0f;
    int32_t wr = 0, wg = 0, wb = 0;
    bool wrap = false;
    bool geometry = false;
};
SubArgs g_sub;

// The sharpening twin of the sub average: the 3x3 window (normal mode: rows
// clamped, outer columns only inside; panorama: columns wrap, outer rows only
// inside), k = w v (1 - |Lc - Lm| / 65535) (strong edges get less), r = c + k
// (c - mean), clamped (sharpening can leave the range).
void subWorker(TaskFuncParams job) {
    const SubArgs& a = *static_cast<const SubArgs*>(job.args);
    const int w = a.width, h = a.height;
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = job.x0; x < job.x1; ++x) {
            int32_t s[3] = {0, 0, 0};
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                int yy = y + dy;
                if (a.wrap) {
                    if (yy < 0 || yy >= h) continue;
                } else {
                    yy = std::clamp(yy, 0, h - 1);
                }
                for (int dx = -1; dx <= 1; ++dx) {
                    int xx = x + dx;
                    if (a.wrap) {
                        xx = edgeCol(xx, w, true);
                    } else if (xx < 0 || xx >= w) {
                        continue;
                    }
                    const uint16_t* p = a.source + (size_t(yy) * size_t(w) + size_t(xx)) * 3;
                    s[0] += p[0];
                    s[1] += p[1];
                    s[2] += p[2];
                    ++n;
                }
            }
            const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 3;
            const uint16_t* c = a.source + i;
            const int32_t lc = (a.wr * c[0] + a.wg * c[1] + a.wb * c[2]) >> 14;
            const int32_t lm = int32_t((int64_t(a.wr) * s[0] + int64_t(a.wg) * s[1] + int64_t(a.wb) * s[2]) / n) >> 14;
            const float q = float(std::abs(lc - lm)) * MP_SAMPLE_TO_FLOAT;
            const float k = a.w * a.v * (1.0f - std::min(q, 1.0f));
            float m = 1.0f;
            if (a.geometry) m = MP_calcGeometryMethodOpacity(x, y, w, h, 2, a.params);
            for (int ch = 0; ch < 3; ++ch) {
                const float cv = float(c[ch]);
                float r = cv + k * (cv - float(s[ch]) / float(n));
                if (a.geometry) r = m <= 0.0f ? cv : (1.0f - m) * cv + m * r;
                a.result[i + ch] = MP_TruncToSample(std::floor(r + 0.5f));
            }
        }
}

}  // namespace

KF_OPERATOR_ENTRY(MP_calcPixelSharpen) {
    if (const int rc = checkEntry(width, height, source, destination, params); rc != kRunEntry) return rc;
    const int w = int(width), h = int(height);
    auto* lum = static_cast<uint16_t*>(MP_UI_GetBuffer(size_t(width) * size_t(height) * 2));
    if (!lum) return MP_OUTOFMEMORY;
    MP_MT_RunLuminancePlane(w, h, source, lum, params);
    MP_calcGeometryPrepare(w, h, 3, params);
    fillGradation(params, 1);
    SharpenArgs& a = g_sharpen;
    a = SharpenArgs{};
    a.width = w;
    a.height = h;
    a.source = source;
    a.dest = destination;
    a.lum = lum;
    a.gain = kSharpenGain * params->p[0][0];
    a.wrap = MP_UI_GetPanoramaMode() != 0;
    a.out.set(params, w, h, 2, 3);
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_RunBlockPass(sharpenWorker, tmpl, w, h, 8);
    return MP_SUCCESS;
}

KF_OPERATOR_ENTRY(MP_calcPixelSubSharpen) {
    if (const int rc = checkEntry(width, height, source, destination, params); rc != kRunEntry) return rc;
    const int w = int(width), h = int(height);
    const size_t bytes = size_t(width) * size_t(height) * 6;
    // The caller copies a geometry row into row 2.
    MP_calcGeometryPrepare(w, h, 2, params);
    auto* result = static_cast<uint16_t*>(MP_UI_GetBuffer(bytes));
    if (!result) return MP_OUTOFMEMORY;
    SubArgs& a = g_sub;
    a = SubArgs{};
    a.width = w;
    a.height = h;
    a.source = source;
    a.result = result;
    a.params = params;
    a.w = params->p[0][0];
    a.v = params->p[1][0];
    MP_LuminanceWeights14(params, &a.wr, &a.wg, &a.wb);
    a.wrap = MP_UI_GetPanoramaMode() != 0;
    a.geometry = params->geometry_needed != 0;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_RunBlockPass(subWorker, tmpl, w, h, 8);
    MP_CopyFrameResult(destination, result, bytes);
    return MP_SUCCESS;
}
