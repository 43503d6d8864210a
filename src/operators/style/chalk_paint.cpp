// Chalk on coloured paper: the smoothed source gives a full-brightness
// colour plane and an edge-strength plane; soft cones whose radius follows
// the edge strength are drawn, grained with a chalk texture, and the chalk
// colour is laid over a background of source and paper colour.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/geometry.h"
#include "core/mp_buffers.h"
#include "core/mp_init.h"
#include "core/mp_settings.h"
#include "core/safe_convert.h"
#include "core/samplers.h"
#include "core/simd_dispatch.h"
#include "operators/common/compose.h"
#include "operators/common/effect_args.h"
#include "operators/common/heap_block.h"
#include "operators/style/composite.h"
#include "operators/style/paint_common.h"
#include "operators/style/paint_entries.h"
#include "operators/style/paint_shared.h"
#include "runtime/dispatcher.h"

using kf::style::slider;

namespace {

struct ChalkArgs : MP_EffectArgs {
    const uint16_t* smooth = nullptr;  // A: smoothed source
    uint16_t* colour = nullptr;        // B: full-brightness colour
    uint16_t* edges = nullptr;         // C: edge strength
    uint16_t* chalk = nullptr;         // D: cones, then grain
    uint16_t* out = nullptr;           // chalk colour over the paper
    int lighten = 0;                   // k (16384 = white)
    float exponent = 1.0f;             // edge contrast g
    float coneRadius = 7.0f;           // Rmax
    // Cones that reach beyond a job's rows go into its halo planes: `halo`
    // rows above and below the band per job, merged by maximum afterwards.
    int halo = 0;
    uint16_t* halos = nullptr;
    int jobCount = 0;
    const uint8_t* texture = nullptr;
    int texWidth = 0, texHeight = 0;
    float texScale = 1.0f;
    float background = 0.0f;           // share P of the source in the paper
    float paper[3] = {0.0f, 0.0f, 0.0f};
};

const ChalkArgs& chalkArgs(const TaskFuncParams& job) { return *static_cast<const ChalkArgs*>(job.args); }

// Raises row[x] to the cone values of one cone row: v * (1 - (dx^2 + dy2) *
// q) over |dx| with dx^2 < r2 - dy2, columns clipped to 0..w-1.
KF_SIMD_CLONES void coneRow(uint16_t* row, int cx, int w, int reach, int dy2, float q, float v) {
    const int x0 = std::max(0, cx - reach), x1 = std::min(w - 1, cx + reach);
    for (int x = x0; x <= x1; ++x) {
        const int dx = x - cx;
        const float value = (1.0f - float(dx * dx + dy2) * q) * v;
        const uint16_t u = uint16_t(value);
        row[x] = row[x] > u ? row[x] : u;
    }
}

}  // namespace

void MP_MT_NormalizeChalkColor(TaskFuncParams job) {
    const ChalkArgs& a = chalkArgs(job);
    const size_t w = size_t(a.sizex);
    const uint32_t k = uint32_t(a.lighten);
    for (int y = job.y0; y < job.y1; ++y)
        for (size_t x = 0; x < w; ++x) {
            const size_t o = (size_t(y) * w + x) * 3;
            float c[3];
            for (int i = 0; i < 3; ++i)
                c[i] = float(((uint32_t(a.smooth[o + i]) * (16384u - k) + k * 65535u) >> 14) + 1u) * (1.0f / 65535.0f);
            const float n = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
            float m = 0.0f;
            for (float& v : c) {
                v *= 1.0f / n;
                m = std::max(m, v);
            }
            for (int i = 0; i < 3; ++i) a.colour[o + i] = MP_TruncToSample((65535.0f / m) * c[i]);
        }
}

void MP_MT_CalcChalkEdgeTable(TaskFuncParams job) {
    const ChalkArgs& a = chalkArgs(job);
    for (int i = job.y0; i < job.y1; ++i) {
        const float v = std::pow(float(i) * (1.0f / 65535.0f), a.exponent) - 0.2f;
        MP_CurveTable[i] = std::max(0.0f, v) / 0.8f * 65535.0f;
    }
}

void MP_MT_CalcChalkEdgeStrength(TaskFuncParams job) {
    const ChalkArgs& a = chalkArgs(job);
    const int w = a.sizex, h = a.sizey;
    auto sum = [&](int x, int y) {
        const uint16_t* c = a.smooth + (size_t(y) * size_t(w) + size_t(x)) * 3;
        return int(c[0]) + int(c[1]) + int(c[2]);
    };
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = 0; x < w; ++x) {
            const int s = sum(x, y);
            int e = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (dx == 0 && dy == 0) continue;
                    e += std::abs(s - sum(std::clamp(x + dx, 0, w - 1), std::clamp(y + dy, 0, h - 1)));
                }
            a.edges[size_t(y) * size_t(w) + size_t(x)] = MP_TruncToSample(MP_CurveTable[(e >> 3) / 3]);
        }
}

