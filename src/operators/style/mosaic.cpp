// Mosaics: the image rebuilt as a grid of cells, each filled with the tile
// of a tile set that matches it best (least sum of absolute differences)
// and blended towards that tile recoloured with the cell's mean colour.
// FotoMosaik cuts its tiles from the image itself (n x n regions, five tone
// variants, four orientations); ThemeMosaik from the 6 x 6 small pictures of
// a theme texture (five tone variants).
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/geometry.h"
#include "core/image_ops.h"
#include "core/mp_buffers.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/safe_convert.h"
#include "core/simd_dispatch.h"
#include "operators/common/compose.h"
#include "operators/common/effect_args.h"
#include "operators/common/heap_block.h"
#include "operators/style/composite.h"
#include "operators/style/paint_common.h"
#include "operators/style/paint_entries.h"
#include "operators/style/paint_shared.h"
#include "runtime/dispatcher.h"

using kf::style::slider;

namespace kf::style {

namespace {
// A set of equally sized tiles is built first, then the image is walked in cells of that size, and
// each cell takes the tile closest to it. The entries allocate the buffers, cut and resample the
// pictures, and let MP_AddMosaicTiles append tone and orientation variants. runCells then starts
// one task per row of cells; the tasks read the source and the finished tiles and write only the
// work buffer, which is composed into the destination after the last task has ended. The atomics
// here are read at the start of each run.
std::atomic<MosaicTileObserver> g_observer{nullptr};
std::atomic<void*> g_observerContext{nullptr};
std::atomic<bool> g_scalarError{false};
}  // namespace

void setMosaicTileObserver(MosaicTileObserver observer, void* context) {
    // The context is stored before the observer, and runCells loads them in the opposite order, so
    // a run that sees the new observer does not read the context from before it.
    g_observerContext.store(context);
    g_observer.store(observer);
}

// Takes effect with the next run, because runCells copies the flag into its arguments before it
// starts any task.
void useScalarMosaicErrorForTests(bool on) { g_scalarError.store(on); }

// Sum of absolute differences over n samples, not pixels. The 32-bit sum holds up to 65537 samples
// at the largest difference: 65537 * 65535 = 4294967295.
KF_SIMD_CLONES uint32_t mosaicRowError(const uint16_t* a, const uint16_t* b, int n) {
    uint32_t sum = 0;
    for (int i = 0; i < n; ++i) {
        const int32_t d = int32_t(a[i]) - int32_t(b[i]);
        sum += uint32_t(d < 0 ? -d : d);
    }
    return sum;
}

// Same integer arithmetic as mosaicRowError with the vectoriser turned off, so both must return
// equal sums and choose equal tiles.
__attribute__((optimize("no-tree-vectorize"))) uint32_t mosaicRowErrorScalar(const uint16_t* a, const uint16_t* b,
                                                                             int n) {
    uint32_t sum = 0;
    for (int i = 0; i < n; ++i) {
        const int32_t d = int32_t(a[i]) - int32_t(b[i]);
        sum += uint32_t(d < 0 ? -d : d);
    }
    return sum;
}

}  // namespace kf::style

