// Polar light: curtains of thin vertical light streaks along a line, their
// position, height, offset and brightness following sums of sine waves
// whose frequencies come from the seeded generator. Every row band walks
// all steps and adds only into its own rows.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/geometry.h"
#include "core/mp_buffers.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/safe_convert.h"
#include "operators/common/compose.h"
#include "operators/light/light_entries.h"
#include "operators/light/scatter.h"
#include "runtime/dispatcher.h"

namespace kf::light {

namespace {

using scatter::slider;

// Zero-based parameter rows. This one goes to MP_UseFullWorker and composeDrawn, the next to
// MP_calcGeometryPrepare, and both have to agree with layerRow 6 and geometryRow 7 in this
// operator's registration entry.
constexpr int kLayerRowPolarLight = 6;
constexpr int kGeometryRowPolarLight = 7;
constexpr float kPiPolarLight = 3.14159265f;

// Wave frequencies by base: horizontal wobble, height, brightness, vertical
// wobble.
enum { F297, F577, F179, F753, F534, F1397, F3733, F375, F1111, kWaves };

// Filled once by the entry on its own stack and then only read by the band jobs, which is why the
// entry waits for all tasks before it goes on. C is ten times the line length in pixels, at least
// 1, and steps is C rounded up.
struct PolarArgs {
    int W = 0, H = 0;
    uint16_t* dest = nullptr;
    float x1 = 0, y1 = 0, Dx = 0, Dy = 0;
    float C = 1.0f;
    int steps = 1;
    float f[kWaves] = {};
    float e = 0.0f;
    float S = 0.0f;
    float g = 0.0f;
    float colour[3] = {0, 0, 0};
};

// One step of the walk: X is the exact column, O its whole part and r the remainder that splits
// the light between columns O and O + 1. The streak covers h rows from top, which may lie above or
// below the image.
struct StreakStep {
    float K = 0, X = 0;
    int O = 0;
    float r = 0;
    int h = 1;
    int top = 0;
};

// Depends only on the arguments and n, so the entry's row scan and every band job get identical
// streaks for the same step. If it drew random numbers or kept state, the bands would no longer
// join up at their borders.
StreakStep streakAt(const PolarArgs& a, int n) {
    StreakStep s;
    const float u = float(n) / a.C;
    s.K = u * kPiPolarLight * a.e;
    s.X = std::sin(s.K * a.f[F297]) * a.Dx * 0.05f + std::sin(s.K * a.f[F577]) * a.Dx * 0.03f + (u * a.Dx + a.x1);
    s.O = MP_TruncToInt(s.X);
    s.r = s.X - float(s.O);
    const int Y0 = MP_TruncToInt(u * a.Dy + a.y1);
    const float H = float(a.H);
    // The waves keep the first factor between 0.55 and 0.85, and the last one shortens streaks
    // that start lower down. With H = 1000, g = 1, Y0 = 500 and the waves at zero, h is 0.7 * 1000
    // * 0.6 = 420 rows. Beyond Y0 = 1.25 H the product turns negative and the lower limit of 1
    // applies.
    s.h = std::max(1, MP_TruncToRange((std::sin(s.K * a.f[F753]) * 0.05f + std::sin(s.K * a.f[F179]) * 0.1f + 0.7f) *
                                          (H * a.g) * (1.0f - float(Y0) / H * 0.8f),
                                      1, 1 << 28));
    const int Y = Y0 + MP_TruncToRange((std::sin(s.K * a.f[F375]) * a.Dy * 0.05f + std::sin(s.K * a.f[F1111]) * a.Dy * 0.03f) *
                                           0.5f * a.e,
                                       -(1 << 28), 1 << 28);
    // Centres the streak on Y. Limiting top to 2^30 while h stays within 2^28 keeps top + h inside
    // an int.
    s.top = int(std::clamp<int64_t>(int64_t(Y) - (s.h >> 1), -(int64_t(1) << 30), int64_t(1) << 30));
    return s;
}

void polarWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const PolarArgs*>(job.args);
    const int first = job.y0, end = job.y1;
    // Start value beyond any column on the side the line comes from, so the first step passes the
    // direction test. A vertical line (Dx = 0) skips that test altogether.
    const float last0 = a.Dx > 0.0f ? -1e9f : (a.Dx < 0.0f ? 1e9f : 0.0f);
    float last = last0;
    const float half = a.C / 2.0f;
    for (int n = 0; n < a.steps; ++n) {
        const StreakStep s = streakAt(a, n);
        // The wobble can move a step backwards. Only a step that passes the furthest column
        // reached so far is drawn, otherwise columns would be lit again on each swing back. Each
        // band has to walk all steps from 0 to arrive at the same value of last.
        if (a.Dx > 0.0f && !(s.X > last)) continue;
        if (a.Dx < 0.0f && !(s.X < last)) continue;
        // Light goes to columns O and O + 1, so O may be at most W - 2. Accepting W - 1 would
        // spill into the first pixel of the next row.
        if (s.O < 1 || s.O >= a.W - 1) continue;
        // Set before the brightness test below, so a step that is too dim to draw still moves the
        // limit forward.
        last = s.X;
        // Distance from the middle of the line, 1 at the start and 0 halfway. The factor 1 - m * m
        // therefore fades both ends: a quarter of the way along, m = 0.5 and 0.75 of the
        // brightness remains. C is at least 1, so half cannot be zero.
        const float m = std::fabs(half - float(n)) / half;
        const float I = (std::sin(s.K * a.f[F534]) * 0.15f + std::sin(s.K * a.f[F1397]) * 0.1f +
                         std::sin(s.K * a.f[F3733]) * 0.05f + 0.4f) *
                        (1.0f - m * m);
        if (!(I * a.S > 0.05f)) continue;
        int64_t lw[3], rw[3];
        for (int c = 0; c < 3; ++c) {
            const float A = a.colour[c] * a.S * I * 256.0f;
            lw[c] = MP_TruncToInt((1.0f - s.r) * A);
            rw[c] = MP_TruncToInt(s.r * A);
        }
        const int64_t top = s.top;
        // Clips the streak to the band's rows. For band 100 to 200, a streak with top 80 and h 50
        // runs from i = 20 to 49, rows 100 to 129; with top 180 the count is cut to 20. A streak
        // wholly outside the band leaves the loop empty.
        const int64_t i0 = top > first ? 0 : first - top;
        int64_t count = s.h;
        if (top + s.h >= end) count = end - top;
        for (int64_t i = i0; i < count; ++i) {
            const int64_t v = scatter::polarProfile(int(i), s.h);
            uint16_t* p = a.dest + (size_t(top + i) * size_t(a.W) + size_t(s.O)) * 3;
            for (int c = 0; c < 3; ++c) {
                // Neighbouring steps add to the same pixels, so the sum is capped at 65535 before
                // it is narrowed to 16 bits.
                p[c] = uint16_t(std::min<int64_t>(p[c] + ((v * lw[c]) >> 16), 65535));
                p[3 + c] = uint16_t(std::min<int64_t>(p[3 + c] + ((v * rw[c]) >> 16), 65535));
            }
        }
    }
}

}  // namespace

}  // namespace kf::light

