// Painting the stencil table: one soft disc per entry, 12-bit fixed-point
// weights falling from 4096 at the centre to 0 at the rim.
#include <algorithm>
#include <cmath>

#include "core/mp_types.h"
#include "operators/stencil/stencil_core.h"

namespace {

bool inUnit(float v) { return v >= 0.0f && v <= 1.0f; }  // NaN fails

int paintDisc(float dstx, float dsty, float radius, float srcx, float srcy, int width, int height, uint16_t* dst,
              const uint16_t* src) {
    if (!dst || !src) return MP_ZEROPOINTER;
    const int cdx = int(float(width) * dstx), cdy = int(float(height) * dsty);
    const int csx = int(float(width) * srcx), csy = int(float(height) * srcy);
    const int shorter = std::min(width, height);
    float R = float(shorter) * radius;
    if (!std::isfinite(R)) return MP_SUCCESS;
    // A reach beyond the image would only walk empty rows; an absurd radius
    // from a project would walk them for a very long time.
    if (R > float(shorter)) return MP_SUCCESS;
    const int Rint = int(R);
    if (R <= 0.0f) R = 0.001f;
    const float R2 = R * R;
    const float inv = 1.0f / R;
    const float inv2 = inv * inv;
    for (int dy = -Rint; dy <= Rint; ++dy) {
        const int ty = cdy + dy, sy = csy + dy;
        if (ty < 0 || ty >= height || sy < 0 || sy >= height) continue;
        const int dxFirst = std::max({-Rint, -cdx, -csx});
        const int dxLast = std::min({Rint, width - 1 - cdx, width - 1 - csx});
        uint16_t* drow = dst + (size_t(ty) * size_t(width)) * 3;
        const uint16_t* srow = src + (size_t(sy) * size_t(width)) * 3;
        for (int dx = dxFirst; dx <= dxLast; ++dx) {
            const float d2 = float(dx * dx + dy * dy);
            if (!(d2 < R2)) continue;
            const float q = d2 * inv2;
            const int a = int((1.0f - q * q) * 4096.0f);
            const int b = 4096 - a;
            uint16_t* d = drow + size_t(cdx + dx) * 3;
            const uint16_t* s = srow + size_t(csx + dx) * 3;
            for (int c = 0; c < 3; ++c) d[c] = uint16_t((a * int(s[c]) + b * int(d[c])) >> 12);
        }
    }
    return MP_SUCCESS;
}

}  // namespace

void MP_StencilPaint(int count, const float* dstx, const float* dsty, const float* radius, const float* srcx,
                     const float* srcy, int width, int height, uint16_t* dst, const uint16_t* src) {
    if (!dstx || !dsty || !radius || !srcx || !srcy || width <= 0 || height <= 0) return;
    for (int i = 0; i < count; ++i) {
        if (!inUnit(dstx[i]) || !inUnit(dsty[i]) || !inUnit(srcx[i]) || !inUnit(srcy[i])) continue;
        (void)paintDisc(dstx[i], dsty[i], radius[i], srcx[i], srcy[i], width, height, dst, src);
    }
}
