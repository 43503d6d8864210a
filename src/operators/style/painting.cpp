// Region painters: the image is cut into regions of similar colour, grown
// from seeds found in centre-out rings, and every region is painted with its
// mean colour. Painting grows by each pixel's colour distance to the seed
// with a tolerance that shrinks along the growth path; Oelbild grows over a
// grey plane by the difference to the neighbour it came from, darker
// neighbours first, and then lights its result as a wax relief.
//
// Growth runs on an explicit stack on the heap, never on the thread's own
// stack: batch threads have small stacks, and a path may be thousands of
// steps long. The stack keeps each path's own step counter and tolerance
// and visits the pixels in the same order as the recursive description.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/geometry.h"
#include "core/mp_buffers.h"
#include "core/mp_settings.h"
#include "core/safe_convert.h"
#include "operators/common/effect_args.h"
#include "operators/common/heap_block.h"
#include "operators/style/composite.h"
#include "operators/style/paint_common.h"
#include "operators/style/paint_entries.h"
#include "operators/style/paint_shared.h"
#include "operators/style/style_entries.h"
#include "runtime/dispatcher.h"

using kf::style::slider;

namespace {

constexpr float kSampleScale = 1.0f / 65535.0f;

struct RegionArgs : MP_EffectArgs {
    const float* sums = nullptr;     // R, G, B sums per region
    const int32_t* counts = nullptr; // pixels per region
    const int32_t* labels = nullptr; // region of every pixel
    int geometryRow = 0;
    uint16_t* grey = nullptr;        // grey plane (Oelbild)
};

const RegionArgs& regionArgs(const TaskFuncParams& job) { return *static_cast<const RegionArgs*>(job.args); }

// Step limit of a region size slider: trunc(v^1.2 * 1000 * psf^2 + 1).
int stepLimit(float v, float psf) {
    return MP_TruncToRange(std::pow(v, 1.2f) * 1000.0f * psf * psf + 1.0f, 1, 1 << 30);
}

// ---- colour growth ----

struct ColourFrame {
    int x, y, k;
    float t;
    int stage;
};

class ColourGrowth {
public:
    ColourGrowth(int w, int h, const uint16_t* src, int32_t* labels, int limit)
        : w_(w), h_(h), src_(src), labels_(labels), limit_(limit) {}

    // Grows region `region` from its seed (sx, sy) with tolerance t0.
    void grow(int sx, int sy, int region, float t0, bool wrap) {
        const uint16_t* seed = pixel(sx, sy);
        rs_ = seed[0];
        gs_ = seed[1];
        bs_ = seed[2];
        region_ = region;
        stack_.clear();
        stack_.push_back({sx, sy, 0, t0, 0});
        while (!stack_.empty()) {
            ColourFrame& f = stack_.back();
            if (f.stage == 0) {
                if (f.k >= limit_ || !matches(f.x, f.y, f.t)) {
                    stack_.pop_back();
                    continue;
                }
                labels_[index(f.x, f.y)] = region_;
                ++f.k;
                f.t *= 0.998f;
                f.stage = 1;
            }
            // Up, left, right: each a branch with this path's step and
            // tolerance; the branch's changes do not flow back.
            if (f.stage == 1) {
                f.stage = 2;
                if (f.y - 1 >= 0 && unlabelled(f.x, f.y - 1)) {
                    push(f.x, f.y - 1, f.k, f.t);
                    continue;
                }
            }
            if (f.stage == 2) {
                f.stage = 3;
                const int lx = f.x - 1 >= 0 ? f.x - 1 : (wrap ? w_ - 1 : -1);
                if (lx >= 0 && unlabelled(lx, f.y)) {
                    push(lx, f.y, f.k, f.t);
                    continue;
                }
            }
            if (f.stage == 3) {
                f.stage = 4;
                const int rx = f.x + 1 < w_ ? f.x + 1 : (wrap ? 0 : -1);
                if (rx >= 0 && unlabelled(rx, f.y)) {
                    push(rx, f.y, f.k, f.t);
                    continue;
                }
            }
            // Down: the same path goes on (an iteration, not a branch).
            if (f.y + 1 < h_ && unlabelled(f.x, f.y + 1) && f.k < limit_) {
                ++f.y;
                f.stage = 0;
                continue;
            }
            stack_.pop_back();
        }
    }

private:
    size_t index(int x, int y) const { return size_t(y) * size_t(w_) + size_t(x); }
    const uint16_t* pixel(int x, int y) const { return src_ + index(x, y) * 3; }
    bool unlabelled(int x, int y) const { return labels_[index(x, y)] == -1; }
    bool matches(int x, int y, float t) const {
        const int tol = MP_TruncToInt(t);
        const uint16_t* c = pixel(x, y);
        return std::abs(rs_ - int(c[0])) <= tol && std::abs(gs_ - int(c[1])) <= tol &&
               std::abs(bs_ - int(c[2])) <= tol;
    }
    void push(int x, int y, int k, float t) { stack_.push_back({x, y, k, t, 0}); }

