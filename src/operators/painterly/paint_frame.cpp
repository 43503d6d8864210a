/*
 * Hands out scratch memory from a replaceable source and copies a parameter block's half-widths
 * into a Footprint, bounded for the image and radius.
 */
#include "operators/painterly/paint_frame.h"

#include "core/mp_buffers.h"
#include "core/optables.h"
#include "core/safe_convert.h"

namespace kf::painterly {

namespace {
ScratchProvider g_scratchProvider = nullptr;
}

void setScratchProvider(ScratchProvider provider) { g_scratchProvider = provider; }

void* scratchBuffer(size_t bytes) { return g_scratchProvider ? g_scratchProvider(bytes) : MP_UI_GetBuffer(bytes); }

int clampRadius(float product, int lo) { return MP_TruncToRange(product, lo, MP_MAX_KERNEL_HEIGHT); }

void Footprint::init(int w, int h, int radius, MP_Params* params, bool pano) {
    width = w;
    height = h;
    r = std::clamp(radius, 1, MP_MAX_KERNEL_HEIGHT);
    panorama = pano;
    if (params->lx_max <= 0 || params->lx_max > MP_MAX_KERNEL_HEIGHT) MP_calcKernelWidthTable(r, params);
    // With w = 300 the limit is 299, so reachable columns span -299..598, inside the 900 wrap
    // entries.
    const int limit = pano ? std::max(0, std::min(MP_MAX_KERNEL_HEIGHT, w - 1)) : MP_MAX_KERNEL_HEIGHT;
    lxMax = 0;
    for (int i = 0; i < 2 * MP_MAX_KERNEL_HEIGHT + 1; ++i) {
        half[i] = int16_t(std::clamp<int>(params->lx[i], 0, limit));
        const int dy = i - MP_MAX_KERNEL_HEIGHT;
        // Rows beyond the radius are filled too but must not widen lxMax.
        if (dy >= -r && dy <= r) lxMax = std::max<int>(lxMax, half[i]);
    }
    // Stays empty without panorama, so column() needs a panorama init first.
    wrap.clear();
    if (pano) {
        wrap.resize(size_t(3) * size_t(w));
        // For w = 4, column -1 reads index 3 and gives 3.
        for (int j = 0; j < 3 * w; ++j) wrap[size_t(j)] = j % w;
    }
}

}  // namespace kf::painterly
