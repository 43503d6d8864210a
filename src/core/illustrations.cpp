/*
 * Paints small explanatory pictures into buffers passed in: tone curves, shapes, colour fields, a
 * temperature strip and a picker preview. Finished pictures are 32-bit ARGB, while the line,
 * marker, grid and curve routines work on 16-bit RGB triplets. The picker preview joins the two:
 * it layers its drawing in a 16-bit work buffer and finally keeps the high byte of each channel.
 * The colour wheel and the style field each have a search that finds the position of a colour by
 * trying the forward formula.
 */
#include "core/illustrations.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "core/image_ops.h"
#include "core/mp_buffers.h"
#include "core/mp_init.h"
#include "core/mp_settings.h"
#include "core/mp_types.h"
#include "core/splines.h"
#include "core/statistics.h"

namespace {

constexpr float kPi = 3.1415927f;

// Truncates rather than rounds, so 0.5 becomes 127. The clamp follows the cast, so v must already
// be small enough for an int.
inline int to8(float v) { return std::clamp(int(v * 255.0f), 0, 255); }

// Channels must already lie in 0 to 255; other values would spill into the neighbouring bits.
inline uint32_t argb8(int r, int g, int b) {
    return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

inline uint32_t argbF(float r, float g, float b) { return argb8(to8(r), to8(g), to8(b)); }

inline uint32_t* rowOf(uint32_t* argb, int stride, int y) { return argb + size_t(y) * size_t(stride); }

void fillIllustrations(uint32_t* argb, int W, int H, int stride, uint32_t colour) {
    for (int y = 0; y < H; ++y) std::fill_n(rowOf(argb, stride, y), W, colour);
}

// Style colour anchors in 1/256, the hue loop in six segments.
constexpr int kStyleAnchors[3][7] = {
    {100, 100, 54, 54, 54, 100, 100},
    {54, 100, 100, 100, 54, 54, 54},
    {54, 54, 54, 100, 100, 100, 54},
};

// Mixes neighbouring anchors linearly; the last anchor column equals the first, so the hue loop
// closes. With W = 600, column 50 gives h = 0.5: red 100, green (54 + 100) / 2 = 77 and blue 54,
// each over 256. Going down, w fades this colour while lift rises towards 0.4, so the field ends
// near an even grey.
void styleColour(int k, int j, int W, int H, int boost, float out[3]) {
    const float h = float(k) / float(W) * 6.0f;
    const int n = std::clamp(int(h), 0, 5);
    const float phi = h - float(n);
    const float w = 1.0f - float(j) / float(H);
    const float lift = 0.4f * float(j) / float(H);
    for (int c = 0; c < 3; ++c) {
        float v = (float(kStyleAnchors[c][n]) * (1.0f - phi) + float(kStyleAnchors[c][n + 1]) * phi) / 256.0f * w +
                  lift;
        // Inside the field v does not exceed 0.4, so the boosted value stays within 0.76 and does
        // not clip.
        if (boost) v *= 1.9f;
        out[c] = v;
    }
}

// ---- 16-bit surface helpers ----

inline void put16(uint16_t* s, int W, int H, int x, int y, int r, int g, int b) {
    // Clipping here lets the line routines pass coordinates outside the picture. Rows are exactly
    // W pixels apart; there is no separate stride.
    if (x < 0 || y < 0 || x >= W || y >= H) return;
    uint16_t* p = s + (size_t(y) * size_t(W) + size_t(x)) * 3;
    p[0] = uint16_t(r);
    p[1] = uint16_t(g);
    p[2] = uint16_t(b);
}

// Calls f(x, y) for every dot of the segment (x0, y0)-(x1, y1).
template <typename F>
void forLinePoints(float x0, float y0, float x1, float y1, F f) {
    const float dx = x1 - x0, dy = y1 - y0;
    float len = std::sqrt(dx * dx + dy * dy);
    if (!(len > 0.0f)) len = 1.0f;
    // A line from (0, 0) to (3, 0) gets dots at 0.5, 1.5 and 2.5, which are columns 0, 1 and 2;
    // the end point is left out. The cap bounds the work and keeps the cast in range.
    const int n = int(std::min(len, 1.0e6f));
    for (int j = 0; j < n; ++j) {
        const float fx = x0 + dx / len * (float(j) + 0.5f);
        const float fy = y0 + dy / len * (float(j) + 0.5f);
        // Drops NaN and values too far off to cast. The picture size is not known here, so f has
        // to clip. Dots down to -2 pass because a thick line centred on column -1 still touches
        // column 0.
        if (!(fx > -2.0f && fy > -2.0f && fx < 1.0e8f && fy < 1.0e8f)) continue;
        f(int(fx), int(fy));
    }
}

// Picker points are pairs of fractions. Here y grows downwards, whereas the curve routine reads
// its pairs with y growing upwards.
inline int pointX(const float* picker, int i, int W) { return int(picker[2 * i] * float(W)); }
inline int pointY(const float* picker, int i, int H) { return int(picker[2 * i + 1] * float(H)); }

// Each arm covers 8 pixels on both sides of the centre, 17 dots in all, since the end at + 9 is
// not reached. The added 0.5 keeps the fixed coordinate in the middle of its pixel.
void crosshair(uint16_t* s, int W, int H, int x, int y) {
    MP_UI_DrawLine16(s, W, H, float(x - 8), float(y) + 0.5f, float(x + 9), float(y) + 0.5f, 65535, 65535, 65535);
    MP_UI_DrawLine16(s, W, H, float(x) + 0.5f, float(y - 8), float(x) + 0.5f, float(y + 9), 65535, 65535, 65535);
}

// pk holds six points as x, y pairs, twelve floats; the spline takes the six x values first and
// then the six y values.
float splineAt(const float* pk, float x, int clamp) {
    return MP_cubicSpline(x, pk[0], pk[2], pk[4], pk[6], pk[8], pk[10], pk[1], pk[3], pk[5], pk[7], pk[9], pk[11],
                          clamp);
}

}  // namespace

// Treats the position as an HSV colour: the angle is the hue, the distance s from the centre the
// saturation, and 1 - s the value. The centre is therefore white, and the rim and all beyond it
// black. At (0.5, 0.25) s is 0.5 and the hue 0, which gives (0.5, 0.25, 0.25).
void MP_UI_ColorWheelToRGB(float x, float y, float* red, float* green, float* blue) {
    const float dx = (x - 0.5f) * 2.0f, dy = (y - 0.5f) * 2.0f;
    const float s = std::sqrt(dx * dx + dy * dy);
    const float v = 1.0f - s;
    float r = 0.0f, g = 0.0f, b = 0.0f;
    if (v >= 0.0f) {
        if (s == 0.0f) {
            r = g = b = v;
        } else {
            // atan2 returns -180 to 180 degrees, so the turned angle can be negative and is
            // wrapped before the sector is chosen. The turn by 90 puts red straight above the
            // centre.
            float h = std::atan2(dy, dx) * 180.0f / kPi + 90.0f;
            while (h < 0.0f) h += 360.0f;
            while (h >= 360.0f) h -= 360.0f;
            const float hf = h / 60.0f;
            int k = int(std::floor(hf));
            const float f = hf - float(k);
            if (k > 5) k -= 6;
            const float p = (1.0f - s) * v;
            const float q = (1.0f - f * s) * v;
            const float t = (1.0f - (1.0f - f) * s) * v;
            switch (k) {
                case 0: r = v; g = t; b = p; break;
                case 1: r = q; g = v; b = p; break;
                case 2: r = p; g = v; b = t; break;
                case 3: r = p; g = q; b = v; break;
                case 4: r = t; g = p; b = v; break;
                default: r = v; g = p; b = q; break;
            }
        }
    }
    if (red) *red = r;
    if (green) *green = g;
    if (blue) *blue = b;
}

// Inverts the wheel by search: a coarse pass over every 4th position, then a fine pass around the
// winner, about 4200 trials instead of 65536. A colour the wheel lacks gets the closest position
// tried. Results are multiples of 1/256 and stay below 1.
void MP_UI_RGBToColorWheel(float red, float green, float blue, float* x, float* y) {
    float best = FLT_MAX;
    int bx = 0, by = 0;
    auto test = [&](int ix, int iy) {
        float r, g, b;
        MP_UI_ColorWheelToRGB(float(ix) / 256.0f, float(iy) / 256.0f, &r, &g, &b);
        const float d = (r - red) * (r - red) + (g - green) * (g - green) + (b - blue) * (b - blue);
        // Strictly less keeps the first of equal matches: black is met at once at (0, 0), outside
        // the wheel, and stays there.
        if (d < best) {
            best = d;
            bx = ix;
            by = iy;
        }
    };
    for (int iy = 0; iy < 256; iy += 4)
        for (int ix = 0; ix < 256; ix += 4) test(ix, iy);
    // The centre is copied because test moves bx and by while the fine loops still take their
    // limits from it.
    const int cx = bx, cy = by;
    for (int iy = std::max(cy - 4, 0); iy <= std::min(cy + 4, 255); ++iy)
        for (int ix = std::max(cx - 4, 0); ix <= std::min(cx + 4, 255); ++ix) test(ix, iy);
    if (x) *x = float(bx) / 256.0f;
    if (y) *y = float(by) / 256.0f;
}

// Draws a sigmoid stretched to the full height and fills the area below it with a grey ramp. For a
// in 0 to 1, 0.5 gives the gentlest slope, and hh shifts the bend sideways.
int MP_UI_RenderSigmoidIllustration(uint32_t* argb, int W, int H, int stride, float a) {
    if (!argb) return MP_ZEROPOINTER;
    if (W <= 0 || H <= 0) return 0;
    fillIllustrations(argb, W, H, stride, 0xFF000000u | (uint32_t(MP_UI_GetBackgroundColor()) & 0xFFFFFFu));
    for (int i = 0; i <= 4; ++i) {
        const int row = int(float(H - 1) - float(i) * float(H - 1) * 0.25f);
        const int col = int(float(i) * float(W - 1) * 0.25f);
        for (int x = 0; x < W; x += 2) rowOf(argb, stride, row)[x] = 0xFF808080u;
        for (int y = 0; y < H; y += 2) rowOf(argb, stride, y)[col] = 0xFF808080u;
    }
    // The added 0.1 keeps the slope above 0; with b = 0 the curve would be flat and the division
    // by f below would fail. a = 0.5 gives 0.1 and a = 1 gives 0.8.
    const float b = std::fabs(a - 0.5f) * 2.0f * 0.7f + 0.1f;
    const float hh = 1.732f - a * 1.722f;
    // g is the curve at the first column and f its rise to the last, so (s - g) / f runs from 0 to
    // 1. For a = 0.5 they are about 0.410 and 0.244, and the middle comes out near 0.51.
    const float g = 1.0f / (std::exp(5.0f * b) * hh + 1.0f);
    const float f = 1.0f / (std::exp(-5.0f * b) * hh + 1.0f) - g;
    const float span = float(std::max(W - 1, 1));
    for (int i = 0; i < W; ++i) {
        const float s = 1.0f / (std::exp(-(float(i) / span * 10.0f - 5.0f) * b) * hh + 1.0f);
        const float level = std::clamp((s - g) / f * float(H), -1.0f, float(H) + 1.0f);
        const int from = std::max(H - int(level), 0);
        const int grey = int(float(i) / float(W) * 255.0f);
        for (int y = from; y < H; ++y) rowOf(argb, stride, y)[i] = argb8(grey, grey, grey);
    }
    return 0;
}

// Fills the superellipse |x|^(2/a) + |y|^(2/a) <= 1 row by row, so a must be above 0. At d = 0.6,
// a = 1 (an ellipse) gives 0.8 of the half width and a = 2 (a diamond) gives 0.4.
int MP_UI_RenderQualityIllustration(uint32_t* argb, int W, int H, int stride, float a) {
    if (!argb) return MP_ZEROPOINTER;
    if (W <= 0 || H <= 0) return 0;
    fillIllustrations(argb, W, H, stride, 0xFF2E2E2Eu);
    const int cx = W / 2;
    const float halfH = float(H) / 2.0f;
    for (int i = 0; i < H; ++i) {
        const float d = std::min(std::fabs(float(i) - halfH) / halfH, 1.0f);
        // The limits on d and inner keep the base of the next pow from going negative, which would
        // give NaN for a fractional exponent.
        const float inner = std::max(1.0f - std::pow(d, 2.0f / a), 0.0f);
        const int hw = std::clamp(int(float(W) / 2.0f * std::pow(inner, a / 2.0f)), 0, W);
        uint32_t* row = rowOf(argb, stride, i);
        for (int x = std::max(cx - hw, 0); x <= std::min(cx + hw, W - 1); ++x) row[x] = 0xFFFFFFFFu;
        row[cx] = 0xFFFFFFFFu;
    }
    uint32_t* mid = rowOf(argb, stride, H / 2);
    for (int x = 0; x <= W - 2; ++x) mid[x] = 0xFFFFFFFFu;
    return 0;
}

// Fills each column from the curve t^e down to the bottom edge. With e = 2 the middle column of a
// 200 x 100 picture starts at (1 - 0.25) * 100 = 75, so rows 75 to 99 become grey 127.
int MP_UI_RenderOptimizeIllustration(uint32_t* argb, int W, int H, int stride, float e) {
    if (!argb) return MP_ZEROPOINTER;
    if (W <= 0 || H <= 0) return 0;
    fillIllustrations(argb, W, H, stride, 0xFF2E2E2Eu);
    for (int i = 0; i < W; ++i) {
        const float t = float(i) / float(W);
        const float level = std::clamp((1.0f - std::pow(t, e)) * float(H), 0.0f, float(H));
        const int grey = int(t * 255.0f);
        for (int y = int(level); y < H; ++y) rowOf(argb, stride, y)[i] = argb8(grey, grey, grey);
    }
    return 0;
}

int MP_UI_RenderLuminanceColorField(uint32_t* argb, int W, int H, int stride) {
    if (!argb) return MP_ZEROPOINTER;
    for (int i = 0; i < H; ++i) {
        uint32_t* row = rowOf(argb, stride, i);
        for (int j = 0; j < W; ++j) {
            float r, g, b;
            MP_UI_ColorWheelToRGB(float(j) / float(W), float(i) / float(H), &r, &g, &b);
            row[j] = argbF(r, g, b);
        }
    }
    return 0;
}

// Samples the same wheel positions as the colour field, so each pixel is the weighted brightness
// of its counterpart there.
int MP_UI_RenderLuminanceColorWheel(uint32_t* argb, int W, int H, int stride, float wR, float wG, float wB) {
    if (!argb) return MP_ZEROPOINTER;
    for (int i = 0; i < H; ++i) {
        uint32_t* row = rowOf(argb, stride, i);
        for (int j = 0; j < W; ++j) {
            float r, g, b;
            MP_UI_ColorWheelToRGB(float(j) / float(W), float(i) / float(H), &r, &g, &b);
            const int grey = to8(r * wR + g * wG + b * wB);
            row[j] = argb8(grey, grey, grey);
        }
    }
    return 0;
}

// Returns the scale value at position even for an empty picture: 2000 to 10000 at 0.25 gives 4000.
// A null target gives -2.
float MP_UI_RenderWhiteBalanceIllustration(uint32_t* argb, int W, int H, int stride, float kmin, float kmax,
                                           float position) {
    if (!argb) return -2.0f;
    const float result = kmin + (kmax - kmin) * position;
    if (W <= 0 || H <= 0) return result;
    // Position 1 would be column W, just outside, so it is held at the last column.
    const int m = std::min(W - 1, int(float(W) * position));
    for (int j = 0; j < W; ++j) {
        float c[3];
        MP_UI_KelvinToRGB(kmin + float(j) / float(W) * (kmax - kmin), &c[0], &c[1], &c[2]);
        for (float& v : c) {
            // Column m is inverted, with lighter columns to its left and darker ones to its right.
            // On a mid grey of 0.5 inversion alone changes nothing, but the flanks become 0.6 and
            // 0.4 and still show the marker.
            if (j == m) v = 1.0f - v;
            else if (j == m - 2 || j == m - 1) v = (v + 0.7f) / 2.0f;
            else if (j == m + 1 || j == m + 2) v = (v + 0.3f) / 2.0f;
        }
        const uint32_t px = argbF(c[0], c[1], c[2]);
        for (int y = 0; y < H; ++y) rowOf(argb, stride, y)[j] = px;
    }
    return result;
}

int MP_UI_RenderStyleColorField(uint32_t* argb, int W, int H, int stride, float mx, float my, int boost) {
    if (!argb) return 0x5F5F5F;
    if (W <= 0 || H <= 0) return 0x5F5F5F;
    for (int j = 0; j < H; ++j) {
        uint32_t* row = rowOf(argb, stride, j);
        for (int k = 0; k < W; ++k) {
            float c[3];
            styleColour(k, j, W, H, boost, c);
            row[k] = argbF(c[0], c[1], c[2]);
        }
    }
    // The marker may sit on the right or bottom edge (x or y = 1): its colour
    // is read from the nearest field pixel.
    const int cx = int(std::clamp(float(W) * mx, -1.0e6f, 1.0e6f));
    const int cy = int(std::clamp(float(H) * my, -1.0e6f, 1.0e6f));
    // Has to be read after the field is painted and before the marker covers it, or the function
    // would return the marker's grey.
    const uint32_t under = rowOf(argb, stride, std::clamp(cy, 0, H - 1))[std::clamp(cx, 0, W - 1)];
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
            const int x = cx + dx, y = cy + dy;
            if (x < 0 || y < 0 || x >= W || y >= H) continue;
            // A light 5 x 5 core inside a dark one-pixel ring stands out on both bright and dark
            // colours.
            const bool inner = std::abs(dx) <= 2 && std::abs(dy) <= 2;
            const int grey = to8(inner ? 0.9f : 0.1f);
            rowOf(argb, stride, y)[x] = argb8(grey, grey, grey);
        }
    }
    return int(under & 0xFFFFFFu);
}