// Cones of the job's rows. Targets inside the band are raised in D
// directly; targets above or below go into the job's own halo rows, so no
// two jobs ever write the same memory.
void MP_MT_SplatChalkCones(TaskFuncParams job) {
    const ChalkArgs& a = chalkArgs(job);
    if (job.jobIndex < 0 || job.jobIndex >= a.jobCount) return;
    const int w = a.sizex, h = a.sizey, halo = a.halo;
    uint16_t* above = a.halos + size_t(job.jobIndex) * 2 * size_t(halo) * size_t(w);
    uint16_t* below = above + size_t(halo) * size_t(w);
    const float rmax = a.coneRadius;
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = 0; x < w; ++x) {
            const uint16_t v = a.edges[size_t(y) * size_t(w) + size_t(x)];
            const int r = MP_TruncToRange(float(v) * (1.0f / 65535.0f) * rmax, 0, halo);
            if (r <= 0) continue;
            const float q = 1.0f / float(r * r);
            for (int dy = -r; dy <= r; ++dy) {
                const int ty = y + dy;
                if (ty < 0 || ty >= h) continue;
                const int rest = r * r - dy * dy;
                if (rest <= 0) continue;
                // Largest |dx| with dx^2 < rest.
                int reach = int(std::sqrt(float(rest)));
                while (reach * reach >= rest) --reach;
                while ((reach + 1) * (reach + 1) < rest) ++reach;
                uint16_t* row;
                if (ty < job.y0)
                    row = above + size_t(ty - (job.y0 - halo)) * size_t(w);
                else if (ty >= job.y1)
                    row = below + size_t(ty - job.y1) * size_t(w);
                else
                    row = a.chalk + size_t(ty) * size_t(w);
                coneRow(row, x, w, reach, dy * dy, q, float(v));
            }
        }
}

void MP_MT_ApplyChalkTexture(TaskFuncParams job) {
    const ChalkArgs& a = chalkArgs(job);
    const int w = a.sizex, h = a.sizey;
    const float M = float(std::max(w, h));
    const float du = (1.0f / M) * float(a.texWidth) * a.texScale;
    for (int y = job.y0; y < job.y1; ++y) {
        const float v = (float(y) / M - 0.5f) * float(a.texHeight) * a.texScale;
        float u = -0.5f * float(a.texWidth) * a.texScale;
        uint16_t* row = a.chalk + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            const int t = MP_GetPixel8BilinearWrappedGInt(u, v, a.texWidth, a.texHeight, a.texture);
            row[x] = uint16_t((uint32_t(t >> 2) * row[x]) >> 14);
            u += du;
        }
    }
    (void)h;
}

void MP_MT_ComposeChalkColor(TaskFuncParams job) {
    const ChalkArgs& a = chalkArgs(job);
    const size_t w = size_t(a.sizex);
    const float P = a.background;
    for (int y = job.y0; y < job.y1; ++y)
        for (size_t x = 0; x < w; ++x) {
            const size_t p = size_t(y) * w + x;
            const float alpha = float(a.chalk[p]) * (1.0f / 65535.0f);
            for (int c = 0; c < 3; ++c) {
                const float paper = float(a.source[p * 3 + c]) * P + (1.0f - P) * a.paper[c] * 65535.0f;
                a.out[p * 3 + c] = MP_TruncToSample(paper * (1.0f - alpha) + float(a.colour[p * 3 + c]) * alpha);
            }
        }
}

