// Band and table workers of the style family's operators. Each reads the
// kf::style::StyleArgs at job.args and the block at job.params; the entries
// start them through the operator frame.
#pragma once

#include "core/mp_types.h"

// Gradation curves.
void MP_MT_CalcLuminanceGainTable(TaskFuncParams job);
void MP_MT_ApplyLuminanceGainTable(TaskFuncParams job);
void MP_MT_ApplyLuminanceGainTableFull(TaskFuncParams job);
void MP_MT_ApplyAdjustLuminanceFast(TaskFuncParams job);
void MP_MT_ApplyAdjustLuminanceFull(TaskFuncParams job);
// Colour gradation and posterize.
void MP_MT_CalcColorGainTables(TaskFuncParams job);
void MP_MT_ApplyColorGainTables(TaskFuncParams job);
void MP_MT_ApplyColorGainTablesFull(TaskFuncParams job);
void MP_MT_ApplyPosterizeTable(TaskFuncParams job);
void MP_MT_ApplyPosterizeTableFull(TaskFuncParams job);
// Colour palette and spectrum.
void MP_MT_ApplyColorPalette(TaskFuncParams job);
void MP_MT_ComposeColorPalette(TaskFuncParams job);
void MP_MT_ApplyColorSpectrum(TaskFuncParams job);
void MP_MT_ComposeColorSpectrum(TaskFuncParams job);
// Fractal.
void MP_MT_RenderMandelbrot(TaskFuncParams job);
void MP_MT_ComposeMandelbrot(TaskFuncParams job);
// Adaptive sharpening.
void MP_MT_WriteGradientSharpen(TaskFuncParams job);
void MP_MT_ComposeGradientSharpen(TaskFuncParams job);
// Colour tones.
void MP_MT_ComposeNegative(TaskFuncParams job);
void MP_MT_InvertRows(TaskFuncParams job);
void MP_MT_CalcSepiaCurveTable(TaskFuncParams job);
void MP_MT_ComposeSepia(TaskFuncParams job);
void MP_MT_TintSepiaFixed(TaskFuncParams job);
void MP_MT_ComposeGammaColor(TaskFuncParams job);
void MP_MT_ApplyGammaTables(TaskFuncParams job);
void MP_MT_ComposeSigmoidColor(TaskFuncParams job);
void MP_MT_ApplySigmoidColor(TaskFuncParams job);
void MP_MT_ComposeColorBalance(TaskFuncParams job);
void MP_MT_ApplyColorBalanceTables(TaskFuncParams job);
void MP_MT_ComposeColorExchange(TaskFuncParams job);
void MP_MT_ExchangeChannels(TaskFuncParams job);
// Pixel shuffling.
void MP_MT_CalcVividnessMap(TaskFuncParams job);
void MP_MT_PointilizeStep(TaskFuncParams job);
void MP_MT_DissolveStep(TaskFuncParams job);
