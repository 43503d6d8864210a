// Moon: a disc textured with the moon picture, shaded as a sphere lit from
// a direction that follows the phase, with a soft glow around it, drawn into
// a moon layer and added to the image as light.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/mp_settings.h"
#include "operators/light/lens_effects.h"
#include "operators/light/light_entries.h"
#include "operators/light/texture_frame.h"

namespace kf::light {

namespace {

constexpr int kLayerRowMoon = 6;
constexpr int kGeometryRowMoon = 7;

struct MoonArgs : TextureArgs {
    uint16_t* layer = nullptr;  // the moon layer, width x height RGB16
    int64_t cx = 0, cy = 0;
    int span = 0;        // J (disc) or P (glow): offsets -span .. span - 1
    int firstOffset = 0;  // first row offset of the pass
    float rho = 1.0f;    // sphere radius of the pass
    float L[3] = {0.0f, 0.0f, 0.0f};
    float colour[3] = {1.0f, 1.0f, 1.0f};
    float glowGain = 0.0f;  // I * 3 * p[4][0] * 0.25
    bool panorama = false;
    float strength = 0.0f;  // p[2][0]
};

// Sphere shading at offset (dx, dy) for radius rho; false where nothing is
// drawn (outside the sphere, or turned away from the light).
bool sphereShade(const MoonArgs& a, float dx, float dy, float* shade, float* radial) {
    const float r = std::sqrt(dx * dx + dy * dy) / a.rho;
    if (!(r < 1.0f)) return false;
    const float z = std::sqrt(1.0f - r);
    const float n[3] = {dx / a.rho, dy / a.rho, z};
    const float k = n[0] * a.L[0] + n[1] * a.L[1] + n[2] * a.L[2];
    if (!(k < 0.0f)) return false;
    const float nn = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
    const float ll = a.L[0] * a.L[0] + a.L[1] * a.L[1] + a.L[2] * a.L[2];
    *shade = (-k / std::sqrt(nn * ll)) * z * 0.99f + 0.01f;
    *radial = r;
    return true;
}

// Calls fn(imageColumn, dx) for the column offsets -span .. span - 1 that
// land in the image: cut at the edges, or wrapped in panorama mode.
template <typename Fn>
void forColumns(const MoonArgs& a, Fn fn) {
    const int64_t W = a.sizex;
    int64_t from = -a.span, to = a.span;  // exclusive end
    if (!a.panorama) {
        from = std::max<int64_t>(from, -a.cx);
        to = std::min<int64_t>(to, W - a.cx);
    }
    for (int64_t dx = from; dx < to; ++dx) {
        int64_t x = a.cx + dx;
        if (a.panorama) x = ((x % W) + W) % W;
        fn(size_t(x), dx);
    }
}

void discWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const MoonArgs*>(job.args);
    const float J = float(a.span);
    for (int row = job.y0; row < job.y1; ++row) {
        const int64_t dy = int64_t(a.firstOffset) + row;
        const int64_t y = a.cy + dy;
        if (y < 0 || y >= a.sizey) continue;
        uint16_t* line = a.layer + size_t(y) * size_t(a.sizex) * 3;
        forColumns(a, [&](size_t x, int64_t dx) {
            float shade, r;
            if (!sphereShade(a, float(dx), float(dy), &shade, &r)) return;
            float t[3];
            MP_GetPixel8Bilinear(clampCoord(float(a.tw) * (float(dx) / J * 0.5f + 0.5f), a.tw),
                                 clampCoord((float(dy) / J * 0.5f + 0.5f) * float(a.th), a.th), a.tw, a.th, a.tex, t);
            uint16_t* o = line + x * 3;
            for (int ch = 0; ch < 3; ++ch) o[ch] = MP_TruncToSample(t[ch] * a.colour[ch] * 65535.0f * shade);
        });
    }
}

void glowWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const MoonArgs*>(job.args);
    for (int row = job.y0; row < job.y1; ++row) {
        const int64_t dy = int64_t(a.firstOffset) + row;
        const int64_t y = a.cy + dy;
        if (y < 0 || y >= a.sizey) continue;
        uint16_t* line = a.layer + size_t(y) * size_t(a.sizex) * 3;
        forColumns(a, [&](size_t x, int64_t dx) {
            float shade, r;
            if (!sphereShade(a, float(dx), float(dy), &shade, &r)) return;
            const float m = (1.0f - r) * shade * a.glowGain;
            uint16_t* o = line + x * 3;
            for (int ch = 0; ch < 3; ++ch) {
                const int64_t add = MP_TruncToInt(m * a.colour[ch] * 65535.0f);
                o[ch] = uint16_t(std::clamp<int64_t>(int64_t(o[ch]) + add, 0, 65535));
            }
        });
    }
}

