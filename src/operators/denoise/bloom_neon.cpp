// Image bloom: a Gaussian-weighted local mean luminance A, carrying the
// pixel's own chromaticity in proportion to the square root of its
// luminance, tinted by a colour temperature, squared and mixed in by the
// strength and by a gradation over luminance:
//   a_c = (A c / (l0 + 0.001) q + (1 - q) A) (vT - T_c),  q = sqrt(l0)
//   b_c = 1.7 a_c^2 st + (1 - st) c,  r = v b + (1 - v) c.
//
// Neon light: a mask of how closely each pixel's colour direction matches
// the neon colour, blurred into a halo; the image is darkened by a power
// curve and the neon colour is added scaled by the halo.
#include "operators/denoise/bloom_neon.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "core/blur.h"
#include "core/mp_buffers.h"
#include "core/mp_init.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/mp_timing.h"
#include "core/safe_convert.h"
#include "core/statistics.h"
#include "operators/denoise/denoise_shared.h"
#include "operators/denoise/denoise_small.h"
#include "operators/denoise/neighbourhood_walk.h"
#include "runtime/dispatcher.h"
#include "core/geometry.h"
#include "core/mp_params.h"
#include "core/optables.h"

void MP_MT_ImageBloomPixels(TaskFuncParams job);
void MP_MT_ImageBloomPixelsFast(TaskFuncParams job);
void MP_MT_CalcNeonLightPowerTable(TaskFuncParams job);
void MP_MT_CalcNeonLightMask(TaskFuncParams job);
void MP_MT_NeonLightPixels(TaskFuncParams job);
void MP_MT_NeonLightPixelsFast(TaskFuncParams job);

