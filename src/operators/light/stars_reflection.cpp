// Stars and reflection: the rows above a horizon are sky, those below it
// water. Stars paints a fixed-seed field of soft round stars and blends it
// into the sky where the colour resembles a chosen sky colour; Reflection
// mirrors the sky into the water with a stretch, a ripple and a fade.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/geometry.h"
#include "core/mp_buffers.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_timing.h"
#include "core/optables.h"
#include "core/safe_convert.h"
#include "core/samplers.h"
#include "operators/common/effect_args.h"
#include "operators/light/light_entries.h"
#include "operators/light/scatter.h"
#include "runtime/dispatcher.h"

namespace kf::light {

namespace {

using scatter::slider;

// Row numbers into the parameter block: the layer row supplies blend type and opacity, the
// geometry row the mask shape.
constexpr int kStarsLayerRow = 5;
constexpr int kStarsGeometryRow = 6;
constexpr int kReflectionLayerRow = 4;
constexpr int kReflectionGeometryRow = 5;

// One instance serves two passes. The table pass reads only exponent, so the entry can fill in the
// images, sky and t after that pass and before the block pass.
struct StarsArgs : MP_EffectArgs {
    const uint16_t* field = nullptr;
    // Unit vector of the chosen sky colour; starEffect compares it with the direction of each
    // pixel's colour, so brightness does not enter the match.
    float sky[3] = {0, 0, 0};
    float t = 0.0f;  // horizon row
    float exponent = 1.0f;
    int geometryRow = kStarsGeometryRow;
};

// Fills the shared MP_GradationTable with similarity raised to exponent, which saves a pow per
// pixel. A similarity of 0.9 stays 0.9 with exponent 1 but drops to about 0.007 with exponent 47.
void similarityTableWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const StarsArgs*>(job.args);
    // The band is cut to the 65536 entries that starEffect can index.
    for (int i = std::max(job.y0, 0); i < std::min(job.y1, 65536); ++i)
        MP_GradationTable[i] = std::pow(float(i) / 65535.0f, a.exponent);
}

// The star weight w is a product of three parts: height above the horizon, likeness to the sky
// colour, and darkness of the pixel. It reads only its own pixel, so the pass may run in place.
inline MP_Float3 starEffect(const StarsArgs& a, const MP_Params* p, int y, const uint16_t* s, const uint16_t* f) {
    const float k = MP_SAMPLE_TO_FLOAT;
    const float rs = float(s[0]) * k, gs = float(s[1]) * k, bs = float(s[2]) * k;
    float w = 0.0f;
    // Rows at or below the horizon keep w = 0. The strict test also means that a horizon of 0
    // never reaches the division by a.t.
    if (float(y) < a.t) {
        // The small offset keeps L above zero, so a black pixel gets the direction of grey instead
        // of 0 / 0.
        const float r1 = rs + 0.001f, g1 = gs + 0.001f, b1 = bs + 0.001f;
        const float L = std::sqrt(r1 * r1 + g1 * g1 + b1 * b1);
        // One minus the mean channel difference of the two directions. An equal direction gives 1;
        // grey (0.577 each) against pure blue differs by 1.577 in sum and gives about 0.47.
        const float sigma =
            1.0f - (std::fabs(a.sky[0] - r1 / L) + std::fabs(a.sky[1] - g1 / L) + std::fabs(a.sky[2] - b1 / L)) * 0.33333f;
        const int i = MP_TruncToRange(sigma * 65535.0f, 0, 65535);
        // The weight is largest at the top row and runs out at the horizon: with a.t = 400, row
        // 100 has a height part of 0.75.
        w = (a.t - float(y)) / a.t * MP_GradationTable[i];
    }
    // Bright pixels hold stars back: a luminance of 0.5 leaves 0.75 of the weight, a luminance of
    // 1 leaves none.
    const float Y = p->lumr * rs + p->lumg * gs + p->lumb * bs;
    w *= 1.0f - Y * Y;
    // This is a mix and not a sum, so where the field is black between stars the sky is darkened
    // by the factor 1 - w.
    return MP_Float3{(1.0f - w) * rs + w * float(f[0]) * k, (1.0f - w) * gs + w * float(f[1]) * k,
                     (1.0f - w) * bs + w * float(f[2]) * k};
}

// Full adds the geometry mask and the layer's blending; the other variant writes the bare effect.
// The template argument removes that choice from the pixel loop.
template <bool Full>
void starsWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const StarsArgs*>(job.args);
    const MP_Params* p = job.params;
    const bool geometry = Full && p->geometry_needed != 0;
    const float k = MP_SAMPLE_TO_FLOAT;
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = 0; x < a.sizex; ++x) {
            const size_t i = (size_t(y) * size_t(a.sizex) + size_t(x)) * 3;
            const uint16_t* s = a.source + i;
            uint16_t* o = a.dest + i;
            if constexpr (Full) {
                const MP_Float3 in{float(s[0]) * k, float(s[1]) * k, float(s[2]) * k};
                const float m = geometry ? MP_calcGeometryMethodOpacity(x, y, a.sizex, a.sizey, a.geometryRow, p) : 1.0f;
                // Written as a negation so that a NaN mask lands here too. The input stands in for
                // the effect, which saves computing the star for a masked pixel.
                if (!(m > 0.0f)) {
                    MP_FinalLayerStep(in, in, m, a.blendtype, a.opacity, o);
                    continue;
                }
                MP_FinalLayerStep(in, starEffect(a, p, y, s, a.field + i), m, a.blendtype, a.opacity, o);
            } else {
                const MP_Float3 e = starEffect(a, p, y, s, a.field + i);
                o[0] = MP_TruncToSample(e.x * 65535.0f);
                o[1] = MP_TruncToSample(e.y * 65535.0f);
                o[2] = MP_TruncToSample(e.z * 65535.0f);
            }
        }
}