// Tries every pixel of a W x H field and keeps the smallest sum of channel differences; among
// equals the topmost, then leftmost wins. boost must match the field the colour came from, or the
// brightness scales differ.
void MP_UI_FindStyleColorPosition(int W, int H, int colour, int boost, float* x, float* y) {
    if (!x || !y) return;
    if (W <= 0 || H <= 0) {
        *x = 0.5f;
        *y = 0.5f;
        return;
    }
    const float r = float((colour >> 16) & 0xFF) / 256.0f;
    const float g = float((colour >> 8) & 0xFF) / 256.0f;
    const float b = float(colour & 0xFF) / 256.0f;
    float best = 100.0f;
    int bi = 0, bj = 0;
    for (int i = 0; i < H; ++i) {
        for (int j = 0; j < W; ++j) {
            float c[3];
            styleColour(j, i, W, H, boost, c);
            const float d = std::fabs(c[1] - g) + std::fabs(c[0] - r) + std::fabs(c[2] - b);
            if (d < best) {
                best = d;
                bi = i;
                bj = j;
            }
        }
    }
    *x = float(bj) / float(W);
    *y = float(bi) / float(H);
}

// Draws nothing: bright is passed on as boost, and only x and y are written.
void MP_UI_RenderStylePreview(int W, int H, int colour, int bright, float* x, float* y) {
    MP_UI_FindStyleColorPosition(W, H, colour, bright, x, y);
}

