// The gradation curve shared by the operators: a natural cubic spline through
// six points whose outer knots are fixed at -0.01 and 1.01 (the stored x1 and
// x6 are ignored), evaluated directly, as kernel coefficients, or tabulated
// at 65,536 points.
#pragma once

#include "core/mp_types.h"

struct MP_Params;

// The spline at x. When all six y values are equal, y1 is returned as it is
// (not clamped); otherwise the value is clamped to 0..1 when clamp != 0.
float MP_cubicSpline(float x, float x1, float x2, float x3, float x4, float x5, float x6, float y1, float y2,
                     float y3, float y4, float y5, float y6, int clamp);

// Writes xp, a, b, c, d of the block in the layout the kernels read
// (index 0 unused; interval k uses index k).
void MP_calcSplineCoefficients(float x1, float x2, float x3, float x4, float x5, float x6, float y1, float y2,
                               float y3, float y4, float y5, float y6, MP_Params* params);

// Host twin of the kernel evaluation through the coefficients (clamped to 0..1).
float MP_cubicSplineFromCoefficients(float x, const MP_Params* params);

// table[i] = spline at i / 65535, clamped to 0..1, for first <= i < end.
void MP_cubicSplineTable(int first, int end, float* table, float x1, float x2, float x3, float x4, float x5,
                         float x6, float y1, float y2, float y3, float y4, float y5, float y6);

// Table-pass worker: fills MP_GradationTable[job.y0 .. job.y1) from spline
// row 2 of job.params.
void MP_MT_CalcGradationTable2b(TaskFuncParams job);

// Runs the table pass with MP_MT_CalcGradationTable2b on all cores and waits.
void MP_MT_CalcGradationTable2bPass(MP_Params* params);