namespace {

constexpr int kLayerRow = KF_DN_BLOOM_LAYER_ROW;
constexpr int kGeometryRow = KF_DN_BLOOM_GEOMETRY_ROW;

// Bloom: value[0..2] temperature colour, value[3] vT.

// Neon light.
struct NeonArgs {
    int width = 0;
    int height = 0;
    float gain = 0.0f;
    float gamma = 1.0f;
    float neon[3] = {};
    float opacity = 1.0f;
    int layerType = 0;
    const uint16_t* source = nullptr;
    uint16_t* dest = nullptr;
    // One value per pixel, 32767 standing for 1. The mask pass writes it, the blur works on it in
    // place and the pixel pass reads it.
    int16_t* mask = nullptr;
};

// Pixel worker of the bloom. Full adds the geometry mask and the layer step; without it the result
// is clamped and stored directly. Both need the luminance plane, the gradation table and the tint
// in a.value to be ready before the pass starts.
template <bool Full>
void bloomWorker(TaskFuncParams job) {
    const MP_WalkArgs& a = *static_cast<const MP_WalkArgs*>(job.args);
    const MP_Params* params = job.params;
    const float st = a.strength;
    const float tr = a.value[0], tg = a.value[1], tb = a.value[2], vT = a.value[3];
    const uint16_t* plane = a.plane;
    MP_WalkForEachPixel(job, a.source, [&](const MP_WalkPixel& px, const int* cols) {
        const int x = px.x, y = px.y;
        const size_t idx = px.idx;
        const uint16_t* sp = px.in;
        uint16_t* out = px.out;
        const MP_Float3 c = MP_WalkPixelFloat(sp);
        float g = 1.0f;
        // The return leaves only the lambda, so just this pixel is skipped. When Full is false the
        // call is never made and g stays 1.
        if (Full && !MP_WalkFullPixelStart(a, params, px, &g)) return;
        const int L0 = plane[idx];
        const float l0 = float(L0) * MP_SAMPLE_TO_FLOAT;
        float sk = 0.0f, sp2 = 0.0f;
        // Sums weight times luminance over the kernel. Neighbours may lie outside the job's block,
        // so the whole plane has to be finished first.
        MP_WalkNeighbourhood(a.walk, cols, x, y, [&](int kx, int ky, size_t n) {
            const float k = MP_WalkWeightRow(ky)[kx];
            sk += k;
            sp2 += k * float(plane[n]);
        });
        // Without any weight the pixel's own luminance serves as the mean, which avoids dividing
        // by 0.
        const float A = sk > 0.0f ? sp2 / sk * MP_SAMPLE_TO_FLOAT : l0;
        // Bright pixels (q near 1) keep their own chromaticity in the glow, dark ones (q near 0)
        // take the grey mean.
        const float q = MP_SqrtTable[L0];
        // The offset keeps the quotient finite for black pixels.
        const float iota = 1.0f / (l0 + 0.001f);
        const float v = MP_GradationTable[L0];
        auto channel = [&](float ch, float t) {
            // A grey pixel of 0.5 in surroundings of mean 0.5 with a neutral tint gives ac of
            // about 0.5. At st = 0.5, b is then 1.7 * 0.25 * 0.5 + 0.25 = 0.46, slightly darker
            // than the source.
            const float ac = (A * ch * iota * q + (1.0f - q) * A) * (vT - t);
            const float b = 1.7f * ac * ac * st + (1.0f - st) * ch;
            return v * b + (1.0f - v) * ch;
        };
        const MP_Float3 r{channel(c.x, tr), channel(c.y, tg), channel(c.z, tb)};
        if (Full) {
            MP_FinalLayerStep(c, r, g, a.layerType, a.opacity, out);
        } else {
            // The squared term can push a channel above 1, so the clamp must come before the
            // conversion to 16 bits, which truncates.
            out[0] = uint16_t(std::clamp(r.x, 0.0f, 1.0f) * 65535.0f);
            out[1] = uint16_t(std::clamp(r.y, 0.0f, 1.0f) * 65535.0f);
            out[2] = uint16_t(std::clamp(r.z, 0.0f, 1.0f) * 65535.0f);
        }
    });
}

// Pixel worker of the neon light: the darkened source from MP_CurveTable plus the neon colour
// scaled by the blurred mask. Full adds the geometry mask and the layer step.
template <bool Full>
void neonWorker(TaskFuncParams job) {
    const NeonArgs& a = *static_cast<const NeonArgs*>(job.args);
    const MP_Params* params = job.params;
    const bool geometry = Full && params && params->geometry_needed != 0;
    for (int y = job.y0; y < job.y1; ++y) {
        for (int x = job.x0; x < job.x1; ++x) {
            const size_t idx = size_t(y) * size_t(a.width) + size_t(x);
            const uint16_t* sp = a.source + idx * 3;
            uint16_t* out = a.dest + idx * 3;
            // Copied before anything is written, because out and sp may be the same pixel when the
            // operator runs in place.
            const uint16_t s0 = sp[0], s1 = sp[1], s2 = sp[2];
            float g = 1.0f;
            if (geometry) {
                g = MP_calcGeometryMethodOpacity(x, y, a.width, a.height, kGeometryRow, params);
                // Pixels outside the geometry keep the source colour, which has to be copied when
                // the destination is a separate image. The negated test treats NaN as outside.
                if (!(g > 0.0f)) {
                    if (out != sp) MP_WalkCopyPixel(sp, out);
                    continue;
                }
            }
            // Scales the mask back to 0..1 and applies the gain: a mask of 16384 with gain 2.5
            // gives about 1.25, so a strong halo can saturate a channel.
            const float u = a.gain * float(a.mask[idx]) / 32767.0f;
            const MP_Float3 r{std::min(1.0f, u * a.neon[0] + MP_CurveTable[s0]),
                              std::min(1.0f, u * a.neon[1] + MP_CurveTable[s1]),
                              std::min(1.0f, u * a.neon[2] + MP_CurveTable[s2])};
            if (Full) {
                const MP_Float3 c0{float(s0) * MP_SAMPLE_TO_FLOAT, float(s1) * MP_SAMPLE_TO_FLOAT,
                                   float(s2) * MP_SAMPLE_TO_FLOAT};
                MP_FinalLayerStep(c0, r, g, a.layerType, a.opacity, out);
            } else {
                MP_FastResultStep(r, out);
            }
        }
    }
}

}  // namespace

