/*
 * Applies painted-mask effects to a 16-bit RGB picture within a region. The entry point copies
 * that region from input to output, then blends composite pictures, textures and the standard
 * effects onto the output in that order, so a later stage works on what earlier ones wrote. One
 * call object carries the pixel-to-mask maps, the region and a single work plane, which the stages
 * take in turn for luminance, gradients or blurred colour. A marker records what the plane holds
 * now, and a stage that finds something else there rebuilds it. Memory for the largest plane is
 * acquired before the first write to the output.
 */
#include "operators/selective/selective_effects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/blur.h"
#include "core/log.h"
#include "core/mp_buffers.h"
#include "core/mp_init.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/mp_timing.h"
#include "core/mp_types.h"
#include "core/samplers.h"
#include "core/scratch_pool.h"
#include "core/selective_masks.h"

const char* const SP_StandardMaskKeys[SP_STANDARD_MASKS] = {
    "mask_standard_originalblend", "mask_standard_expose_pos",   "mask_standard_expose_neg",
    "mask_standard_colorize_pos",  "mask_standard_colorize_neg", "mask_standard_hueshift",
    "mask_standard_sharpen",       "mask_standard_blur",         "mask_standard_details_pos",
    "mask_standard_details_neg",   "mask_standard_contrast_pos", "mask_standard_contrast_neg"};

namespace {

inline int clampI(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float clampF(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
// Clamps first, so out-of-range results saturate instead of wrapping. The conversion truncates:
// 1.0 gives 65535 and 0.5 gives 32767.
inline uint16_t toU16(float f) { return uint16_t(int(clampF(f, 0.0f, 1.0f) * 65535.0f)); }

// What the shared work plane holds.
enum class Plane { None = 0, Luminance = 1, BlurredInput = 2, Details = 3, DetailsDown = 4, Gradients = 5 };

// One call's state: the maps from image to mask cells, the region and the
// work plane. The plane covers only the region plus the reach of what is
// computed on it (a rectangle of the image), so a small region costs little;
// its blurs clamp at the rectangle's edges, which lie at least the blur's
// reach outside the region (or on the image edge), so every pixel of the
// region reads what a plane of the whole image would give.
struct Call {
    // The caller's data is borrowed, not owned, and the effects write their pixels through it.
    SSPEffectsData* d = nullptr;
    int W = 0, H = 0;
    SSPRegion r;
    // One entry per image column and row, filled once per call, so the pixel loops look a mask
    // cell up instead of dividing for each pixel.
    std::vector<int> colMap, rowMap;
    kf::core::PooledBlock plane;
    // Names the kind of content, not its freshness: writing to the output does not reset it.
    // Within one call only the gradients are reused, by one texture mask after another, since each
    // standard effect runs at most once.
    Plane marker = Plane::None;
    int px0 = 0, py0 = 0, px1 = 0, py1 = 0;  // the plane's rectangle
    int pw() const { return px1 - px0; }
    int ph() const { return py1 - py0; }
    // Luminance (and gradients behind it) of image pixel (x, y).
    uint16_t* lum() const { return plane.as<uint16_t>(); }
    // Takes image coordinates, not plane coordinates. They must lie inside the plane's rectangle,
    // as nothing is checked here, so callers that look at neighbours clamp first.
    uint16_t lumAt(int x, int y) const { return lum()[size_t(y - py0) * size_t(pw()) + size_t(x - px0)]; }
    // Starts right behind the luminance and holds two values a pixel, so the plane must have been
    // placed with three values per pixel.
    uint16_t* grad() const { return lum() + size_t(pw()) * size_t(ph()); }

    // Takes the nearest cell without interpolation, so the pixels of one cell share one mask
    // value. The mask is maskWidth cells wide with no padding between rows.
    uint16_t maskAt(const uint16_t* mask, int x, int y) const {
        return mask[size_t(rowMap[size_t(y)]) * size_t(d->maskWidth) + size_t(colMap[size_t(x)])];
    }
    uint16_t* px(int x, int y) const { return d->output + (size_t(y) * size_t(W) + size_t(x)) * 3; }

    // Runs fn(x, y, m, p) for every region pixel whose mask value m is not 0.
    template <typename Fn>
    void forMasked(const uint16_t* mask, Fn&& fn) const {
        // Row bands may run at the same time, so fn may write only through the p it is given, and
        // whatever it captures must stay unchanged during the loop. Effects that need neighbours
        // read them from the work plane, not from the output.
        MP_MT_ForRowBands(r.y0, r.y1, [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y)
                for (int x = r.x0; x < r.x1; ++x) {
                    const int m = maskAt(mask, x, y);
                    if (m) fn(x, y, m, px(x, y));
                }
        });
    }
};

inline float fractionWeight(int m, float s) { return float((m * int(s * 16384.0f)) >> 14) / 65535.0f; }
// The same product in units of 1/16384 for the integer blends. Full mask and s = 1 give 16383, not
// 16384, and with s = 1 mask values below 4 round down to 0.
inline int fixedWeight(int m, float s) { return (m * int(s * 16384.0f)) >> 16; }

bool loggingOn() { return MP_UI_GetVerbose() != 0; }

// Places the plane over the region widened by `reach` (clamped to the image)
// with `valuesPerPixel` values a pixel. False when memory is short.
bool placePlane(Call& c, int reach, int valuesPerPixel) {
    c.px0 = std::max(0, c.r.x0 - reach);
    c.py0 = std::max(0, c.r.y0 - reach);
    c.px1 = std::min(c.W, c.r.x1 + reach);
    c.py1 = std::min(c.H, c.r.y1 + reach);
    const size_t bytes = size_t(c.pw()) * size_t(c.ph()) * size_t(valuesPerPixel) * sizeof(uint16_t);
    // A block that is large enough is kept, whatever it held. Otherwise the old one is given back
    // before the new one is requested, so the two are not held together.
    if (!c.plane || c.plane.capacity() < bytes) {
        c.plane.reset();
        c.plane = kf::core::acquirePooled(bytes);
    }
    // The rectangle may have moved, so earlier content no longer matches its coordinates. The
    // caller sets the new marker once the plane has been filled.
    c.marker = Plane::None;
    return bool(c.plane);
}

// Luminance ((R + G + B) * 5461 >> 14) of the current output over the plane.
void fillLuminance(Call& c) {
    uint16_t* l = c.lum();
    MP_MT_ForRowBands(c.py0, c.py1, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            uint16_t* out = l + size_t(y - c.py0) * size_t(c.pw());
            for (int x = c.px0; x < c.px1; ++x) {
                const uint16_t* p = c.px(x, y);
                // 5461 / 16384 is just under a third. White gives 196605 * 5461 = 1073659905,
                // which fits an int and shifts down to 65531, so the result cannot overflow 16
                // bits.
                out[x - c.px0] = uint16_t(((int(p[0]) + p[1] + p[2]) * 5461) >> 14);
            }
        }
    });
}

