// The variation view of the stencil painter: the root mean square of each
// pixel's differences to its eight neighbours on a smoothed grey image,
// through a tone curve, blended over the picture, and then stretched to the
// full range by the automatic black and white point.
//
// The grey image, its two box blurs (radius 3, horizontal then vertical,
// edges repeated), the neighbour sums and the blend run as one streaming
// pass per row band: each band keeps only the few rows of every stage its
// next output row needs (some hundred kilobytes that stay in the cache)
// instead of writing and re-reading full-size planes. The same pass finds
// the darkest and brightest luminance of the blended rows, so the picture is
// read and written twice in all (the map, then the levels). The integer
// blur sums are exact, and the float work is done with the same operations
// in the same order as the pixel-by-pixel form, so the map is the same bit
// for bit as the plane-by-plane computation.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/scratch_pool.h"
#include "core/simd_dispatch.h"
#include "core/statistics.h"
#include "operators/color/color_entries.h"
#include "operators/stencil/stencil_core.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

int MP_StencilVariationWeight(float intensity) {
    if (!std::isfinite(intensity)) intensity = 0.5f;
    return int(256.0f * (0.96f + 0.04f * std::clamp(intensity, 0.0f, 1.0f)));
}

namespace {

// The smoothing: two boxes of radius 3 (a total radius of 6 in two
// iterations, as the core's box blur splits it), each box held to width - 1
// like the blur holds it.
constexpr int kBoxRadius = 3;
// Ring sizes: a box needs 2r + 1 rows of the stage before it, the neighbour
// sums three smoothed rows; one spare row keeps the ring index a mask.
constexpr int kRing = 8;
constexpr int kSmoothRing = 4;
// Grey rows a band needs beyond its own rows, on either side: one for the
// neighbours, r for each vertical box.
constexpr int kHalo = 2 * kBoxRadius + 1;

// The blur's rounding of a box sum: (f * (S >> 8)) >> 8 with f = 65536 / n.
// The sums of the non-negative grey values stay far inside 32 bits.
inline int16_t boxValue(int32_t s, int32_t f) { return int16_t((f * (s >> 8)) >> 8); }

// grey = (red + 2 green + blue) >> 3, values 0..32767.
KF_SIMD_CLONES void greyRow(const uint16_t* __restrict p, int16_t* __restrict grey, int w) {
    for (int x = 0; x < w; ++x) grey[x] = int16_t((int(p[3 * x]) + 2 * int(p[3 * x + 1]) + int(p[3 * x + 2])) >> 3);
}

// Horizontal box of radius 3 over the columns whose whole box lies in the row.
KF_SIMD_CLONES void boxRowInterior3(const int16_t* __restrict in, int16_t* __restrict out, int x0, int x1,
                                    int32_t f) {
    for (int x = x0; x < x1; ++x) {
        const int32_t s = int32_t(in[x - 3]) + int32_t(in[x - 2]) + int32_t(in[x - 1]) + int32_t(in[x]) +
                          int32_t(in[x + 1]) + int32_t(in[x + 2]) + int32_t(in[x + 3]);
        out[x] = boxValue(s, f);
    }
}

// Horizontal box of radius r, edges repeated.
void boxRow(const int16_t* in, int16_t* out, int w, int r, int32_t f) {
    auto clamped = [&](int x) {
        int32_t s = 0;
        for (int k = -r; k <= r; ++k) s += in[std::clamp(x + k, 0, w - 1)];
        out[x] = boxValue(s, f);
    };
    if (r != 3 || w < 2 * r + 1) {
        for (int x = 0; x < w; ++x) clamped(x);
        return;
    }
    for (int x = 0; x < r; ++x) clamped(x);
    boxRowInterior3(in, out, r, w - r, f);
    for (int x = w - r; x < w; ++x) clamped(x);
}

// Vertical box of seven rows (the rows already clamped to the image).
KF_SIMD_CLONES void boxColumns7(const int16_t* __restrict r0, const int16_t* __restrict r1,
                                const int16_t* __restrict r2, const int16_t* __restrict r3,
                                const int16_t* __restrict r4, const int16_t* __restrict r5,
                                const int16_t* __restrict r6, int16_t* __restrict out, int w, int32_t f) {
    for (int x = 0; x < w; ++x) {
        const int32_t s = int32_t(r0[x]) + int32_t(r1[x]) + int32_t(r2[x]) + int32_t(r3[x]) + int32_t(r4[x]) +
                          int32_t(r5[x]) + int32_t(r6[x]);
        out[x] = boxValue(s, f);
    }
}

// Vertical box of radius r: rows[k] is the row y - r + k, clamped.
void boxColumns(const int16_t* const* rows, int16_t* out, int w, int r, int32_t f) {
    if (r == 3) {
        boxColumns7(rows[0], rows[1], rows[2], rows[3], rows[4], rows[5], rows[6], out, w, f);
        return;
    }
    for (int x = 0; x < w; ++x) {
        int32_t s = 0;
        for (int k = 0; k <= 2 * r; ++k) s += rows[k][x];
        out[x] = boxValue(s, f);
    }
}

// The sum of the eight squared differences to the neighbours, each scaled by
// k: rows above, at and below x, in the order the border pixels use too.
inline float neighbourSum(const int16_t* const rows[3], const int cols[3], int x, float k) {
    const float g = float(rows[1][x]);
    float s = 0.0f;
    for (int r = 0; r < 3; ++r)
        for (int q = 0; q < 3; ++q) {
            if (r == 1 && q == 1) continue;
            const float d = g - float(rows[r][cols[q]]);
            s += d * d * k;
        }
    return s;
}

inline int curveIndex(float s) { return int(std::min(65535.0f * std::sqrt(s), 65535.0f)); }

// The neighbour sums of the pixels x0..x1-1 of a row whose left and right
// neighbours all lie inside the row.
KF_SIMD_CLONES void interiorSums(const int16_t* __restrict up, const int16_t* __restrict mid,
                                 const int16_t* __restrict down, int x0, int x1, float k, float* __restrict sum) {
    for (int x = x0; x < x1; ++x) {
        const float g = float(mid[x]);
        float s = 0.0f;
        float d = g - float(up[x - 1]);
        s += d * d * k;
        d = g - float(up[x]);
        s += d * d * k;
        d = g - float(up[x + 1]);
        s += d * d * k;
        d = g - float(mid[x - 1]);
        s += d * d * k;
        d = g - float(mid[x + 1]);
        s += d * d * k;
        d = g - float(down[x - 1]);
        s += d * d * k;
        d = g - float(down[x]);
        s += d * d * k;
        d = g - float(down[x + 1]);
        s += d * d * k;
        sum[x] = s;
    }
}

// curveIndex over x0..x1-1, four at a time where the processor has them
// (the compiler keeps a library square root scalar for its error number).
void sumsToIndices(const float* sum, int x0, int x1, int32_t* index) {
    int x = x0;
#if defined(__SSE2__)
    const __m128 top = _mm_set1_ps(65535.0f);
    for (; x + 4 <= x1; x += 4) {
        const __m128 v = _mm_mul_ps(top, _mm_sqrt_ps(_mm_loadu_ps(sum + x)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(index + x), _mm_cvttps_epi32(_mm_min_ps(v, top)));
    }
#endif
    for (; x < x1; ++x) index[x] = curveIndex(sum[x]);
}

// Each channel of the picture row becomes (c (256 - b) + v b) >> 8 with the
// map value v = trunc(T[index]).
KF_SIMD_CLONES void blendRow(const int32_t* __restrict index, const float* __restrict curve, uint16_t* __restrict p,
                             int w, int b) {
    for (int x = 0; x < w; ++x) {
        const int v = int(curve[index[x]]);
        for (int ch = 0; ch < 3; ++ch) p[3 * x + ch] = uint16_t((int(p[3 * x + ch]) * (256 - b) + v * b) >> 8);
    }
}

// Rows 0..count-1 of `stride` int16 values each, in one block.
struct Rows {
    int16_t* base = nullptr;
    size_t stride = 0;
    int16_t* operator[](int i) const { return base + size_t(i) * stride; }
};

// One row band's working rows: the grey rows of its neighbours (read before
// any band writes, because source and destination may be one buffer), the
// rings of the stages, and the line buffers of the map.
struct BandScratch {
    Rows haloAbove, haloBelow;  // grey of rows y0 - kHalo .. y0 - 1 and y1 .. y1 + kHalo - 1
    Rows grey1, box1, box2, smooth;
    int16_t* grey = nullptr;   // a grey row
    int16_t* column = nullptr; // a row after the first vertical box
    float* sum = nullptr;
    int32_t* index = nullptr;

    static size_t bytes(size_t W) {
        const size_t rows = 2 * kHalo + 2 * kRing + kSmoothRing + 2;
        return rows * W * sizeof(int16_t) + W * (sizeof(float) + sizeof(int32_t)) + 64;
    }
    void carve(char* p, size_t W) {
        auto take = [&](int rows) {
            Rows r{reinterpret_cast<int16_t*>(p), W};
            p += size_t(rows) * W * sizeof(int16_t);
            return r;
        };
        haloAbove = take(kHalo);
        haloBelow = take(kHalo);
        grey1 = take(kRing);
        box1 = take(kRing);
        smooth = take(kSmoothRing);
        grey = take(1).base;
        column = take(1).base;
        p = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(p) + 15) & ~uintptr_t(15));
        sum = reinterpret_cast<float*>(p);
        index = reinterpret_cast<int32_t*>(p + W * sizeof(float));
    }
};

