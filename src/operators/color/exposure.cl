
// ---- exposure ----
// Synthetic exposure and re-exposure per pixel, the CPU entries' formulas
// evaluated directly instead of through their tables (same single-precision
// steps, so a result differs from the CPU's by at most the last bit of a
// power, one level after truncation).
#include "operators/color/color_shared.h"

#ifndef KF_CO_CL_HELPERS
#define KF_CO_CL_HELPERS
// 0..1 (NaN gives 0) and the level of a result, as the CPU entries form it.
inline float kf_co_clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }
inline ushort kf_co_level(float c) { return (ushort)(kf_co_clamp01(c) / KF_CO_LEVEL); }
#endif

#ifndef CL_DISABLE_PixelSyntheticExposePicture
__kernel void MP_calcPixelSyntheticExposePicture(int sizex, int sizey, __global const ushort* source,
                                                 __global ushort* dest, __global struct Params* params)
{
#pragma OPENCL FP_CONTRACT OFF
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= sizex || y >= sizey) return;
    const float p = kf_co_clamp01(params->p[0][0]);
    const int brighten = p > 0.5f;
    const float a = brighten ? (p - 0.5f) * 2.0f : (0.5f - p) * 2.0f;
    const float k = brighten ? 1.0f / (1.0f + 2.0f * a) : 1.0f + 2.0f * a;

    const size_t o = ((size_t)y * (size_t)sizex + (size_t)x) * 3;
    const float r = (float)source[o] * KF_CO_LEVEL;
    const float g = (float)source[o + 1] * KF_CO_LEVEL;
    const float b = (float)source[o + 2] * KF_CO_LEVEL;
    const float lum = r * params->lumr + g * params->lumg + b * params->lumb + KF_CO_SYNTH_LUM_OFFSET;
    const float scaled = lum * 65535.0f;
    const int index = scaled > 0.0f ? (scaled < 65535.0f ? (int)scaled : 65535) : 0;
    const float f = pow((float)index * KF_CO_LEVEL, k - 1.0f);
    float3 c;
    if (brighten) {
        const float lift = a * KF_CO_SYNTH_LIFT;
        c = (float3)(fmin(f * r + lift, 1.0f), fmin(f * g + lift, 1.0f), fmin(f * b + lift, 1.0f));
    } else {
        const float cut = a * KF_CO_SYNTH_CUT;
        c = (float3)(fmax(f * r - cut, 0.0f), fmax(f * g - cut, 0.0f), fmax(f * b - cut, 0.0f));
    }
    dest[o] = kf_co_level(c.x);
    dest[o + 1] = kf_co_level(c.y);
    dest[o + 2] = kf_co_level(c.z);
}
#endif

#ifndef CL_DISABLE_PixelReExposePicture
__kernel void MP_calcPixelReExposePicture(int sizex, int sizey, __global const ushort* source,
                                          __global ushort* dest, __global struct Params* params)
{
#pragma OPENCL FP_CONTRACT OFF
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= sizex || y >= sizey) return;
    const float oldev = (1.0f - kf_co_clamp01(params->p[0][0])) + 0.5f;
    const float newev = (1.0f - kf_co_clamp01(params->p[1][0])) + 0.5f;
    const float inv = 1.0f / pow(oldev, KF_CO_REEXPOSE_POWER);
    const float e = pow(newev, KF_CO_REEXPOSE_POWER) * inv;
    const size_t o = ((size_t)y * (size_t)sizex + (size_t)x) * 3;
    for (int ch = 0; ch < 3; ch++) dest[o + ch] = kf_co_level(pow((float)source[o + ch] * KF_CO_LEVEL, e));
}
#endif
