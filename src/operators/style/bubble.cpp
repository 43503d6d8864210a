// Bubbles: the image cut into square cells, each replaced by one lit sphere
// centred on the cell, its radius growing with the cell's brightness and its
// colour the cell's mean mixed with the image itself. Where spheres
// overlap, the higher surface wins. Runs on the calling thread.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/geometry.h"
#include "core/mp_buffers.h"
#include "core/safe_convert.h"
#include "operators/common/heap_block.h"
#include "operators/style/composite.h"
#include "operators/style/paint_common.h"
#include "operators/style/paint_entries.h"
#include "operators/style/paint_shared.h"
#include "runtime/blend.h"
#include "runtime/dispatcher.h"

using kf::style::slider;

namespace {

// One 65535th, so a sample of 65535 reads as 1.0; storeColour goes the other way.
constexpr float kSampleScale = 0.000015259022f;

// State shared by both passes. src stays readable while result fills, because overlapping spheres
// go back to the source colour of pixels already painted.
struct BubbleRun {
    int w = 0, h = 0;
    // S is the fractional cell size that scales the radius; t is the whole-pixel side that steps
    // the grid.
    float S = 3.0f;
    int t = 3;
    float mix = 0.0f;
    float Lx = 0.0f, Ly = 0.0f, Lz = 1.0f;
    const uint16_t* src = nullptr;
    uint16_t* result = nullptr;
    // Height of the top surface per pixel. 0 means no sphere has claimed the pixel, which
    // backgroundPass relies on.
    float* heights = nullptr;
    // Composition (full variant).
    bool composed = false;
    int blendtype = 0;
    float opacity = 1.0f;
    MP_Params* params = nullptr;
};

MP_Float3 sourceColour(const BubbleRun& r, size_t px) {
    const uint16_t* c = r.src + px * 3;
    return {float(c[0]) * kSampleScale, float(c[1]) * kSampleScale, float(c[2]) * kSampleScale};
}

void storeColour(MP_Float3 c, uint16_t* out) {
    out[0] = MP_TruncToSample(c.x * 65535.0f);
    out[1] = MP_TruncToSample(c.y * 65535.0f);
    out[2] = MP_TruncToSample(c.z * 65535.0f);
}

// Goes cell by cell: averages the cell, derives a sphere from the mean, then tests each pixel of a
// box around the cell against the height map. Spheres may spill into neighbouring cells, so a
// pixel can be painted several times, and the height map makes the highest one stay.
void drawBubbles(const BubbleRun& r) {
    const int w = r.w, h = r.h, t = r.t, tp = std::max(t, 1);
    const float tf = float(t);
    const float lightLength2 = r.Lx * r.Lx + r.Ly * r.Ly + r.Lz * r.Lz;
    const bool geometry = r.composed && r.params->geometry_needed != 0;
    for (int y0 = 0; y0 < h; y0 += tp) {
        for (int x0 = 0; x0 < w; x0 += tp) {
            const int x1 = std::min(x0 + t, w), y1 = std::min(y0 + t, h);
            float sum[3] = {0.0f, 0.0f, 0.0f};
            for (int y = y0; y < y1; ++y) {
                // Whole-number sums keep each row exact; rounding to float happens once per row
                // and channel.
                int64_t row[3] = {0, 0, 0};
                for (int x = x0; x < x1; ++x) {
                    const uint16_t* c = r.src + (size_t(y) * size_t(w) + size_t(x)) * 3;
                    row[0] += c[0];
                    row[1] += c[1];
                    row[2] += c[2];
                }
                for (int c = 0; c < 3; ++c) sum[c] += float(row[c]);
            }
            const int n = (y1 - y0) * (x1 - x0);
            float mean[3] = {0.0f, 0.0f, 0.0f};
            if (n > 0)
                for (int c = 0; c < 3; ++c) mean[c] = sum[c] * (kSampleScale / float(n));
            // The 0.5 gives black cells a visible sphere: with S = 20 a black cell gets radius
            // 3.33, a white one 23.33.
            const float radius = (mean[1] + mean[0] + mean[2] + 0.5f) * 0.3333f * r.S;
            // Half the radius as a share of the cell size, by which the box outgrows the cell on
            // each side. For a white cell with S = t = 20, e is 0.583, so the box runs from x0 -
            // 11 up to, but not including, x0 + 31.
            const float e = radius / r.S * 0.5f;
            // The 0.001 keeps the division defined for a tiny radius and the height just above 0
            // at the rim.
            const float q = 1.0f / (radius + 0.001f);
            const int cx = (x0 + x1) >> 1, cy = (y0 + y1) >> 1;
            const int reachBack = MP_TruncToRange(tf * e, 0, 1 << 24);
            const int reachOn = MP_TruncToRange((e + 1.0f) * tf, 0, 1 << 24);
            // Added in 64 bits, since x0 plus the reach need not fit an int before the cut to the
            // image width.
            const int bx0 = std::max(0, x0 - reachBack), bx1 = int(std::min<int64_t>(w, int64_t(x0) + reachOn));
            const int by0 = std::max(0, y0 - reachBack), by1 = int(std::min<int64_t>(h, int64_t(y0) + reachOn));
            const float r2 = radius * radius;
            for (int y = by0; y < by1; ++y) {
                const float dy = float(y - cy);
                // What is left for dx squared on this row; nothing left means the row misses the
                // circle.
                const float room = r2 - dy * dy;
                if (!(room > 0.0f)) continue;
                for (int x = bx0; x < bx1; ++x) {
                    const float dx = float(x - cx);
                    if (!(dx * dx < room)) continue;
                    const float hgt = 1.0f - std::sqrt(dx * dx + dy * dy) * q;
                    const size_t px = size_t(y) * size_t(w) + size_t(x);
                    // Strictly higher, so on a tie the sphere drawn first keeps the pixel, and a
                    // height of 0 never claims one.
                    if (!(hgt > r.heights[px])) continue;
                    float g = 1.0f;
                    if (geometry) {
                        g = MP_calcGeometryMethodOpacity(x, y, w, h, KF_ST_BUBBLE_GEOMETRY_ROW, r.params);
                        // Fully masked pixels take the source and leave the height at 0, so
                        // backgroundPass meets them again and stores the same colour.
                        if (g <= 0.0f) {
                            storeColour(sourceColour(r, px), r.result + px * 3);
                            continue;
                        }
                    }
                    r.heights[px] = hgt;
                    // The height falls linearly from the centre; its root bends that cone into a
                    // dome and serves as the z part of the normal.
                    const float z = std::sqrt(std::max(hgt, 0.0f));
                    const float nx = dx / tf, ny = dy / tf;
                    // Cannot be 0: only heights above 0 get here, so z is positive even at the
                    // centre, where dx and dy are 0.
                    const float nlen = std::sqrt(nx * nx + ny * ny + z * z);
                    float s = (nx * r.Lx + ny * r.Ly + z * r.Lz) / (nlen * lightLength2);
                    // Four squarings raise s to the 16th power, which narrows the highlight: 0.9
                    // drops to about 0.19.
                    s *= s;
                    s *= s;
                    s *= s;
                    s *= s;
                    // Highlight plus dome shading. With Lx = Ly = 0 the centre has s = 1 and z =
                    // 1, so k is 2 and the plain branch has to cap the colour at 1.
                    const float k = s + z;
                    const MP_Float3 own = sourceColour(r, px);
                    const float m = r.mix;
                    MP_Float3 c{((1.0f - m) * mean[0] + m * own.x) * k, ((1.0f - m) * mean[1] + m * own.y) * k,
                                ((1.0f - m) * mean[2] + m * own.z) * k};
                    if (!r.composed) {
                        c = {std::min(c.x, 1.0f), std::min(c.y, 1.0f), std::min(c.z, 1.0f)};
                        storeColour(c, r.result + px * 3);
                        continue;
                    }
                    // Blended against the source pixel, not against result, so a lower sphere
                    // painted earlier does not show through at partial opacity.
                    c = MP_calcLayerMethodOpacity(own, c, r.blendtype, r.opacity);
                    if (g < 1.0f)
                        c = {(1.0f - g) * own.x + g * c.x, (1.0f - g) * own.y + g * c.y, (1.0f - g) * own.z + g * c.z};
                    storeColour(c, r.result + px * 3);
                }
            }
        }
        // Progress goes out on every eighth row of cells.
        if ((y0 / tp) % 8 == 0) kf::style::reportSlice(float(y0) / float(h));
    }
}

// Pixels no bubble painted: black composed over the source.
void backgroundPass(const BubbleRun& r) {
    const bool geometry = r.params->geometry_needed != 0;
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            const size_t px = size_t(y) * size_t(r.w) + size_t(x);
            // An exact comparison works here, because drawBubbles stores only heights above 0.
            if (r.heights[px] != 0.0f) continue;
            const MP_Float3 s = sourceColour(r, px);
            float g = 1.0f;
            if (geometry) {
                g = MP_calcGeometryMethodOpacity(x, y, r.w, r.h, KF_ST_BUBBLE_GEOMETRY_ROW, r.params);
                if (g <= 0.0f) {
                    storeColour(s, r.result + px * 3);
                    continue;
                }
            }
            MP_Float3 c = MP_calcLayerMethodOpacity(s, MP_Float3{0.0f, 0.0f, 0.0f}, r.blendtype, r.opacity);
            c = {(1.0f - g) * s.x + g * c.x, (1.0f - g) * s.y + g * c.y, (1.0f - g) * s.z + g * c.z};
            storeColour(c, r.result + px * 3);
        }
}

