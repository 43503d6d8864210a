// The variation view of the stencil painter: the root mean square of each
// pixel's differences to its eight neighbours on a smoothed grey image,
// through a tone curve, blended over the picture, and then stretched to the
// full range by the automatic black and white point.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "core/blur.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/statistics.h"
#include "operators/color/color_entries.h"
#include "operators/stencil/stencil_core.h"

int MP_StencilVariationWeight(float intensity) {
    if (!std::isfinite(intensity)) intensity = 0.5f;
    return int(256.0f * (0.96f + 0.04f * std::clamp(intensity, 0.0f, 1.0f)));
}

void MP_StencilVariation(float intensity, int width, int height, const uint16_t* source, uint16_t* destination) {
    if (!source || !destination || width <= 0 || height <= 0) return;
    if (!std::isfinite(intensity)) intensity = 0.5f;
    intensity = std::clamp(intensity, 0.0f, 1.0f);
    const size_t n = size_t(width) * size_t(height);
    std::vector<int16_t> grey;
    // The tone curve is the call's own: the shared curve table may be in use
    // by a run on another thread.
    std::vector<float> curve;
    try {
        grey.resize(n);
        curve.resize(65536);
    } catch (const std::bad_alloc&) {
        return;
    }
    const size_t W = size_t(width);
    MP_MT_ForRowBands(0, height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (size_t x = 0; x < W; ++x) {
                const uint16_t* p = source + (size_t(y) * W + x) * 3;
                grey[size_t(y) * W + x] = int16_t((int(p[0]) + 2 * int(p[1]) + int(p[2])) >> 3);
            }
    });
    MP_Params blur;
    std::memset(&blur, 0, sizeof blur);
    blur.p[0][0] = 6.0f;
    blur.p[1][0] = 2.0f;
    MP_BoxBlurGrey16(width, height, grey.data(), grey.data(), 0, 2, &blur);

    const float c = 0.8f - 0.5f * intensity;
    MP_MT_ForRowBands(0, 65536, [&](int i0, int i1) {
        for (int i = i0; i < i1; ++i) curve[size_t(i)] = std::pow(float(i) / 65535.0f, 2.0f * c) * 65535.0f;
    });

    const int b = MP_StencilVariationWeight(intensity);
    const float k = 1.0f / (8.0f * 32767.0f * 32767.0f);
    MP_MT_ForRowBands(0, height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const int16_t* rows[3] = {grey.data() + size_t(std::max(y - 1, 0)) * W, grey.data() + size_t(y) * W,
                                      grey.data() + size_t(std::min(y + 1, height - 1)) * W};
            for (int x = 0; x < width; ++x) {
                const int cols[3] = {std::max(x - 1, 0), x, std::min(x + 1, width - 1)};
                const float g = float(rows[1][x]);
                float s = 0.0f;
                for (int r = 0; r < 3; ++r)
                    for (int q = 0; q < 3; ++q) {
                        if (r == 1 && q == 1) continue;
                        const float d = g - float(rows[r][cols[q]]);
                        s += d * d * k;
                    }
                const float dv = std::min(65535.0f * std::sqrt(s), 65535.0f);
                const int v = int(curve[size_t(int(dv))]);
                uint16_t* p = destination + (size_t(y) * W + size_t(x)) * 3;
                for (int ch = 0; ch < 3; ++ch) p[ch] = uint16_t((int(p[ch]) * (256 - b) + v * b) >> 8);
            }
        }
    });
    grey.clear();
    grey.shrink_to_fit();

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
