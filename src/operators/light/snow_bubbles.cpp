// Snow and bubbles: sprites from texture slots stamped additively into the
// image with fixed seeds. Snow mixes each flake from three shape and three
// modulation cells of a sprite sheet in ten depth layers; air bubbles rise
// from a point with a drift as grey highlights; soap bubbles scatter around
// a point, upside down, adding the texture's colours.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/geometry.h"
#include "core/mp_buffers.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/safe_convert.h"
#include "operators/common/compose.h"
#include "operators/common/heap_block.h"
#include "operators/light/light_entries.h"
#include "operators/light/scatter.h"
#include "operators/light/scatter_sprites.h"
#include "runtime/dispatcher.h"

namespace kf::light::scatter {

namespace {

// The sum of a sample and an amount, capped at white. A plain
// conditional rather than std::min on a temporary: in the sanitizer build
// that temporary became a guarded stack slot at every pixel of a sprite.
inline uint16_t saturated(int64_t v) { return uint16_t(v < 65535 ? v : 65535); }

}  // namespace

void drawBubble(uint16_t* image, int W, int H, int cx, int cy, int r, const uint16_t* tex, int tw, int th, int b,
                bool soap, bool panorama) {
    if (r <= 0) return;
    const int64_t hy = th / 2, hx = tw / 2;
    for (int64_t yy = int64_t(cy) - r; yy <= int64_t(cy) + r; ++yy) {
        if (yy < 0 || yy >= H) continue;
        const int64_t oy = (yy - cy) * (hy - 1) / r;
        const int64_t ty = soap ? (th - hy - 1) - oy : hy + oy;
        if (ty < 0 || ty >= th) continue;
        for (int64_t xx = int64_t(cx) - r; xx <= int64_t(cx) + r; ++xx) {
            int64_t col = xx;
            if (panorama) {
                col %= W;
                if (col < 0) col += W;
            } else if (col < 0 || col >= W) {
                continue;
            }
            const int64_t tx = hx + (xx - cx) * (hx - 1) / r;
            if (tx < 0 || tx >= tw) continue;
            const uint16_t* t = tex + (size_t(ty) * size_t(tw) + size_t(tx)) * 3;
            uint16_t* px = image + (size_t(yy) * size_t(W) + size_t(col)) * 3;
            if (soap) {
                for (int c = 0; c < 3; ++c) px[c] = saturated(px[c] + ((int64_t(t[c]) * b) >> 14));
            } else {
                const int64_t g = (int64_t(t[0]) + 2 * int64_t(t[1]) + int64_t(t[2])) >> 2;
                if (g <= 128) continue;
                const int64_t add = (g * b) >> 14;
                for (int c = 0; c < 3; ++c) px[c] = saturated(px[c] + add);
            }
        }
    }
}

bool snowTexture(const uint16_t** tex, int* stride) {
    const unsigned char* data = MP_UI_GetTextureSlotData(kSnowSlot);
    const int w = MP_UI_GetTextureSlotWidth(kSnowSlot), h = MP_UI_GetTextureSlotHeight(kSnowSlot);
    // The sheet's layout needs 9 x 10 cells of 64 x 64 texels in 16 bits.
    if (!data || w < kSnowWidth || h < kSnowHeight || MP_UI_GetTextureSlotBytesPerPixel(kSnowSlot) != 6) return false;
    *tex = reinterpret_cast<const uint16_t*>(data);
    *stride = w;
    return true;
}

bool bubbleTextures(const uint16_t* tex[kBubbleCount], int* tw, int* th) {
    *tw = MP_UI_GetTextureSlotWidth(kBubbleFirst);
    *th = MP_UI_GetTextureSlotHeight(kBubbleFirst);
    if (*tw <= 0 || *th <= 0) return false;
    // Every bubble is read with the first slot's size.
    for (int i = 0; i < kBubbleCount; ++i) {
        const int s = kBubbleFirst + i;
        const unsigned char* data = MP_UI_GetTextureSlotData(s);
        if (!data || MP_UI_GetTextureSlotWidth(s) != *tw || MP_UI_GetTextureSlotHeight(s) != *th ||
            MP_UI_GetTextureSlotBytesPerPixel(s) != 6)
            return false;
        tex[i] = reinterpret_cast<const uint16_t*>(data);
    }
    return true;
}

}  // namespace kf::light::scatter