// c is the strength of the mirror, s the stretch, d the ripple and t the horizon row in pixels.
struct ReflectionArgs : MP_EffectArgs {
    float c = 0.0f, s = 1.0f, d = 0.0f, t = 0.0f;
};

// Reads a.source at another row of the same column, so the output must not be written over the
// source while the pass runs.
inline MP_Float3 reflectionEffect(const ReflectionArgs& a, int x, int y, const uint16_t* px) {
    const float k = MP_SAMPLE_TO_FLOAT;
    MP_Float3 in{float(px[0]) * k, float(px[1]) * k, float(px[2]) * k};
    // Sky pixels pass through unchanged; a NaN horizon also ends here.
    if (!(float(y) >= a.t)) return in;
    const float H = float(a.sizey);
    // Depth below the horizon as a fraction of the image height; stretch, ripple and fade are all
    // driven by it.
    const float b = (float(y) - a.t) / H;
    // The mirror is strongest at the horizon and fades with the root of the depth: at b = 0.25
    // half of a.c is left.
    const float g = (1.0f - std::sqrt(b)) * a.c;
    const float phi = 3.14159265f * float(y) / H;
    // Since |t - y| / H equals b, the ripple swings by 0.15 * d * b * b times the two waves: still
    // at the horizon, growing towards the bottom.
    const float X = (std::sin(phi * 67.73521f * a.d) + std::cos(phi * 91.56325f * a.d)) * 0.05f *
                    std::fabs(a.t - float(y)) * a.d * 3.0f * b / H;
    // With H = 400, t = 200 and no ripple, row 300 has b = 0.25 and reads row 100 at a.s = 1, but
    // row 150 at a.s = 0.5.
    float ys = a.t - (X + b) * a.s * H;
    ys = std::clamp(ys, 0.0f, H - 1.0f);
    // std::clamp lets a NaN through, and this self-comparison catches it before it becomes a
    // sample position.
    if (!(ys == ys)) ys = 0.0f;
    float sample[3];
    MP_GetPixel16Bilinear(float(x), ys, a.sizex, a.sizey, a.source, sample);
    // The weights add up to 1 - c * sqrt(b), so the water gets darker with depth when c is
    // positive.
    return MP_Float3{(1.0f - a.c) * in.x + g * sample[0], (1.0f - a.c) * in.y + g * sample[1],
                     (1.0f - a.c) * in.z + g * sample[2]};
}

