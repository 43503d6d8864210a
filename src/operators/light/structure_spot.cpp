// Structure spot: a spotlight texture shaped by a power curve, placed off
// centre on a square canvas, turned about the canvas centre, scaled onto the
// image at a chosen point and added in a chosen colour.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/image_ops.h"
#include "core/optables.h"
#include "core/samplers.h"
#include "operators/common/heap_block.h"
#include "operators/light/light_entries.h"
#include "operators/light/light_internal.h"
#include "operators/light/light_structures.h"
#include "operators/light/texture_frame.h"

namespace kf::light {

namespace {

// Row passed to MP_GetLayerSettings and MP_UseFullWorker; the geometry mask has its own row below,
// and the two are not interchangeable.
constexpr int kLayerRowStructureSpot = 7;
constexpr int kGeometryRowStructureSpot = 8;
// The texture's bottom-right texel lands on canvas pixel (1098, 1098).
constexpr int kCanvasEdge = 1099;

// Indices into TextureArgs::v. The entry fills these four scalars and SpotForm reads them, so both
// sides must keep to the same order.
enum { kStrengthStructureSpot, kR, kGStructureSpot, kB };

// Fills entries y0..y1-1 of the shared MP_CurveTableFixed with trunc((i / 65535)^power * 65535);
// the rows of the job are table indices here. With power 3, entry 32768 becomes about 8192, so mid
// tones darken while both ends stay put.
void shapingTableWorker(TaskFuncParams job) {
    const float power = static_cast<const MP_EffectArgs*>(job.args)->power;
    const int first = std::max(job.y0, 0), end = std::min(job.y1, 65536);
    for (int i = first; i < end; ++i)
        MP_CurveTableFixed[i] = MP_TruncToInt(powf(float(i) * (1.0f / 65535.0f), power) * 65535.0f);
}

struct SpotForm {
    // Adds the spot sample at the same pixel position, weighted by channel colour and strength, to
    // the source. a.effect must therefore have the image's own size. Only the upper end is capped
    // here; a negative colour or strength can still give a value below 0, which writeClamped turns
    // into 0 on the fast path.
    static MP_Float3 effect(const TextureArgs& a, int x, int y, const uint16_t* s) {
        const MP_Float3 o = sourcePixel(s);
        const MP_Float3 l = sourcePixel(a.effect + (size_t(y) * size_t(a.sizex) + size_t(x)) * 3);
        const float k = a.v[kStrengthStructureSpot];
        return MP_Float3{std::min(o.x + l.x * a.v[kR] * k, 1.0f), std::min(o.y + l.y * a.v[kGStructureSpot] * k, 1.0f),
                         std::min(o.z + l.z * a.v[kB] * k, 1.0f)};
    }
    static void fast(const TextureArgs& a, int x, int y, const uint16_t* s, uint16_t* o) {
        writeClamped(effect(a, x, y, s), o);
    }
};

// Limits v to 0..n with n included, because the results serve as loop bounds. A rectangle wholly
// outside the image gets two equal bounds and its loop does not run.
int clampToStructureSpot(int v, int n) { return v < 0 ? 0 : (v > n ? n : v); }

}  // namespace

}  // namespace kf::light