struct Job {
    const uint16_t* source = nullptr;
    uint16_t* destination = nullptr;
    int width = 0, height = 0;
    int r = 0;      // box radius
    int32_t f = 0;  // box scale 65536 / (2r + 1)
    int b = 0;      // share of the map in the blend, of 256
    float k = 0.0f;
    const float* curve = nullptr;
};

// The smoothed rows of one band, produced in row order: each stage computes
// its next row when the stage after it needs one.
class BandStream {
public:
    BandStream(const Job& job, BandScratch& s, int y0, int y1) : m_job(job), m_s(s), m_y0(y0), m_y1(y1) {
        const int h = job.height;
        m_smoothNext = std::max(y0 - 1, 0);
        m_box1Next = std::max(m_smoothNext - job.r, 0);
        m_grey1Next = std::max(m_box1Next - job.r, 0);
        (void)h;
    }

    // The smoothed row y (0 <= y < height); rows are asked for in order, and
    // a row stays available until four rows after it were produced.
    const int16_t* smooth(int y) {
        while (m_smoothNext <= y) produceSmooth();
        return m_s.smooth[y & (kSmoothRing - 1)];
    }

private:
    int clampRow(int y) const { return std::clamp(y, 0, m_job.height - 1); }

    const int16_t* greyOf(int y) {
        if (y < m_y0) return m_s.haloAbove[y - (m_y0 - kHalo)];
        if (y >= m_y1) return m_s.haloBelow[y - m_y1];
        greyRow(m_job.source + size_t(y) * size_t(m_job.width) * 3, m_s.grey, m_job.width);
        return m_s.grey;
    }
    // Grey row after the first horizontal box.
    void produceGrey1() {
        const int y = m_grey1Next++;
        boxRow(greyOf(y), m_s.grey1[y & (kRing - 1)], m_job.width, m_job.r, m_job.f);
    }
    // First vertical box, then the second horizontal one.
    void produceBox1() {
        const int y = m_box1Next++;
        const int need = std::min(y + m_job.r, m_job.height - 1);
        while (m_grey1Next <= need) produceGrey1();
        const int16_t* rows[2 * kBoxRadius + 1];
        for (int k = 0; k <= 2 * m_job.r; ++k) rows[k] = m_s.grey1[clampRow(y - m_job.r + k) & (kRing - 1)];
        boxColumns(rows, m_s.column, m_job.width, m_job.r, m_job.f);
        boxRow(m_s.column, m_s.box1[y & (kRing - 1)], m_job.width, m_job.r, m_job.f);
    }
    // Second vertical box.
    void produceSmooth() {
        const int y = m_smoothNext++;
        const int need = std::min(y + m_job.r, m_job.height - 1);
        while (m_box1Next <= need) produceBox1();
        const int16_t* rows[2 * kBoxRadius + 1];
        for (int k = 0; k <= 2 * m_job.r; ++k) rows[k] = m_s.box1[clampRow(y - m_job.r + k) & (kRing - 1)];
        boxColumns(rows, m_s.smooth[y & (kSmoothRing - 1)], m_job.width, m_job.r, m_job.f);
    }

