/*
 * Fills the process-wide lookup tables and the luminance and colour-proportion planes in parallel
 * jobs, and computes kernel half-widths on the calling thread. A runner keeps its argument block
 * on its own stack, points a job template at it and hands a worker to a band or offset pass, so
 * the pass has to finish before the runner returns. Each job writes the range between its y0 and
 * y1. The tables and remembered inputs are plain globals without a lock, so two builds of one
 * table, or a build and its readers, must not overlap.
 */
#include "core/optables.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/blur.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/simd_dispatch.h"

float MP_GradationTable[65536];
float MP_ThirdCurveTable[65536];
float MP_PowerCurveTable[65536];
float MP_PowerTable[65536];
int32_t MP_CurveTableFixed[65536];
int16_t MP_SignedPowerTable[65536];
float MP_KernelWeightTable[1001 * 1001];
float MP_SignedDivisorTable[MP_SIGNED_TABLE_SIZE];
float MP_SignedCurveTable[MP_SIGNED_TABLE_SIZE];

namespace {

constexpr float kInv65535Optables = 1.0f / 65535.0f;

// Inputs of the last build of the two tables that are rebuilt only on change,
// so a live preview rerunning unchanged settings skips the passes.
float g_powerCurveA = -1.0f;
// Starts at -1, like its neighbours, so that the first request with other inputs does not match
// and builds the table.
float g_powerCurveB = -1.0f;
float g_powerX = -1.0f;

// Argument block of the table workers of this unit, on the stack of the
// pass that runs them.
struct TableArgs {
    // a and b serve the power curve, p the power table and g the signed table; a runner sets the
    // ones its worker reads and leaves the rest at 0.
    float a = 0.0f;
    float b = 0.0f;
    float p = 0.0f;
    float g = 0.0f;
};

void runTablePass(MP_TaskFunc worker, const TableArgs& args) {
    TaskFuncParams tmpl;
    // The job record carries a non-const pointer; the table workers cast it back to const and only
    // read it.
    tmpl.args = const_cast<TableArgs*>(&args);
    MP_MT_RunRowBandsAll(worker, tmpl, 65536);
}

void powerCurveWorker(TaskFuncParams job) {
    const auto* a = static_cast<const TableArgs*>(job.args);
    // With a = 2 and b = 0.5 the curve falls from 1 at entry 0 to about 0.5 at entry 65535.
    for (int i = job.y0; i < job.y1; ++i)
        MP_PowerCurveTable[i] = 1.0f - std::pow(float(i) * kInv65535Optables, a->a) * a->b;
}

void powerWorker(TaskFuncParams job) {
    const auto* a = static_cast<const TableArgs*>(job.args);
    for (int i = job.y0; i < job.y1; ++i) MP_PowerTable[i] = std::pow(float(i) * kInv65535Optables, a->p);
}

void signedPowerWorker(TaskFuncParams job) {
    const auto* a = static_cast<const TableArgs*>(job.args);
    const float g = a->g;
    const float inv = 1.0f / 32768.0f;
    for (int i = job.y0; i < job.y1; ++i) {
        const float t = float(i - 32768) * inv;
        float v;
        // Below a gain of 1 the exponent g / 2 + 0.5 bends the line: g = 0.5 gives exponent 0.75,
        // and entry 0 (t = -1) stores -16383. At g = 1 the exponent would be 1, so the two
        // branches meet without a jump.
        if (g < 1.0f) {
            // The sign is split off because pow of a negative base with a fractional exponent is
            // NaN.
            const float sign = t > 0.0f ? 1.0f : (t < 0.0f ? -1.0f : 0.0f);
            v = sign * std::pow(std::fabs(t), g * 0.5f + 0.5f) * g * 32767.0f;
        } else {
            // From a gain of 1 on the line is straight and clips: g = 2 saturates from |t| = 0.5.
            v = std::clamp(t * g, -1.0f, 1.0f) * 32767.0f;
        }
        MP_SignedPowerTable[i] = int16_t(std::clamp(v, -32767.0f, 32767.0f));
    }
}

// Pre-pass: colour proportions of each pixel raised to the power k.
struct PrePassArgs {
    const uint16_t* source = nullptr;
    uint16_t* copy = nullptr;
    int width = 0;
    // Counted in 16-bit values, not bytes; the copy is packed with 3 values per pixel.
    int sourceStride = 3;
    int power = 1;
};

void prePassWorker(TaskFuncParams job) {
    const auto* a = static_cast<const PrePassArgs*>(job.args);
    for (int y = job.y0; y < job.y1; ++y) {
        const uint16_t* in = a->source + size_t(y) * size_t(a->width) * size_t(a->sourceStride);
        uint16_t* out = a->copy + size_t(y) * size_t(a->width) * 3;
        for (int x = 0; x < a->width; ++x, in += a->sourceStride, out += 3) {
            float v[3];
            for (int c = 0; c < 3; ++c) {
                // The offset keeps the sum below above 0, so a black pixel does not divide by 0
                // but gets equal shares of 10922.
                const float s = float(in[c]) * kInv65535Optables + 0.001f;
                float p = s;
                for (int k = 1; k < a->power; ++k) p *= s;
                v[c] = p;
            }
            // Scales the three shares to a sum of about 32767, which the luminance worker undoes
            // with its shift by 15. With power 2, values of 0.5, 0.25 and 0.25 become 21844, 5461
            // and 5461.
            const float ratio = 32767.0f / (v[0] + v[1] + v[2]);
            for (int c = 0; c < 3; ++c) out[c] = uint16_t(int(v[c] * ratio));
        }
    }
}

}  // namespace

