// ---- relief lighting (wax paint, light tuner, plastics, reflector) ----
// Device twins of the CPU relief operators: the same window, weights and
// sums per pixel, the neighbours' luminance formed from the source as the
// CPU's float plane forms it, and the power evaluated at the curve table's
// step. The runtime keeps these operators on the CPU (whole-image
// operators); the kernels need separate source and destination buffers.
#include "operators/style/relief_shared.h"

#ifndef KF_ST_RELIEF_CL_HELPERS
#define KF_ST_RELIEF_CL_HELPERS

#define KF_ST_WEIGHTS_HYPERBOLIC 0
#define KF_ST_WEIGHTS_GAUSSIAN 1

// A slider 0..1 (NaN as 0).
inline float kf_st_slider(float v) { return v >= 0.0f ? (v <= 1.0f ? v : 1.0f) : 0.0f; }

// Window radius trunc(v * scale * preview scale * kernel multiplier), 1..500.
inline int kf_st_relief_radius(float v, float scale, __global struct Params* params)
{
    const float psf = params->previewscalingfactor > 0.0f ? params->previewscalingfactor : 1.0f;
    const float r = v * scale * psf * params->unit_kernel_multiplier;
    if (r >= (float)KF_ST_RELIEF_MAX_RADIUS) return KF_ST_RELIEF_MAX_RADIUS;
    return r >= 1.0f ? (int)r : 1;
}

// The float plane value of pixel i: 14-bit weighted sum, shifted, / 65535.
inline float kf_st_plane(__global const ushort* s, size_t i, int wr, int wg, int wb)
{
    const int v = (wb * (int)s[i * 3 + 2] + wr * (int)s[i * 3] + wg * (int)s[i * 3 + 1]) >> 14;
    return (float)v * (1.0f / 65535.0f);
}

// Offsets beyond the radius weigh nothing (a kernel-width row may be one
// column wider than the radius, its widths being odd).
inline float kf_st_weight(int kind, int o, int ks)
{
    if (o > ks || o < -ks) return 0.0f;
    const float sg = o > 0 ? 1.0f : (o < 0 ? -1.0f : 0.0f);
    if (kind == KF_ST_WEIGHTS_HYPERBOLIC) return sg * (float)ks / (float)(abs(o) + 1);
    const float k2 = (float)ks * (float)ks;
    return exp(-(float)(o * o) / k2) * sg / (KF_ST_RELIEF_PI * k2);
}

// Normalised slopes (Sx, Sy) of pixel (x, y) with centre luminance l0.
float2 kf_st_relief_slopes(int x, int y, float l0, int sizex, int sizey, int ks, int kind, float scale,
                           __global const ushort* source, __global struct Params* params)
{
#pragma OPENCL FP_CONTRACT OFF
    const int wr = (int)(params->lumr * 16384.0f), wg = (int)(params->lumg * 16384.0f),
              wb = (int)(params->lumb * 16384.0f);
    const int dy0 = max(-ks, -y), dy1 = min(ks, sizey - 1 - y);
    const int limit = min(sizex, KF_ST_RELIEF_MAX_RADIUS);
    const int pano = params->panoramamode != 0;
    float sx = 0.0f, ax = 0.0f, sy = 0.0f, ay = 0.0f;
    for (int ky = dy0; ky <= dy1; ky++) {
        const int hw = clamp((int)params->lx[KF_ST_RELIEF_CENTRE + ky], 0, limit);
        const size_t row = (size_t)(y + ky) * (size_t)sizex;
        const int kx0 = pano ? -hw : max(-hw, -x);
        const int kx1 = pano ? hw : min(hw, sizex - 1 - x);
        float r = 0.0f;
        for (int kx = kx0; kx <= kx1; kx++) {
            const int col = pano ? (sizex + x + kx) % sizex : x + kx;
            const float d = l0 - kf_st_plane(source, row + (size_t)col, wr, wg, wb);
            const float wk = kf_st_weight(kind, kx, ks);
            sx += d * wk;
            ax += fabs(wk);
            r += d;
        }
        const float wy = kf_st_weight(kind, ky, ks);
        sy += r * wy;
        ay += (float)(kx1 - kx0 + 1) * fabs(wy);
    }
    return (float2)(ax > 0.0f ? sx * scale / ax : sx, ay > 0.0f ? sy * scale / ay : sy);
}

// The boosted power curve (i / 65535)^P * (P * 0.5 + 1) at the table step of |c|.
inline float kf_st_boosted(float c, float P)
{
    const float a = fabs(c) * 65535.0f;
    const int i = a >= 65535.0f ? 65535 : (a >= 0.0f ? (int)a : 0);
    return pow((float)i * (1.0f / 65535.0f), P) * (P * 0.5f + 1.0f);
}

inline float kf_st_cosine(float2 s, float lx, float ly, float lz, float height)
{
    return (s.x * lx + s.y * ly + height * lz) /
           (sqrt(s.x * s.x + s.y * s.y + height * height) * sqrt(lx * lx + ly * ly + lz * lz));
}

