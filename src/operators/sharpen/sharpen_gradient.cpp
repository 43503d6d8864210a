// Structure-guided sharpening and softening.
//
// Both operators estimate the local edge direction from the smoothed
// structure tensor of the luminance (integration scale from the radius
// p[0][0] * 50 * psf):
//   GradientHDSharpen: the luminance is deconvolved at the blur the image
//     shows (a Van Cittert series of order 3, as the plain sharpen), and the
//     change is then averaged along the edges (along the isophote, as far
//     as the structure is oriented), so edges get steeper across while
//     nothing is sharpened along them: noise and jaggies along a contour
//     are smoothed instead of raised. p[1] strength, p[2] noise threshold
//     (the change is shrunk where the image is flat up to that many times
//     its measured noise), p[3] artefact suppression (range limit as the
//     kernel sharpen).
//   GradientSoften: averaging along the edge (along the isophote), which
//     smooths jaggies and noise on contours without blurring them; p[1]
//     strength, p[2] edge threshold (only structure above it is softened),
//     p[3] iterations (1..4).
// Gradation row 4, layer row 5, geometry row 6. The luminance change is
// applied to R, G, B as a ratio (hue kept).
#include <algorithm>
#include <cmath>

#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/optables.h"
#include "core/safe_convert.h"
#include "operators/sharpen/sharpen.h"
#include "operators/sharpen/sharpen_internal.h"
#include "operators/sharpen/sharpen_shared.h"

using namespace kf_sharpen;

namespace {

struct GradArgsSharpenGradient {
    int width = 0;
    int height = 0;
    const uint16_t* source = nullptr;
    uint16_t* dest = nullptr;
    float* lum = nullptr;   // source luminance
    float* work = nullptr;  // filtered luminance
    float* next = nullptr;  // soften: next iteration
    float* j11 = nullptr;
    float* j12 = nullptr;
    float* j22 = nullptr;
    float lr = 0, lg = 0, lb = 0;
    float sigma1 = 1.0f;    // 1-D filter scale
    // Sharpen: the deconvolved change, local mean and mean of squares.
    float* detail = nullptr;
    float* mean = nullptr;
    float* meanSq = nullptr;
    float noiseVar = 0.0f;
    float shrinkK = 16.0f;
    float alongShare = 1.0f;  // how far the change is averaged along edges
    float widen = 1.0f;
    int reach = 1;
    float strength = 0.0f;
    float threshold = 0.0f;
    float artefact = 0.0f;
    bool sharpen = true;
    bool wrap = false;
    Output out;
};

// Tensor components from central differences of the pre-smoothed plane in
// `next`.
void tensorWorker(TaskFuncParams job) {
    const GradArgsSharpenGradient& a = *static_cast<const GradArgsSharpenGradient*>(job.args);
    const int w = a.width, h = a.height;
    for (int y = job.y0; y < job.y1; ++y) {
        const float* up = a.next + size_t(std::max(y - 1, 0)) * size_t(w);
        const float* dn = a.next + size_t(std::min(y + 1, h - 1)) * size_t(w);
        const float* row = a.next + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            const float gx = 0.5f * (row[edgeCol(x + 1, w, a.wrap)] - row[edgeCol(x - 1, w, a.wrap)]);
            const float gy = 0.5f * (dn[x] - up[x]);
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            a.j11[i] = gx * gx;
            a.j12[i] = gx * gy;
            a.j22[i] = gy * gy;
        }
    }
}

inline float sample(const float* p, int w, int h, float x, float y, bool wrap) {
    const float fx0 = std::floor(x), fy0 = std::floor(y);
    const float fx = x - fx0, fy = y - fy0;
    const int x0 = int(fx0), y0 = int(fy0);
    const int xa = edgeCol(x0, w, wrap), xb = edgeCol(x0 + 1, w, wrap);
    const int ya = std::clamp(y0, 0, h - 1), yb = std::clamp(y0 + 1, 0, h - 1);
    const float* ra = p + size_t(ya) * size_t(w);
    const float* rb = p + size_t(yb) * size_t(w);
    return (ra[xa] * (1 - fx) + ra[xb] * fx) * (1 - fy) + (rb[xa] * (1 - fx) + rb[xb] * fx) * fy;
}

// Direction (unit gradient) and gradient magnitude from the tensor.
inline void directionSharpenGradient(const GradArgsSharpenGradient& a, size_t i, float& vx, float& vy, float& mag) {
    const float d = a.j11[i] - a.j22[i];
    const float root = std::sqrt(d * d + 4.0f * a.j12[i] * a.j12[i]);
    mag = std::sqrt(std::max(0.0f, 0.5f * (a.j11[i] + a.j22[i] + root)));
    const float ang = 0.5f * std::atan2(2.0f * a.j12[i], d);
    vx = std::cos(ang);
    vy = std::sin(ang);
}