// Half-width of row k is radius * (1 - (k / radius)^(2/e))^(e/2), truncated and then made odd. For
// e = 1 and radius 4, rows 0 to 4 get 5, 3, 3, 3 and 1, so lx_max can exceed the radius by 1.
void MP_calcKernelWidthTable(int radius, MP_Params* params) {
    if (!params) return;
    std::fill(std::begin(params->lx), std::end(params->lx), int16_t(0));
    // Has to come before the loop, which would otherwise write outside lx.
    if (radius > MP_MAX_KERNEL_HEIGHT) {
        params->lx_max = MP_MAX_KERNEL_HEIGHT + 1;
        return;
    }
    const float e = params->kernel_exponent;
    // Radius 0 divides by 1 instead of 0; its single row then gets half-width 1.
    const float R = float(std::max(radius, 1));
    const float invR = 1.0f / R;
    const float inner = 2.0f / e;
    const float outer = e / 2.0f;
    int widest = 0;
    for (int k = 0; k <= radius; ++k) {
        const float h = std::pow(1.0f - std::pow(float(k) * invR, inner), outer);
        const float w = h * float(radius);
        // Rounding can push k * invR just above 1, and pow then returns NaN; the self-comparison
        // turns that into 0 before the integer conversion.
        int l = (w == w) ? int(std::clamp(w, 0.0f, float(radius))) : 0;
        if ((l & 1) == 0) ++l;
        params->lx[MP_MAX_KERNEL_HEIGHT + k] = int16_t(l);
        params->lx[MP_MAX_KERNEL_HEIGHT - k] = int16_t(l);
        widest = std::max(widest, l);
    }
    params->lx_max = int16_t(widest);
}

// A null block counts as divisor 1, which adds the whole kernel size.
int MP_calcLoopstep(int loopstep, int kernelsize, MP_Params* params) {
    return MP_calcLoopstep(loopstep, kernelsize, params ? params->cpu_loopstep_mulitplier : 1.0f);
}

void MP_MT_CalcPowerCurveTable(float a, float b) {
    if (a == g_powerCurveA && b == g_powerCurveB) return;
    // Below this limit the entries of an earlier build stay in place although the new inputs are
    // recorded, so an operator with such a b must not read the table.
    if (b >= 0.001f) {
        TableArgs args;
        args.a = a;
        args.b = b;
        runTablePass(&powerCurveWorker, args);
    }
    g_powerCurveA = a;
    g_powerCurveB = b;
}

void MP_MT_CalcPowerTable(float x) {
    if (x == g_powerX) return;
    TableArgs args;
    // x = 0 gives an exponent of 1.001 and x = 1 gives 2.
    args.p = (x * 0.999f + 1.0f) + 0.001f;
    runTablePass(&powerWorker, args);
    g_powerX = x;
}

void MP_MT_CalcSignedPowerTable(float x) {
    TableArgs args;
    args.g = 2.0f * x;
    runTablePass(&signedPowerWorker, args);
}

// After this, inputs other than -1 no longer match the remembered ones.
void MP_ResetPowerTableCaches() {
    g_powerCurveA = -1.0f;
    g_powerCurveB = -1.0f;
    g_powerX = -1.0f;
}

