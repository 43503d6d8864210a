/*
 * Draws before/after comparison tiles in 32-bit ARGB from packed 16-bit three-channel images, next
 * to the row loops for depth conversion, a text shadow and a wrapped bilinear fetch. A tile is
 * built in layers on the calling thread, and each layer reads or overwrites the one before:
 * picture, darkened frame, centre line, dashed highlight. The conversions and the shadow put their
 * arguments in a block on the caller's stack and hand row bands to the task pool, whose workers
 * reach the block through job.args. A worker writes only the rows of its own band.
 */
#include "core/split_preview.h"

#include <algorithm>
#include <cmath>

#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/mp_types.h"
#include "core/simd_dispatch.h"

namespace {

// Marker colour variants per channel: bright for the centre line, strong for
// the dashed highlight frame.
uint32_t brightMarker() {
    const int m = MP_UI_GetMarkerColor(1);
    // Scales by 1.5 in integers. The cut-off meets the formula without a step: 170 * 48 >> 5 is
    // 255, and 100 gives 150.
    auto ch = [](int c) { return c > 170 ? 255 : (c * 48) >> 5; };
    return uint32_t(ch((m >> 16) & 0xFF) << 16 | ch((m >> 8) & 0xFF) << 8 | ch(m & 0xFF));
}

uint32_t strongMarker() {
    const int m = MP_UI_GetMarkerColor(1);
    // Triples the channel and saturates: 85 still gives 255 by the product, 86 would overflow the
    // byte.
    auto ch = [](int c) { return c >= 86 ? 255 : c * 3; };
    return uint32_t(ch((m >> 16) & 0xFF) << 16 | ch((m >> 8) & 0xFF) << 8 | ch(m & 0xFF));
}

// The shift moves each channel's lowest bit into the top of the channel below; the 0x7F mask
// removes it. Alpha is forced back to opaque.
inline uint32_t halve(uint32_t p) { return 0xFF000000u | ((p >> 1) & 0x7F7F7Fu); }

// Both colours are halved before the sum, so a channel reaches at most 127 + 127 = 254 and cannot
// carry into its neighbour.
inline uint32_t blendHalf(uint32_t p, uint32_t colour) {
    return 0xFF000000u | (((p >> 1) & 0x7F7F7Fu) + ((colour >> 1) & 0x7F7F7Fu));
}

void blendCentreColumn(uint32_t* tile, int width, int height, int stride) {
    const uint32_t bright = brightMarker();
    const int x = width / 2;
    for (int y = 0; y < height; ++y) {
        uint32_t& p = tile[size_t(y) * size_t(stride) + size_t(x)];
        p = blendHalf(p, bright);
    }
}

// Keeps the high byte of each sample, truncating: 0x12FF becomes 0x12. The middle sample needs no
// shift, since its high byte already sits in bits 8 to 15.
inline uint32_t toArgb(const uint16_t* s) {
    return 0xFF000000u + (uint32_t(s[0] >> 8) << 16) + (uint32_t(s[1]) & 0xFF00u) + uint32_t(s[2] >> 8);
}

// dst is untyped because both conversions share this block; the worker started must match the
// buffer, argbWorker for 32-bit pixels and rgb8Worker for bytes.
struct ConvertArgs {
    int width = 0;
    const uint16_t* src = nullptr;
    void* dst = nullptr;
};

// One row of each conversion; integer work, the same in every clone.
KF_SIMD_CLONES void argbRow(const uint16_t* __restrict s, uint32_t* __restrict d, size_t w) {
    for (size_t x = 0; x < w; ++x) d[x] = toArgb(s + 3 * x);
}

// n counts samples, not pixels, so the caller passes three times the width. The __restrict
// pointers require that source and destination do not overlap.
KF_SIMD_CLONES void rgb8Row(const uint16_t* __restrict s, uint8_t* __restrict d, size_t n) {
    for (size_t k = 0; k < n; ++k) d[k] = uint8_t(s[k] >> 8);
}

void argbWorker(TaskFuncParams job) {
    const auto* a = static_cast<const ConvertArgs*>(job.args);
    const size_t w = size_t(a->width);
    auto* dst = static_cast<uint32_t*>(a->dst);
    // Band rows are absolute image rows here, and both buffers are packed without row padding.
    for (int y = job.y0; y < job.y1; ++y) {
        const uint16_t* s = a->src + size_t(y) * w * 3;
        uint32_t* d = dst + size_t(y) * w;
        argbRow(s, d, w);
    }
}

void rgb8Worker(TaskFuncParams job) {
    const auto* a = static_cast<const ConvertArgs*>(job.args);
    const size_t n = size_t(a->width) * 3;
    auto* dst = static_cast<uint8_t*>(a->dst);
    for (int y = job.y0; y < job.y1; ++y) {
        const uint16_t* s = a->src + size_t(y) * n;
        uint8_t* d = dst + size_t(y) * n;
        rgb8Row(s, d, n);
    }
}

struct ShadowArgs {
    uint16_t* image = nullptr;
    const uint16_t* mask = nullptr;
    int imageWidth = 0, maskWidth = 0, maskHeight = 0;
    int x0 = 0, x1 = 0, y0 = 0;  // region columns x0..x1-1, first row y0
    int maskLeft = 0, maskTop = 0;
};

// Used both for the counting window and for widening the region in MP_MT_PaintTextShadow, so the
// two must stay equal. Away from the mask's edges the window is 11 x 11 = 121 pixels.
constexpr int kShadowRadius = 5;

void shadowWorker(TaskFuncParams job) {
    const auto* a = static_cast<const ShadowArgs*>(job.args);
    const int mw = a->maskWidth, mh = a->maskHeight;
    // A mask pixel counts as text when its first sample is not zero; the other two are not read.
    auto isText = [&](int mx, int my) { return a->mask[(size_t(my) * size_t(mw) + size_t(mx)) * 3] != 0; };
    for (int ry = job.y0; ry < job.y1; ++ry) {
        // Band rows count from the region's first row, unlike in the conversion workers.
        const int y = a->y0 + ry;
        const int my = y - a->maskTop;
        if (my < 0 || my >= mh) continue;
        const int by0 = std::max(0, my - kShadowRadius), by1 = std::min(mh - 1, my + kShadowRadius);
        for (int x = a->x0; x < a->x1; ++x) {
            const int mx = x - a->maskLeft;
            // Text pixels keep their image value; only their surroundings are darkened.
            if (mx < 0 || mx >= mw || isText(mx, my)) continue;
            const int bx0 = std::max(0, mx - kShadowRadius), bx1 = std::min(mw - 1, mx + kShadowRadius);
            int count = 0;
            for (int yy = by0; yy <= by1; ++yy)
                for (int xx = bx0; xx <= bx1; ++xx) count += isText(xx, yy) ? 1 : 0;
            const int area = (by1 - by0 + 1) * (bx1 - bx0 + 1);
            if (area <= 0 || count == 0) continue;
            // The factor is the share of window pixels without text, in 256ths. With 11 text
            // pixels of 121 it is int(110 / 121 * 256) = 232, and a sample of 40000 becomes 40000
            // * 232 >> 8 = 36250.
            const int f = int(float(area - count) / float(area) * 256.0f);
            uint16_t* p = a->image + (size_t(y) * size_t(a->imageWidth) + size_t(x)) * 3;
            for (int c = 0; c < 3; ++c) p[c] = uint16_t((uint32_t(p[c]) * uint32_t(f)) >> 8);
        }
    }
}

// One axis of the wrapped 8-bit sampler.
struct WrapTap {
    int i0, i1, f;
};

// Splits a coordinate into two neighbouring indices and a 14-bit weight for the second, with the
// axis repeating. For v = -0.25 and n = 100, v wraps to 99.75, so i0 = 99, i1 = 0 and f = 12288.
// NaN and infinities count as 0, as the wrapping loops could not bring an infinity into range.
WrapTap wrapTap(float v, int n) {
    if (!std::isfinite(v)) v = 0.0f;
    const float fn = float(n);
    while (v < 0.0f) v += fn;
    while (v >= fn) v -= fn;
    int i = int(v);
    // float(n) can round up for sizes above 2^24, which would let i reach n.
    if (i >= n) i = n - 1;
    WrapTap t;
    t.i0 = i;
    t.i1 = i + 1 == n ? 0 : i + 1;
    t.f = int((v - std::trunc(v)) * 16384.0f);
    return t;
}

}  // namespace