// Fills whole rows of the luminance plane and ignores the job's column range, so it belongs in a
// stripe pass. The channel weights are either the same for the whole image or, with a pre-pass
// image, read separately for each pixel from that image's three channels.
void MP_MT_CalcLuminancePlaneFlags(TaskFuncParams job) {
    const auto* a = static_cast<const MP_LuminancePlaneFlagsArgs*>(job.args);
    if (!a || !job.params || !a->source || !a->plane) return;
    const size_t W = size_t(a->width);
    // Both the flag and the image are needed for per-pixel weights; otherwise the 14-bit weights
    // from the parameters apply.
    if (MP_UI_GetPrePassFlags() <= 0 || !a->prepass) {
        int32_t wr, wg, wb;
        MP_LuminanceWeights14(job.params, &wr, &wg, &wb);
        for (int y = job.y0; y < job.y1; ++y) {
            const uint16_t* in = a->source + size_t(y) * W * 3;
            uint16_t* out = a->plane + size_t(y) * W;
            for (size_t x = 0; x < W; ++x, in += 3)
                out[x] = uint16_t((wr * int32_t(in[0]) + wg * int32_t(in[1]) + wb * int32_t(in[2])) >> 14);
        }
        return;
    }
    for (int y = job.y0; y < job.y1; ++y) {
        const uint16_t* in = a->source + size_t(y) * W * 3;
        const uint16_t* pp = a->prepass + size_t(y) * W * 3;
        uint16_t* out = a->plane + size_t(y) * W;
        for (size_t x = 0; x < W; ++x, in += 3, pp += 3) {
            // Weights sum to at most 32767, so the products fit 32 bits.
            const int32_t v = (int32_t(pp[0]) * int32_t(in[0]) + int32_t(pp[1]) * int32_t(in[1]) +
                               int32_t(pp[2]) * int32_t(in[2])) >> 15;
            // Three weights of 10922 on a white pixel give 32766 * 65535 >> 15 = 65531, so white
            // may come out slightly below full scale.
            out[x] = uint16_t(std::clamp(v, 0, 65535));
        }
    }
}

void MP_MT_ImageBloomPixels(TaskFuncParams job) { bloomWorker<true>(job); }
void MP_MT_ImageBloomPixelsFast(TaskFuncParams job) { bloomWorker<false>(job); }