namespace {

// Indexed by exponentIndex. Exponents below 1 brighten and those above 1 darken: with 0.25, v =
// 4096 becomes 32767. The 1.0 in the middle keeps the picture's tones.
constexpr float kExponents[5] = {0.25f, 0.5f, 1.0f, 2.0f, 4.0f};
// Tiles to allocate for: the largest set is 10 * 10 regions * 5 tones * 4 orientations = 2000.
// MP_AddMosaicTiles does no bounds check, so raising any of these factors means raising this too.
constexpr int kFotoTileRoom = 2020;

// Shared read-only by the tasks of one run. The pointers are borrowed from buffers held by the
// entry, which stay alive because runCells waits for its tasks before returning.
struct MosaicArgs : MP_EffectArgs {
    float blend = 0.0f;            // b
    int tileWidth = 5, tileHeight = 5;
    size_t tileValues = 0;         // tw * th * 3
    int tileCount = 0;
    const uint16_t* tiles = nullptr;
    uint16_t* work = nullptr;
    bool scalarError = false;
};

// The five tone curves: entry v = trunc((v / 65535)^e * 65535).
struct ToneTables {
    std::vector<uint16_t> table[5];
    ToneTables() {
        for (int e = 0; e < 5; ++e) {
            table[e].resize(65536);
            for (int v = 0; v < 65536; ++v)
                table[e][size_t(v)] =
                    MP_TruncToSample(std::pow(float(v) * (1.0f / 65535.0f), kExponents[e]) * 65535.0f);
        }
    }
};

// Built on first use and kept for the life of the program; initialisation of a local static is
// thread-safe in C++.
const ToneTables& toneTables() {
    static const ToneTables t;
    return t;
}

enum Orientation { AsIs, FlipV, MirrorH, Rotate180 };

// Walks the target in order and mirrors the source index instead: with th = 5 and FlipV, target
// row 0 reads picture row 4. Picture and tile must both be tw x th and must not overlap, or
// flipped rows would be read after being overwritten.
void tilePower(int tw, int th, const uint16_t* picture, uint16_t* tile, int exponentIndex, Orientation o) {
    const uint16_t* lut = toneTables().table[exponentIndex].data();
    for (int j = 0; j < th; ++j) {
        const int sj = (o == FlipV || o == Rotate180) ? th - 1 - j : j;
        for (int k = 0; k < tw; ++k) {
            const int sk = (o == MirrorH || o == Rotate180) ? tw - 1 - k : k;
            const uint16_t* s = picture + (size_t(sj) * size_t(tw) + size_t(sk)) * 3;
            uint16_t* d = tile + (size_t(j) * size_t(tw) + size_t(k)) * 3;
            for (int c = 0; c < 3; ++c) d[c] = lut[s[c]];
        }
    }
}

}  // namespace

void MP_TilePowerCopy(int tw, int th, const uint16_t* picture, uint16_t* tile, int exponentIndex) {
    tilePower(tw, th, picture, tile, exponentIndex, AsIs);
}
void MP_TilePowerFlipV(int tw, int th, const uint16_t* picture, uint16_t* tile, int exponentIndex) {
    tilePower(tw, th, picture, tile, exponentIndex, FlipV);
}
void MP_TilePowerMirrorH(int tw, int th, const uint16_t* picture, uint16_t* tile, int exponentIndex) {
    tilePower(tw, th, picture, tile, exponentIndex, MirrorH);
}
void MP_TilePowerRotate180(int tw, int th, const uint16_t* picture, uint16_t* tile, int exponentIndex) {
    tilePower(tw, th, picture, tile, exponentIndex, Rotate180);
}

// Resamples the rectangle [x0 w, x1 w) x [y0 h, y1 h) of the image to one
// tile and appends its tone variants (each followed by its three other
// orientations when asked). Returns the new tile count.
int MP_AddMosaicTiles(int count, int tw, int th, int width, int height, float x0, float y0, float x1, float y1,
                      size_t tileValues, const uint16_t* image, uint16_t* resample, uint16_t* tiles,
                      bool orientations) {
    // The corners arrive as shares of the image and are scaled to pixels here. The resample buffer
    // is scratch of one tile, overwritten by each call.
    MP_MT_zoomPreviewPicture(float(tw), float(th), float(tw), float(width), float(height), x0 * float(width),
                             y0 * float(height), x1 * float(width), y1 * float(height), image, resample);
    // Adds 20 tiles with orientations and 5 without; the caller must have room for them from index
    // count on. The order decides ties in matching, where the lower number wins.
    for (int e = 0; e < 5; ++e) {
        MP_TilePowerCopy(tw, th, resample, tiles + size_t(count++) * tileValues, e);
        if (!orientations) continue;
        MP_TilePowerFlipV(tw, th, resample, tiles + size_t(count++) * tileValues, e);
        MP_TilePowerMirrorH(tw, th, resample, tiles + size_t(count++) * tileValues, e);
        MP_TilePowerRotate180(tw, th, resample, tiles + size_t(count++) * tileValues, e);
    }
    return count;
}