// The blurred luminance with the given radius and passes; `extra` more
// pixels of plane around the region for readers of neighbours.
bool buildBlurredLuminance(Call& c, int radius, int passes, int extra, int valuesPerPixel) {
    if (!placePlane(c, radius + extra, valuesPerPixel)) return false;
    fillLuminance(c);
    // The blur works in place. Radius 0 keeps the plain luminance, which happens for textures on
    // images whose longer side is below 50 pixels, where 2 percent truncates to 0.
    if (radius > 0) MP_MT_BoxBlurGrey16(radius, passes, c.pw(), c.ph(), c.lum(), c.lum(), 0, 2);
    return true;
}

// Gradients of the (blurred) luminance, stored + 32768, behind it.
void fillGradients(Call& c) {
    // Only the region and one pixel around it get gradients. The rest of the gradient area stays
    // unwritten and must not be read.
    const int gx0 = std::max(c.px0, c.r.x0 - 1), gx1 = std::min(c.px1, c.r.x1 + 1);
    const int gy0 = std::max(c.py0, c.r.y0 - 1), gy1 = std::min(c.py1, c.r.y1 + 1);
    uint16_t* g = c.grad();
    MP_MT_ForRowBands(gy0, gy1, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const int yn = std::max(0, y - 1), ys = std::min(c.H - 1, y + 1);
            for (int x = gx0; x < gx1; ++x) {
                const int xw = std::max(0, x - 1), xe = std::min(c.W - 1, x + 1);
                // The outer ring of gradients looks two pixels beyond the region, while with
                // radius 0 the plane reaches only one, so neighbours are clamped to the plane as
                // well as to the image.
                auto L = [&](int xx, int yy) { return int(c.lumAt(clampI(xx, c.px0, c.px1 - 1), clampI(yy, c.py0, c.py1 - 1))); };
                // Right column minus left column over three rows. The difference is at most 3 *
                // 65535 = 196605, which the shift brings to 12287, so the value stored with its
                // 32768 offset stays between 20480 and 45055.
                const int h = ((L(xe, yn) + L(xe, y) + L(xe, ys)) - (L(xw, yn) + L(xw, y) + L(xw, ys))) >> 4;
                const int v = ((L(xw, ys) + L(x, ys) + L(xe, ys)) - (L(xw, yn) + L(x, yn) + L(xe, yn))) >> 4;
                uint16_t* o = g + (size_t(y - c.py0) * size_t(c.pw()) + size_t(x - c.px0)) * 2;
                o[0] = uint16_t(h + 32768);
                o[1] = uint16_t(v + 32768);
            }
        }
    });
}

// ---- composite pictures ----

