/*
 * Mirrors, resamples, warps and lays out 16-bit pictures, and tabulates a cubic spline. The
 * threaded operations put their arguments into one read-only struct, hand it to the task pool and
 * let each job work on its own range of rows. All resampling entry points share one argument
 * check, which also chooses between copying, bilinear and area averaging, though the
 * single-channel ones use a fixed method instead. The polar twist fills the sine table before
 * starting jobs and renders into a work buffer, while the film strip builds its cells with the
 * threaded resampler.
 */
#include "core/image_ops.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "core/heap_block.h"
#include "core/mp_init.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/mp_types.h"
#include "core/samplers.h"
#include "core/split_preview.h"

namespace {

inline int clampi(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// ---------------------------------------------------------------------------
// Mirroring and flipping

struct MirrorArgs {
    void* buffer = nullptr;
    int width = 0;
    int height = 0;
};

template <typename T, int C>
void mirrorWorker(TaskFuncParams job) {
    // Tested once per job, so a band that has begun is finished. After an abort, bands that did
    // not run keep their old order.
    if (MP_UI_GetAbort()) return;
    const auto* a = static_cast<const MirrorArgs*>(job.args);
    T* buf = static_cast<T*>(a->buffer);
    const size_t w = size_t(a->width);
    for (int y = job.y0; y < job.y1; ++y) {
        T* row = buf + size_t(y) * w * C;
        // Swapping stops at half the width, since going on would swap the pairs back. With a width
        // of 5, columns 0 and 1 trade places with 4 and 3, and column 2 stays.
        for (size_t x = 0; x < w / 2; ++x) {
            T* p = row + x * C;
            T* q = row + (w - 1 - x) * C;
            for (int c = 0; c < C; ++c) std::swap(p[c], q[c]);
        }
    }
}

template <typename T, int C>
void flipWorker(TaskFuncParams job) {
    if (MP_UI_GetAbort()) return;
    const auto* a = static_cast<const MirrorArgs*>(job.args);
    T* buf = static_cast<T*>(a->buffer);
    const size_t rowLen = size_t(a->width) * C;
    // The job's rows lie in the top half only, and each is swapped with its counterpart counted
    // from the bottom. Jobs therefore touch separate pairs of rows. With a height of 5 just rows 0
    // and 1 are handed out; they swap with 4 and 3.
    for (int y = job.y0; y < job.y1; ++y) {
        T* p = buf + size_t(y) * rowLen;
        T* q = buf + size_t(a->height - 1 - y) * rowLen;
        std::swap_ranges(p, p + rowLen, q);
    }
}

template <typename T, int C>
void runMirror(T* buffer, int width, int height, bool flip) {
    if (!buffer || width <= 0 || height <= 0) return;
    // The jobs read this struct through a pointer into the stack frame, so it has to outlive them.
    MirrorArgs args{buffer, width, height};
    TaskFuncParams tmpl;
    tmpl.args = &args;
    if (flip)
        MP_MT_RunRowBands(flipWorker<T, C>, tmpl, height / 2);
    else
        MP_MT_RunRowBands(mirrorWorker<T, C>, tmpl, height);
}

// ---------------------------------------------------------------------------
// Resampling

enum class ZoomMethod { Copy, Bilinear, Area };

// Shared by all jobs of one resampling and only read by them. The rectangle is in source pixels
// and may be fractional or reach outside the source; dstStride counts pixels, not bytes or channel
// values.
struct ZoomArgs {
    int dstW = 0, dstH = 0, dstStride = 0;
    int srcW = 0, srcH = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const void* src = nullptr;
    void* dst = nullptr;
    ZoomMethod method = ZoomMethod::Copy;
};

// Unpacks the float arguments; false when nothing is to be done.
bool makeZoomArgs(ZoomArgs& a, float dstWidth, float dstHeight, float dstStride, float srcWidth,
                  float srcHeight, float x0, float y0, float x1, float y1, const void* src, void* dst) {
    // The comparisons are negated so that a NaN size is refused as well.
    if (!src || !dst || !(dstWidth > 0.0f) || !(dstHeight > 0.0f)) return false;
    a.dstW = int(dstWidth);
    a.dstH = int(dstHeight);
    a.dstStride = int(dstStride);
    a.srcW = int(srcWidth);
    a.srcH = int(srcHeight);
    // Checked again after truncation, because a size such as 0.5 passes the first test but becomes
    // 0 here.
    if (a.dstW <= 0 || a.dstH <= 0 || a.srcW <= 0 || a.srcH <= 0) return false;
    // A stride below the width would make neighbouring rows overlap, and with them the output of
    // different jobs.
    if (a.dstStride < a.dstW) a.dstStride = a.dstW;
    a.x0 = x0;
    a.y0 = y0;
    a.x1 = x1;
    a.y1 = y1;
    a.src = src;
    a.dst = dst;
    // Area averaging needs a reduction of at least 2 on both axes. A 3000 x 1500 rectangle shrunk
    // to 1000 x 1000 has ratios 3 and 1.5 and is therefore bilinear, as is every enlargement.
    // Copying needs exact equality of the float sizes.
    const float rw = x1 - x0;
    const float rh = y1 - y0;
    if (rw == dstWidth && rh == dstHeight)
        a.method = ZoomMethod::Copy;
    else if (rw / dstWidth < 2.0f || rh / dstHeight < 2.0f)
        a.method = ZoomMethod::Bilinear;
    else
        a.method = ZoomMethod::Area;
    return true;
}

// Fractions of the rectangle's origin are dropped. Destination pixels whose source lies outside
// keep their former content: with x0 = -3, a source 100 wide and a destination 50 wide, columns
// 3..49 are written and 0..2 are left alone.
template <int C>
void copyRows(const ZoomArgs& a, int i0, int i1) {
    const auto* src = static_cast<const uint16_t*>(a.src);
    auto* dst = static_cast<uint16_t*>(a.dst);
    const int sx = int(a.x0);
    const int sy = int(a.y0);
    // Only the part of the rectangle inside the source is copied.
    const int firstCol = std::max(0, -sx);
    const int endCol = std::min(a.dstW, a.srcW - sx);
    if (endCol <= firstCol) return;
    for (int i = i0; i < i1; ++i) {
        const int r = sy + i;
        if (r < 0 || r >= a.srcH) continue;
        std::memcpy(dst + (size_t(i) * size_t(a.dstStride) + size_t(firstCol)) * C,
                    src + (size_t(r) * size_t(a.srcW) + size_t(sx + firstCol)) * C,
                    size_t(endCol - firstCol) * C * sizeof(uint16_t));
    }
}

// One entry per destination column, so the horizontal position is worked out once and not again
// for every row. Offsets are already multiplied by the channel count; fx is the weight of the
// right tap, with 16384 standing for 1.
struct BilinearColumn {
    int c0;  // element offset of the left tap
    int c1;  // element offset of the right tap
    int fx;
};

// Bilinear resampling of rows i0..i1-1; the column table is built here, once
// per call or job. Without memory for the table the rows stay untouched.
template <int C>
void bilinearRows(const ZoomArgs& a, int i0, int i1) {
    if (i1 <= i0) return;
    const auto* src = static_cast<const uint16_t*>(a.src);
    auto* dst = static_cast<uint16_t*>(a.dst);
    const float rw = a.x1 - a.x0;
    const float rh = a.y1 - a.y0;
    const float dw = float(a.dstW);
    const float dh = float(a.dstH);
    std::vector<BilinearColumn> cols;
    try {
        cols.resize(size_t(a.dstW));
    } catch (const std::bad_alloc&) {
        return;
    }
    // With x0 = 10 and a 150 pixel wide rectangle going to 100 columns, column 3 reads from 14.5:
    // the taps are 14 and 15 and fx is 8192. Beyond the right edge both taps clamp to the last
    // column, which repeats the edge pixel.
    for (int j = 0; j < a.dstW; ++j) {
        const float u = a.x0 + float(j) * rw / dw;
        const float t = std::trunc(u);
        const int c0 = clampi(int(t), 0, a.srcW - 1);
        const int c1 = clampi(c0 + 1, 0, a.srcW - 1);
        // Positions left of the source read column 0 without a negative weight.
        const int fx = u < 0.0f ? 0 : int((u - t) * 16384.0f);
        cols[size_t(j)] = {c0 * C, c1 * C, fx};
    }
    const size_t srcRow = size_t(a.srcW) * C;
    for (int i = i0; i < i1; ++i) {
        // Computed from the absolute row number, not summed up from i0, so the result does not
        // depend on how the rows are split into jobs.
        const float v = a.y0 + float(i) * rh / dh;
        const float t = std::trunc(v);
        const int r0 = clampi(int(t), 0, a.srcH - 1);
        const int r1 = clampi(r0 + 1, 0, a.srcH - 1);
        const int fy = v < 0.0f ? 0 : int((v - t) * 16384.0f);
        const int gy = 16384 - fy;
        const uint16_t* s0 = src + size_t(r0) * srcRow;
        const uint16_t* s1 = src + size_t(r1) * srcRow;
        uint16_t* d = dst + size_t(i) * size_t(a.dstStride) * C;
        for (int j = 0; j < a.dstW; ++j) {
            const BilinearColumn& col = cols[size_t(j)];
            const int gx = 16384 - col.fx;
            for (int c = 0; c < C; ++c) {
                // Blends vertically at both taps, then horizontally. The two weights add up to
                // 16384, so a sum is at most 65535 * 16384 = 1073725440 and fits in an int.
                const int left = (int(s0[col.c0 + c]) * gy + int(s1[col.c0 + c]) * fy) >> 14;
                const int right = (int(s0[col.c1 + c]) * gy + int(s1[col.c1 + c]) * fy) >> 14;
                d[size_t(j) * C + c] = uint16_t((left * gx + right * col.fx) >> 14);
            }
        }
    }
}

// Area average of rows i0..i1-1: each destination pixel averages the window
// centred on the start of its footprint (end exclusive).
void areaRows(const ZoomArgs& a, int i0, int i1) {
    if (i1 <= i0) return;
    const auto* src = static_cast<const uint16_t*>(a.src);
    auto* dst = static_cast<uint16_t*>(a.dst);
    const float sx = (a.x1 - a.x0) / float(a.dstW);
    const float sy = (a.y1 - a.y0) / float(a.dstH);
    // Half the window, rounded down. A scale of 5 gives hx = 2 and the four columns cx-2..cx+1.
    // This method is chosen for scales of 2 or more, so the half is at least 1 and a window inside
    // the source is never empty.
    const int hx = int(sx / 2.0f);
    const int hy = int(sy / 2.0f);
    const int bx = int(a.x0);
    const int by = int(a.y0);
    const size_t srcRow = size_t(a.srcW) * 3;
    for (int i = i0; i < i1; ++i) {
        const int cy = by + int(float(i) * sy);
        const int ra = std::max(0, cy - hy);
        const int rb = std::min(a.srcH, cy + hy);
        uint16_t* d = dst + size_t(i) * size_t(a.dstStride) * 3;
        for (int j = 0; j < a.dstW; ++j) {
            const int cx = bx + int(float(j) * sx);
            const int ca = std::max(0, cx - hx);
            const int cb = std::min(a.srcW, cx + hx);
            uint16_t* p = d + size_t(j) * 3;
            // A window wholly outside the source gives black; one that is partly outside averages
            // just the pixels that exist. At column 0 with x0 = 0 that is the right half of the
            // window.
            if (rb <= ra || cb <= ca) {
                p[0] = p[1] = p[2] = 0;
                continue;
            }
            uint64_t sr = 0, sg = 0, sb = 0;
            for (int r = ra; r < rb; ++r) {
                const uint16_t* s = src + size_t(r) * srcRow + size_t(ca) * 3;
                uint32_t rr = 0, rg = 0, rbb = 0;  // one row of at most srcW values fits when
                const int n = cb - ca;             // the row is below 65537 pixels
                // The largest row sum on this path is 65535 * 65536 = 4294901760, just within 32
                // bits. Longer rows add straight into the 64-bit totals.
                if (n < 65537) {
                    for (int k = 0; k < n; ++k, s += 3) {
                        rr += s[0];
                        rg += s[1];
                        rbb += s[2];
                    }
                    sr += rr;
                    sg += rg;
                    sb += rbb;
                } else {
                    for (int k = 0; k < n; ++k, s += 3) {
                        sr += s[0];
                        sg += s[1];
                        sb += s[2];
                    }
                }
            }
            const float inv = 1.0f / float(int64_t(cb - ca) * int64_t(rb - ra));
            p[0] = uint16_t(float(sr) * inv);
            p[1] = uint16_t(float(sg) * inv);
            p[2] = uint16_t(float(sb) * inv);
        }
    }
}

void zoomRows(const ZoomArgs& a, int i0, int i1) {
    switch (a.method) {
        case ZoomMethod::Copy: copyRows<3>(a, i0, i1); break;
        case ZoomMethod::Bilinear: bilinearRows<3>(a, i0, i1); break;
        case ZoomMethod::Area: areaRows(a, i0, i1); break;
    }
}

void zoomWorker(TaskFuncParams job) {
    zoomRows(*static_cast<const ZoomArgs*>(job.args), job.y0, job.y1);
}

// Ignores the method makeZoomArgs chose: single-channel maps are interpolated even for equal sizes
// or strong reductions.
void resampleGreyWorker(TaskFuncParams job) {
    bilinearRows<1>(*static_cast<const ZoomArgs*>(job.args), job.y0, job.y1);
}

// ---------------------------------------------------------------------------
// Polar twist

struct TwistArgs {
    int width = 0, height = 0;
    const uint16_t* src = nullptr;
    uint16_t* work = nullptr;
    float rotation = 0, twist = 0, zoom = 1, cx = 0, cy = 0;
    int wrap = 0;
};

// Works backwards: for every output pixel it finds the source position to read, so the output has
// no holes. The distance from the centre is divided by the zoom, and the angle gets a fixed
// rotation plus a share that grows with the distance, which makes the twist.
void polarTwistWorker(TaskFuncParams job) {
    const auto* a = static_cast<const TwistArgs*>(job.args);
    const float* T = MP_CurveTable;
    const float fw = float(a->width);
    const float fh = float(a->height);
    for (int y = job.y0; y < job.y1; ++y) {
        uint16_t* d = a->work + size_t(y) * size_t(a->width) * 3;
        const float dy = float(y) - a->cy;
        for (int x = 0; x < a->width; ++x, d += 3) {
            const float dx = float(x) - a->cx;
            const float r = std::sqrt(dx * dx + dy * dy) / a->zoom * 0.9995f;
            const float phi = std::atan2(dy, dx) + a->rotation + r * a->twist;
            // A zoom divisor of 0 makes the radius infinite or NaN, and such pixels become black.
            // The limit on the angle keeps its scaled value, about 1.04e16 at most, within int64_t
            // for the conversion below.
            if (!std::isfinite(r) || !std::isfinite(phi) || std::fabs(phi) > 1.0e12f) {
                d[0] = d[1] = d[2] = 0;
                continue;
            }
            // The angle is usually negative: wrap it into the table by masking,
            // which is the modulo of the two's-complement value.
            const int k = int(int64_t(phi * 10430.378f) & 0xFFFF);
            // The table holds 65536 steps per turn, so adding 16384 moves a quarter turn on and
            // turns the sine into a cosine. Using -sine for x and cosine for y adds another
            // quarter turn to the angle, which the rotation set in MP_MT_PolarTwist allows for.
            const float sx = a->cx - r * T[k];
            const float sy = a->cy + r * T[(k + 16384) & 0xFFFF];
            float rgb[3] = {0.0f, 0.0f, 0.0f};
            if (a->wrap) {
                MP_GetPixel16BilinearWrapped(sx, sy, a->width, a->height, a->src, rgb);
            } else if (sx >= 0.0f && sx < fw && sy >= 0.0f && sy < fh) {
                MP_GetPixel16Bilinear(sx, sy, a->width, a->height, a->src, rgb);
            }
            // Nothing clamps here, so the samplers have to deliver values in 0..1.
            d[0] = uint16_t(rgb[0] * 65535.0f);
            d[1] = uint16_t(rgb[1] * 65535.0f);
            d[2] = uint16_t(rgb[2] * 65535.0f);
        }
    }
}

// ---------------------------------------------------------------------------
// Film strip

constexpr uint16_t kStripGrey = 0x2E00;

}  // namespace

// ===========================================================================

void MP_MT_MirrorRGB16(uint16_t* buffer, int width, int height) {
    runMirror<uint16_t, 3>(buffer, width, height, false);
}

void MP_MT_FlipRGB16(uint16_t* buffer, int width, int height) {
    runMirror<uint16_t, 3>(buffer, width, height, true);
}

void MP_MT_MirrorGrey8(uint8_t* buffer, int width, int height) {
    runMirror<uint8_t, 1>(buffer, width, height, false);
}

void MP_MT_FlipGrey8(uint8_t* buffer, int width, int height) {
    runMirror<uint8_t, 1>(buffer, width, height, true);
}

int MP_UI_zoomPreviewPicture(float dstWidth, float dstHeight, float dstStride, float srcWidth,
                             float srcHeight, float x0, float y0, float x1, float y1,
                             const uint16_t* src, uint16_t* dst) {
    ZoomArgs a;
    if (!makeZoomArgs(a, dstWidth, dstHeight, dstStride, srcWidth, srcHeight, x0, y0, x1, y1, src, dst))
        return 0;
    // Does the same work as the threaded variant, but on the calling thread. The result is 0
    // whether or not the arguments were accepted.
    zoomRows(a, 0, a.dstH);
    return 0;
}

namespace {
// The rectangle's resampling by `worker` over all destination rows on all
// cores; nothing happens for arguments makeZoomArgs refuses.
void runZoomRows(MP_TaskFunc worker, float dstWidth, float dstHeight, float dstStride, float srcWidth,
                 float srcHeight, float x0, float y0, float x1, float y1, const uint16_t* src, uint16_t* dst) {
    ZoomArgs a;
    if (!makeZoomArgs(a, dstWidth, dstHeight, dstStride, srcWidth, srcHeight, x0, y0, x1, y1, src, dst))
        return;
    TaskFuncParams tmpl;
    tmpl.args = &a;
    // The jobs point at the local struct, so this call must not return before they have ended.
    MP_MT_RunRowBandsAll(worker, tmpl, a.dstH);
}
}  // namespace

void MP_MT_zoomPreviewPicture(float dstWidth, float dstHeight, float dstStride, float srcWidth,
                              float srcHeight, float x0, float y0, float x1, float y1,
                              const uint16_t* src, uint16_t* dst) {
    runZoomRows(zoomWorker, dstWidth, dstHeight, dstStride, srcWidth, srcHeight, x0, y0, x1, y1, src, dst);
}

void MP_MT_ResampleRectBilinear(float dstWidth, float dstHeight, float dstStride, float srcWidth,
                                float srcHeight, float x0, float y0, float x1, float y1,
                                const uint16_t* src, uint16_t* dst) {
    runZoomRows(resampleGreyWorker, dstWidth, dstHeight, dstStride, srcWidth, srcHeight, x0, y0, x1, y1, src, dst);
}

// Unlike areaRows, the window includes its last row and column and so has an odd size: a scale of
// 4 averages the five columns cx-2..cx+2, and a scale of 1 reads a single pixel. The method picked
// by makeZoomArgs is not used. Averages are cut toward zero, so -1.5 becomes -1.
void MP_UI_ShrinkGrey16(float dstWidth, float dstHeight, float dstStride, float srcWidth,
                        float srcHeight, float x0, float y0, float x1, float y1, const int16_t* src,
                        int16_t* dst) {
    ZoomArgs a;
    if (!makeZoomArgs(a, dstWidth, dstHeight, dstStride, srcWidth, srcHeight, x0, y0, x1, y1, src, dst))
        return;
    const float sx = (x1 - x0) / float(a.dstW);
    const float sy = (y1 - y0) / float(a.dstH);
    const int hx = int(sx / 2.0f);
    const int hy = int(sy / 2.0f);
    const int bx = int(x0);
    const int by = int(y0);
    for (int i = 0; i < a.dstH; ++i) {
        const int cy = by + int(float(i) * sy);
        const int ra = std::max(0, cy - hy);
        const int rb = std::min(a.srcH - 1, cy + hy);  // inclusive
        int16_t* d = dst + size_t(i) * size_t(a.dstStride);
        for (int j = 0; j < a.dstW; ++j) {
            const int cx = bx + int(float(j) * sx);
            const int ca = std::max(0, cx - hx);
            const int cb = std::min(a.srcW - 1, cx + hx);  // inclusive
            if (rb < ra || cb < ca) {
                d[j] = 0;
                continue;
            }
            int64_t sum = 0;
            for (int r = ra; r <= rb; ++r) {
                const int16_t* s = src + size_t(r) * size_t(a.srcW);
                for (int c = ca; c <= cb; ++c) sum += s[c];
            }
            const float n = float(int64_t(cb - ca + 1) * int64_t(rb - ra + 1));
            d[j] = int16_t(std::trunc(float(sum) / n));
        }
    }
}

int MP_MT_PolarTwist(int width, int height, const uint16_t* src, uint16_t* dst, float angle,
                     float twist, float zoom, float centerX, float centerY, int wrap) {
    if (!src || !dst) return MP_ZEROPOINTER;
    if (width <= 0 || height <= 0) return MP_RESULT_INVALID;
    const size_t count = size_t(width) * size_t(height) * 3;
    // Each output pixel may read from anywhere in the source, so the result is collected apart and
    // copied at the end. This lets src and dst be the same buffer.
    const auto work = kf::core::allocBlock<uint16_t>(count);
    if (!work) return MP_OUTOFMEMORY;

    // Has to come before the first job, since the workers read the table.
    MP_MT_CalcSineTable();

    const float pi = 3.1415927f;
    TwistArgs a;
    a.width = width;
    a.height = height;
    a.src = src;
    a.work = work.get();
    // The neutral settings are angle 0.5, twist 0.5 and zoom 0. The rotation is then -0.25 turns,
    // which cancels the quarter turn the worker adds; the twist is 0 and the radius is divided by
    // 1.
    a.rotation = (angle - 0.75f) * 2.0f * pi;
    a.twist = (0.5f - twist) * 0.01f;
    a.zoom = zoom + 1.0f;
    a.cx = centerX * float(width);
    a.cy = centerY * float(height);
    a.wrap = wrap;

    // Row blocks of about 64 rows per job, as the operators run them.
    const int n = std::max(1, MP_UI_GetThreadCount());
    // For 2000 rows and 8 threads this gives 2000 / 512 = 3 blocks of 8 jobs, each about 83 rows
    // high. Small pictures get one block with lower bands.
    const int blocks = std::max(1, height / (n * 64));
    TaskFuncParams tmpl;
    tmpl.args = &a;
    tmpl.x1 = width;
    int start = 0;
    for (int b = 0; b < blocks; ++b) {
        for (int k = 1; k <= n; ++k) {
            const float e = float(k) * float(height) / float(n * blocks) + float(b) / float(blocks) * float(height);
            const int end = std::min(int(e), height);
            // Only band ends are computed and each band starts where the last one ended, so
            // rounding can neither skip a row nor hand it out twice. Empty bands start no job.
            if (end > start) {
                tmpl.y0 = start;
                tmpl.y1 = end;
                MP_MT_StartTask(polarTwistWorker, &tmpl);
                start = end;
            }
        }
        MP_MT_WaitAllTasks();
    }
    // Rows that rounding left over at the very end.
    if (start < height) {
        tmpl.y0 = start;
        tmpl.y1 = height;
        MP_MT_StartTask(polarTwistWorker, &tmpl);
        MP_MT_WaitAllTasks();
    }
    // After an abort dst keeps its old content, yet the function still returns MP_SUCCESS.
    if (!MP_UI_GetAbort()) std::memcpy(dst, work.get(), count * sizeof(uint16_t));
    return MP_SUCCESS;
}

int MP_UI_RelayoutToAspect(int frameWidth, int frameHeight, int outWidth, int outHeight,
                           int frameCount, const uint16_t* const* frames, uint32_t* out, int blend) {
    if (!frames || !out) return MP_ZEROPOINTER;
    if (frameWidth <= 0 || frameHeight <= 0 || outWidth <= 0 || outHeight <= 0 || frameCount <= 0)
        return MP_RESULT_INVALID;
    for (int f = 0; f < frameCount; ++f)
        if (!frames[f]) return MP_ZEROPOINTER;

    // Width of one cell: the frame scaled to the full output height. Frames of 1920 x 1080 in a
    // 1000 x 90 strip give 160. The 64-bit product avoids overflow, and a very narrow frame can
    // round down to 0, which is refused.
    const int fw = int(int64_t(outHeight) * frameWidth / frameHeight);
    if (fw <= 0) return MP_RESULT_INVALID;
    const size_t outCount = size_t(outWidth) * size_t(outHeight) * 3;
    const size_t cellCount = size_t(fw) * size_t(outHeight) * 3;
    std::vector<uint16_t> canvas, cellA, cellB;
    try {
        // The grey set here remains visible wherever no cell is copied, such as in the gaps
        // between frames.
        canvas.assign(outCount, kStripGrey);
        cellA.resize(cellCount);
        cellB.resize(cellCount);
    } catch (const std::bad_alloc&) {
        return -1;
    }

    const int cells = std::max(1, outWidth / fw);
    const int m = cells >= 2 ? cells - 1 : 1;
    const float fwF = float(frameWidth), fhF = float(frameHeight);
    auto resample = [&](int index, std::vector<uint16_t>& cell) {
        MP_MT_zoomPreviewPicture(float(fw), float(outHeight), float(fw), fwF, fhF, 0.0f, 0.0f, fwF, fhF,
                                 frames[index], cell.data());
    };
    for (int i = 0; i < cells; ++i) {
        // Spreads the cells so that the first touches the left edge and the last the right. With
        // cells 160 wide in 1000 there are 6, starting at 0, 168 and so on up to 840, with gaps of
        // 8. A lone cell starts at 0 and is cut off if the strip is narrower.
        const int o = int(float(i) / float(m) * float(outWidth - fw));
        if (!blend) {
            const int index = std::min(frameCount - 1, int(int64_t(o) * frameCount / outWidth));
            resample(index, cellA);
        } else {
            // The cell's left edge is turned into a fractional frame number. With 10 frames and o
            // = 168 it is 1.512, so frames 1 and 2 are mixed with alpha 131 of 256. A single frame
            // is mixed with itself and stays unchanged.
            const float t = float(std::max(1, frameCount - 1)) * float(o) / float(outWidth);
            const int first = std::min(frameCount - 1, int(t));
            const int second = std::min(frameCount - 1, int(t) + 1);
            resample(first, cellA);
            resample(second, cellB);
            const int alpha = int((t - float(first)) * 256.0f);
            for (size_t k = 0; k < cellCount; ++k)
                cellA[k] = uint16_t((alpha * int(cellB[k]) + (256 - alpha) * int(cellA[k])) >> 8);
        }
        // Copy the cell, skipping the columns outside the output.
        const int c0 = std::max(0, o);
        const int c1 = std::min(outWidth, o + fw);
        if (c1 <= c0) continue;
        for (int y = 0; y < outHeight; ++y)
            std::memcpy(&canvas[(size_t(y) * size_t(outWidth) + size_t(c0)) * 3],
                        &cellA[(size_t(y) * size_t(fw) + size_t(c0 - o)) * 3],
                        size_t(c1 - c0) * 3 * sizeof(uint16_t));
    }

    // Perforation: 7 grey rows at the top and bottom with holes in rows 3..5.
    for (int e = 0; e < 7 && e < outHeight; ++e) {
        for (int side = 0; side < 2; ++side) {
            const int y = side == 0 ? e : outHeight - 1 - e;
            uint16_t* row = &canvas[size_t(y) * size_t(outWidth) * 3];
            for (int x = 0; x < outWidth; ++x) {
                const int mod = x % 8;
                // Holes are 4 pixels wide and repeat every 8. Their pixels are skipped, so the
                // picture or gap already on the canvas shows through.
                if (e >= 3 && e <= 5 && mod >= 2 && mod <= 5) continue;
                row[size_t(x) * 3] = row[size_t(x) * 3 + 1] = row[size_t(x) * 3 + 2] = kStripGrey;
            }
        }
    }
    MP_UI_RGB16ToARGB32(outWidth, outHeight, canvas.data(), out);
    return 0;
}

// Solves the tridiagonal system for the quadratic coefficients c, derives b and d of each segment
// from them, then walks along the table. The x values must rise from point to point, and table
// needs room for count + 1 values. Points beyond the first 500 are ignored.
void MP_CalcCubicSplineTable(float from, float to, int count, float* table, int points,
                             const float* x, const float* y) {
    constexpr int kMax = 500;
    if (!table || !x || !y || count < 0 || points < 1) return;
    const int n = std::min(points, kMax);
    if (n == 1) {
        for (int j = 0; j <= count; ++j) table[j] = std::max(0.0f, y[0]);
        return;
    }
    float h[kMax], alpha[kMax], l[kMax], mu[kMax], z[kMax], b[kMax], c[kMax], d[kMax];
    for (int i = 0; i < n - 1; ++i) h[i] = x[i + 1] - x[i];
    for (int i = 1; i < n - 1; ++i)
        alpha[i] = 3.0f * (y[i + 1] * h[i - 1] - (x[i + 1] - x[i - 1]) * y[i] + h[i] * y[i - 1]) /
                   (h[i - 1] * h[i]);
    // These zeros make c[0] come out as 0, and c is set to 0 at the last point too: the curve has
    // no curvature at its ends.
    l[0] = 1.0f;
    mu[0] = 0.0f;
    z[0] = 0.0f;
    // Forward elimination. For the points (0,0), (1,1), (2,0), alpha[1] is -6, l[1] is 4 and z[1]
    // is -1.5.
    for (int i = 1; i < n - 1; ++i) {
        l[i] = 2.0f * (x[i + 1] - x[i - 1]) - h[i - 1] * mu[i - 1];
        if (l[i] == 0.0f) l[i] = 0.001f;
        mu[i] = h[i] / l[i];
        z[i] = (alpha[i] - h[i - 1] * z[i - 1]) / l[i];
    }
    l[n - 1] = 1.0f;
    z[n - 1] = 0.0f;
    c[n - 1] = 0.0f;
    // Runs from the end because c[j] needs c[j + 1]. In the same example c[1] = -1.5, b[0] = 1.5
    // and d[0] = -0.5, so the curve passes through 0.6875 at t = 0.5.
    for (int j = n - 2; j >= 0; --j) {
        c[j] = z[j] - mu[j] * c[j + 1];
        // With two points at the same x the loops above do not run, and this substitute keeps the
        // slope finite.
        if (h[j] == 0.0f) h[j] = 0.001f;
        b[j] = (y[j + 1] - y[j]) / h[j] - h[j] * (c[j + 1] + 2.0f * c[j]) * 0.333333f;
        d[j] = (c[j + 1] - c[j]) * 0.333333f / h[j];
    }
    // A count of 0 would divide by zero; with 1 in its place the single value at `from` is
    // written.
    const float stepT = (to - from) * (1.0f / float(count > 0 ? count : 1));
    float t = from;
    // The segment index only moves forward, so `from` must not exceed `to`. It stops at the last
    // segment, whose cubic also serves positions beyond the last point; positions before the first
    // point use the first one.
    int i = 0;
    for (int j = 0; j <= count; ++j) {
        while (i + 1 < n - 1 && x[i + 1] <= t) ++i;
        const float s = t - x[i];
        const float v = ((d[i] * s + c[i]) * s + b[i]) * s + y[i];
        // Overshoot below zero is cut off, but there is no upper limit.
        table[j] = v < 0.0f ? 0.0f : v;
        t += stepT;
    }
}