    const Job& m_job;
    BandScratch& m_s;
    const int m_y0, m_y1;
    int m_smoothNext = 0, m_box1Next = 0, m_grey1Next = 0;
};

// The map of rows y0..y1-1 blended into the destination; lo / hi receive the
// darkest and brightest luminance of these rows.
void mapBand(const Job& job, BandScratch& s, int y0, int y1, float& lo, float& hi) {
    const int width = job.width, height = job.height;
    const size_t W = size_t(width);
    BandStream stream(job, s, y0, y1);
    const int xi0 = std::min(1, width), xi1 = std::max(width - 1, xi0);
    const int b = job.b;
    for (int y = y0; y < y1; ++y) {
        // Ask for the row below first: producing it may reuse the ring slot
        // of a row that is no longer needed, never one of these three.
        const int16_t* down = stream.smooth(std::min(y + 1, height - 1));
        const int16_t* rows[3] = {stream.smooth(std::max(y - 1, 0)), stream.smooth(y), down};
        for (int x : {0, width - 1}) {  // the border columns
            const int cols[3] = {std::max(x - 1, 0), x, std::min(x + 1, width - 1)};
            s.index[size_t(x)] = curveIndex(neighbourSum(rows, cols, x, job.k));
        }
        interiorSums(rows[0], rows[1], rows[2], xi0, xi1, job.k, s.sum);
        sumsToIndices(s.sum, xi0, xi1, s.index);
        uint16_t* const row = job.destination + size_t(y) * W * 3;
        blendRow(s.index, job.curve, row, width, b);
        // Row by row while the row is in the cache; the conversion to float
        // keeps the order, so the least of the rows' minima is the minimum.
        float rowLo = 0.0f, rowHi = 0.0f;
        MP_UI_GetMinMaxLuminance(float(width), 1.0f, row, &rowLo, &rowHi);
        lo = std::min(lo, rowLo);
        hi = std::max(hi, rowHi);
    }
}

}  // namespace

