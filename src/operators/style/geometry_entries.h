// Entries and workers of the geometric style operators: distortions, frames
// and perspective, mirrors, swirl and magnet, zoom-burst streaks, motion
// blurs and the kaleidoscope. Each builds its result in the core's scratch
// image (the kaleidoscope in two blocks of its own), so source and
// destination may be one buffer; each must be given the whole image.
#pragma once

#include "core/mp_types.h"
#include "runtime/operator_entries.h"

KF_OPERATOR_ENTRY(MP_calcPixelWaveDistort);
KF_OPERATOR_ENTRY(MP_calcPixelAirbag);
KF_OPERATOR_ENTRY(MP_calcPixelRotate);
KF_OPERATOR_ENTRY(MP_calcPixelChromaticZoom);
KF_OPERATOR_ENTRY(MP_calcPixelAddFrame);
KF_OPERATOR_ENTRY(MP_calcPixelTrapez);
KF_OPERATOR_ENTRY(MP_calcPixelPerspective);
KF_OPERATOR_ENTRY(MP_calcPixelHorizon);
KF_OPERATOR_ENTRY(MP_calcPixelHorMirror);
KF_OPERATOR_ENTRY(MP_calcPixelVerMirror);
KF_OPERATOR_ENTRY(MP_calcPixelTwirl);
KF_OPERATOR_ENTRY(MP_calcPixelMagnet);
KF_OPERATOR_ENTRY(MP_calcPixelWarp);
KF_OPERATOR_ENTRY(MP_calcPixelDirBlur);
KF_OPERATOR_ENTRY(MP_calcPixelDirSharpen);
KF_OPERATOR_ENTRY(MP_calcPixelRadialBlur);
KF_OPERATOR_ENTRY(MP_calcPixelKaleidoskop);

// Table workers.
void MP_MT_CalcWaveTables(TaskFuncParams job);
void MP_MT_CalcAirbagTable(TaskFuncParams job);
void MP_MT_CalcCurveTable2(TaskFuncParams job);
void MP_MT_CalcDirSharpenTables(TaskFuncParams job);
// Band workers, full / fast.
void MP_MT_ComposeWaveDistort(TaskFuncParams job);
void MP_MT_WarpWaves(TaskFuncParams job);
void MP_MT_ComposeAirbag(TaskFuncParams job);
void MP_MT_WarpAirbag(TaskFuncParams job);
void MP_MT_ComposeRotate(TaskFuncParams job);
void MP_MT_WarpRotate(TaskFuncParams job);
void MP_MT_ComposeChromaticZoom(TaskFuncParams job);
void MP_MT_WarpChromaticZoom(TaskFuncParams job);
void MP_MT_ComposeAddFrame(TaskFuncParams job);
void MP_MT_WarpAddFrame(TaskFuncParams job);
void MP_MT_ComposeTrapez(TaskFuncParams job);
void MP_MT_WarpTrapez(TaskFuncParams job);
void MP_MT_ComposePerspective(TaskFuncParams job);
void MP_MT_WarpPerspective(TaskFuncParams job);
void MP_MT_ComposeHorizon(TaskFuncParams job);
void MP_MT_WarpHorizon(TaskFuncParams job);
void MP_MT_ComposeHorMirror(TaskFuncParams job);
void MP_MT_WriteHorMirror(TaskFuncParams job);
void MP_MT_ComposeVerMirror(TaskFuncParams job);
void MP_MT_WriteVerMirror(TaskFuncParams job);
void MP_MT_ComposeTwirl(TaskFuncParams job);
void MP_MT_WriteTwirl(TaskFuncParams job);
void MP_MT_ComposeMagnet(TaskFuncParams job);
void MP_MT_WriteMagnet(TaskFuncParams job);
void MP_MT_ComposeWarp(TaskFuncParams job);
void MP_MT_WriteWarp(TaskFuncParams job);
void MP_MT_ComposeDirBlur(TaskFuncParams job);
void MP_MT_ComposeDirSharpen(TaskFuncParams job);
void MP_MT_ComposeRadialBlur(TaskFuncParams job);
void MP_MT_KaleidoskopMirrorPass(TaskFuncParams job);

namespace kf::operators::style {
// Registers the geometric operators' facts (part of the family's
// registration).
void registerGeometry();
}  // namespace kf::operators::style
