// Retro looks: blocks twice as wide as high painted with the nearest colour
// of a sixteen-colour home-computer palette, and printed halftone dots on a
// staggered grid whose size follows the darkness under them.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/geometry.h"
#include "core/mp_buffers.h"
#include "core/safe_convert.h"
#include "operators/common/compose.h"
#include "operators/style/composite.h"
#include "operators/style/paint_common.h"
#include "operators/style/paint_entries.h"
#include "operators/style/paint_shared.h"
#include "runtime/dispatcher.h"

using kf::style::slider;

namespace {

// The palette as 8-bit values; a colour is written as value x 256.
constexpr int kPalette[16][3] = {
    {0, 0, 0},       {255, 255, 255}, {104, 55, 43},   {112, 164, 178}, {111, 61, 134},  {88, 141, 67},
    {53, 40, 121},   {184, 199, 111}, {111, 79, 37},   {67, 57, 0},     {154, 103, 89},  {68, 68, 68},
    {108, 108, 108}, {154, 210, 132}, {108, 94, 181},  {149, 149, 149},
};

// About 1 / 65535, so a full 16-bit sample becomes 1.0.
constexpr float kSampleScale = 0.000015259022f;

// Compares squared distances, at most 3 * 255^2 = 195075, so the start value always loses to the
// first entry. On a tie the lower index stays. Grey (100, 100, 100) picks entry 12, (108, 108,
// 108), at distance 192.
int nearestPaletteColour(int r, int g, int b) {
    int best = 0, bestDistance = 134217727;
    for (int k = 0; k < 16; ++k) {
        const int dr = r - kPalette[k][0], dg = g - kPalette[k][1], db = b - kPalette[k][2];
        const int d = dg * dg + dr * dr + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    return best;
}

}  // namespace

// p[0][0]: block size (height 1..10, width twice that); layer row 1,
// geometry row 2. Works in place.
KF_OPERATOR_ENTRY(MP_calcPixelC64) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    const int w = int(width), h = int(height);
    // A block height below 1 would never advance.
    const int bh = MP_TruncToRange(slider(params, 0, 0) * 9.0f + 1.0f + 0.05f, 1, 10);
    // The added 0.05 stops a product that rounding left just under a whole number from being cut
    // down by one. Slider 0.5 gives 5.55, so blocks of 5 rows by 10 columns; slider 1 gives 10 by
    // 20.
    const int bw = 2 * bh;
    const MP_LayerSettings layer = MP_GetLayerSettings(params, KF_ST_C64_LAYER_ROW);
    // Prepares the mask that MP_calcGeometryMethodOpacity is asked for at each pixel below.
    MP_calcGeometryPrepare(w, h, KF_ST_C64_GEOMETRY_ROW, params);
    // False when the layer simply replaces the picture; the block colour is then copied without
    // any blending.
    const bool compose = layer.blendtype > 0 || layer.opacity < 1.0f || params->geometry_needed != 0;
    const bool geometry = params->geometry_needed != 0;
    for (int y0 = 0; y0 < h; y0 += bh) {
        const int y1 = std::min(y0 + bh, h);
        for (int x0 = 0; x0 < w; x0 += bw) {
            const int x1 = std::min(x0 + bw, w);
            // The whole block is summed before any of its pixels is written, and blocks do not
            // overlap, which is what lets this work in place. At most 200 pixels of 65535 add up
            // to about 13.1 million, well inside 32 bits.
            uint32_t sum[3] = {0, 0, 0};
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const uint16_t* c = source + (size_t(y) * size_t(w) + size_t(x)) * 3;
                    sum[0] += c[0];
                    sum[1] += c[1];
                    sum[2] += c[2];
                }
            // Blocks cut by the right or bottom edge have fewer pixels, so the mean divides by the
            // real count.
            const uint32_t n = uint32_t(x1 - x0) * uint32_t(y1 - y0);
            if (n > 0)
                for (uint32_t& s : sum) s /= n;
            // The shift brings the 16-bit means to the 8-bit range of the palette. White is
            // written back as 255 * 256 = 65280, not 65535.
            const int k = nearestPaletteColour(int(sum[0] >> 8), int(sum[1] >> 8), int(sum[2] >> 8));
            const uint16_t colour[3] = {uint16_t(kPalette[k][0] * 256), uint16_t(kPalette[k][1] * 256),
                                        uint16_t(kPalette[k][2] * 256)};
            const MP_Float3 e{float(colour[0]) * kSampleScale, float(colour[1]) * kSampleScale,
                              float(colour[2]) * kSampleScale};
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const size_t o = (size_t(y) * size_t(w) + size_t(x)) * 3;
                    if (!compose) {
                        std::memcpy(destination + o, colour, sizeof colour);
                        continue;
                    }
                    // Read before the layer step writes, since both pointers may name the same
                    // pixel.
                    const MP_Float3 s{float(source[o]) * kSampleScale, float(source[o + 1]) * kSampleScale,
                                      float(source[o + 2]) * kSampleScale};
                    const float m =
                        geometry ? MP_calcGeometryMethodOpacity(x, y, w, h, KF_ST_C64_GEOMETRY_ROW, params) : 1.0f;
                    MP_FinalLayerStep(s, e, m, layer.blendtype, layer.opacity, destination + o);
                }
        }
        // Reports only when a block row ends on a multiple of 1024: with 3-row blocks the first
        // such row is 3072.
        if (y1 % 1024 == 0) kf::style::reportSlice(float(y1) / float(h));
    }
    return MP_SUCCESS;
}