    int w_, h_;
    const uint16_t* src_;
    int32_t* labels_;
    int limit_;
    int rs_ = 0, gs_ = 0, bs_ = 0, region_ = 0;
    std::vector<ColourFrame> stack_;
};

// ---- grey growth ----

struct GreyFrame {
    int x, y, k, grey;
    int cx[8], cy[8];
    int count, next;
};

class GreyGrowth {
public:
    GreyGrowth(int w, int h, const uint16_t* grey, int32_t* labels, int limit, int tolerance)
        : w_(w), h_(h), grey_(grey), labels_(labels), limit_(limit), tolerance_(tolerance) {}

    void grow(int sx, int sy, int region, bool wrap) {
        region_ = region;
        stack_.clear();
        enter(sx, sy, 0, grey_[index(sx, sy)], wrap);
        while (!stack_.empty()) {
            GreyFrame& f = stack_.back();
            if (f.next >= f.count) {
                stack_.pop_back();
                continue;
            }
            const int i = f.next++;
            const int x = f.cx[i], y = f.cy[i], k = f.k + 1, g = f.grey;
            enter(x, y, k, g, wrap);  // may push: f is not used after this
        }
    }

private:
    static constexpr int kDx[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
    static constexpr int kDy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};

    size_t index(int x, int y) const { return size_t(y) * size_t(w_) + size_t(x); }

    // One visit: the tests, the label and the sorted candidates of a
    // pixel that joins; pushes its frame when it has candidates.
    void enter(int x, int y, int k, int parentGrey, bool wrap) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_ || k >= limit_) return;
        if (labels_[index(x, y)] != -1) return;
        const int g = grey_[index(x, y)];
        if (std::abs(parentGrey - g) > tolerance_ - k) return;
        labels_[index(x, y)] = region_;
        GreyFrame f;
        f.x = x;
        f.y = y;
        f.k = k;
        f.grey = g;
        f.count = 0;
        f.next = 0;
        int cg[8];
        for (int n = 0; n < 8; ++n) {
            int nx = x + kDx[n];
            const int ny = y + kDy[n];
            if (ny < 0 || ny >= h_) continue;
            if (nx < 0 || nx >= w_) {
                if (!wrap) continue;
                nx = nx < 0 ? w_ - 1 : 0;
            }
            if (labels_[index(nx, ny)] != -1) continue;
            f.cx[f.count] = nx;
            f.cy[f.count] = ny;
            cg[f.count] = grey_[index(nx, ny)];
            ++f.count;
        }
        // Stable exchange sort by ascending grey.
        for (int pass = 0; pass < f.count; ++pass)
            for (int j = 0; j + 1 < f.count - pass; ++j)
                if (cg[j] > cg[j + 1]) {
                    std::swap(cg[j], cg[j + 1]);
                    std::swap(f.cx[j], f.cx[j + 1]);
                    std::swap(f.cy[j], f.cy[j + 1]);
                }
        if (f.count > 0) stack_.push_back(f);
    }

    int w_, h_;
    const uint16_t* grey_;
    int32_t* labels_;
    int limit_, tolerance_;
    int region_ = 0;
    std::vector<GreyFrame> stack_;
};

// Seeds in rings around the centre; each seed's region is grown before the
// scan goes on. Returns the number of regions.
template <class Grow>
int seedScan(int w, int h, int32_t* labels, float progressShare, Grow&& grow) {
    const int cx = w >> 1, cy = h >> 1;
    const int rings = (std::max(w, h) >> 1) + 1;
    int regions = 0;
    auto visit = [&](int x, int y, int o) {
        if (std::max(std::abs(x - cx), std::abs(y - cy)) != o) return;
        if (labels[size_t(y) * size_t(w) + size_t(x)] != -1) return;
        grow(x, y, regions++);
    };
    for (int o = 0; o < rings; ++o) {
        const int top = std::max(cy - o, 0), bottom = std::min(cy + o, h - 1);
        for (int y = top; y <= bottom; ++y) {
            if (y == top || y == bottom) {
                for (int x = std::max(cx - o, 0); x <= std::min(cx + o, w - 1); ++x) visit(x, y, o);
            } else {
                if (cx - o >= 0) visit(cx - o, y, o);
                if (cx + o < w) visit(cx + o, y, o);
            }
        }
        if (o % 511 == 0) kf::style::reportSlice(progressShare * float(o) / float(rings));
    }
    return regions;
}