KF_OPERATOR_ENTRY(MP_calcPixelPolarLight) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    using kf::light::scatter::slider;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    const int W = int(width), H = int(height);
    if (W <= 0 || H <= 0) return MP_SUCCESS;
    const size_t bytes = size_t(W) * size_t(H) * 6;
    // Taken before the destination is touched, so a failed allocation leaves it unchanged. The
    // copy of the source is needed by the final compose, because in-place drawing overwrites the
    // original pixels.
    auto* scratch = static_cast<uint16_t*>(MP_UI_GetBuffer(bytes));
    if (!scratch) return MP_OUTOFMEMORY;
    MP_calcGeometryPrepare(W, H, kGeometryRowPolarLight, params);
    std::memcpy(scratch, source, bytes);
    // The streaks add to the destination; with two buffers it first holds
    // the source, so the caller's image is never written.
    if (destination != source) std::memcpy(destination, source, bytes);

    PolarArgs a;
    a.W = W;
    a.H = H;
    a.dest = destination;
    a.x1 = float(W) * slider(params->p[4][0], -1.0f, 2.0f);
    a.y1 = float(H) * slider(params->p[4][1], -1.0f, 2.0f);
    a.Dx = float(W) * slider(params->p[4][2], -1.0f, 2.0f) - a.x1;
    a.Dy = float(H) * slider(params->p[4][3], -1.0f, 2.0f) - a.y1;
    // Ten steps per pixel of line length: Dx = 300 and Dy = 400 give 5000 steps. The minimum of 1
    // keeps a line of zero length from dividing by zero in streakAt and the worker.
    a.C = std::max(1.0f, std::sqrt(a.Dx * a.Dx + a.Dy * a.Dy) * 10.0f);
    a.steps = int(std::ceil(a.C));
    a.S = slider(params->p[0][0]) * 25.0f;
    a.g = slider(params->p[1][0], 0.0f, 2.0f);
    a.e = slider(params->p[2][0], 0.0f, 2.0f) * 0.7f;
    for (int c = 0; c < 3; ++c) a.colour[c] = slider(params->p[5][2 + c]);

    // A fixed seed makes equal settings give the same curtain on each run.
    MP_UI_SetRandomSeed(305419896);
    const float reseeds = slider(params->p[3][0]) * 100.0f;
    if (reseeds > 0.0f) {
        int done = 0;
        // Runs reseeds rounded up: 12.5 gives 13 rounds, each folding two draws into the next
        // seed. The unsigned arithmetic keeps the shift and sum free of signed overflow. At 0 the
        // fixed seed stays in force.
        do {
            const int x = MP_UI_Random(), y = MP_UI_Random();
            MP_UI_SetRandomSeed(int((uint32_t(x) << 15) + uint32_t(y)));
            ++done;
        } while (float(done) < reseeds);
    }
    // Listed in the order of the wave enum, which indexes both this array and PolarArgs::f; change
    // them together.
    static const float kBases[kWaves] = {2.97f, 5.77f, 1.79f, 7.53f, 5.34f, 13.97f, 37.33f, 3.75f, 11.11f};
    // The masked draw is at most 32767, so each base is scaled by 1 to about 2.24. One draw is
    // taken per wave in order, so inserting a wave changes the frequencies of those after it.
    for (int i = 0; i < kWaves; ++i) a.f[i] = (float(MP_UI_Random() & 0x7FFF) / 26384.0f + 1.0f) * kBases[i];

    // The rows the curtain can reach.
    int64_t top = INT64_MAX, bottom = INT64_MIN;
    for (int n = 0; n < a.steps; ++n) {
        const StreakStep s = streakAt(a, n);
        // Slightly wider than the worker's column test, so the row range can only be too large,
        // not too small. If no step qualifies, bottom stays below top and the drawing is skipped.
        if (s.O < 0 || s.O >= W) continue;
        top = std::min<int64_t>(top, s.top);
        bottom = std::max<int64_t>(bottom, int64_t(s.top) + s.h);
    }
    top = std::max<int64_t>(top, 0);
    bottom = std::min<int64_t>(bottom, H);
    if (bottom > top) {
        const int N = std::max(1, MP_UI_GetThreadCount());
        TaskFuncParams tmpl;
        tmpl.params = params;
        tmpl.args = &a;
        int64_t start = top;
        for (int i = 1; i <= N; ++i) {
            // Each end is computed from the full range, so rounding does not add up: rows 100 to
            // 110 over four threads end at 102, 105, 107 and 110. With more threads than rows some
            // shares are empty; they are skipped and start stays put, so no row is lost.
            const int64_t end =
                std::min<int64_t>(bottom, top + int64_t(float(i) / float(N) * float(bottom - top)));
            if (end <= start) continue;
            TaskFuncParams job = tmpl;
            job.y0 = int(start);
            job.y1 = int(end);
            MP_MT_StartTask(polarWorker, &job);
            start = end;
        }
        // The jobs read a on this stack frame and write the destination that the compose below
        // reads, so they must have finished here.
        MP_MT_WaitAllTasks();
    }
    // Without this step the destination already holds the finished result, the source plus the
    // streaks.
    if (MP_UseFullWorker(params, kLayerRowPolarLight))
        scatter::composeDrawn(MP_MT_FinalComposeRow7b, params, W, H, kLayerRowPolarLight, scratch, destination, destination, 0);
    return MP_SUCCESS;
}