struct MoonForm {
    static const uint16_t* layerPixel(const TextureArgs& ta, int x, int y) {
        const auto& a = static_cast<const MoonArgs&>(ta);
        return a.layer + (size_t(y) * size_t(a.sizex) + size_t(x)) * 3;
    }
    static MP_Float3 effect(const TextureArgs& ta, int x, int y, const uint16_t* s) {
        const float k = static_cast<const MoonArgs&>(ta).strength;
        const MP_Float3 c = sourcePixel(s), m = sourcePixel(layerPixel(ta, x, y));
        return MP_Float3{std::min(c.x + k * m.x, 1.0f), std::min(c.y + k * m.y, 1.0f), std::min(c.z + k * m.z, 1.0f)};
    }
    // 14-bit fixed point, in 64 bits: a strength above 1 makes
    // f * (moon + src) too large for 32 bits.
    static void fast(const TextureArgs& ta, int x, int y, const uint16_t* s, uint16_t* o) {
        const int64_t f = MP_TruncToInt(static_cast<const MoonArgs&>(ta).strength * 16384.0f);
        const uint16_t* m = layerPixel(ta, x, y);
        for (int ch = 0; ch < 3; ++ch) {
            const int64_t v = s[ch];
            o[ch] = uint16_t(std::clamp<int64_t>((f * (int64_t(m[ch]) + v) + (16384 - f) * v) >> 14, 0, 65535));
        }
    }
};

// Runs a drawing pass over the row offsets -span .. span - 1 that meet the
// image, in the main pass's blocks for the image height, without progress.
void runDrawPass(MP_TaskFunc worker, MoonArgs& a, TaskFuncParams tmpl, int span) {
    if (span <= 0) return;
    a.span = span;
    const int64_t first = std::max<int64_t>(-span, -a.cy);
    const int64_t end = std::min<int64_t>(span, int64_t(a.sizey) - a.cy);
    if (end <= first) return;
    a.firstOffset = int(first);
    const int rows = int(end - first);
    MP_RunBlockPass(worker, tmpl, a.sizex, rows, 0, MP_BlockCount(a.sizey, std::max(1, MP_UI_GetThreadCount())));
}

}  // namespace

}  // namespace kf::light

KF_OPERATOR_ENTRY(MP_calcPixelMoon) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    TextureRef t;
    if (!pickTexture(0.0f, kMoonSlot, 1, 3, &t)) return MP_OUTOFMEMORY;
    const int W = int(width), H = int(height);
    if (W <= 0 || H <= 0) return MP_SUCCESS;
    const size_t bytes = size_t(W) * size_t(H) * 6;
    auto* layer = static_cast<uint16_t*>(MP_UI_GetBuffer(bytes));
    if (!layer) return MP_OUTOFMEMORY;
    MP_calcGeometryPrepare(W, H, kGeometryRowMoon, params);
    std::memset(layer, 0, bytes);

    MoonArgs a;
    a.tex = t.data;
    a.tw = t.width;
    a.th = t.height;
    a.layer = layer;
    a.sizex = W;
    a.sizey = H;
    a.panorama = MP_UI_GetPanoramaMode() != 0;
    // A moon far larger than the image covers it anyway; the cap keeps the
    // drawing loops finite for any size value.
    const float limit = 4.0f * float(std::max(W, H));
    const float R = std::clamp(boundedScalar(0.5f * params->p[0][0] * std::fmin(float(W), float(H)) + 1.0f), -limit,
                               limit);
    const float phase = boundedScalar(params->p[1][0]);
    const float theta = 2.0f * 3.14159265f * phase;
    a.L[0] = 2.0f * std::sin(theta);
    a.L[1] = -0.4f * std::sin(theta);
    a.L[2] = 2.0f * std::cos(theta);
    const float k = 2.0f * boundedScalar(params->p[3][0]);
    if (k < 1.0f) {
        a.colour[0] = 1.0f;
        a.colour[1] = (255.0f - 15.0f * k) / 255.0f;
        a.colour[2] = (255.0f - 159.0f * k) / 255.0f;
    } else {
        a.colour[0] = 1.0f;
        a.colour[1] = (240.0f - 144.0f * (k - 1.0f)) / 255.0f;
        a.colour[2] = (96.0f - 64.0f * (k - 1.0f)) / 255.0f;
    }
    const float glow = boundedScalar(params->p[4][0]);
    const float R2 = std::clamp(R * (6.0f * glow + 1.0f), -7.0f * limit, 7.0f * limit);
    a.cx = MP_TruncToInt(float(W) * boundedScalar(params->p[5][0]));
    a.cy = MP_TruncToInt(float(H) * boundedScalar(params->p[5][1]));
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;

    a.rho = R;
    runDrawPass(discWorker, a, tmpl, MP_TruncToInt(R + 1.0f));
    a.rho = R2;
    a.glowGain = (1.0f - std::fabs(phase - 0.5f) * 2.0f) * 1.5f * 3.0f * glow * 0.25f;
    runDrawPass(glowWorker, a, tmpl, MP_TruncToInt(R2 + 1.0f));

    const MP_LayerSettings layerSettings = MP_GetLayerSettings(params, kLayerRowMoon);
    a.source = source;
    a.dest = destination;
    a.blendtype = layerSettings.blendtype;
    a.opacity = layerSettings.opacity;
    a.geometryRow = kGeometryRowMoon;
    a.strength = boundedScalar(params->p[2][0]);
    MP_RunBlockPass(MP_UseFullWorker(params, kLayerRowMoon) ? texturePixelWorker<MoonForm, true>
                                                         : texturePixelWorker<MoonForm, false>,
                    tmpl, W, H, 8);
    return MP_SUCCESS;
}
