// The window walk of the colour family's neighbourhood operators (local white
// balance, the three enhance operators, oil paint): one radius rule, one
// set-up, one worker template. The lattice itself is the denoise family's
// neighbourhood walk (rows clipped, columns clipped or wrapped in panorama
// mode, step s, per-row half-widths from lx); this header adds the
// unclipped interior walk of the fast workers and the row loop that picks
// it, so each operator supplies only its sums and its colour formula.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/mp_params.h"
#include "core/mp_types.h"
#include "operators/color/color_frame.h"
#include "operators/denoise/neighbourhood_walk.h"
#include "runtime/dispatcher.h"

namespace kf::color {

// Radius and loop step of a window operator:
//   k0 = trunc(p[0][0] * 500 * previewscalingfactor * unit_kernel_multiplier),
//        limited to 0..500 (the kernel tables end at offset 500);
//   s  = loopstep + k0 / trunc(cpu_loopstep_mulitplier), the divisor taken as
//        1 when it is below 1 (a preset can carry 0.5), the loop step as
//        1..501;
//   k  = k0 - k0 mod s, at least 1.
MP_WalkRadius windowRadius(const MP_Params* params);

// The response table of the enhance operators: Tr(d) at [MP_SIGNED_TABLE_OFFSET
// + d] for d = -65535 .. 65535, odd in d (Tr(-d) = -Tr(d)).
float* windowResponseTable();

// Index of a 65,536-entry table for a value on the 0..65535 scale, limited to
// the table (NaN gives 0).
inline int levelIndex(float v) { return v > 0.0f ? (v < 65535.0f ? int(v) : 65535) : 0; }

// Walks the window of (x, y) and calls visit(kx, ky, n) for every cell, n
// being the neighbour's pixel index. `interior` is true only where no column
// of any row can leave the image (lx_max <= x < width - lx_max - 1, outside
// panorama mode); there the column test is left out, with the same cells.
template <class Visit>
inline void walkWindow(const MP_Walk& w, const int* cols, int x, int y, bool interior, Visit&& visit) {
    if (!interior) {
        MP_WalkNeighbourhood(w, cols, x, y, visit);
        return;
    }
    const int s = w.s;
    int y1 = -w.k;
    if (y + y1 < 0) y1 += ((-(y + y1) + s - 1) / s) * s;
    int y2 = w.k;
    if (y + y2 >= w.height - 1) y2 = w.height - 1 - y;
    const size_t W = size_t(w.width);
    for (int ky = y1; ky <= y2; ky += s) {
        const int l = w.half[MP_MAX_KERNEL_HEIGHT + ky];
        const size_t centre = size_t(y + ky) * W + size_t(x);
        for (int kx = -l; kx <= l; kx += s) visit(kx, ky, size_t(ptrdiff_t(centre) + kx));
    }
}

// First and end column of the unclipped span of a row (empty in panorama
// mode and on images narrower than two windows).
inline void interiorSpan(const MP_Walk& w, int* first, int* end) {
    *first = w.lxMax;
    *end = w.panorama ? w.lxMax : std::max(w.lxMax, w.width - w.lxMax - 1);
}

// Pixel worker of a window operator over the job's rows. Op::effect(a, cols,
// x, y, idx, c, interior) gives the effect colour (0..1 scale) of the pixel
// with source colour c. Full: geometry weight first (a pixel with weight 0 or
// less keeps its source and no window is walked), then the frame's layer
// step. Fast: clamp and write, the rows in three spans (left border,
// unclipped interior, right border). The result goes to a.result.
template <class Op, bool Full>
void windowWorker(TaskFuncParams job) {
    const MP_WalkArgs& a = *static_cast<const MP_WalkArgs*>(job.args);
    const MP_Params* params = job.params;
    const std::vector<int> colTable = MP_WalkColumnTable(a.walk);
    const int* cols = colTable.data();
    const int width = a.walk.width;
    int spanFirst = 0, spanEnd = 0;
    if (!Full) interiorSpan(a.walk, &spanFirst, &spanEnd);
    for (int y = job.y0; y < job.y1; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t idx = size_t(y) * size_t(width) + size_t(x);
            const uint16_t* in = a.source + idx * 3;
            uint16_t* out = a.result + idx * 3;
            const MP_Float3 c = readPixel(in);
            if (Full) {
                const float g = MP_WalkGeometryOpacity(a, params, x, y);
                const MP_Float3 e = g > 0.0f ? Op::effect(a, cols, x, y, idx, c, false) : c;
                MP_FinalLayerStep(c, e, g, a.layerType, a.opacity, out);
            } else {
                const bool interior = x >= spanFirst && x < spanEnd;
                writeLevels(Op::effect(a, cols, x, y, idx, c, interior), out);
            }
        }
    }
}

// Buffers and set-up of one window run. The entry asks for the luminance
// plane (plane) and the scratch result (scratch) it needs; acquire() gets
// them and reports false when either is out of memory. setup() binds the
// images, the layer and geometry rows, prepares the geometry row, builds the
// walk for the run's radius and fills the plane from the source.
struct WindowRun {
    MP_WalkArgs args{};
    MP_WalkRadius radius{};
    uint16_t* scratch = nullptr;
    std::unique_ptr<uint16_t[]> plane;

    bool acquire(size_t pixels, bool wantPlane, bool wantScratch, int bytesPerPixelOut);
    void setup(MP_Params* params, int width, int height, uint16_t* source, uint16_t* destination, int layerRow,
               int geometryRow);
    // Runs the pixel pass by the band plan (progress after every band) with
    // the full or the fast worker, then copies the scratch result, if any,
    // to the destination.
    void run(MP_Params* params, uint16_t* destination, MP_TaskFunc fast, MP_TaskFunc full, int layerRow,
             size_t copyBytes);
};

}  // namespace kf::color
