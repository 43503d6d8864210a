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

// The whole compose pass of an operator that first finishes its effect image
// and only then applies the layer step: dest = the final layer step of
// `source` (o) and `effect` (e) with the layer settings `layer` and the
// geometry of `geometryRow` (already prepared), over all rows in the core's
// row blocks, with an argument record of its own.
void MP_ComposeEffect(MP_Params* params, int width, int height, MP_LayerSettings layer, int geometryRow,
                      const uint16_t* source, const uint16_t* effect, uint16_t* dest);
