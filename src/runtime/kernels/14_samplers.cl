
// ---- pixel reads ----
// 16-bit interleaved RGB images, rows top-down; results (R, G, B, 0) as
// samples / 65535.
float4 MP_tex2D16intNoClip(int x, int y, int sizex, __global const ushort* textur)
{
    const size_t o = ((size_t)y * (size_t)sizex + (size_t)x) * 3;
    return (float4)((float)textur[o], (float)textur[o + 1], (float)textur[o + 2], 0.0f) / 65535.0f;
}

float4 MP_tex2D16intClip(int x, int y, int sizex, int sizey, __global const ushort* textur)
{
    return MP_tex2D16intNoClip(clamp(x, 0, sizex - 1), clamp(y, 0, sizey - 1), sizex, textur);
}

float4 MP_tex2D16intdiffNoClip(int x1, int y1, int x2, int y2, int sizex, __global const ushort* textur)
{
    const size_t o1 = ((size_t)y1 * (size_t)sizex + (size_t)x1) * 3;
    const size_t o2 = ((size_t)y2 * (size_t)sizex + (size_t)x2) * 3;
    return (float4)((float)((int)textur[o1] - (int)textur[o2]),
                    (float)((int)textur[o1 + 1] - (int)textur[o2 + 1]),
                    (float)((int)textur[o1 + 2] - (int)textur[o2 + 2]), 0.0f) / 65535.0f;
}

// Columns wrap by one width so that neighbourhoods cross the left and right
// edge in panorama mode; rows are used as given.
float4 MP_tex2D16intSeemless(int x, int y, int sizex, int sizey, __global const ushort* textur)
{
    if (x < 0) x += sizex;
    else if (x >= sizex) x -= sizex;
#ifdef MP_PANORAMA_VERTIKAL
    if (y < 0) y += sizey;
    else if (y >= sizey) y -= sizey;
#endif
    return MP_tex2D16intNoClip(x, y, sizex, textur);
}

// Bilinear read with clamped taps, mixed down the columns, then across.
float4 MP_tex2D16intBilinear(float x, float y, int sizex, int sizey, __global const ushort* textur)
{
    const float fx0 = floor(x);
    const float fy0 = floor(y);
    const int xa = clamp((int)fx0, 0, sizex - 1);
    const int xb = clamp((int)floor(x + 1.0f), 0, sizex - 1);
    const int ya = clamp((int)fy0, 0, sizey - 1);
    const int yb = clamp((int)floor(y + 1.0f), 0, sizey - 1);
    const float wx = x - fx0;
    const float wy = y - fy0;
    const float4 left = mix(MP_tex2D16intNoClip(xa, ya, sizex, textur), MP_tex2D16intNoClip(xa, yb, sizex, textur), wy);
    const float4 right = mix(MP_tex2D16intNoClip(xb, ya, sizex, textur), MP_tex2D16intNoClip(xb, yb, sizex, textur), wy);
    return mix(left, right, wx);
}
