// Helpers shared by the sharpening operators: the Gaussian of a float plane,
// the sigma rules, the gradation table and the float luminance plane.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "operators/sharpen/sharpen.h"
#include "runtime/dispatcher.h"

namespace {

struct GaussArgs {
    const float* src = nullptr;
    float* dst = nullptr;
    int width = 0;
    int height = 0;
    int radius = 0;
    bool wrap = false;
    const float* w = nullptr;  // 2 radius + 1 normalised taps
};

GaussArgs g_gauss;

inline int wrapIndex(int i, int n) {
    i %= n;
    return i < 0 ? i + n : i;
}

void gaussRows(TaskFuncParams job) {
    const GaussArgs& a = *static_cast<const GaussArgs*>(job.args);
    const int w = a.width, r = a.radius;
    std::vector<float> line(size_t(w) + 2 * size_t(r));
    for (int y = job.y0; y < job.y1; ++y) {
        const float* s = a.src + size_t(y) * size_t(w);
        float* d = a.dst + size_t(y) * size_t(w);
        // Padded copy of the row, so the tap loop has no edge cases.
        for (int i = -r; i < w + r; ++i) {
            const int xi = a.wrap ? wrapIndex(i, w) : std::clamp(i, 0, w - 1);
            line[size_t(i + r)] = s[xi];
        }
        for (int x = 0; x < w; ++x) d[x] = 0.0f;
        for (int k = 0; k <= 2 * r; ++k) {
            const float wk = a.w[k];
            const float* l = line.data() + k;
            for (int x = 0; x < w; ++x) d[x] += wk * l[x];
        }
    }
}

void gaussCols(TaskFuncParams job) {
    const GaussArgs& a = *static_cast<const GaussArgs*>(job.args);
    const int w = a.width, h = a.height, r = a.radius;
    for (int y = job.y0; y < job.y1; ++y) {
        float* d = a.dst + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) d[x] = 0.0f;
        for (int k = -r; k <= r; ++k) {
            const float wk = a.w[k + r];
            const float* s = a.src + size_t(std::clamp(y + k, 0, h - 1)) * size_t(w);
            for (int x = 0; x < w; ++x) d[x] += wk * s[x];
        }
    }
}

}  // namespace

float MP_SharpenHDSigma(float previewScale) {
    const float psf = previewScale > 0.0f ? std::min(previewScale, 1.0f) : 1.0f;
    return 0.5f + 1.0f * psf;
}

int MP_SharpenGaussRadius(float sigma) {
    if (!(sigma > 0.0f)) return 1;
    return std::clamp(int(std::ceil(3.0f * sigma)), 1, 64);
}

void MP_SharpenGaussPlane(const float* src, float* dst, float* tmp, int width, int height, float sigma, bool wrap) {
    if (width <= 0 || height <= 0) return;
    const int r = MP_SharpenGaussRadius(sigma);
    std::vector<float> w(size_t(2 * r + 1));
    float sum = 0.0f;
    const float s2 = std::max(sigma, 0.05f) * std::max(sigma, 0.05f);
    for (int k = -r; k <= r; ++k) sum += w[size_t(k + r)] = std::exp(-float(k * k) / (2.0f * s2));
    for (float& v : w) v /= sum;
    g_gauss = GaussArgs{src, tmp, width, height, r, wrap, w.data()};
    TaskFuncParams tmpl;
    tmpl.args = &g_gauss;
    MP_MT_RunRowBands(gaussRows, tmpl, height);
    g_gauss.src = tmp;
    g_gauss.dst = dst;
    MP_MT_RunRowBands(gaussCols, tmpl, height);
}

// ---------------------------------------------------------------------------
#include "operators/denoise/denoise_small.h"
#include "operators/sharpen/sharpen_internal.h"
#include "runtime/optables.h"

namespace {
struct GradArgs {
    int row = 0;
};
GradArgs g_grad;
void gradationWorker(TaskFuncParams job) {
    const GradArgs& a = *static_cast<const GradArgs*>(job.args);
    MP_DeNoiseFillGradation(job.y0, job.y1, MP_GradationTable, job.params, a.row);
}
}  // namespace

namespace kf_sharpen {
void fillGradation(const MP_Params* params, int row) {
    g_grad.row = row;
    TaskFuncParams tmpl;
    tmpl.params = const_cast<MP_Params*>(params);
    tmpl.args = &g_grad;
    MP_MT_RunTablePass(gradationWorker, tmpl);
}
}  // namespace kf_sharpen

namespace {
struct LumArgs {
    const uint16_t* rgb = nullptr;
    float* lum = nullptr;
    int width = 0;
    float lr = 0.0f, lg = 0.0f, lb = 0.0f;
};
LumArgs g_lum;
void luminanceWorker(TaskFuncParams job) {
    const LumArgs& a = *static_cast<const LumArgs*>(job.args);
    const size_t w = size_t(a.width);
    for (int y = job.y0; y < job.y1; ++y)
        for (size_t x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            a.lum[i] = kf_sharpen::luminance(a.rgb + 3 * i, a.lr, a.lg, a.lb);
        }
}
}  // namespace

namespace kf_sharpen {
void luminancePlane(const uint16_t* rgb, float* lum, int width, int height, float lr, float lg, float lb) {
    g_lum = LumArgs{rgb, lum, width, lr, lg, lb};
    TaskFuncParams tmpl;
    tmpl.args = &g_lum;
    MP_MT_RunRowBands(luminanceWorker, tmpl, height);
}
}  // namespace kf_sharpen
