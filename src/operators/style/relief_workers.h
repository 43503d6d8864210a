// Band workers of the relief-lighting operators and the polygon mosaic.
// Each reads the kf::style::ReliefArgs (or the mosaic's record) at job.args;
// the plane round runs MP_MT_CalcFloatLuminance and the power curve
// MP_MT_CalcBoostedPowerTable.
#pragma once

#include "core/mp_types.h"

void MP_MT_ShadeWaxPaintFast(TaskFuncParams job);
void MP_MT_ShadeWaxPaintFull(TaskFuncParams job);
void MP_MT_ShadeLightTunerFast(TaskFuncParams job);
void MP_MT_ShadeLightTunerFull(TaskFuncParams job);
void MP_MT_ShadePlasticsFast(TaskFuncParams job);
void MP_MT_ShadePlasticsFull(TaskFuncParams job);
void MP_MT_ShadeAddReflectorFast(TaskFuncParams job);
void MP_MT_ShadeAddReflectorFull(TaskFuncParams job);
void MP_MT_CalcReliefGrey(TaskFuncParams job);
void MP_MT_ConvertReliefGrey(TaskFuncParams job);
void MP_MT_ShadeSoftReliefFast(TaskFuncParams job);
void MP_MT_ShadeSoftReliefFull(TaskFuncParams job);
void MP_MT_PolygonizeFillRegions(TaskFuncParams job);
void MP_MT_PolygonizeRestoreLuminance(TaskFuncParams job);
void MP_MT_PolygonizeDrawEdges(TaskFuncParams job);
