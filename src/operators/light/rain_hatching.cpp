// Rain and hatching: many thin slanted strokes, one anti-aliased two-pixel
// step per row, drawn into the image with a fixed seed. Rain's grey streaks
// wrap around the image edges; hatching strokes take the colour under their
// midpoint and are clipped at the edges, drawn by four bands of rows
// at once and then, for the strokes that straddle two bands, by one job.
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
#include "operators/common/heap_block.h"
#include "operators/light/light_entries.h"
#include "operators/light/scatter.h"
#include "runtime/dispatcher.h"

namespace kf::light {

namespace {

using scatter::slider;

constexpr int kLayerRow = 4;
constexpr int kChunk = 65536;
constexpr uint16_t kPending = 0xffff;

using StrokeTable = scatter::StrokeChunk;

struct StrokeArgs {
    int W = 0, H = 0;
    uint16_t* surface = nullptr;
    float slant = 0.0f;
    int count = 0;  // entries of the chunk
    StrokeTable table;
};

inline float profile(int k, float span) {
    const float q = float(k) * (1.0f / span);
    return q < 0.8f ? 1.25f * q : 1.0f - (q - 0.8f) * 5.0f;
}

inline void blendPixel(uint16_t* px, int a, const int* colour) {
    for (int c = 0; c < 3; ++c)
        px[c] = uint16_t(std::clamp<int64_t>((int64_t(px[c]) * (16383 - a) + int64_t(colour[c]) * a) >> 14, 0, 65535));
}

// The two-pixel step at float column x: weights (1 - f) I P and
// (1 - w1) I P of the pixels at trunc(x) and trunc(x) + 1.
inline void twoPixelWeights(float x, float ip, int* a1, int* a2) {
    const float f = x - float(MP_TruncToInt(x));
    const float w1 = (1.0f - f) * ip;
    const float w2 = (1.0f - w1) * ip;
    *a1 = MP_TruncToInt(w1 * 16383.0f);
    *a2 = MP_TruncToInt(w2 * 16383.0f);
}

void rainWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const StrokeArgs*>(job.args);
    static const int kGrey[3] = {52428, 52428, 52428};
    const int W = a.W, H = a.H;
    for (int i = 0; i < a.count; ++i) {
        if (a.table.flag[i] != kPending) continue;
        int row = MP_TruncToInt(a.table.y[i]) % H;
        if (row < 0) row += H;
        float x = a.table.x[i];
        const float span = a.table.length[i];
        const float I = a.table.intensity[i];
        const int steps = MP_TruncToInt(span);
        for (int k = 0; k < steps; ++k) {
            int a1, a2;
            twoPixelWeights(x, I * profile(k, span), &a1, &a2);
            int64_t xi = MP_TruncToInt(x) % W;
            if (xi < 0) xi += W;
            const int64_t x2 = xi + 1 == W ? 0 : xi + 1;
            uint16_t* line = a.surface + size_t(row) * size_t(W) * 3;
            blendPixel(line + size_t(xi) * 3, a1, kGrey);
            blendPixel(line + size_t(x2) * 3, a2, kGrey);
            if (++row == H) row = 0;
            x += a.slant;
        }
        a.table.flag[i] = 0;
    }
}

// Rows job.y0 .. job.y1 (the band; the second pass covers -H .. 2H): draws
// the pending strokes that lie wholly in the band.
void hatchingWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const StrokeArgs*>(job.args);
    const int W = a.W, H = a.H;
    const int r0 = job.y0, r1 = job.y1;
    for (int i = 0; i < a.count; ++i) {
        if (a.table.flag[i] != kPending) continue;
        const float y = a.table.y[i];
        const int64_t o = MP_TruncToInt(y);
        const float span = 2.0f * a.table.length[i];
        const int64_t u = MP_TruncToInt(span);
        if (o < r0 || o + u >= r1) continue;  // another job's stroke
        a.table.flag[i] = 0;
        if (o >= H || o + u < 0) continue;
        float x = a.table.x[i];
        const int cx = std::clamp<int64_t>(MP_TruncToInt(span * a.slant * 0.5f + x), 0, W - 1);
        const int cy = std::clamp<int64_t>(MP_TruncToInt(span * 0.5f + y), 0, H - 1);
        const uint16_t* under = a.surface + (size_t(cy) * size_t(W) + size_t(cx)) * 3;
        const int colour[3] = {under[0], under[1], under[2]};
        const float I = a.table.intensity[i];
        const int64_t last = std::min<int64_t>(o + u, H);
        for (int64_t yy = o; yy < last; ++yy) {
            const int64_t xi = MP_TruncToInt(x);
            if (yy >= 0 && xi >= 0 && xi < W) {
                int a1, a2;
                twoPixelWeights(x, I * profile(int(yy - o), span), &a1, &a2);
                uint16_t* line = a.surface + size_t(yy) * size_t(W) * 3;
                blendPixel(line + size_t(xi) * 3, a1, colour);
                if (xi + 1 < W) blendPixel(line + size_t(xi + 1) * 3, a2, colour);
            }
            x += a.slant;
        }
    }
}

struct StrokeSettings {
    int64_t count = 0;
    float span = 1.0f;   // length scale
    float slant = 0.0f;
    float intensity = 0.0f;
    bool hatching = false;
};