inline float thresholdWeight(float mag, float thr) {
    if (!(thr > 0.0f)) return 1.0f;
    const float e = mag / thr;
    return e * e / (1.0f + e * e);
}

// One filter step: `from` -> `to`, 1-D Gaussian along the gradient
// (sharpen) or the isophote (soften).
void filterWorker(TaskFuncParams job) {
    const GradArgsSharpenGradient& a = *static_cast<const GradArgsSharpenGradient*>(job.args);
    const int w = a.width, h = a.height;
    const float* from = a.work;
    float* to = a.next;
    const int T = std::max(1, int(std::ceil(2.0f * a.sigma1)));
    float wt[64];
    float sw = 0.0f;
    for (int t = -T; t <= T && t + T < 64; ++t) sw += wt[t + T] = std::exp(-float(t * t) / (2.0f * a.sigma1 * a.sigma1));
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            float vx, vy, mag;
            directionSharpenGradient(a, i, vx, vy, mag);
            if (!a.sharpen) {  // along the isophote
                const float t = vx;
                vx = -vy;
                vy = t;
            }
            float acc = 0.0f;
            for (int t = -T; t <= T && t + T < 64; ++t)
                acc += wt[t + T] * sample(from, w, h, float(x) + float(t) * vx, float(y) + float(t) * vy, a.wrap);
            acc /= sw;
            const float wgt = thresholdWeight(mag, a.threshold);
            const float l = from[i];
            if (a.sharpen)
                to[i] = l + a.strength * wgt * (l - acc);
            else
                to[i] = l + std::clamp(a.strength, 0.0f, 1.0f) * wgt * (acc - l);
        }
}

void finalWorker(TaskFuncParams job) {
    const GradArgsSharpenGradient& a = *static_cast<const GradArgsSharpenGradient*>(job.args);
    const int w = a.width, h = a.height;
    const float A = std::clamp(a.artefact, 0.0f, 1.0f);
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = job.x0; x < job.x1; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            const float l0 = a.lum[i];
            float lt = a.work[i];
            if (a.sharpen) {
                float mn, mx;
                range3x3(a.lum, w, h, x, y, a.wrap, mn, mx);
                const float widen = (1.0f - A) * (mx - mn);
                lt = std::clamp(lt, mn - widen, mx + widen);
            }
            const float g = MP_GradationTable[gradIndex(l0)];
            const float lout = l0 + g * (lt - l0);
            const uint16_t* c = a.source + 3 * i;
            float r[3];
            applyLuminance(c, l0, lout, r);
            a.out.write(x, y, c, r[0], r[1], r[2], a.dest + 3 * i);
        }
}

// Sharpen: the change D (work) averaged along the isophote over +-2 sigma1
// in steps of one pixel, as far as the structure is oriented (coherence
// ((l1 - l2) / (l1 + l2))^2 of the tensor), into next.
void alongEdgeWorker(TaskFuncParams job) {
    const GradArgsSharpenGradient& a = *static_cast<const GradArgsSharpenGradient*>(job.args);
    const int w = a.width, h = a.height;
    const int T = std::clamp(int(std::ceil(2.0f * a.sigma1)), 1, 31);
    float wt[63];
    float sw = 0.0f;
    for (int t = -T; t <= T; ++t) sw += wt[t + T] = std::exp(-float(t * t) / (2.0f * a.sigma1 * a.sigma1));
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            const float d = a.j11[i] - a.j22[i];
            const float root = std::sqrt(d * d + 4.0f * a.j12[i] * a.j12[i]);
            const float trace = a.j11[i] + a.j22[i];
            const float c = trace > 1e-12f ? (root / trace) * (root / trace) : 0.0f;
            float vx, vy, mag;
            directionSharpenGradient(a, i, vx, vy, mag);
            const float ix = -vy, iy = vx;  // along the isophote
            float acc = 0.0f;
            for (int t = -T; t <= T; ++t)
                acc += wt[t + T] * sample(a.work, w, h, float(x) + float(t) * ix, float(y) + float(t) * iy, a.wrap);
            a.next[i] = a.work[i] + a.alongShare * c * c * (acc / sw - a.work[i]);
        }
}