KF_OPERATOR_ENTRY(MP_calcPixelStructureSpot) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    TextureRef t;
    // Asks for 3 bytes per texel, one per channel. This test comes before the size test, so a
    // missing texture is reported even for an empty image.
    if (!pickTexture(params->p[0][0], kSpotFirst, kSpotCount, 3, &t)) return MP_OUTOFMEMORY;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int W = int(width), H = int(height);
    const size_t bytes = size_t(W) * size_t(H) * 6;
    const size_t canvasBytes = size_t(kSpotCanvas) * kSpotCanvas * 6;
    auto* scratch = static_cast<uint16_t*>(MP_UI_GetBuffer(bytes));
    kf::operators::HeapBlock spotBlock(bytes), canvasBlock(canvasBytes);
    // Each failure return lies before the final copy, so the destination keeps its content when a
    // buffer cannot be had.
    if (!scratch || !spotBlock || !canvasBlock) return MP_OUTOFMEMORY;

    TextureArgs a;
    // A setting of 0 gives power 1, a straight curve, and 1 gives power 3. It must be set before
    // the table pass, whose workers read it through tmpl.args.
    a.power = boundedScalar(params->p[4][0] * 2.0f + 1.0f, 1.0e4f);
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_MT_RunTablePass(shapingTableWorker, tmpl);

    // The shaped texture on the canvas; a texture larger than the canvas
    // place keeps only its bottom-right part.
    uint16_t* canvas = canvasBlock.as<uint16_t>();
    // Canvas pixels the texture does not cover stay 0 and so add no light.
    std::memset(canvas, 0, canvasBytes);
    for (int v = 0; v < t.height; ++v) {
        // Aligns the texture's last row with canvas row 1098: a height of 1000 fills rows
        // 99..1098, and a height of 1200 skips its first 101 rows.
        const int cy = kCanvasEdge - t.height + v;
        if (cy < 0) continue;
        for (int u = 0; u < t.width; ++u) {
            const int cx = kCanvasEdge - t.width + u;
            if (cx < 0) continue;
            const uint8_t* tx = t.data + (size_t(v) * size_t(t.width) + size_t(u)) * 3;
            uint16_t* c = canvas + (size_t(cy) * kSpotCanvas + size_t(cx)) * 3;
            // An 8-bit texel is scaled to a table index by 256, so 255 reads entry 65280 rather
            // than the last one.
            for (int ch = 0; ch < 3; ++ch) c[ch] = uint16_t(MP_CurveTableFixed[tx[ch] * 256] & 0xFFFF);
        }
    }
    MP_MT_PolarTwist(kSpotCanvas, kSpotCanvas, canvas, canvas, turnValue(1.0f - (params->p[2][0] + 0.125f)), 0.5f,
                     0.0f, 0.5f, 0.5f, 0);

    // The canvas scaled onto the image.
    uint16_t* spot = spotBlock.as<uint16_t>();
    std::memset(spot, 0, bytes);
    // Half the edge of the spot's square, in image pixels. The longer image side sets it, so the
    // spot keeps its proportions on any format; the size factor runs from 0.01 at setting 0 to 3
    // at setting 1.
    const float e = float(std::max(W, H)) * boundedScalar(params->p[1][0] * 2.99f + 0.01f) / float(kSpotCanvas) * 587.0f;
    const float cx = float(W) * boundedScalar(params->p[5][0]), cy = float(H) * boundedScalar(params->p[5][1]);
    const int x0 = MP_TruncToInt(cx - e), x1 = MP_TruncToInt(cx + e);
    const int y0 = MP_TruncToInt(cy - e), y1 = MP_TruncToInt(cy + e);
    // An empty rectangle would divide by zero below; skipping it leaves the spot black. The
    // differences are taken in 64 bits because far-off corners could overflow an int.
    if (x1 > x0 && y1 > y0) {
        const float sx = float(kSpotCanvas) / float(int64_t(x1) - x0);  // single precision, not integer division
        const float last = float(kSpotCanvas - 1);
        for (int y = clampToStructureSpot(y0, H); y < clampToStructureSpot(y1, H); ++y) {
            const float ty = float(int64_t(y) - y0) / float(int64_t(y1) - y0) * float(kSpotCanvas);
            // Drops rows that fall on or outside the canvas border, so the sampler has a neighbour
            // on both sides. The negated test also rejects NaN.
            if (!(ty > 0.0f && ty < last)) continue;
            uint16_t* row = spot + size_t(y) * size_t(W) * 3;
            for (int x = clampToStructureSpot(x0, W); x < clampToStructureSpot(x1, W); ++x) {
                const float tx = float(int64_t(x) - x0) * sx;
                if (!(tx > 0.0f && tx < last)) continue;
                uint16_t* o = row + size_t(x) * 3;
                MP_GetPixel16BilinearShort(tx, ty, kSpotCanvas, kSpotCanvas, canvas, &o[0], &o[1], &o[2]);
            }
        }
    }
    MP_ReportFrameProgress(2, 5);

    // Has to run before the pixel pass, since the full worker asks for the mask opacity of each
    // pixel with this row.
    MP_calcGeometryPrepare(W, H, kGeometryRowStructureSpot, params);
    const MP_LayerSettings layer = MP_GetLayerSettings(params, kLayerRowStructureSpot);
    // tmpl holds the address of a, so fields set from here on still reach the pixel workers.
    a.sizex = W;
    a.sizey = H;
    a.source = source;
    a.dest = scratch;
    a.effect = spot;
    a.blendtype = layer.blendtype;
    a.opacity = layer.opacity;
    a.geometryRow = kGeometryRowStructureSpot;
    a.v[kStrengthStructureSpot] = boundedScalar(params->p[3][0]);
    a.v[kR] = boundedScalar(params->p[6][2]);
    a.v[kGStructureSpot] = boundedScalar(params->p[6][3]);
    a.v[kB] = boundedScalar(params->p[6][4]);
    MP_RunBlockPass(MP_UseFullWorker(params, kLayerRowStructureSpot) ? texturePixelWorker<SpotForm, true>
                                                         : texturePixelWorker<SpotForm, false>,
                    tmpl, W, H, 0);
    MP_ReportFrameProgress(9, 10);
    MP_CopyFrameResult(destination, scratch, bytes);
    MP_ReportFrameProgress(1, 1);
    return MP_SUCCESS;
}