void compositeSlot(Call& c, int k) {
    const SSPEffectsData& d = *c.d;
    double t0 = MP_UI_GetTimeStamp();
    std::vector<int> tone(65536);
    {
        // The setting becomes an exponent: 1 gives 1 and leaves the picture as it is, 0 gives g =
        // 2 and exponent 4, which darkens, and 2 gives g = 0 and exponent 0.25, which brightens.
        // The table spares a pow for each channel of each pixel.
        const float g = 2.0f - d.compositeLuminance[k];
        const float p = g > 1.0f ? g * g : (g - 1.0f) * 0.75f + 1.0f;
        for (int i = 0; i < 65536; ++i) tone[size_t(i)] = int(std::pow(float(i) / 65535.0f, p) * 65535.0f);
    }
    if (loggingOn()) kf::log::write("%6.2f ms - Composite create table \r\n", MP_UI_GetElapsedMs(t0));
    t0 = MP_UI_GetTimeStamp();
    // The fifth power makes the control steep around 1: a zoom of 1.2 already enlarges about 2.5
    // times.
    const float b = std::pow(d.compositeZoom[k], 5.0f);
    float a;
    if (d.compositeAutoAspect[k] == 1) {
        // The picture is sampled at mask size, so its own proportions were lost and are restored
        // here. A 200 by 100 picture on a square mask gives a = sqrt(1 / 2) = 0.707: it is widened
        // by 1.414 and flattened to 0.707, which is 2 to 1 again.
        a = std::sqrt((float(std::max(1, d.maskWidth)) / float(std::max(1, d.maskHeight))) /
                      (float(std::max(1, d.compositeImageWidth[k])) / float(std::max(1, d.compositeImageHeight[k]))));
    } else {
        a = d.compositeAspect[k];
        a = a > 1.0f ? a * a : (a < 1.0f ? std::sqrt(std::max(0.0f, a)) : a);
    }
    // These are the fractions of the picture that span the image, so a smaller value means a
    // larger picture. Dividing one axis by a and multiplying the other keeps the covered area the
    // same for every aspect.
    const float fx = a / b, fy = (1.0f / b) / a;
    const float sh = d.compositeScrollH[k], sv = d.compositeScrollV[k];
    const int mw = d.maskWidth, mh = d.maskHeight;
    const uint16_t* pic = d.compositeImage[k];
    const bool tiling = d.compositeTiling[k] != 0;
    const int bg50 = MP_UI_GetScaledBackgroundColor(50), bg60 = MP_UI_GetScaledBackgroundColor(60);
    const float opacity = d.compositeOpacity[k];
    const float invW = 1.0f / float(c.W);
    c.forMasked(d.compositeMask[k], [&](int x, int y, int m, uint16_t* p) {
        const int w = fixedWeight(m, opacity);
        // Zoom works about the centre. The scroll is multiplied by the same fraction, so it is
        // measured on the image and not on the picture: a scroll of 1 moves the picture by half
        // the image at any zoom.
        const float py = ((float(y) / float(c.H) - 0.5f) * fy + 0.5f - sv * fy * 0.5f) * float(mh);
        const float pxf = ((float(x) * invW - 0.5f) * fx + 0.5f - sh * fx * 0.5f) * float(mw);
        int s[3];
        if (tiling) {
            MP_GetPixel16BilinearWrappedInt(pxf, py, mw, mh, pic, &s[0], &s[1], &s[2]);
            for (int& v : s) v = tone[size_t(clampI(v, 0, 65535))];
        } else if (!(py >= 0.0f && py <= float(mh - 1) && pxf >= 0.0f && pxf <= float(mw - 1))) {
            // Outside the picture a checkerboard of 16 pixel squares is drawn: (0, 0) gives bg50
            // and (16, 0) gives bg60. Its 8-bit colours are widened by 256 and bypass the tone
            // table.
            const int bg = (((x ^ y) >> 4) & 1) == 0 ? bg50 : bg60;
            s[0] = ((bg >> 16) & 0xFF) * 256;
            s[1] = ((bg >> 8) & 0xFF) * 256;
            s[2] = (bg & 0xFF) * 256;
        } else {
            MP_GetPixel16BilinearInt(pxf, py, mw, mh, pic, &s[0], &s[1], &s[2]);
            for (int& v : s) v = tone[size_t(clampI(v, 0, 65535))];
        }
        // The weights add up to 16383, the largest w at opacity 1, so under a full mask nothing of
        // the old pixel remains.
        for (int ch = 0; ch < 3; ++ch) p[ch] = uint16_t(((16383 - w) * int(p[ch]) + w * s[ch]) >> 14);
    });
    if (loggingOn())
        kf::log::write("%6.2f ms - Compositemask: %d - Active: %d - Scale:%f - Scroll H:%f V:%f \r\n",
                       MP_UI_GetElapsedMs(t0), k, d.compositeActive[k], double(d.compositeZoom[k]), double(sh),
                       double(sv));
}

// ---- textures ----

// Bends of the texture's own relief: channel 1 the grey, channel 0 the
// horizontal and channel 2 the vertical slope, 128 = flat; edges wrap.
void buildTextureMap(const uint8_t* tex, int tw, int th, uint8_t* map) {
    std::vector<int> grey(size_t(tw) * size_t(th));
    for (size_t i = 0; i < grey.size(); ++i)
        grey[i] = (int(tex[i * 3]) + tex[i * 3 + 1] + tex[i * 3 + 2]) / 3;
    // Larger textures get a wider window. Each slope sums n * (2n + 1) differences, 36 for n = 4
    // and 21 for n = 3, and the shift of 5 or 4 brings both to a similar scale.
    const int n = tw >= 500 ? 4 : 3, shift = n + 1;
    auto G = [&](int x, int y) {
        // The second modulo handles negative positions: for a width of 512, x = -1 becomes 511.
        // The slopes therefore continue across the seam when the texture repeats.
        x = ((x % tw) + tw) % tw;
        y = ((y % th) + th) % th;
        return grey[size_t(y) * size_t(tw) + size_t(x)];
    };
    MP_MT_ForRowBands(0, th, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < tw; ++x) {
                int h = 0, v = 0;
                for (int dy = -n; dy <= n; ++dy)
                    for (int i = 1; i <= n; ++i) h += G(x + i, y + dy) - G(x - i, y + dy);
                for (int i = 1; i <= n; ++i)
                    for (int dx = -n; dx <= n; ++dx) v += G(x + dx, y + i) - G(x + dx, y - i);
                uint8_t* o = map + (size_t(y) * size_t(tw) + size_t(x)) * 3;
                // A strong edge can exceed a byte, as 36 * 255 >> 5 is 286, so the slope is
                // limited to 127 either way and stored as 1 to 255.
                o[0] = uint8_t(clampI(h >> shift, -127, 127) + 128);
                o[1] = uint8_t(grey[size_t(y) * size_t(tw) + size_t(x)]);
                o[2] = uint8_t(clampI(v >> shift, -127, 127) + 128);
            }
    });
}

