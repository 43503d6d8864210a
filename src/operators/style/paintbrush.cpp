// Brush stamps: the image repainted in passes from large to small stamps cut
// from a brush texture. Each pass lays a grid of stamps jittered by a
// reproducible random sequence; each stamp carries the mean source colour
// under its bristles. An optional wax relief runs over the result.
#include <algorithm>
#include <cstring>

#include "core/geometry.h"
#include "core/mp_buffers.h"
#include "core/mp_settings.h"
#include "core/safe_convert.h"
#include "operators/common/compose.h"
#include "operators/common/effect_args.h"
#include "operators/common/heap_block.h"
#include "operators/style/composite.h"
#include "operators/style/paint_common.h"
#include "operators/style/paint_entries.h"
#include "operators/style/paint_shared.h"
#include "operators/style/style_entries.h"
#include "runtime/dispatcher.h"

using kf::style::slider;

void MP_MT_FinalComposeRow8b(TaskFuncParams job) { MP_FinalComposeRows(job, 8); }

namespace {

constexpr int kJitterSize = 65536;

struct BrushArgs : MP_EffectArgs {
    uint16_t* work = nullptr;          // the painted image
    const uint16_t* texture = nullptr; // brush stamp, G word = coverage
    int texWidth = 0, texHeight = 0;
    int half = 1;                      // stamp half-size B of the pass
    int strength = 0;                  // colour strength k (16384 = full)
    const int32_t* jitter = nullptr;   // 65,536 offsets in -B .. B - 1
    int32_t* maps = nullptr;           // per job: width column + height row entries
    int jobCount = 0;
};

}  // namespace

void MP_MT_PaintBrushStrokes(TaskFuncParams job) {
    const BrushArgs& a = *static_cast<const BrushArgs*>(job.args);
    if (job.jobIndex < 0 || job.jobIndex >= a.jobCount) return;
    const int w = a.sizex, h = a.sizey, B = a.half;
    const int first = job.y0, end = job.y1;
    const int k = a.strength;
    const int tw = a.texWidth, th = a.texHeight;
    const float fx = float(tw) * (1.0f / float(2 * B)), fy = float(th) * (1.0f / float(2 * B));
    int32_t* colMap = a.maps + size_t(job.jobIndex) * (size_t(w) + size_t(h));
    int32_t* rowMap = colMap + w;
    const uint16_t* src = a.source;
    uint16_t* W = a.work;
    const int64_t step = 2 * int64_t(B);
    for (int64_t gy = -B; gy < int64_t(h) + B; gy += step)
        for (int64_t gx = -B; gx < int64_t(w) + B; gx += step) {
            const int idx = MP_TruncToInt(float(gx) * 0.1415926f * 17.0f + float(gy) * 0.71281826f * 31.0f) & 0xFFFF;
            const int64_t cy = gy + a.jitter[kJitterSize - 1 - idx];
            const int64_t cx = gx + a.jitter[idx];
            const int y0 = int(std::max<int64_t>(cy - B, 0)), y1 = int(std::min<int64_t>(cy + B, h));
            const int x0 = int(std::max<int64_t>(cx - B, 0)), x1 = int(std::min<int64_t>(cx + B, w));
            if (y1 < first || y0 > end || y0 >= y1 || x0 >= x1) continue;
            for (int y = y0; y < y1; ++y)
                rowMap[y] = std::min(MP_TruncToInt(float(y - cy + B) * fy), th - 1) * tw * 3;
            for (int x = x0; x < x1; ++x) colMap[x] = std::min(MP_TruncToInt(float(x - cx + B) * fx), tw - 1) * 3 + 1;
            // The stamp's colour from all its rows, so that the band split
            // never changes it.
            uint64_t sum[3] = {0, 0, 0}, count = 0;
            for (int y = y0; y < y1; ++y) {
                const uint16_t* texRow = a.texture + rowMap[y];
                const uint16_t* row = src + size_t(y) * size_t(w) * 3;
                for (int x = x0; x < x1; ++x) {
                    if (texRow[colMap[x]] < 1024) continue;
                    const uint16_t* c = row + size_t(x) * 3;
                    sum[0] += c[0] >> 3;
                    sum[1] += c[1] >> 3;
                    sum[2] += c[2] >> 3;
                    ++count;
                }
            }
            uint32_t mean[3] = {0, 0, 0};
            if (count > 0)
                for (int c = 0; c < 3; ++c) mean[c] = uint32_t(sum[c] / count);
            const int py0 = std::max(y0, first), py1 = std::min(y1, end);
            for (int y = py0; y < py1; ++y) {
                const uint16_t* texRow = a.texture + rowMap[y];
                uint16_t* row = W + size_t(y) * size_t(w) * 3;
                for (int x = x0; x < x1; ++x) {
                    const uint32_t cover = texRow[colMap[x]] >> 8;
                    if (cover < 4) continue;
                    uint16_t* px = row + size_t(x) * 3;
                    for (int c = 0; c < 3; ++c) {
                        const uint32_t v = px[c];
                        const uint32_t tinted = (v * uint32_t(16384 - k) + 8u * mean[c] * uint32_t(k)) >> 14;
                        px[c] = uint16_t((tinted * cover + v * (256u - cover)) >> 8);
                    }
                }
            }
        }
}

