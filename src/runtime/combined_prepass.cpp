// Combined pre-pass of the image import, per pixel:
//  1. local equalisation over the 3 x 3 neighbourhood (when s >= 0): flat
//     neighbourhoods pull the pixel towards their mean brightness;
//  2. shadow lift of the tones below half luminance (strength d);
//  3. channel gains m - v_c with m = (vR + vG + vB) 0.33333 + 1;
//  4. two colour matrices, one after the other; clamp and truncate.
#include "runtime/combined_prepass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/mp_buffers.h"
#include "core/mp_init.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "runtime/dispatcher.h"
#include "runtime/operator_entries.h"

void MP_MT_CombinedPrePassPixels(TaskFuncParams job);
void MP_MT_CalcCombinedPrePassTable(TaskFuncParams job);

namespace {

struct PrePassArgs {
    int width = 0;
    int height = 0;
    int radius = 1;
    float s = 0.0f;
    float vR = 0.0f, vG = 0.0f, vB = 0.0f;
    float d = 0.0f;
    bool panorama = false;
    const uint16_t* source = nullptr;
    uint16_t* result = nullptr;
};
PrePassArgs g_prepass;

}  // namespace

// The shadow step lifts dark tones without touching the rest:
//  - T is the same for all three channels, so the step adds light rather
//    than scaling the channels: near-black noise is not amplified by a large
//    gain, and the hue of dark pixels is kept (their saturation drops a
//    little, as with a fill light).
//  - For a grey pixel of luminance L the result is L + h (g(L) - L) with
//    g(L) = 2 L (1 - L) and h = (1 - 2L)^2, which is L + L (1 - 2L)^3: black
//    stays black, the lift is at most about 0.105 (near L = 0.125), the slope
//    stays between 0.75 and 2 (monotone, no tone reversal) and it meets the
//    unchanged tones at L = 0.5 with value and slope, so no band appears at
//    the threshold.
//  - d = 0 leaves every channel exactly as it is; d = 1 applies the full lift.
float MP_CombinedPrePassShadowTerm(float ln, float h) { return h * (2.0f * ln * (1.0f - ln)) * 65535.0f; }

void MP_MT_CalcCombinedPrePassTable(TaskFuncParams job) {
    const auto* a = static_cast<const PrePassArgs*>(job.args);
    const float e = a->s + 0.001f;
    const int first = std::max(job.y0, 0);
    const int end = std::min(job.y1, 65536);
    for (int i = first; i < end; ++i) MP_CurveTable[i] = std::pow(float(i) / 65535.0f, e);
}

