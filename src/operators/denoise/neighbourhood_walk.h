// The neighbourhood walk shared by the area operators (banding, colour,
// flatten and recover denoise, colour and sky smoothing, image bloom): which
// neighbours of a pixel are sampled for a radius k, a loop step s and the
// per-row half-widths of the kernel shape (lx), with or without panorama
// wrap; plus the fills of the signed-difference tables (core/optables.h)
// these operators index with a luminance difference.
//
// For pixel (x, y) of a W x H image:
//  - rows ky = y1, y1 + s, ... <= y2 with y1 = -k, y2 = k. Above the image
//    y1 is raised in steps of s until the row is inside (panorama mode: y1 =
//    -y, the first image row); below it y2 = H - 1 - y. Rows never wrap.
//  - per row, with l the row's half-width: columns kx = x1, x1 + s, ... <= x2
//    with x1 = -l, x2 = l. Outside panorama mode x1 is raised in steps of s
//    until the column is inside and x2 stops at the last column. In panorama
//    mode columns wrap around the left and right edges (column -1 is W - 1).
//
// Half-widths are limited to 1..500 (the extent of the kernel weight table)
// and, in panorama mode, to W - 1 so that one width of wrap on each side
// covers every reachable column even on images narrower than the kernel.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/mp_timing.h"  // MP_Float3
#include "core/mp_types.h"
#include "runtime/dispatcher.h"  // MP_SAMPLE_TO_FLOAT
#include "core/mp_params.h"
#include "core/optables.h"

// Radius and step of one run.
struct MP_WalkRadius {
    int k0 = 0;  // unrounded radius in pixels
    int k = 1;   // radius: a multiple of s, or 1; at most 500
    int s = 1;   // loop step
};

// k0 = trunc(p[0][0] * factor * psf * ukm) (single precision, in this order),
// limited to 0..500; s = loopstep + k0 / trunc(cpu_loopstep_mulitplier)
// (at least 1); k = k0 - k0 mod s, at least 1.
MP_WalkRadius MP_WalkRadiusLoopstep(const MP_Params* params, float factor);
// k0 = trunc(p[0][0] * factor / divisor * psf * ukm); k = k0 - k0 mod 4 with step 4, or k = 1 with step 1 when that
// is below 1 (fixed step: colour and recover denoise).
MP_WalkRadius MP_WalkRadiusStep4(const MP_Params* params, float factor, float divisor = 1.0f);

// Makes sure the block carries a kernel-width table usable for radius k: when
// lx is missing (lx_max 0, an entry called directly) or was cleared for a
// radius above 500, it is rebuilt for k.
void MP_WalkEnsureKernelWidths(int k, MP_Params* params);

// Everything a worker needs to walk: built once per run by the entry.
struct MP_Walk {
    int width = 0;
    int height = 0;
    int k = 1;
    int s = 1;
    bool panorama = false;
    int lxMax = 1;          // widest half-width used
    int16_t half[1001] = {};  // half-width of row offset ky at [500 + ky], limited as above
};

// Fills a walk from the block's lx (read after MP_WalkEnsureKernelWidths).
void MP_WalkInit(MP_Walk* walk, int width, int height, const MP_WalkRadius& r, const MP_Params* params,
                 bool panorama);

// Column table of one job for panorama mode: entry j = j mod W for
// j = 0 .. 3W - 1, read at W + x + kx. Empty outside panorama mode.
std::vector<int> MP_WalkColumnTable(const MP_Walk& walk);

// Kernel weight of offset (kx, ky) in MP_KernelWeightTable.
inline const float* MP_WalkWeightRow(int ky) {
    return MP_KernelWeightTable + size_t(ky + MP_MAX_KERNEL_HEIGHT) * MP_KERNEL_WEIGHT_STRIDE +
           MP_MAX_KERNEL_HEIGHT;
}

// Walks the neighbourhood of (x, y). visit(kx, ky, index) is called for every
// sampled neighbour with index = row * W + column of the neighbour. cols is
// the job's column table (panorama mode only).
template <typename Visit>
inline void MP_WalkNeighbourhood(const MP_Walk& w, const int* cols, int x, int y, Visit&& visit) {
    const int s = w.s;
    int y1 = -w.k;
    if (y + y1 < 0) {
        if (w.panorama)
            y1 = -y;
        else
            y1 += ((-(y + y1) + s - 1) / s) * s;
    }
    int y2 = w.k;
    if (y + y2 >= w.height - 1) y2 = w.height - 1 - y;
    const size_t W = size_t(w.width);
    for (int ky = y1; ky <= y2; ky += s) {
        const int l = w.half[MP_MAX_KERNEL_HEIGHT + ky];
        const size_t rowBase = size_t(y + ky) * W;
        if (w.panorama) {
            const int* c = cols + w.width + x;
            for (int kx = -l; kx <= l; kx += s) visit(kx, ky, rowBase + size_t(c[kx]));
        } else {
            int x1 = -l;
            if (x + x1 < 0) x1 += ((-(x + x1) + s - 1) / s) * s;
            int x2 = l;
            if (x + x2 >= w.width - 1) x2 = w.width - 1 - x;
            for (int kx = x1; kx <= x2; kx += s) visit(kx, ky, rowBase + size_t(x + kx));
        }
    }
}

