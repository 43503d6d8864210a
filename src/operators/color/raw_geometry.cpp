// Geometry correction of a developed image in one resampling: lens
// distortion, vertical and horizontal perspective, rotation with zoom,
// horizontal and vertical keystone, stretch, aspect ratio and shift. Every
// output pixel is mapped backwards to a source position and sampled there
// bilinearly; positions outside the source give black. With auto-fit the
// smallest zoom at which the whole output border samples inside the source
// is searched first (20 halving steps).
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/mp_buffers.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/safe_convert.h"
#include "core/samplers.h"
#include "core/simd_dispatch.h"
#include "core/sqrt_row.h"
#include "operators/color/color_entries.h"
#include "operators/color/color_frame.h"
#include "operators/color/run_taps.h"

namespace kf::color {

namespace {

constexpr int kMaxJobs = 64;  // job counters of the border test
constexpr size_t kInlineBorderPixels = 16384;  // border test on the calling thread up to this many pixels

struct GeometryArgs : ColorArgs {
    float theta = 0.0f;     // rotation angle
    float lens = 0.0f;      // lens strength k
    float p00 = 0.5f;       // lens cell
    float key[4] = {0, 0, 0, 0};  // keystone a, b and stretch c, d, each -1..1
    float centre[2] = {0.5f, 0.5f};
    float perspective[2] = {0, 0};  // vertical, horizontal: cell - 0.5
    float aspect = 0.0f;
    float shift[2] = {0, 0};  // 0.4 * (cell - 0.5)
    float zoom = 1.0f;
    int* counters = nullptr;  // kMaxJobs border-test counters
};

// The backward mapping of one run, with the per-run values precomputed.
struct Mapping {
    float W, H, cx, cy, m, u, f, kv, kh, sx, sy, s;
    float cosT, sinT, scale;  // rotation and the zoom factor 0.9995 / Z
    float a, b, c, d, e;
    bool lensOn, lensShrinks;
    float limitX, limitY;  // positions must stay below these

    explicit Mapping(const GeometryArgs& g) {
        W = float(g.sizex);
        H = float(g.sizey);
        cx = W * g.centre[0];
        cy = H * g.centre[1];
        m = std::min(W, H);
        s = 2.0f * std::fabs(g.p00 - 0.5f);
        u = 10.0f - g.lens;
        const float s4 = s * s * s * s;
        lensShrinks = g.p00 > 0.5f;
        f = lensShrinks ? 1.0f + 0.4f * s4 : 1.0f / (1.0f + 0.4f * s4);
        lensOn = g.p00 != 0.5f;
        kv = g.perspective[0] / H;
        kh = g.perspective[1] / W;
        sx = W * g.shift[0];
        sy = H * g.shift[1];
        cosT = std::cos(g.theta);
        sinT = std::sin(g.theta);
        scale = 0.9995f / g.zoom;
        a = g.key[0];
        b = g.key[1];
        c = g.key[2];
        d = g.key[3];
        e = g.aspect;
        // Strictly below the last column and row, so that both bilinear
        // neighbours lie in the image; a one-pixel side keeps its one pixel.
        limitX = std::max(W - 1.0f, 1.0f);
        limitY = std::max(H - 1.0f, 1.0f);
    }

