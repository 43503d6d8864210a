// Geometry masks: up to 32 soft shapes stored in one row of the parameter
// table limit an operator to parts of the image. Additive shapes select,
// subtractive shapes cut out; per pixel they give an opacity 0..1.
//
// Shape i of row G occupies p[G][8i .. 8i+7]: direction (0 off, 1 additive,
// 2 subtractive), half-width, half-height, softness, shape, opacity, centre x,
// centre y (sizes and centres as fractions of the image). The preparation
// rewrites the row in place into scales, exponents and pixel centres and
// tabulates everything the per-pixel opacity needs in process-wide tables,
// so one operator run at a time.
#pragma once

#include "core/mp_timing.h"  // MP_Float3

struct MP_Params;

// Grows the shared tables to an image of width x height (tables only grow).
// Returns MP_SUCCESS or MP_OUTOFMEMORY (then every table is released).
int MP_AllocGeometryTables(int width, int height);

// Releases every table and sets every capacity to 0. Core start and exit.
void MP_FreeGeometryTables();

// Prepares geometry row `row` of *params for an image of width x height:
// rewrites the row, fills geometry_addidx/addam, geometry_subidx/subam and
// geometry_needed, and builds the tables on all cores. Preparing the same
// block twice transforms the row twice: pass a block whose row holds the
// shapes as stored. Returns MP_SUCCESS, MP_ZEROPOINTER (no block),
// MP_RESULT_INVALID (row outside the table or negative size) or
// MP_OUTOFMEMORY; on any failure geometry_needed is 0.
int MP_calcGeometryPrepare(int width, int height, int row, MP_Params* params);

// Opacity 0..1 of pixel (x, y) from the prepared tables. Call only when
// geometry_needed is non-zero, after MP_calcGeometryPrepare with the same
// size; reads only geometry_addam of *params. Safe to call concurrently.
float MP_calcGeometryMethodOpacity(int x, int y, int width, int height, int row, const MP_Params* params);

// The shape type a row's type float stands for: rounded half away from zero,
// 1 is additive, 2 subtractive, anything else (NaN included) unused. The
// preparation, the kernel and the geometry painter read types this one way.
inline int MP_GeometryShapeType(float type) {
    if (!(type >= 0.5f && type < 2.5f)) return 0;  // also NaN
    return type < 1.5f ? 1 : 2;
}

// (1 - t) * base + t * effect per channel, unclamped.
MP_Float3 MP_calcGeometryMethodBlend(MP_Float3 base, MP_Float3 effect, float t);