// Returns false only when the work plane cannot be had. A texture that is absent or not three
// bytes a pixel makes the slot a no-op and still returns true, so the remaining effects run.
bool textureSlot(Call& c, int k) {
    const SSPEffectsData& d = *c.d;
    double t0 = MP_UI_GetTimeStamp();
    // The first texture mask to run builds the gradients from the output as the composites left
    // it. Later texture masks reuse them, so their relief follows the picture and not the textures
    // already laid on it.
    if (c.marker != Plane::Gradients) {
        const int j = int(float(std::max(c.W, c.H)) * 0.02f);
        if (!buildBlurredLuminance(c, j, 2, 1, 3)) return false;
        fillGradients(c);
        c.marker = Plane::Gradients;
        if (loggingOn()) kf::log::write("%6.2f ms - Luminance Gradient Table \r\n", MP_UI_GetElapsedMs(t0));
    }
    const int idx = d.textureIndex[k];
    const uint8_t* tex = MP_UI_GetTextureSlotData(idx);
    const int tw = MP_UI_GetTextureSlotWidth(idx), th = MP_UI_GetTextureSlotHeight(idx);
    if (!tex || tw <= 0 || th <= 0 || MP_UI_GetTextureSlotBytesPerPixel(idx) != 3) return true;

    t0 = MP_UI_GetTimeStamp();
    const float shininess = d.textureShininess[k];
    std::vector<float> shine(65536);
    {
        // Shininess 1 or less gives q = 0, and the max keeps pow from a negative base, which would
        // not give a number. With image and mask of equal size, 1 gives an exponent near 1.2 and
        // 256 one near 52, so the highlight narrows.
        const float q = std::pow(std::max(0.0f, (shininess - 1.0f) / 255.0f), 1.5f);
        const float e = (q * 255.0f + 1.0f) *
                            (float(c.W) * float(c.H) / (float(d.maskHeight) * float(d.maskWidth) + 1.0f)) * 0.2f +
                        1.0f;
        // Entries run from 0.5 to 1.5: the lighting halves a pixel's brightness at worst and
        // raises it by half at best.
        for (int i = 0; i < 65536; ++i) shine[size_t(i)] = std::pow(float(i) / 65535.0f, e) + 0.5f;
    }
    if (loggingOn()) kf::log::write("%6.2f ms - Phongtable \r\n", MP_UI_GetElapsedMs(t0));

    t0 = MP_UI_GetTimeStamp();
    auto* map = static_cast<uint8_t*>(MP_UI_GetBuffer(size_t(tw) * size_t(th) * 3));
    if (!map) return true;
    buildTextureMap(tex, tw, th, map);
    if (loggingOn()) kf::log::write("%6.2f ms - Create UV-Map \r\n", MP_UI_GetElapsedMs(t0));

    t0 = MP_UI_GetTimeStamp();
    const float scale = d.textureScale[k];
    const float big = float(std::max(c.W, c.H));
    // Both axes divide by the longer side, so the texture repeats after the same number of pixels
    // across and down. At scale 1 on a 1024 pixel side that is every 512 pixels.
    const float sx = float(tw) / big * scale * 2.0f, sy = float(th) / big * scale * 2.0f;
    // Shift in texels for each unit of luminance. With a 512 wide texture, distortion 0.1 and
    // scale 1, white moves the sample by 512 * 0.1 * 1.25 = 64 texels. Because the luminance is
    // blurred, the texture bends smoothly around shapes.
    const float dH = float(tw) / 65535.0f * d.textureDistortH[k] * (scale * 0.25f + 1.0f);
    const float dV = float(th) / 65535.0f * d.textureDistortV[k] * (scale * 0.25f + 1.0f);
    const float lumFactor = d.textureLuminance[k], structure = d.textureStructure[k];
    const float S = d.textureColorSource[k], intensity = d.textureIntensity[k];
    constexpr float inv = 1.0f / 65535.0f;
    c.forMasked(d.textureMask[k], [&](int x, int y, int m, uint16_t* p) {
        const float o = fractionWeight(m, intensity);
        const float f[3] = {p[0] * inv, p[1] * inv, p[2] * inv};
        const float L = c.lumAt(x, y);
        const uint16_t* g = c.grad() + (size_t(y - c.py0) * size_t(c.pw()) + size_t(x - c.px0)) * 2;
        const float u = L * dH + float(x) * sx, v = L * dV + float(y) * sy;
        float t[3], mp[3];
        MP_GetPixel8BilinearWrapped(u, v, tw, th, tex, t);
        MP_GetPixel8BilinearWrapped(u, v, tw, th, map, mp);
        const float Q = (L * inv * 1.5f + shininess / 2048.0f + std::max({f[0], f[1], f[2]})) * lumFactor;
        float sum = f[0] + f[1] + f[2];
        // A black pixel would divide by zero in the next step.
        if (sum <= 0.0f) sum = 0.001f;
        // S mixes two colourings. At 0 the pixel keeps its own channel ratios and takes its
        // brightness from the texture; at 1 the texture's colour replaces it. Q scales both with
        // the picture's light.
        const float a = (1.0f - S) * Q * (t[0] + t[1] + t[2]) / sum;
        // The image's slope minus the texture's slope. Where they cancel in both directions the
        // surface counts as facing the light and gets the full highlight.
        const float dx = (float(g[0]) - 32768.0f) * structure * 1000.0f / 65535.0f - (mp[0] * 2.0f - 1.0f);
        const float dy = (float(g[1]) - 32768.0f) * structure * 1000.0f / 65535.0f - (mp[2] * 2.0f - 1.0f);
        // The divisor is at least 1, so the index stays within 0 to 65535. Equal slopes reach the
        // last entry, a factor of 1.5, and a squared difference of 1 falls to entry 32767.
        const float sh = shine[size_t(int(65535.0f / (dx * dx + dy * dy + 1.0f)) & 0xFFFF)];
        for (int ch = 0; ch < 3; ++ch) {
            const float n = a * f[ch] + S * t[ch] * Q;
            p[ch] = toU16(std::min(1.0f, o * sh * n + (1.0f - o) * f[ch]));
        }
    });
    if (loggingOn())
        kf::log::write("%6.2f ms - Texturemask: %d - Index:%d - Scale:%f - Phong:%f \r\n", MP_UI_GetElapsedMs(t0), k,
                       idx, double(scale), double(shininess));
    return true;
}