// One row of cells, its top row in job.y0.
void MP_MT_FillMosaicCells(TaskFuncParams job) {
    const MosaicArgs& a = *static_cast<const MosaicArgs*>(job.args);
    const int w = a.sizex, h = a.sizey, tw = a.tileWidth, th = a.tileHeight;
    const int y = job.y0;
    // The last row of cells is cropped at the image's bottom edge: h = 103 and th = 10 leave 3
    // rows at y = 100. Columns are cropped likewise below.
    const int rows = std::min(th, h - y);
    if (rows <= 0) return;
    const auto rowError = a.scalarError ? kf::style::mosaicRowErrorScalar : kf::style::mosaicRowError;
    for (int x0 = 0; x0 < w; x0 += tw) {
        const int cols = std::min(tw, w - x0);
        const int n = cols * 3;
        // Matching: the tile of least error, the lower number on ties; a
        // tile is dropped as soon as its partial error reaches the best.
        uint32_t best = 2147483647u;
        // Stays in force if no tile gets below the starting error.
        int chosen = 0;
        for (int t = 0; t < a.tileCount; ++t) {
            const uint16_t* tile = a.tiles + size_t(t) * a.tileValues;
            uint32_t error = 0;
            bool dropped = false;
            for (int j = 0; j < rows; ++j) {
                const uint16_t* s = a.source + (size_t(y + j) * size_t(w) + size_t(x0)) * 3;
                // Each row's error is divided by 256 before it is added, which keeps the running
                // total small in 32 bits. The remainder is lost per row, so a row differing by 255
                // in total counts as 0.
                error += rowError(s, tile + size_t(j) * size_t(tw) * 3, n) >> 8;
                // Equality drops the tile too, which is what lets the earlier one win a tie.
                if (error >= best) {
                    dropped = true;
                    break;
                }
            }
            if (!dropped && error < best) {
                best = error;
                chosen = t;
            }
        }
        // Cell mean.
        float sum[3] = {0.0f, 0.0f, 0.0f};
        // Rows are summed exactly in integers and converted to float once per row, which limits
        // rounding to the additions between rows.
        for (int j = 0; j < rows; ++j) {
            const uint16_t* s = a.source + (size_t(y + j) * size_t(w) + size_t(x0)) * 3;
            uint64_t rowSum[3] = {0, 0, 0};
            for (int k = 0; k < cols; ++k)
                for (int c = 0; c < 3; ++c) rowSum[c] += s[size_t(k) * 3 + size_t(c)];
            for (int c = 0; c < 3; ++c) sum[c] += float(rowSum[c]);
        }
        const float count = float(std::max(1, rows * cols));
        float mean[3];
        for (int c = 0; c < 3; ++c) mean[c] = float(MP_TruncToRange(sum[c] / count, 0, 65535));
        // Mean brightness of the cell as 0..1. The floor of 0.001 keeps the division below finite
        // for a black cell.
        const float M = std::max(0.001f, ((mean[0] + mean[1] + mean[2]) / 3.0f) * (1.0f / 65535.0f));
        const float invM = 1.0f / M;
        const float b = a.blend;
        const uint16_t* tile = a.tiles + size_t(chosen) * a.tileValues;
        for (int j = 0; j < rows; ++j) {
            // Tile rows are always tw pixels apart, even in a cropped cell, which therefore shows
            // the tile's top left part.
            const uint16_t* t = tile + size_t(j) * size_t(tw) * 3;
            uint16_t* d = a.work + (size_t(y + j) * size_t(w) + size_t(x0)) * 3;
            for (int k = 0; k < cols; ++k) {
                const uint16_t* T = t + size_t(k) * 3;
                const float g = ((float(T[0]) + float(T[1]) + float(T[2])) / 3.0f) * (1.0f / 65535.0f);
                for (int c = 0; c < 3; ++c) {
                    // The cell's mean colour, scaled by the tile pixel's brightness relative to
                    // the cell's. With a mean of (20000, 30000, 40000), a tile pixel of grey 60000
                    // is twice as bright and gives (40000, 60000, 65535), the last value capped
                    // from 80000.
                    const float E = std::min(65535.0f, mean[c] * g * invM);
                    d[size_t(k) * 3 + size_t(c)] = MP_TruncToSample(float(T[c]) * (1.0f - b) + E * b);
                }
            }
        }
    }
}