void regionMeans(int w, int h, const uint16_t* src, const int32_t* labels, int regions, float* sums,
                 int32_t* counts) {
    std::fill(sums, sums + size_t(regions) * 3, 0.0f);
    std::fill(counts, counts + regions, 0);
    const size_t n = size_t(w) * size_t(h);
    for (size_t i = 0; i < n; ++i) {
        const int32_t r = labels[i];
        float* s = sums + size_t(r) * 3;
        s[0] += float(src[i * 3]);
        s[1] += float(src[i * 3 + 1]);
        s[2] += float(src[i * 3 + 2]);
        ++counts[r];
    }
}

}  // namespace

void MP_MT_CalcGreyPlane121(TaskFuncParams job) {
    const RegionArgs& a = regionArgs(job);
    const size_t w = size_t(a.sizex);
    for (int y = job.y0; y < job.y1; ++y)
        for (size_t x = 0; x < w; ++x) {
            const size_t p = size_t(y) * w + x;
            const uint16_t* c = a.source + p * 3;
            a.grey[p] = uint16_t((uint32_t(c[0]) + 2u * c[1] + c[2]) >> 2);
        }
}

void MP_MT_WriteRegionMeans(TaskFuncParams job) {
    const RegionArgs& a = regionArgs(job);
    const size_t w = size_t(a.sizex);
    for (int y = job.y0; y < job.y1; ++y)
        for (size_t x = 0; x < w; ++x) {
            const size_t p = size_t(y) * w + x;
            const int32_t r = a.labels[p];
            const float inv = 1.0f / float(a.counts[r]);
            for (int c = 0; c < 3; ++c) a.dest[p * 3 + c] = MP_TruncToSample(a.sums[size_t(r) * 3 + c] * inv);
        }
}

void MP_MT_ComposeRegionMeans(TaskFuncParams job) {
    const RegionArgs& a = regionArgs(job);
    const int w = a.sizex, h = a.sizey;
    const bool geometry = job.params->geometry_needed != 0;
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t p = size_t(y) * size_t(w) + size_t(x);
            const uint16_t* c = a.source + p * 3;
            const MP_Float3 s{float(c[0]) * kSampleScale, float(c[1]) * kSampleScale, float(c[2]) * kSampleScale};
            const float m = geometry ? MP_calcGeometryMethodOpacity(x, y, w, h, a.geometryRow, job.params) : 1.0f;
            MP_Float3 e = s;
            if (m > 0.0f) {
                const int32_t r = a.labels[p];
                const float f = kSampleScale / float(a.counts[r]);
                const float* sum = a.sums + size_t(r) * 3;
                e = MP_Float3{sum[0] * f, sum[1] * f, sum[2] * f};
            }
            MP_FinalLayerStep(s, e, m, a.blendtype, a.opacity, a.dest + p * 3);
        }
}

// Oelbild's pair: the same code, its geometry row set in the arguments.
void MP_MT_WriteRegionMeans2(TaskFuncParams job) { MP_MT_WriteRegionMeans(job); }
void MP_MT_ComposeRegionMeans2(TaskFuncParams job) { MP_MT_ComposeRegionMeans(job); }

namespace {

// Region means and the painting pass into `destination`.
void paintRegions(int w, int h, uint16_t* source, uint16_t* destination, MP_Params* params, int layerRow,
                  int geometryRow, const int32_t* labels, int regions, float* sums, int32_t* counts,
                  MP_TaskFunc fast, MP_TaskFunc full) {
    regionMeans(w, h, source, labels, regions, sums, counts);
    const MP_LayerSettings layer = MP_GetLayerSettings(params, layerRow);
    RegionArgs a;
    a.sizex = w;
    a.sizey = h;
    a.opacity = layer.opacity;
    a.blendtype = layer.blendtype;
    a.source = source;
    a.dest = destination;
    a.sums = sums;
    a.counts = counts;
    a.labels = labels;
    a.geometryRow = geometryRow;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_RunBlockPass(kf::style::useFullWorker(params, layerRow) ? full : fast, tmpl, w, h, 0);
}

// Buffers of a region run: label map, counts, the sums in the scratch block.
struct RegionBuffers {
    kf::operators::HeapBlock labels, counts;
    float* sums = nullptr;
    RegionBuffers(size_t pixels)
        : labels(pixels * sizeof(int32_t) + 4), counts(pixels * sizeof(int32_t) + 4) {
        if (labels && counts) sums = static_cast<float*>(MP_UI_GetBuffer(pixels * 3 * sizeof(float) + 4));
    }
    explicit operator bool() const { return labels && counts && sums; }
};

}  // namespace