void MP_StencilVariation(float intensity, int width, int height, const uint16_t* source, uint16_t* destination) {
    if (!source || !destination || width <= 0 || height <= 0) return;
    if (!std::isfinite(intensity)) intensity = 0.5f;
    intensity = std::clamp(intensity, 0.0f, 1.0f);
    const size_t W = size_t(width);

    // The row bands, fixed for both passes below: each band keeps its
    // scratch from the first pass to the second.
    const int n = std::max(1, MP_UI_GetThreadCount());
    std::vector<int> starts, ends;
    for (int i = 1; i <= n; ++i) {
        const int y0 = int((long long)(i - 1) * height / n), y1 = int((long long)i * height / n);
        if (y1 > y0) {
            starts.push_back(y0);
            ends.push_back(y1);
        }
    }
    // The tone curve is the call's own: the shared curve table may be in use
    // by a run on another thread. Each band asks the pool for its own small
    // block: one request of the bands together could reach the size at which
    // the pool gives up its large idle blocks (such as the source search's).
    const kf::core::PooledBlock curveBlock = kf::core::acquirePooled(65536 * sizeof(float));
    if (!curveBlock) return;
    float* const curve = curveBlock.as<float>();
    std::vector<kf::core::PooledBlock> bandBlocks(starts.size());
    std::vector<BandScratch> scratch(starts.size());
    for (size_t i = 0; i < starts.size(); ++i) {
        bandBlocks[i] = kf::core::acquirePooled(BandScratch::bytes(W));
        if (!bandBlocks[i]) return;
        scratch[i].carve(bandBlocks[i].as<char>(), W);
    }
    // Runs fn(band, y0, y1) for every band on the task pool and waits.
    auto forBands = [&](auto&& fn) {
        using F = std::remove_reference_t<decltype(fn)>;
        TaskFuncParams tmpl;
        tmpl.args = &fn;
        for (size_t i = 0; i < starts.size(); ++i) {
            tmpl.jobIndex = int(i);
            tmpl.y0 = starts[i];
            tmpl.y1 = ends[i];
            MP_MT_StartTask([](TaskFuncParams p) { (*static_cast<F*>(p.args))(size_t(p.jobIndex), p.y0, p.y1); },
                            &tmpl);
        }
        MP_MT_WaitAllTasks();
    };

    Job job;
    job.source = source;
    job.destination = destination;
    job.width = width;
    job.height = height;
    job.r = std::min(kBoxRadius, width - 1);
    job.f = 65536 / (2 * job.r + 1);
    job.b = MP_StencilVariationWeight(intensity);
    job.k = 1.0f / (8.0f * 32767.0f * 32767.0f);
    job.curve = curve;

    // First pass: every band keeps the grey of the rows around it that other
    // bands own, and fills its share of the tone curve.
    const float c = 0.8f - 0.5f * intensity;
    forBands([&](size_t band, int y0, int y1) {
        BandScratch& s = scratch[band];
        for (int y = std::max(y0 - kHalo, 0); y < y0; ++y)
            greyRow(source + size_t(y) * W * 3, s.haloAbove[y - (y0 - kHalo)], width);
        for (int y = y1; y < std::min(y1 + kHalo, height); ++y)
            greyRow(source + size_t(y) * W * 3, s.haloBelow[y - y1], width);
        const int i0 = int((long long)y0 * 65536 / height), i1 = int((long long)y1 * 65536 / height);
        for (int i = i0; i < i1; ++i) curve[size_t(i)] = std::pow(float(i) / 65535.0f, 2.0f * c) * 65535.0f;
    });

    // Second pass: the map, blended into the destination, and the range of
    // its luminance.
    std::vector<float> bandLo(starts.size(), 0.0f), bandHi(starts.size(), 0.0f);
    forBands([&](size_t i, int y0, int y1) {
        float lo = INFINITY, hi = -INFINITY;
        mapBand(job, scratch[i], y0, y1, lo, hi);
        bandLo[i] = lo;
        bandHi[i] = hi;
    });

    auto params = std::make_unique<MP_Params>();
    std::memset(params.get(), 0, sizeof(MP_Params));
    params->loopstep = MP_UI_GetLoopstep();
    MP_UI_GetLuminanceWeights(&params->lumr, &params->lumg, &params->lumb);
    params->kernel_exponent = MP_UI_GetKernelExponent();
    params->previewscalingfactor = 1.0f;
    params->lummin = *std::min_element(bandLo.begin(), bandLo.end());
    params->lummax = *std::max_element(bandHi.begin(), bandHi.end());
    params->p[0][0] = 0.0f;
    params->p[0][1] = 100.0f;
    MP_calcPixelautomaticbwpoint(width, height, destination, destination, 6, 6, params.get());
}
