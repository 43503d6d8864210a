// Ornament: a symmetric ornament of wavy, tapering strands traced from the
// top-left corner. Every strand point is stamped as a soft disc into a grey
// coverage plane in eight mirrored and transposed positions; the plane then
// mixes the line colour into the image.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "core/geometry.h"
#include "core/mp_buffers.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/mp_timing.h"
#include "core/safe_convert.h"
#include "operators/common/effect_args.h"
#include "operators/common/heap_block.h"
#include "operators/light/light_entries.h"
#include "operators/light/scatter.h"
#include "runtime/dispatcher.h"

namespace kf::light {

namespace {

using scatter::slider;

constexpr int kLayerRowOrnament = 8;
constexpr int kGeometryRowOrnament = 9;
constexpr float kPiOrnament = 3.14159265f;
constexpr float kStep = 0.00002f;
// Every quarter of the strand points is traced in this many pieces, one job
// each, whatever the thread count: a piece starts its stamping afresh, so
// the cut decides which stamps are laid.
constexpr int kPiecesPerQuarter = 8;

// Stamp profile F[i] = trunc(sqrt(1 - sqrt(i / 65535)) * 65535), 0 .. 65535:
// kept in 16 bits, half the cache lines of the scattered reads.
const uint16_t* stampProfile() {
    static const auto* table = [] {
        static uint16_t f[65536];
        for (int i = 0; i < 65536; ++i)
            f[i] = uint16_t(int(std::sqrt(1.0f - std::sqrt(float(i) / 65535.0f)) * 65535.0f));
        return f;
    }();
    return table;
}

struct OrnamentArgs : MP_EffectArgs {
    uint16_t* plane = nullptr;
    const float* widths = nullptr;  // Wd
    const float* taper = nullptr;   // Tp
    int n = 0;                      // points per strand
    float strands = 1.0f;           // c
    float amplitude = 0.0f;         // A
    float omega[6] = {};
    const uint16_t* profile = nullptr;
    int colour[3] = {0, 0, 0};
    float colourF[3] = {0, 0, 0};
};

// Keep-the-larger write; jobs of one quarter stamp concurrently.
inline void keepLarger(uint16_t* plane, size_t i, uint16_t v) {
    std::atomic_ref<uint16_t> cell(plane[i]);
    // Most cells already hold more than a later stamp lays.
    if (cell.load(std::memory_order_relaxed) >= v) return;
    uint16_t old = cell.load(std::memory_order_relaxed);
    while (old < v && !cell.compare_exchange_weak(old, v, std::memory_order_relaxed)) {
    }
}

// Every stamp lays the same value at a position and at its three mirror
// images across the picture's middle lines, so the finished plane is the
// same in all four quadrants. The stamps therefore keep only the top-left
// quadrant (the position of each mirror group nearest the corner) and
// mirrorQuadrant() copies it out once all are laid: the maximum of the
// values laid at a group is the same whether it is kept at one position
// or at four, and a stamp costs a quarter of the writes.
// (No std::min here and below: the stamp's inner loop stays free of
// references to temporaries, which the sanitizer build would guard on the
// stack at every cell.)
inline int mirrored(int64_t i, int n) {
    const int64_t m = n - 1 - i;
    return int(i < m ? i : m);
}

void mirrorQuadrant(uint16_t* plane, int W, int H) {
    for (int y = 0; y < H; ++y) {
        const uint16_t* from = plane + size_t(mirrored(y, H)) * size_t(W);
        uint16_t* row = plane + size_t(y) * size_t(W);
        for (int x = 0; x < W; ++x) row[x] = from[mirrored(x, W)];
    }
}

void stamp(const OrnamentArgs& a, float x, float y, float t) {
    if (!(t > 0.0f)) return;  // covers nothing
    // A position that is not finite is at no finite distance from a cell.
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    const int W = a.sizex, H = a.sizey;
    const int64_t reach = std::max(W, H);
    const int64_t u = int64_t(t + 0.5f);
    const int64_t xi = MP_TruncToInt(x), yi = MP_TruncToInt(y);
    // Rows and columns at or beyond the longer side reach no position of
    // either group.
    const int64_t j0 = std::max<int64_t>(0, yi - u), j1 = std::min<int64_t>(yi + u, reach - 1);
    const int64_t k0 = std::max<int64_t>(0, xi - u), k1 = std::min<int64_t>(xi + u, reach - 1);
    // Most points of a long strand lie far outside a small picture: no
    // column, or no row, of either group is in reach.
    if (k0 > k1 || j0 > j1) return;
    const float t2 = t * t;
    const float E = 65535.0f / t2;
    // The columns a row can cover: those within the disc's half chord plus
    // a margin far wider than the rounding error of the float distance,
    // and within the picture (first group) or its transpose (second). The
    // float test below still decides every cell, so the trimming only
    // leaves out cells that test would refuse.
    const double margin = 2.0 + 1e-3 * double(t);
    for (int64_t j = j0; j <= j1; ++j) {
        const float dy = float(j) - y;
        const float dy2 = dy * dy;
        // d2 below is never less than dy2.
        if (!(dy2 < t2)) continue;
        const double half = std::sqrt(double(t2) - double(dy2)) + margin;
        const bool first = j < H, second = j < W;
        const int64_t kEnd = std::min<int64_t>(k1, std::max(first ? W - 1 : -1, second ? H - 1 : -1));
        const int64_t ka = std::max<int64_t>(k0, int64_t(std::max(double(k0), std::floor(double(x) - half))));
        const int64_t kb = std::min<int64_t>(kEnd, int64_t(std::min(double(k1), std::ceil(double(x) + half))));
        uint16_t* row1 = first ? a.plane + size_t(mirrored(j, H)) * size_t(W) : nullptr;
        const int col2 = second ? mirrored(j, W) : 0;
        for (int64_t k = ka; k <= kb; ++k) {
            const float dx = float(k) - x;
            const float d2 = dx * dx + dy2;
            if (!(d2 < t2)) continue;
            const int at = int(d2 * E);
            const uint16_t S = a.profile[at < 0 ? 0 : (at > 65535 ? 65535 : at)];
            if (first && k < W) keepLarger(row1, size_t(mirrored(k, W)), S);
            if (second && k < H) keepLarger(a.plane, size_t(mirrored(k, H)) * size_t(W) + size_t(col2), S);
        }
    }
}

// Points job.y0 .. job.y1 - 1 of every strand.
void strandWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const OrnamentArgs*>(job.args);
    const int count = int(a.strands);
    const float W = float(a.sizex), H = float(a.sizey);
    for (int i = 0; i < count; ++i) {
        // A strand at the slider's end has a million points: the stop
        // request is looked at before each strand and every few thousand
        // points.
        if (MP_UI_GetAbort()) return;
        const float fi = float(i) / a.strands;
        const float f = (0.5f * float(i) + 1.9f) * fi + 1.0f;
        const float amp = (fi + 0.5f) * a.amplitude;
        float nu[6];
        for (int m = 0; m < 6; ++m) nu[m] = f * a.omega[m] * kStep * kPiOrnament;
        // The last stamped position starts afresh in every piece, so the
        // stamps laid depend slightly on where the pieces cut the strand:
        // the pieces are fixed, never the thread count's shares.
        float lastX = -1e8f, lastY = -1e8f;
        for (int k = job.y0; k < job.y1; ++k) {
            if ((k & 4095) == 0 && MP_UI_GetAbort()) return;
            const float g = float(k);
            const float x = (0.4f * std::sin(g * nu[0]) + g * kStep + 0.2f * std::sin(g * nu[1]) +
                             0.1f * std::sin(g * nu[2])) *
                            (amp * 0.5f) * W;
            const float y = (0.2f * std::sin(g * nu[3]) + 0.4f * std::sin(g * nu[4]) + 0.1f * std::sin(g * nu[5])) *
                            (amp * 0.25f) * a.taper[k] * H;
            if (std::fabs(x - lastX) > 0.5f || std::fabs(y - lastY) > 0.5f) {
                stamp(a, x, y, a.widths[k]);
                lastX = x;
                lastY = y;
            }
        }
    }
}

template <bool Full>
void colourWorker(TaskFuncParams job) {
    const auto& a = *static_cast<const OrnamentArgs*>(job.args);
    const MP_Params* p = job.params;
    const bool geometry = Full && p->geometry_needed != 0;
    const float k = MP_SAMPLE_TO_FLOAT;
    for (int y = 0; y < a.sizey; ++y)
        for (int x = job.x0; x < job.x1; ++x) {
            const size_t pi = size_t(y) * size_t(a.sizex) + size_t(x);
            const uint16_t* s = a.source + pi * 3;
            uint16_t* o = a.dest + pi * 3;
            const int m = a.plane[pi];
            if constexpr (Full) {
                const MP_Float3 in{float(s[0]) * k, float(s[1]) * k, float(s[2]) * k};
                const float g = geometry ? MP_calcGeometryMethodOpacity(x, y, a.sizex, a.sizey, kGeometryRowOrnament, p) : 1.0f;
                if (!(g > 0.0f)) {
                    MP_FinalLayerStep(in, in, g, a.blendtype, a.opacity, o);
                    continue;
                }
                const float w = float(m) / 65535.0f;
                const MP_Float3 e{(1.0f - w) * in.x + w * a.colourF[0], (1.0f - w) * in.y + w * a.colourF[1],
                                  (1.0f - w) * in.z + w * a.colourF[2]};
                MP_FinalLayerStep(in, e, g, a.blendtype, a.opacity, o);
            } else {
                const int64_t mm = m >> 2;
                for (int c = 0; c < 3; ++c)
                    o[c] = uint16_t(std::clamp<int64_t>((a.colour[c] * mm + int64_t(s[c]) * (16384 - mm)) >> 14, 0,
                                                        65535));
            }
        }
}

}  // namespace

}  // namespace kf::light