    // The steps of the mapping, shared by map() and the run passes below
    // (forced inline so the vectorised clones take them too).
    [[gnu::always_inline]] float lensSquare(float x, float y) const {
        const float rx = (x - cx) / m, ry = (y - cy) / m;
        return rx * rx + ry * ry + u * u;
    }
    // r is the square root of lensSquare(x, y).
    [[gnu::always_inline]] void lensStep(float x, float y, float r, float& X, float& Y) const {
        const float q = lensShrinks ? f * u / r : f * r / u;
        X = (x - W * 0.5f) * q + W * 0.5f;
        Y = (y - H * 0.5f) * q + H * 0.5f;
    }
    [[gnu::always_inline]] void rotateStep(float& X, float& Y) const {
        // rho * sin(atan2(dy, dx) + theta) written out: no angle per pixel.
        const float dx = X - cx, dy = Y - cy;
        X = cx - scale * (dy * cosT + dx * sinT);
        Y = cy + scale * (dx * cosT - dy * sinT);
    }
    [[gnu::always_inline]] void keystoneStep(float& X, float& Y) const {
        if (a < 0.0f) {
            Y = (2.0f / (2.0f - Y / H) - 1.0f) * (-a) * H + (1.0f + a) * Y;
            const float t = (1.0f - Y / H) * (W / 4.0f) * (-a);
            X = t + (W - 2.0f * t) * X / W;
        } else if (a > 0.0f) {
            Y = (1.0f - (2.0f / (1.0f + Y / H) - 1.0f)) * a * H + (1.0f - a) * Y;
            const float t = (W / 4.0f) * a * (Y / H);
            X = t + (W - 2.0f * t) * X / W;
        }
        if (b < 0.0f) {
            X = (2.0f / (2.0f - X / W) - 1.0f) * (-b) * W + (1.0f + b) * X;
            const float t = (1.0f - X / W) * (H / 4.0f) * (-b);
            Y = t + (H - 2.0f * t) * Y / H;
        } else if (b > 0.0f) {
            X = (1.0f - (2.0f / (1.0f + X / W) - 1.0f)) * b * W + (1.0f - b) * X;
            const float t = (H / 4.0f) * b * (X / W);
            Y = t + (H - 2.0f * t) * Y / H;
        }
        if (c < 0.0f)
            Y = H - (1.0f + c / 2.0f) * (H - Y);
        else if (c > 0.0f)
            Y = Y * (1.0f - c / 2.0f);
        if (d < 0.0f)
            X = W - (1.0f + d / 2.0f) * (W - X);
        else if (d > 0.0f)
            X = X * (1.0f - d / 2.0f);
    }
    [[gnu::always_inline]] void aspectStep(float& X, float& Y) const {
        X = (X - cx) / (1.0f + e) + cx - sx;
        Y = (Y - cy) * (1.0f + e) + cy - sy;
    }
    bool hasKeystone() const { return a != 0.0f || b != 0.0f || c != 0.0f || d != 0.0f; }
    bool inside(float X, float Y) const { return X >= 0.0f && X < limitX && Y >= 0.0f && Y < limitY; }

