/*
 * Turns a sparse sample of a 16-bit RGB image into four arrays of bin counts and paints them into
 * the picture passed in. Smoothing and summing work on the arrays alone; one shared maximum then
 * turns counts into heights, so the curves stay comparable. Painting goes in layers: background
 * and grid, the shaded areas column by column, the outlines through the segment routine, and the
 * grid once more. Strides count pixels, not bytes.
 */
#include "core/histogram_view.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "core/mp_settings.h"
#include "core/mp_types.h"

namespace {

constexpr uint32_t kBackground = 0xFF202020u;
constexpr uint32_t kGrid = 0xFF606060u;

// Dotted grid: rows H-1, H-1-g, ... and columns 0, q, 2q, ...; outside grid
// mode 1 only the lines on the picture's border.
void drawGrid(uint32_t* t, int stride, int W, int H, int gridMode) {
    // With a step of 0 the loops below would never end, so W and H must be at least 5. H = 100
    // gives rows 99, 79, 59, 39 and 19.
    const int g = H / 5, q = W / 5;
    for (int y = H - 1; y >= 0; y -= g) {
        if (gridMode != 1 && y != H - 1 && y != 0) continue;
        uint32_t* row = t + size_t(y) * size_t(stride);
        for (int x = 0; x < W; x += 2) row[x] = kGrid;
    }
    for (int x = 0; x < W; x += q) {
        if (gridMode != 1 && x != 0 && x != W - 1) continue;
        for (int y = 0; y < H; y += 2) t[size_t(y) * size_t(stride) + size_t(x)] = kGrid;
    }
}

}  // namespace

int MP_UI_DrawHistogramSegment(uint32_t* target, int stride, int width, int height, float x0, float y0, float x1,
                               float y1, int red, int green, int blue) {
    if (!target) return MP_ZEROPOINTER;
    const float dx = x1 - x0, dy = y1 - y0;
    float len = std::sqrt(dx * dx + dy * dy);
    // Equal end points have length 0; using 1 keeps the divisions defined and leaves a single dot.
    // The negated test also catches NaN.
    if (!(len > 0.0f)) len = 1.0f;
    // Capping by the height limits a steep step between two columns to one picture height of dots.
    const int n = std::min(height, int(std::min(len, 1.0e6f)));
    const uint32_t colour = 0xFF000000u + uint32_t(red) * 65536u + uint32_t(green) * 256u + uint32_t(blue);
    for (int j = 0; j < n; ++j) {
        const float fx = x0 + (float(j) + 0.5f) * dx / len;
        const float fy = y0 + (float(j) + 0.5f) * dy / len;
        // Tested before the cast, because a float outside the int range must not be converted.
        // Values between -1 and 0 pass and truncate to 0.
        if (!(fx > -1.0f && fx < float(width) && fy > -1.0f && fy < float(height))) continue;
        const int x = int(fx), y = int(fy);
        if (x >= 0 && x < width && y >= 0 && y < height) target[size_t(y) * size_t(stride) + size_t(x)] = colour;
    }
    return 0;
}

