#include "core/splines.h"

#include "core/mp_params.h"
#include "core/mp_taskpool.h"
#include "core/optables.h"

namespace {

// Coefficients of the six-point curve, 1-based: interval k (1..6) starts at
// x[k] and is a[k] + b[k] t + c[k] t^2 + d[k] t^3 with t = x - x[k].
struct Spline {
    float x[7] = {};
    float a[7] = {};
    float b[7] = {};
    float c[7] = {};
    float d[7] = {};
};

// Outer knots sit just outside 0..1 so the user's end points shape the curve
// without pinning it exactly at 0 and 1.
constexpr float kFirstKnot = -0.01f;
constexpr float kLastKnot = 1.01f;
constexpr float kMinSpacing = 0.001f;

Spline solve(float x2, float x3, float x4, float x5, float y1, float y2, float y3, float y4, float y5, float y6) {
    Spline s;
    const float xs[7] = {0.0f, kFirstKnot, x2, x3, x4, x5, kLastKnot};
    const float ys[7] = {0.0f, y1, y2, y3, y4, y5, y6};
    for (int k = 1; k <= 6; ++k) {
        s.x[k] = xs[k];
        s.a[k] = ys[k];
    }
    const float* x = s.x;
    const float* a = s.a;
    float h[7] = {};
    for (int k = 1; k <= 5; ++k) h[k] = x[k + 1] - x[k];

    float alpha[7] = {};
    for (int k = 2; k <= 5; ++k) {
        // Coinciding inner knots would divide by zero here; use the same
        // minimal spacing as the back substitution does.
        const float hk = h[k] == 0.0f ? kMinSpacing : h[k];
        const float hkm = h[k - 1] == 0.0f ? kMinSpacing : h[k - 1];
        alpha[k] = 3.0f * (a[k + 1] * h[k - 1] - a[k] * (x[k + 1] - x[k - 1]) + a[k - 1] * h[k]) / (hk * hkm);
    }

    float l[7] = {}, mu[7] = {}, z[7] = {};
    l[1] = 1.0f;
    for (int k = 2; k <= 5; ++k) {
        l[k] = 2.0f * (x[k + 1] - x[k - 1]) - h[k - 1] * mu[k - 1];
        if (l[k] == 0.0f) l[k] = kMinSpacing;
        mu[k] = h[k] / l[k];
        z[k] = (alpha[k] - h[k - 1] * z[k - 1]) / l[k];
    }

    s.c[6] = 0.0f;
    for (int k = 5; k >= 1; --k) {
        s.c[k] = z[k] - mu[k] * s.c[k + 1];
        if (h[k] == 0.0f) h[k] = kMinSpacing;
        s.b[k] = (a[k + 1] - a[k]) / h[k] - h[k] * (s.c[k + 1] + 2.0f * s.c[k]) / 3.0f;
        s.d[k] = (s.c[k + 1] - s.c[k]) / (3.0f * h[k]);
    }
    s.b[6] = 0.0f;
    s.d[6] = 0.0f;
    return s;
}

// NaN (a curve through invalid points) counts as 0.
inline float clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

// One interval search and one cubic; identical to the kernels' evaluation.
inline float evaluate(const float* xp, const float* a, const float* b, const float* c, const float* d, float x) {
    int idx = 1;
    for (int i = 2; i <= 6; ++i)
        if (x >= xp[i]) idx = i;
    const float t = x - xp[idx];
    return ((d[idx] * t + c[idx]) * t + b[idx]) * t + a[idx];
}

inline float evaluate(const Spline& s, float x) { return evaluate(s.x, s.a, s.b, s.c, s.d, x); }

}  // namespace

float MP_cubicSpline(float x, float, float x2, float x3, float x4, float x5, float, float y1, float y2, float y3,
                     float y4, float y5, float y6, int clamp) {
    // A flat curve needs no solving; its value is returned as stored.
    if (y1 == y2 && y2 == y3 && y3 == y4 && y4 == y5 && y5 == y6) return y1;
    const float v = evaluate(solve(x2, x3, x4, x5, y1, y2, y3, y4, y5, y6), x);
    return clamp ? clamp01(v) : v;
}

void MP_calcSplineCoefficients(float, float x2, float x3, float x4, float x5, float, float y1, float y2, float y3,
                               float y4, float y5, float y6, MP_Params* params) {
    if (!params) return;
    const Spline s = solve(x2, x3, x4, x5, y1, y2, y3, y4, y5, y6);
    params->xp[0] = -0.02f;
    params->a[0] = params->b[0] = params->c[0] = params->d[0] = 0.0f;
    for (int k = 1; k <= 6; ++k) {
        params->xp[k] = s.x[k];
        params->a[k] = s.a[k];
        params->b[k] = s.b[k];
        params->c[k] = s.c[k];
        params->d[k] = s.d[k];
    }
}

float MP_cubicSplineFromCoefficients(float x, const MP_Params* params) {
    return clamp01(evaluate(params->xp, params->a, params->b, params->c, params->d, x));
}

void MP_cubicSplineTable(int first, int end, float* table, float, float x2, float x3, float x4, float x5, float,
                         float y1, float y2, float y3, float y4, float y5, float y6) {
    if (!table) return;
    if (first < 0) first = 0;
    if (end > 65536) end = 65536;
    const Spline s = solve(x2, x3, x4, x5, y1, y2, y3, y4, y5, y6);
    const float step = 1.0f / 65535.0f;
    for (int i = first; i < end; ++i) table[i] = clamp01(evaluate(s, float(i) * step));
}

void MP_MT_CalcGradationTable2b(TaskFuncParams job) {
    if (!job.params) return;
    const float* r = job.params->p[2];
    MP_cubicSplineTable(job.y0, job.y1, MP_GradationTable, r[0], r[2], r[4], r[6], r[8], r[10], r[1], r[3], r[5],
                        r[7], r[9], r[11]);
}

void MP_MT_CalcGradationTable2bPass(MP_Params* params) {
    TaskFuncParams tmpl;
    tmpl.params = params;
    MP_MT_RunRowBandsAll(&MP_MT_CalcGradationTable2b, tmpl, 65536);
}