// ---- standard effects ----

// The luminance transfer of the detail effects: scales the pixel by the
// brightness change that F gives its channels.
inline void luminanceTransfer(uint16_t* p, const float f[3], float m, float F) {
    // Each channel is clamped before summing, so the gain shrinks as channels saturate while the
    // common factor keeps their ratios. For (0.8, 0.4, 0.2) and F = 2 the clamped sum is 2.2
    // against 1.4, so the pixel is scaled by about 1.57 instead of 2. The 0.001 guards black.
    float g = 0.0f;
    for (int ch = 0; ch < 3; ++ch) g += clampF(F * f[ch], 0.0f, 1.0f);
    const float r = g * 0.33333f / (m + 0.001f);
    for (int ch = 0; ch < 3; ++ch) p[ch] = toU16(r * f[ch]);
}

// Applies one effect to the masked pixels of the region. False means the work plane could not be
// had, and then this effect has changed no pixel.
bool standardEffect(Call& c, int i) {
    const SSPEffectsData& d = *c.d;
    const uint16_t* mask = d.standardMask[i];
    const float s = d.standardIntensity[i];
    constexpr float inv = 1.0f / 65535.0f;
    switch (i) {
        case SP_BLUR: {
            if (c.marker != Plane::BlurredInput) {
                const int R = std::max(c.W, c.H) / 10;
                if (!placePlane(c, R, 3)) return false;
                uint16_t* pl = c.lum();
                // Copied from the input, so with a separate output the blurred picture does not
                // contain the composites and textures, and the blend fades them out where this
                // mask is painted.
                for (int y = c.py0; y < c.py1; ++y)
                    std::memcpy(pl + size_t(y - c.py0) * size_t(c.pw()) * 3,
                                d.input + (size_t(y) * size_t(c.W) + size_t(c.px0)) * 3,
                                size_t(c.pw()) * 3 * sizeof(uint16_t));
                MP_MT_BoxBlurRGB16(R, 2, c.pw(), c.ph(), pl, pl, 0, 6);
                c.marker = Plane::BlurredInput;
            }
            const uint16_t* pl = c.lum();
            c.forMasked(mask, [&](int x, int y, int m, uint16_t* p) {
                const int w = fixedWeight(m, s);
                const uint16_t* b = pl + (size_t(y - c.py0) * size_t(c.pw()) + size_t(x - c.px0)) * 3;
                for (int ch = 0; ch < 3; ++ch) p[ch] = uint16_t((b[ch] * w + p[ch] * (16384 - w)) >> 14);
            });
            return true;
        }
        case SP_ORIGINAL_BLEND:
            c.forMasked(mask, [&](int x, int y, int m, uint16_t* p) {
                const int w = fixedWeight(m, s);
                // A faint mask can round to weight 0, and then the pixel is already right.
                if (w <= 0) return;
                const uint16_t* o = d.original + (size_t(y) * size_t(c.W) + size_t(x)) * 3;
                for (int ch = 0; ch < 3; ++ch) p[ch] = uint16_t((o[ch] * w + p[ch] * (16384 - w)) >> 14);
            });
            return true;
        case SP_EXPOSE:
            c.forMasked(mask, [&](int, int, int m, uint16_t* p) {
                const float o = fractionWeight(m, s);
                for (int ch = 0; ch < 3; ++ch) {
                    // The fourth power darkens middle tones strongly and the ends little: 0.5
                    // falls to about 0.06, while 1 stays near 0.996.
                    const float f = p[ch] * inv, g = 0.999f * f;
                    p[ch] = toU16(o * (g * g * g * g) + (1.0f - o) * f);
                }
            });
            return true;
        case SP_EXPOSE_NEG:
            c.forMasked(mask, [&](int, int, int m, uint16_t* p) {
                const float o = fractionWeight(m, s);
                for (int ch = 0; ch < 3; ++ch) {
                    const float f = p[ch] * inv;
                    // The small offset keeps black off the first table entry: f = 0 looks up index
                    // 65. The clamp holds the top end inside the table.
                    const int idx = clampI(int((0.999f * f + 0.001f) * 65535.0f), 0, 65535);
                    p[ch] = toU16(o * MP_Sqrt4Table[idx] + (1.0f - o) * f);
                }
            });
            return true;
        case SP_DETAILS_UP:
        case SP_DETAILS_DOWN: {
            // The two directions have separate markers although their planes are built alike. The
            // second one runs on an output the first may have changed, so it must measure its
            // luminance again.
            const Plane want = i == SP_DETAILS_UP ? Plane::Details : Plane::DetailsDown;
            if (c.marker != want) {
                const int j = std::max(3, int(float(std::max(c.W, c.H)) * 0.02f));
                if (!buildBlurredLuminance(c, j, 3, 0, 1)) return false;
                c.marker = want;
            }
            const bool up = i == SP_DETAILS_UP;
            const int sw = up ? int(s * 16384.0f) : int(s * 0.75f * 16384.0f);
            c.forMasked(mask, [&](int x, int y, int m, uint16_t* p) {
                float f[3];
                // The floor of one 16-bit step keeps the mean above zero.
                for (int ch = 0; ch < 3; ++ch) f[ch] = std::max(p[ch] * inv, inv);
                const float B = c.lumAt(x, y) * inv;
                const float t = float((m * sw) >> 14) / 65535.0f;
                float F;
                if (up) {
                    const float mean = (f[0] + f[1] + f[2]) * 0.33333f;
                    // Above 1 the pixel is brighter than its blurred surroundings, below 1 it is
                    // darker. The steps that follow push F further the same way.
                    const float q = mean / (B + 0.001f);
                    float u = q * t + (1.0f - t);
                    u = u * (u * q * t + (1.0f - t));
                    const float v = std::min(u * mean, 1.0f);
                    // A large change is damped by A, and h fades the effect to nothing at black
                    // and white. Mean 0.5 over a surround of 0.25 with t = 0.5 gives u near 2.98,
                    // A = 0.5, h = 1 and F near 1.99.
                    const float A = 1.0f - std::fabs(mean - v);
                    const float h = 1.0f - 4.0f * (0.5f - mean) * (0.5f - mean);
                    F = (A * u + (1.0f - A)) * h + (1.0f - h);
                    luminanceTransfer(p, f, mean, F);
                } else {
                    const float mean = (f[0] + f[1] + f[2]) * 0.333333f;
                    const float q = mean / (B + 0.001f);
                    // The opposite direction: v falls below 1 where the pixel is brighter than its
                    // surroundings. Mean 0.5 over 0.25 with t = 0.5 gives v near 0.504 and F near
                    // 0.50, which brings the pixel back to the surround.
                    const float v = 1.0f + t - q * t;
                    const float h = 1.0f - std::fabs(0.5f - mean) * 2.0f;
                    F = (1.0f + t - v * q * t) * v * h + (1.0f - h);
                    luminanceTransfer(p, f, mean, F);
                }
            });
            return true;
        }
        case SP_COLOR_SHIFT:
            c.forMasked(mask, [&](int x, int y, int m, uint16_t* p) {
                const int w = fixedWeight(m, s);
                if (w <= 0) return;
                const uint16_t* o = d.original + (size_t(y) * size_t(c.W) + size_t(x)) * 3;
                const float ow = 4.0f * float(w) / 65535.0f;
                // The original's colour is scaled to the present pixel's brightness sum, so hue
                // and saturation come back while exposure changes remain. The 0.001 terms keep a
                // black original from dividing by zero.
                const float k = (float(p[0]) + p[1] + p[2] + 0.001f) / (float(o[0]) + o[1] + o[2] + 0.001f) * ow;
                for (int ch = 0; ch < 3; ++ch)
                    p[ch] = uint16_t(int(std::min(65535.0f, (1.0f - ow) * float(p[ch]) + k * float(o[ch]))));
            });
            return true;
        case SP_COLOR_UP:
        case SP_COLOR_DOWN: {
            const bool up = i == SP_COLOR_UP;
            c.forMasked(mask, [&](int, int, int m, uint16_t* p) {
                const int w = fixedWeight(m, s);
                const int mu = (int(p[0]) + p[1] + p[2]) / 3;
                for (int ch = 0; ch < 3; ++ch) {
                    const int v = p[ch];
                    // Up triples the distance from the grey mean at full weight: 40000 with mean
                    // 30000 becomes 59998, and the clamp catches overshoot. Down blends towards
                    // the mean and stays in range without one. Grey pixels keep their value either
                    // way.
                    p[ch] = up ? uint16_t(clampI(v + (((v - mu) * w) >> 14) * 2, 0, 65535))
                               : uint16_t(((16384 - w) * v + mu * w) >> 14);
                }
            });
            return true;
        }
        case SP_CONTRAST_UP:
        case SP_CONTRAST_DOWN: {
            const int sign = i == SP_CONTRAST_UP ? 1 : -1;
            c.forMasked(mask, [&](int, int, int m, uint16_t* p) {
                // The factor runs from 1 to nearly 2 for more contrast and from 1 to nearly 0 for
                // less, about the middle 32767. At full weight 40000 becomes 47232 going up and
                // 32767 going down.
                const int k = 16384 + sign * fixedWeight(m, s);
                for (int ch = 0; ch < 3; ++ch)
                    p[ch] = uint16_t(clampI((((int(p[ch]) - 32767) * k) >> 14) + 32767, 0, 65535));
            });
            return true;
        }
        case SP_SHARPEN: {
            if (c.marker != Plane::Luminance) {
                if (!placePlane(c, 1, 1)) return false;
                // A snapshot taken before the loop: neighbours are compared as they were, whether
                // or not another band has already sharpened them.
                fillLuminance(c);
                c.marker = Plane::Luminance;
            }
            c.forMasked(mask, [&](int x, int y, int m, uint16_t* p) {
                const float o = fractionWeight(m, s);
                int mn = 65535, mx = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int l = c.lumAt(clampI(x + dx, 0, c.W - 1), clampI(y + dy, 0, c.H - 1));
                        mn = std::min(mn, l);
                        mx = std::max(mx, l);
                    }
                if (mx <= mn) return;  // the clamp alone leaves every channel as it is
                const int L = c.lumAt(x, y);
                // The ratio below divides by L. Luminance 0 means the three channels add up to at
                // most 3, so black is written instead.
                if (L == 0) {
                    p[0] = p[1] = p[2] = 0;
                    return;
                }
                // Strength grows with the local range and stops at 1.5 from a range of about 3277,
                // so faint noise in flat areas is hardly amplified.
                const float K = std::min(1.5f, float(mx - mn) * 0.00045777066f);
                // Places the pixel within its neighbourhood's range. With a minimum of 20000 and a
                // maximum of 40000, the brightest pixel gets r = 1.149 and F = 1.22 at full
                // weight, the darkest r = 0.766 and F = 0.65, so the edge becomes steeper.
                const float r = float(L - (mn >> 1)) / (float((mx >> 1) - (mn >> 1) + 32768) * float(L) / 65535.0f);
                const float F = (r * K + (1.0f - K)) * o + (1.0f - o);
                for (int ch = 0; ch < 3; ++ch) p[ch] = toU16(p[ch] * inv * F);
            });
            return true;
        }
        default:
            return true;
    }
}