// p[0][0]: dot spacing; p[1][0]: dot strength; p[2][0]: tone exponent;
// layer row 3, geometry row 4. In place (source and destination one buffer,
// no composition) the dots and area greys read pixels earlier dots already
// darkened, which gives the look its denser print; the pipeline always runs
// it that way.
KF_OPERATOR_ENTRY(MP_calcPixelHalftone) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    const int w = int(width), h = int(height);
    const float psf = kf::style::paintScale(params);
    const float s = slider(params, 0, 0) * 48.0f * psf + 2.0f;
    // A grid step below 1 would never advance.
    const int l = MP_TruncToRange(s + 0.05f, 1, 1 << 20);
    const float gamma = slider(params, 1, 0);
    // Runs from 1 at slider 0 to 4 at slider 1. As q is at most 1, a larger exponent shrinks the
    // dots of the middle tones.
    const float e = (slider(params, 2, 0) + 1.0f) * (slider(params, 2, 0) + 1.0f);
    const MP_LayerSettings layer = MP_GetLayerSettings(params, KF_ST_HALFTONE_LAYER_ROW);
    MP_calcGeometryPrepare(w, h, KF_ST_HALFTONE_GEOMETRY_ROW, params);
    const bool compose = layer.blendtype > 0 || layer.opacity < 1.0f || params->geometry_needed != 0;
    const size_t bytes = size_t(w) * size_t(h) * 6;
    uint16_t* target = destination;
    // The scratch block holds the dots only when they are composed with
    // the source afterwards; without it there is nothing to compose from.
    if (compose) {
        target = static_cast<uint16_t*>(MP_UI_GetBuffer(bytes));
        if (!target) return MP_OUTOFMEMORY;
    }
    // Pixels that no dot covers keep this copy. The test avoids a memcpy of a buffer onto itself.
    if (target != source) std::memcpy(target, source, bytes);

    const int step = 2 * l;
    const float radiusScale = s * 1.414f;
    const float p16 = 16384.0f;
    int rowIndex = 0;
    // Centres may lie outside the picture so that dots there still reach its edges; 64-bit
    // positions keep h + step from overflowing. The row at Y = -step samples nothing, yet it takes
    // rowIndex 0, so the row at Y = 0 is an odd one.
    for (int64_t Y = -int64_t(step); Y < int64_t(h) + step; Y += step, ++rowIndex) {
        // The stagger: for l = 26, even rows have centres at -26, 26, 78 and odd rows at -52, 0,
        // 52.
        const int64_t firstX = (rowIndex % 2 == 0) ? -int64_t(l) : -int64_t(step);
        for (int64_t X = firstX; X < int64_t(w) + step; X += step) {
            const int64_t ay0 = std::max<int64_t>(0, Y - l), ay1 = std::min<int64_t>(Y + l, h - 1);
            const int64_t ax0 = std::max<int64_t>(0, X - l), ax1 = std::min<int64_t>(X + l, w - 1);
            // Centres too far out have an empty sample window; skipping them also keeps count
            // above 0 in the division below.
            if (ay0 > ay1 || ax0 > ax1) continue;
            uint64_t sum = 0, count = 0;
            for (int64_t y = ay0; y <= ay1; ++y) {
                const uint16_t* row = source + size_t(y) * size_t(w) * 3;
                for (int64_t x = ax0; x <= ax1; ++x) {
                    const uint16_t* c = row + size_t(x) * 3;
                    // Grey as (c0 + 2 * c1 + c2) / 4, at most 65535.
                    sum += (uint32_t(c[0]) + 2u * c[1] + c[2]) >> 2;
                    ++count;
                }
            }
            const int64_t A = int64_t(sum / count);
            const float q = float(65535 - A) * kSampleScale;
            // Radius from darkness. For s = 26 a black area gives 36.8, more than the 32.5 from a
            // dot centre to the farthest gap between dots, so black dots overlap and leave no
            // gaps.
            const float K = std::pow(q, e) * radiusScale;
            // Written as a negation so that a NaN is skipped too. A white area gives K = 0 and,
            // with psf above 0, no dot.
            if (!(K > psf)) continue;
            // L only bounds the square that is scanned; the test against Q cuts the circle out of
            // it.
            const int64_t L = MP_TruncToRange(K, 0, 1 << 24);
            const double Q = std::trunc(double(K) * double(K));
            // P and U make the brightness factor rise with squared distance, from 1 - gamma at the
            // centre to nearly 1 at the rim, in units of 1/16384. For gamma = 0.8 the centre gets
            // 3276 and half the radius 6553, about 40 percent.
            const float P = (1.0f / (K * K)) * gamma * p16;
            const float U = (1.0f - gamma) * p16;
            const int64_t dy0 = std::max<int64_t>(0, Y - L), dy1 = std::min<int64_t>(Y + L, h - 1);
            const int64_t dx0 = std::max<int64_t>(0, X - L), dx1 = std::min<int64_t>(X + L, w - 1);
            for (int64_t y = dy0; y <= dy1; ++y)
                for (int64_t x = dx0; x <= dx1; ++x) {
                    const int64_t d = (y - Y) * (y - Y) + (x - X) * (x - X);
                    if (!(double(d) < Q)) continue;
                    const uint32_t f = uint32_t(MP_TruncToRange(float(d) * P + U, 0, 16384));
                    const size_t o = (size_t(y) * size_t(w) + size_t(x)) * 3;
                    // The largest product, 65535 * 16384, fits 32 bits. Samples come from source,
                    // so with a separate target a later dot replaces an earlier one where they
                    // overlap instead of darkening it further.
                    for (int c = 0; c < 3; ++c) target[o + c] = uint16_t((uint32_t(source[o + c]) * f) >> 14);
                }
        }
        if (Y >= 0 && Y % 1024 == 0 && h > 0) kf::style::reportSlice(float(Y) / float(h));
    }

    if (compose) {
        // The dots went to the scratch block, so source is still unchanged here and can be blended
        // with them, even when destination is the same buffer.
        MP_EffectArgs a;
        a.sizex = w;
        a.sizey = h;
        a.blendtype = layer.blendtype;
        a.opacity = layer.opacity;
        a.source = source;
        a.effect = target;
        a.dest = destination;
        TaskFuncParams tmpl;
        tmpl.params = params;
        tmpl.args = &a;
        MP_RunBlockPass(MP_MT_FinalComposeRow4b, tmpl, w, h, 8);
    }
    return MP_SUCCESS;
}