// ---- drawing primitives ----

int MP_UI_DrawLine16(uint16_t* s, int W, int H, float x0, float y0, float x1, float y1, int r, int g, int b) {
    if (!s) return MP_ZEROPOINTER;
    forLinePoints(x0, y0, x1, y1, [&](int x, int y) { put16(s, W, H, x, y, r, g, b); });
    return 0;
}

int MP_UI_DrawLineBlend16(uint16_t* s, int W, int H, float x0, float y0, float x1, float y1, int r, int g, int b,
                          float opacity) {
    if (!s) return MP_ZEROPOINTER;
    const float a = std::clamp(opacity, 0.0f, 1.0f);
    const float col[3] = {float(r), float(g), float(b)};
    forLinePoints(x0, y0, x1, y1, [&](int x, int y) {
        if (x < 0 || y < 0 || x >= W || y >= H) return;
        uint16_t* p = s + (size_t(y) * size_t(W) + size_t(x)) * 3;
        // Mixing two values in 0 to 65535 stays in that range: 10000 under 65535 at opacity 0.3
        // becomes about 26660.
        for (int c = 0; c < 3; ++c) p[c] = uint16_t(int(float(p[c]) * (1.0f - a) + col[c] * a));
    });
    return 0;
}

int MP_UI_DrawThickLine16(uint16_t* s, int W, int H, float x0, float y0, float x1, float y1, int r, int g, int b) {
    if (!s) return MP_ZEROPOINTER;
    // The 3 x 3 blocks of neighbouring dots overlap, which is harmless only because the colour is
    // opaque; a blend would be applied several times.
    forLinePoints(x0, y0, x1, y1, [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) put16(s, W, H, x + dx, y + dy, r, g, b);
    });
    return 0;
}

