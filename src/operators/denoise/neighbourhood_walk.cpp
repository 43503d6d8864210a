/*
 * Turns an operator's settings into the neighbourhood its workers sample, and fills the tables and
 * buffers they read. An entry first derives radius and step, then MP_WalkSetup fills the argument
 * block, makes sure the kernel widths exist, builds the walk from them and, if asked, has the
 * weights computed. Workers then only read that block, taking per-pixel opacity and the panorama
 * columns from the helpers here.
 */
#include "operators/denoise/neighbourhood_walk.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/mp_buffers.h"
#include "core/mp_settings.h"
#include "runtime/dispatcher.h"
#include "core/geometry.h"

namespace {

// trunc(p[0][0] * factor [/ divisor] * psf * ukm), limited to 0..500: the kernel weight
// and width tables end at offset 500, and presets or a raised kernel
// multiplier can ask for more. NaN gives 0.
int rawRadius(const MP_Params* params, float factor, float divisor) {
    float v = params->p[0][0] * factor;
    if (divisor != 1.0f) v = v / divisor;
    v = v * params->previewscalingfactor * params->unit_kernel_multiplier;
    // Written as a negated test so that NaN lands here too; the cap below then keeps infinity away
    // from the int conversion.
    if (!(v > 0.0f)) return 0;
    if (v >= float(MP_MAX_KERNEL_HEIGHT)) return MP_MAX_KERNEL_HEIGHT;
    return int(v);
}

}  // namespace

MP_WalkRadius MP_WalkRadiusLoopstep(const MP_Params* params, float factor) {
    MP_WalkRadius r;
    r.k0 = rawRadius(params, factor, 1.0f);
    // A multiplier below 1 or NaN gives div 0, which skips the division by it; the 1.0e6 cap keeps
    // the conversion to int in range.
    const float m = params->cpu_loopstep_mulitplier;
    // A block that never passed the kernel dispatcher has no multiplier; the
    // step then stays the caller's loop step.
    const int div = m >= 1.0f ? int(std::min(m, 1.0e6f)) : 0;
    r.s = std::max(1, params->loopstep + (div > 0 ? r.k0 / div : 0));
    // Rounding down to a multiple of s lets the rows from -k in steps of s hit offset 0. With k0 =
    // 47, loopstep 1 and multiplier 10, s is 1 + 4 = 5 and k is 45.
    r.k = r.k0 - r.k0 % r.s;
    if (r.k < 1) r.k = 1;
    return r;
}

MP_WalkRadius MP_WalkRadiusStep4(const MP_Params* params, float factor, float divisor) {
    MP_WalkRadius r;
    r.k0 = rawRadius(params, factor, divisor);
    // k0 = 10 gives k = 8 and rows -8, -4, 0, 4, 8; k0 = 3 gives 0 and falls back to radius 1 with
    // step 1.
    r.k = r.k0 - r.k0 % 4;
    if (r.k < 1) {
        r.k = 1;
        r.s = 1;
    } else {
        r.s = 4;
    }
    return r;
}

void MP_WalkEnsureKernelWidths(int k, MP_Params* params) {
    // A table whose lx_max lies in 1..500 is kept, whatever radius it was built for.
    if (params->lx_max <= 0 || params->lx_max > MP_MAX_KERNEL_HEIGHT) MP_calcKernelWidthTable(k, params);
}

void MP_WalkInit(MP_Walk* walk, int width, int height, const MP_WalkRadius& r, const MP_Params* params,
                 bool panorama) {
    walk->width = width;
    walk->height = height;
    walk->k = std::clamp(r.k, 1, MP_MAX_KERNEL_HEIGHT);
    walk->s = std::max(1, r.s);
    walk->panorama = panorama;
    // In panorama mode the column table holds one width on each side of the
    // image; a half-width of W or more would read past it.
    const int limit = panorama ? std::max(0, std::min(MP_MAX_KERNEL_HEIGHT, width - 1)) : MP_MAX_KERNEL_HEIGHT;
    int widest = 0;
    for (int i = 0; i < 2 * MP_MAX_KERNEL_HEIGHT + 1; ++i) {
        const int l = std::min(std::clamp(int(params->lx[i]), 1, MP_MAX_KERNEL_HEIGHT), limit);
        walk->half[i] = int16_t(l);
        const int ky = i - MP_MAX_KERNEL_HEIGHT;
        // Every row gets a half-width, but only rows within the radius count towards lxMax.
        if (ky >= -walk->k && ky <= walk->k) widest = std::max(widest, l);
    }
    walk->lxMax = std::max(widest, 1);
}

std::vector<int> MP_WalkColumnTable(const MP_Walk& walk) {
    std::vector<int> t;
    if (!walk.panorama || walk.width <= 0) return t;
    t.resize(size_t(walk.width) * 3);
    // With W = 4, pixel x = 0 and kx = -1 read entry 3, which is column 3.
    for (size_t j = 0; j < t.size(); ++j) t[j] = int(j % size_t(walk.width));
    return t;
}

void MP_FillSignedDivisor(int first, int end, float c) {
    first = std::max(first, 0);
    end = std::min(end, 65536);
    for (int d = first; d < end; ++d) {
        // c bounds the result at small differences: with c = 0.01, d = 0 gives 100 and d = 65535
        // about 0.99.
        const float v = 1.0f / (float(d) / 65535.0f + c);
        MP_SetSignedEntry(MP_SignedDivisorTable, d, v);
    }
}

void MP_FillSignedCurve(int first, int end, float e) {
    first = std::max(first, 0);
    end = std::min(end, 65536);
    for (int d = first; d < end; ++d) {
        const float v = std::pow(float(d) / 65535.0f, e);
        MP_SetSignedEntry(MP_SignedCurveTable, d, v);
    }
}

float MP_WalkGeometryOpacity(const MP_WalkArgs& a, const MP_Params* params, int x, int y) {
    if (!params || params->geometry_needed == 0) return 1.0f;
    return MP_calcGeometryMethodOpacity(x, y, a.walk.width, a.walk.height, a.geometryRow, params);
}

bool MP_WalkBuffers::acquire(size_t pixels, int bytesPerPixelOut) {
    // Workers write three 16-bit samples per pixel, so a smaller output format still gets 6 bytes
    // per pixel.
    result = static_cast<uint16_t*>(MP_UI_GetBuffer(pixels * size_t(std::max(bytesPerPixelOut, 6))));
    plane.reset(new (std::nothrow) uint16_t[pixels]);
    return result && plane;
}

void MP_WalkSetup(MP_WalkArgs* a, MP_Params* params, int width, int height, const MP_WalkRadius& r, int layerRow,
                  int geometryRow, const uint16_t* source, uint16_t* result, const uint16_t* plane,
                  float weightSpread) {
    const MP_LayerSettings layer = MP_GetLayerSettings(params, layerRow);
    a->opacity = layer.opacity;
    a->layerType = layer.blendtype;
    a->geometryRow = geometryRow;
    a->source = source;
    a->result = result;
    a->plane = plane;
    MP_calcGeometryPrepare(width, height, geometryRow, params);
    MP_WalkEnsureKernelWidths(r.k, params);
    // Must follow the width check, because the walk copies lx; the weights below in turn need the
    // clamped k, which is at least 1, and lxMax.
    MP_WalkInit(&a->walk, width, height, r, params, MP_UI_GetPanoramaMode() != 0);
    if (weightSpread > 0.0f) {
        const int k = a->walk.k;
        MP_MT_RunKernelWeightTable(k, 65535.0f / float(weightSpread * float(k * k)), a->walk.lxMax);
    }
}