void MP_MT_CalcKernelWeightTable(TaskFuncParams job) {
    const auto* a = static_cast<const MP_KernelWeightArgs*>(job.args);
    if (!a) return;
    // The table has 1001 x 1001 entries: radii from presets or a changed
    // kernel multiplier must never index past it.
    const int r = std::clamp(a->radius, 1, MP_MAX_KERNEL_HEIGHT);
    // Readers walk up to lx_max columns, which can be r + 1 because the
    // half-widths are made odd.
    const int cols = std::min(std::max(r, a->lxMax), MP_MAX_KERNEL_HEIGHT);
    const float s = a->scale;
    const int y0 = std::max(job.y0, -MP_MAX_KERNEL_HEIGHT);
    const int y1 = std::min(job.y1, MP_MAX_KERNEL_HEIGHT);
    for (int dy = y0; dy <= y1; ++dy) {
        // Points at column dx = 0 of the row, so negative dx are valid indices.
        float* row = MP_KernelWeightTable + size_t(dy + MP_MAX_KERNEL_HEIGHT) * MP_KERNEL_WEIGHT_STRIDE +
                     MP_MAX_KERNEL_HEIGHT;
        for (int dx = -cols; dx <= cols; ++dx) {
            const float v = float(dx * dx + dy * dy) * s;
            // The range is tested before the conversion, since a float too large for int has no
            // defined result. With scale 100, offset (3, 4) reads entry 2500, while (20, 20) gives
            // 80000 and reads the last entry.
            const int idx = v >= 65535.0f ? 65535 : (v > 0.0f ? int(v) : 0);
            row[dx] = MP_ExpTable[idx];
        }
    }
}

// For r = 5 and 4 threads the jobs are -5..-3, -3..0, 0..3 and 3..5. A worker has to treat y1 as
// included, or offset r is left out.
void MP_MT_RunOffsetPass(MP_TaskFunc worker, TaskFuncParams tmpl, int radius) {
    const int n = std::max(1, MP_UI_GetThreadCount());
    const int r = radius;
    int start = -r;
    for (int i = 1; i <= n; ++i) {
        const int end = std::min(-r + int(float(i) * float(2 * r + 1) / float(n)), r);
        // With more threads than offsets some ends do not advance; those jobs are dropped. Radius
        // 0 starts no job at all.
        if (end > start) {
            tmpl.y0 = start;
            tmpl.y1 = end;
            MP_MT_StartTask(worker, &tmpl);
            start = end;
        }
    }
    MP_MT_WaitAllTasks();
}

void MP_MT_RunKernelWeightTable(int radius, float scale, int lxMax) {
    // The lower limit of 1 matters because the offset pass starts no job for radius 0.
    const int r = std::clamp(radius, 1, MP_MAX_KERNEL_HEIGHT);
    MP_KernelWeightArgs args;
    args.radius = r;
    args.scale = scale;
    args.lxMax = lxMax;
    TaskFuncParams tmpl;
    tmpl.args = &args;
    MP_MT_RunOffsetPass(&MP_MT_CalcKernelWeightTable, tmpl, r);
}

// Needs a non-null block. Truncation can lose a little: 0.3, 0.59 and 0.11 give 4915, 9666 and
// 1802, a sum of 16383, so white becomes 65531.
void MP_LuminanceWeights14(const MP_Params* params, int32_t* wr, int32_t* wg, int32_t* wb) {
    *wr = int32_t(params->lumr * 16384.0f);
    *wg = int32_t(params->lumg * 16384.0f);
    *wb = int32_t(params->lumb * 16384.0f);
}

void MP_MT_CalcLuminancePlane(TaskFuncParams job) {
    const auto* a = static_cast<const MP_LuminancePlaneArgs*>(job.args);
    if (!a || !job.params) return;
    if (a->base) {
        for (int y = job.y0; y < job.y1; ++y) {
            const size_t row = size_t(y) * size_t(a->width);
            const uint16_t* in = a->source + row * 3;
            const uint16_t* b = a->base + row * 3;
            uint16_t* out = a->plane + row;
            for (int x = 0; x < a->width; ++x, in += 3, b += 3) {
                // 64-bit sum: weights that add up to more than 32768 must not wrap.
                const int64_t v = (int64_t(b[0]) * in[0] + int64_t(b[1]) * in[1] + int64_t(b[2]) * in[2]) >> 15;
                out[x] = uint16_t(std::min<int64_t>(v, 65535));
            }
        }
        return;
    }
    int32_t wr, wg, wb;
    MP_LuminanceWeights14(job.params, &wr, &wg, &wb);
    for (int y = job.y0; y < job.y1; ++y)
        MP_LuminanceRow14(a->source + size_t(y) * size_t(a->width) * 3, a->plane + size_t(y) * size_t(a->width),
                          a->width, wr, wg, wb);
}

