
// ---- style: zoom-burst streaks ----
// The streak mean of the CPU operator (nearest samples walking the share q
// of the remaining way to the centre per step), the glow and the tone curve
// from the host's spline coefficients. The sample count is formed as the
// CPU forms it (in double precision where the device has it), so both walk
// the same pixels.
#include "operators/style/geometry_shared.h"
#ifdef cl_khr_fp64
#pragma OPENCL EXTENSION cl_khr_fp64 : enable
#endif
#ifndef CL_DISABLE_PixelWarp
__kernel void MP_calcPixelWarp(int sizex, int sizey, __global const ushort* source, __global ushort* dest,
                               __global struct Params* params)
{
#pragma OPENCL FP_CONTRACT OFF
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= sizex || y >= sizey) return;

    const float k = 1.0f / 65535.0f;
    const float W = (float)sizex, H = (float)sizey;
    const float length = clamp(params->p[0][0], 0.0f, 1.0f) * KF_ST_WARP_MAX_LENGTH + 1.0f;
    const float glow = clamp(params->p[1][0], 0.0f, 1.0f);
    float cx = W * clamp(params->p[2][0], 0.0f, 1.0f);
    float cy = H * clamp(params->p[2][1], 0.0f, 1.0f);
    if (cx >= W) cx = W - 1.0f;
    if (cy >= H) cy = H - 1.0f;
    const int layertype = (int)clamp(params->p[KF_ST_WARP_LAYER_ROW][0], 0.0f, 43.0f);
    const float layeropa = clamp(params->p[KF_ST_WARP_LAYER_ROW][1], 0.0f, 100.0f) * 0.01f;
    const int fast = layertype <= 0 && !(layeropa < 1.0f) && params->geometry_needed == 0;

    const size_t o = ((size_t)y * (size_t)sizex + (size_t)x) * 3;
    const float4 c0 = (float4)((float)source[o] * k, (float)source[o + 1] * k, (float)source[o + 2] * k, 0.0f);
    float g = 1.0f;
#ifdef FEATURE_FILTERLIST_GEOMETRY
    if (!fast && params->geometry_needed != 0) {
        g = MP_calcGeometryMethodOpacity(x, y, sizex, sizey, KF_ST_WARP_GEOMETRY_ROW, params);
        if (!(g > 0.0f)) {
            MP_storePixel16(dest, o, c0);
            return;
        }
    }
#endif
    const float dx = cx - (float)x, dy = cy - (float)y;
#ifdef cl_khr_fp64
    const double d2 = (double)sizex * (double)sizex + (double)sizey * (double)sizey;
    const double t = pow((double)(dx * dx + dy * dy) / d2, 0.5 * (double)KF_ST_WARP_EXPONENT) * (double)length;
    const int n = max(1, (int)clamp(t, 0.0, (double)KF_ST_WARP_MAX_LENGTH + 1.0));
#else
    const float t = pow((dx * dx + dy * dy) / (W * W + H * H), 0.5f * KF_ST_WARP_EXPONENT) * length;
    const int n = max(1, (int)clamp(t, 0.0f, KF_ST_WARP_MAX_LENGTH + 1.0f));
#endif
    const float q = length * KF_ST_WARP_STEP_SHARE / (float)n;
    float px = (float)x, py = (float)y;
    uint sr = 0, sg = 0, sb = 0;
    for (int i = 0; i < n; i++) {
        const int ix = clamp((int)px, 0, sizex - 1), iy = clamp((int)py, 0, sizey - 1);
        const size_t s = ((size_t)iy * (size_t)sizex + (size_t)ix) * 3;
        sr += source[s];
        sg += source[s + 1];
        sb += source[s + 2];
        px = px + (cx - px) * q;
        py = py + (cy - py) * q;
    }
    const float m = k / (float)n;
    const float4 a = (float4)((float)sr * m, (float)sg * m, (float)sb * m, 0.0f);
    const float4 lit = (1.0f - glow) * a + glow * fmin((a * a + c0 * c0) * KF_ST_GLOW_FACTOR, (float4)(1.0f));
    const float l = c0.y * params->lumg + c0.x * params->lumr + c0.z * params->lumb;
    const float v = MP_cubicSplineFromCoefficients(l, params);
    float4 e = (1.0f - v) * c0 + v * lit;
    if (!fast) {
#ifdef FEATURE_FILTERLIST_LAYEREFFECT
        e = MP_calcLayerMethodOpacity(c0, e, layertype, layeropa);
#endif
#ifdef FEATURE_FILTERLIST_GEOMETRY
        if (params->geometry_needed != 0 && g < 1.0f) e = MP_calcGeometryMethodBlend(c0, clamp(e, 0.0f, 1.0f), g);
#endif
    }
    MP_storePixel16(dest, o, clamp(e, 0.0f, 1.0f));
}
#endif
