
// ---- geometry masks ----
// Opacity of pixel (x, y) from the up to 32 soft shapes of row idx, computed
// directly from the row as stored (direction, half-width, half-height,
// softness, shape, opacity, centre x, centre y per shape). Rows are in
// whole-image coordinates: y_offset places a stripe of a tall image.
#ifdef FEATURE_FILTERLIST_GEOMETRY
float MP_calcGeometryMethodOpacity(int x, int y, int sizex, int sizey, int idx, STRUCTTYPE Params* params)
{
    float add = -1.0f;
    float sub = -1.0f;
    int addflag = 0;
    const float width = (float)params->width;
    const float height = (float)params->height;
    const float x0 = (float)x / width;
    const float y1 = (float)(y + params->y_offset) / height;
    const int count = min(params->geometry_needed, MP_MAX_GEOMETRYSETS);
    for (int i = 0; i < count; i++) {
        STRUCTTYPE const float* g = &params->p[idx][i * 8];
        // types read as the painter reads them: rounded, 1 or 2, else unused
        const float dir = (g[0] > -4.0f && g[0] < 4.0f) ? round(g[0]) : 0.0f;
        if (dir != 1.0f && dir != 2.0f) continue;
        if (dir == 1.0f) addflag = 1;
        const float dy = fabs(y1 - g[7]) / g[2];
        if (!(dy <= 1.0f)) continue;
        float dx = fabs(x0 - g[6]);
        if (params->panoramamode)
            dx = min(min(g[6] - ((float)x - width) / width, dx), ((float)x + width) / width - g[6]);
        dx = dx / g[1];
        if (!(dx < 1.0f)) continue;
        const float f = g[4] * 0.999f + 0.001f;
        const float n = f < 0.5f ? 2.0f * f + 1.0f : (f - 0.5f) * 8.0f * ((f - 0.5f) * 8.0f) + 2.0f;
        const float len = pow(dx, n) + pow(dy, n);
        if (!(len <= 1.0f)) continue;
        const float v = pow(1.0f - pow(len, 1.0f / (n * MP_GEOMETRY_SHARPNESS_EXP + (1.0f - MP_GEOMETRY_SHARPNESS_EXP))),
                            (1.0f - g[3]) * 1.999f + 0.001f) * g[5];
        if (dir == 1.0f) add = fmax(add, v);
        else sub = fmax(sub, v);
    }
    // without additive shapes the whole image starts selected
    if (add < 0.0f) add = addflag ? 0.0f : 1.0f;
    if (sub >= 0.0f) add = add - sub;
    if (add < MP_GEOMETRY_LOW_CLIPPING) return 0.0f;
    if (add > 1.0f) return 1.0f;
    return add;
}

float4 MP_calcGeometryMethod(float4 color0, float4 colore, int x, int y, int sizex, int sizey, int idx, STRUCTTYPE Params* params)
{
    return mix(color0, colore, MP_calcGeometryMethodOpacity(x, y, sizex, sizey, idx, params));
}

float4 MP_calcGeometryMethodBlend(float4 color0, float4 colore, float opacity)
{
    return mix(color0, colore, opacity);
}
#endif