// With a shorter side of 1000 pixels the slider runs the size from 3 to 53.
float cellSize(const MP_Params* params, int width, int height) {
    return float(std::min(width, height)) * slider(params, 0, 0) * 0.05f + 3.0f;
}

}  // namespace

namespace kf::style {
// The 0.05 lifts sizes just below a whole number, so 52.96 becomes 53. The lower bound of 1 keeps
// the cell grid advancing.
int bubbleCellSide(const MP_Params* params, int width, int height) {
    return MP_TruncToRange(cellSize(params, width, height) + 0.05f, 1, 1 << 24);
}
}  // namespace kf::style

// p[0][0]: cell size; p[1][0]: detail mix; p[2][0], p[2][1]: light
// direction; layer row 3, geometry row 4.
KF_OPERATOR_ENTRY(MP_calcPixelBubble) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    BubbleRun r;
    r.w = int(width);
    r.h = int(height);
    r.S = cellSize(params, r.w, r.h);
    r.t = kf::style::bubbleCellSide(params, r.w, r.h);
    r.mix = slider(params, 1, 0);
    // A slider at 0.5 means no tilt. Lz stays 1, so the light vector never has zero length.
    r.Lx = slider(params, 2, 0) - 0.5f;
    r.Ly = slider(params, 2, 1) - 0.5f;
    r.Lz = 1.0f;
    const MP_LayerSettings layer = MP_GetLayerSettings(params, KF_ST_BUBBLE_LAYER_ROW);
    r.blendtype = layer.blendtype;
    r.opacity = layer.opacity;
    r.params = params;
    r.src = source;
    const size_t pixels = size_t(r.w) * size_t(r.h);
    auto* result = static_cast<uint16_t*>(MP_UI_GetBuffer(pixels * 6 + 2));
    kf::operators::HeapBlock heights(pixels * sizeof(float) + 4);
    // Leaves before destination has been touched.
    if (!result || !heights) return MP_OUTOFMEMORY;
    r.result = result;
    r.heights = heights.as<float>();
    MP_calcGeometryPrepare(r.w, r.h, KF_ST_BUBBLE_GEOMETRY_ROW, params);
    // Without composition backgroundPass does not run, and these zeros are the black between the
    // spheres.
    std::memset(result, 0, pixels * 6);
    std::fill(r.heights, r.heights + pixels, 0.0f);
    // Any one of the three needs the source underneath: a blend type above 0, partial opacity or a
    // geometry mask.
    r.composed = float(layer.blendtype) > 0.0f || layer.opacity < 1.0f || params->geometry_needed != 0;
    drawBubbles(r);
    if (r.composed) backgroundPass(r);
    // The first write to destination, after both passes have finished reading source.
    std::memcpy(destination, result, pixels * 6);
    return MP_SUCCESS;
}
