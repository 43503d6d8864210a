// Flash: a lightning bolt drawn as a damped random walk from a start point
// towards an end point that forks into thinner side streaks. The streaks are
// laid as soft discs into a float light buffer on the entry thread (the
// draws of the one global generator fix the shape), added to the image,
// blurred into an aura and added once more.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/blur.h"
#include "core/geometry.h"
#include "core/log.h"
#include "core/mp_buffers.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_timing.h"
#include "core/safe_convert.h"
#include "operators/common/heap_block.h"
#include "operators/light/light_entries.h"
#include "operators/light/scatter.h"
#include "runtime/dispatcher.h"

namespace kf::light {

namespace {

using scatter::slider;

constexpr int kLayerRowFlash = 8;
constexpr int kGeometryRowFlash = 9;
// Bounds the recursion of runStreak. A fork keeps at most three quarters of its parent's strength,
// so from a strength of 1 the 25th fork in a row is already under 0.001 and draws nothing.
constexpr int kMaxNesting = 300;

// Walk state, passed by value so a fork never disturbs its parent. x, y is the position and sx, sy
// the step, which is pulled back towards sx0, sy0. C is both brightness and remaining life,
// falling by e per step; D is the fork chance, rising by g; w is the radius and b the jitter.
struct Streak {
    float x = 0, y = 0;
    float sx = 0, sy = 0, sx0 = 0, sy0 = 0;
    float w = 0;
    float C = 0, C0 = 0, e = 0;
    float D = 0, D0 = 0, g = 0;
    float b = 0;
    bool main = false;
};

struct FlashContext {
    int W = 0, H = 0;
    float* light = nullptr;
    MP_Params* params = nullptr;
    bool geometry = false;
    float colour[3] = {1, 1, 1};
    int nesting = 0;
};

// Maps 15 random bits to -1 up to just under 1: 0 gives -1, 16384 gives 0 and 32767 gives
// 16383/16384.
inline float drawUnit() { return float((MP_UI_Random() & 0x7FFF) - 16384) / 16384.0f; }

// Adds one disc whose brightness falls off as (1 - d²/R²)^4; with R = 4, a pixel 2 away gets
// 0.75^4, about 0.32 of I. Overlapping discs sum without a clamp, so the buffer can exceed 1.
void drawDisc(FlashContext& f, int cx, int cy, float R, int J, float I) {
    const float R2 = R * R;
    if (!(R2 > 0.0f)) return;
    // Clips the offsets to the image: with W = 100, cx = 98 and J = 5, dx runs from -5 to 1.
    const int x0 = std::max(-J, -cx), x1 = std::min(J, f.W - 1 - cx);
    const int y0 = std::max(-J, -cy), y1 = std::min(J, f.H - 1 - cy);
    for (int dy = y0; dy <= y1; ++dy) {
        float* row = f.light + (size_t(cy + dy) * size_t(f.W)) * 3;
        for (int dx = x0; dx <= x1; ++dx) {
            const float Wt = float(dx * dx + dy * dy) / R2;
            if (!(Wt < 1.0f)) continue;
            const float q = 1.0f - Wt;
            const float q4 = q * q * q * q;
            float* p = row + size_t(cx + dx) * 3;
            p[0] += I * f.colour[0] * q4;
            p[1] += I * f.colour[1] * q4;
            p[2] += I * f.colour[2] * q4;
        }
    }
}

// One streak and, depth first, its forks: the order of draws and of the
// random numbers is the shape's definition.
void runStreak(FlashContext& f, Streak s) {
    ++f.nesting;
    // Also catches a fork made right after the parent's last step, when C may already be below the
    // limit or negative.
    if (s.C < 0.001f || !(s.w > 0.0f)) {
        --f.nesting;
        return;
    }
    do {
        const int cx = MP_TruncToInt(s.x), cy = MP_TruncToInt(s.y);
        float m = 1.0f;
        // The shape opacity is asked for only at pixels inside the image; outside, the radius
        // stays unscaled.
        if (f.geometry && cx >= 0 && cy >= 0 && cx < f.W && cy < f.H)
            m = MP_calcGeometryMethodOpacity(cx, cy, f.W, f.H, kGeometryRowFlash, f.params);
        float I = s.C;
        // Fades the main bolt in over its first 5% of strength. With C0 = 1, C = 1 gives 0, C =
        // 0.98 gives 0.392 and C = 0.95 gives 0.95, where it joins the plain value without a jump.
        // Forks skip this because they begin on a lit parent.
        if (s.main && s.C > 0.95f * s.C0) I = (s.C0 - s.C) * s.C / (0.05f * s.C0);
        const float R = s.w * m;
        const int J = MP_TruncToRange(R, -1, 1 << 20);
        // A streak thinner than one pixel still lights its centre pixel, but a wider one that the
        // geometry shrinks below one pixel is dropped. The other tests skip discs lying wholly
        // outside the image.
        if ((J >= 1 || s.w < 1.0f) && cx > -J - 1 && cy > -J - 1 && cx < f.W + J && cy < f.H + J)
            drawDisc(f, cx, cy, R, std::max(J, 0), I);
        s.x += s.sx;
        s.y += s.sy;
        // Jitter weakens as the streak dims: K is 1 at C = 1 and nears 0.5 at the end.
        const float K = 0.5f * s.C + 0.5f;
        const float u1 = drawUnit();
        // Seven eighths of the jittered step plus one eighth of the base direction, so deviations
        // die out instead of piling up. The x draw must stay ahead of the y draw.
        s.sx = 0.875f * (s.sx + u1 * 0.5f * K * s.b) + 0.125f * s.sx0;
        const float u2 = drawUnit();
        s.sy = 0.875f * (s.sy + u2 * 0.5f * K * s.b) + 0.125f * s.sy0;
        s.C -= s.e;
        s.D += s.g;
        if (f.nesting < kMaxNesting) {
            // Drawn even when the fork chance is zero, so the sequence does not depend on that. A
            // chance of 0.007 gives a threshold of 229 out of 32768.
            const int r3 = MP_UI_Random() & 0x7FFF;
            if (r3 < MP_TruncToInt(s.D * 32767.0f)) {
                const int r4 = MP_UI_Random() & 0x7FFF;
                // Scales width and strength of the fork by 0.5 to 0.75.
                const float n = float(r4) / 32767.0f * 0.25f + 0.5f;
                Streak fork;
                fork.main = false;
                fork.x = s.x;
                fork.y = s.y;
                fork.sx = fork.sx0 = (s.sx0 + s.sx) / 2.0f;
                fork.sy = fork.sy0 = (s.sy0 + s.sy) / 2.0f;
                fork.w = n * s.w;
                fork.C = fork.C0 = n * s.C;
                fork.e = 0.001f;
                fork.D = fork.D0 = s.D0;
                fork.g = s.g;
                fork.b = s.b;
                // The fork runs to its end before the parent takes its next step, and so consumes
                // random numbers in between.
                runStreak(f, fork);
            }
        }
    } while (s.C >= 0.001f);
    --f.nesting;
}

struct AddArgs {
    int W = 0;
    const uint16_t* in = nullptr;
    uint16_t* out = nullptr;
    const float* light = nullptr;
    float factor = 1.0f;
};

// Each sample reads and writes only its own index, so in and out may be the same buffer, as in the
// aura pass. The sum is capped at 1 before conversion.
void addLightWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const AddArgs*>(job.args);
    const float k = MP_SAMPLE_TO_FLOAT;
    for (int y = job.y0; y < job.y1; ++y) {
        const size_t base = size_t(y) * size_t(a.W) * 3;
        for (size_t i = base; i < base + size_t(a.W) * 3; ++i)
            a.out[i] = MP_TruncToSample(std::min(float(a.in[i]) * k + a.factor * a.light[i], 1.0f) * 65535.0f);
    }
}

struct ComposeArgs {
    int W = 0;
    const uint16_t* src = nullptr;
    const uint16_t* work = nullptr;
    uint16_t* dst = nullptr;
    MP_LayerSettings layer;
};

// Blend and opacity only: the geometry shapes of the operator shape the
// streak radius, not the mix.
void composeWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const ComposeArgs*>(job.args);
    const float k = MP_SAMPLE_TO_FLOAT;
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = 0; x < a.W; ++x) {
            const size_t i = (size_t(y) * size_t(a.W) + size_t(x)) * 3;
            const MP_Float3 o{float(a.src[i]) * k, float(a.src[i + 1]) * k, float(a.src[i + 2]) * k};
            const MP_Float3 e{float(a.work[i]) * k, float(a.work[i + 1]) * k, float(a.work[i + 2]) * k};
            MP_FinalLayerStep(o, e, 1.0f, a.layer.blendtype, a.layer.opacity, a.dst + i);
        }
}

}  // namespace

}  // namespace kf::light

