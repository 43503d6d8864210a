// Pop-art and psychedelic colour. Popart repeats the image as n x n small
// copies, turns the hue of each copy by a step growing with its index,
// shifts hue and saturation and posterises the brightness; Psycho turns
// each pixel's hue by an angle proportional to its luminance and mixes the
// result with the source by a gradation curve. Both build their output in
// the scratch buffer (Popart's pixels read tile samples anywhere in the
// image) and copy it to the destination; without scratch memory they report
// MP_OUTOFMEMORY and leave the destination alone.
#include <algorithm>
#include <cmath>

#include "core/geometry.h"
#include "core/mp_params.h"
#include "core/optables.h"
#include "core/safe_convert.h"
#include "operators/common/effect_args.h"
#include "operators/common/hsv.h"
#include "operators/common/table_workers.h"
#include "operators/painterly/paint_frame.h"
#include "operators/painterly/painterly_entries.h"
#include "operators/painterly/painterly_internal.h"
#include "operators/painterly/painterly_shared.h"
#include "runtime/dispatcher.h"

namespace kf::painterly {

// The factor 9.01 instead of 9 keeps p = 1 from falling short of 10 through rounding: 0 gives 1,
// 0.5 gives 5 (5.505 truncated) and 1 gives 10 (10.01 truncated). The limit of 10 has to match
// popartTileIndex, which counts no further than tile 9.
int popartTiles(float p) { return MP_TruncToRange(p * 9.01f + 1.0f, 1, 10); }

// Falls from 0.5 at p = 0 to 0.005 at p = 1, with 0.2525 halfway; the added 0.005 keeps the step
// above zero over that range.
float popartPosterizeStep(float p) { return (0.5f - 0.5f * p) * 0.99f + 0.005f; }

// For 0 <= v < size the result lies in 0..n-1, provided n is at most 10. With size 100 and n = 3,
// v = 50 gives the product 150, which reaches 100 but not 200, so the tile is 1.
int popartTileIndex(int v, int n, int size) {
    // The number of k in 1..9 with k * size <= v * n: floor(v n / size)
    // without a division.
    int t = 0;
    const int64_t vn = int64_t(v) * int64_t(n);
    for (int k = 1; k <= 9; ++k) t += int64_t(k) * int64_t(size) <= vn ? 1 : 0;
    return t;
}

namespace {

// One record serves both passes of a run: the inherited part carries posterizeStep for the table
// pass, the fields here are for the pixel workers. A Psycho run leaves tiles and step at their
// defaults, a Popart run leaves psycho at 0.
struct PopArgs : MP_TableArgs {
    float hue = 0.0f;   // p - 0.5 of the hue shift row
    float sat = 0.0f;   // saturation shift
    int tiles = 1;      // n
    float step = 1.0f;  // c (Popart)
    float psycho = 0.0f;
};

// Brings a finite angle into 0..360, with 360 itself excluded, and turns NaN into 0. The upward
// loop has to come first: a tiny negative angle such as -0.000001 becomes exactly 360 when 360 is
// added in float, and the second loop then takes it to 0.
inline float wrapHue(float h) {
    if (!(h == h)) return 0.0f;
    if (std::fabs(h) > 3600.0f) h = std::fmod(h, 360.0f);  // same angle, without thousands of steps
    while (h < 0.0f) h += 360.0f;
    while (h >= 360.0f) h -= 360.0f;
    return h;
}

inline int lumIndex(float lum) { return int(uint32_t(MP_TruncToInt(lum * 65535.0f)) & 0xFFFFu); }

// The sample is fetched at n times the pixel's coordinates, folded back into the image, so a copy
// is made by skipping pixels and not by averaging them. a.dest must not be a.source, since later
// pixels still read earlier positions.
template <bool Full>
void popartWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const PopArgs*>(job.args);
    const MP_Params* params = job.params;
    const bool geometry = Full && params->geometry_needed != 0;
    const int W = a.sizex, H = a.sizey, n = a.tiles;
    const float k = MP_SAMPLE_TO_FLOAT;
    for (int y = job.y0; y < job.y1; ++y) {
        const int ty = popartTileIndex(y, n, H);
        // Folding stops at H and not below it. With H = 100 and n = 4, row 50 starts at 200, is
        // folded to 100 and then wrapped to 0, the first row of a copy, in agreement with ty,
        // which is 2 from this row on.
        int sy = y * n;
        while (sy > H) sy -= H;
        const int syw = sy % H;  // the sampler wraps the row that equals H
        for (int x = 0; x < W; ++x) {
            const size_t p = (size_t(y) * size_t(W) + size_t(x)) * 3;
            uint16_t* out = a.dest + p;
            const uint16_t* s = a.source + p;
            const MP_Float3 o{float(s[0]) * k, float(s[1]) * k, float(s[2]) * k};
            float m = 1.0f;
            if (geometry) {
                m = MP_calcGeometryMethodOpacity(x, y, W, H, KF_PT_POPART_GEOMETRY_ROW, params);
                // Written as a negation so that a NaN opacity takes this path too. The pixel still
                // has to be written, because the whole scratch buffer is copied to the destination
                // afterwards.
                if (!(m > 0.0f)) {
                    MP_FinalLayerStep(o, o, m, a.blendtype, a.opacity, out);
                    continue;
                }
            }
            const int tx = popartTileIndex(x, n, W);
            const int T = tx + n * ty;
            int sx = x * n;
            while (sx > W) sx -= W;
            const uint16_t* c = a.source + (size_t(syw) * size_t(W) + size_t(sx % W)) * 3;
            const float r = float(c[0]) * k, g = float(c[1]) * k, b = float(c[2]) * k;
            float h, sat, v;
            MP_calcRGBToHSV(r, g, b, &h, &sat, &v);
            v = std::clamp(v, 0.0f, 1.0f);
            sat = std::clamp(sat + a.sat, 0.001f, 1.0f);
            // The tile number T turns the hue from -144 degrees upward. With n = 2 and step 1,
            // tile 0 gets (0 - 0.4) * 360 = -144 and tile 3 gets (0.6 - 0.4) * 360 = 72, before
            // the common shift a.hue is added.
            h = wrapHue(h + (float(T) * a.step * 0.8f / float(n * n) - 0.4f) * 360.0f + a.hue * 360.0f);
            const float lum = params->lumr * r + params->lumg * g + params->lumb * b;
            MP_Float3 e{r, g, b};
            MP_calcHSVToRGB(h, sat, v, &e.x, &e.y, &e.z);
            const float q = MP_CurveTable[lumIndex(lum)];
            e = MP_Float3{std::min(1.0f, q * e.x), std::min(1.0f, q * e.y), std::min(1.0f, q * e.z)};
            if constexpr (Full)
                MP_FinalLayerStep(o, e, m, a.blendtype, a.opacity, out);
            else
                MP_FastResultStep(e, out);
        }
    }
}

template <bool Full>
void psychoWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const PopArgs*>(job.args);
    const MP_Params* params = job.params;
    const bool geometry = Full && params->geometry_needed != 0;
    const float k = MP_SAMPLE_TO_FLOAT;
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = 0; x < a.sizex; ++x) {
            const size_t p = (size_t(y) * size_t(a.sizex) + size_t(x)) * 3;
            uint16_t* out = a.dest + p;
            const uint16_t* s = a.source + p;
            const MP_Float3 o{float(s[0]) * k, float(s[1]) * k, float(s[2]) * k};
            float m = 1.0f;
            if (geometry) {
                m = MP_calcGeometryMethodOpacity(x, y, a.sizex, a.sizey, KF_PT_PSYCHO_GEOMETRY_ROW, params);
                if (!(m > 0.0f)) {
                    MP_FinalLayerStep(o, o, m, a.blendtype, a.opacity, out);
                    continue;
                }
            }
            const float lum = params->lumr * o.x + params->lumg * o.y + params->lumb * o.z;
            float h, sat, v;
            MP_calcRGBToHSV(o.x, o.y, o.z, &h, &sat, &v);
            v = std::clamp(v, 0.0f, 1.0f);
            sat = std::clamp(sat + a.sat, 0.001f, 1.0f);
            // A luminance of 0.5 gets no turn from the luminance term. With psycho = 5, a
            // luminance of 0.75 adds 0.25 * 5 * 360 = 450 degrees, more than a full turn, hence
            // the wrap.
            h = wrapHue(h + (lum - 0.5f) * a.psycho * 360.0f + a.hue * 360.0f);
            MP_Float3 c = o;
            MP_calcHSVToRGB(h, sat, v, &c.x, &c.y, &c.z);
            const float w = MP_GradationTable[lumIndex(lum)];
            const MP_Float3 e{(1.0f - w) * o.x + w * c.x, (1.0f - w) * o.y + w * c.y, (1.0f - w) * o.z + w * c.z};
            if constexpr (Full) {
                MP_FinalLayerStep(o, e, m, a.blendtype, a.opacity, out);
            } else {
                out[0] = MP_TruncToSample(e.x * 65535.0f);
                out[1] = MP_TruncToSample(e.y * 65535.0f);
                out[2] = MP_TruncToSample(e.z * 65535.0f);
            }
        }
}