namespace kf::light {

namespace {

using scatter::saturated;
using scatter::slider;

// `half` holds the sheet's green values halved (v >> 1), one per texel with
// the sheet's width as row stride: the flakes read six cells per pixel.
void drawSnow(uint16_t* image, int W, int H, const uint16_t* half, int stride, const MP_Params* params) {
    const float psf = scatter::previewScale(params);
    const int F = MP_TruncToInt((0.99f * slider(params->p[0][0]) + 0.01f) * 40000.0f * psf);
    const float z = 0.99f * slider(params->p[1][0]) + 0.01f;
    const float bright = slider(params->p[2][0]) * 5.065918e-6f;
    for (int i = 0; i < 10; ++i) {
        for (int flake = 0; flake < F; ++flake) {
            const int s = int(float(MP_UI_Random()) * (float(i) * psf) / 32768.0f * z);
            const int u = std::max(0, 9 - s);
            int shape[3], mod[3], w[3];
            for (int& v : shape) v = MP_UI_Random() & 7;
            for (int& v : mod) v = MP_UI_Random() % 10;
            for (int& v : w) v = int(float(MP_UI_Random()) * bright * 16384.0f);
            const int x0 = int(float(MP_UI_Random()) * float(W) / 32768.0f);
            const int y0 = int(float(MP_UI_Random()) * float(H) / 32768.0f);
            const int K = std::min(3 * u, 31);
            // Columns x0 + K .. x0 + 63 - K: those up to the right edge, then
            // those wrapped around to the left edge (once; a flake wider
            // than a tiny image loses the rest).
            const int first = x0 + K, last = x0 + 63 - K;
            const int endDirect = std::min(last, W - 1);
            const int firstWrapped = std::max(first, W), endWrapped = std::min(last, 2 * W - 1);
            for (int oy = K; oy <= 63 - K; ++oy) {
                int ty = y0 + oy;
                if (ty >= H) ty -= H;
                if (ty < 0 || ty >= H) continue;
                uint16_t* line = image + size_t(ty) * size_t(W) * 3;
                const uint16_t* sh[3];
                const uint16_t* md[3];
                for (int k = 0; k < 3; ++k) {
                    sh[k] = half + size_t(u * 64 + oy) * size_t(stride) + size_t(shape[k] * 64);
                    md[k] = half + size_t(mod[k] * 64 + oy) * size_t(stride) + 512;
                }
                // The flake's row first (contiguous cells), then the pixels.
                int32_t add[64];
                for (int ox = K; ox <= 63 - K; ++ox) {
                    int32_t a = 0;
                    for (int k = 0; k < 3; ++k)
                        a += (((int32_t(sh[k][ox]) * int32_t(md[k][ox])) >> 14) * w[k]) >> 14;
                    add[ox] = a;
                }
                for (int tx = first; tx <= endDirect; ++tx) {
                    const int32_t a = add[tx - x0];
                    uint16_t* px = line + size_t(tx) * 3;
                    for (int c = 0; c < 3; ++c) px[c] = saturated(px[c] + a);
                }
                for (int tx = firstWrapped; tx <= endWrapped; ++tx) {
                    const int32_t a = add[tx - x0];
                    uint16_t* px = line + size_t(tx - W) * 3;
                    for (int c = 0; c < 3; ++c) px[c] = saturated(px[c] + a);
                }
            }
        }
        MP_ReportFrameProgress(i, 9);
    }
}

struct BubbleSettings {
    bool soap = false;
    int seed = 0x12345678;
    float spread = 0.0f;
    int reportEvery = 256;
    MP_TaskFunc compose = MP_MT_FinalComposeRow6;
};

void drawBubbles(uint16_t* image, int W, int H, const uint16_t* const* tex, int tw, int th, const MP_Params* params,
                 const BubbleSettings& bs) {
    const int n = MP_TruncToInt((0.99f * slider(params->p[0][0]) + 0.01f) * 1000.0f);
    const float z = 0.99f * slider(params->p[1][0]) + 0.01f;
    const int b = MP_TruncToInt(slider(params->p[2][0]) * 16383.0f);
    const float px0 = slider(params->p[4][0], -1.0f, 2.0f), py0 = slider(params->p[4][1], -1.0f, 2.0f);
    const float psf = scatter::previewScale(params);
    const bool panorama = MP_UI_GetPanoramaMode() != 0;
    auto unit = [] { return float(MP_UI_Random() & 0x7ff) / 2047.0f; };
    for (int j = 0; j < n; ++j) {
        float x = (unit() - 0.5f) * bs.spread + px0;
        float y = (unit() - 0.5f) * bs.spread + py0;
        int r;
        if (!bs.soap) {
            float dx = (unit() - 0.5f) * 0.002f;
            float dy = (unit() + 0.1f) * 0.001f;
            const int m = MP_UI_Random() & 0xff;
            for (int k = 0; k < m; ++k) {
                x += dx;
                dx *= 0.99f;
                y -= dy;
                dy += 0.0001f;
            }
            r = int(float(MP_UI_Random() & 0xff) * 0.00390625f * z * psf * float(tw));
        } else {
            r = int(float(MP_UI_Random() & 0xff) * 0.00390625f * z * psf * float(tw) * 2.0f);
        }
        const int slot = MP_UI_Random() % 6;
        const int cx = MP_TruncToInt(float(W) * x), cy = MP_TruncToInt(float(H) * y);
        scatter::drawBubble(image, W, H, cx, cy, r, tex[slot], tw, th, b, bs.soap, panorama);
        if (j % bs.reportEvery == 0) MP_ReportFrameProgress(j, n);
    }
}

// The common frame: the textures and the untouched copy are checked before
// anything is drawn (a missing one gives -1 with the destination as it
// was); the sprites go onto the destination, which holds a copy of the
// source when the two differ.
template <typename Draw>
int runSprites(unsigned width, unsigned height, uint16_t* source, uint16_t* destination, MP_Params* params,
               int layerRow, int geometryRow, MP_TaskFunc compose, Draw draw) {
    const int W = int(width), H = int(height);
    if (W <= 0 || H <= 0) return MP_SUCCESS;
    uint16_t* untouched = scatter::beginDrawing(W, H, source, destination);
    if (!untouched) return MP_OUTOFMEMORY;
    draw(destination, W, H);
    MP_calcGeometryPrepare(W, H, geometryRow, params);
    if (MP_UseFullWorker(params, layerRow))
        scatter::composeDrawn(compose, params, W, H, layerRow, untouched, destination, destination, 0);
    return MP_SUCCESS;
}

int runBubbles(unsigned width, unsigned height, uint16_t* source, uint16_t* destination, MP_Params* params,
               const BubbleSettings& bs) {
    const uint16_t* tex[scatter::kBubbleCount] = {};
    int tw = 0, th = 0;
    if (!scatter::bubbleTextures(tex, &tw, &th)) return MP_OUTOFMEMORY;
    return runSprites(width, height, source, destination, params, 5, 6, bs.compose,
                      [&](uint16_t* image, int W, int H) {
                          MP_UI_SetRandomSeed(bs.seed);
                          drawBubbles(image, W, H, tex, tw, th, params, bs);
                      });
}

}  // namespace

}  // namespace kf::light

