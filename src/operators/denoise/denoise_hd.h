// Patch-based, edge-preserving noise reduction (non-local means).
//
// For every pixel the small patch around it is compared with the patches
// around every pixel of a diamond-shaped search window. Each candidate gets a
// weight that falls with the patch difference, the pixel's colour becomes the
// weighted mean colour of the candidates, and that mean is mixed with the
// input colour by a gradation curve of the pixel's own luminance.
//
// The luminance family (DeNoiseLumHD, DeNoiseLumUHD, DeNoiseLumIterHD and the
// masked variant) judges similarity on luminance only and averages the full
// colour; DeNoiseHD judges and averages each channel on its own.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/mp_types.h"
#include "operators/denoise/denoise_entries.h"

struct MP_Params;

// Largest radii the pixel workers accept; larger values are clamped.
constexpr int MP_DENOISE_LUM_MAX_PATCH = 5;
constexpr int MP_DENOISE_LUM_MAX_SEARCH = 40;
constexpr int MP_DENOISE_HD_MAX_RADIUS = 20;

// Quality level of the HD operators: trunc(quality * 9 + 0.1), clamped to
// 0..9 (preset files can hold any value, and the level indexes 10-entry
// tables). NaN gives 0.
int MP_DeNoiseQualityLevel(float quality);

// Noise width h = 0.000001 + factor * s^2 * psf * (1 - (1 - psf)^0.5).
// factor is 0.09 for the luminance family and 0.27 for the colour variant.
float MP_DeNoiseNoiseWidth(float strength, float previewScale, float factor);

// Argument block of the HD denoise workers (one run at a time).
//
// The float copy of the image is planar: `planeL` (luminance, luminance
// family only), `planeR`, `planeG`, `planeB`, width * height floats each,
// every sample the 16-bit value times 1/65535. Planar storage lets the pixel
// workers run their patch sums over contiguous rows.
struct MP_DeNoiseHDArgs {
    int width = 0;
    int height = 0;
    const uint16_t* source = nullptr;  // interleaved RGB16 input
    uint16_t* dest = nullptr;          // interleaved RGB16 output (may be the source)
    float* planeL = nullptr;
    float* planeR = nullptr;
    float* planeG = nullptr;
    float* planeB = nullptr;
    float h = 0.000001f;    // noise width
    float a = 1.0f;         // patch width
    int K = 1;              // patch radius
    int L = 1;              // search radius
    int layerType = 0;      // blend type, 0 = none
    float opacity = 1.0f;   // layer opacity 0..1
    int gradationRow = 2;   // spline row of the gradation
    int geometryRow = 4;    // geometry row
    // Tile counter of a pass whose jobs claim tiles as they go (null: each
    // job takes every job.extra-th tile from job.jobIndex).
    std::atomic<int>* nextTile = nullptr;
};

// The family's argument block, filled by the entries before each pass.
extern MP_DeNoiseHDArgs MP_DeNoiseHDArguments;

// Table-pass worker over indices [job.y0, job.y1) of 0..65536:
// MP_CurveTable[i] = the candidate weight exp(-(D / h)^2) at the patch
// distance D = i / 65535 * 5 h (0 for the last entry, which stands for every
// larger distance) and MP_GradationTable[i] = the spline of row
// `gradationRow`, both from the MP_DeNoiseHDArgs in job.args. The pixel
// workers index the weight table with the nearest step of D / (5 h).
void MP_MT_CalcDeNoiseTables(TaskFuncParams job);
// The same tables with the gradation always taken from row 2.
void MP_MT_CalcGaussGradationTable(TaskFuncParams job);

// Stripe-pass worker: planar R, G, B and luminance (lumr, lumg, lumb of
// job.params) for rows [job.y0, job.y1).
void MP_MT_CalcFloatRGBL(TaskFuncParams job);
// Stripe-pass worker: planar R, G, B for rows [job.y0, job.y1).
void MP_MT_ConvertRGB16ToFloat(TaskFuncParams job);

// Luminance pixel workers. The job covers columns [job.x0, job.x1) and rows
// [job.y0, job.y1); the area is cut into tiles of up to 32 rows by 128
// columns and the job takes tiles job.jobIndex, job.jobIndex + job.extra,
// job.jobIndex + 2 * job.extra, ... (job.extra is the column-block's job
// count, at least 1), so that the jobs of a block share border and interior
// tiles evenly. "Fast" workers leave out layer blend, opacity and geometry.
void MP_MT_DeNoiseLumHDPixelsK1(TaskFuncParams job);
void MP_MT_DeNoiseLumHDPixelsK2(TaskFuncParams job);
void MP_MT_DeNoiseLumHDPixelsK1Fast(TaskFuncParams job);
void MP_MT_DeNoiseLumHDPixelsK2Fast(TaskFuncParams job);

// Colour pixel workers over columns [job.x0, job.x1) and rows [job.y0, job.y1).
void MP_MT_DeNoiseHDPixels(TaskFuncParams job);
void MP_MT_DeNoiseHDPixelsFast(TaskFuncParams job);

// Runs one luminance denoise pass with the settings of `args` (planes,
// K, L, rows) from `source` into `dest`: tables, float plane, pixel pass in
// `blocksPerWidthUnit` column blocks per 64 * N columns. The float plane must
// hold width * height * 16 bytes. Used by the entries of this family and by
// the masked variant. Returns MP_SUCCESS.
int MP_DeNoiseLumHDPass(unsigned int width, unsigned int height, const uint16_t* source, uint16_t* dest,
                        float* floatPlane, MP_Params* params, int K, int L, float strength, int gradationRow,
                        int layerRow, int geometryRow, int blocksPerWidthUnit);

// Operator entries (frame of the CPU dispatcher): 0, or -1 when the float
// plane cannot be had (destination untouched).