void squareWorker(TaskFuncParams job) {
    const GradArgsSharpenGradient& a = *static_cast<const GradArgsSharpenGradient*>(job.args);
    const size_t w = size_t(a.width);
    for (int y = job.y0; y < job.y1; ++y)
        for (size_t i = size_t(y) * w, e = i + w; i < e; ++i) a.meanSq[i] = a.lum[i] * a.lum[i];
}

// Sharpen: l0 + strength f D' held within the local range over the blur's
// reach widened by the artefact share, f = s / (s + k n^2) with s the local
// variance above the noise variance; mixed in by the gradation, added to R,
// G and B.
void sharpenFinalWorker(TaskFuncParams job) {
    const GradArgsSharpenGradient& a = *static_cast<const GradArgsSharpenGradient*>(job.args);
    const int w = a.width, h = a.height, rc = a.reach;
    for (int y = job.y0; y < job.y1; ++y)
        for (int x = job.x0; x < job.x1; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            const float l0 = a.lum[i];
            const float var = a.meanSq[i] - a.mean[i] * a.mean[i];
            const float s = std::max(var - a.noiseVar, 0.0f);
            const float f = a.shrinkK > 0.0f ? s / (s + a.shrinkK * a.noiseVar + 1e-20f) : 1.0f;
            float mn = l0, mx = l0;
            for (int dy = -rc; dy <= rc; ++dy) {
                const float* row = a.lum + size_t(std::clamp(y + dy, 0, h - 1)) * size_t(w);
                for (int dx = -rc; dx <= rc; ++dx) {
                    const float v = row[edgeCol(x + dx, w, a.wrap)];
                    mn = std::min(mn, v);
                    mx = std::max(mx, v);
                }
            }
            const float widen = a.widen * (mx - mn);
            const float lt = std::clamp(l0 + a.strength * f * a.detail[i], mn - widen, mx + widen);
            const float dl = MP_GradationTable[gradIndex(l0)] * (lt - l0);
            const uint16_t* c = a.source + 3 * i;
            a.out.write(x, y, c, float(c[0]) * MP_SAMPLE_TO_FLOAT + dl, float(c[1]) * MP_SAMPLE_TO_FLOAT + dl,
                        float(c[2]) * MP_SAMPLE_TO_FLOAT + dl, a.dest + 3 * i);
        }
}

// Gain of the change at strength 1 (as the plain sharpen).
constexpr float kGradientGain = 1.65f;
// PSF width as a share of the measured blur (as the plain sharpen).
constexpr float kGradientShare = 0.8f;
// Order of the Van Cittert series on a clean and on a noisy image (as the
// plain sharpen).
constexpr int kGradientOrderClean = 6;
constexpr int kGradientOrderNoisy = 4;
// Noise sigma at which the change is averaged along edges by half.
constexpr float kAlongNoise = 0.0015f;

// The sharpen path after the luminance plane: four more planes in `more`.
int runGradientSharpen(GradArgsSharpenGradient& a, TaskFuncParams tmpl, MP_Params* params, float psf, float radius, float* more) {
    const int w = a.width, h = a.height;
    const size_t pixels = size_t(w) * size_t(h);
    // (the first plane is spare; tmp is the work plane of the blurs)
    float* tmp = more + pixels;
    a.mean = more + 2 * pixels;
    a.meanSq = more + 3 * pixels;
    const PlaneMeasures measures = measurePlane(a.lum, w, h, psf, kGradientShare, params->previewscalingfactor);
    const float noise = measures.noise, sigma = measures.sigma;
    a.noiseVar = noise * noise;
    // Averaging along edges is for noise and jaggies: it follows the noise
    // the image shows (half at 0.15 % of the range). A clean image has
    // nothing to average, and averaging its restored texture along the
    // strokes of the texture cost 0.25 dB on a 1-pixel blur.
    a.alongShare = a.noiseVar / (a.noiseVar + kAlongNoise * kAlongNoise);
    // The noise threshold p[2] (0.3 as the presets pass it): 16 noise
    // variances of shrinkage, none at 0.
    a.shrinkK = 16.0f * std::max(params->p[2][0], 0.0f) / 0.3f;
    const float A = std::clamp(params->p[3][0], 0.0f, 1.0f);
    a.widen = ((1.0f - A) / 0.25f) * ((1.0f - A) / 0.25f);
    a.reach = std::clamp(int(std::lround(sigma)), 1, 8);
    a.strength = kGradientGain * params->p[1][0];
    // Tensor: gradients of a lightly smoothed plane, integrated over the radius.
    MP_SharpenGaussPlane(a.lum, a.next, a.j22, w, h, 0.7f, a.wrap);
    MP_MT_RunRowBands(tensorWorker, tmpl, h);
    const float rho = std::clamp(radius / 3.0f, 0.7f, 20.0f);
    for (float* j : {a.j11, a.j12, a.j22}) MP_SharpenGaussPlane(j, j, a.next, w, h, rho, a.wrap);
    vanCittertDetail(a.lum, a.work, w, h, sigma, seriesOrder(noise, kGradientOrderClean, kGradientOrderNoisy), a.wrap);
    MP_MT_RunRowBands(alongEdgeWorker, tmpl, h);
    a.detail = a.next;
    MP_MT_RunRowBands(squareWorker, tmpl, h);
    const float sv = std::max(1.0f, sigma);
    MP_SharpenGaussPlane(a.meanSq, a.meanSq, tmp, w, h, sv, a.wrap);
    MP_SharpenGaussPlane(a.lum, a.mean, tmp, w, h, sv, a.wrap);
    MP_RunBlockPass(sharpenFinalWorker, tmpl, w, h, 8);
    return MP_SUCCESS;
}

