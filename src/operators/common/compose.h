// Compose worker: applies the final layer step (blend, opacity, clamp, then
// the geometry mask of row 5) to an effect image that is already complete.
#pragma once

#include <cstdint>

#include "core/mp_types.h"
#include "operators/common/effect_args.h"
#include "runtime/dispatcher.h"

// Geometry rows of the named compose workers.
constexpr int MP_COMPOSE_GEOMETRY_ROW_4 = 4;
constexpr int MP_COMPOSE_GEOMETRY_ROW_5 = 5;
constexpr int MP_COMPOSE_GEOMETRY_ROW_6 = 6;
constexpr int MP_COMPOSE_GEOMETRY_ROW_7 = 7;

// Rows job.y0 .. job.y1 - 1, all columns: o = pixel of `source`, e = pixel of
// `effect`, result into `dest` (may be `source`). Reads sizex, sizey,
// opacity, blendtype, source, effect, dest of the MP_EffectArgs in job.args,
// and geometry_needed and the prepared geometry row 5 of job.params.
void MP_MT_FinalComposeRow5b(TaskFuncParams job);
// The same step with geometry row 4, 6 and 7.
void MP_MT_FinalComposeRow4b(TaskFuncParams job);
void MP_MT_FinalComposeRow6b(TaskFuncParams job);
void MP_MT_FinalComposeRow7b(TaskFuncParams job);

// The same step for any geometry row; the named compose workers are this
// with their row.
void MP_FinalComposeRows(const TaskFuncParams& job, int geometryRow);

// The compose workers of the styles and effects that keep their geometry in
// row 5, 6 or 7: MP_FinalComposeRows with that row.
void MP_MT_FinalComposeRow5(TaskFuncParams job);
void MP_MT_FinalComposeRow6(TaskFuncParams job);
void MP_MT_FinalComposeRow7(TaskFuncParams job);
// The same for the operators and composites that keep their geometry in row
// 2, 3, 4, 8, 9 or 10 (the levels operators and the tone and style composites that
// merge a finished effect image).
void MP_MT_FinalComposeRow2(TaskFuncParams job);
void MP_MT_FinalComposeRow3(TaskFuncParams job);
void MP_MT_FinalComposeRow4(TaskFuncParams job);
void MP_MT_FinalComposeRow8(TaskFuncParams job);
void MP_MT_FinalComposeRow9(TaskFuncParams job);
void MP_MT_FinalComposeRow10(TaskFuncParams job);

// Rows job.y0 .. job.y1 - 1: dest = mix of source and effect by the opacity
// of the MP_EffectArgs in job.args, in 14-bit fixed point: k =
// trunc(opacity * 16384), out = (k * effect + (16384 - k) * source) >> 14.
// dest may be source or effect.
void MP_MT_BlendOpacity(TaskFuncParams job);

// Argument record of the histogram worker: the frame's fields (sizex and
// source are read) and one histogram of 65,536 counters per job.
struct MP_HistogramArgs : MP_EffectArgs {
    uint32_t* histograms = nullptr;  // jobs x 65536 counters
    int histogramCount = 0;          // number of histograms the array holds
};
// Rows job.y0 .. job.y1 - 1: the job with index job.jobIndex zeroes its own
// histogram and counts every sample of its rows into it (three counts per
// pixel), so jobs never share counters. A job index outside the array counts
// nothing.
void MP_MT_CalcHistogram16(TaskFuncParams job);
// Starts one MP_MT_CalcHistogram16 job per row stripe (N = the thread count,
// at most histogramCount) with its job index set, waits, and adds every job's
// histogram into `total` (65,536 counters). Returns the number of jobs.
int MP_RunHistogram16Pass(MP_HistogramArgs& args, MP_Params* params, int height, uint32_t* total);

// The whole compose pass of an operator that first finishes its effect image
// and only then applies the layer step: dest = the final layer step of
// `source` (o) and `effect` (e) with the layer settings `layer` and the
// geometry of `geometryRow` (already prepared), over all rows in the core's
// row blocks, with an argument record of its own.
void MP_ComposeEffect(MP_Params* params, int width, int height, MP_LayerSettings layer, int geometryRow,
                      const uint16_t* source, const uint16_t* effect, uint16_t* dest);
