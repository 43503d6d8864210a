// CPU dispatcher: runs one operator, chosen by its exact kernel name, on the
// CPU; and the operator frame that every CPU operator entry shares (progress
// context, main pass in blocks of rows, fast/full worker choice, the final
// layer step of the full worker, the result copy).
//
// Passes of an entry: table pass = MP_MT_RunRowBandsAll(worker, tmpl, 65536),
// stripe pass = MP_MT_RunRowBands(worker, tmpl, height) (core/mp_taskpool.h),
// offset pass = MP_MT_RunOffsetPass (core/optables.h), main pass =
// MP_RunBlockPass below.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/mp_timing.h"  // MP_Float3
#include "core/mp_types.h"

struct MP_Params;

// Progress context of the running operator: set by MP_calcPixelOnCPU from its
// last three arguments, read by the entries when they report progress. A
// composite operator that calls entries directly reports into the range of
// the dispatcher call that is running.
extern int MP_ProgressStep;
extern float MP_ProgressStart;
extern float MP_ProgressRange;

// Runs the operator named exactly kernelName ("MP_calcPixel" + operator
// name). Stores the progress context first; returns MP_ZEROPOINTER for a null
// source or destination, the entry's status otherwise, and MP_SUCCESS with
// nothing written for a name that is not in the operator table (empty,
// truncated, 256 characters or more) or whose operator has no CPU entry in
// this program; such names are logged.
int MP_calcPixelOnCPU(const char* kernelName, unsigned int width, unsigned int height, uint16_t* source,
                      uint16_t* destination, int bytesPerPixelIn, int bytesPerPixelOut, MP_Params* params,
                      int progressStep, float progressStart, float progressRange);

// Single-precision 1/65535: a 16-bit sample v stands for v * MP_SAMPLE_TO_FLOAT.
constexpr float MP_SAMPLE_TO_FLOAT = 1.0f / 65535.0f;

// Table pass: indices 0..65536 in N jobs, job i ending at
// min(trunc(i * 65536 / N), 65536); every job is started; then waits.
void MP_MT_RunTablePass(MP_TaskFunc worker, TaskFuncParams tmpl);
// Stripe pass: rows 0..height in N jobs, job i ending at
// min(trunc(i * height / N), height); empty jobs are not started; then waits.
void MP_MT_RunStripePass(MP_TaskFunc worker, TaskFuncParams tmpl, int height);

// Layer settings of layer row L: blend type trunc(p[L][0]), opacity
// p[L][1] * 0.01 (single precision, so 100 gives exactly 1).
struct MP_LayerSettings {
    int blendtype = 0;
    float opacity = 1.0f;
};
MP_LayerSettings MP_GetLayerSettings(const MP_Params* params, int layerRow);

// True when the full worker must run: a blend type above 0, an opacity below
// 1, or geometry_needed set (read after the geometry preparation).
bool MP_UseFullWorker(const MP_Params* params, int layerRow);

// Final layer step of the full worker for one pixel: o is the source pixel
// and e the operator's result (float RGB); m is the geometry opacity (1
// without geometry). Blend, opacity mix and clamp, then the mask mix; writes
// trunc(out * 65535) per channel, the product formed as out /
// MP_SAMPLE_TO_FLOAT so that a source read as v * MP_SAMPLE_TO_FLOAT and
// left unchanged comes back as v. With m <= 0 the source is written by the
// same rule (e is not used).
void MP_FinalLayerStep(MP_Float3 o, MP_Float3 e, float m, int blendtype, float opacity, uint16_t* out);
// Output of a fast worker whose result is already capped at 1 (no blend,
// opacity or geometry): trunc(max(r, 0) * 65535) per channel (formed as
// MP_FinalLayerStep does).
void MP_FastResultStep(MP_Float3 r, uint16_t* out);

// Main pass in blocks of rows: B = max(1, trunc(height / (N * 64))) blocks of
// N jobs of about 64 rows; the worker gets columns 0..width and its rows in
// job.y0..job.y1 (the template's other fields pass through). Waits after each
// block and reports progress after the blocks whose index is a multiple of
// reportEvery (1 = every block, 4, 8; 0 = never). Every row is processed
// exactly once. A pass with its own block count passes it as `blocks` (> 0);
// the jobs are cut by the same rule. Returns B.
int MP_RunBlockPass(MP_TaskFunc worker, TaskFuncParams tmpl, int width, int height, int reportEvery,
                    int blocks = 0);
// Number of blocks of the main pass for N jobs per block.
int MP_BlockCount(int height, int jobs);
// End row of job k (1..N) of block b (0..B-1); the last job of the last block
// ends at height.
int MP_BlockJobEnd(int k, int b, int jobs, int blocks, int height);

// Reports progress of the running operator: the fraction done (0..1) scaled
// into the dispatcher's progress range.
void MP_ReportFrameProgress(int rowsDone, int height);

// Copies the workers' result buffer into the destination unless the run was
// aborted: after an abort the result holds rows of no pass or of an older
// run, so the destination keeps its content. The copy runs in row bands on
// all cores. Returns true when it copied everything (an abort set while the
// bands start stops the bands not yet started).
bool MP_CopyFrameResult(uint16_t* destination, const void* result, size_t bytes);

// The buffer a whole-frame pass whose pixels read the source elsewhere
// writes its result into: the destination itself when the two images do not
// overlap (MP_CopyFrameResult of it then copies nothing), else the core's
// scratch image of `bytes` bytes, null when that cannot be had. Writing
// straight into a separate destination saves a pass over the whole frame;
// an aborted run then leaves part-written rows there, which the pipeline
// discards with the aborted result.
uint16_t* MP_FrameResultTarget(const void* source, uint16_t* destination, size_t bytes);