int runGradient(unsigned width, unsigned height, const uint16_t* source, uint16_t* dest, MP_Params* params,
                bool sharpen) {
    if (const int rc = checkEntry(width, height, source, dest, params); rc != kRunEntry) return rc;
    const int w = int(width), h = int(height);
    const size_t pixels = size_t(width) * size_t(height);
    HeapBlock planes(pixels * (sharpen ? 40 : 24));
    if (!planes) return MP_OUTOFMEMORY;
    float* base = planes.as<float>();
    const float psf = previewScale(params);
    const float radius = std::max(1.0f, float(MP_TruncToInt(params->p[0][0] * 50.0f * psf)));

    GradArgsSharpenGradient a{};
    a.width = w;
    a.height = h;
    a.source = source;
    a.dest = dest;
    a.lum = base;
    a.work = base + pixels;
    a.next = base + 2 * pixels;
    a.j11 = base + 3 * pixels;
    a.j12 = base + 4 * pixels;
    a.j22 = base + 5 * pixels;
    a.lr = params->lumr;
    a.lg = params->lumg;
    a.lb = params->lumb;
    a.sharpen = sharpen;
    a.wrap = MP_UI_GetPanoramaMode() != 0;
    a.threshold = 0.05f * std::max(params->p[2][0], 0.0f);
    a.artefact = params->p[3][0];
    // 1-D scale: the radius spans about 2 sigma (at least a pixel's blur).
    a.sigma1 = std::clamp(radius * 0.5f, 0.7f, 15.0f);
    a.strength = sharpen ? 2.0f * params->p[1][0] : params->p[1][0];
    const int iterations = sharpen ? 1 : 1 + MP_TruncToRange(params->p[3][0] * 3.0f, 0, 3);
    MP_calcGeometryPrepare(w, h, KF_SH_GRADIENT_GEOMETRY_ROW, params);
    fillGradation(params, KF_SH_GRADIENT_SPLINE_ROW);
    a.out.set(params, w, h, KF_SH_GRADIENT_LAYER_ROW, KF_SH_GRADIENT_GEOMETRY_ROW);

    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    luminancePlane(source, a.lum, w, h, a.lr, a.lg, a.lb);
    if (sharpen) return runGradientSharpen(a, tmpl, params, psf, radius, base + 6 * pixels);
    std::copy(a.lum, a.lum + pixels, a.work);
    // Tensor: gradients of a lightly smoothed plane, integrated over the radius.
    float* tmp = a.j22;  // free until the tensor pass writes it
    MP_SharpenGaussPlane(a.lum, a.next, tmp, w, h, 0.7f, a.wrap);
    MP_MT_RunRowBands(tensorWorker, tmpl, h);
    const float rho = std::clamp(radius / 3.0f, 0.7f, 20.0f);
    for (float* j : {a.j11, a.j12, a.j22}) MP_SharpenGaussPlane(j, j, a.next, w, h, rho, a.wrap);
    for (int it = 0; it < iterations; ++it) {
        MP_MT_RunRowBands(filterWorker, tmpl, h);
        std::swap(a.work, a.next);
    }
    MP_RunBlockPass(finalWorker, tmpl, w, h, 8);
    return MP_SUCCESS;
}

}  // namespace

KF_OPERATOR_ENTRY(MP_calcPixelGradientHDSharpen) {
    return runGradient(width, height, source, destination, params, true);
}

KF_OPERATOR_ENTRY(MP_calcPixelGradientSoften) {
    return runGradient(width, height, source, destination, params, false);
}
