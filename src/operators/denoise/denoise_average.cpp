// Two 3x3 mean filters that keep edges by different rules.
//
// Average denoise mixes each pixel with its 3x3 box mean; the mean's share
// falls with the neighbours' luminance difference from the pixel, looked up
// in a per-run power table, and a gradation curve over luminance limits the
// effect. Sub average mixes each pixel with the mean of its window by two
// strengths and a luminance term, entirely in integers up to the final mix;
// the post-processing chain runs it in loops with the sub sharpening.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/geometry.h"
#include "core/mp_buffers.h"
#include "core/mp_init.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/optables.h"
#include "core/safe_convert.h"
#include "operators/denoise/denoise_entries.h"
#include "operators/denoise/denoise_shared.h"
#include "operators/denoise/denoise_small.h"
#include "runtime/dispatcher.h"

namespace {

constexpr float kNinthOfSample = 1.6954469e-6f;  // 1 / (9 * 65535) in single precision

struct AverageArgs {
    int width = 0;
    int height = 0;
    float exponent = 0.0f;  // difference exponent p + 0.005 (average) / unused
    float w = 0.0f;         // sub average: first strength
    float v = 0.0f;         // sub average: second strength
    float opacity = 1.0f;
    int blendtype = 0;
    const uint16_t* source = nullptr;
    uint16_t* result = nullptr;
};

// 14-bit luminance with the weights trunc(lum * 16383) of these operators.
struct FixedLum {
    int32_t wr, wg, wb;
    explicit FixedLum(const MP_Params* p)
        : wr(int32_t(p->lumr * 16383.0f)), wg(int32_t(p->lumg * 16383.0f)), wb(int32_t(p->lumb * 16383.0f)) {}
    int32_t operator()(const uint16_t* px) const {
        return (wr * int32_t(px[0]) + wg * int32_t(px[1]) + wb * int32_t(px[2])) >> 14;
    }
};

// Difference power table T in MP_CurveTable: T[i] = (i / 65535)^(p + 0.005),
// T[0] = 0.
void calcDeNoisePowerTable(TaskFuncParams job) {
    const auto& a = *static_cast<const AverageArgs*>(job.args);
    const float f = MP_SAMPLE_TO_FLOAT;
    for (int i = std::max(job.y0, 0); i < std::min(job.y1, 65536); ++i)
        MP_CurveTable[i] = i == 0 ? 0.0f : std::pow(float(i) * f, a.exponent);
}

template <bool Full>
void averageWorker(TaskFuncParams job) {
    const AverageArgs& a = *static_cast<const AverageArgs*>(job.args);
    const MP_Params* params = job.params;
    const int w = a.width;
    const int h = a.height;
    const bool panorama = MP_UI_GetPanoramaMode() != 0;
    const bool geometry = Full && params->geometry_needed != 0;
    const FixedLum fixedLum(params);
    const float lr = params->lumr, lg = params->lumg, lb = params->lumb;
    const float f = MP_SAMPLE_TO_FLOAT;
    const size_t stride = size_t(w) * 3;
    // Integer luminance of the three rows of the window, once per sample.
    MP_DeNoiseWindowRows window(w);
    const uint16_t* const* row = window.row;
    int32_t* const* lumRow = window.lumRow;

    for (int y = job.y0; y < job.y1; ++y) {
        window.load(a.source, y, w, h, fixedLum.wr, fixedLum.wg, fixedLum.wb);
        uint16_t* out = a.result + size_t(y) * stride;
        for (int x = 0; x < w; ++x) {
            const int cx[3] = {MP_DeNoiseEdgeColumn(x - 1, w, panorama), x, MP_DeNoiseEdgeColumn(x + 1, w, panorama)};
            const uint16_t* centre = row[1] + size_t(x) * 3;
            const float c[3] = {float(centre[0]) * f, float(centre[1]) * f, float(centre[2]) * f};
            const float g0 = geometry ? MP_calcGeometryMethodOpacity(x, y, w, h, 3, params) : 1.0f;
            if (Full && !(g0 > 0.0f)) {
                MP_FinalLayerStep(MP_Float3{c[0], c[1], c[2]}, MP_Float3{c[0], c[1], c[2]}, g0, a.blendtype,
                                  a.opacity, out + size_t(x) * 3);
                continue;
            }
            const int L0 = MP_DeNoiseGradationIndex((lr * c[0] + lg * c[1] + lb * c[2]) * 65535.0f);
            float E = 0.0f;
            int32_t S[3] = {0, 0, 0};
            for (int k = 0; k < 3; ++k) {
                for (int j = 0; j < 3; ++j) {
                    const uint16_t* px = row[k] + size_t(cx[j]) * 3;
                    S[0] += px[0];
                    S[1] += px[1];
                    S[2] += px[2];
                    if (k == 1 && j == 1) continue;
                    E += MP_CurveTable[std::min(std::abs(L0 - lumRow[k][cx[j]]), 65535)];
                }
            }
            const float am = E * 0.11111111f;
            const float g = MP_GradationTable[L0];
            float r[3];
            for (int ch = 0; ch < 3; ++ch) {
                const float smooth = float(S[ch]) * ((1.0f - am) * kNinthOfSample) + am * c[ch];
                // (1 - g) c + g smooth, formed so that g = 0 gives c exactly.
                r[ch] = c[ch] + g * (smooth - c[ch]);
            }
            uint16_t* o = out + size_t(x) * 3;
            if constexpr (Full) {
                MP_FinalLayerStep(MP_Float3{c[0], c[1], c[2]}, MP_Float3{r[0], r[1], r[2]}, g0, a.blendtype,
                                  a.opacity, o);
            } else {
                // Scaled back by the inverse of the reading: an unchanged
                // sample is written as it was.
                // (NaN, from an absurd block, gives 0.)
                for (int ch = 0; ch < 3; ++ch) {
                    const float v = r[ch] > 0.0f ? (r[ch] < 1.0f ? r[ch] : 1.0f) : 0.0f;
                    o[ch] = uint16_t(v / MP_SAMPLE_TO_FLOAT);
                }
            }
        }
    }
}

template <bool Geometry>
void subAverageWorker(TaskFuncParams job) {
    const AverageArgs& a = *static_cast<const AverageArgs*>(job.args);
    const MP_Params* params = job.params;
    const int w = a.width;
    const int h = a.height;
    const bool panorama = MP_UI_GetPanoramaMode() != 0;
    const FixedLum fixedLum(params);
    const float f = MP_SAMPLE_TO_FLOAT;
    const float sw = a.w, sv = a.v;
    const int64_t s16 = MP_TruncToInt(sv * 16384.0f);  // saturating: the products below stay in 64 bits
    const size_t stride = size_t(w) * 3;

    for (int y = job.y0; y < job.y1; ++y) {
        // Normal mode: three clamped rows, the columns inside the image.
        // Panorama mode: three wrapped columns, the rows inside the image.
        int rows[3], cols[3];
        int nr = 0, nc = 0;
        if (!panorama) {
            rows[nr++] = std::max(y - 1, 0);
            rows[nr++] = y;
            rows[nr++] = std::min(y + 1, h - 1);
        } else {
            if (y > 0) rows[nr++] = y - 1;
            rows[nr++] = y;
            if (y < h - 1) rows[nr++] = y + 1;
        }
        const uint16_t* rowPtr[3];
        for (int k = 0; k < nr; ++k) rowPtr[k] = a.source + size_t(rows[k]) * stride;
        const uint16_t* centreRow = a.source + size_t(y) * stride;
        uint16_t* out = a.result + size_t(y) * stride;

        for (int x = 0; x < w; ++x) {
            nc = 0;
            if (!panorama) {
                if (x > 0) cols[nc++] = x - 1;
                cols[nc++] = x;
                if (x < w - 1) cols[nc++] = x + 1;
            } else {
                cols[nc++] = MP_DeNoiseWrapIndex(x - 1, w);
                cols[nc++] = x;
                cols[nc++] = MP_DeNoiseWrapIndex(x + 1, w);
            }
            const uint16_t* centre = centreRow + size_t(x) * 3;
            uint16_t* o = out + size_t(x) * 3;
            float m = 1.0f;
            if constexpr (Geometry) {
                m = MP_calcGeometryMethodOpacity(x, y, w, h, 2, params);
                if (!(m > 0.0f)) {
                    o[0] = centre[0];
                    o[1] = centre[1];
                    o[2] = centre[2];
                    continue;
                }
            }
            int32_t S[3] = {0, 0, 0};
            for (int k = 0; k < nr; ++k)
                for (int j = 0; j < nc; ++j) {
                    const uint16_t* px = rowPtr[k] + size_t(cols[j]) * 3;
                    S[0] += px[0];
                    S[1] += px[1];
                    S[2] += px[2];
                }
            const int n = nr * nc;
            const int64_t Lc = fixedLum(centre);
            // The weighted channel sums exceed 32 bits in bright areas (up to
            // 9 * 65535 * 16383), so they are formed in 64 bits.
            const int64_t Lm = (int64_t(fixedLum.wr) * S[0] + int64_t(fixedLum.wg) * S[1] +
                                int64_t(fixedLum.wb) * S[2]) / n >> 14;
            const int64_t D = Lc - ((((16384 - s16) * Lc + s16 * Lm) >> 14) / n);
            const float nf = float(n);
            const float q = float(D < 0 ? -D : D) * (1.0f / nf) * f;
            const float k = sw * sv * (1.0f - q);
            const float keep = 1.0f - sw + ((1.0f - sv) * (1.0f - q) + q) * sw;
            for (int ch = 0; ch < 3; ++ch) {
                const float c = float(centre[ch]);
                float r = float(S[ch]) * (k / nf) + c * keep;
                if constexpr (Geometry) {
                    if (m < 1.0f) r = (1.0f - m) * c + m * r;
                }
                o[ch] = MP_TruncToSample(r);
            }
        }
    }
}

}  // namespace