// Columns job.x0 .. job.x1 - 1, every row.
template <bool Full>
void reflectionWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const ReflectionArgs*>(job.args);
    const MP_Params* p = job.params;
    const bool geometry = Full && p->geometry_needed != 0;
    const float k = MP_SAMPLE_TO_FLOAT;
    for (int y = 0; y < a.sizey; ++y)
        for (int x = job.x0; x < job.x1; ++x) {
            const size_t i = (size_t(y) * size_t(a.sizex) + size_t(x)) * 3;
            const uint16_t* s = a.source + i;
            uint16_t* o = a.dest + i;
            if constexpr (Full) {
                const MP_Float3 in{float(s[0]) * k, float(s[1]) * k, float(s[2]) * k};
                const float m =
                    geometry ? MP_calcGeometryMethodOpacity(x, y, a.sizex, a.sizey, kReflectionGeometryRow, p) : 1.0f;
                if (!(m > 0.0f)) {
                    MP_FinalLayerStep(in, in, m, a.blendtype, a.opacity, o);
                    continue;
                }
                MP_FinalLayerStep(in, reflectionEffect(a, x, y, s), m, a.blendtype, a.opacity, o);
            } else {
                const MP_Float3 e = reflectionEffect(a, x, y, s);
                o[0] = MP_TruncToSample(e.x * 65535.0f);
                o[1] = MP_TruncToSample(e.y * 65535.0f);
                o[2] = MP_TruncToSample(e.z * 65535.0f);
            }
        }
}

}  // namespace

namespace scatter {

// Paints one star with wrap-around at the borders, so a centre equal to W or H is allowed. rho
// must be above zero because it divides, and P must lie in 0 to 65535.
void paintStar(uint16_t* field, int W, int H, int xc, int yc, float ox, float oy, float rho, const float P[3]) {
    // r is always above rho, and with ox and oy in 0 to 1 the offsets -r to r - 1 cover the whole
    // disc. A rho of 2.5 gives -3 to 2.
    const int r = int(rho + 1.0f);
    const float rho2 = rho * rho;
    for (int dy = -r; dy < r; ++dy) {
        int ty = (yc + dy) % H;
        // The remainder of a negative number is negative in C++: row -2 of 100 becomes 98.
        if (ty < 0) ty += H;
        for (int dx = -r; dx < r; ++dx) {
            const float ddx = float(dx) + ox, ddy = float(dy) + oy;
            const float d2 = ddx * ddx + ddy * ddy;
            if (!(d2 < rho2)) continue;
            int tx = (xc + dx) % W;
            if (tx < 0) tx += W;
            // Cubic falloff from the centre: halfway out only 0.125 of the colour is left, which
            // gives a small core with a soft rim.
            const float v1 = 1.0f - std::sqrt(d2) / rho;
            const float v = v1 * v1 * v1;
            uint16_t* px = field + (size_t(ty) * size_t(W) + size_t(tx)) * 3;
            // Stars never add up: the brighter one wins per channel.
            for (int c = 0; c < 3; ++c) px[c] = std::max<uint16_t>(px[c], uint16_t(int(v * P[c])));
        }
    }
}

}  // namespace scatter

}  // namespace kf::light

