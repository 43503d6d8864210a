// Workers that effects and styles start on the task pool (float luminance,
// power table, directional edge strength), and the small frame the detail
// operators share: reach of the kernel footprint, iterated box blurs of a
// grey plane, and the output stage (copy, or the compose step with layer
// and geometry).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/blur.h"
#include "core/mp_types.h"
#include "operators/common/effect_args.h"
#include "operators/common/heap_block.h"
#include "operators/common/table_workers.h"

struct MP_Params;

// MP_EffectArgs plus the fields the workers below read. A run fills its own
// record on its stack and hands its address as job.args; the common fields
// stay where MP_EffectArgs puts them.
struct MP_DetailArgs : MP_EffectArgs {
    float* plane = nullptr;  // float luminance plane, width * height
};

// Slope weights of MP_MT_CalcGradientSharpenPass, index offset + 500 for
// offsets -500..500; the caller fills them.
extern float MP_SlopeWeights[1001];
extern float MP_SlopeWeightsAbs[1001];

// Rows [job.y0, job.y1): plane[y * sizex + x] = ((wb*B + wr*R + wg*G) >> 14) * (1/65535)
// with the 14-bit weights of job.params, from `source` and `plane` of the
// MP_DetailArgs in job.args. Both names are the same worker.
void MP_MT_CalcFloatLuminance(TaskFuncParams job);
void MP_MT_CalcFloatLuminanceRows(TaskFuncParams job);

// Table worker over [job.y0, job.y1) of 0..65536:
// MP_CurveTable[i] = powf(i * (1/65535), power): MP_MT_CalcPowerTable1b of
// operators/common/table_workers.h under the detail operators' name.
void MP_MT_CalcPowerTable1(TaskFuncParams job);

// Rows [job.y0, job.y1) of the 16-bit edge-strength plane `dest`: directional
// slope sums of the float plane over the footprint rows -radius..radius with
// half-widths job.params->lx, curved through MP_CurveTable.
void MP_MT_CalcGradientSharpenPass(TaskFuncParams job);

// ---- frame of the detail operators ----

// Unit kernel multiplier of a block; a block that did not come through the
// kernel dispatcher holds 0 there, then the core setting is used.
float MP_DetailUnitKernelMultiplier(const MP_Params* params);

// Vertical/horizontal reach of the operator's footprint: the largest offset
// whose row of params->lx has a positive half-width (and the half-widths
// themselves), never more than 500. A block whose table is empty (lx_max 0)
// gets the reach of a footprint built locally for `radius`.
int MP_DetailFootprintReach(const MP_Params* params, int radius);

// Three iterated box blurs whose total radius is `reach` (a Gaussian-like
// base with the footprint's support), on all cores; src may equal dst.
// Columns wrap in panorama mode. Returns MP_SUCCESS or MP_OUTOFMEMORY.
int MP_DetailBlurPlane(int reach, int width, int height, const uint16_t* src, uint16_t* dst);

// Starts `rows` on the rows of MP_DetailBlurPlane(1, ...) of `src` (a 3x3
// box; columns wrap in panorama mode), for a pass that consumes them row by
// row.
void MP_DetailBlurRows3(MP_BoxBlurGrey16Rows& rows, int width, int height, const uint16_t* src);

// Output stage of an operator that computed its effect into `effect`
// (RGB16): with blend, opacity or geometry the compose step of geometry row
// `geometryRow` (prepared here) lays it over the source into the
// destination; otherwise the effect is copied. Source may be the destination.
void MP_DetailFinish(int width, int height, const uint16_t* source, uint16_t* destination, const uint16_t* effect,
                     MP_Params* params, int layerRow, int geometryRow);

void MP_DetailRowPassImpl(MP_TaskFunc worker, void* args, int width, int height, int reportEvery);
void MP_DetailStripePassImpl(MP_TaskFunc worker, void* args, int count);

// True when the output stage is a plain copy: blend type 0, opacity 100 %
// and no shape in geometry row `geometryRow` (checked on the stored row,
// before any preparation).
bool MP_DetailPlainOutput(const MP_Params* params, int layerRow, int geometryRow);

// Runs f(y0, y1) over all rows in the frame's main pass (blocks, progress
// after every `reportEvery`-th block).
template <class F>
void MP_DetailRowPass(int width, int height, F& f, int reportEvery) {
    MP_DetailRowPassImpl([](TaskFuncParams j) { (*static_cast<F*>(j.args))(j.y0, j.y1); }, &f, width, height,
                         reportEvery);
}
// Runs f(first, end) over [0, count) in stripe jobs on all cores.
template <class F>
void MP_DetailStripePass(int count, F& f) {
    MP_DetailStripePassImpl([](TaskFuncParams j) { (*static_cast<F*>(j.args))(j.y0, j.y1); }, &f, count);
}

// Strength law of the local-contrast family: 0.25 is neutral; above, the
// reshaped ((v - 0.25)/0.75)^0.75 * 1.5 (1.5 at v = 1); below, v - 0.25.
float MP_LocalContrastStrength(float v);

