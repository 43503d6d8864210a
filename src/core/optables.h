// Per-run lookup tables of the CPU operators, the kernel-width table of the
// superquadric kernel, the 16-bit luminance plane and the optional
// colour-proportion pre-pass.
#pragma once

#include <cstdint>

#include "core/mp_init.h"  // MP_CurveTable, MP_ExpTable
#include "core/mp_types.h"

struct MP_Params;

// Shared tables, rewritten by the operator that needs them before its
// workers read them.
extern float MP_GradationTable[65536];
// The third of the per-run curve tables beside MP_CurveTable and
// MP_GradationTable (per-channel curves fill all three).
extern float MP_ThirdCurveTable[65536];
extern float MP_PowerCurveTable[65536];
extern float MP_PowerTable[65536];
// Integer curve of the running operator (a shaping curve in 16-bit units,
// for operators that index it with a texel value).
extern int32_t MP_CurveTableFixed[65536];
extern int16_t MP_SignedPowerTable[65536];
// Signed-difference tables of the edge-preserving operators (variance
// denoise and the neighbourhood-walk operators): a luminance difference
// d = -65535 .. 65535 is read at index d + MP_SIGNED_TABLE_OFFSET, so no
// absolute value is formed. Entries d and -d hold the same value. The
// operator that runs refills both before its workers read them.
constexpr int MP_SIGNED_TABLE_SIZE = 131072;
constexpr int MP_SIGNED_TABLE_OFFSET = 65535;
// Range weight 1 / (|d| / 65535 + c) of the running operator.
extern float MP_SignedDivisorTable[MP_SIGNED_TABLE_SIZE];
// (|d| / 65535)^e of the running operator.
extern float MP_SignedCurveTable[MP_SIGNED_TABLE_SIZE];
// Entry of difference 0: the result is indexed with the signed difference.
inline float* MP_SignedTableCentre(float* table) { return table + MP_SIGNED_TABLE_OFFSET; }
// Stores v for the differences d and -d (0 <= d <= 65535).
inline void MP_SetSignedEntry(float* table, int d, float v) {
    table[MP_SIGNED_TABLE_OFFSET + d] = v;
    table[MP_SIGNED_TABLE_OFFSET - d] = v;
}
// Row dy + 500, column dx + 500, for -500 <= dx, dy <= 500.
extern float MP_KernelWeightTable[1001 * 1001];
constexpr int MP_KERNEL_WEIGHT_STRIDE = 1001;

// Fills lx and lx_max for radius r (all zero and lx_max 501 above 500).
void MP_calcKernelWidthTable(int radius, MP_Params* params);

// loopstep + kernelsize / trunc(cpu_loopstep_mulitplier).
int MP_calcLoopstep(int loopstep, int kernelsize, MP_Params* params);

// 1 - (i/65535)^a * b; rebuilt only when (a, b) change, skipped for b < 0.001.
void MP_MT_CalcPowerCurveTable(float a, float b);
// (i/65535)^p with p = (x * 0.999 + 1) + 0.001; rebuilt only when x changes.
void MP_MT_CalcPowerTable(float x);
// Signed power curve of (i - 32768) / 32768 with g = 2x; always rebuilt.
void MP_MT_CalcSignedPowerTable(float x);
// Forgets the cached inputs of the two rebuilt-on-change tables.
void MP_ResetPowerTableCaches();

// Argument block of the kernel weight worker.
struct MP_KernelWeightArgs {
    int radius = 0;
    float scale = 0.0f;
    int lxMax = 0;  // widest half-width the reader uses (lx_max); columns are filled up to it
};
// Offset-pass worker: rows dy = job.y0 .. job.y1 (both included) of
// MP_KernelWeightTable, from the MP_KernelWeightArgs in job.args.
void MP_MT_CalcKernelWeightTable(TaskFuncParams job);
// Runs the offset pass over -r..r (r clamped to 1..500) and waits. lxMax is
// the reader's widest half-width (lx_max) or 0.
void MP_MT_RunKernelWeightTable(int radius, float scale, int lxMax);

// Argument block of the luminance-plane worker.
struct MP_LuminancePlaneArgs {
    int width = 0;
    const uint16_t* source = nullptr;  // interleaved RGB16
    uint16_t* plane = nullptr;         // one value per pixel
    // Per-pixel weights (interleaved RGB16, 15-bit fixed point) that replace
    // lumr, lumg, lumb; null for the block's weights.
    const uint16_t* base = nullptr;
};
// Stripe-pass worker: plane = (wr*R + wg*G + wb*B) >> 14 with the 14-bit
// weights of job.params (lumr, lumg, lumb) for rows job.y0 .. job.y1; with a
// base image, plane = (bR*R + bG*G + bB*B) >> 15 with the base pixel's own
// weights (capped at 65535).
void MP_MT_CalcLuminancePlane(TaskFuncParams job);
// Runs the stripe pass of MP_MT_CalcLuminancePlane and waits. A base image is
// read only while the core's pre-pass flags are set (1 or above): it then
// holds the colour proportions that the pre-pass filled.
void MP_MT_RunLuminancePlane(int width, int height, const uint16_t* source, uint16_t* plane, MP_Params* params,
                             const uint16_t* base = nullptr);
// 14-bit fixed-point luminance weights of a block: trunc(lum * 16384).
void MP_LuminanceWeights14(const MP_Params* params, int32_t* wr, int32_t* wg, int32_t* wb);
// One row of the block's luminance: out[x] = (wr*R + wg*G + wb*B) >> 14 of
// the n pixels of `rgb`, held to 0..65535 (the plane worker's rule for any
// weights, negative or summing above 1).
void MP_LuminanceRow14(const uint16_t* rgb, uint16_t* out, int n, int32_t wr, int32_t wg, int32_t wb);

// Fills the colour-proportion copy from the source by the pre-pass flags and
// blurs it in place. Returns the blur's status (0, or -1 when out of memory).
int MP_calcBlurredBase(float x, const uint16_t* source, uint16_t* copy, int width, int height,
                       int bytesPerPixelIn, int bytesPerPixelOut);

// Offset pass of the operator frame: offsets -r..r split into N jobs, job i
// ending at min(-r + trunc(i * (2r + 1) / N), r); neighbouring jobs share
// their boundary offset (job.y1 is inclusive). Table and stripe passes are
// MP_MT_RunRowBandsAll(worker, tmpl, 65536) and MP_MT_RunRowBands.
void MP_MT_RunOffsetPass(MP_TaskFunc worker, TaskFuncParams tmpl, int radius);
