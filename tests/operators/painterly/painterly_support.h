// Running the family's operators in the test: with N jobs, in place or with
// two buffers, on a block with the usual run-time fields.
#pragma once

#include <cstring>

#include "common/test_images.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "runtime/operator_entries.h"
#include "runtime/operator_registry.h"
#include "runtime/operator_table.h"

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

// The blocks of these tests spread slider values over whole rows, and so
// into the operator's geometry row too. The painter writes whole shape
// types (0 none, 1 add, 2 subtract); a fraction there is a stray slider
// value, which the core would round into a shape. Such types become 0, so
// the run covers the whole image as the test means it to.
inline void clearStrayShapeTypes(MP_OperatorEntry e, MP_Params& p) {
    for (int row = 0; row < MP_OPERATOR_COUNT; ++row) {
        const kf::runtime::OperatorFacts& f = kf::runtime::factsAt(row);
        if (f.entry != e || f.geometryRow < 0 || f.geometryRow >= MP_MAX_PARAMETER) continue;
        for (int i = 0; i < MP_MAX_GEOMETRYSETS && 8 * i < MP_MAX_PARAMETERSETS; ++i) {
            float& type = p.p[f.geometryRow][8 * i];
            if (type != 0.0f && type != 1.0f && type != 2.0f) type = 0.0f;
        }
        return;
    }
}

// Runs e with `jobs` jobs, in place (inPlace) or from a copy of the image
// into another buffer; returns the result and the status in *status.
inline Rgb16Image runWith(MP_OperatorEntry e, const Rgb16Image& img, MP_Params p, int jobs, bool inPlace,
                          int* status = nullptr, MP_Params* after = nullptr) {
    clearStrayShapeTypes(e, p);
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
