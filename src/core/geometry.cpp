#include "core/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/mp_params.h"
#include "core/heap_block.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/mp_types.h"

namespace {

constexpr int kShapes = MP_MAX_GEOMETRYSETS;
constexpr int kProfileSize = 16384;
// Terms are distances^n in 2^28 fixed point; anything above kInside is
// outside the shape (a distance beyond 1 is stored as 2).
constexpr int32_t kInside = (1 << 28) - 1;
constexpr float kTermScale = 268435456.0f;  // 2^28

using kf::core::HeapBlock;

struct GeometryTables {
    HeapBlock<int32_t> terms[kShapes];  // pairs: [2x] column term of x, [2y+1] row term of y
    int capacity[kShapes] = {};
    float profile[kShapes][kProfileSize] = {};
    // (edge exponent, shape exponent, opacity) the profile was built from;
    // shape exponent 0 never occurs, so the first preparation always builds.
    float cache[kShapes][3] = {};
    HeapBlock<uint8_t> addList;  // 32 shape numbers per row
    HeapBlock<int32_t> addCount;
    HeapBlock<uint8_t> subList;
    HeapBlock<int32_t> subCount;
    int rowCapacity = 0;
};

GeometryTables g_tables;

// Arguments of the preparation passes, on the stack of the preparation and
// handed to the workers through job.args.
struct PrepareArgs {
    int shape = 0;
    int width = 0;
    int height = 0;
    int panorama = 0;
    float xScale = 0.0f;
    float yScale = 0.0f;
    float edgeExp = 0.0f;
    float shapeExp = 0.0f;
    float opacity = 0.0f;
    float centreX = 0.0f;
    float centreY = 0.0f;
    const int32_t* addIdx = nullptr;
    int addAm = 0;
    const int32_t* subIdx = nullptr;
    int subAm = 0;
};

void freeRowTables() {
    g_tables.addList.reset();
    g_tables.addCount.reset();
    g_tables.subList.reset();
    g_tables.subCount.reset();
    g_tables.rowCapacity = 0;
}

inline int32_t term(float d, float n) {
    // A NaN distance (degenerate scale) fails the test and counts as outside.
    if (!(d <= 1.0f)) return int32_t(2) << 28;
    const float t = std::pow(d, n);
    if (!(t <= 1.0f) || !(t >= 0.0f)) return int32_t(2) << 28;
    return static_cast<int32_t>(t * kTermScale);
}

void profileWorker(TaskFuncParams job) {
    const PrepareArgs& a = *static_cast<const PrepareArgs*>(job.args);
    float* p = g_tables.profile[a.shape];
    const float inv = 1.0f / (a.shapeExp * 0.08f + 0.92f);
    for (int k = job.y0; k < job.y1; ++k) {
        const float d = static_cast<float>(k) * (1.0f / 16383.0f);
        p[k] = std::pow(1.0f - std::pow(d, inv), a.edgeExp) * a.opacity;
    }
}

void columnWorkerGeometry(TaskFuncParams job) {
    const PrepareArgs& a = *static_cast<const PrepareArgs*>(job.args);
    int32_t* t = g_tables.terms[a.shape].get();
    const float w = static_cast<float>(a.width);
    for (int x = job.y0; x < job.y1; ++x) {
        const float fx = static_cast<float>(x);
        float d = std::fabs(fx - a.centreX);
        if (a.panorama) {
            // Shapes continue across the left and right edges.
            const float l = std::fabs(fx - w - a.centreX);
            const float r = std::fabs(fx + w - a.centreX);
            if (l < d) d = l;
            if (r < d) d = r;
        }
        t[2 * static_cast<size_t>(x)] = term(d * a.xScale, a.shapeExp);
    }
}

void rowWorkerGeometry(TaskFuncParams job) {
    const PrepareArgs& a = *static_cast<const PrepareArgs*>(job.args);
    int32_t* t = g_tables.terms[a.shape].get();
    for (int y = job.y0; y < job.y1; ++y) {
        const float d = std::fabs(static_cast<float>(y) - a.centreY);
        t[2 * static_cast<size_t>(y) + 1] = term(d * a.yScale, a.shapeExp);
    }
}

void rowListWorker(TaskFuncParams job) {
    const PrepareArgs& a = *static_cast<const PrepareArgs*>(job.args);
    for (int y = job.y0; y < job.y1; ++y) {
        const size_t yy = static_cast<size_t>(y);
        int n = 0;
        for (int k = 0; k < a.addAm; ++k) {
            const int i = a.addIdx[k];
            if (g_tables.terms[i][2 * yy + 1] <= kInside) g_tables.addList[yy * kShapes + n++] = static_cast<uint8_t>(i);
        }
        g_tables.addCount[y] = n;
        n = 0;
        for (int k = 0; k < a.subAm; ++k) {
            const int i = a.subIdx[k];
            if (g_tables.terms[i][2 * yy + 1] <= kInside) g_tables.subList[yy * kShapes + n++] = static_cast<uint8_t>(i);
        }
        g_tables.subCount[y] = n;
    }
}

inline float shapeExponent(float k) {
    const float f = k * 0.999f + 0.001f;
    if (f < 0.5f) return 2.0f * f + 1.0f;
    const float g = (f - 0.5f) * 8.0f;
    return g * g + 2.0f;
}

// Largest profile value of the listed shapes covering column x of row y, or -1.
inline float coverage(const uint8_t* list, int count, size_t x, size_t y) {
    float v = -1.0f;
    for (int k = 0; k < count; ++k) {
        const int i = list[k];
        const int32_t* t = g_tables.terms[i].get();
        int32_t s = t[2 * x];
        if (s > kInside) continue;
        s += t[2 * y + 1];
        if (s > kInside) continue;
        const float p = g_tables.profile[i][s >> 14];
        if (p > v) v = p;
    }
    return v;
}

}  // namespace