int MP_UI_calcHistogram(const uint16_t* image, uint32_t* target, int stride, int iw, int ih, int W, int H,
                        int showLum, int showRed, int showGreen, int showBlue, int cumulative, int gridMode) {
    // Below 5 x 5 the grid steps would be 0.
    if (W < 5 || H < 5 || (target && stride < W)) return MP_RESULT_INVALID;
    if (target) {
        for (int y = 0; y < H; ++y) std::fill_n(target + size_t(y) * size_t(stride), W, kBackground);
        drawGrid(target, stride, W, H, gridMode);
    }
    if (!image || !target) return MP_ZEROPOINTER;

    // The extra bin W is counted but neither smoothed nor drawn, as the later loops stop at W - 1.
    const size_t n = size_t(W) + 1;
    std::unique_ptr<int32_t[]> red(new (std::nothrow) int32_t[n]());
    std::unique_ptr<int32_t[]> green(new (std::nothrow) int32_t[n]());
    std::unique_ptr<int32_t[]> blue(new (std::nothrow) int32_t[n]());
    std::unique_ptr<int32_t[]> lum(new (std::nothrow) int32_t[n]());
    std::unique_ptr<int32_t[]> scratch(new (std::nothrow) int32_t[n]());
    if (!red || !green || !blue || !lum || !scratch) return MP_OUTOFMEMORY;

    // Sparse sampling: about 150 samples per line, never denser than every 4th.
    float wr, wg, wb;
    MP_UI_GetLuminanceWeights(&wr, &wg, &wb);
    const int rowStep = std::max(ih / 150, 4);
    const int colStep = std::max(iw / 150, 4);
    const int last = W;  // bins 0..W (W only reachable by rounding)
    // Up to this width W * 65535 stays below 2^30 and fits in int. At W = 256 a value of 32768
    // lands in bin 128 and 65535 in bin 255, so the three channels need no clamp.
    if (W <= 16383) {
        const int iR = int(wr * 256.0f), iG = int(wg * 256.0f), iB = int(wb * 256.0f);
        for (int y = 0; y < ih; y += rowStep) {
            const uint16_t* row = image + size_t(y) * size_t(iw) * 3;
            for (int x = 0; x < iw; x += colStep) {
                const int R = row[size_t(x) * 3], G = row[size_t(x) * 3 + 1], B = row[size_t(x) * 3 + 2];
                ++red[(W * R) >> 16];
                ++green[(W * G) >> 16];
                ++blue[(W * B) >> 16];
                const int L = (iR * R + iG * G + iB * B) >> 8;
                ++lum[std::min((W * L) >> 16, last)];
            }
        }
    } else {
        const float k = 1.0f / 65536.0f;
        const float fW = float(W);
        for (int y = 0; y < ih; y += rowStep) {
            const uint16_t* row = image + size_t(y) * size_t(iw) * 3;
            for (int x = 0; x < iw; x += colStep) {
                const float R = row[size_t(x) * 3], G = row[size_t(x) * 3 + 1], B = row[size_t(x) * 3 + 2];
                ++red[std::min(int(fW * R * k), last)];
                ++green[std::min(int(fW * G * k), last)];
                ++blue[std::min(int(fW * B * k), last)];
                const float L = wr * R + wg * G + wb * B;
                ++lum[std::clamp(int(fW * L * k), 0, last)];
            }
        }
    }

    int32_t* arrays[4] = {red.get(), green.get(), blue.get(), lum.get()};
    const int shown[4] = {showRed, showGreen, showBlue, showLum};

    // Box smoothing, scaled by 64.
    const int r = W < 50 ? 0 : std::max(W / 150, 1);
    // W = 600 gives r = 4, a window of 9 bins that repeats the edge bin past either end. Averages
    // go to scratch first, so later windows still read unsmoothed counts. The factor 64 keeps
    // fractions through the integer division.
    if (W >= 50) {
        for (int32_t* a : arrays) {
            for (int i = 0; i < W; ++i) {
                int64_t sum = 0;
                for (int j = -r; j <= r; ++j) sum += a[std::clamp(i + j, 0, W - 1)];
                scratch[i] = int32_t(64 * sum / (2 * r + 1));
            }
            std::copy_n(scratch.get(), W, a);
        }
    }
    if (cumulative) {
        for (int32_t* a : arrays)
            for (int i = 1; i < W; ++i) a[i] += a[i - 1];
    }

    // Scale by the largest shown value away from the smoothed edges.
    int32_t M = 1;
    // Leaving out the outermost bins stops a pile of black or white samples from flattening the
    // rest. Such bins may exceed M and are cut at the top row.
    const int from = r + 1;
    const int to = std::max(W - r - 2, from);
    for (int c = 0; c < 4; ++c) {
        if (!shown[c]) continue;
        for (int i = from; i <= to && i < W; ++i) M = std::max(M, arrays[c][i]);
    }
    const float fM = float(M), fH = float(H);

    for (int i = 0; i < W; ++i) {
        int top[4];
        int a = H;
        for (int c = 0; c < 4; ++c) {
            // With H = 100, M = 200 and a value of 50 the bar starts at row 100 - 25 = 75.
            top[c] = shown[c] ? H - int(float(arrays[c][i]) / fM * fH) : H;
            if (shown[c]) a = std::min(a, top[c]);
        }
        a = std::max(0, a);
        const int b = std::max(0, top[3]);
        const int o = int(float(i) / float(W) * 255.0f);
        // Above the luminance area each channel whose own bar reaches higher than the row gains o,
        // so overlapping bars mix their colours.
        for (int y = a; y < b && y < H; ++y) {
            uint32_t& px = target[size_t(y) * size_t(stride) + size_t(i)];
            int ch[3] = {int((px >> 16) & 0xFF), int((px >> 8) & 0xFF), int(px & 0xFF)};
            for (int c = 0; c < 3; ++c)
                if (top[c] < y) ch[c] = std::min(ch[c] + o, 255);
            px = 0xFF000000u | (uint32_t(ch[0]) << 16) | (uint32_t(ch[1]) << 8) | uint32_t(ch[2]);
        }
        const uint32_t grey = 0xFF000000u + uint32_t(o) * 0x010101u;
        for (int y = std::min(b, H); y < H; ++y) target[size_t(y) * size_t(stride) + size_t(i)] = grey;
    }

    static const int outline[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    for (int i = 0; i + 1 < W; ++i) {
        for (int c = 0; c < 4; ++c) {
            if (!shown[c]) continue;
            // A height of 25 becomes int(24.1) = 24, one row below the top of the filled bar. An
            // empty bin gives row H, which the segment routine clips.
            const float ya = fH - float(int(float(arrays[c][i]) / fM * fH - 0.9f));
            const float yb = fH - float(int(float(arrays[c][i + 1]) / fM * fH - 0.9f));
            MP_UI_DrawHistogramSegment(target, stride, W, H, float(i), ya, float(i + 1), yb, outline[c][0],
                                       outline[c][1], outline[c][2]);
        }
    }
    // The areas and outlines have covered parts of the first grid.
    drawGrid(target, stride, W, H, gridMode);
    return MP_SUCCESS;
}
