
// ---- banding denoise ----
// Edge-preserving mean of the neighbourhood, blended back towards the pixel
// by the weighted mean luminance difference raised to 0.05 + 1.45 strength,
// and by the gradation of the pixel's luminance. The kernel computes what
// the CPU entry computes, step for step: the CPU's loop step, the 16-bit
// luminance of 14-bit fixed-point weights for the neighbours, the spatial
// weight exp(-q / 65535) with q = trunc((kx^2 + ky^2) 65535 / 2k^2), the
// range weight 1 / (|dL| / 65535 + 0.01), the detail index trunc(Sd / Sw 32)
// and the gradation at the truncated luminance; without layer effect,
// opacity or geometry the sample-unit path of the CPU's fast worker. The
// walk is the CPU's (panorama: rows from the first image row, columns
// wrapped), so both agree up to the rounding of a few float sums.
#ifndef CL_DISABLE_PixelDeNoiseBanding
int MP_bandingLum14(__global const ushort* source, size_t o, int wr, int wg, int wb)
{
    return (wr * (int)source[o] + wg * (int)source[o + 1] + wb * (int)source[o + 2]) >> 14;
}

__kernel void MP_calcPixelDeNoiseBanding(int sizex, int sizey, __global const ushort* source, __global ushort* dest,
                                         __global struct Params* params)
{
#pragma OPENCL FP_CONTRACT OFF
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= sizex || y >= sizey) return;

    // Radius and step as the CPU: k0 = trunc(p[0][0] 500 psf ukm) within
    // 0..500, the step of the CPU's loop-step multiplier.
    const float rk = params->p[0][0] * 500.0f * params->previewscalingfactor * params->unit_kernel_multiplier;
    const int k0 = !(rk > 0.0f) ? 0 : (rk >= (float)MP_MAX_KERNEL_HEIGHT ? MP_MAX_KERNEL_HEIGHT : (int)rk);
    const float mul = params->cpu_loopstep_mulitplier;
    const int div = mul >= 1.0f ? (int)fmin(mul, 1.0e6f) : 0;
    const int s = max(1, params->loopstep + (div > 0 ? k0 / div : 0));
    const int k = clamp(max(k0 - k0 % s, 1), 1, MP_MAX_KERNEL_HEIGHT);
    const float scale = 65535.0f / (2.0f * (float)(k * k));
    const float strength = params->p[1][0];
    const float e = 1.45f * strength + 0.05f;
    const int wr = (int)(params->lumr * 16384.0f);
    const int wg = (int)(params->lumg * 16384.0f);
    const int wb = (int)(params->lumb * 16384.0f);
    const int panorama = params->panoramamode;
    const int lxlimit = panorama ? max(0, min(MP_MAX_KERNEL_HEIGHT, sizex - 1)) : MP_MAX_KERNEL_HEIGHT;
    const int layertype = (int)params->p[3][0];
    const float layeropa = params->p[3][1] * 0.01f;
    const int fast = layertype <= 0 && !(layeropa < 1.0f) && params->geometry_needed == 0;

    const size_t o = ((size_t)y * (size_t)sizex + (size_t)x) * 3;
    const float f = 1.0f / 65535.0f;
    const float4 c0 = (float4)((float)source[o] * f, (float)source[o + 1] * f, (float)source[o + 2] * f, 0.0f);
    float g = 1.0f;
    if (!fast) {
        g = MP_geometryOpacityOrCopy(x, y, sizex, sizey, source, dest, params);
        if (!(g > 0.0f)) return;
    }
    int L0;
    if (fast) {
        L0 = MP_bandingLum14(source, o, wr, wg, wb);
    } else {
        const float l = (params->lumr * c0.x + params->lumg * c0.y + params->lumb * c0.z) * 65535.0f;
        L0 = !(l > 0.0f) ? 0 : (l >= 65535.0f ? 65535 : (int)l);
    }

    int y1 = -k;
    if (y + y1 < 0) {
        if (panorama)
            y1 = -y;
        else
            y1 += ((-(y + y1) + s - 1) / s) * s;
    }
    int y2 = k;
    if (y + y2 >= sizey - 1) y2 = sizey - 1 - y;

    float sw = 0.0f, sd = 0.0f, sr = 0.0f, sg = 0.0f, sb = 0.0f;
    for (int ky = y1; ky <= y2; ky += s) {
        const int l = min(clamp((int)params->lx[MP_MAX_KERNEL_HEIGHT + ky], 1, MP_MAX_KERNEL_HEIGHT), lxlimit);
        int x1 = -l;
        int x2 = l;
        if (!panorama) {
            if (x + x1 < 0) x1 += ((-(x + x1) + s - 1) / s) * s;
            if (x + x2 >= sizex - 1) x2 = sizex - 1 - x;
        }
        for (int kx = x1; kx <= x2; kx += s) {
            int xx = x + kx;
            if (xx < 0) xx += sizex;
            else if (xx >= sizex) xx -= sizex;
            const size_t n = ((size_t)(y + ky) * (size_t)sizex + (size_t)xx) * 3;
            const int diff = MP_bandingLum14(source, n, wr, wg, wb) - L0;
            const int ad = diff < 0 ? -diff : diff;
            const float v = (float)(kx * kx + ky * ky) * scale;
            const int q = v >= 65535.0f ? 65535 : (v > 0.0f ? (int)v : 0);
            const float w = (1.0f / ((float)ad / 65535.0f + 0.01f)) * exp(-((float)q / 65535.0f));
            sw += w;
            sd += (float)ad * w;
            sr += w * (float)source[n];
            sg += w * (float)source[n + 1];
            sb += w * (float)source[n + 2];
        }
    }

    if (!(sw > 0.0f)) {
        dest[o] = source[o];
        dest[o + 1] = source[o + 1];
        dest[o + 2] = source[o + 2];
        return;
    }
    const float qd = sd / sw * 32.0f;
    const int i = qd < 65535.0f ? (int)qd : 65535;
    const float t = pow((float)i / 65535.0f, e);
    const float v = MP_cubicSplineFromCoefficients((float)L0 * (1.0f / 65535.0f), params);
    if (fast) {
        const float keep = 1.0f - v + v * t;
        const float mixw = (1.0f - t) * v / sw;
        dest[o] = (ushort)fmin((float)source[o] * keep + sr * mixw, 65535.0f);
        dest[o + 1] = (ushort)fmin((float)source[o + 1] * keep + sg * mixw, 65535.0f);
        dest[o + 2] = (ushort)fmin((float)source[o + 2] * keep + sb * mixw, 65535.0f);
        return;
    }
    const float inv = 1.0f / sw * f;
    const float4 m = (float4)(sr * inv, sg * inv, sb * inv, 0.0f);
    float4 r = (t * c0 + (1.0f - t) * m) * v + (1.0f - v) * c0;
    r = MP_finishLayerClampGeometry(c0, r, layertype, layeropa, x, y, sizex, sizey, 4, params);
    // The CPU scales back by the inverse of its reading (sample * f).
    dest[o] = (ushort)(r.x / f);
    dest[o + 1] = (ushort)(r.y / f);
    dest[o + 2] = (ushort)(r.z / f);
}
#endif
