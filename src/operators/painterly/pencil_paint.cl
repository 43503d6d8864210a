
// ---- pencil paint ----
// Grey strokes on white where the luminance varies around the pixel: the
// mean of |dl|^power over the footprint gives the stroke, a gradation curve
// over the pixel's luminance the share of the drawing. Luminances are the
// host's 14-bit fixed-point plane values and the stroke is read at the
// 16-bit step of t, as on the host, whose tables these powers replace.
// Rows are cut at the image (or stripe) edges, columns at the sides or
// wrapped in panorama mode. (Helpers: chromatic_aberration.cl.)
#ifndef CL_DISABLE_PixelPencilPaint
__kernel void MP_calcPixelPencilPaint(int sizex, int sizey, __global const ushort* source, __global ushort* dest,
                                      __global struct Params* params)
{
#pragma OPENCL FP_CONTRACT OFF
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= sizex || y >= sizey) return;

    const float k = 1.0f / 65535.0f;
    const float rf = params->previewscalingfactor * KF_PT_PENCIL_RADIUS * params->unit_kernel_multiplier;
    const int r = rf >= 2.0f ? (int)fmin(rf, (float)MP_MAX_KERNEL_HEIGHT) : 2;
    const float edgePower = 1.0f - (params->p[0][0] * 0.16f + 0.74f) + KF_PT_POWER_FLOOR;
    const float strength = (1.0f - params->p[1][0]) * 0.5f + 0.4f;
    const int layertype = (int)params->p[KF_PT_PENCIL_LAYER_ROW][0];
    const float layeropa = params->p[KF_PT_PENCIL_LAYER_ROW][1] * 0.01f;
    const int fast = layertype <= 0 && !(layeropa < 1.0f) && params->geometry_needed == 0;

    const size_t o = ((size_t)y * (size_t)sizex + (size_t)x) * 3;
    const float4 v = (float4)((float)source[o], (float)source[o + 1], (float)source[o + 2], 0.0f);
    const float4 c0 = v * k;
    float g = 1.0f;
#ifdef FEATURE_FILTERLIST_GEOMETRY
    if (!fast && params->geometry_needed != 0) {
        g = MP_calcGeometryMethodOpacity(x, y, sizex, sizey, KF_PT_PENCIL_GEOMETRY_ROW, params);
        if (!(g > 0.0f)) {
            MP_storePixel16(dest, o, c0);
            return;
        }
    }
#endif
    const int l0 = MP_paintLuminance(source + o, params);
    float D = 0.0f;
    int n = 0;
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
            const int l1 = MP_paintLuminance(source + (row + (size_t)xx) * 3, params);
            D += pow((float)abs(l1 - l0) * k, edgePower);
        }
        n += dx1 - dx0 + 1;
    }
    const float t = (D / (float)max(n, 1) - KF_PT_PENCIL_STROKE_OFFSET) * KF_PT_PENCIL_STROKE_GAIN;
    float F = 0.0f;
    if (!(t < 0.0f)) {
        const float ti = t * 65535.0f;
        const int step = ti >= 65535.0f ? 65535 : (ti > 0.0f ? (int)ti : 0);
        F = pow((float)step * k, strength);
    }
    const float G = MP_cubicSplineFromCoefficients((float)l0 * k, params);
    if (fast) {
        const float ink = (1.0f - F) * 65535.0f * G;
        dest[o] = (ushort)clamp(v.x * (1.0f - G) + ink, 0.0f, 65535.0f);
        dest[o + 1] = (ushort)clamp(v.y * (1.0f - G) + ink, 0.0f, 65535.0f);
        dest[o + 2] = (ushort)clamp(v.z * (1.0f - G) + ink, 0.0f, 65535.0f);
        return;
    }
    const float ink = G * (1.0f - F);
    const float4 e = (float4)(ink, ink, ink, 0.0f) + (1.0f - G) * c0;
    MP_storePixel16(dest, o, MP_paintFinish(c0, e, g, layertype, layeropa, params));
}
#endif