int MP_UI_RenderEmptySplitPreview(uint32_t* tile, int width, int height, int stride) {
    if (!tile) return MP_ZEROPOINTER;
    if (width <= 0 || height <= 0) return MP_SUCCESS;
    // A stride below the width, zero included, means packed rows.
    if (stride < width) stride = width;
    const uint32_t bg = 0xFF000000u | uint32_t(MP_UI_GetBackgroundColor());
    for (int y = 0; y < height; ++y) std::fill_n(tile + size_t(y) * size_t(stride), width, bg);
    blendCentreColumn(tile, width, height, stride);
    return MP_SUCCESS;
}

int MP_UI_RenderSplitPreview(uint32_t* tile, int width, int height, int stride, float centerX,
                             float centerY, int imageWidth, int imageHeight, const uint16_t* before,
                             const uint16_t* after, int mode, int highlight) {
    if (!tile) return MP_ZEROPOINTER;
    if (width <= 0 || height <= 0) return MP_SUCCESS;
    if (stride < width) stride = width;
    const int W = width, H = height, w = imageWidth, h = imageHeight;

    auto pixel = [&](const uint16_t* img, int col, int row) -> uint32_t {
        // A missing image and positions outside it give opaque black, so the crop may reach past
        // the picture.
        if (!img || col < 0 || row < 0 || col >= w || row >= h) return 0xFF000000u;
        return toArgb(img + (size_t(row) * size_t(w) + size_t(col)) * 3);
    };

    // The upper limit is applied last, so an image shorter than the tile gives a negative start: h
    // = 100 and H = 160 give -60, and the first 60 tile rows are black.
    const int rt = std::min(h - H, std::max(int(float(h) * centerY - float(H) * 0.5f), 0));
    // Mode 0 shows one crop, with its left half from before and its right half from after. Mode 1
    // shows the same half-width crop twice, hence the quarter-width offset that centres it. Any
    // other mode leaves the tile's pixels as they were, and only the layers below are drawn.
    if (mode == 0 || mode == 1) {
        const int c0 = mode == 0 ? std::min(w - W, std::max(int(float(w) * centerX - float(W) * 0.5f), 0))
                                 : std::min(w - W / 2, std::max(int(float(w) * centerX - float(W) * 0.25f), 0));
        for (int i = 0; i < H; ++i) {
            uint32_t* d = tile + size_t(i) * size_t(stride);
            const int row = rt + i;
            for (int j = 0; j < W; ++j) {
                const bool left = j < W / 2;
                if (mode == 0)
                    d[j] = pixel(left ? before : after, c0 + j, row);
                else
                    d[j] = pixel(left ? before : after, c0 + (left ? j : j - W / 2), row);
            }
        }
    }

    // Darkened frame: the side columns, then the top and bottom rows.
    for (int i = 0; i < H; ++i) {
        uint32_t* d = tile + size_t(i) * size_t(stride);
        d[0] = halve(d[0]);
        d[W - 1] = halve(d[W - 1]);
    }
    // The corners were already halved with the side columns, so they end at about a quarter.
    for (int j = 0; j < W; ++j) {
        tile[j] = halve(tile[j]);
        uint32_t& p = tile[size_t(H - 1) * size_t(stride) + size_t(j)];
        p = halve(p);
    }
    blendCentreColumn(tile, W, H, stride);

    if (highlight) {
        const uint32_t strong = 0xFF000000u | strongMarker();
        for (int i = 0; i < H; ++i) {
            uint32_t* d = tile + size_t(i) * size_t(stride);
            for (int j = 0; j < W; ++j) {
                // The frame is three pixels wide. The bit test colours four diagonals and skips
                // four: i + j from 0 to 3 is painted, 4 to 7 keeps the picture.
                const bool border = j < 3 || j >= W - 3 || i < 3 || i > H - 4;
                if (border && ((i + j) & 4) == 0) d[j] = strong;
            }
        }
    }
    return MP_SUCCESS;
}

