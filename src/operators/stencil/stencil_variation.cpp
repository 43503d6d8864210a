// The variation view of the stencil painter: the root mean square of each
// pixel's differences to its eight neighbours on a smoothed grey image,
// through a tone curve, blended over the picture, and then stretched to the
// full range by the automatic black and white point.
//
// Every pass runs in row bands on the task pool; the interior of a row is
// worked out in a loop the compiler widens to vectors, with the same float
// operations in the same order as the pixel-by-pixel form.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/blur.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/simd_dispatch.h"
#include "core/statistics.h"
#include "operators/color/color_entries.h"
#include "operators/stencil/stencil_core.h"

int MP_StencilVariationWeight(float intensity) {
    if (!std::isfinite(intensity)) intensity = 0.5f;
    return int(256.0f * (0.96f + 0.04f * std::clamp(intensity, 0.0f, 1.0f)));
}

namespace {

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

}  // namespace

void MP_StencilVariation(float intensity, int width, int height, const uint16_t* source, uint16_t* destination) {
    if (!source || !destination || width <= 0 || height <= 0) return;
    if (!std::isfinite(intensity)) intensity = 0.5f;
    intensity = std::clamp(intensity, 0.0f, 1.0f);
    const size_t n = size_t(width) * size_t(height);
    // Left uninitialised: the row bands that fill the buffers touch their
    // pages first, in parallel. The tone curve is the call's own: the shared
    // curve table may be in use by a run on another thread.
    std::unique_ptr<int16_t[]> grey(new (std::nothrow) int16_t[n]);
    std::unique_ptr<float[]> curve(new (std::nothrow) float[65536]);
    if (!grey || !curve) return;
    const size_t W = size_t(width);
    MP_MT_ForRowBands(0, height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (size_t x = 0; x < W; ++x) {
                const uint16_t* p = source + (size_t(y) * W + x) * 3;
                grey[size_t(y) * W + x] = int16_t((int(p[0]) + 2 * int(p[1]) + int(p[2])) >> 3);
            }
    });
    // Two boxes of radius 3 (a total radius of 6 in two iterations), the
    // multi-threaded twin of the single-threaded blur: the same sums.
    MP_MT_BoxBlurSignedGrey16(6, 2, width, height, grey.get(), grey.get(), 0, 2);

    const float c = 0.8f - 0.5f * intensity;
    MP_MT_ForRowBands(0, 65536, [&](int i0, int i1) {
        for (int i = i0; i < i1; ++i) curve[size_t(i)] = std::pow(float(i) / 65535.0f, 2.0f * c) * 65535.0f;
    });

    const int b = MP_StencilVariationWeight(intensity);
    const float k = 1.0f / (8.0f * 32767.0f * 32767.0f);
    MP_MT_ForRowBands(0, height, [&](int y0, int y1) {
        std::vector<int32_t> index(W);
        std::vector<float> sum(W);
        for (int y = y0; y < y1; ++y) {
            const int16_t* rows[3] = {grey.get() + size_t(std::max(y - 1, 0)) * W, grey.get() + size_t(y) * W,
                                      grey.get() + size_t(std::min(y + 1, height - 1)) * W};
            const int xi0 = std::min(1, width), xi1 = std::max(width - 1, xi0);
            for (int x : {0, width - 1}) {  // the border columns
                const int cols[3] = {std::max(x - 1, 0), x, std::min(x + 1, width - 1)};
                index[size_t(x)] = curveIndex(neighbourSum(rows, cols, x, k));
            }
            interiorSums(rows[0], rows[1], rows[2], xi0, xi1, k, sum.data());
            sumsToIndices(sum.data(), xi0, xi1, index.data());
            uint16_t* p = destination + size_t(y) * W * 3;
            for (size_t x = 0; x < W; ++x, p += 3) {
                const int v = int(curve[size_t(index[x])]);
                for (int ch = 0; ch < 3; ++ch) p[ch] = uint16_t((int(p[ch]) * (256 - b) + v * b) >> 8);
            }
        }
    });
    grey.reset();

    auto params = std::make_unique<MP_Params>();
    std::memset(params.get(), 0, sizeof(MP_Params));
    params->loopstep = MP_UI_GetLoopstep();
    MP_UI_GetLuminanceWeights(&params->lumr, &params->lumg, &params->lumb);
    params->kernel_exponent = MP_UI_GetKernelExponent();
    params->previewscalingfactor = 1.0f;
    MP_UI_GetMinMaxLuminance(float(width), float(height), destination, &params->lummin, &params->lummax);
    params->p[0][0] = 0.0f;
    params->p[0][1] = 100.0f;
    MP_calcPixelautomaticbwpoint(width, height, destination, destination, 6, 6, params.get());
}