KF_OPERATOR_ENTRY(MP_calcPixelStars) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    using kf::light::scatter::slider;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    const int W = int(width), H = int(height);
    if (W <= 0 || H <= 0) return MP_SUCCESS;
    const size_t pixels = size_t(W) * size_t(H);
    auto* field = static_cast<uint16_t*>(MP_UI_GetBuffer(pixels * 6));
    if (!field) return MP_OUTOFMEMORY;
    MP_calcGeometryPrepare(W, H, kStarsGeometryRow, params);

    StarsArgs a;
    a.sizex = W;
    a.sizey = H;
    a.exponent = slider(params->p[2][0]) * 46.0f + 1.0f;
    TaskFuncParams tmpl;
    tmpl.params = params;
    // tmpl keeps a pointer to a, so fields set later are seen by the second pass. The table must
    // be complete before that pass starts.
    tmpl.args = &a;
    MP_MT_RunTablePass(similarityTableWorker, tmpl);

    // paintStar keeps the larger of old and new values, so leftovers in the buffer would show up
    // as stars.
    std::memset(field, 0, pixels * 6);
    MP_UI_SetRandomSeed(0x12345678);
    const float p0 = slider(params->p[0][0]);
    // Squared for finer control at the low end: 0.5 gives 2500 stars, 1 gives 10000.
    const float count = p0 * p0 * 10000.0f;
    const float S = slider(params->p[1][0]) * kf::light::scatter::previewScale(params);
    for (int j = 0; float(j) < count; ++j) {
        // Each star takes exactly seven draws, including the discarded fifth. Keep that number and
        // order, or every later star changes; as it stands, a higher count only adds stars after
        // the existing ones.
        const float fx = float(MP_UI_Random() & 0x7fff) / 32767.0f;
        const float fy = float(MP_UI_Random() & 0x7fff) / 32767.0f;
        const float ox = float(MP_UI_Random() & 0x7fff) / 32767.0f;
        const float oy = float(MP_UI_Random() & 0x7fff) / 32767.0f;
        (void)MP_UI_Random();
        // The added 0.001 keeps the radius above zero when the size slider is 0.
        const float rho = float(MP_UI_Random() & 0x3fff) / 16384.0f * S * 40.0f + 0.001f;
        const float w = float(MP_UI_Random() & 0x3fff) / 16383.0f * 2.0f;
        float q, fr, fg, fb;
        // The draw w runs from 0 to 2: below 1 the base tint is bluish, from 1 on reddish, and q
        // is the share of white. It peaks in the middle, where both tints meet in white.
        if (w < 1.0f) {
            q = w;
            fr = 0.2f, fg = 0.3f, fb = 0.5f;
        } else {
            q = 2.0f - w;
            fr = 0.5f, fg = 0.3f, fb = 0.2f;
        }
        // The scale of 131070 with a cap lets channels saturate. At q = 0 the blue tint gives
        // 26214, 39321, 65535; from q = 0.375 on, all three channels are capped and the star is
        // white.
        const float P[3] = {std::min(((1.0f - q) * fr + q) * 131070.0f, 65535.0f),
                            std::min(((1.0f - q) * fg + q) * 131070.0f, 65535.0f),
                            std::min(((1.0f - q) * fb + q) * 131070.0f, 65535.0f)};
        kf::light::scatter::paintStar(field, W, H, int(float(W) * fx), int(float(H) * fy), ox, oy, rho, P);
    }

    // The same offset as in starEffect, so a black sky colour still has a direction to normalise.
    float sky[3] = {slider(params->p[4][2]) + 0.001f, slider(params->p[4][3]) + 0.001f,
                    slider(params->p[4][4]) + 0.001f};
    MP_normalize3(sky);
    std::copy(sky, sky + 3, a.sky);
    a.t = slider(params->p[3][1]) * float(H);
    a.field = field;
    a.source = source;
    a.dest = destination;
    const MP_LayerSettings layer = MP_GetLayerSettings(params, kStarsLayerRow);
    a.blendtype = layer.blendtype;
    a.opacity = layer.opacity;
    MP_RunBlockPass(MP_UseFullWorker(params, kStarsLayerRow) ? starsWorker<true> : starsWorker<false>, tmpl, W, H, 8);
    return MP_SUCCESS;
}

KF_OPERATOR_ENTRY(MP_calcPixelReflection) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    using kf::light::scatter::slider;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    const int W = int(width), H = int(height);
    if (W <= 0 || H <= 0) return MP_SUCCESS;
    const size_t bytes = size_t(W) * size_t(H) * 6;
    // The result goes to a scratch image because reflectionEffect needs unchanged source rows even
    // when destination and source are the same buffer.
    auto* scratch = static_cast<uint16_t*>(MP_UI_GetBuffer(bytes));
    if (!scratch) return MP_OUTOFMEMORY;
    MP_calcGeometryPrepare(W, H, kReflectionGeometryRow, params);
    ReflectionArgs a;
    a.sizex = W;
    a.sizey = H;
    a.source = source;
    a.dest = scratch;
    a.c = slider(params->p[0][0], -1.0f, 2.0f);
    // Maps 0 to 0.5, 0.25 to 1 (a true mirror) and 1 to 2.5.
    a.s = 2.0f * slider(params->p[1][0], -1.0f, 2.0f) + 0.5f;
    a.d = slider(params->p[2][0], -1.0f, 2.0f);
    a.t = slider(params->p[3][1]) * float(H);
    const MP_LayerSettings layer = MP_GetLayerSettings(params, kReflectionLayerRow);
    a.blendtype = layer.blendtype;
    a.opacity = layer.opacity;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    kf::light::scatter::runColumnBlocks(MP_UseFullWorker(params, kReflectionLayerRow) ? reflectionWorker<true> : reflectionWorker<false>,
                    tmpl, W, H, 8);
    // Copied only after the column pass, when no worker needs the source any more.
    MP_CopyFrameResult(destination, scratch, bytes);
    return MP_SUCCESS;
}