int MP_AllocGeometryTables(int width, int height) {
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    const int n = width > height ? width : height;
    for (int i = 0; i < kShapes; ++i) {
        if (g_tables.capacity[i] >= n) continue;
        g_tables.terms[i].reset();
        g_tables.capacity[i] = 0;
        g_tables.terms[i] = kf::core::allocBlock<int32_t>(2 * static_cast<size_t>(n));
        if (!g_tables.terms[i]) {
            MP_FreeGeometryTables();
            return MP_OUTOFMEMORY;
        }
        g_tables.capacity[i] = n;
    }
    if (g_tables.rowCapacity < height) {
        freeRowTables();
        const size_t h = static_cast<size_t>(height);
        g_tables.addList = kf::core::allocBlock<uint8_t>(h * kShapes);
        g_tables.subList = kf::core::allocBlock<uint8_t>(h * kShapes);
        g_tables.addCount = kf::core::allocBlock<int32_t>(h);
        g_tables.subCount = kf::core::allocBlock<int32_t>(h);
        if (!g_tables.addList || !g_tables.subList || !g_tables.addCount || !g_tables.subCount) {
            MP_FreeGeometryTables();
            return MP_OUTOFMEMORY;
        }
        g_tables.rowCapacity = height;
    }
    return MP_SUCCESS;
}

void MP_FreeGeometryTables() {
    for (int i = 0; i < kShapes; ++i) {
        g_tables.terms[i].reset();
        g_tables.capacity[i] = 0;
    }
    freeRowTables();
}

