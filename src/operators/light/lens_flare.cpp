// Lens flare and lens glow: a light source at a chosen point and a chain of
// glows, discs and rings on the line from the source through the image
// centre, drawn analytically per pixel and added to the image. One worker
// draws into the destination; blend, opacity and geometry follow in a
// compose pass from a copy of the unprocessed image.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "operators/common/compose.h"
#include "operators/light/lens_effects.h"
#include "operators/light/light_entries.h"
#include "operators/light/texture_frame.h"

namespace kf::light {

namespace {

constexpr int kLayerRowLensFlare = 7;
constexpr int kGeometryRowLensFlare = 8;

struct FlareElement {
    float red, green, blue;
    float size;
    float position;  // 0 at the source, 1 at the image centre, 2 mirrored
    int type;        // profile 1..5
    float rays;      // ray weight w
};

const FlareElement kFlareElements[] = {
    {0.12f, 0.12f, 0.26f, 0.11f, -0.72f, 3, 0.5f}, {0.12f, 0.28f, 0.16f, 0.04f, -0.55f, 2, 0.2f},
    {0.16f, 0.15f, 0.10f, 0.15f, -0.30f, 1, 0.2f}, {0.80f, 0.80f, 0.80f, 2.0f, 0.0f, 2, 1.0f},
    {0.80f, 0.80f, 0.80f, 2.0f, 0.0f, 5, 0.0f},    {0.08f, 0.04f, 0.04f, 0.43f, 0.0f, 4, 0.3f},
    {0.10f, 0.10f, 0.26f, 0.10f, 0.55f, 3, 0.5f},  {0.12f, 0.12f, 0.26f, 0.20f, 0.60f, 3, 0.5f},
    {0.15f, 0.20f, 0.25f, 0.13f, 0.65f, 3, 0.5f},  {0.18f, 0.17f, 0.12f, 0.11f, 0.90f, 3, 0.5f},
    {0.10f, 0.30f, 0.10f, 0.01f, 1.05f, 2, 0.2f},  {0.10f, 0.20f, 0.10f, 0.02f, 1.20f, 2, 0.2f},
    {0.18f, 0.17f, 0.12f, 0.12f, 1.38f, 3, 0.5f},  {0.18f, 0.17f, 0.12f, 0.17f, 1.53f, 3, 0.5f},
    {0.18f, 0.17f, 0.12f, 0.08f, 1.58f, 3, 0.5f},  {0.08f, 0.14f, 0.06f, 0.09f, 1.82f, 3, 0.5f},
    {0.06f, 0.08f, 0.16f, 0.04f, 1.85f, 2, 0.2f},  {0.19f, 0.17f, 0.04f, 0.28f, 2.30f, 3, 0.5f},
    {0.10f, 0.10f, 0.10f, 0.50f, 2.70f, 4, 0.3f},  {0.09f, 0.05f, 0.03f, 0.90f, 3.30f, 4, 0.3f},
};
const FlareElement kGlowElements[] = {
    {1.0f, 1.0f, 1.0f, 2.0f, 0.0f, 2, 1.0f},
    {1.0f, 1.0f, 1.0f, 2.0f, 0.0f, 5, 0.0f},
};
constexpr int kMaxElements = 20;

struct FlareArgs : MP_EffectArgs {
    bool glow = false;
    float size = 0.0f;        // p[1][0] * 2
    float brightness = 0.0f;  // b
    float exponent = 2.0f;    // shape exponent p
    float rayCount = 3.0f;    // n
    float rayStrength = 0.0f; // u
    float sx = 0.0f, sy = 0.0f;
    float colour[3] = {0.0f, 0.0f, 0.0f};
};

// An element as a job places it on the image.
struct Placed {
    float r, g, b;
    float xc, yc, s;
    float J, invJ, K;
    int x0, x1;
    int type;
    float rays;
};

int placeElements(const FlareArgs& a, Placed* out) {
    const FlareElement* table = a.glow ? kGlowElements : kFlareElements;
    const int count = a.glow ? 2 : 20;
    const float cr = a.colour[0] + 0.001f, cg = a.colour[1] + 0.001f, cb = a.colour[2] + 0.001f;
    float L = std::sqrt(cr * cr + cg * cg + cb * cb);
    if (!(L > 0.0f)) L = 1.0f;
    const float W = float(a.sizex), H = float(a.sizey);
    const float shorter = std::fmin(W, H);
    for (int i = 0; i < count; ++i) {
        const FlareElement& e = table[i];
        Placed& p = out[i];
        p.r = e.red * cr / L * a.brightness;
        p.g = e.green * cg / L * a.brightness;
        p.b = e.blue * cb / L * a.brightness;
        p.xc = e.position * (W * 0.5f - W * a.sx) + W * a.sx;
        p.yc = e.position * (H * 0.5f - H * a.sy) + H * a.sy;
        p.s = shorter * 0.5f * e.size * a.size;
        p.J = std::pow(p.s, a.exponent);
        p.invJ = p.J > 0.0f ? 1.0f / p.J : 1.0f;
        p.x0 = MP_TruncToInt(p.xc - p.s);
        p.x1 = MP_TruncToInt(p.s + p.xc);
        // The inner limit keeps a ring's inside clear; the other elements
        // have none, so their centre pixel is drawn as well.
        p.K = e.type == 4 ? std::pow(0.85f * p.s, a.exponent) : -1.0f;
        p.type = e.type;
        p.rays = e.rays;
    }
    return count;
}

inline float ramp(float z) { return z < 0.9f ? z / 0.9f : 1.0f - (z - 0.9f) * 10.0f; }

// The element's contribution weight at offset (dx, dy) from its centre;
// 0 outside it.
inline float profileLensFlare(const FlareArgs& a, const Placed& p, float dx, float dy) {
    const float Q = std::pow(std::fabs(dy), a.exponent) + std::pow(std::fabs(dx), a.exponent);
    if (!(Q < p.J) || !(Q > p.K)) return 0.0f;
    const float r = std::sin(std::atan2(dy, dx) * a.rayCount);
    const float X = ((r * a.rayStrength * 0.5f + 0.5f) * p.rays + (1.0f - p.rays)) * (1.0f - std::sqrt(Q * p.invJ));
    switch (p.type) {
    case 1: return ramp(1.0f - X);
    case 2: return X * X;
    case 3: return ramp(1.0f - std::sqrt(std::sqrt(X * X * X)));
    case 4: {
        const float z = 1.0f - X;
        if (z < 0.9f) return 0.0f;
        return z < 0.95f ? (z - 0.9f) * 20.0f : 1.0f - (z - 0.95f) * 20.0f;
    }
    default: {
        const float x2 = X * X;
        return x2 * x2;
    }
    }
}

void flareWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const FlareArgs*>(job.args);
    Placed el[kMaxElements];
    const int count = placeElements(a, el);
    const int W = a.sizex;
    int active[kMaxElements];
    int nActive = 0;
    if (a.glow) {
        // The glow's elements are chosen once for the job's band of rows.
        for (int i = 0; i < count; ++i)
            if (!(float(job.y0) > el[i].yc + el[i].s) && !(el[i].yc - el[i].s >= float(job.y1))) active[nActive++] = i;
    }
    for (int y = job.y0; y < job.y1; ++y) {
        if (!a.glow) {
            nActive = 0;
            const float fy = float(y);
            for (int i = 0; i < count; ++i)
                if (el[i].yc - el[i].s <= fy && fy <= el[i].yc + el[i].s) active[nActive++] = i;
        }
        const size_t row = size_t(y) * size_t(W) * 3;
        for (int x = 0; x < W; ++x) {
            const uint16_t* s = a.source + row + size_t(x) * 3;
            MP_Float3 o = sourcePixel(s);
            for (int n = 0; n < nActive; ++n) {
                const Placed& p = el[active[n]];
                if (!a.glow && (x < p.x0 || x > p.x1)) continue;
                const float v = profileLensFlare(a, p, p.xc - float(x), p.yc - float(y));
                if (v == 0.0f) continue;
                o.x += v * p.r;
                o.y += v * p.g;
                o.z += v * p.b;
            }
            uint16_t* out = a.dest + row + size_t(x) * 3;
            out[0] = toSample(o.x);
            out[1] = toSample(o.y);
            out[2] = toSample(o.z);
        }
    }
}

int runFlare(unsigned width, unsigned height, uint16_t* source, uint16_t* destination, MP_Params* params,
             bool glow) {
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    const int W = int(width), H = int(height);
    if (W <= 0 || H <= 0) return MP_SUCCESS;
    const size_t bytes = size_t(W) * size_t(H) * 6;
    auto* scratch = static_cast<uint16_t*>(MP_UI_GetBuffer(bytes));
    if (!scratch) return MP_OUTOFMEMORY;
    MP_calcGeometryPrepare(W, H, kGeometryRowLensFlare, params);
    const bool full = MP_UseFullWorker(params, kLayerRowLensFlare);
    // The compose pass takes the unprocessed image from this copy, since the
    // flare may be drawn over the source itself.
    if (full) std::memcpy(scratch, source, bytes);

    FlareArgs a;
    a.glow = glow;
    a.sizex = W;
    a.sizey = H;
    a.source = source;
    a.dest = destination;
    const float b = boundedScalar(params->p[0][0]);
    a.brightness = glow ? b : b * 2.0f;
    a.size = boundedScalar(params->p[1][0] * 2.0f);
    a.exponent = boundedScalar(((params->p[2][0] - 0.5f) * 0.8f + 0.5f) * 4.0f, 1.0e3f);
    const float rays = boundedScalar(params->p[3][0]);
    a.rayCount = glow ? rays * 47.0f + 3.0f : float(MP_TruncToInt((rays + 0.01f) * 47.0f) + 3);
    a.rayStrength = boundedScalar(params->p[4][0]);
    a.sx = boundedScalar(params->p[5][0]);
    a.sy = boundedScalar(params->p[5][1]);
    for (int c = 0; c < 3; ++c) a.colour[c] = boundedScalar(params->p[6][2 + c]);
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_RunBlockPass(flareWorker, tmpl, W, H, 1);
    if (!full) return MP_SUCCESS;

    const MP_LayerSettings layer = MP_GetLayerSettings(params, kLayerRowLensFlare);
    MP_EffectArgs c;
    c.sizex = W;
    c.sizey = H;
    c.source = scratch;
    c.effect = destination;
    c.dest = destination;
    c.blendtype = layer.blendtype;
    c.opacity = layer.opacity;
    tmpl.args = &c;
    MP_RunBlockPass(MP_MT_FinalComposeRow8, tmpl, W, H, 0);
    return MP_SUCCESS;
}

}  // namespace

}  // namespace kf::light

KF_OPERATOR_ENTRY(MP_calcPixelLensFlare) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return kf::light::runFlare(width, height, source, destination, params, false);
}

KF_OPERATOR_ENTRY(MP_calcPixelLensGlow) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    return kf::light::runFlare(width, height, source, destination, params, true);
}