// Blend type and opacity of a layer row as the CPU reads them.
inline int kf_st_blend(__global struct Params* params, int row)
{
    const float t = params->p[row][0];
    return t >= 1.0f && t < 43.0f ? (int)t : 0;
}
inline float kf_st_opacity(__global struct Params* params, int row)
{
    const float o = params->p[row][1];
    return (o >= 0.0f ? (o <= 100.0f ? o : 100.0f) : 0.0f) * 0.01f;
}

// Stores the effect colour e of pixel o: clamped when nothing is composed,
// else through the layer row and the geometry row.
void kf_st_relief_store(__global ushort* dest, size_t o, float4 c0, float4 e, int layerRow, int geometryRow, int x,
                        int y, int sizex, int sizey, __global struct Params* params)
{
    const int blend = kf_st_blend(params, layerRow);
    const float opacity = kf_st_opacity(params, layerRow);
    if (blend > 0 || opacity < 1.0f || params->geometry_needed != 0)
        e = MP_finishLayerClampGeometry(c0, e, blend, opacity, x, y, sizex, sizey, geometryRow, params);
    MP_storePixel16(dest, o, clamp(e, 0.0f, 1.0f));
}

inline int kf_st_relief_full(__global struct Params* params, int layerRow)
{
    return kf_st_blend(params, layerRow) > 0 || kf_st_opacity(params, layerRow) < 1.0f || params->geometry_needed != 0;
}

#endif

__kernel void MP_calcPixelWaxPaint(int sizex, int sizey, __global const ushort* source, __global ushort* dest,
                                   __global struct Params* params)
{
#pragma OPENCL FP_CONTRACT OFF
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= sizex || y >= sizey) return;
    const size_t i = (size_t)y * (size_t)sizex + (size_t)x, o = i * 3;
    const int ks = kf_st_relief_radius(kf_st_slider(params->p[0][0]), KF_ST_RELIEF_KERNEL_SIZE, params);
    const float P = kf_st_slider(params->p[1][0]) * 2.0f + KF_ST_RELIEF_EPSILON;
    const float lx = kf_st_slider(params->p[2][0]) - 0.5f, ly = kf_st_slider(params->p[2][1]) - 0.5f;
    const float4 c0 = (float4)((float)source[o], (float)source[o + 1], (float)source[o + 2], 0.0f) * (1.0f / 65535.0f);
    const int full = kf_st_relief_full(params, KF_ST_WAXPAINT_LAYER_ROW);
    const int wr = (int)(params->lumr * 16384.0f), wg = (int)(params->lumg * 16384.0f),
              wb = (int)(params->lumb * 16384.0f);
    const float l0 = full ? params->lumr * c0.x + params->lumg * c0.y + params->lumb * c0.z
                          : kf_st_plane(source, i, wr, wg, wb);
    const float2 s = kf_st_relief_slopes(x, y, l0, sizex, sizey, ks, KF_ST_WEIGHTS_HYPERBOLIC,
                                         KF_ST_WAXPAINT_SLOPE_SCALE, source, params);
    const float f = kf_st_boosted(kf_st_cosine(s, lx, ly, KF_ST_RELIEF_LIGHT_HEIGHT, 1.0f), P);
    if (!full) {
        for (int c = 0; c < 3; c++) dest[o + c] = (ushort)fmin(65535.0f, (float)source[o + c] * f);
        return;
    }
    kf_st_relief_store(dest, o, c0, c0 * f, KF_ST_WAXPAINT_LAYER_ROW, KF_ST_WAXPAINT_GEOMETRY_ROW, x, y, sizex,
                       sizey, params);
}

__kernel void MP_calcPixelLightTuner(int sizex, int sizey, __global const ushort* source, __global ushort* dest,
                                     __global struct Params* params)
{
#pragma OPENCL FP_CONTRACT OFF
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= sizex || y >= sizey) return;
    const size_t i = (size_t)y * (size_t)sizex + (size_t)x, o = i * 3;
    const int ks = kf_st_relief_radius(kf_st_slider(params->p[0][0]), KF_ST_RELIEF_KERNEL_SIZE, params);
    const float P = kf_st_slider(params->p[1][0]) * 2.0f + KF_ST_RELIEF_EPSILON;
    const float lx = (kf_st_slider(params->p[2][0]) - 0.5f) * 0.5f, ly = (kf_st_slider(params->p[2][1]) - 0.5f) * 0.5f;
    const float4 c0 = (float4)((float)source[o], (float)source[o + 1], (float)source[o + 2], 0.0f) * (1.0f / 65535.0f);
    const int wr = (int)(params->lumr * 16384.0f), wg = (int)(params->lumg * 16384.0f),
              wb = (int)(params->lumb * 16384.0f);
    const float l0 = kf_st_plane(source, i, wr, wg, wb);
    const float2 s =
        kf_st_relief_slopes(x, y, l0, sizex, sizey, ks, KF_ST_WEIGHTS_GAUSSIAN, 1.0f, source, params);
    const float k = kf_st_boosted(kf_st_cosine(s, lx, ly, KF_ST_RELIEF_LIGHT_HEIGHT, 1.0f), P);
    if (!kf_st_relief_full(params, KF_ST_LIGHTTUNER_LAYER_ROW)) {
        for (int c = 0; c < 3; c++) dest[o + c] = (ushort)fmin(65535.0f, k * (float)source[o + c]);
        return;
    }
    kf_st_relief_store(dest, o, c0, c0 * k, KF_ST_LIGHTTUNER_LAYER_ROW, KF_ST_LIGHTTUNER_GEOMETRY_ROW, x, y, sizex,
                       sizey, params);
}