KF_OPERATOR_ENTRY(MP_calcPixelFlash) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    using kf::light::scatter::slider;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    const int W = int(width), H = int(height);
    if (W <= 0 || H <= 0) return MP_SUCCESS;
    const size_t pixels = size_t(W) * size_t(H);
    auto* light = static_cast<float*>(MP_UI_GetBuffer(pixels * 12));
    kf::operators::HeapBlock workBlock(light ? pixels * 6 : 0);
    if (!light || !workBlock) {
        MP_ReportFrameProgress(1, 1);
        return MP_OUTOFMEMORY;
    }
    auto* work = workBlock.as<uint16_t>();
    MP_calcGeometryPrepare(W, H, kGeometryRowFlash, params);

    double stamp = MP_UI_GetTimeStamp();
    // drawDisc only adds, so the buffer has to start at zero.
    std::memset(light, 0, pixels * 12);
    kf::log::verbose("%8.2f ms Clear Buffer\r\n", MP_UI_GetElapsedMs(stamp));

    stamp = MP_UI_GetTimeStamp();
    const float psf = kf::light::scatter::previewScale(params);
    const float aura = slider(params->p[3][0]);
    MP_UI_SetRandomSeed(0x12345678);
    const int variations = MP_TruncToRange(slider(params->p[5][0]) * 1000.0f, 0, 1000);
    // Each round reseeds from two draws, so a slider value of 0.25 means 250 rounds and gives the
    // same bolt every time.
    for (int i = 0; i < variations; ++i) {
        const int r1 = MP_UI_Random(), r2 = MP_UI_Random();
        MP_UI_SetRandomSeed(int((uint32_t(r1 & 0x7FFF) << 16) + uint32_t(r2 & 0x7FFF)));
    }
    // Widens the range so that 0 and 1 lie 2% outside the image: at W = 1000 they become -20 and
    // 1020, while 0.5 stays at 500.
    auto point = [](float v) { return slider(v, -1.0f, 2.0f) * 1.04f - 0.02f; };
    const float Sx = float(W) * point(params->p[6][0]), Sy = float(H) * point(params->p[6][1]);
    const float Tx = float(W) * point(params->p[6][2]), Ty = float(H) * point(params->p[6][3]);
    const float L = std::sqrt((Tx - Sx) * (Tx - Sx) + (Ty - Sy) * (Ty - Sy));

    FlashContext f;
    f.W = W;
    f.H = H;
    f.light = light;
    f.params = params;
    f.geometry = params->geometry_needed != 0;
    for (int c = 0; c < 3; ++c) f.colour[c] = slider(params->p[7][2 + c]);
    f.nesting = 0;
    Streak s;
    s.main = true;
    s.x = Sx;
    s.y = Sy;
    // Start and end at one point: no direction and a life used up by the
    // first disc (an explicit guard instead of a division by zero).
    if (L > 0.0f) {
        // Steps are about 0.707 pixels long and cost 0.5 / L of strength. At L = 400 and strength
        // 1 that is about 800 steps or 565 pixels, past the end point; strength 0.5 stops near
        // 283, short of it.
        s.sx = (Tx - Sx) / L / std::sqrt(2.0f);
        s.sy = (Ty - Sy) / L / std::sqrt(2.0f);
        s.e = 0.5f / L;
    } else {
        // The single disc falls at the start of the fade-in, where its brightness is 0, so no
        // light is added.
        s.e = 3.0e38f;
    }
    s.sx0 = s.sx;
    s.sy0 = s.sy;
    s.w = psf * (slider(params->p[0][0]) * 15.0f + 1.0f);
    s.C = s.C0 = slider(params->p[1][0]);
    s.D = s.D0 = 0.0f;
    s.g = std::pow(slider(params->p[2][0]), 1.5f) * 0.00007f;
    s.b = 2.0f * slider(params->p[4][0]);
    runStreak(f, s);
    kf::log::verbose("%8.2f ms Calc Streaks\r\n", MP_UI_GetElapsedMs(stamp));
    MP_ReportFrameProgress(1, 10);

    stamp = MP_UI_GetTimeStamp();
    AddArgs add;
    add.W = W;
    add.in = source;
    add.out = work;
    add.light = light;
    add.factor = 1.0f;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &add;
    // Must run before the blur, which overwrites the sharp streaks in place.
    MP_RunBlockPass(addLightWorker, tmpl, W, H, 0);
    kf::log::verbose("%8.2f ms Add Streaks to Image\r\n", MP_UI_GetElapsedMs(stamp));
    MP_ReportFrameProgress(2, 10);

    stamp = MP_UI_GetTimeStamp();
    const int auraRadius = MP_TruncToRange(std::fmin(float(W), float(H)) * 0.45f * aura * psf, 0, 1 << 20);
    MP_MT_BoxBlurVec3(auraRadius, 8, W, H, light, light, 0, 12);
    kf::log::verbose("%8.2f ms gauss-soften Aura\r\n", MP_UI_GetElapsedMs(stamp));

    stamp = MP_UI_GetTimeStamp();
    // Reusing add relies on the first pass having finished when MP_RunBlockPass returned.
    add.in = work;
    add.factor = 13.0f * aura;
    MP_RunBlockPass(addLightWorker, tmpl, W, H, 0);
    kf::log::verbose("%8.2f ms Add Aura to Image\r\n", MP_UI_GetElapsedMs(stamp));
    MP_ReportFrameProgress(9, 10);

    if (MP_UseFullWorker(params, kLayerRowFlash)) {
        ComposeArgs c;
        c.W = W;
        c.src = source;
        c.work = work;
        c.dst = destination;
        c.layer = MP_GetLayerSettings(params, kLayerRowFlash);
        tmpl.args = &c;
        MP_RunBlockPass(composeWorker, tmpl, W, H, 0);
    } else {
        std::memcpy(destination, work, pixels * 6);
    }
    MP_ReportFrameProgress(1, 1);
    return MP_SUCCESS;
}
