
// ---- colour clouds ----
// Chroma-blotch reduction: the colour differences R-Y and B-Y become their
// luminance-weighted mean over the footprint (rows -R..R with the half-widths
// of lx, sampled on a grid of step max(1, R/4)); luminance is kept. Rows of
// a stripe are whole-image rows y + y_offset; samples outside the image are
// skipped, and no sample lies further than R rows away, so striped runs equal
// whole-image runs. Same taps and formulas as the CPU entry.
#include "operators/sharpen/sharpen_shared.h"
#ifndef CL_DISABLE_PixelColorClouds
__kernel void MP_calcPixelColorClouds(int sizex, int sizey, __global const ushort* source, __global ushort* dest,
                                      __global struct Params* params)
{
#pragma OPENCL FP_CONTRACT OFF
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= sizex || y >= sizey) return;

    const float k = 1.0f / 65535.0f;
    const int H = params->height > 0 ? params->height : sizey;
    const int yi = y + params->y_offset;
    const float psf = params->previewscalingfactor;
    const float ukm = params->unit_kernel_multiplier > 0.0f ? params->unit_kernel_multiplier : 1.0f;
    const float rf = params->p[0][0] * 500.0f * psf;
    const int radius = rf > 0.0f ? (int)fmin(rf, 500.0f) : 0;
    const float rr = (float)radius * ukm;
    const int R = clamp(rr >= 1.0f ? (int)rr : 1, 1, MP_MAX_KERNEL_HEIGHT);
    const int step = max(1, R / 4);
    const int n = R / step;
    const int table = params->lx_max > 0 && params->lx_max <= MP_MAX_KERNEL_HEIGHT;
    const float s = clamp(params->p[1][0], 0.0f, 1.0f);
    const float sigma = 0.04f + 0.16f * s;
    const float invSigma2 = 1.0f / (sigma * sigma);
    const float lr = params->lumr;
    const float lg = params->lumg;
    const float lb = params->lumb;

    const size_t o = ((size_t)y * (size_t)sizex + (size_t)x) * 3;
    const float r0 = (float)source[o] * k;
    const float g0 = (float)source[o + 1] * k;
    const float b0 = (float)source[o + 2] * k;
    const float l0 = lr * r0 + lg * g0 + lb * b0;

    float sw = 0.0f, scr = 0.0f, scb = 0.0f;
    for (int j = -n; j <= n; j++) {
        const int dy = j * step;
        const int yy = yi + dy;
        if (yy < 0 || yy >= H || y + dy < 0 || y + dy >= sizey) continue;
        int hw = R;
        if (table) {
            hw = params->lx[MP_MAX_KERNEL_HEIGHT + dy];
            if (hw <= 0) continue;
        }
        const int m = min(hw, MP_MAX_KERNEL_HEIGHT) / step;
        const size_t rowStart = (size_t)(y + dy) * (size_t)sizex * 3;
        for (int i = -m; i <= m; i++) {
            int xx = x + i * step;
            if (xx < 0 || xx >= sizex) {
                if (!params->panoramamode) continue;
                xx = ((xx % sizex) + sizex) % sizex;
            }
            const size_t q = rowStart + (size_t)xx * 3;
            const float r = (float)source[q] * k;
            const float g = (float)source[q + 1] * k;
            const float b = (float)source[q + 2] * k;
            const float l = lr * r + lg * g + lb * b;
            const float dl = l - l0;
            const float qd = 1.0f + (dl * dl) * invSigma2;
            const float wt = 1.0f / (qd * qd);
            sw += wt;
            scr += wt * (r - l);
            scb += wt * (b - l);
        }
    }
    const int idx = clamp((int)(l0 * 65535.0f), 0, 65535);
    const float a = s * MP_cubicSplineFromCoefficients((float)idx * k, params);
    const float cr0 = r0 - l0;
    const float cb0 = b0 - l0;
    const float cr = sw > 0.0f ? cr0 + a * (scr / sw - cr0) : cr0;
    const float cb = sw > 0.0f ? cb0 + a * (scb / sw - cb0) : cb0;
    const float rn = l0 + cr;
    const float bn = l0 + cb;
    const float gn = lg > 0.001f ? (l0 - lr * rn - lb * bn) / lg : g0;
    float4 res = (float4)(rn, gn, bn, 0.0f);

    const int layertype = (int)params->p[KF_SH_DETAIL_LAYER_ROW][0];
    const float layeropa = params->p[KF_SH_DETAIL_LAYER_ROW][1] * 0.01f;
    if (layertype <= 0 && !(layeropa < 1.0f) && params->geometry_needed == 0) {
        res = clamp(res, 0.0f, 1.0f);
        dest[o] = (ushort)(res.x * 65535.0f + 0.5f);
        dest[o + 1] = (ushort)(res.y * 65535.0f + 0.5f);
        dest[o + 2] = (ushort)(res.z * 65535.0f + 0.5f);
        return;
    }
    const float4 c0 = (float4)(r0, g0, b0, 0.0f);
    res = MP_finishLayerClampGeometry(c0, res, layertype, layeropa, x, y, sizex, sizey, KF_SH_DETAIL_GEOMETRY_ROW,
                                      params);
    MP_storePixel16(dest, o, res);
}
#endif

// ---- colour-space conversion ----
// 3x3 matrix in linear light, p[0][0..8] row-major around 0.5
// (m = identity + 4 (p - 0.5)); samples decoded and re-encoded with the
// working gamma 2.2. Per pixel, no neighbours, no layer or geometry.
#ifndef CL_DISABLE_PixelColorSpaceConversion
__kernel void MP_calcPixelColorSpaceConversion(int sizex, int sizey, __global const ushort* source,
                                               __global ushort* dest, __global struct Params* params)
{
#pragma OPENCL FP_CONTRACT OFF
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= sizex || y >= sizey) return;
    const float gam = KF_COLORSPACE_GAMMA;
    const float k = 1.0f / 65535.0f;
    float m[9];
    int identity = 1;
    for (int i = 0; i < 9; i++) {
        const float v = params->p[0][i];
        m[i] = ((i % 4) == 0 ? 1.0f : 0.0f) + 4.0f * ((isnan(v) ? 0.5f : v) - 0.5f);
        identity = identity && m[i] == ((i % 4) == 0 ? 1.0f : 0.0f);
    }
    const size_t o = ((size_t)y * (size_t)sizex + (size_t)x) * 3;
    if (identity) {
        dest[o] = source[o];
        dest[o + 1] = source[o + 1];
        dest[o + 2] = source[o + 2];
        return;
    }
    const float r = pow((float)source[o] * 1.5259022e-05f, gam);
    const float g = pow((float)source[o + 1] * 1.5259022e-05f, gam);
    const float b = pow((float)source[o + 2] * 1.5259022e-05f, gam);
    const float c[3] = {m[0] * r + m[1] * g + m[2] * b, m[3] * r + m[4] * g + m[5] * b,
                        m[6] * r + m[7] * g + m[8] * b};
    for (int ch = 0; ch < 3; ch++)
        dest[o + ch] = (ushort)(pow(clamp(c[ch], 0.0f, 1.0f), 1.0f / gam) * 65535.0f + 0.5f);
}
#endif