namespace {

// Tile size of cell fraction f: at least 5 x 5.
void tileSize(int w, int h, float f, int* tw, int* th) {
    *tw = std::max(5, MP_TruncToRange(float(w) * f, 0, 1 << 20));
    *th = std::max(5, MP_TruncToRange(float(h) * f, 0, 1 << 20));
}

// The cell pass, the composition and the progress of both mosaics.
void runCells(MP_Params* params, int w, int h, uint16_t* source, uint16_t* destination, MosaicArgs& a) {
    // Called on the running thread once the tile set is complete and before any cell is filled.
    if (auto observer = kf::style::g_observer.load()) {
        kf::style::MosaicTiles t;
        t.tiles = a.tiles;
        t.count = a.tileCount;
        t.tileWidth = a.tileWidth;
        t.tileHeight = a.tileHeight;
        observer(t, kf::style::g_observerContext.load());
    }
    a.scalarError = kf::style::g_scalarError.load();
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &a;
    const int jobs = std::max(1, MP_UI_GetThreadCount());
    int started = 0;
    for (int y = 0; y < h; y += a.tileHeight) {
        tmpl.y0 = y;
        tmpl.y1 = std::min(h, y + a.tileHeight);
        MP_MT_StartTask(MP_MT_FillMosaicCells, &tmpl);
        // Waits after every batch of as many cell rows as there are threads, so progress is
        // reported from this thread. With 4 threads, h = 100 and tiles 10 high, it waits after y =
        // 30 and y = 70 and reports 0.3 and 0.7.
        if (++started % jobs == 0) {
            MP_MT_WaitAllTasks();
            kf::style::reportSlice(float(y) / float(h));
        }
    }
    // Collects the last, possibly partial batch. The composition reads the whole work buffer, so
    // it must not start earlier.
    MP_MT_WaitAllTasks();
    const MP_LayerSettings layer = MP_GetLayerSettings(params, KF_ST_MOSAIC_LAYER_ROW);
    kf::style::finishComposite(params, w, h, KF_ST_MOSAIC_GEOMETRY_ROW, layer, MP_MT_FinalComposeRow4b, source, a.work,
                               destination);
    kf::style::reportSlice(1.0f);
}

// Both mosaics once their tile set is made: blend from p[2][0].
void runCells(MP_Params* params, int w, int h, uint16_t* source, uint16_t* destination, int tw, int th, int count,
              const uint16_t* tiles, uint16_t* work) {
    // Lives on this stack frame while tasks point to it, which holds only because the other
    // overload waits for them all.
    MosaicArgs a;
    a.sizex = w;
    a.sizey = h;
    a.source = source;
    a.blend = slider(params, 2, 0);
    a.tileWidth = tw;
    a.tileHeight = th;
    a.tileValues = size_t(tw) * size_t(th) * 3;
    a.tileCount = count;
    a.tiles = tiles;
    a.work = work;
    runCells(params, w, h, source, destination, a);
}

}  // namespace

