
// ---------------------------------------------------------------------------
// Gradation curves: natural cubic spline through six points with the outer
// knots fixed at -0.01 and 1.01. The host writes the coefficients into the
// parameter block (xp, a, b, c, d; index 0 unused), so a kernel needs only an
// interval search and one cubic per pixel.
// ---------------------------------------------------------------------------

float MP_cubicSplineFromCoefficients(float x, STRUCTTYPE struct Params* params)
{
    int idx = 1;
    for (int i = 2; i <= 6; i++) {
        if (x >= params->xp[i]) idx = i;
    }
    float t = x - params->xp[idx];
    float v = ((params->d[idx] * t + params->c[idx]) * t + params->b[idx]) * t + params->a[idx];
    return clamp(v, 0.0f, 1.0f);
}

#ifndef USE_SPLINE_FROM_COEFFICIENT
// Solves the spline per call; only used when the coefficients are not
// precomputed on the host. Always clamped, no shortcut for flat curves.
float MP_cubicSpline(float x, float x1, float x2, float x3, float x4, float x5, float x6,
                     float y1, float y2, float y3, float y4, float y5, float y6)
{
    float xs[7], a[7], b[7], c[7], d[7], h[7], alpha[7], l[7], mu[7], z[7];
    xs[1] = -0.01f; xs[2] = x2; xs[3] = x3; xs[4] = x4; xs[5] = x5; xs[6] = 1.01f;
    a[1] = y1; a[2] = y2; a[3] = y3; a[4] = y4; a[5] = y5; a[6] = y6;
    for (int k = 1; k <= 5; k++) h[k] = xs[k + 1] - xs[k];
    for (int k = 2; k <= 5; k++) {
        float hk = (h[k] == 0.0f) ? 0.001f : h[k];
        float hkm = (h[k - 1] == 0.0f) ? 0.001f : h[k - 1];
        alpha[k] = 3.0f * (a[k + 1] * h[k - 1] - a[k] * (xs[k + 1] - xs[k - 1]) + a[k - 1] * h[k]) / (hk * hkm);
    }
    l[1] = 1.0f; mu[1] = 0.0f; z[1] = 0.0f;
    for (int k = 2; k <= 5; k++) {
        l[k] = 2.0f * (xs[k + 1] - xs[k - 1]) - h[k - 1] * mu[k - 1];
        if (l[k] == 0.0f) l[k] = 0.001f;
        mu[k] = h[k] / l[k];
        z[k] = (alpha[k] - h[k - 1] * z[k - 1]) / l[k];
    }
    c[6] = 0.0f; b[6] = 0.0f; d[6] = 0.0f;
    for (int k = 5; k >= 1; k--) {
        c[k] = z[k] - mu[k] * c[k + 1];
        if (h[k] == 0.0f) h[k] = 0.001f;
        b[k] = (a[k + 1] - a[k]) / h[k] - h[k] * (c[k + 1] + 2.0f * c[k]) / 3.0f;
        d[k] = (c[k + 1] - c[k]) / (3.0f * h[k]);
    }
    int idx = 1;
    for (int i = 2; i <= 6; i++) {
        if (x >= xs[i]) idx = i;
    }
    float t = x - xs[idx];
    float v = ((d[idx] * t + c[idx]) * t + b[idx]) * t + a[idx];
    return clamp(v, 0.0f, 1.0f);
}
#endif