    // Source position of output pixel (x, y); false when it is outside (or
    // not a number).
    bool map(int xi, int yi, float* outX, float* outY) const {
        const float x = float(xi), y = float(yi);
        float X = x, Y = y;
        if (lensOn) lensStep(x, y, std::sqrt(lensSquare(x, y)), X, Y);
        if (kv != 0.0f) {
            const float n = std::log(1.0f + kv * (Y - cy));
            X = X - (X - cx) * n;
            Y = Y - (Y - cy) * n;
        }
        if (kh != 0.0f) {
            const float n = std::log(1.0f + kh * (X - cx));
            X = X - (X - cx) * n;
            Y = Y - (Y - cy) * n;
        }
        rotateStep(X, Y);
        keystoneStep(X, Y);
        aspectStep(X, Y);
        *outX = X;
        *outY = Y;
        return inside(X, Y);
    }
};

// The pixel pass maps and samples a row in runs of pixels. Without
// perspective (whose logarithm has no vector form) the mapping runs as
// vectorised loops over the run, the lens's square roots in their own pass;
// with it, Mapping::map runs per pixel. Either way the taps and the output
// levels are computed for the whole run. Every lane computes exactly what
// Mapping::map does (no fused multiply-adds), so the output is the same bit
// for bit.
constexpr int kRunRawGeometry = kf::color::kTapRun;

// Mapping::lensSquare along the run.
KF_SIMD_CLONES_NO_TRAPS void lensSquares(const Mapping& mapping, int first, int n, float y, float* __restrict t) {
    const Mapping mp = mapping;
    for (int i = 0; i < n; ++i) t[i] = mp.lensSquare(float(first + i), y);
}

// Mapping::map without perspective along the run, in passes over the
// positions: lens (root holds the square roots of lensSquares) and
// rotation, keystone and stretch (only when set; not vectorised), aspect
// and shift.
template <bool Lens>
KF_SIMD_CLONES_NO_TRAPS void mapRotate(const Mapping& mapping, int first, int n, float y,
                                       const float* __restrict root, float* __restrict outX,
                                       float* __restrict outY) {
    const Mapping mp = mapping;
    for (int i = 0; i < n; ++i) {
        const float x = float(first + i);
        float X = x, Y = y;
        if constexpr (Lens) mp.lensStep(x, y, root[i], X, Y);
        mp.rotateStep(X, Y);
        outX[i] = X;
        outY[i] = Y;
    }
}

void keystoneRun(const Mapping& mp, int n, float* X, float* Y) {
    for (int i = 0; i < n; ++i) mp.keystoneStep(X[i], Y[i]);
}

KF_SIMD_CLONES_NO_TRAPS void aspectRun(const Mapping& mapping, int n, float* __restrict X, float* __restrict Y) {
    const Mapping mp = mapping;
    for (int i = 0; i < n; ++i) mp.aspectStep(X[i], Y[i]);
}

using kf::color::RunTaps;

// Bilinear taps along a run; inside is Mapping::map's test.
KF_SIMD_CLONES_NO_TRAPS void runTaps(int n, const float* __restrict X, const float* __restrict Y, float limitX,
                                     float limitY, int w, int h, RunTaps* __restrict taps) {
    const int lastX = w - 1, lastY = h - 1;
    for (int i = 0; i < n; ++i) {
        const float sx = X[i], sy = Y[i];
        kf::color::setRunTap(taps, i, sx, sy, limitX, limitY, 0.0f, lastX, lastY);
    }
}

// The level the pixel pass writes for a sampled value: the float sample
// (MP_GetPixel16Bilinear) cut back to a level (writeTrunc), which is not
// always the value itself.
const uint16_t* sampleLevels() {
    static const std::vector<uint16_t> table = [] {
        std::vector<uint16_t> t(65536);
        for (int v = 0; v < 65536; ++v) t[size_t(v)] = truncLevel(mp_sampler_detail::toFloat(v));
        return t;
    }();
    return table.data();
}

void fillArgs(GeometryArgs& g, const MP_Params* p, unsigned width, unsigned height) {
    g.sizex = int(width);
    g.sizey = int(height);
    g.p00 = p->p[0][0];
    const float s = 2.0f * std::fabs(p->p[0][0] - 0.5f);
    g.lens = 9.5f * std::pow(std::sqrt(s), 0.25f);
    g.theta = 2.0f * 3.1415927f * (0.75f - (p->p[3][0] - 0.5f) / 18.0f);
    for (int i = 0; i < 4; ++i) g.key[i] = 2.0f * (0.5f - p->p[9][i]);
    g.aspect = 0.4f * (p->p[5][0] - 0.5f);
    g.centre[0] = p->p[7][0];
    g.centre[1] = p->p[7][1];
    g.perspective[0] = p->p[1][0] - 0.5f;
    g.perspective[1] = p->p[2][0] - 0.5f;
    g.shift[0] = 0.4f * (p->p[6][0] - 0.5f);
    g.shift[1] = 0.4f * (p->p[6][1] - 0.5f);
}

int jobsPerBand() { return std::clamp(MP_UI_GetThreadCount(), 1, kMaxJobs); }

// Smallest tested zoom whose output border lies inside the source.
float autoFitZoom(GeometryArgs& g, MP_Params* params) {
    int counters[kMaxJobs] = {};
    g.counters = counters;
    const int height = g.sizey;
    const int jobs = jobsPerBand();
    const int bands = MP_BlockCount(height, jobs);
    // The border of a preview-sized image is a few thousand pixels: mapped
    // on this thread it costs less than handing 20 rounds to the pool. The
    // answer (is any border pixel outside?) does not depend on the split.
    const bool onThisThread = size_t(g.sizex) * 2 + size_t(height) * 2 <= kInlineBorderPixels;
    float candidate = 5.01f, step = 5.0f, best = 5.01f;
    for (int round = 0; round < 20; ++round) {
        g.zoom = candidate;
        TaskFuncParams job = jobTemplate(g, params);
        int count = 0, first = 0;
        if (onThisThread) {
            job.y0 = 0;
            job.y1 = height;
            job.jobIndex = 0;
            MP_MT_RAWGeometryBorderTest(job);
            count = counters[0];
        }
        for (int band = 0; band < bands && count == 0 && !onThisThread; ++band) {
            bool started[kMaxJobs] = {};
            for (int k = 1; k <= jobs; ++k) {
                const int end = MP_BlockJobEnd(k, band, jobs, bands, height);
                if (end <= first) continue;
                job.y0 = first;
                job.y1 = end;
                job.jobIndex = k - 1;
                counters[k - 1] = 0;
                started[k - 1] = true;
                MP_MT_StartTask(MP_MT_RAWGeometryBorderTest, &job);
                first = end;
            }
            MP_MT_WaitAllTasks();
            for (int k = 0; k < jobs; ++k)
                if (started[k]) count += counters[k];
        }
        if (count == 0) {
            best = candidate;
            candidate -= step;
        } else {
            candidate += step;
        }
        step *= 0.5f;
    }
    g.counters = nullptr;
    return best;
}

}  // namespace
}  // namespace kf::color

using namespace kf::color;

