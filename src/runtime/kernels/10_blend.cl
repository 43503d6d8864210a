
// ---- layer blending ----
// Lays the operator's result (colore) over the unprocessed pixel (color0)
// with one of 42 blend formulas, mixes by the opacity and clamps. Written
// branch-free: every formula is evaluated and the one of the type selected.
#ifdef FEATURE_FILTERLIST_LAYEREFFECT
float4 MP_calcLayerMethodOpacity(float4 color0, float4 colore, int typ, float opacity)
{
    const float4 b = color0;
    const float4 e = colore;
    const float4 one = (float4)(1.0f);
    const float4 mid = (float4)(0.5f);
    const float4 eps = (float4)(MP_EPSILON);
    const int4 bLow = isless(b, mid) | isequal(b, mid);   // b <= 0.5 per channel
    const float qb = (b.x + b.y + b.z) * 0.3333f;
    const float qe = (e.x + e.y + e.z) * 0.3333f;

    const float4 vivid = select(e / (2.0f * (one - b) + eps), one - (one - e) / (2.0f * b + eps), bLow);
    const float4 ep = fmax(e, (float4)(0.0f));

    float4 r = e;
    r = typ == 1 ? fmax(b, e) : r;
    r = typ == 2 ? fmin(b, e) : r;
    r = typ == 3 ? b * e : r;
    r = typ == 4 ? (b + e) * 0.5f : r;
    r = typ == 5 ? sqrt(b * e * (b + e) * 0.5f) : r;
    r = typ == 6 ? 2.0f * (e - b) + b : r;
    r = typ == 7 ? fabs(e - b) : r;
    r = typ == 8 ? one - fabs(one - e - b) : r;
    r = typ == 9 ? one - (one - b) * (one - e) : r;
    r = typ == 10 ? b + e - 2.0f * b * e : r;
    r = typ == 11 ? select(e * e / (b + eps), b * b / (e + eps), isless(b, e)) : r;
    r = typ == 12 ? select((sqrt(ep) - ep) * (2.0f * b - one) + ep, (ep - ep * ep) * (2.0f * b - one) + ep, bLow) : r;
    r = typ == 13 ? select(one - 2.0f * (one - b) * (one - e), 2.0f * b * e, bLow) : r;
    r = typ == 14 ? e / (one - b + eps) : r;
    r = typ == 15 ? one - (one - e) / (b + eps) : r;
    r = typ == 16 ? b + e : r;
    r = typ == 17 ? b + e - one : r;
    r = typ == 18 ? 2.0f * b + e - one : r;
    r = typ == 19 ? vivid : r;
    r = typ == 20 ? select(select(e, 2.0f * b, isgreater(e, 2.0f * b)), 2.0f * b - one, isless(e, 2.0f * b - one)) : r;
    r = typ == 21 ? round(vivid) : r;
    r = typ == 22 ? e * e / (one - b + eps) : r;
    r = typ == 23 ? b * b / (fmax((float4)(0.0f), one - e) + eps) : r;
    r = typ == 24 ? fmin(b, e) - fmax(b, e) + one : r;
    r = typ == 25 ? e / (b + eps) : r;
    r = typ == 26 ? sqrt(b * b * b + e * e * e) : r;
    r = typ == 27 ? sqrt((b * b + e * e) * 0.5f) : r;
    r = typ == 28 ? e - ((float4)(qe) - b) * 0.5f : r;
    r = typ == 29 ? e + ((float4)(qe) - b) * 0.5f : r;
    r = typ == 30 ? (qe < 0.5f ? 2.0f * b * e : one - 2.0f * (one - b) * (one - e)) : r;
    r = typ == 31 ? (one - e) * e + b : r;
#ifdef FEATURE_FILTERLIST_LAYEREFFECT_EXT
    // how far the base pixel is from grey
    const float rg = (fabs(qb - b.x) + fabs(qb - b.y) + fabs(qb - b.z)) * 0.3333f;
    const float g1 = 1.0f - rg;
    r = typ == 32 ? mix(b, e, 1.0f - qb) : r;
    r = typ == 33 ? mix(b, e, 1.0f - fabs(0.5f - qb) * 2.0f) : r;
    r = typ == 34 ? mix(b, e, qb) : r;
    r = typ == 35 ? mix(b, e, g1 * g1 * g1 * g1) : r;
    r = typ == 36 ? mix(b, e, pow(rg, 0.25f)) : r;
    r = typ == 37 ? (float4)(e.x, b.y, b.z, e.w) : r;
    r = typ == 38 ? (float4)(b.x, e.y, b.z, e.w) : r;
    r = typ == 39 ? (float4)(b.x, b.y, e.z, e.w) : r;
    r = typ == 40 ? (float4)(b.x, e.y, e.z, e.w) : r;
    r = typ == 41 ? (float4)(e.x, b.y, e.z, e.w) : r;
    r = typ == 42 ? (float4)(e.x, e.y, b.z, e.w) : r;
#endif
    return clamp(mix(color0, r, opacity), 0.0f, 1.0f);
}
#else
float4 MP_calcLayerMethodOpacity(float4 color0, float4 colore, int typ, float opacity)
{
    return colore;
}
#endif