void MP_MT_CombinedPrePassPixels(TaskFuncParams job) {
    const PrePassArgs& a = *static_cast<const PrePassArgs*>(job.args);
    const MP_Params* params = job.params;
    const float lr = params->lumr, lg = params->lumg, lb = params->lumb;
    const int32_t wR = int32_t(lr * 16383.0f), wG = int32_t(lg * 16383.0f), wB = int32_t(lb * 16383.0f);
    const float* A = params->p[3];
    const float* B = params->p[4];
    const float m = (a.vR + a.vG + a.vB) * 0.33333f + 1.0f;
    const float gR = m - a.vR, gG = m - a.vG, gB = m - a.vB;
    const bool equalise = a.s >= 0.0f;
    const float s2 = a.s * a.s;
    const float contrastGain = (1.0f - s2 * s2) * 10.0f + 1.0f;
    const float l = equalise ? std::pow(a.s, 0.25f) : 0.0f;
    const int W = a.width, H = a.height;
    for (int y = job.y0; y < job.y1; ++y) {
        for (int x = job.x0; x < job.x1; ++x) {
            const uint16_t* sp = a.source + (size_t(y) * size_t(W) + size_t(x)) * 3;
            float R = float(sp[0]), G = float(sp[1]), Bc = float(sp[2]);
            if (equalise) {
                int mx = 0, mn = 65535 * 2, sum = 0, count = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    const int yy = std::clamp(y + dy, 0, H - 1);
                    for (int dx = -1; dx <= 1; ++dx) {
                        int xx = x + dx;
                        if (a.panorama)
                            xx = (xx % W + W) % W;
                        else
                            xx = std::clamp(xx, 0, W - 1);
                        const uint16_t* q = a.source + (size_t(yy) * size_t(W) + size_t(xx)) * 3;
                        const int lum = int((int64_t(wR) * q[0] + int64_t(wG) * q[1] + int64_t(wB) * q[2]) >> 14);
                        mx = std::max(mx, lum);
                        mn = std::min(mn, lum);
                        sum += lum;
                        ++count;
                    }
                }
                if (mx > mn) {
                    const float lc = float(int((lr * R + lg * G + lb * Bc) / 65535.0f * 65535.0f));
                    const float c = std::min(contrastGain * float(mx - mn) / 65535.0f, 1.0f);
                    const float ratio =
                        (float(sum) / float(count) / 65535.0f) / (lc / 65535.0f + 0.001f);
                    const float k = 1.0f - c;
                    R = (1.0f - l) * R + l * (ratio * k * R + (1.0f - k) * R);
                    G = (1.0f - l) * G + l * (ratio * k * G + (1.0f - k) * G);
                    Bc = (1.0f - l) * Bc + l * (ratio * k * Bc + (1.0f - k) * Bc);
                }
            }
            const float ln = (lr * R + lg * G + lb * Bc) / 65535.0f;
            if (ln < 0.5f && a.d != 0.0f) {
                const float t = (0.5f - ln) * 2.0f;
                const float h = t * t;
                const float T = MP_CombinedPrePassShadowTerm(std::max(ln, 0.0f), h);
                const float d = a.d;
                R = (1.0f - d) * R + d * ((1.0f - h) * R + T);
                G = (1.0f - d) * G + d * ((1.0f - h) * G + T);
                Bc = (1.0f - d) * Bc + d * ((1.0f - h) * Bc + T);
            }
            R = R * gR;
            G = G * gG;
            Bc = Bc * gB;
            const float X1 = A[0] * R + A[1] * G + A[2] * Bc;
            const float Y1 = A[3] * R + A[4] * G + A[5] * Bc;
            const float Z1 = A[6] * R + A[7] * G + A[8] * Bc;
            const float R2 = B[0] * X1 + B[1] * Y1 + B[2] * Z1;
            const float G2 = B[3] * X1 + B[4] * Y1 + B[5] * Z1;
            const float B2 = B[6] * X1 + B[7] * Y1 + B[8] * Z1;
            uint16_t* out = a.result + (size_t(y) * size_t(W) + size_t(x)) * 3;
            // NaN (from a matrix of NaN) becomes 0.
            out[0] = uint16_t(R2 > 0.0f ? std::min(R2, 65535.0f) : 0.0f);
            out[1] = uint16_t(G2 > 0.0f ? std::min(G2, 65535.0f) : 0.0f);
            out[2] = uint16_t(B2 > 0.0f ? std::min(B2, 65535.0f) : 0.0f);
        }
    }
}

KF_OPERATOR_ENTRY(MP_calcPixelCombinedPrePass) {
    (void)bytesPerPixelIn;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const size_t bytes = size_t(width) * size_t(height) * size_t(std::max(bytesPerPixelOut, 6));
    auto* result = static_cast<uint16_t*>(MP_UI_GetBuffer(bytes));
    if (!result) return MP_OUTOFMEMORY;

    PrePassArgs& a = g_prepass;
    a.width = int(width);
    a.height = int(height);
    a.radius = 1;
    a.s = params->p[0][0];
    a.d = params->p[1][0];
    a.vR = params->p[2][0];
    a.vG = params->p[2][1];
    a.vB = params->p[2][2];
    a.panorama = MP_UI_GetPanoramaMode() != 0;
    a.source = source;
    a.result = result;

    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    MP_MT_RunTablePass(MP_MT_CalcCombinedPrePassTable, tmpl);
    MP_RunBlockPass(MP_MT_CombinedPrePassPixels, tmpl, int(width), int(height), 0);

    MP_CopyFrameResult(destination, result, size_t(width) * size_t(height) * size_t(bytesPerPixelOut));
    return MP_SUCCESS;
}