template <bool Psycho>
int runColour(unsigned width, unsigned height, uint16_t* source, uint16_t* destination, MP_Params* params) {
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int W = int(width), H = int(height);
    const size_t bytes = size_t(width) * size_t(height) * 6;
    auto* result = static_cast<uint16_t*>(scratchBuffer(bytes));
    if (!result) return MP_OUTOFMEMORY;
    const int layerRow = Psycho ? KF_PT_PSYCHO_LAYER_ROW : KF_PT_POPART_LAYER_ROW;
    MP_calcGeometryPrepare(W, H, Psycho ? KF_PT_PSYCHO_GEOMETRY_ROW : KF_PT_POPART_GEOMETRY_ROW, params);

    PopArgs a;
    a.sizex = W;
    a.sizey = H;
    a.source = source;
    a.dest = result;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    // Hue and saturation shifts are zero at a parameter value of 0.5. The pixel workers read the
    // tables filled here, the gradation table for Psycho and the curve table for Popart, so the
    // table pass has to come before the block pass.
    if constexpr (Psycho) {
        a.hue = params->p[0][0] - 0.5f;
        a.sat = 2.0f * params->p[1][0] - 1.0f;
        a.psycho = 10.0f * params->p[2][0];
        MP_MT_RunTablePass(MP_MT_CalcGradationTable3, tmpl);
    } else {
        a.tiles = popartTiles(params->p[0][0]);
        a.hue = params->p[1][0] - 0.5f;
        a.sat = 2.0f * params->p[2][0] - 1.0f;
        a.step = 10.0f * params->p[3][0] + 1.0f;
        a.posterizeStep = popartPosterizeStep(params->p[4][0]);
        MP_MT_RunTablePass(MP_MT_CalcPosterizeTable, tmpl);
    }
    const MP_LayerSettings layer = MP_GetLayerSettings(params, layerRow);
    a.blendtype = layer.blendtype;
    a.opacity = layer.opacity;
    const bool full = MP_UseFullWorker(params, layerRow);
    MP_TaskFunc worker;
    if constexpr (Psycho)
        worker = full ? psychoWorker<true> : psychoWorker<false>;
    else
        worker = full ? popartWorker<true> : popartWorker<false>;
    MP_RunBlockPass(worker, tmpl, W, H, 8);
    MP_CopyFrameResult(destination, result, bytes);
    return MP_SUCCESS;
}

}  // namespace

}  // namespace kf::painterly

KF_OPERATOR_ENTRY(MP_calcPixelPopart) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return kf::painterly::runColour<false>(width, height, source, destination, params);
}

KF_OPERATOR_ENTRY(MP_calcPixelPsycho) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return kf::painterly::runColour<true>(width, height, source, destination, params);
}