KF_OPERATOR_ENTRY(MP_calcPixelSnow) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    const uint16_t* tex = nullptr;
    int stride = 0;
    if (!scatter::snowTexture(&tex, &stride)) return MP_OUTOFMEMORY;
    const size_t texels = size_t(stride) * size_t(scatter::kSnowHeight);
    kf::operators::HeapBlock halfBlock(texels * sizeof(uint16_t));
    if (!halfBlock) return MP_OUTOFMEMORY;
    auto* half = halfBlock.as<uint16_t>();
    for (size_t i = 0; i < texels; ++i) half[i] = uint16_t(tex[i * 3 + 1] >> 1);
    return runSprites(width, height, source, destination, params, 3, 4, MP_MT_FinalComposeRow4b,
                      [&](uint16_t* image, int W, int H) {
                          MP_UI_SetRandomSeed(0x12345678);
                          drawSnow(image, W, H, half, stride, params);
                      });
}

KF_OPERATOR_ENTRY(MP_calcPixelAirBubbles) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    BubbleSettings bs;
    bs.spread = 0.5f * scatter::slider(params->p[3][0]);
    return runBubbles(width, height, source, destination, params, bs);
}

KF_OPERATOR_ENTRY(MP_calcPixelSoapBubbles) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    using namespace kf::light;
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    BubbleSettings bs;
    bs.soap = true;
    bs.seed = int(0x86315279u);
    bs.spread = scatter::slider(params->p[3][0]);
    bs.reportEvery = 128;
    bs.compose = MP_MT_FinalComposeRow6b;
    return runBubbles(width, height, source, destination, params, bs);
}
