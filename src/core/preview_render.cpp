#include "core/preview_render.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "core/heap_block.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/optables.h"

int32_t MP_GammaTable[65536];

namespace {

// The gamma table's entries as the 8-bit channel values a view shows
// (entry >> 8), built with it: a quarter of its size, so a full-size view
// looks its values up in the faster caches. The entries lie in 0..65535
// (the gamma setting is always positive), so the bytes hold them whole.
uint8_t g_gammaBytes[65536];

// The brush stamp cache and the key it was built for.
struct BrushStampCache {
    kf::core::HeapBlock<uint32_t> block;
    int width = 0, height = 0, shape = 0, red = 0, green = 0, blue = 0;
    float strength = 0.0f;
    int builds = 0;
};
BrushStampCache g_stamp;

// The stamp's shape; round is the only shape the program uses.
constexpr int kStampShapeRound = 0;
int g_stampShape = kStampShapeRound;

// Views from this size on are rendered in row bands.
constexpr int64_t kParallelViewPixels = 256 * 256;

bool validView(int viewWidth, int viewHeight, const void* src, const void* view) {
    return src && view && viewWidth > 0 && viewHeight > 0;
}

// Nearest sampling of the source rectangle: the column advances in 14-bit
// fixed point, the row is computed per view row in float.
template <typename PixelFn>
void renderNearest(int viewWidth, int viewHeight, int viewStride, float srcWidth, float x0, float y0,
                   float x1, float y1, uint32_t* view, PixelFn pixel) {
    if (viewStride < viewWidth) viewStride = viewWidth;
    const int sw = int(srcWidth);
    const int32_t X0 = int32_t(x0 * 16384.0f);
    const int32_t DX = int32_t((x1 - x0) / float(viewWidth) * 16384.0f);
    const float dy = y1 - y0;
    auto rows = [&](int first, int last) {
        for (int i = first; i < last; ++i) {
            int row = int(y0 + float(i) * dy / float(viewHeight));
            if (row < 0) row = 0;
            uint32_t* d = view + size_t(i) * size_t(viewStride);
            int32_t X = X0;
            for (int j = 0; j < viewWidth; ++j, X += DX) {
                int col = X >> 14;
                col = col < 0 ? 0 : (col >= sw ? sw - 1 : col);
                d[j] = pixel(size_t(row) * size_t(sw) + size_t(col));
            }
        }
    };
    // A view of screen size is rendered on every change of the picture, on
    // the GUI thread: large views go in row bands on the task pool. The pool
    // starts no band after an abort; then this thread renders the view alone.
    if (int64_t(viewWidth) * viewHeight < kParallelViewPixels) {
        rows(0, viewHeight);
        return;
    }
    std::atomic<int> done{0};
    MP_MT_ForRowBands(0, viewHeight, [&](int first, int last) {
        rows(first, last);
        done.fetch_add(last - first, std::memory_order_relaxed);
    });
    if (done.load() != viewHeight) rows(0, viewHeight);
}

}  // namespace

void MP_UI_BuildGammaTable() {
    // Every preview render asks for the table; it is rebuilt only when the
    // output gamma changed since the last build.
    static std::mutex lock;
    static bool built = false;
    static float builtFor = 0.0f;
    const float gamma = MP_UI_GetGamma();
    std::lock_guard<std::mutex> guard(lock);
    if (built && std::memcmp(&builtFor, &gamma, sizeof gamma) == 0) return;
    for (int v = 0; v < 65536; ++v) {
        MP_GammaTable[v] = int32_t(std::pow(float(v) / 65535.0f, gamma) * 65535.0f);
        g_gammaBytes[v] = uint8_t(MP_GammaTable[v] >> 8);
    }
    built = true;
    builtFor = gamma;
}

void MP_UI_RenderPreview(int viewWidth, int viewHeight, int viewStride, float srcWidth, float x0,
                         float y0, float x1, float y1, const uint16_t* src, uint32_t* view,
                         int gamma) {
    if (!validView(viewWidth, viewHeight, src, view) || !(srcWidth >= 1.0f)) return;
    if (MP_UI_GetShowLimitsFlag() != 0) {
        renderNearest(viewWidth, viewHeight, viewStride, srcWidth, x0, y0, x1, y1, view, [src](size_t k) {
            const uint16_t* s = src + k * 3;
            const uint32_t Y = (uint32_t(s[0]) + 2u * uint32_t(s[1]) + uint32_t(s[2])) >> 2;
            if (Y >= 0xE000u) return 0xFFFF0000u | ((255u - ((Y >> 5) & 255u)) << 8);
            if (Y < 0x2000u) return 0xFF0000FFu | ((Y >> 5) << 16);
            const uint32_t g = Y >> 8;
            return 0xFF000000u | g << 16 | g << 8 | g;
        });
    } else if (gamma) {
        MP_UI_BuildGammaTable();
        const uint8_t* T = g_gammaBytes;
        renderNearest(viewWidth, viewHeight, viewStride, srcWidth, x0, y0, x1, y1, view, [src, T](size_t k) {
            const uint16_t* s = src + k * 3;
            return 0xFF000000u | uint32_t(T[s[0]]) << 16 | uint32_t(T[s[1]]) << 8 | uint32_t(T[s[2]]);
        });
    } else {
        renderNearest(viewWidth, viewHeight, viewStride, srcWidth, x0, y0, x1, y1, view, [src](size_t k) {
            const uint16_t* s = src + k * 3;
            return 0xFF000000u | uint32_t(s[0] >> 8) << 16 | uint32_t(s[1] >> 8) << 8 | uint32_t(s[2] >> 8);
        });
    }
}

