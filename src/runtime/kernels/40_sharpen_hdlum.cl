
// ---- HD luminance sharpening ----
// Unsharp detail measured on the patch-similarity mean: d = lum(m) -
// gauss(lum), where m is the HD denoise's weighted mean at the pixel (fixed
// strength 0.5, the same patch/search tables) and gauss a Gaussian of sigma
// 0.5 + psf; the sharpened luminance is held within the 3x3 range widened by
// 10 % of it and mixed in by the gradation. Reach: L + K + ceil(3 sigma)
// rows, well inside the stripe overlap of radius 80.
#ifndef CL_DISABLE_PixelHDLumSharpen
__kernel void MP_calcPixelHDLumSharpen(int sizex, int sizey, __global const ushort* source, __global ushort* dest,
                                       __global struct Params* params)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= sizex || y >= sizey) return;

    const int qkerneltab[10] = {DN_K1, DN_K1, DN_K2, DN_K2, DN_K2, DN_K3, DN_K3, DN_K3, DN_K3, DN_K3};
    const float psf = params->previewscalingfactor;
    const float h = 0.000001f + 0.09f * 0.25f * psf * (1.0f - sqrt(1.0f - psf));
    const float hkehr = 1.0f / (h * h);
    const int q = clamp((int)(params->p[1][0] * 9.0f + 0.1f), 0, 9);
    const int K = qkerneltab[q];
    const int L = q + 1;
    const float lumr = params->lumr;
    const float lumg = params->lumg;
    const float lumb = params->lumb;

    const float4 c0 = MP_tex2D16intNoClip(x, y, sizex, source);
    const float lum0 = lumr * c0.x + lumg * c0.y + lumb * c0.z;

    const float g = MP_geometryOpacityOrCopy(x, y, sizex, sizey, source, dest, params);
    if (!(g > 0.0f)) return;

    // Similarity mean (as the HD luminance denoise, whole clipped patch, unit
    // Gaussian).
    const int4 clip = MP_hdPatchBounds(x, y, sizex, sizey, K);
    const float4 m = MP_hdSimilarityMean(x, y, sizex, sizey, source, K, L, clip, clip, 1.0f, hkehr, h, lumr, lumg, lumb);
    // The host quantises the mean to 16 bits before taking its luminance.
    const float4 mq = floor(clamp(m, 0.0f, 1.0f) * 65535.0f) * (1.0f / 65535.0f);
    const float mlum = lumr * mq.x + lumg * mq.y + lumb * mq.z;

    // Gaussian of the luminance and the 3x3 range, rows and columns clamped.
    const float sigma = 0.5f + 1.0f * fmin(psf > 0.0f ? psf : 1.0f, 1.0f);
    const int R = clamp((int)ceil(3.0f * sigma), 1, 64);
    // Separable weights, computed once per work item (R <= 64).
    float gk[129];
    for (int k = -R; k <= R; k++) gk[k + R] = exp(-(float)(k * k) / (2.0f * sigma * sigma));
    float gsum = 0.0f, gw = 0.0f;
    for (int dy = -R; dy <= R; dy++) {
        const int yy = clamp(y + dy, 0, sizey - 1);
        const float wy = gk[dy + R];
        for (int dx = -R; dx <= R; dx++) {
            const int xx = clamp(x + dx, 0, sizex - 1);
            const float wxy = gk[dx + R] * wy;
            const float4 c = MP_tex2D16intNoClip(xx, yy, sizex, source);
            gsum += wxy * (lumr * c.x + lumg * c.y + lumb * c.z);
            gw += wxy;
        }
    }
    float mn = lum0, mx = lum0;
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) {
            const float4 c = MP_tex2D16intNoClip(clamp(x + dx, 0, sizex - 1), clamp(y + dy, 0, sizey - 1), sizex, source);
            const float l = lumr * c.x + lumg * c.y + lumb * c.z;
            mn = fmin(mn, l);
            mx = fmax(mx, l);
        }
    const float halo = 0.1f * (mx - mn);
    float lt = lum0 + 1.5f * params->p[0][0] * (mlum - gsum / gw);
    lt = clamp(lt, mn - halo, mx + halo);
    float v;
    SPLINECALL
    const float dlum = v * (lt - lum0);
    const float4 r = MP_finishLayerGeometry(c0, c0 + (float4)(dlum, dlum, dlum, 0.0f), g, params);
    const size_t o = ((size_t)y * (size_t)sizex + (size_t)x) * 3;
    dest[o] = (ushort)(r.x * 65535.0f + 0.5f);
    dest[o + 1] = (ushort)(r.y * 65535.0f + 0.5f);
    dest[o + 2] = (ushort)(r.z * 65535.0f + 0.5f);
}
#endif