// p[0][0]: brush; p[1][0]: passes; p[2][0]: brush size; p[3][0]: colour
// strength; p[4][0]: variation; p[5][0]: wax amount; p[6]: wax light;
// layer row 7, geometry row 8 (also the wax pass's).
KF_OPERATOR_ENTRY(MP_calcPixelPaintbrush) {
    const int w = int(width), h = int(height);
    const float psf = kf::style::paintScale(params);
    const int slot = KF_ST_BRUSH_FIRST_SLOT + MP_TruncToRange(slider(params, 0, 0) * 31.0f + 0.05f, 0, 31);
    const int passes = MP_TruncToRange(slider(params, 1, 0) * 95.0f + 5.0f, 5, 100);
    const int strength = MP_TruncToRange(slider(params, 3, 0) * 16384.0f, 0, 16384);
    const int variation = MP_TruncToRange(slider(params, 4, 0) * 1000.0f, 0, 1000);
    const float wax = slider(params, 5, 0);
    const MP_LayerSettings layer = MP_GetLayerSettings(params, KF_ST_PAINTBRUSH_LAYER_ROW);

    const auto* texture = reinterpret_cast<const uint16_t*>(MP_UI_GetTextureSlotData(slot));
    const int tw = MP_UI_GetTextureSlotWidth(slot), th = MP_UI_GetTextureSlotHeight(slot);
    // Stamps read 16-bit texels; a slot of another depth is no brush.
    if (!texture || tw <= 0 || th <= 0 || MP_UI_GetTextureSlotBytesPerPixel(slot) != 6) return MP_OUTOFMEMORY;
    const float S = float(tw) * (slider(params, 2, 0) * psf) * 3.0f;

    const size_t pixels = size_t(w) * size_t(h);
    const int jobs = std::max(1, MP_UI_GetThreadCount());
    kf::operators::HeapBlock work(pixels * 6 + 2), jitter(size_t(kJitterSize) * sizeof(int32_t));
    // Every stroke job's column and row maps, taken here before any pass:
    // a job that could not get its own would leave rows unpainted.
    kf::operators::HeapBlock maps(size_t(jobs) * (size_t(w) + size_t(h)) * sizeof(int32_t) + 4);
    if (!work || !jitter || !maps) return MP_OUTOFMEMORY;

    MP_Params local = *params;
    float ownGeometry[MP_MAX_PARAMETERSETS];
    std::memcpy(ownGeometry, params->p[KF_ST_PAINTBRUSH_GEOMETRY_ROW], sizeof ownGeometry);
    MP_calcGeometryPrepare(w, h, KF_ST_PAINTBRUSH_GEOMETRY_ROW, params);
    std::memcpy(work.get(), source, pixels * 6);

    MP_UI_SetRandomSeed(0x12345678);
    for (int i = 0; i < variation; ++i) {
        const int ra = MP_UI_Random();
        const int rb = MP_UI_Random();
        MP_UI_SetRandomSeed(((ra & 0x7FFF) << 16) + (rb & 0x7FFF));
    }

    BrushArgs a;
    a.sizex = w;
    a.sizey = h;
    a.source = source;
    a.work = work.as<uint16_t>();
    a.texture = texture;
    a.texWidth = tw;
    a.texHeight = th;
    a.strength = strength;
    a.jitter = jitter.as<int32_t>();
    a.maps = maps.as<int32_t>();
    a.jobCount = jobs;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    int32_t* J = jitter.as<int32_t>();
    for (int n = 0; n < passes; ++n) {
        const int B = std::max(1, MP_TruncToRange((1.0f - (float(n) / float(passes)) * 0.8f) * S, 0, 1 << 20));
        a.half = B;
        for (int j = 0; j < kJitterSize; ++j) J[j] = int32_t(int64_t(MP_UI_Random()) % (2 * int64_t(B))) - B;
        kf::style::runIndexedStripes(MP_MT_PaintBrushStrokes, tmpl, h);
        if (n % 4 == 0) kf::style::reportSlice(float(n + 1) / float(passes) * 0.9f);
    }

    kf::style::finishComposite(params, w, h, KF_ST_PAINTBRUSH_GEOMETRY_ROW, layer, MP_MT_FinalComposeRow8b, source,
                               work.as<uint16_t>(), destination, true);

    if (wax > 0.01f) {
        local.p[0][0] = 0.1f;
        local.p[1][0] = 0.5f;
        local.p[2][0] = params->p[6][0];
        local.p[2][1] = params->p[6][1];
        kf::style::layerRow(local, 3, 0.0f, wax * 100.0f);
        std::memcpy(local.p[4], ownGeometry, sizeof ownGeometry);
        MP_calcPixelWaxPaint(width, height, destination, destination, bytesPerPixelIn, bytesPerPixelOut, &local);
    }
    return MP_SUCCESS;
}
