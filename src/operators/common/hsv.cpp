/*
 * Converts single pixels between RGB and hexcone HSV without keeping any state.
 */
#include "operators/common/hsv.h"

#include <algorithm>
#include <cmath>

void MP_calcRGBToHSV(float r, float g, float b, float* h, float* s, float* v, MP_HsvOptions options) {
    float mx = std::max(r, std::max(g, b));
    const float mn = std::min(r, std::min(g, b));
    if (options.clampValue) mx = std::clamp(mx, 0.0f, 1.0f);
    float delta = mx - mn;
    // With clampValue the maximum can fall below the minimum (1.2 clamped to 1), so negative
    // spreads land here too, as does NaN.
    if (!(delta > 0.0f)) delta = 0.001f;
    if (mx == 0.0f) {
        *h = 0.0f;
        *s = 0.0f;
        *v = 0.0f;
        return;
    }
    float hue;
    if (mx == r)
        hue = (g - b) / delta;
    else if (mx == g)
        hue = (b - r) / delta + 2.0f;
    else
        hue = (r - g) / delta + 4.0f;
    hue *= 60.0f;
    // Only the red sector goes negative: (1, 0, 0.5) gives -0.5, so -30 degrees, stored as 330.
    if (hue < 0.0f) hue += 360.0f;
    *h = hue;
    *s = delta / mx;
    *v = mx;
}

bool MP_calcHSVToRGB(float h, float s, float v, float* r, float* g, float* b, MP_HsvOptions options) {
    const float hh = h * 0.016666666f;
    // The negated test also rejects NaN; the bound of 7 lets sector 6 reach the wrap option.
    if (!(hh >= 0.0f && hh < 7.0f)) return false;
    const float fl = std::floor(hh);
    int i = int(fl);
    // Position inside the sector: h = 90 with s = v = 1 gives sector 1, f = 0.5 and the colour
    // (0.5, 1, 0).
    const float f = hh - fl;
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - f * s);
    const float t = v * (1.0f - (1.0f - f) * s);
    if (i == 6 && options.wrapSector6) i = 0;
    switch (i) {
        case 0: *r = v, *g = t, *b = p; return true;
        case 1: *r = q, *g = v, *b = p; return true;
        case 2: *r = p, *g = v, *b = t; return true;
        case 3: *r = p, *g = q, *b = v; return true;
        case 4: *r = t, *g = p, *b = v; return true;
        case 5: *r = v, *g = p, *b = q; return true;
        default: return false;
    }
}
