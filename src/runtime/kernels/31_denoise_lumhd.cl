
// ---- HD luminance denoise ----
// Non-local means on luminance: every candidate of a diamond search window
// is weighted by how much its luminance patch differs from the centre's
// patch; the weighted mean colour is mixed in by the gradation of the
// pixel's luminance. Weights and differences are computed exactly here (the
// CPU quantises them through tables).
#ifndef CL_DISABLE_PixelDeNoiseLumHD
__kernel void MP_calcPixelDeNoiseLumHD(int sizex, int sizey, __global const ushort* source, __global ushort* dest,
                                       __global struct Params* params)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= sizex || y >= sizey) return;

    const int qkerneltab[10] = {DN_K1, DN_K1, DN_K2, DN_K2, DN_K2, DN_K3, DN_K3, DN_K3, DN_K3, DN_K3};
    const int qsearchtab[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

    const float noisefaktor = params->p[0][0] * params->p[0][0] * params->previewscalingfactor;
    const float psf = params->previewscalingfactor;
    const float h = 0.000001f + 0.09f * noisefaktor * (1.0f - sqrt(1.0f - psf));
    const float hkehr = 1.0f / (h * h);
    const float a = 1.0f;
    const float akehr = 1.0f / (a * a);
    const int q = clamp((int)(params->p[1][0] * 9.0f + 0.1f), 0, 9);
    const int K = qkerneltab[q];
    const int L = qsearchtab[q];
    const float lumr = params->lumr;
    const float lumg = params->lumg;
    const float lumb = params->lumb;

    const float4 c0 = MP_tex2D16intNoClip(x, y, sizex, source);
    const float lum0 = lumr * c0.x + lumg * c0.y + lumb * c0.z;

    float g = 1.0f;
#ifdef FEATURE_FILTERLIST_GEOMETRY
    if (params->geometry_needed != 0) {
        g = MP_calcGeometryMethodOpacity(x, y, sizex, sizey, 4, params);
        if (!(g > 0.0f)) {
            const size_t o = ((size_t)y * (size_t)sizex + (size_t)x) * 3;
            dest[o] = source[o];
            dest[o + 1] = source[o + 1];
            dest[o + 2] = source[o + 2];
            return;
        }
    }
#endif

    // Patch around the centre, clipped to the image.
    const int _KxStart0 = max(0, x - K) - x;
    const int _KxEnd0 = min(sizex - 1, x + K) - x;
    const int KyStart0 = max(0, y - K) - y;
    const int KyEnd0 = min(sizey - 1, y + K) - y;
    // Rows of the search window, before the patch limit below.
    const int dyStart = max(0, y + KyStart0 - L) - (y + KyStart0);
    const int dyEnd = min(sizey - 1, y + KyEnd0 + L) - (y + KyEnd0);
    const int _KxStart = _KxStart0 == -3 ? -2 : _KxStart0;
    const int _KxEnd = _KxEnd0 == 3 ? 2 : _KxEnd0;
    const int KyStart = KyStart0 == -3 ? -2 : KyStart0;
    const int KyEnd = KyEnd0 == 3 ? 2 : KyEnd0;

    float wsum = 0.0f;
    for (int ky = KyStart; ky <= KyEnd; ky++) {
        const int kl = K - abs(ky);
        for (int kx = max(_KxStart, -kl); kx <= min(_KxEnd, kl); kx++)
            wsum += MYEXP(-(float)(kx * kx + ky * ky) * akehr);
    }
    const float wnorm = 1.0f / wsum;

    float sw = 0.0f;
    float4 sc = (float4)(0.0f);
    for (int dy = dyStart; dy <= dyEnd; dy++) {
        const int Lline = L - abs(dy);
        const int dxStart = max(0, x + _KxStart0 - Lline) - (x + _KxStart0);
        const int dxEnd = min(sizex - 1, x + _KxEnd0 + Lline) - (x + _KxEnd0);
        for (int dx = dxStart; dx <= dxEnd; dx++) {
            float D = 0.0f;
            for (int ky = KyStart; ky <= KyEnd; ky++) {
                const int kl = K - abs(ky);
                for (int kx = max(_KxStart, -kl); kx <= min(_KxEnd, kl); kx++) {
                    const float4 d = MP_tex2D16intdiffNoClip(x + dx + kx, y + dy + ky, x + kx, y + ky, sizex, source);
                    const float dl = lumr * d.x + lumg * d.y + lumb * d.z;
                    D += MYEXP(-(float)(kx * kx + ky * ky) * akehr) * dl * dl;
                }
            }
            D *= wnorm;
            const float W = MYEXP(-D * D * hkehr);
            sw += W;
            sc += W * MP_tex2D16intNoClip(x + dx, y + dy, sizex, source);
        }
    }
    const float4 m = sc / sw;
    const float v = MP_cubicSplineFromCoefficients(lum0, params);
    float4 r = mix(c0, m, v);

#ifdef FEATURE_FILTERLIST_LAYEREFFECT
    r = MP_calcLayerMethodOpacity(c0, r, (int)params->p[3][0], params->p[3][1] * 0.01f);
#endif
#ifdef FEATURE_FILTERLIST_GEOMETRY
    if (params->geometry_needed != 0) r = MP_calcGeometryMethodBlend(c0, r, g);
#endif
    r = clamp(r, 0.0f, 1.0f);
    const size_t o = ((size_t)y * (size_t)sizex + (size_t)x) * 3;
    dest[o] = (ushort)(r.x * 65535.0f);
    dest[o + 1] = (ushort)(r.y * 65535.0f);
    dest[o + 2] = (ushort)(r.z * 65535.0f);
}
#endif