KF_OPERATOR_ENTRY(MP_calcPixelOrnament) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    using kf::light::scatter::slider;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    const int W = int(width), H = int(height);
    if (W <= 0 || H <= 0) return MP_SUCCESS;
    // Length and size may go somewhat beyond the slider's end; the tables
    // are sized for the point count the values give.
    const float size = slider(params->p[2][0], 0.0f, 2.0f);
    const float A = 1.5f * size;
    const float L = slider(params->p[0][0], 0.0f, 2.0f) * 50000.0f * A + 1.0f;
    const int n = int(L);
    const float lineWidth = (49.0f * slider(params->p[1][0], 0.0f, 2.0f) + 1.0f) * kf::light::scatter::previewScale(params);

    const size_t pixels = size_t(W) * size_t(H);
    auto* plane = static_cast<uint16_t*>(MP_UI_GetBuffer(pixels * 2));
    kf::operators::HeapBlocks blocks;
    auto* Wd = static_cast<float*>(blocks.get(size_t(n) * sizeof(float)));
    auto* Tp = static_cast<float*>(blocks.get(size_t(n) * sizeof(float)));
    if (!plane || !Wd || !Tp) return MP_OUTOFMEMORY;

    MP_UI_SetRandomSeed(int(0x87654321u));
    const int V = MP_TruncToRange(slider(params->p[6][0]) * 10000.0f, 0, 10000);
    for (int i = 0; i < V + 1; ++i) {
        const int a = MP_UI_Random() & 0x7fff, b = MP_UI_Random() & 0x7fff;
        MP_UI_SetRandomSeed(int((uint32_t(a) << 16) + uint32_t(b)));
    }
    MP_calcGeometryPrepare(W, H, kGeometryRowOrnament, params);
    std::memset(plane, 0, pixels * 2);
    auto draw = [](float scale, float offset) { return float(MP_UI_Random() & 0x7fff) / 32767.0f * scale + offset; };
    const float a1 = draw(0.75f, 0.25f), a2 = draw(0.75f, 0.25f);
    const float b1 = draw(1.5f, 0.5f), b2 = draw(1.5f, 0.5f);
    const float g1 = draw(2.0f, 1.0f), g2 = draw(2.0f, 1.0f);

    const float h = slider(params->p[5][0], -1.0f, 2.0f);
    const float invL = 1.0f / L;
    for (int k = 0; k < n; ++k) {
        const float q = float(k) * invL;
        Wd[k] = std::sqrt(std::max(0.0f, std::sin(kPiOrnament * q))) * lineWidth;
        Tp[k] = (1.0f - h) + (1.0f - std::pow(q, 0.25f)) * h;
    }
    const float phi = (2.0f * slider(params->p[4][0], 0.0f, 2.0f) + 0.05f) * 2.0f;

    OrnamentArgs a;
    a.sizex = W;
    a.sizey = H;
    a.plane = plane;
    a.widths = Wd;
    a.taper = Tp;
    a.n = n;
    a.strands = 39.0f * slider(params->p[3][0], 0.0f, 2.0f) + 1.1f;
    a.amplitude = A;
    a.omega[0] = a1 * phi;
    a.omega[1] = b1 * phi;
    a.omega[2] = g1 * phi;
    a.omega[3] = b2 * phi;
    a.omega[4] = a2 * phi;
    a.omega[5] = g2 * phi;
    a.profile = stampProfile();
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    const int N = kPiecesPerQuarter;
    for (int q = 0; q < 4; ++q) {
        for (int l = 0; l < N; ++l) {
            TaskFuncParams job = tmpl;
            const float base = float(q) * 0.25f * float(n);
            job.y0 = std::min(n, int(float(l) * float(n) / float(4 * N) + base));
            job.y1 = std::min(n, int(float(l + 1) * float(n) / float(4 * N) + base));
            if (job.y1 > job.y0) MP_MT_StartTask(strandWorker, &job);
        }
        MP_MT_WaitAllTasks();
        // Stopped: the destination keeps its content.
        if (MP_UI_GetAbort()) return MP_SUCCESS;
        MP_ReportFrameProgress(q + 1, 4);
    }
    mirrorQuadrant(plane, W, H);

    for (int c = 0; c < 3; ++c) {
        a.colourF[c] = slider(params->p[7][2 + c]);
        a.colour[c] = int(a.colourF[c] * 65535.0f);
    }
    a.source = source;
    a.dest = destination;
    const MP_LayerSettings layer = MP_GetLayerSettings(params, kLayerRowOrnament);
    a.blendtype = layer.blendtype;
    a.opacity = layer.opacity;
    kf::light::scatter::runColumnBlocks(MP_UseFullWorker(params, kLayerRowOrnament) ? colourWorker<true> : colourWorker<false>,
                                        tmpl, W, H, 0);
    return MP_SUCCESS;
}