// p[0][0]: chalk; p[1][0]: edge contrast; p[2][0]: stroke scale; p[3][0]:
// colour lightening; p[4][0]: share of the source in the paper; p[5][2..4]:
// paper colour; layer row 6, geometry row 7.
KF_OPERATOR_ENTRY(MP_calcPixelChalkPaint) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    const int w = int(width), h = int(height);
    const int chalkIndex = MP_TruncToRange(slider(params, 0, 0) * 3.0f + 0.05f, 0, 3);
    const int slot = KF_ST_CHALK_FIRST_SLOT + chalkIndex;
    const float s = slider(params, 2, 0);
    const MP_LayerSettings layer = MP_GetLayerSettings(params, KF_ST_CHALK_LAYER_ROW);
    const auto* texture = MP_UI_GetTextureSlotData(slot);
    const int tw = MP_UI_GetTextureSlotWidth(slot), th = MP_UI_GetTextureSlotHeight(slot);
    // The grain is sampled as 8-bit texels; a slot of another depth is no chalk.
    if (!texture || tw <= 0 || th <= 0 || MP_UI_GetTextureSlotBytesPerPixel(slot) != 3) return MP_OUTOFMEMORY;

    const float rmax = std::max(7.0f, 0.02f * float(std::max(w, h))) * ((1.0f - s) * 0.5f + 0.5f);
    const int halo = std::max(1, MP_TruncToRange(rmax, 0, 1 << 20));
    const int jobs = std::max(1, MP_UI_GetThreadCount());
    const size_t pixels = size_t(w) * size_t(h);
    kf::operators::HeapBlock A(pixels * 6 + 2), B(pixels * 6 + 2), C(pixels * 2 + 2), D(pixels * 2 + 2);
    kf::operators::HeapBlock halos(size_t(jobs) * 2 * size_t(halo) * size_t(w) * 2 + 2);
    if (!A || !B || !C || !D || !halos) return MP_OUTOFMEMORY;

    // Smoothing. Buffer A starts as a copy of the source, so that a stage
    // that fails leaves a defined picture to carry on from.
    std::memcpy(A.get(), source, pixels * 6);
    {
        MP_Params local = *params;
        local.p[0][0] = 1.0f;
        kf::style::clearRow(local, 1);
        const float knots[12] = {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f};
        for (int i = 0; i < 12; ++i) local.p[1][i] = knots[i];
        kf::style::layerRow(local, 2, 0.0f, 100.0f);
        kf::style::clearRow(local, 3);
        kf::style::runTableStage("MP_calcPixelDeNoiseMinMax", w, h, source, A.as<uint16_t>(), &local);
    }

    ChalkArgs a;
    a.sizex = w;
    a.sizey = h;
    a.source = source;
    a.smooth = A.as<uint16_t>();
    a.colour = B.as<uint16_t>();
    a.edges = C.as<uint16_t>();
    a.chalk = D.as<uint16_t>();
    a.lighten = MP_TruncToRange(slider(params, 3, 0) * 16384.0f, 0, 16384);
    a.exponent = (1.0f - std::sqrt(slider(params, 1, 0))) * 0.65f + 0.25f;
    a.coneRadius = rmax;
    a.halo = halo;
    a.halos = halos.as<uint16_t>();
    a.jobCount = jobs;
    a.texture = texture;
    a.texWidth = tw;
    a.texHeight = th;
    a.texScale = (s * 20.0f + 2.0f) * ((chalkIndex == 1 || chalkIndex == 2) ? 0.4f : 1.0f);
    a.background = slider(params, 4, 0);
    for (int c = 0; c < 3; ++c) a.paper[c] = slider(params, 5, 2 + c);
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;

    MP_RunBlockPass(MP_MT_NormalizeChalkColor, tmpl, w, h, 0);
    MP_MT_RunTablePass(MP_MT_CalcChalkEdgeTable, tmpl);
    MP_RunBlockPass(MP_MT_CalcChalkEdgeStrength, tmpl, w, h, 0);

    // Cones, merged race-free: each job raises only its own rows of D and
    // its own halo rows; the halos are then folded into D by maximum.
    std::memset(D.get(), 0, pixels * 2);
    std::memset(halos.get(), 0, size_t(jobs) * 2 * size_t(halo) * size_t(w) * 2);
    {
        int start = 0;
        for (int k = 1; k <= jobs; ++k) {
            const int end = std::min(h, int(float(k) / float(jobs) * float(h)));
            if (end > start) {
                tmpl.y0 = start;
                tmpl.y1 = end;
                tmpl.jobIndex = k - 1;
                MP_MT_StartTask(MP_MT_SplatChalkCones, &tmpl);
            }
            start = std::max(start, end);
        }
        MP_MT_WaitAllTasks();
        start = 0;
        uint16_t* d = D.as<uint16_t>();
        for (int k = 1; k <= jobs; ++k) {
            const int end = std::min(h, int(float(k) / float(jobs) * float(h)));
            if (end > start) {
                const uint16_t* above = a.halos + size_t(k - 1) * 2 * size_t(halo) * size_t(w);
                const uint16_t* below = above + size_t(halo) * size_t(w);
                for (int i = 0; i < halo; ++i) {
                    const int ya = start - halo + i, yb = end + i;
                    if (ya >= 0)
                        for (int x = 0; x < w; ++x) {
                            uint16_t& t = d[size_t(ya) * size_t(w) + size_t(x)];
                            t = std::max(t, above[size_t(i) * size_t(w) + size_t(x)]);
                        }
                    if (yb < h)
                        for (int x = 0; x < w; ++x) {
                            uint16_t& t = d[size_t(yb) * size_t(w) + size_t(x)];
                            t = std::max(t, below[size_t(i) * size_t(w) + size_t(x)]);
                        }
                }
            }
            start = std::max(start, end);
        }
        kf::style::reportSlice(0.5f);
    }

    MP_RunBlockPass(MP_MT_ApplyChalkTexture, tmpl, w, h, 0);

    // Stretch to the full range.
    {
        uint16_t* d = D.as<uint16_t>();
        const uint16_t m = pixels ? *std::max_element(d, d + pixels) : 0;
        float scale = float(m) * (1.0f / 65535.0f);
        if (!(scale > 0.0f)) scale = 0.001f;
        const float inv = 1.0f / scale;
        for (size_t i = 0; i < pixels; ++i) d[i] = MP_TruncToSample(float(d[i]) * inv);
    }

    a.out = A.as<uint16_t>();
    MP_RunBlockPass(MP_MT_ComposeChalkColor, tmpl, w, h, 0);

    MP_calcGeometryPrepare(w, h, KF_ST_CHALK_GEOMETRY_ROW, params);
    kf::style::finishComposite(params, w, h, KF_ST_CHALK_GEOMETRY_ROW, layer, MP_MT_FinalComposeRow7b, source,
                               A.as<uint16_t>(), destination, true);
    return MP_SUCCESS;
}
