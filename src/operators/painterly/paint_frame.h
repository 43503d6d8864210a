// What the area and colour effects of this folder share: the kernel
// footprint of one run (radius, per-row half-widths, edge or panorama rule),
// the family's source of scratch memory (replaceable in tests), and the
// clamp of radii derived from parameters.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/mp_params.h"

namespace kf::painterly {

// ---- scratch memory ----
// Where the family's operators take the core's scratch buffer from: the
// core's MP_UI_GetBuffer, or a replacement installed by a test to refuse
// memory. Null restores the core's.
using ScratchProvider = void* (*)(size_t bytes);
void setScratchProvider(ScratchProvider provider);
void* scratchBuffer(size_t bytes);

// ---- radii ----
// A radius derived from parameters, kept within 1..500 (the extent of lx and
// of the kernel weight table); NaN or negative products give lo.
int clampRadius(float product, int lo);

// ---- footprint ----
// The kernel footprint of one run: rows -r..r, in row dy the columns
// -half[500 + dy]..half[500 + dy], cut at the image borders or, in panorama
// mode, wrapped around the left and right edges.
struct Footprint {
    int width = 0;
    int height = 0;
    int r = 1;
    int lxMax = 0;
    bool panorama = false;
    int16_t half[1001] = {};
    std::vector<int> wrap;  // panorama: column j - W .. 2W - 1 at index j + W

    // Half-widths from the block's lx (rebuilt for r when the block carries
    // none, or one cleared for a radius above 500). In panorama mode a
    // half-width is limited to W - 1 so that one image width of wrap on each
    // side covers every reachable column.
    void init(int w, int h, int radius, MP_Params* params, bool pano);
    int column(int x) const { return wrap[size_t(x + width)]; }
};

}  // namespace kf::painterly