void MP_UI_DrawMarker16(int x, int y, int W, int H, int stride, int d, uint16_t* s) {
    if (!s || W < 3 || H < 3) return;
    // A centre on or past the edge moves one pixel inside, so the marker stays visible. The size
    // test above keeps the lower limit from exceeding the upper one, as clamp requires.
    x = std::clamp(x, 1, W - 2);
    y = std::clamp(y, 1, H - 2);
    for (int dy = -d; dy <= d; ++dy) {
        for (int dx = -d; dx <= d; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= W || py >= H) continue;
            const int v = (std::abs(dx) == d || std::abs(dy) == d) ? 0x3FFF : 0xFFFF;
            uint16_t* p = s + (size_t(py) * size_t(stride) + size_t(px)) * 3;
            p[0] = p[1] = p[2] = uint16_t(v);
        }
    }
}

void MP_UI_DrawMarkerBlend16(int x, int y, int W, int H, int stride, int d, uint16_t* s, float opacity) {
    if (!s || W < 3 || H < 3) return;
    x = std::clamp(x, 1, W - 2);
    y = std::clamp(y, 1, H - 2);
    // Opacity in steps of 1/256: 0.5 gives 128, so white over black becomes (65535 * 128) >> 8 =
    // 32767, and 256 gives the marker colour exactly.
    const int a = int(std::clamp(opacity, 0.0f, 1.0f) * 256.0f);
    for (int dy = -d; dy <= d; ++dy) {
        for (int dx = -d; dx <= d; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= W || py >= H) continue;
            const int v = (std::abs(dx) == d || std::abs(dy) == d) ? 0x3FFF : 0xFFFF;
            uint16_t* p = s + (size_t(py) * size_t(stride) + size_t(px)) * 3;
            for (int c = 0; c < 3; ++c) p[c] = uint16_t((int(p[c]) * (256 - a) + v * a) >> 8);
        }
    }
}

