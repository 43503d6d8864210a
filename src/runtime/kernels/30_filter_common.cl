
// ---- helpers shared by the filter kernels ----

// Truncating store of a colour in 0..1 as three 16-bit samples.
void MP_storePixel16(__global ushort* dest, size_t o, float4 r)
{
    dest[o] = (ushort)(r.x * 65535.0f);
    dest[o + 1] = (ushort)(r.y * 65535.0f);
    dest[o + 2] = (ushort)(r.z * 65535.0f);
}

// Geometry opacity (method 4) of the pixel, 1 when no geometry is set. Where
// the pixel lies outside the geometry (opacity not above 0) the source pixel
// is copied to dest and the caller has nothing more to do.
float MP_geometryOpacityOrCopy(int x, int y, int sizex, int sizey, __global const ushort* source,
                               __global ushort* dest, STRUCTTYPE Params* params)
{
    float g = 1.0f;
#ifdef FEATURE_FILTERLIST_GEOMETRY
    if (params->geometry_needed != 0) {
        g = MP_calcGeometryMethodOpacity(x, y, sizex, sizey, 4, params);
        if (!(g > 0.0f)) {
            const size_t o = ((size_t)y * (size_t)sizex + (size_t)x) * 3;
            dest[o] = source[o];
            dest[o + 1] = source[o + 1];
            dest[o + 2] = source[o + 2];
        }
    }
#endif
    return g;
}

// Layer effect of p[3], then the geometry opacity g found before, then the
// clamp to 0..1.
float4 MP_finishLayerGeometry(float4 c0, float4 r, float g, STRUCTTYPE Params* params)
{
#ifdef FEATURE_FILTERLIST_LAYEREFFECT
    r = MP_calcLayerMethodOpacity(c0, r, (int)params->p[3][0], params->p[3][1] * 0.01f);
#endif
#ifdef FEATURE_FILTERLIST_GEOMETRY
    if (params->geometry_needed != 0) r = MP_calcGeometryMethodBlend(c0, r, g);
#endif
    return clamp(r, 0.0f, 1.0f);
}

// Layer effect, clamp to 0..1, then the geometry opacity of method `method`
// (the source colour where the pixel lies outside the geometry).
float4 MP_finishLayerClampGeometry(float4 c0, float4 r, int layertype, float layeropa, int x, int y, int sizex,
                                   int sizey, int method, STRUCTTYPE Params* params)
{
#ifdef FEATURE_FILTERLIST_LAYEREFFECT
    r = MP_calcLayerMethodOpacity(c0, r, layertype, layeropa);
#endif
    r = clamp(r, 0.0f, 1.0f);
#ifdef FEATURE_FILTERLIST_GEOMETRY
    if (params->geometry_needed != 0) {
        const float gm = MP_calcGeometryMethodOpacity(x, y, sizex, sizey, method, params);
        r = gm > 0.0f ? MP_calcGeometryMethodBlend(c0, r, gm) : c0;
    }
#endif
    return r;
}

// Diamond patch of radius K around (x, y) clipped to the image, as offsets
// from the pixel: (first column, last column, first row, last row).
int4 MP_hdPatchBounds(int x, int y, int sizex, int sizey, int K)
{
    return (int4)(max(0, x - K) - x, min(sizex - 1, x + K) - x, max(0, y - K) - y, min(sizey - 1, y + K) - y);
}

// Similarity mean of the HD filters: every candidate of the diamond search
// window of radius L is weighted by exp(-D^2 hkehr), where D is the
// Gaussian-weighted (akehr) squared luminance difference between its patch
// and the centre's patch; candidates at D >= 5 h (weight below 1.4e-11)
// get none, as in the CPU's weight table. `clip` is the image-clipped patch
// that bounds the search window, `patch` the part of it that is compared.
float4 MP_hdSimilarityMean(int x, int y, int sizex, int sizey, __global const ushort* source, int K, int L,
                           int4 clip, int4 patch, float akehr, float hkehr, float h, float lumr, float lumg,
                           float lumb)
{
    const int dyStart = max(0, y + clip.z - L) - (y + clip.z);
    const int dyEnd = min(sizey - 1, y + clip.w + L) - (y + clip.w);

    float wsum = 0.0f;
    for (int ky = patch.z; ky <= patch.w; ky++) {
        const int kl = K - abs(ky);
        for (int kx = max(patch.x, -kl); kx <= min(patch.y, kl); kx++)
            wsum += MYEXP(-(float)(kx * kx + ky * ky) * akehr);
    }
    const float wnorm = 1.0f / wsum;
    const float dmax = 5.0f * h;

    float sw = 0.0f;
    float4 sc = (float4)(0.0f);
    for (int dy = dyStart; dy <= dyEnd; dy++) {
        const int Lline = L - abs(dy);
        const int dxStart = max(0, x + clip.x - Lline) - (x + clip.x);
        const int dxEnd = min(sizex - 1, x + clip.y + Lline) - (x + clip.y);
        for (int dx = dxStart; dx <= dxEnd; dx++) {
            float D = 0.0f;
            for (int ky = patch.z; ky <= patch.w; ky++) {
                const int kl = K - abs(ky);
                for (int kx = max(patch.x, -kl); kx <= min(patch.y, kl); kx++) {
                    const float4 d = MP_tex2D16intdiffNoClip(x + dx + kx, y + dy + ky, x + kx, y + ky, sizex, source);
                    const float dl = lumr * d.x + lumg * d.y + lumb * d.z;
                    D += MYEXP(-(float)(kx * kx + ky * ky) * akehr) * dl * dl;
                }
            }
            D *= wnorm;
            const float W = D < dmax ? MYEXP(-D * D * hkehr) : 0.0f;
            sw += W;
            sc += W * MP_tex2D16intNoClip(x + dx, y + dy, sizex, source);
        }
    }
    return sc / sw;
}