int MP_calcGeometryPrepare(int width, int height, int row, MP_Params* params) {
    if (!params) return MP_ZEROPOINTER;
    params->geometry_needed = 0;
    params->geometry_addam = 0;
    params->geometry_subam = 0;
    if (row < 0 || row >= MP_MAX_PARAMETER || width < 0 || height < 0) return MP_RESULT_INVALID;
    const int status = MP_AllocGeometryTables(width, height);
    if (status != MP_SUCCESS) return status;

    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Every shape's profile (when its exponents or opacity changed), column
    // terms and row terms are worked out in one pass over all threads: a
    // pass per shape and table would wait for the slowest thread some
    // sixty times per preparation, longer than the arithmetic takes.
    PrepareArgs shapeArgs[kShapes];
    bool rebuildProfile[kShapes] = {};
    long long ends[kShapes] = {};  // end of each shape's items in the pass
    long long total = 0;
    int count = 0;
    for (int i = 0; i < kShapes; ++i) {
        float* s = &params->p[row][8 * i];
        if (s[0] == 0.0f) continue;  // NaN is "not 0" and counts
        // A type such as 1.4 reads as the painter reads it (positive); a
        // type the painter reads as none (3, NaN) joins neither list but
        // still counts, so the run keeps its full worker over the whole
        // image as before.
        const int type = MP_GeometryShapeType(s[0]);
        if (type != 0) s[0] = static_cast<float>(type);
        if (type == 1) params->geometry_addidx[params->geometry_addam++] = i;
        else if (type == 2) params->geometry_subidx[params->geometry_subam++] = i;

        s[1] = 1.0f / ((s[1] * 0.999f + 0.001f) * w);
        s[2] = 1.0f / ((s[2] * 0.999f + 0.001f) * h);
        s[3] = (1.0f - s[3]) * 1.999f + 0.001f;
        s[4] = shapeExponent(s[4]);
        s[6] = s[6] * w;
        s[7] = s[7] * h;

        PrepareArgs& a = shapeArgs[count];
        a.shape = i;
        a.width = width;
        a.height = height;
        a.panorama = MP_UI_GetPanoramaMode();
        a.xScale = s[1];
        a.yScale = s[2];
        a.edgeExp = s[3];
        a.shapeExp = s[4];
        a.opacity = s[5];
        a.centreX = s[6];
        a.centreY = s[7];

        // The profile depends only on the exponents and the opacity, so the
        // live preview with unchanged shapes skips rebuilding it. A NaN never
        // compares equal and forces a rebuild.
        float* c = g_tables.cache[i];
        if (!(c[0] == a.edgeExp && c[1] == a.shapeExp && c[2] == a.opacity)) {
            c[0] = a.edgeExp;
            c[1] = a.shapeExp;
            c[2] = a.opacity;
            rebuildProfile[count] = true;
        }
        total += (rebuildProfile[count] ? kProfileSize : 0) + static_cast<long long>(width) + height;
        ends[count] = total;
        ++count;
    }
    // Item k of shape j: its profile entries first, then its columns, then
    // its rows.
    auto runItems = [&](int j, long long i0, long long i1) {
        TaskFuncParams job;
        job.args = &shapeArgs[j];
        const long long first = j > 0 ? ends[j - 1] : 0;
        // The band's share of this shape's items, then of each table in turn.
        long long lo = std::max(i0, first) - first;
        long long hi = std::min(i1, ends[j]) - first;
        auto part = [&](MP_TaskFunc worker, long long size) {
            const long long a0 = std::max<long long>(lo, 0), a1 = std::min(hi, size);
            if (a1 > a0) {
                job.y0 = static_cast<int>(a0);
                job.y1 = static_cast<int>(a1);
                worker(job);
            }
            lo -= size;
            hi -= size;
        };
        if (rebuildProfile[j]) part(profileWorker, kProfileSize);
        part(columnWorkerGeometry, width);
        part(rowWorkerGeometry, height);
    };
    if (total > 0 && total <= 0x7FFFFFFF) {
        MP_MT_ForRowBands(0, static_cast<int>(total), [&](int i0, int i1) {
            for (int j = 0; j < count; ++j)
                if (ends[j] > i0 && (j == 0 ? 0 : ends[j - 1]) < i1) runItems(j, i0, i1);
        });
    } else {
        for (int j = 0; j < count; ++j) {
            TaskFuncParams tmpl;
            tmpl.args = &shapeArgs[j];
            if (rebuildProfile[j]) MP_MT_RunRowBands(profileWorker, tmpl, kProfileSize);
            MP_MT_RunRowBands(columnWorkerGeometry, tmpl, width);
            MP_MT_RunRowBands(rowWorkerGeometry, tmpl, height);
        }
    }

    PrepareArgs a;
    TaskFuncParams tmpl;
    tmpl.args = &a;
    a.addIdx = params->geometry_addidx;
    a.addAm = params->geometry_addam;
    a.subIdx = params->geometry_subidx;
    a.subAm = params->geometry_subam;
    MP_MT_RunRowBands(rowListWorker, tmpl, height);
    if (MP_UI_GetAbort()) {
        // The task pool starts no jobs once the abort flag is set: leave
        // empty row lists and stale profile caches rather than garbage.
        for (int y = 0; y < height; ++y) g_tables.addCount[y] = g_tables.subCount[y] = 0;
        for (int i = 0; i < kShapes; ++i) g_tables.cache[i][1] = 0.0f;
    }
    params->geometry_needed = count;
    return MP_SUCCESS;
}

float MP_calcGeometryMethodOpacity(int x, int y, int /*width*/, int /*height*/, int /*row*/, const MP_Params* params) {
    const size_t xx = static_cast<size_t>(x);
    const size_t yy = static_cast<size_t>(y);
    float a = coverage(g_tables.addList.get() + yy * kShapes, g_tables.addCount[y], xx, yy);
    const float s = coverage(g_tables.subList.get() + yy * kShapes, g_tables.subCount[y], xx, yy);
    // Without additive shapes the whole image starts selected.
    if (a < 0.0f) a = params->geometry_addam > 0 ? 0.0f : 1.0f;
    if (s >= 0.0f) a -= s;
    if (a < MP_GEOMETRY_LOW_CLIPPING) return 0.0f;
    if (a > 1.0f) return 1.0f;
    return a;
}

MP_Float3 MP_calcGeometryMethodBlend(MP_Float3 base, MP_Float3 effect, float t) {
    const float k = 1.0f - t;
    return {k * base.x + t * effect.x, k * base.y + t * effect.y, k * base.z + t * effect.z};
}
