
// ---- banding denoise ----
// Edge-preserving mean of the neighbourhood (Gaussian spatial weight divided
// by the luminance difference + 0.01), blended back towards the pixel by the
// weighted mean luminance difference raised to 0.05 + 1.45 strength, and by
// the gradation of the pixel's luminance. The walk samples every s-th row
// and column of the kernel shape lx; rows never wrap, columns wrap in
// panorama mode. Weights and powers are computed per sample here (the CPU
// quantises them through tables), so both paths agree within a few codes.
#ifndef CL_DISABLE_PixelDeNoiseBanding
__kernel void MP_calcPixelDeNoiseBanding(int sizex, int sizey, __global const ushort* source, __global ushort* dest,
                                         __global struct Params* params)
{
#pragma OPENCL FP_CONTRACT OFF
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= sizex || y >= sizey) return;

    const int k0 = min((int)(params->p[0][0] * 500.0f * params->previewscalingfactor * params->unit_kernel_multiplier),
                       MP_MAX_KERNEL_HEIGHT);
    const int s = max(1, MP_calcLoopstep(params->loopstep, max(k0, 0), params->gpu_loopstep_mulitplier));
    int k = k0 - k0 % s;
    if (k < 1) k = 1;
    const float strength = params->p[1][0];
    const float lumr = params->lumr;
    const float lumg = params->lumg;
    const float lumb = params->lumb;
    const int panorama = params->panoramamode;
    // Half-widths stay inside the tables and, with wrapping, inside one image
    // width on either side.
    const int lxlimit = panorama ? min(MP_MAX_KERNEL_HEIGHT, sizex - 1) : MP_MAX_KERNEL_HEIGHT;

    const float4 c0 = MP_tex2D16intNoClip(x, y, sizex, source);
    const size_t o = ((size_t)y * (size_t)sizex + (size_t)x) * 3;
    const float g = MP_geometryOpacityOrCopy(x, y, sizex, sizey, source, dest, params);
    if (!(g > 0.0f)) return;
    const float lum0 = lumr * c0.x + lumg * c0.y + lumb * c0.z;
    const float kk = 1.0f / (float)(k * k);

    int y1 = -k;
    while (y + y1 < 0) y1 += s;
    int y2 = k;
    if (y + y2 >= sizey - 1) y2 = sizey - 1 - y;

    float sw = 0.0f;
    float sd = 0.0f;
    float4 sc = (float4)(0.0f, 0.0f, 0.0f, 0.0f);
    for (int ky = y1; ky <= y2; ky += s) {
        const int l = min(clamp((int)params->lx[MP_MAX_KERNEL_HEIGHT + ky], 1, MP_MAX_KERNEL_HEIGHT), lxlimit);
        int x1 = -l;
        int x2 = l;
        if (!panorama) {
            while (x + x1 < 0) x1 += s;
            if (x + x2 >= sizex - 1) x2 = sizex - 1 - x;
        }
        for (int kx = x1; kx <= x2; kx += s) {
            const float4 c1 = panorama ? MP_tex2D16intSeemless(x + kx, y + ky, sizex, sizey, source)
                                       : MP_tex2D16intNoClip(x + kx, y + ky, sizex, source);
            const float lum1 = lumr * c1.x + lumg * c1.y + lumb * c1.z;
            const float d = fabs(lum0 - lum1);
            const float w = exp(-(float)(kx * kx + ky * ky) * kk) / (d + 0.01f);
            sw += w;
            sd += d * w;
            sc += w * c1;
        }
    }

    float4 r = c0;
    if (sw > 0.0f) {
        const float t = pow(clamp(sd / sw * 32.0f, 0.0f, 1.0f), 0.05f + 1.45f * strength);
        const float4 m = sc / sw;
        float v;
        SPLINECALL
        r = (t * c0 + (1.0f - t) * m) * v + (1.0f - v) * c0;
    }
    MP_storePixel16(dest, o, MP_finishLayerGeometry(c0, r, g, params));
}
#endif