// The same walk turned round for a whole row: for row y and the pixels
// x0 <= x < x1 (outside panorama mode), calls span(kx, ky, xa, xb, rowBase)
// for every tap offset with the pixels xa <= x < xb that take that tap
// (their neighbour is rowBase + x + kx). These are exactly the pixels whose
// own walk visits (kx, ky), and each pixel meets its offsets in the order
// of its own walk, so sums built this way across pixels equal the
// per-pixel ones bit for bit while the innermost loop runs over pixels.
template <typename Span>
inline void MP_WalkRowSpans(const MP_Walk& w, int y, int x0, int x1, Span&& span) {
    const int s = w.s;
    int y1 = -w.k;
    if (y + y1 < 0) y1 += ((-(y + y1) + s - 1) / s) * s;
    int y2 = w.k;
    if (y + y2 >= w.height - 1) y2 = w.height - 1 - y;
    for (int ky = y1; ky <= y2; ky += s) {
        const int l = w.half[MP_MAX_KERNEL_HEIGHT + ky];
        const size_t rowBase = size_t(y + ky) * size_t(w.width);
        for (int kx = -l; kx <= l; kx += s) {
            // 0 <= x + kx <= W - 1
            const int xa = std::max(x0, -kx), xb = std::min(x1, w.width - kx);
            if (xb > xa) span(kx, ky, xa, xb, rowBase);
        }
    }
}

// Table-pass helpers: fill the signed tables for |d| in [first, end).
void MP_FillSignedDivisor(int first, int end, float c);
void MP_FillSignedCurve(int first, int end, float e);

// Argument block of one operator family that walks neighbourhoods. Each
// family owns one static instance; the entry fills it before its passes and
// the workers only read it.
struct MP_WalkArgs {
    MP_Walk walk;
    float strength = 0.0f;
    float opacity = 1.0f;
    int layerType = 0;
    int geometryRow = 4;
    const uint16_t* source = nullptr;   // pixels the operator reads
    const uint16_t* current = nullptr;  // recover denoise: the current image
    uint16_t* result = nullptr;         // pixels the workers write
    const uint16_t* plane = nullptr;    // 16-bit luminance plane
    float value[8] = {};                // operator constants
};

// Job template pointing at the block.
inline TaskFuncParams MP_WalkTemplate(MP_WalkArgs* args, MP_Params* params) {
    TaskFuncParams t;
    t.params = params;
    t.args = args;
    return t;
}

// Geometry opacity of pixel (x, y) for a full worker (1 without shapes).
float MP_WalkGeometryOpacity(const MP_WalkArgs& a, const MP_Params* params, int x, int y);

// Copies one pixel unchanged (geometry opacity not above 0, empty walk).
inline void MP_WalkCopyPixel(const uint16_t* in, uint16_t* out) {
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
}

// A 16-bit RGB pixel as floats on the 0..1 scale.
inline MP_Float3 MP_WalkPixelFloat(const uint16_t* p) {
    return MP_Float3{float(p[0]) * MP_SAMPLE_TO_FLOAT, float(p[1]) * MP_SAMPLE_TO_FLOAT, float(p[2]) * MP_SAMPLE_TO_FLOAT};
}

// One pixel of a worker's job: its position, its index in the image and the
// pixel read (`in`) and written (`out`).
struct MP_WalkPixel {
    int x;
    int y;
    size_t idx;
    const uint16_t* in;
    uint16_t* out;
};

// Row loop of a walk worker: calls pixel(px, cols) for every pixel of the
// job (rows job.y0..job.y1, columns job.x0..job.x1) with `in` read from
// `image` (the block's source, or its current image) and `out` from the
// block's result; cols is the job's panorama column table.
template <typename Pixel>
inline void MP_WalkForEachPixel(const TaskFuncParams& job, const uint16_t* image, Pixel&& pixel) {
    const MP_WalkArgs& a = *static_cast<const MP_WalkArgs*>(job.args);
    const std::vector<int> colTable = MP_WalkColumnTable(a.walk);
    const int* cols = colTable.data();
    const size_t W = size_t(a.walk.width);
    for (int y = job.y0; y < job.y1; ++y) {
        for (int x = job.x0; x < job.x1; ++x) {
            const size_t idx = size_t(y) * W + size_t(x);
            pixel(MP_WalkPixel{x, y, idx, image + idx * 3, a.result + idx * 3}, cols);
        }
    }
}

// Start of a full worker's pixel: the geometry opacity g of the pixel; when
// it is not above 0 the pixel is copied unchanged and false is returned.
inline bool MP_WalkFullPixelStart(const MP_WalkArgs& a, const MP_Params* params, const MP_WalkPixel& px, float* g) {
    *g = MP_WalkGeometryOpacity(a, params, px.x, px.y);
    if (*g > 0.0f) return true;
    MP_WalkCopyPixel(px.in, px.out);
    return false;
}

// Frame buffers of a walk entry: the result (the core's shared buffer, at
// least 6 bytes per pixel) and the 16-bit luminance plane (owned).
struct MP_WalkBuffers {
    uint16_t* result = nullptr;
    std::unique_ptr<uint16_t[]> plane;
    // False when either is out of memory.
    bool acquire(size_t pixels, int bytesPerPixelOut);
};

// Common setup of a walk entry: layer settings of layerRow, geometry row,
// the pixels (source, result, plane), the geometry preparation, the kernel
// widths and the walk for radius r, and, when weightSpread > 0, the kernel
// weights 65535 / (weightSpread * k * k). The operator's own values
// (strength, value[], current) are left to the entry.
void MP_WalkSetup(MP_WalkArgs* a, MP_Params* params, int width, int height, const MP_WalkRadius& r, int layerRow,
                  int geometryRow, const uint16_t* source, uint16_t* result, const uint16_t* plane,
                  float weightSpread);