void MP_MT_RAWGeometryPixels(TaskFuncParams job) {
    const auto* g = static_cast<const GeometryArgs*>(job.args);
    const Mapping map(*g);
    const int w = g->sizex, h = g->sizey;
    const bool vectorMap = map.kv == 0.0f && map.kh == 0.0f;
    const bool keystone = map.hasKeystone();
    const uint16_t* levels = sampleLevels();
    const size_t limit = size_t(w) * size_t(h) * 3;
    alignas(32) float X[kRunRawGeometry], Y[kRunRawGeometry], root[kRunRawGeometry];
    RunTaps taps;
    for (int y = job.y0; y < job.y1; ++y) {
        uint16_t* row = g->dest + size_t(y) * size_t(w) * 3;
        for (int first = 0; first < w; first += kRunRawGeometry) {
            const int n = std::min(kRunRawGeometry, w - first);
            if (vectorMap) {
                if (map.lensOn) {
                    lensSquares(map, first, n, float(y), root);
                    kf::core::sqrtRow(root, size_t(n));
                }
                if (map.lensOn)
                    mapRotate<true>(map, first, n, float(y), root, X, Y);
                else
                    mapRotate<false>(map, first, n, float(y), root, X, Y);
                if (keystone) keystoneRun(map, n, X, Y);
                aspectRun(map, n, X, Y);
            } else {
                for (int i = 0; i < n; ++i) (void)map.map(first + i, y, &X[i], &Y[i]);
            }
            runTaps(n, X, Y, map.limitX, map.limitY, w, h, &taps);
            uint16_t* out = row + size_t(first) * 3;
            for (int i = 0; i < n; ++i, out += 3) {
                if (!taps.inside[i]) {
                    out[0] = out[1] = out[2] = 0;
                    continue;
                }
                const mp_sampler_detail::Taps tx{taps.x0[i], taps.x1[i], taps.fx[i]};
                const mp_sampler_detail::Taps ty{taps.y0[i], taps.y1[i], taps.fy[i]};
                int v[3];
                mp_sampler_detail::interp3(g->source, mp_sampler_detail::corners(tx, ty, w), limit, v);
                out[0] = levels[v[0]];
                out[1] = levels[v[1]];
                out[2] = levels[v[2]];
            }
        }
    }
}

void MP_MT_RAWGeometryBorderTest(TaskFuncParams job) {
    const auto* g = static_cast<const GeometryArgs*>(job.args);
    const int index = std::clamp(job.jobIndex, 0, kMaxJobs - 1);
    int& counter = g->counters[index];
    counter = 0;
    const Mapping map(*g);
    const int w = g->sizex, h = g->sizey;
    float X, Y;
    for (int y = job.y0; y < job.y1 && counter == 0; ++y) {
        if (y == 0 || y == h - 1) {
            for (int x = 0; x < w; ++x) counter += map.map(x, y, &X, &Y) ? 0 : 1;
        } else {
            counter += map.map(0, y, &X, &Y) ? 0 : 1;
            counter += map.map(w - 1, y, &X, &Y) ? 0 : 1;
        }
    }
}

float MP_RAWGeometryAutoFitZoom(int width, int height, MP_Params* params) {
    if (width <= 0 || height <= 0) return 5.01f;
    GeometryArgs g;
    fillArgs(g, params, unsigned(width), unsigned(height));
    return autoFitZoom(g, params);
}

// Cells: p[0][0] lens, p[1][0] / p[2][0] vertical / horizontal perspective,
// p[3][0] rotation (20 degrees per unit from 0.5), p[4][0] zoom offset (0
// neutral), p[5][0] aspect, p[6][0..1] shift, p[7][0..1] centre, p[8][0]
// auto-fit switch, p[9][0..3] keystone and stretch (stored as 1 - value).
// No layer or geometry rows. -1 when the scratch image cannot be had.
KF_OPERATOR_ENTRY(MP_calcPixelRAWGeometry) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const size_t bytes = size_t(width) * size_t(height) * 6;
    auto* scratch = static_cast<uint16_t*>(MP_UI_GetBuffer(bytes));
    if (!scratch) return MP_OUTOFMEMORY;
    GeometryArgs g;
    fillArgs(g, params, width, height);
    g.source = source;
    g.dest = scratch;
    const bool autoFit = MP_TruncToInt(params->p[8][0]) != 0;
    const float base = autoFit ? autoFitZoom(g, params) : 1.0f;
    g.zoom = params->p[4][0] + base;
    MP_RunBlockPass(MP_MT_RAWGeometryPixels, jobTemplate(g, params), int(width), int(height), 1,
                    MP_BlockCount(int(height), jobsPerBand()));
    MP_CopyFrameResult(destination, scratch, bytes);
    return MP_SUCCESS;
}