// Indexed by the effect number. A null entry leaves that effect without a timing line.
const char* const kEffectLog[SP_STANDARD_MASKS] = {
    "MP_CalcSPEffects_OriginalBlend",   "MP_CalcSPEffects_Expose",     "MP_CalcSPEffects_Expose_Neg",
    "MP_CalcSPEffects_ColorIntensity",  "MP_CalcSPEffects_ColorIntensity_Neg",
    "MP_CalcSPEffects_ColorShift",      "MP_CalcSPEffects_Sharpen",    "MP_CalcSPEffects_Blur",
    "MP_CalcSPEffects_Details",         "MP_CalcSPEffects_Details_Neg", nullptr, nullptr};

// Shared by the memory estimate and the effect loop. If they tested differently, a stage could run
// whose plane was never counted.
bool textureRuns(const SSPEffectsData& d, int k) {
    return d.textureMask[k] && d.textureActive[k] == 1 && d.textureIntensity[k] > 0.0f && d.textureIndex[k] >= 0 &&
           d.textureIndex[k] < MP_TEXTURE_SLOTS;
}

bool standardRuns(const SSPEffectsData& d, int i) {
    return d.standardMask[i] && d.standardActive[i] == 1 && d.standardIntensity[i] > 0.0f;
}

// Bytes of the largest work plane the active stages need, so that it is had
// before anything is written.
size_t largestPlane(const Call& c) {
    const SSPEffectsData& d = *c.d;
    // Repeats the rectangle arithmetic of placePlane. The reaches and values per pixel below must
    // match what the effects ask for: a change in one place without the other could bring a
    // request for memory in the middle of the work.
    auto bytes = [&](int reach, int values) {
        const size_t w = size_t(std::min(c.W, c.r.x1 + reach) - std::max(0, c.r.x0 - reach));
        const size_t h = size_t(std::min(c.H, c.r.y1 + reach) - std::max(0, c.r.y0 - reach));
        return w * h * size_t(values) * sizeof(uint16_t);
    };
    const int big = std::max(c.W, c.H);
    size_t need = 0;
    for (int k = 0; k < SP_TEXTURE_MASKS; ++k)
        if (textureRuns(d, k)) need = std::max(need, bytes(int(float(big) * 0.02f) + 1, 3));
    if (standardRuns(d, SP_BLUR)) need = std::max(need, bytes(big / 10, 3));
    if (standardRuns(d, SP_DETAILS_UP) || standardRuns(d, SP_DETAILS_DOWN))
        need = std::max(need, bytes(std::max(3, int(float(big) * 0.02f)), 1));
    if (standardRuns(d, SP_SHARPEN)) need = std::max(need, bytes(1, 1));
    return need;
}

}  // namespace