void MP_UI_RGB16ToARGB32(int width, int height, const uint16_t* src, uint32_t* dst) {
    if (!src || !dst || width <= 0 || height <= 0) return;
    ConvertArgs a{width, src, dst};
    TaskFuncParams tmpl;
    tmpl.args = &a;
    MP_MT_RunRowBands(argbWorker, tmpl, height);
}

void MP_UI_RGB16ToRGB8(int width, int height, const uint16_t* src, uint8_t* dst) {
    if (!src || !dst || width <= 0 || height <= 0) return;
    ConvertArgs a{width, src, dst};
    TaskFuncParams tmpl;
    tmpl.args = &a;
    MP_MT_RunRowBands(rgb8Worker, tmpl, height);
}

void MP_MT_PaintTextShadow(uint16_t* image, const uint16_t* mask, int imageWidth, int maskWidth,
                           int maskHeight, int left, int right, int top, int bottom, int maskLeft,
                           int maskRight, int maskTop, int maskBottom) {
    if (!image || !mask || imageWidth <= 0 || maskWidth <= 0 || maskHeight <= 0) return;
    ShadowArgs a;
    a.image = image;
    a.mask = mask;
    a.imageWidth = imageWidth;
    a.maskWidth = maskWidth;
    a.maskHeight = maskHeight;
    a.maskLeft = maskLeft;
    a.maskTop = maskTop;
    // The region grows by the radius, then is cut to the mask's rectangle. The inner max keeps the
    // upper bound from falling below the lower one, which std::clamp does not allow.
    a.x0 = std::clamp(left - kShadowRadius, maskLeft, std::max(maskLeft, maskRight));
    a.x1 = std::clamp(right + kShadowRadius, maskLeft, std::max(maskLeft, maskRight));
    // Never beyond the image's columns.
    a.x0 = std::max(a.x0, 0);
    a.x1 = std::min(a.x1, imageWidth);
    a.y0 = std::clamp(top - kShadowRadius, maskTop, std::max(maskTop, maskBottom));
    const int y1 = std::clamp(bottom + kShadowRadius, maskTop, std::max(maskTop, maskBottom));
    a.y0 = std::max(a.y0, 0);
    if (a.x1 <= a.x0 || y1 <= a.y0) return;
    TaskFuncParams tmpl;
    tmpl.args = &a;
    MP_MT_RunRowBands(shadowWorker, tmpl, y1 - a.y0);
}

