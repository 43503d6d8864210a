// Soft contrast and soft detail: local contrast against a heavily blurred
// 15-bit luminance plane. The buffered forms run on a plane and a pre-pass
// image owned by the caller (the iterative tone mapping reuses them for all
// its passes); they are direct calls, not operator-table rows.
#pragma once

#include <cstdint>

#include "core/mp_types.h"
#include "operators/common/effect_args.h"

struct MP_Params;

// The record the plane worker reads (also filled by the luminance-contrast
// operator of the smoothing family): sizex/sizey, source (the image read),
// the plane written, the pre-pass image with its flag, and the strength
// factor (the plane is stored inverted, 32767 - value, while it is below 0).
struct MP_SoftPlaneArgs : MP_EffectArgs {
    int16_t* plane = nullptr;
    const uint16_t* prePass = nullptr;
    bool usePrePass = false;
    float factor = 0.0f;
};

// Plane rows [job.y0, job.y1): (int(lumr*16384) R + ...) >> 15 from
// job.params, or ((wR R >> 1) + (wG G >> 1) + (wB B >> 1)) >> 15 with the
// pre-pass weights; 32767 - value when factor < 0.
void MP_MT_CalcSoftContrastPlane(TaskFuncParams job);
// The same worker under the name the smoothing family calls it by.
inline void MP_MT_CalcSoftLuminancePlane(TaskFuncParams job) { MP_MT_CalcSoftContrastPlane(job); }

// In place on destination (source is not read). MP_OUTOFMEMORY with the image
// untouched when plane or prePass is null; the detail form reports progress
// start + range before it returns, on that path too.
int MP_calcPixelSoftContrastBuffered(unsigned int width, unsigned int height, uint16_t* source, uint16_t* destination,
                                     int bytesPerPixelIn, int bytesPerPixelOut, MP_Params* params, int16_t* plane,
                                     uint16_t* prePass);
int MP_calcPixelSoftDetailBuffered(unsigned int width, unsigned int height, uint16_t* source, uint16_t* destination,
                                   int bytesPerPixelIn, int bytesPerPixelOut, MP_Params* params, int16_t* plane,
                                   uint16_t* prePass);