namespace {

// Weights of 0 or more that sum to at most 65536 keep every sum below 2^32:
// the unsigned 32-bit loop gives the 64-bit result and widens to vector lanes.
KF_SIMD_CLONES void luminanceRowNarrow(const uint16_t* __restrict rgb, uint16_t* __restrict out, int n, uint32_t wr,
                                       uint32_t wg, uint32_t wb) {
    for (int x = 0; x < n; ++x) {
        // At the limit the sum is 65536 * 65535 = 4294901760, which still fits 32 bits; shifted it
        // is 262140, hence the cap in the next line.
        const uint32_t v = (wr * rgb[3 * x] + wg * rgb[3 * x + 1] + wb * rgb[3 * x + 2]) >> 14;
        out[x] = uint16_t(v < 65535u ? v : 65535u);
    }
}

}  // namespace

void MP_LuminanceRow14(const uint16_t* rgb, uint16_t* out, int n, int32_t wr, int32_t wg, int32_t wb) {
    // The weights are added in 64 bits so that the test itself cannot overflow.
    if (wr >= 0 && wg >= 0 && wb >= 0 && int64_t(wr) + wg + wb <= 65536) {
        luminanceRowNarrow(rgb, out, n, uint32_t(wr), uint32_t(wg), uint32_t(wb));
        return;
    }
    for (int x = 0; x < n; ++x, rgb += 3)
        // In 64 bits and capped: weights the user sets may sum above 1.
        out[x] = uint16_t(
            std::clamp<int64_t>((int64_t(wr) * rgb[0] + int64_t(wg) * rgb[1] + int64_t(wb) * rgb[2]) >> 14, 0, 65535));
}

void MP_MT_RunLuminancePlane(int width, int height, const uint16_t* source, uint16_t* plane, MP_Params* params,
                             const uint16_t* base) {
    // The worker does not check source or plane itself; on invalid input the plane stays as it
    // was.
    if (!source || !plane || !params || width <= 0 || height <= 0) return;
    MP_LuminancePlaneArgs args;
    args.width = width;
    args.source = source;
    args.plane = plane;
    args.base = (base && MP_UI_GetPrePassFlags() >= 1) ? base : nullptr;
    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &args;
    MP_MT_RunRowBands(&MP_MT_CalcLuminancePlane, tmpl, height);
}

int MP_calcBlurredBase(float x, const uint16_t* source, uint16_t* copy, int width, int height, int bytesPerPixelIn,
                       int bytesPerPixelOut) {
    if (!source || !copy) return MP_ZEROPOINTER;
    if (width <= 0 || height <= 0) return MP_RESULT_INVALID;
    const int flags = MP_UI_GetPrePassFlags();
    // Each normalisation pass reads the source and overwrites the whole copy,
    // so only the highest bit set decides the content. Without any such bit
    // the plain colour proportions are used, so the copy never holds
    // undefined weights.
    int power = 1;
    if (flags & 0x800) power = 4;
    else if (flags & 0x400) power = 3;
    else if (flags & 0x200) power = 2;
    PrePassArgs args;
    args.source = source;
    args.copy = copy;
    args.width = width;
    // Converts bytes to 16-bit values: 6 bytes give 3, 8 give 4, and smaller sizes are raised to
    // 3.
    args.sourceStride = std::max(3, bytesPerPixelIn / 2);
    args.power = power;
    TaskFuncParams tmpl;
    tmpl.args = &args;
    // Has to be complete before the blur, which reads and writes the same copy.
    MP_MT_RunRowBands(&prePassWorker, tmpl, height);

    const int passes = (flags & 0x80) ? 4 : (flags & 0x40) ? 3 : (flags & 0x20) ? 2 : 1;
    const float factor = (flags & 0x2000) ? 0.1f : (flags & 0x1000) ? 0.05f : 0.2f;
    const float scaled = float(std::min(width, height)) * (factor * x);
    // 2147483520 is the largest float below 2^31; from there on the radius is capped, and negative
    // or NaN sizes become 0.
    const int fromSize = scaled >= 2147483520.0f ? 2147483647 : (scaled > 0.0f ? int(scaled) : 0);
    // A 3000 x 2000 image with x = 0.5 and factor 0.2 gives radius 200; a tiny image still gets at
    // least one pixel per pass.
    const int radius = std::max(passes, fromSize);
    return MP_MT_BoxBlurRGB16(radius, passes, width, height, copy, copy, 0, std::max(6, bytesPerPixelOut));
}