// Runs the bloom in a fixed order: work memory, optional pre-pass image, gradation table,
// luminance plane, tint, then the pixel pass, which reads the results of those steps. The
// destination is written only by the copy at the end.
KF_OPERATOR_ENTRY(MP_calcPixelImageBloom) {
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int W = int(width), H = int(height);
    const MP_WalkRadius rad = MP_WalkRadiusLoopstep(params, 500.0f);
    const float st = params->p[1][0] * 0.5f;
    // Maps the setting to a colour temperature: 0 is 1000 K, 0.35 is 6425 K and 1 is 16500 K.
    const float kelvin = params->p[2][0] * 15500.0f + 1000.0f;

    const size_t pixels = size_t(width) * size_t(height);
    // The workers store three 16-bit samples per pixel, so the result needs at least 6 bytes per
    // pixel even when the output format is smaller. The luminance plane follows it in the same
    // block.
    const size_t resultBytes = pixels * size_t(std::max(bytesPerPixelOut, 6));
    auto* block = static_cast<unsigned char*>(MP_UI_GetBuffer(resultBytes + pixels * 2));
    // The nothrow form turns a failed allocation into MP_OUTOFMEMORY instead of an exception.
    std::unique_ptr<uint16_t[]> copy(new (std::nothrow) uint16_t[pixels * 3]);
    if (!block || !copy) return MP_OUTOFMEMORY;
    auto* result = reinterpret_cast<uint16_t*>(block);
    auto* plane = reinterpret_cast<uint16_t*>(block + resultBytes);

    const bool prepass = MP_UI_GetPrePassFlags() > 0;
    // Has to run before the luminance pass, which reads its weights from this copy.
    if (prepass) MP_calcBlurredBase(params->p[0][0], source, copy.get(), W, H, bytesPerPixelIn, bytesPerPixelOut);

    MP_WalkArgs a{};
    a.strength = st;
    // Wider kernel weights than the denoise walks: 65535 / k^2.
    MP_WalkSetup(&a, params, W, H, rad, kLayerRow, kGeometryRow, source, result, plane, 1.0f);
    TaskFuncParams tmpl = MP_WalkTemplate(&a, params);
    MP_MT_RunTablePass(MP_MT_CalcGradationTable3, tmpl);

    MP_LuminancePlaneFlagsArgs planeFlags{};
    planeFlags.width = W;
    planeFlags.source = source;
    planeFlags.prepass = prepass ? copy.get() : nullptr;
    planeFlags.plane = plane;
    TaskFuncParams planeJob;
    planeJob.params = params;
    planeJob.args = &planeFlags;
    // The pass works on rows only; the neighbourhood sums later read this plane across block
    // borders.
    MP_MT_RunStripePass(MP_MT_CalcLuminancePlaneFlags, planeJob, H);

    float tr = 0.0f, tg = 0.0f, tb = 0.0f;
    MP_UI_KelvinToRGB(kelvin, &tr, &tg, &tb);
    // The template already refers to this record, so the tint still reaches the workers as long as
    // it is set before the block pass.
    a.value[0] = tr;
    a.value[1] = tg;
    a.value[2] = tb;
    // The mean of the tint plus 1, so a neutral tint gives a factor vT - T_c of about 1. A tint of
    // (1, 0.8, 0.6) gives vT = 1.8 and the factors 0.8, 1.0 and 1.2: the strongest tint channel is
    // weakened most.
    a.value[3] = (tr + tg + tb) * 0.33333f + 1.0f;

    const MP_TaskFunc worker =
        MP_UseFullWorker(params, kLayerRow) ? MP_MT_ImageBloomPixels : MP_MT_ImageBloomPixelsFast;
    MP_RunBlockPass(worker, tmpl, W, H, 1);

    MP_CopyFrameResult(destination, result, pixels * size_t(bytesPerPixelOut));
    return MP_SUCCESS;
}

// ---------------------------------------------------------------------------
// Neon light

void MP_MT_CalcNeonLightPowerTable(TaskFuncParams job) {
    // Tabulates the darkening curve once per 16-bit value, so the pixel worker needs no pow. With
    // an exponent of 2, an input of 0.5 becomes 0.25.
    const auto* a = static_cast<const NeonArgs*>(job.args);
    const int first = std::max(job.y0, 0);
    const int end = std::min(job.y1, 65536);
    for (int i = first; i < end; ++i) MP_CurveTable[i] = std::pow(float(i) / 65535.0f, a->gamma);
}

void MP_MT_CalcNeonLightMask(TaskFuncParams job) {
    const NeonArgs& a = *static_cast<const NeonArgs*>(job.args);
    // The offset keeps a black colour from being a zero vector, which has no direction; the pixel
    // below gets the same offset so that the two stay comparable.
    float tv[3] = {a.neon[0] + 0.001f, a.neon[1] + 0.001f, a.neon[2] + 0.001f};
    const MP_Float3 t = MP_normalize3(tv);
    for (int y = job.y0; y < job.y1; ++y) {
        for (int x = job.x0; x < job.x1; ++x) {
            const size_t idx = size_t(y) * size_t(a.width) + size_t(x);
            const uint16_t* sp = a.source + idx * 3;
            float nv[3] = {float(sp[0]) * MP_SAMPLE_TO_FLOAT + 0.001f, float(sp[1]) * MP_SAMPLE_TO_FLOAT + 0.001f,
                           float(sp[2]) * MP_SAMPLE_TO_FLOAT + 0.001f};
            const MP_Float3 n = MP_normalize3(nv);
            // Compares directions, not brightness, by the largest difference in one component.
            const float d = std::max({std::fabs(t.x - n.x), std::fabs(t.y - n.y), std::fabs(t.z - n.z)});
            // Falls from 1 at a perfect match to 0 at a difference of 0.6, and the fourth power
            // narrows the peak: a difference of 0.3 gives 0.5, then 0.0625, stored as 2047.
            const float e = std::max(0.0f, 0.6f - d) / 0.6f;
            const float m = (e * e) * (e * e);
            a.mask[idx] = int16_t(std::min(m, 1.0f) * 32767.0f);
        }
    }
}

