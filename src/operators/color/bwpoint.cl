
// ---- black and white point ----
// The levels of lummin .. lummax per pixel, formed as the CPU entry forms
// its table: clamp((v/65535 - lummin) * scale, 0, 1) with scale =
// 1 / (lummax - lummin), and scale 1 when lummax is not above lummin (the
// CPU entry is the behaviour, so a reversed or empty range gives the same
// result on every device).
#include "operators/color/color_shared.h"

#ifndef KF_CO_CL_HELPERS
#define KF_CO_CL_HELPERS
// 0..1 (NaN gives 0) and the level of a result, as the CPU entries form it.
inline float kf_co_clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }
inline ushort kf_co_level(float c) { return (ushort)(kf_co_clamp01(c) / KF_CO_LEVEL); }
#endif

#ifndef CL_DISABLE_Pixelbwpoint
__kernel void MP_calcPixelbwpoint(int sizex, int sizey, __global const ushort* source, __global ushort* dest,
                                  __global struct Params* params)
{
#pragma OPENCL FP_CONTRACT OFF
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= sizex || y >= sizey) return;
    const float lo = params->lummin;
    const float d = params->lummax - lo;
    const float scale = d > 0.0f ? 1.0f / d : 1.0f;
    const size_t o = ((size_t)y * (size_t)sizex + (size_t)x) * 3;
    for (int ch = 0; ch < 3; ch++) dest[o + ch] = kf_co_level(((float)source[o + ch] * KF_CO_LEVEL - lo) * scale);
}
#endif
