
// ---- colour-space conversion ----
// 3x3 matrix in linear light, p[0][0..8] row-major around 0.5
// (m = identity + 4 (p - 0.5)); samples decoded and re-encoded with the
// working gamma 2.2. Per pixel, no neighbours, no layer or geometry.
#ifndef CL_DISABLE_PixelColorSpaceConversion
__kernel void MP_calcPixelColorSpaceConversion(int sizex, int sizey, __global const ushort* source,
                                               __global ushort* dest, __global struct Params* params)
{
#pragma OPENCL FP_CONTRACT OFF
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= sizex || y >= sizey) return;
    const float gam = 2.2f;
    const float k = 1.0f / 65535.0f;
    float m[9];
    int identity = 1;
    for (int i = 0; i < 9; i++) {
        const float v = params->p[0][i];
        m[i] = ((i % 4) == 0 ? 1.0f : 0.0f) + 4.0f * ((isnan(v) ? 0.5f : v) - 0.5f);
        identity = identity && m[i] == ((i % 4) == 0 ? 1.0f : 0.0f);
    }
    const size_t o = ((size_t)y * (size_t)sizex + (size_t)x) * 3;
    if (identity) {
        dest[o] = source[o];
        dest[o + 1] = source[o + 1];
        dest[o + 2] = source[o + 2];
        return;
    }
    const float r = pow((float)source[o] * 1.5259022e-05f, gam);
    const float g = pow((float)source[o + 1] * 1.5259022e-05f, gam);
    const float b = pow((float)source[o + 2] * 1.5259022e-05f, gam);
    const float c[3] = {m[0] * r + m[1] * g + m[2] * b, m[3] * r + m[4] * g + m[5] * b,
                        m[6] * r + m[7] * g + m[8] * b};
    for (int ch = 0; ch < 3; ch++)
        dest[o + ch] = (ushort)(pow(clamp(c[ch], 0.0f, 1.0f), 1.0f / gam) * 65535.0f + 0.5f);
}
#endif