// p[0][0]: cell size; p[1][0]: regions per side; p[2][0]: blend towards the
// recoloured tile; layer row 3, geometry row 4.
KF_OPERATOR_ENTRY(MP_calcPixelFotoMosaik) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    const int w = int(width), h = int(height);
    // Cell side as a share of the image side: 0.03 at slider 0, falling to 0.008 at slider 1.
    const float f = (1.0f - slider(params, 0, 0)) * 0.022f + 0.008f;
    // Slider 0 gives 1.009, hence 1 region per side; 0.5 gives 5.509, hence 5; 1 gives 10.009,
    // hence 10. kFotoTileRoom relies on the limit of 10.
    const int n = std::clamp(MP_TruncToRange((slider(params, 1, 0) + 0.001f) * 9.0f + 1.0f, 1, 10), 1, 10);
    int tw = 5, th = 5;
    tileSize(w, h, f, &tw, &th);
    const size_t tileValues = size_t(tw) * size_t(th) * 3;
    kf::operators::HeapBlock work(size_t(w) * size_t(h) * 6 + 2), tiles(tileValues * 2 * kFotoTileRoom),
        resample(tileValues * 2);
    // Leaves before anything is written to the destination.
    if (!work || !tiles || !resample) return MP_OUTOFMEMORY;
    int count = 0;
    for (int gy = 0; gy < n; ++gy)
        for (int gx = 0; gx < n; ++gx)
            count = MP_AddMosaicTiles(count, tw, th, w, h, float(gx) / float(n), float(gy) / float(n),
                                      float(gx + 1) / float(n), float(gy + 1) / float(n), tileValues, source,
                                      resample.as<uint16_t>(), tiles.as<uint16_t>(), true);
    runCells(params, w, h, source, destination, tw, th, count, tiles.as<uint16_t>(), work.as<uint16_t>());
    return MP_SUCCESS;
}

// p[0][0]: theme (slots 540..542); p[1][0]: cell size; p[2][0]: blend;
// layer row 3, geometry row 4.
KF_OPERATOR_ENTRY(MP_calcPixelThemeMosaik) {
    (void)bytesPerPixelIn;
    (void)bytesPerPixelOut;
    const int w = int(width), h = int(height);
    // Slider 0, 0.5 and 1 give 0.05, 1.05 and 2.05, hence offsets 0, 1 and 2; the 0.05 keeps a
    // value just under a whole number from falling to the slot below.
    const int slot = KF_ST_THEME_FIRST_SLOT + MP_TruncToRange(slider(params, 0, 0) * 2.0f + 0.05f, 0, 2);
    const float f = (1.0f - slider(params, 1, 0)) * 0.026f + 0.004f;
    const auto* texture = reinterpret_cast<const uint16_t*>(MP_UI_GetTextureSlotData(slot));
    const int texW = MP_UI_GetTextureSlotWidth(slot), texH = MP_UI_GetTextureSlotHeight(slot);
    // Pictures are read as 16-bit texels, at least one per picture.
    if (!texture || texW < 6 || texH < 6 || MP_UI_GetTextureSlotBytesPerPixel(slot) != 6) return MP_OUTOFMEMORY;
    // Integer division: a texture 100 texels wide yields pictures of 16, and the 4 columns left
    // over at the right are not used.
    const int pw = texW / 6, ph = texH / 6;
    int tw = 5, th = 5;
    tileSize(w, h, f, &tw, &th);
    const size_t tileValues = size_t(tw) * size_t(th) * 3;
    // 180 tiles are exactly the 6 * 6 pictures in 5 tones each, without orientations.
    kf::operators::HeapBlock work(size_t(w) * size_t(h) * 6 + 2), tiles(tileValues * 2 * 180),
        picture(size_t(pw) * size_t(ph) * 6), resample(tileValues * 2);
    if (!work || !tiles || !picture || !resample) return MP_OUTOFMEMORY;
    int count = 0;
    uint16_t* pic = picture.as<uint16_t>();
    for (int gy = 0; gy < 6; ++gy)
        for (int gx = 0; gx < 6; ++gx) {
            // Neighbouring rows of a picture lie texW texels apart in the texture. Copying them
            // together gives a standalone image that can be resampled as the full rectangle 0..1.
            for (int j = 0; j < ph; ++j)
                std::memcpy(pic + size_t(j) * size_t(pw) * 3,
                            texture + (size_t(gy * ph + j) * size_t(texW) + size_t(gx * pw)) * 3, size_t(pw) * 6);
            count = MP_AddMosaicTiles(count, tw, th, pw, ph, 0.0f, 0.0f, 1.0f, 1.0f, tileValues, pic,
                                      resample.as<uint16_t>(), tiles.as<uint16_t>(), false);
        }
    runCells(params, w, h, source, destination, tw, th, count, tiles.as<uint16_t>(), work.as<uint16_t>());
    return MP_SUCCESS;
}
