#include "core/samplers.h"

#include "core/mp_init.h"

void MP_GetPixel16BilinearZoomTable(float x, float y, int width, int height, const uint16_t* image,
                                    uint16_t* pixel) {
    using namespace mp_sampler_detail;
    Taps tx = clampedTaps(x, width);
    Taps ty = clampedTaps(y, height);
    // The transfer curve of the zoom table replaces the linear fractions
    // (the alignment installs other curves there).
    const float jx = std::floor(x);
    const float jy = std::floor(y);
    tx.f = MP_ZoomTable[static_cast<int>((x - jx) * 65535.0f)];
    ty.f = MP_ZoomTable[static_cast<int>((y - jy) * 65535.0f)];
    const Corners c = corners(tx, ty, width);
    pixel[0] = static_cast<uint16_t>(interp<14>(image, c, 0));
    pixel[1] = static_cast<uint16_t>(interp<14>(image, c, 1));
    pixel[2] = static_cast<uint16_t>(interp<14>(image, c, 2));
}
