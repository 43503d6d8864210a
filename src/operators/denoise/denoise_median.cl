
// ---- median denoise ----
// Median of the 3x3 neighbourhood per channel, mixed with the pixel by the
// strength and by the gradation of the pixel's luminance. Rows are clamped
// to the image; columns are clamped, or wrap in panorama mode. Without layer
// effect, opacity or geometry the arithmetic runs in sample units exactly as
// on the CPU, so both give the same image.
#include "operators/denoise/denoise_shared.h"
#ifndef CL_DISABLE_PixelDeNoiseMedian
#define MP_MEDIAN_SORT(a, b) { const float lo_ = fmin(v[a], v[b]); v[b] = fmax(v[a], v[b]); v[a] = lo_; }

// The family's one median network (denoise_shared.h), as on the CPU.
float MP_median9(float* v)
{
    KF_MEDIAN9_NETWORK(MP_MEDIAN_SORT)
    return v[4];
}
#undef MP_MEDIAN_SORT

__kernel void MP_calcPixelDeNoiseMedian(int sizex, int sizey, __global const ushort* source, __global ushort* dest,
                                        __global struct Params* params)
{
#pragma OPENCL FP_CONTRACT OFF
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= sizex || y >= sizey) return;

    int xs[3];
    xs[0] = x - 1;
    xs[1] = x;
    xs[2] = x + 1;
    if (params->panoramamode) {
        if (xs[0] < 0) xs[0] += sizex;
        if (xs[2] >= sizex) xs[2] -= sizex;
    }
    const int ys[3] = {max(y - 1, 0), y, min(y + 1, sizey - 1)};
    float med[3];
    for (int ch = 0; ch < 3; ch++) {
        float v[9];
        for (int j = 0; j < 3; j++)
            for (int i = 0; i < 3; i++) {
                const int xi = clamp(xs[i], 0, sizex - 1);
                v[j * 3 + i] = (float)source[((size_t)ys[j] * (size_t)sizex + (size_t)xi) * 3 + ch];
            }
        med[ch] = MP_median9(v);
    }

    const size_t o = ((size_t)y * (size_t)sizex + (size_t)x) * 3;
    const float c[3] = {(float)source[o], (float)source[o + 1], (float)source[o + 2]};
    const float s = params->p[0][0];
    const int layertype = (int)params->p[KF_DN_MEDIAN_LAYER_ROW][0];
    const float layeropa = params->p[KF_DN_MEDIAN_LAYER_ROW][1] * 0.01f;
    const float lumr = params->lumr;
    const float lumg = params->lumg;
    const float lumb = params->lumb;

    if (layertype <= 0 && !(layeropa < 1.0f) && params->geometry_needed == 0) {
        // Sample units, as the CPU's fast worker.
        const float lum = lumr * c[0] + lumg * c[1] + lumb * c[2];
        const int idx = clamp((int)lum, 0, 65535);
        const float g = MP_cubicSplineFromCoefficients((float)idx * (1.0f / 65535.0f), params);
        for (int ch = 0; ch < 3; ch++) {
            const float m = s * med[ch] + (1.0f - s) * c[ch];
            const float r = g < 1.0f ? g * m + (1.0f - g) * c[ch] : m;
            dest[o + ch] = (ushort)clamp(r, 0.0f, 65535.0f);
        }
        return;
    }

    const float k = 1.0f / 65535.0f;
    const float4 c0 = (float4)(c[0] * k, c[1] * k, c[2] * k, 0.0f);
    const float4 md = (float4)(med[0] * k, med[1] * k, med[2] * k, 0.0f);
    const float lum = lumr * c0.x + lumg * c0.y + lumb * c0.z;
    const int idx = clamp((int)(lum * 65535.0f), 0, 65535);
    const float g = MP_cubicSplineFromCoefficients((float)idx * (1.0f / 65535.0f), params);
    const float4 m = s * md + (1.0f - s) * c0;
    float4 r = g < 1.0f ? g * m + (1.0f - g) * c0 : m;
    r = MP_finishLayerClampGeometry(c0, r, layertype, layeropa, x, y, sizex, sizey, KF_DN_MEDIAN_GEOMETRY_ROW,
                                    params);
    MP_storePixel16(dest, o, r);
}
#endif