void MP_UI_RenderBenchmarkView(int viewWidth, int viewHeight, int viewStride, float srcWidth,
                               float srcHeight, float x0, float y0, float x1, float y1,
                               const MP_BenchmarkViewData* data, uint32_t* view) {
    if (!data) return;
    const uint16_t* src = data->image;
    if (!validView(viewWidth, viewHeight, src, view) || !(srcWidth >= 1.0f)) return;
    renderNearest(viewWidth, viewHeight, viewStride, srcWidth, x0, y0, x1, y1, view, [src](size_t k) {
        const uint16_t* s = src + k * 3;
        return 0xFF000000u | uint32_t(s[0] >> 8) << 16 | uint32_t(s[1] >> 8) << 8 | uint32_t(s[2] >> 8);
    });
}

void MP_UI_RenderWeightMapView(int viewWidth, int viewHeight, int viewStride, float srcWidth,
                               float srcHeight, float x0, float y0, float x1, float y1,
                               const uint16_t* weight, const int16_t* correction, uint32_t* view) {
    if (!validView(viewWidth, viewHeight, weight, view) || !correction || !(srcWidth >= 1.0f)) return;
    const int16_t* S = MP_SignedPowerTable;
    renderNearest(viewWidth, viewHeight, viewStride, srcWidth, x0, y0, x1, y1, view,
                  [weight, correction, S](size_t k) {
                      int g = (int(weight[k]) + 2 * int(S[int(correction[k]) + 32768])) >> 8;
                      g = g < 0 ? 0 : (g > 255 ? 255 : g);
                      return 0xFF000000u + uint32_t(g) * 0x010101u;
                  });
}

void MP_UI_RenderMagnifier(int viewWidth, int viewHeight, int patchWidth, int patchHeight,
                           const uint32_t* patch, uint32_t* view) {
    if (!patch || !view || patchWidth <= 0 || patchHeight <= 0 || viewWidth <= 0 || viewHeight <= 0) return;
    const int cw = viewWidth / patchWidth;
    const int ch = viewHeight / patchHeight;
    if (cw <= 0 || ch <= 0) return;
    const int centreX = patchWidth / 2, centreY = patchHeight / 2;
    for (int py = 0; py < patchHeight; ++py) {
        for (int px = 0; px < patchWidth; ++px) {
            const uint32_t colour = 0xFF000000u | patch[size_t(py) * size_t(patchWidth) + size_t(px)];
            const uint32_t frame = (px == centreX && py == centreY) ? 0xFFFFFFFFu : 0xFF2E2E2Eu;
            for (int k = 0; k < ch; ++k) {
                const int Y = py * ch + k;
                uint32_t* d = view + size_t(Y) * size_t(viewWidth);
                for (int l = 0; l < cw; ++l) {
                    const int X = px * cw + l;
                    uint32_t v;
                    if (X == 0 || X == viewWidth - 1 || Y == 0 || Y == viewHeight - 1)
                        v = 0xFFFFFFFFu;
                    else if (l != 0 && l != cw - 1 && k != 0 && k != ch - 1)
                        v = colour;
                    else
                        v = frame;
                    d[X] = v;
                }
            }
        }
    }
}

void MP_UI_RenderBrushStamp(int width, int height, int red, int green, int blue, float strength) {
    if (width <= 0 || height <= 0) return;
    const int shape = g_stampShape;
    if (g_stamp.block && g_stamp.width == width && g_stamp.height == height && g_stamp.shape == shape &&
        g_stamp.red == red && g_stamp.green == green && g_stamp.blue == blue && g_stamp.strength == strength)
        return;
    MP_UI_FreeBrushStamp();
    const size_t count = size_t(width) * size_t(height);
    g_stamp.block = kf::core::allocZeroedBlock<uint32_t>(count);
    if (!g_stamp.block) return;
    uint32_t* block = g_stamp.block.get();
    g_stamp.width = width;
    g_stamp.height = height;
    g_stamp.shape = shape;
    g_stamp.red = red;
    g_stamp.green = green;
    g_stamp.blue = blue;
    g_stamp.strength = strength;
    ++g_stamp.builds;

    const uint32_t rgb = uint32_t(std::clamp(red, 0, 255)) << 16 | uint32_t(std::clamp(green, 0, 255)) << 8 |
                         uint32_t(std::clamp(blue, 0, 255));
    // Round stamp: alpha falls off with the squared distance from the centre.
    const float half = float(std::max(width, height) / 2);
    const float r2 = half * half;
    if (!(r2 > 0.0f)) return;
    const int cx = width / 2, cy = height / 2;
    for (int i = 0; i < height; ++i) {
        for (int j = 0; j < width; ++j) {
            const float dx = float(cx - j), dy = float(cy - i);
            const float d2 = dx * dx + dy * dy;
            if (d2 >= r2) continue;
            int a = (255 - int(d2 / r2 * 255.0f)) >> 3;
            if (a < 1) a = 1;
            const float as = float(a) * strength;
            const int alpha = as <= 0.0f ? 0 : (as >= 255.0f ? 255 : int(as));
            block[size_t(i) * size_t(width) + size_t(j)] = uint32_t(alpha) << 24 | rgb;
        }
    }
}

const uint32_t* MP_UI_GetBrushStamp() { return g_stamp.block.get(); }

int MP_UI_GetBrushStampBuildCount() { return g_stamp.builds; }

void MP_UI_FreeBrushStamp() {
    g_stamp.block.reset();
}