SSPRegion MP_CalcSPEffectsRegion(const SSPEffectsData* d) {
    SSPRegion r;
    if (!d || d->width <= 0 || d->height <= 0 || d->maskWidth <= 0 || d->maskHeight <= 0) return r;
    const int W = d->width, H = d->height, mw = d->maskWidth, mh = d->maskHeight;
    // A negative position selects the whole image. Only the far corner is set, the near one
    // keeping its default.
    if (d->regionX < 0 || d->regionY < 0) {
        r.x1 = W;
        r.y1 = H;
        return r;
    }
    // The square in image pixels, widened to whole mask cells (a stroke
    // changes whole cells), then back to the image pixels of those cells.
    const float scale = std::isfinite(d->regionScale) ? std::clamp(d->regionScale, 0.0f, 64.0f) : 0.0f;
    // Half the side of the square, in pixels. The limit of 64 keeps it at or below 32768, and a
    // scale that is not finite counts as 0.
    const int t = int(scale * 512.0f);
    auto toMaskLo = [](int b, int size, int msize) {
        return clampI(int(std::floor(double(b) * msize / size)), 0, msize);
    };
    auto toMaskHi = [](int b, int size, int msize) {
        return clampI(int(std::ceil(double(b) * msize / size)), 0, msize);
    };
    // Exact: a float quotient can fall one pixel short of a cell's first pixel.
    auto toImage = [](int b, int msize, int size) { return clampI(int(int64_t(b) * size / msize), 0, size); };
    // 64-bit values keep a position near the int limit from overflowing when t is added, before
    // the clamp brings it into the image.
    const long long rx = d->regionX, ry = d->regionY;
    const int ix0 = int(std::clamp<long long>(rx - t, 0, W)), ix1 = int(std::clamp<long long>(rx + t, 0, W));
    const int iy0 = int(std::clamp<long long>(ry - t, 0, H)), iy1 = int(std::clamp<long long>(ry + t, 0, H));
    // Rounds the low edge down and the high edge up to cells. With 1000 pixels over 100 cells, a
    // span from 437 to 452 becomes cells 43 to 46 and so pixels 430 to 460, the end being
    // exclusive.
    r.x0 = toImage(toMaskLo(ix0, W, mw), mw, W);
    r.x1 = toImage(toMaskHi(ix1, W, mw), mw, W);
    r.y0 = toImage(toMaskLo(iy0, H, mh), mh, H);
    r.y1 = toImage(toMaskHi(iy1, H, mh), mh, H);
    return r;
}