void MP_GetPixel8BilinearWrapped256(float x, float y, int width, int height, const uint8_t* first,
                                    const uint8_t* second, float* rgb, float* secondOut) {
    if (width <= 0 || height <= 0) return;
    const WrapTap tx = wrapTap(x, width);
    const WrapTap ty = wrapTap(y, height);
    const size_t w = size_t(width);
    const size_t o00 = (size_t(ty.i0) * w + size_t(tx.i0)) * 3;
    const size_t o10 = (size_t(ty.i0) * w + size_t(tx.i1)) * 3;
    const size_t o01 = (size_t(ty.i1) * w + size_t(tx.i0)) * 3;
    const size_t o11 = (size_t(ty.i1) * w + size_t(tx.i1)) * 3;
    auto sample = [&](const uint8_t* t, int ch) {
        const int top0 = t[o00 + ch], bottom0 = t[o01 + ch];
        const int top1 = t[o10 + ch], bottom1 = t[o11 + ch];
        // The row blend widens 8-bit values to a 16-bit scale: a weight of 16384 shifted by 6
        // equals 256. The column blend then stays within 65280 * 16384, which fits an int. A texel
        // of 255 gives 65280 / 65535, about 0.996.
        const int vl = top0 * 256 + (((bottom0 - top0) * ty.f) >> 6);
        const int vr = top1 * 256 + (((bottom1 - top1) * ty.f) >> 6);
        return float((tx.f * vr + (16384 - tx.f) * vl) >> 14) * (1.0f / 65535.0f);
    };
    if (first && rgb) {
        rgb[0] = sample(first, 0);
        rgb[1] = sample(first, 1);
        rgb[2] = sample(first, 2);
    }
    // Only channels 0 and 2 are sampled here; secondOut[1] keeps the caller's value.
    if (second && secondOut) {
        secondOut[0] = sample(second, 0);
        secondOut[2] = sample(second, 2);
    }
}