void MP_UI_DrawGrid16(uint16_t* s, int W, int H, int stride, int divisions) {
    if (!s || W <= 0 || H <= 0 || divisions <= 0) return;
    auto mark = [&](int x, int y, bool border) {
        uint16_t* p = s + (size_t(y) * size_t(stride) + size_t(x)) * 3;
        // 24575.625 is half of 0.75 * 65535, so inner lines are a half-strength mix of the grey
        // 0xBFFF that the border gets in full.
        for (int c = 0; c < 3; ++c) p[c] = border ? 0xBFFF : uint16_t(int(float(p[c]) * 0.5f + 24575.625f));
    };
    for (int i = 0; i <= divisions; ++i) {
        const bool border = i == 0 || i == divisions;
        // Each line is computed from the full extent, so the last one lands on row 0 and column W
        // - 1. H = 100 with 4 divisions gives rows 99, 74, 49, 24 and 0.
        const int row = int(float(H - 1) - float(i) * float(H - 1) / float(divisions));
        const int col = int(float(i) * float(W - 1) / float(divisions));
        for (int x = 0; x < W; x += 2) mark(x, row, border);
        for (int y = 0; y < H; y += 2) mark(col, y, border);
    }
}

int MP_UI_DrawCurve16(uint16_t* s, int W, int H, int stride, const float* pk, int kind) {
    if (!s || !pk) return MP_ZEROPOINTER;
    if (W <= 0 || H <= 0) return 0;
    MP_UI_DrawGrid16(s, W, H, stride, 5);
    for (int i = 0; i < W; ++i) {
        const float y = splineAt(pk, float(i) / float(W), 0);
        int col[3] = {52000, 52000, 52000};
        if (y < 0.0f) col[0] = 16000, col[1] = 16000, col[2] = 52000;
        else if (y > 1.0f) col[0] = 52000, col[1] = 22000, col[2] = 16000;
        // Halving the other two channels leaves one dominant: kind 1 or 5 keeps red at 52000 and
        // lowers green and blue to 26000.
        if (kind == 1 || kind == 5) col[1] /= 2, col[2] /= 2;
        else if (kind == 2 || kind == 6) col[0] /= 2, col[2] /= 2;
        else if (kind == 3 || kind == 7) col[0] /= 2, col[1] /= 2;
        const float fy = std::clamp(float(H) * y, -1.0e6f, 1.0e6f);
        // y = 0.25 at H = 100 is row 75. y = 0 would be row 100, outside the picture, so the clamp
        // holds it on the last row; values beyond the range likewise run along the border, told
        // apart by colour.
        const int centre = std::clamp(H - int(fy), 0, H - 1);
        for (int r = centre - 1; r <= centre + 1; ++r) {
            if (r < 0 || r >= H) continue;
            uint16_t* p = s + (size_t(r) * size_t(stride) + size_t(i)) * 3;
            p[0] = uint16_t(col[0]);
            p[1] = uint16_t(col[1]);
            p[2] = uint16_t(col[2]);
        }
    }
    for (int k = 0; k < 6; ++k) {
        const int x = int(pk[2 * k] * float(W));
        const int y = H - int(pk[2 * k + 1] * float(H));
        // Drawn after the curve at half opacity, so the curve shows through its handles.
        MP_UI_DrawMarkerBlend16(x, y, W, H, stride, 4, s, 0.5f);
    }
    return 0;
}