// p[0][0]: region size (step limit); p[1][0]: colour tolerance; layer row
// 2, geometry row 3.
KF_OPERATOR_ENTRY(MP_calcPixelPainting) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    const int w = int(width), h = int(height);
    const float psf = kf::style::paintScale(params);
    const int limit = stepLimit(slider(params, 0, 0), psf);
    const float t0 = slider(params, 1, 0) * 0.6f * 65535.0f;
    const size_t pixels = size_t(w) * size_t(h);
    RegionBuffers buf(pixels);
    if (!buf) return MP_OUTOFMEMORY;
    MP_calcGeometryPrepare(w, h, KF_ST_PAINTING_GEOMETRY_ROW, params);
    int32_t* labels = buf.labels.as<int32_t>();
    std::fill(labels, labels + pixels, -1);
    ColourGrowth growth(w, h, source, labels, limit);
    const int regions = seedScan(w, h, labels, 1.0f, [&](int x, int y, int region) {
        growth.grow(x, y, region, t0, MP_UI_GetPanoramaMode() != 0);
    });
    paintRegions(w, h, source, destination, params, KF_ST_PAINTING_LAYER_ROW, KF_ST_PAINTING_GEOMETRY_ROW, labels,
                 regions, buf.sums, buf.counts.as<int32_t>(), MP_MT_WriteRegionMeans, MP_MT_ComposeRegionMeans);
    return MP_SUCCESS;
}

// p[0][0]: wax radius; p[1][0]: region size; p[2][0]: grey tolerance;
// p[3][0], p[3][1]: wax light; layer row 4, geometry row 5 (both handed to
// the wax pass).
KF_OPERATOR_ENTRY(MP_calcPixelOelbild) {
    const int w = int(width), h = int(height);
    const float psf = kf::style::paintScale(params);
    const int limit = stepLimit(slider(params, 1, 0), psf);
    const int tolerance = MP_TruncToRange(slider(params, 2, 0) * 0.04f * 3.0f * 65535.0f, 0, 65535);
    const MP_LayerSettings layer = MP_GetLayerSettings(params, KF_ST_OELBILD_LAYER_ROW);
    const size_t pixels = size_t(w) * size_t(h);
    RegionBuffers buf(pixels);
    kf::operators::HeapBlock grey(pixels * 2 + 2);
    if (!buf || !grey) return MP_OUTOFMEMORY;
    MP_Params local = *params;
    float ownGeometry[MP_MAX_PARAMETERSETS];
    std::memcpy(ownGeometry, params->p[KF_ST_OELBILD_GEOMETRY_ROW], sizeof ownGeometry);
    MP_calcGeometryPrepare(w, h, KF_ST_OELBILD_GEOMETRY_ROW, params);

    RegionArgs g;
    g.sizex = w;
    g.sizey = h;
    g.source = source;
    g.grey = grey.as<uint16_t>();
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &g;
    MP_MT_RunStripePass(MP_MT_CalcGreyPlane121, tmpl, h);

    int32_t* labels = buf.labels.as<int32_t>();
    std::fill(labels, labels + pixels, -1);
    GreyGrowth growth(w, h, grey.as<uint16_t>(), labels, limit, tolerance);
    const int regions = seedScan(w, h, labels, 0.5f, [&](int x, int y, int region) {
        growth.grow(x, y, region, MP_UI_GetPanoramaMode() != 0);
    });
    paintRegions(w, h, source, destination, params, KF_ST_OELBILD_LAYER_ROW, KF_ST_OELBILD_GEOMETRY_ROW, labels,
                 regions, buf.sums, buf.counts.as<int32_t>(), MP_MT_WriteRegionMeans2, MP_MT_ComposeRegionMeans2);
    kf::style::reportSlice(0.75f);

    // The wax relief over the painted result, in place, with the same
    // layer mode, opacity and geometry.
    local.p[1][0] = 0.5f;
    local.p[2][0] = 0.35f + 0.3f * slider(params, 3, 0);
    local.p[2][1] = 0.35f + 0.3f * slider(params, 3, 1);
    local.p[3][0] = float(layer.blendtype);
    local.p[3][1] = layer.opacity * 100.0f;
    std::memcpy(local.p[4], ownGeometry, sizeof ownGeometry);
    MP_calcPixelWaxPaint(width, height, destination, destination, bytesPerPixelIn, bytesPerPixelOut, &local);
    return MP_SUCCESS;
}