void MP_MT_NeonLightPixels(TaskFuncParams job) { neonWorker<true>(job); }
void MP_MT_NeonLightPixelsFast(TaskFuncParams job) { neonWorker<false>(job); }

// Runs the neon light: the power table and the colour mask first, then the blur of the mask, then
// the pixel pass straight into the destination. The mask pass must finish before that last pass,
// since source and destination may be the same image.
KF_OPERATOR_ENTRY(MP_calcPixelNeonLight) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int W = int(width), H = int(height);
    const MP_LayerSettings layer = MP_GetLayerSettings(params, kLayerRow);
    const float gain = params->p[0][0] * 5.0f;
    // The halo radius follows the longer image side: 4000 pixels at a setting of 0.5 give 4000 *
    // 0.075 * 0.48 - 1 = 143. Small images get at least 2.
    const float R = std::max(float(std::max(W, H)) * (params->p[1][0] * 0.1f + 0.025f) * 0.48f - 1.0f, 2.0f);
    // The exponent runs from 1 (no darkening) at 0 through 3.5 at 0.5 to 11 at 1.
    const float gamma = params->p[2][0] * params->p[2][0] * 10.0f + 1.0f;

    const size_t pixels = size_t(width) * size_t(height);
    auto* mask = static_cast<int16_t*>(MP_UI_GetBuffer(pixels * 6));
    if (!mask) return MP_OUTOFMEMORY;

    NeonArgs a{};
    a.width = W;
    a.height = H;
    a.gain = gain;
    a.gamma = gamma;
    a.neon[0] = params->p[3][2];
    a.neon[1] = params->p[3][3];
    a.neon[2] = params->p[3][4];
    a.opacity = layer.opacity;
    a.layerType = layer.blendtype;
    a.source = source;
    a.dest = destination;
    a.mask = mask;

    // The full worker asks for the geometry opacity of each pixel, so the row has to be prepared
    // before the pixel pass.
    MP_calcGeometryPrepare(W, H, kGeometryRow, params);
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_MT_RunTablePass(MP_MT_CalcNeonLightPowerTable, tmpl);
    MP_RunBlockPass(MP_MT_CalcNeonLightMask, tmpl, W, H, 0);

    // Two box passes of radius R / 2 each approach a Gaussian halo. A failed
    // blur leaves the mask sharp; the glow is still drawn.
    if (MP_UI_GetPanoramaMode() != 0) {
        // This blur takes its settings from a parameter record, so a zeroed one is built for it
        // and the caller's parameters stay unchanged.
        auto blurParams = std::make_unique<MP_Params>();
        std::memset(blurParams.get(), 0, sizeof(MP_Params));
        blurParams->p[0][0] = R;
        blurParams->p[1][0] = 2.0f;
        MP_BoxBlurGrey16Wrap(W, H, mask, mask, 0, 2, blurParams.get());
    } else {
        MP_MT_BoxBlurSignedGrey16(MP_TruncToInt(R), 2, W, H, mask, mask, 0, 2);
    }

    // Without the full worker neither geometry nor layer settings are applied, so this choice must
    // agree with what the layer row asks for.
    const MP_TaskFunc worker = MP_UseFullWorker(params, kLayerRow) ? MP_MT_NeonLightPixels : MP_MT_NeonLightPixelsFast;
    MP_RunBlockPass(worker, tmpl, W, H, 8);
    return MP_SUCCESS;
}