// Layers are switched by independent flags and drawn in a fixed order, later ones over earlier
// ones: fill, image, position, line, triangle, curve, colour. The work buffer and target both have
// rows of exactly W pixels.
int MP_UI_RenderPickerIllustration(int sw, int sh, const uint16_t* source, int W, int H, uint32_t* target,
                                   const float* pk, int fillRed, int fillGreen, int fillBlue, int fillOn,
                                   int imageOn, int position, int line, int triangle, int curve, int colour,
                                   int positionKind, int curveKind, int diagonal) {
    if (!target || !pk) return MP_ZEROPOINTER;
    if (W <= 0 || H <= 0) return 0;
    const size_t count = size_t(W) * size_t(H) * 3;
    uint16_t* s = static_cast<uint16_t*>(MP_UI_GetBuffer(count * sizeof(uint16_t)));
    if (!s) return MP_ZEROPOINTER;
    // Blending and the curve mode read pixels back, so parts that neither fill nor image wrote
    // must start as black.
    std::memset(s, 0, count * sizeof(uint16_t));

    if (fillOn) {
        for (size_t i = 0; i < count; i += 3) {
            s[i] = uint16_t(fillRed);
            s[i + 1] = uint16_t(fillGreen);
            s[i + 2] = uint16_t(fillBlue);
        }
    }
    if (imageOn && source && sw > 0 && sh > 0)
        MP_UI_zoomPreviewPicture(float(W), float(H), float(W), float(sw), float(sh), 0.0f, 0.0f, float(sw),
                                 float(sh), source, s);

    // These are computed in every mode, so pk needs at least six floats even if one point is used;
    // the curve mode reads twelve.
    const int p1x = pointX(pk, 0, W), p1y = pointY(pk, 0, H);
    const int p2x = pointX(pk, 1, W), p2y = pointY(pk, 1, H);
    const int p3x = pointX(pk, 2, W), p3y = pointY(pk, 2, H);

    if (position) {
        if (positionKind == 2)
            MP_UI_zoomPreviewPicture(float(W), float(H), float(W), 250.0f, 250.0f, 0.0f, 0.0f, 250.0f, 250.0f,
                                     MP_UI_MandelbrotPicture(), s);
        if (positionKind == 3)
            MP_UI_DrawThickLine16(s, W, H, 0.0f, float(p1y), float(W), float(p1y), 52000, 52000, 52000);
        MP_UI_DrawGrid16(s, W, H, W, 4);
        if (positionKind == 1) {
            // At radius 9 these 64 spokes end 0.88 pixels apart and merge into a black disc. The
            // 16 yellow ones drawn over it end about 3.5 apart and stay separate rays.
            for (int i = 0; i < 64; ++i) {
                const float ang = float(i) * kPi / 32.0f;
                MP_UI_DrawLine16(s, W, H, float(p1x) + 9.0f * std::cos(ang), float(p1y) + 9.0f * std::sin(ang),
                                 float(p1x), float(p1y), 0, 0, 0);
            }
            for (int j = 0; j < 16; ++j) {
                const float ang = float(j) * kPi / 8.0f;
                MP_UI_DrawLine16(s, W, H, float(p1x) + 9.0f * std::cos(ang), float(p1y) + 9.0f * std::sin(ang),
                                 float(p1x), float(p1y), 65535, 65535, 0);
            }
        } else {
            crosshair(s, W, H, p1x, p1y);
            MP_UI_DrawMarker16(p1x, p1y, W, H, W, 4, s);
        }
    }
    if (line) {
        MP_UI_DrawGrid16(s, W, H, W, 4);
        float dx = float(p2x - p1x), dy = float(p2y - p1y);
        float len = std::sqrt(dx * dx + dy * dy);
        // Coinciding points have no direction; skipping the division leaves 0 instead of NaN, and
        // one thick dot is drawn under the markers.
        if (len > 0.0f) {
            dx /= len;
            dy /= len;
        }
        MP_UI_DrawThickLine16(s, W, H, float(p1x) - 1000.0f * dx, float(p1y) - 1000.0f * dy,
                              float(p2x) + 1000.0f * dx, float(p2y) + 1000.0f * dy, 52000, 52000, 52000);
        MP_UI_DrawMarker16(p1x, p1y, W, H, W, 4, s);
        MP_UI_DrawMarker16(p2x, p2y, W, H, W, 4, s);
    }
    if (triangle) {
        MP_UI_DrawLine16(s, W, H, float(p1x), float(p1y), float(p2x), float(p2y), 52000, 52000, 52000);
        MP_UI_DrawLine16(s, W, H, float(p2x), float(p2y), float(p3x), float(p3y), 52000, 52000, 52000);
        MP_UI_DrawLine16(s, W, H, float(p3x), float(p3y), float(p1x), float(p1y), 52000, 52000, 52000);
        MP_UI_DrawMarker16(p1x, p1y, W, H, W, 4, s);
        MP_UI_DrawMarker16(p2x, p2y, W, H, W, 4, s);
        MP_UI_DrawMarker16(p3x, p3y, W, H, W, 4, s);
    }
    if (curve) {
        float T[256];
        // The table saves a spline call per pixel: L >> 8 selects the entry, so L = 32768 reads
        // T[128].
        for (int i = 0; i < 256; ++i) T[i] = splineAt(pk, float(i) / 255.0f, 1);
        float wr, wg, wb;
        MP_UI_GetLuminanceWeights(&wr, &wg, &wb);
        const int iR = int(wr * 16384.0f), iG = int(wg * 16384.0f), iB = int(wb * 16384.0f);
        for (size_t i = 0; i < count; i += 3) {
            // If the weights add up to 1, the largest sum is 65535 * 16384, just under 2^30, and
            // fits in int.
            const int L = std::min((s[i] * iR + s[i + 1] * iG + s[i + 2] * iB) >> 14, 65535);
            // The factor 32767 holds the backdrop to half brightness, and the tenth taken from L
            // keeps some detail where the tone curve is flat.
            const float grey = (T[L >> 8] * 0.9f + float(L) / 65535.0f * 0.1f) * 32767.0f;
            const uint16_t v = uint16_t(std::clamp(int(grey), 0, 65535));
            s[i] = s[i + 1] = s[i + 2] = v;
        }
        int tint[3] = {256, 256, 256};
        if (curveKind == 1 || curveKind == 5) tint[0] = 255, tint[1] = 96, tint[2] = 64;
        else if (curveKind == 2 || curveKind == 6) tint[0] = 96, tint[1] = 255, tint[2] = 96;
        else if (curveKind == 3 || curveKind == 7) tint[0] = 96, tint[1] = 96, tint[2] = 255;
        const int barTop = std::max(H - 12, 0);
        for (int i = 0; i < W; ++i) {
            const float t = float(i) / float(W);
            // Kinds above 3 get a squared ramp: the middle column is 16383 instead of 32767.
            const int M = curveKind > 3 ? int(t * t * 65535.0f) : int(t * 65535.0f);
            bool tick = false;
            // Ten ticks split the bar into eleven parts; W = 110 puts them at columns 10, 20 and
            // so on to 100.
            if (curveKind <= 3)
                for (int k = 1; k <= 10 && !tick; ++k) tick = i == int(float(k) * float(W) / 11.0f);
            // Runs against the ramp, from 38911 at the black end to 6144 at the white end.
            const int sep = (77823 - M) >> 1;
            for (int y = barTop; y < H; ++y) {
                uint16_t* p = s + (size_t(y) * size_t(W) + size_t(i)) * 3;
                if (y == barTop || tick) {
                    p[0] = p[1] = p[2] = uint16_t(sep);
                } else {
                    for (int c = 0; c < 3; ++c) p[c] = uint16_t(std::min((M * tint[c]) >> 8, 65535));
                }
            }
        }
        // Bottom left to top right is where output equals input. It comes before the curve so that
        // the curve stays on top.
        if (diagonal)
            MP_UI_DrawLineBlend16(s, W, H, 0.0f, float(H - 1), float(W - 1), 0.0f, 65535, 65535, 65535, 0.3f);
        MP_UI_DrawCurve16(s, W, H, W, pk, curveKind);
    }
    if (colour) {
        MP_UI_zoomPreviewPicture(float(W), float(H), float(W), 80.0f, 80.0f, 0.0f, 0.0f, 80.0f, 80.0f,
                                 MP_ColorWheelTable, s);
        // In this mode pk[0] and pk[1] are the position, and pk[2] to pk[4] hold a colour instead
        // of further points.
        const int cr = std::clamp(int(pk[2] * 65535.0f), 0, 65535);
        const int cg = std::clamp(int(pk[3] * 65535.0f), 0, 65535);
        const int cb = std::clamp(int(pk[4] * 65535.0f), 0, 65535);
        for (int dy = 0; dy < 30; ++dy) {
            // dx + dy < 30 forms a right triangle with legs of 30 pixels, mirrored into all four
            // corners; put16 clips it on small pictures.
            for (int dx = 0; dx + dy < 30; ++dx) {
                put16(s, W, H, dx, dy, cr, cg, cb);
                put16(s, W, H, W - 1 - dx, dy, cr, cg, cb);
                put16(s, W, H, dx, H - 1 - dy, cr, cg, cb);
                put16(s, W, H, W - 1 - dx, H - 1 - dy, cr, cg, cb);
            }
        }
        crosshair(s, W, H, p1x, p1y);
        MP_UI_DrawMarker16(p1x, p1y, W, H, W, 4, s);
    }

    for (int y = 0; y < H; ++y) {
        const uint16_t* p = s + size_t(y) * size_t(W) * 3;
        uint32_t* out = target + size_t(y) * size_t(W);
        // The high byte is kept: 65535 becomes 255 and 52000 becomes 203.
        for (int x = 0; x < W; ++x, p += 3) out[x] = argb8(p[0] >> 8, p[1] >> 8, p[2] >> 8);
    }
    return 0;
}
