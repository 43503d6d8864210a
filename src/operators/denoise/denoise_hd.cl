
// ---- HD luminance denoise ----
// Non-local means on luminance: every candidate of a diamond search window
// is weighted by how much its luminance patch differs from the centre's
// patch; the weighted mean colour is mixed in by the gradation of the
// pixel's luminance. Weights and differences are computed exactly here (the
// CPU reads the weights from a fine table of D / h). Strength 0 smooths
// nothing: the centre is the only candidate.
#include "runtime/hd_patch_tables.h"
#ifndef CL_DISABLE_PixelDeNoiseLumHD
__kernel void MP_calcPixelDeNoiseLumHD(int sizex, int sizey, __global const ushort* source, __global ushort* dest,
                                       __global struct Params* params)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= sizex || y >= sizey) return;

    const int qkerneltab[10] = KF_HD_PATCH_SIZES;
    const int qsearchtab[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

    const float noisefaktor = params->p[0][0] * params->p[0][0] * params->previewscalingfactor;
    const float psf = params->previewscalingfactor;
    const float h = 0.000001f + 0.09f * noisefaktor * (1.0f - sqrt(1.0f - psf));
    const float hkehr = 1.0f / (h * h);
    const float a = 1.0f;
    const float akehr = 1.0f / (a * a);
    const int q = clamp((int)(params->p[1][0] * 9.0f + 0.1f), 0, 9);
    const int K = qkerneltab[q];
    const int L = (params->p[0][0] > 0.0f && h > 0.0f && isfinite(h)) ? qsearchtab[q] : 0;
    const float lumr = params->lumr;
    const float lumg = params->lumg;
    const float lumb = params->lumb;

    const float4 c0 = MP_tex2D16intNoClip(x, y, sizex, source);
    const float lum0 = lumr * c0.x + lumg * c0.y + lumb * c0.z;

    const float g = MP_geometryOpacityOrCopy(x, y, sizex, sizey, source, dest, params);
    if (!(g > 0.0f)) return;

    // Patch around the centre, clipped to the image; the compared patch is
    // held within +-2 columns and rows (the search window is not).
    const int4 clip = MP_hdPatchBounds(x, y, sizex, sizey, K);
    const int4 patch = (int4)(clip.x == -3 ? -2 : clip.x, clip.y == 3 ? 2 : clip.y, clip.z == -3 ? -2 : clip.z,
                              clip.w == 3 ? 2 : clip.w);
    const float4 m =
        MP_hdSimilarityMean(x, y, sizex, sizey, source, K, L, clip, patch, akehr, hkehr, h, lumr, lumg, lumb);
    const float v = MP_cubicSplineFromCoefficients(lum0, params);
    const float4 r = MP_finishLayerGeometry(c0, mix(c0, m, v), g, params);
    MP_storePixel16(dest, ((size_t)y * (size_t)sizex + (size_t)x) * 3, r);
}
#endif
