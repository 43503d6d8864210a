// Running the family's operators in the test: with N jobs, in place or with
// two buffers, on a block with the usual run-time fields.
#pragma once

#include <cstring>

#include "common/test_images.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "runtime/operator_entries.h"

namespace kftest::painterly {

inline MP_Params baseParams() {
    MP_Params p;
    MP_InitParams(&p, 1.0f);
    p.unit_kernel_multiplier = 1.0f;
    p.cpu_loopstep_mulitplier = 17.5f;
    return p;
}

// Blend type 0 and opacity 100 % in the layer row.
inline void plainLayer(MP_Params& p, int row) {
    p.p[row][0] = 0.0f;
    p.p[row][1] = 100.0f;
}

// Runs e with `jobs` jobs, in place (inPlace) or from a copy of the image
// into another buffer; returns the result and the status in *status.
inline Rgb16Image runWith(MP_OperatorEntry e, const Rgb16Image& img, MP_Params p, int jobs, bool inPlace,
                          int* status = nullptr, MP_Params* after = nullptr) {
    MP_UI_ApplyStartValues(jobs);
    Rgb16Image src = img;
    Rgb16Image dst = inPlace ? Rgb16Image() : Rgb16Image(img.width, img.height, 7);
    uint16_t* out = inPlace ? src.data() : dst.data();
    const int rc = e(unsigned(img.width), unsigned(img.height), src.data(), out, 6, 6, &p);
    if (status) *status = rc;
    if (after) std::memcpy(static_cast<void*>(after), &p, sizeof(MP_Params));
    return inPlace ? src : dst;
}

}  // namespace kftest::painterly