__kernel void MP_calcPixelPlastics(int sizex, int sizey, __global const ushort* source, __global ushort* dest,
                                   __global struct Params* params)
{
#pragma OPENCL FP_CONTRACT OFF
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= sizex || y >= sizey) return;
    const size_t i = (size_t)y * (size_t)sizex + (size_t)x, o = i * 3;
    const int ks = kf_st_relief_radius(kf_st_slider(params->p[0][0]), KF_ST_RELIEF_KERNEL_SIZE, params);
    const float P = kf_st_slider(params->p[1][0]) * 2.0f + KF_ST_RELIEF_EPSILON;
    const float lx = kf_st_slider(params->p[2][0]) - 0.5f, ly = kf_st_slider(params->p[2][1]) - 0.5f;
    const float4 c0 = (float4)((float)source[o], (float)source[o + 1], (float)source[o + 2], 0.0f) * (1.0f / 65535.0f);
    const int wr = (int)(params->lumr * 16384.0f), wg = (int)(params->lumg * 16384.0f),
              wb = (int)(params->lumb * 16384.0f);
    const float l0 = kf_st_plane(source, i, wr, wg, wb);
    const float2 s = kf_st_relief_slopes(x, y, l0, sizex, sizey, ks, KF_ST_WEIGHTS_HYPERBOLIC,
                                         KF_ST_WAXPAINT_SLOPE_SCALE, source, params);
    const float f = kf_st_boosted(kf_st_cosine(s, lx, ly, KF_ST_RELIEF_LIGHT_HEIGHT, 1.0f), P);
    kf_st_relief_store(dest, o, c0, fmax(c0, (float4)(f)), KF_ST_PLASTICS_LAYER_ROW, KF_ST_PLASTICS_GEOMETRY_ROW, x, y,
                       sizex, sizey, params);
}

__kernel void MP_calcPixelAddReflector(int sizex, int sizey, __global const ushort* source, __global ushort* dest,
                                       __global struct Params* params)
{
#pragma OPENCL FP_CONTRACT OFF
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= sizex || y >= sizey) return;
    const size_t i = (size_t)y * (size_t)sizex + (size_t)x, o = i * 3;
    const int ks = kf_st_relief_radius(1.0f, KF_ST_REFLECTOR_KERNEL_SIZE, params);
    const float P = KF_ST_REFLECTOR_EXPONENT;
    const float lx = (kf_st_slider(params->p[0][0]) - 0.5f) * 0.5f, ly = (kf_st_slider(params->p[0][1]) - 0.5f) * 0.5f;
    const float lz = KF_ST_REFLECTOR_LIGHT_HEIGHT;
    const float lnorm = sqrt(lx * lx + ly * ly + lz * lz);
    const float cr = kf_st_slider(params->p[1][2]), cg = kf_st_slider(params->p[1][3]), cb = kf_st_slider(params->p[1][4]);
    const float top = fmax(fmax(cr, cg), cb);
    const float4 rho = (float4)(cr, cg, cb, 0.0f) * (1.0f / (top + 0.001f));
    const float4 c0 = (float4)((float)source[o], (float)source[o + 1], (float)source[o + 2], 0.0f) * (1.0f / 65535.0f);
    const int wr = (int)(params->lumr * 16384.0f), wg = (int)(params->lumg * 16384.0f),
              wb = (int)(params->lumb * 16384.0f);
    const float l0 = kf_st_plane(source, i, wr, wg, wb);
    const float2 s = kf_st_relief_slopes(x, y, l0, sizex, sizey, ks, KF_ST_WEIGHTS_GAUSSIAN, 1.0f, source, params);
    const float a = kf_st_cosine(s, lx, ly, lz, KF_ST_REFLECTOR_SLOPE_HEIGHT);
    const float gain = pow(fabs(a), P) * (P * 0.5f + 1.0f) * (l0 * 0.95f) * lnorm;
    kf_st_relief_store(dest, o, c0, c0 + gain * rho, KF_ST_REFLECTOR_LAYER_ROW, KF_ST_REFLECTOR_GEOMETRY_ROW, x, y,
                       sizex, sizey, params);
}
