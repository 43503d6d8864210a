
// ---- painterly: shared footprint helpers ----
// Half-width of footprint row dy for radius r: the block's lx, or, when the
// block carries none, the superquadric shape the host fills lx with. In
// panorama mode at most sizex - 1, as on the host.
#include "operators/painterly/painterly_shared.h"
int MP_paintHalfWidth(int dy, int r, int sizex, __global struct Params* params)
{
    int l;
    if (params->lx_max > 0 && params->lx_max <= MP_MAX_KERNEL_HEIGHT) {
        l = clamp((int)params->lx[MP_MAX_KERNEL_HEIGHT + dy], 0, MP_MAX_KERNEL_HEIGHT);
    } else {
        const float e = params->kernel_exponent;
        const float R = (float)max(r, 1);
        const float h = pow(1.0f - pow((float)abs(dy) / R, 2.0f / e), e / 2.0f);
        const float w = h * (float)r;
        l = (w == w) ? (int)clamp(w, 0.0f, (float)r) : 0;
        if ((l & 1) == 0) l++;
    }
    if (params->panoramamode) l = min(l, max(0, sizex - 1));
    return l;
}

// 16-bit luminance of a pixel in the host's 14-bit fixed point: the plane
// the CPU operators read, so both sides index the same table entries.
int MP_paintLuminance(__global const ushort* c, __global struct Params* params)
{
    const int wr = (int)(params->lumr * 16384.0f);
    const int wg = (int)(params->lumg * 16384.0f);
    const int wb = (int)(params->lumb * 16384.0f);
    return (((int)c[0] * wr + (int)c[1] * wg + (int)c[2] * wb) >> 14) & 0xFFFF;
}

// Final layer step of a full pixel: blend and opacity, clamp, then the mix by
// the geometry opacity g found before (1 without geometry).
float4 MP_paintFinish(float4 c0, float4 e, float g, int layertype, float layeropa, __global struct Params* params)
{
    float4 r = e;
#ifdef FEATURE_FILTERLIST_LAYEREFFECT
    r = MP_calcLayerMethodOpacity(c0, e, layertype, layeropa);
#endif
    r = clamp(r, 0.0f, 1.0f);
#ifdef FEATURE_FILTERLIST_GEOMETRY
    if (params->geometry_needed != 0 && g < 1.0f) r = MP_calcGeometryMethodBlend(c0, r, g);
#endif
    return r;
}

// ---- chromatic aberration removal ----
// Bilateral mean of the colour differences over the footprint (range weight
// 1 / (|dl| + 0.05), spatial weight exp(-d^2 / r^2) capped at exp(-1) beyond
// the radius, as the host's weight table); the pixel moves toward its grey
// value by the resulting strength. Rows are cut at the image (or stripe)
// edges, columns at the sides or wrapped in panorama mode.
#ifndef CL_DISABLE_PixelChromaticAberration
__kernel void MP_calcPixelChromaticAberration(int sizex, int sizey, __global const ushort* source,
                                              __global ushort* dest, __global struct Params* params)
{
#pragma OPENCL FP_CONTRACT OFF
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= sizex || y >= sizey) return;

    const float k = 1.0f / 65535.0f;
    const float rf = params->p[0][0] * KF_PT_MAX_CA_KERNELSIZE * params->previewscalingfactor *
                     params->unit_kernel_multiplier;
    const int r = rf >= 1.0f ? (int)fmin(rf, (float)MP_MAX_KERNEL_HEIGHT) : 1;
    const float rnorm = 65535.0f / (float)(r * r);
    const float power = params->p[1][0] * KF_PT_CA_POWER_SCALE;
    const int layertype = (int)params->p[KF_PT_CHROMATIC_LAYER_ROW][0];
    const float layeropa = params->p[KF_PT_CHROMATIC_LAYER_ROW][1] * 0.01f;
    const int fast = layertype <= 0 && !(layeropa < 1.0f) && params->geometry_needed == 0;

    const size_t o = ((size_t)y * (size_t)sizex + (size_t)x) * 3;
    float4 c0 = (float4)((float)source[o] * k, (float)source[o + 1] * k, (float)source[o + 2] * k, 0.0f);
    float g = 1.0f;
#ifdef FEATURE_FILTERLIST_GEOMETRY
    if (!fast && params->geometry_needed != 0) {
        g = MP_calcGeometryMethodOpacity(x, y, sizex, sizey, KF_PT_CHROMATIC_GEOMETRY_ROW, params);
        if (!(g > 0.0f)) {
            MP_storePixel16(dest, o, c0);
            return;
        }
    }
#endif
    int R0, G0, B0;
    if (fast) {
        R0 = source[o];
        G0 = source[o + 1];
        B0 = source[o + 2];
    } else {
        R0 = (int)(c0.x * 65535.0f);
        G0 = (int)(c0.y * 65535.0f);
        B0 = (int)(c0.z * 65535.0f);
    }
    const int l0 = MP_paintLuminance(source + o, params);

    float S = 0.0f, W = 0.0f;
    const int dy0 = max(-r, -y), dy1 = min(r, sizey - 1 - y);
    for (int dy = dy0; dy <= dy1; dy++) {
        const int hw = MP_paintHalfWidth(dy, r, sizex, params);
        int dx0 = -hw, dx1 = hw;
        if (!params->panoramamode) {
            dx0 = max(-hw, -x);
            dx1 = min(hw, sizex - 1 - x);
        }
        const size_t row = (size_t)(y + dy) * (size_t)sizex;
        for (int dx = dx0; dx <= dx1; dx++) {
            int xx = x + dx;
            if (xx < 0) xx += sizex;
            else if (xx >= sizex) xx -= sizex;
            __global const ushort* c = source + (row + (size_t)xx) * 3;
            const int l1 = MP_paintLuminance(c, params);
            const float d = (float)(dx * dx + dy * dy) * rnorm;
            const int di = d >= 65535.0f ? 65535 : (d > 0.0f ? (int)d : 0);
            const float ws = exp(-((float)di / 65535.0f));
            const float wr = 1.0f / ((float)abs(l1 - l0) * k + KF_PT_CA_RANGE_OFFSET);
            const float w = wr * ws;
            S += (float)(abs(R0 - (int)c[0]) + abs(G0 - (int)c[1]) + abs(B0 - (int)c[2])) * w;
            W += w;
        }
    }
    const float f = clamp(((S * KF_PT_CA_DIFF_SCALE) / W - KF_PT_CA_THRESHOLD) * power, 0.0f, 1.0f);
    if (fast) {
        const float gl = (float)l0 * f;
        dest[o] = (ushort)clamp((float)source[o] * (1.0f - f) + gl, 0.0f, 65535.0f);
        dest[o + 1] = (ushort)clamp((float)source[o + 1] * (1.0f - f) + gl, 0.0f, 65535.0f);
        dest[o + 2] = (ushort)clamp((float)source[o + 2] * (1.0f - f) + gl, 0.0f, 65535.0f);
        return;
    }
    const float gr = (float)l0 * k;
    float4 e = (1.0f - f) * c0 + f * (float4)(gr, gr, gr, 0.0f);
    MP_storePixel16(dest, o, MP_paintFinish(c0, e, g, layertype, layeropa, params));
}
#endif