KF_OPERATOR_ENTRY(MP_calcPixelDeNoiseAverage) {
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    const MP_LayerSettings layer = MP_GetLayerSettings(params, KF_DN_AVERAGE_LAYER_ROW);
    const size_t bytes = size_t(width) * size_t(height) * 3 * sizeof(uint16_t);
    auto* result = static_cast<uint16_t*>(MP_UI_GetBuffer(bytes));
    if (!result) return MP_OUTOFMEMORY;

    MP_calcGeometryPrepare(w, h, KF_DN_AVERAGE_GEOMETRY_ROW, params);

    AverageArgs a{};
    a.width = w;
    a.height = h;
    a.exponent = params->p[0][0] + 0.005f;
    a.opacity = layer.opacity;
    a.blendtype = layer.blendtype;
    a.source = source;
    a.result = result;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_MT_RunTablePass(calcDeNoisePowerTable, tmpl);
    MP_MT_RunTablePass(MP_MT_CalcGradationTable1, tmpl);

    const MP_TaskFunc worker =
        MP_UseFullWorker(params, KF_DN_AVERAGE_LAYER_ROW) ? averageWorker<true> : averageWorker<false>;
    MP_RunBlockPass(worker, tmpl, w, h, 4);
    MP_CopyFrameResult(destination, result, bytes);
    return MP_SUCCESS;
}

KF_OPERATOR_ENTRY(MP_calcPixelSubDeNoiseAverage) {
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    MP_calcGeometryPrepare(w, h, KF_DN_SUBAVERAGE_GEOMETRY_ROW, params);
    const size_t bytes = size_t(width) * size_t(height) * 3 * sizeof(uint16_t);
    auto* result = static_cast<uint16_t*>(MP_UI_GetBuffer(bytes));
    if (!result) return MP_OUTOFMEMORY;

    AverageArgs a{};
    a.width = w;
    a.height = h;
    a.w = params->p[0][0];
    a.v = params->p[1][0];
    a.source = source;
    a.result = result;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    const MP_TaskFunc worker = params->geometry_needed != 0 ? subAverageWorker<true> : subAverageWorker<false>;
    MP_RunBlockPass(worker, tmpl, w, h, 8);
    MP_CopyFrameResult(destination, result, bytes);
    return MP_SUCCESS;
}