int MP_UI_CalcSPEffects(SSPEffectsData* d) {
    if (!d || !d->original || !d->input || !d->output) return MP_ZEROPOINTER;
    if (d->width <= 0 || d->height <= 0 || d->maskWidth <= 0 || d->maskHeight <= 0) return MP_NORESOLUTION;
    const double tFull = MP_UI_GetTimeStamp();
    Call c;
    c.d = d;
    c.W = d->width;
    c.H = d->height;
    c.r = MP_CalcSPEffectsRegion(d);
    // An empty region is a success with nothing to do: the output and the content generation stay
    // as they were.
    if (c.r.x1 <= c.r.x0 || c.r.y1 <= c.r.y0) return MP_SUCCESS;
    try {
        c.colMap.resize(size_t(c.W));
        c.rowMap.resize(size_t(c.H));
    } catch (const std::bad_alloc&) {
        return MP_OUTOFMEMORY;
    }
    for (int x = 0; x < c.W; ++x)
        c.colMap[size_t(x)] = clampI(int(float(d->maskWidth) * float(x) / float(c.W)), 0, d->maskWidth - 1);
    // The clamp holds the index at the last row of cells should float rounding reach the mask's
    // height.
    for (int y = 0; y < c.H; ++y)
        c.rowMap[size_t(y)] = clampI(int(float(d->maskHeight) * float(y) / float(c.H)), 0, d->maskHeight - 1);

    // The stages later find this block large enough and keep it, so a shortage shows up here while
    // the output is still untouched.
    if (const size_t need = largestPlane(c); need > 0) {
        c.plane = kf::core::acquirePooled(need);
        if (!c.plane) return MP_OUTOFMEMORY;
    }
    // Only the region is copied, and pixels outside it keep what the output held before. When both
    // pointers are the same, the effects work on the input itself.
    if (d->output != d->input) {
        for (int y = c.r.y0; y < c.r.y1; ++y) {
            const size_t o = (size_t(y) * size_t(c.W) + size_t(c.r.x0)) * 3;
            std::memcpy(d->output + o, d->input + o, size_t(c.r.x1 - c.r.x0) * 3 * sizeof(uint16_t));
        }
    }
    int status = MP_SUCCESS;
    for (int k = 0; k < SP_COMPOSITE_MASKS; ++k) {
        // The opacity test is negated so that a value that is not a number is skipped too.
        if (!d->compositeMask[k] || !d->compositeImage[k] || d->compositeActive[k] != 1 ||
            !(d->compositeOpacity[k] > 0.0f))
            continue;
        compositeSlot(c, k);
    }
    for (int k = 0; k < SP_TEXTURE_MASKS && status == MP_SUCCESS; ++k) {
        if (!textureRuns(*d, k)) continue;
        if (!textureSlot(c, k)) status = MP_OUTOFMEMORY;
    }
    // The order is part of the result, since each effect builds on the pixels the previous one
    // left. Sharpening comes last and so measures the finished picture.
    static const int kOrder[SP_STANDARD_MASKS] = {SP_BLUR,       SP_ORIGINAL_BLEND, SP_EXPOSE,         SP_EXPOSE_NEG,
                                                  SP_DETAILS_UP, SP_DETAILS_DOWN,   SP_COLOR_SHIFT,    SP_COLOR_UP,
                                                  SP_COLOR_DOWN, SP_CONTRAST_UP,    SP_CONTRAST_DOWN,  SP_SHARPEN};
    for (int n = 0; n < SP_STANDARD_MASKS && status == MP_SUCCESS; ++n) {
        const int i = kOrder[n];
        if (!standardRuns(*d, i)) continue;
        const double t0 = MP_UI_GetTimeStamp();
        if (!standardEffect(c, i)) status = MP_OUTOFMEMORY;
        if (loggingOn() && kEffectLog[i]) kf::log::write("%6.2f ms - %s \r\n", MP_UI_GetElapsedMs(t0), kEffectLog[i]);
    }
    // Also reached after a stage ran out of memory, because earlier stages may already have
    // changed the output.
    MP_UI_BumpSPContentGeneration();
    if (loggingOn()) kf::log::write("%6.2f ms - MP_UI_CalcSPEffects Full \r\n", MP_UI_GetElapsedMs(tFull));
    return status;
}