int runStrokes(unsigned width, unsigned height, uint16_t* source, uint16_t* destination, MP_Params* params,
               const StrokeSettings& st) {
    const int W = int(width), H = int(height);
    if (W <= 0 || H <= 0) return MP_SUCCESS;
    kf::operators::HeapBlocks blocks;
    StrokeTable table;
    table.y = static_cast<float*>(blocks.get(kChunk * sizeof(float)));
    table.x = static_cast<float*>(blocks.get(kChunk * sizeof(float)));
    table.intensity = static_cast<float*>(blocks.get(kChunk * sizeof(float)));
    table.length = static_cast<float*>(blocks.get(kChunk * sizeof(float)));
    table.flag = static_cast<uint16_t*>(blocks.get(kChunk * sizeof(uint16_t)));
    if (!table.y || !table.x || !table.intensity || !table.length || !table.flag) return MP_OUTOFMEMORY;
    // Without the untouched copy the blend, opacity and mask could not be
    // applied: nothing is drawn and the destination keeps its content.
    uint16_t* untouched = scatter::beginDrawing(W, H, source, destination);
    if (!untouched) return MP_OUTOFMEMORY;
    uint16_t* surface = destination;

    MP_UI_SetRandomSeed(0x12345678);
    StrokeArgs a;
    a.W = W;
    a.H = H;
    a.surface = surface;
    a.slant = st.slant;
    a.table = table;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    const int64_t n = st.count;
    auto draw = [] { return float(MP_UI_Random() & 0x7fff) / 32768.0f; };
    for (int64_t s = 0; s < n; s += kChunk) {
        const int64_t e = std::min<int64_t>(s + kChunk, n);
        const int m = int(e - s);
        for (int i = 0; i < m; ++i) {
            if (st.hatching) {
                table.y[i] = (float(i) / float(m + 1) * 1.4f - 0.2f) * float(H);
                table.x[i] = (draw() * 1.2f - 0.1f) * float(W);
            } else {
                table.y[i] = float(s + i) / float(n) * float(H);
                table.x[i] = draw() * float(W);
            }
            table.intensity[i] = draw() * st.intensity;
            table.length[i] = std::max(1.0f, (draw() * 0.5f + 0.5f) * st.span);
            table.flag[i] = kPending;
        }
        a.count = m;
        if (st.hatching) {
            table.count = m;
            scatter::drawHatchingChunk(surface, W, H, st.slant, table, scatter::kHatchingBands);
        } else {
            MP_MT_StartTask(rainWorker, &tmpl);
            MP_MT_WaitAllTasks();
        }
        MP_ReportFrameProgress(int(s * 1000 / n), 1000);
    }

    MP_calcGeometryPrepare(W, H, 5, params);
    if (MP_UseFullWorker(params, kLayerRow))
        scatter::composeDrawn(MP_MT_FinalComposeRow5b, params, W, H, kLayerRow, untouched, surface, destination, 8);
    return MP_SUCCESS;
}

}  // namespace

void scatter::drawHatchingChunk(uint16_t* surface, int W, int H, float slant, const StrokeChunk& chunk, int bands) {
    StrokeArgs a;
    a.W = W;
    a.H = H;
    a.surface = surface;
    a.slant = slant;
    a.count = chunk.count;
    a.table = chunk;
    TaskFuncParams tmpl;
    tmpl.args = &a;
    // The given bands of rows at once: a stroke lying wholly in a band is
    // drawn by that band's job alone, so no two jobs touch one pixel.
    for (int l = 0; l < bands; ++l) {
        TaskFuncParams job = tmpl;
        job.y0 = std::max(0, int(float(l) * float(H) / float(bands)));
        job.y1 = std::min(H, int(float(l + 1) * float(H) / float(bands)));
        job.jobIndex = l;
        MP_MT_StartTask(hatchingWorker, &job);
    }
    MP_MT_WaitAllTasks();
    // The strokes across a band boundary (and those partly outside the
    // image), by one job after the bands.
    TaskFuncParams job = tmpl;
    job.y0 = -H;
    job.y1 = 2 * H;
    MP_MT_StartTask(hatchingWorker, &job);
    MP_MT_WaitAllTasks();
}

}  // namespace kf::light

KF_OPERATOR_ENTRY(MP_calcPixelRain) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    using kf::light::scatter::slider;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    const float W = float(width), H = float(height);
    StrokeSettings st;
    st.count = int64_t((W + H) * 50.0f * (0.99f * slider(params->p[0][0]) + 0.01f));
    st.span = std::pow(H, 0.6f) * (0.99f * slider(params->p[1][0]) + 0.01f);
    st.slant = (slider(params->p[2][0]) - 0.5f) * 2.0f;
    st.intensity = 0.4f * (1.0f - slider(params->p[3][0]));
    return runStrokes(width, height, source, destination, params, st);
}

KF_OPERATOR_ENTRY(MP_calcPixelHatching) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    using kf::light::scatter::slider;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    const float W = float(width), H = float(height);
    StrokeSettings st;
    st.hatching = true;
    st.count = int64_t((H + W) * 250.0f * (0.99f * slider(params->p[0][0]) + 0.01f));
    st.span = std::pow(H, 0.6f) * (0.99f * slider(params->p[1][0]) + 0.01f) *
              std::sqrt(kf::light::scatter::previewScale(params));
    st.slant = (slider(params->p[2][0]) - 0.5f) * 4.0f;
    st.intensity = 0.4f * slider(params->p[3][0]);
    return runStrokes(width, height, source, destination, params, st);
}
