/*
 * Runs one local tone-mapping pass from a member's spec: it checks the input, derives the settings
 * and window radius, obtains buffers, builds the luminance plane and lookup tables, then hands the
 * image to the worker variant chosen from the radius and layer settings. Each stage of runFrame
 * feeds a later one: the weight table needs the radius, and the block pass needs the plane and
 * tables complete. The tables are process-wide and refilled per run, so a run relies on no other
 * run overlapping it. A separate helper splits row-based work into bands of tasks.
 */
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/safe_convert.h"
#include "core/mp_buffers.h"
#include "core/mp_init.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/mp_timing.h"
#include "core/progress_hook.h"
#include "operators/tonemap/tonemap_frame_impl.h"
#include "core/splines.h"

namespace kf::operators::tonemap {

float TM_ReciprocalTable[65536];
float TM_SqrtTable[65536];
float TM_MemberTable[65536];

namespace {

void* defaultAllocate(size_t bytes, bool scratch) {
    // A zero-byte request still asks malloc for one byte, because malloc(0) may return null and
    // that would read as a failed allocation.
    return scratch ? MP_UI_GetBuffer(bytes) : std::malloc(std::max<size_t>(bytes, 1));
}

std::atomic<FrameAllocator> g_allocator{&defaultAllocate};
// Changes only once a run reaches its worker choice, so a run that returns early leaves the
// previous value in place.
std::atomic<int> g_lastVariant{int(Variant::Window)};

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
using Owned = std::unique_ptr<void, FreeDeleter>;

// The 0.001 keeps entry 0 finite: equal luminances weigh 1 / 0.001 = 1000, the largest difference
// 1 / 1.001, about 0.999.
void fillReciprocal(int i) { TM_ReciprocalTable[i] = 1.0f / (float(i) * (1.0f / 65535.0f) + 0.001f); }
void fillSqrt(int i) { TM_SqrtTable[i] = std::sqrt(float(i) * (1.0f / 65535.0f)); }

void fillGradation(const MP_Params& p, int first, int end) {
    // The row holds six interleaved pairs; the even entries are passed first, then the odd ones.
    const float* r = p.p[kSplineRow];
    MP_cubicSplineTable(first, end, MP_GradationTable, r[0], r[2], r[4], r[6], r[8], r[10], r[1], r[3], r[5], r[7],
                        r[9], r[11]);
}

// R, S and G over the job's index range.
void tablesWorker(TaskFuncParams job) {
    if (!job.params) return;
    for (int i = job.y0; i < job.y1; ++i) {
        fillReciprocal(i);
        fillSqrt(i);
    }
    fillGradation(*job.params, job.y0, job.y1);
}

// Leaves TM_SqrtTable as it was, so a member on the MeanDiff pass cannot rely on kSumDet, which
// reads that table.
void reciprocalWorker(TaskFuncParams job) {
    for (int i = job.y0; i < job.y1; ++i) fillReciprocal(i);
}

void gradationWorker(TaskFuncParams job) {
    if (job.params) fillGradation(*job.params, job.y0, job.y1);
}

// Log ratio Lr[i] = (Lg[v] / Lg[i])^v with v = 0.999 s.
void meanLogTablesWorker(TaskFuncParams job) {
    const auto* a = static_cast<const TonemapArgs*>(job.args);
    if (!a) return;
    tablesWorker(job);
    const float v = a->strength * 0.999f;
    // The numerator is the same for every index, so it is raised to v once per job and only the
    // denominator varies in the loop.
    const float b = std::pow(MP_Log2Table[MP_TruncToSample(v * 65535.0f)], v);
    for (int i = job.y0; i < job.y1; ++i) TM_MemberTable[i] = b / std::pow(MP_Log2Table[i], v);
}

// Power table Pw[i] = (i/65535)^(1 - 0.5 s), Pw[0] = 0.
void lumMeanGradTablesWorker(TaskFuncParams job) {
    const auto* a = static_cast<const TonemapArgs*>(job.args);
    if (!a) return;
    tablesWorker(job);
    // Strength 1 gives e = 0.5, a square root; strength near 0 gives almost the identity.
    const float e = 1.0f - 0.5f * a->strength;
    for (int i = job.y0; i < job.y1; ++i)
        TM_MemberTable[i] = i == 0 ? 0.0f : std::pow(float(i) * (1.0f / 65535.0f), e);
}

// Gain of the iterative base: A[0] = 1 - s, A[i] = 1 - s + (x/s)^0.0625 (s^2/x)
// with x = i/65535; R and G as the other members.
void iterGainTablesWorker(TaskFuncParams job) {
    const auto* a = static_cast<const TonemapArgs*>(job.args);
    if (!a || !job.params) return;
    for (int i = job.y0; i < job.y1; ++i) fillReciprocal(i);
    fillGradation(*job.params, job.y0, job.y1);
    const float s = a->strength;
    for (int i = job.y0; i < job.y1; ++i) {
        const float x = float(i) * (1.0f / 65535.0f);
        // Entry 0 is set apart because s * s / x would divide by zero. With s = 0.5 and i = 65535,
        // x is 1 and the entry is 0.5 + 2^0.0625 * 0.25, about 0.761.
        TM_MemberTable[i] = i == 0 ? 1.0f - s : 1.0f - s + std::pow(x / s, 0.0625f) * (s * s / x);
    }
}

}  // namespace

void setFrameAllocator(FrameAllocator allocator) { g_allocator.store(allocator ? allocator : &defaultAllocate); }

void* frameAllocate(size_t bytes, bool scratch) { return g_allocator.load()(bytes, scratch); }

Variant lastVariant() { return Variant(g_lastVariant.load()); }

int windowRadius(const MP_Params& params, int* loopstep) {
    // The radius row is a 0..1 slider value; with the unit kernel multiplier
    // unbounded the product could pass the weight table's 500.
    const float p00 = std::clamp(params.p[kRadiusRow][0], 0.0f, 1.0f);
    const float v = p00 * float(MP_MAX_TM_KERNELSIZE) * params.previewscalingfactor * params.unit_kernel_multiplier;
    // The limits are tested on the float, before the cast, so an oversized product never goes
    // through the int conversion.
    const int k0 = v >= float(kMaxRadius) ? kMaxRadius : (v > 0.0f ? int(v) : 0);
    const int ls = std::max(1, MP_calcLoopstep(params.loopstep, k0, const_cast<MP_Params*>(&params)));
    // Rounding down lets steps from -k land on 0, the centre: k0 = 47 with step 4 gives 44. k0 = 3
    // with step 4 gives 0, which is raised to 1 because runFrame divides by k squared.
    int k = k0 - (k0 % ls);
    if (k < 1) k = 1;
    if (loopstep) *loopstep = ls;
    return std::min(k, kMaxRadius);
}

int runFrame(const MemberSpec& spec, unsigned width, unsigned height, uint16_t* source, uint16_t* destination,
             int bytesPerPixelIn, int bytesPerPixelOut, MP_Params* params, uint16_t* callerPlane,
             uint16_t* callerBase) {
    // Null pointers are reported even for an empty image; an empty image with valid pointers
    // succeeds and leaves the destination untouched.
    if (!source || !destination || !params) return MP_ZEROPOINTER;
    if (width == 0 || height == 0) return MP_SUCCESS;
    const int w = int(width), h = int(height);
    const size_t pixels = size_t(width) * size_t(height);

    TonemapArgs args;
    args.sizex = w;
    args.sizey = h;
    // The spec's function keeps strength off zero where a map divides by it: strengthPlus turns a
    // slider value of 0 into 0.001.
    args.strength = spec.strength(params->p[kStrengthRow][0]);
    args.licomp = params->p[kLicompRow][0];
    args.detail = params->p[kDetailRow][0];
    args.microdetail = params->p[kMicroDetailRow][0];
    const MP_LayerSettings layer = MP_GetLayerSettings(params, kLayerRow);
    args.blendtype = layer.blendtype;
    args.opacity = layer.opacity;

    if (MP_calcGeometryPrepare(w, h, kGeometryRow, params) == MP_OUTOFMEMORY) return MP_OUTOFMEMORY;

    int ls = 1;
    const int k = windowRadius(*params, &ls);

    // Buffers; whatever the run allocated itself is freed on every way out.
    Owned plane, base, own;
    uint16_t* planeP = nullptr;
    uint16_t* baseP = nullptr;
    uint16_t* resultP = nullptr;
    // Sizes are 2 bytes per pixel for the plane and 6 for three-channel images. Each plan takes at
    // most one block from the scratch buffer and keeps it out of the Owned pointers, which would
    // free it.
    switch (spec.buffers) {
        case BufferPlan::PlaneScratch:
            base.reset(frameAllocate(pixels * 6, false));
            baseP = static_cast<uint16_t*>(base.get());
            planeP = baseP ? static_cast<uint16_t*>(frameAllocate(pixels * 2, true)) : nullptr;
            break;
        case BufferPlan::BaseScratch:
            plane.reset(frameAllocate(pixels * 2, false));
            planeP = static_cast<uint16_t*>(plane.get());
            baseP = planeP ? static_cast<uint16_t*>(frameAllocate(pixels * 6, true)) : nullptr;
            break;
        case BufferPlan::MeanDiff:
            plane.reset(frameAllocate(pixels * 2, false));
            base.reset(frameAllocate(pixels * 6, false));
            planeP = static_cast<uint16_t*>(plane.get());
            baseP = static_cast<uint16_t*>(base.get());
            resultP = (planeP && baseP) ? static_cast<uint16_t*>(frameAllocate(pixels * 6, true)) : nullptr;
            // Clearing planeP sends any failed allocation of this plan to the shared check below;
            // the Owned pointers release what did succeed.
            if (!resultP) planeP = nullptr;
            break;
        case BufferPlan::Caller:
            planeP = callerPlane;
            baseP = callerBase;
            break;
    }
    if (!planeP || !baseP) return MP_OUTOFMEMORY;

    // The workers read the base image only when prePass is set. Any failure of the base pass is
    // returned as MP_OUTOFMEMORY.
    args.prePass = MP_UI_GetPrePassFlags() > 0;
    if (args.prePass &&
        MP_calcBlurredBase(params->p[kRadiusRow][0], source, baseP, w, h, bytesPerPixelIn, bytesPerPixelOut) !=
            MP_SUCCESS)
        return MP_OUTOFMEMORY;
    MP_MT_RunLuminancePlane(w, h, source, planeP, params, baseP);

    const int lxMax = std::clamp(int(params->lx_max), 0, kMaxRadius);
    // Row half-widths may exceed the radius, so the weight table must cover the larger of the two:
    // k = 40 with lx_max = 60 needs 60.
    const int reach = std::min(std::max(k, lxMax), kMaxRadius);
    const float k2 = float(k) * float(k);
    // For k = 10 the scale is 65535 / 200 = 327.675 with gaussWeights and 0.01 without.
    args.radiusnorm = spec.gaussWeights ? 65535.0f / (2.0f * k2) : 1.0f / k2;
    MP_MT_RunKernelWeightTable(reach, args.radiusnorm, lxMax);

    TaskFuncParams tmpl;
    tmpl.params = params;
    tmpl.args = &args;
    // Radius, source and dest are not yet set in args here, so a table worker may depend on the
    // strength but not on those.
    switch (spec.tables) {
        case TablePass::Tables: MP_MT_RunTablePass(&tablesWorker, tmpl); break;
        case TablePass::MeanDiff:
            MP_MT_RunTablePass(&reciprocalWorker, tmpl);
            MP_MT_RunTablePass(&gradationWorker, tmpl);
            break;
        case TablePass::MeanLog: MP_MT_RunTablePass(&meanLogTablesWorker, tmpl); break;
        case TablePass::LumMeanGrad: MP_MT_RunTablePass(&lumMeanGradTablesWorker, tmpl); break;
        case TablePass::IterGain: MP_MT_RunTablePass(&iterGainTablesWorker, tmpl); break;
    }
    MP_MT_CalcPowerTable(args.licomp);
    MP_MT_CalcPowerCurveTable(params->tmedgeprotectexp, params->tmedgeprotectmul);

    Variant variant = Variant::Window;
    // The blend variant wins even at radius 1, since the other two workers apply neither the layer
    // blend nor the geometry mask.
    if (MP_UseFullWorker(params, kLayerRow)) variant = Variant::Blend;
    else if (k <= 1) variant = Variant::Grid3x3;
    g_lastVariant.store(int(variant));

    args.radius = k;
    args.loopstep = ls;
    args.source = source;
    // With a result buffer the destination stays unchanged until the whole block pass is done and
    // the copy below runs.
    args.dest = resultP ? resultP : destination;
    args.luminance = planeP;
    args.base = baseP;
    args.panorama = MP_UI_GetPanoramaMode() != 0;
    MP_RunBlockPass(spec.workers[int(variant)], tmpl, w, h, spec.silent ? 0 : 1);

    if (resultP) MP_CopyFrameResult(destination, resultP, pixels * 6);
    return MP_SUCCESS;
}

void runRowBands(MP_TaskFunc worker, void* args, int h, MP_Params* params, bool report) {
    const int N = MP_UI_GetThreadCount();
    // Example: h = 1080 with 8 threads gives 1080 / 512, truncated to 2 bands, so 16 jobs of 67 or
    // 68 rows.
    const int D = std::max(1, MP_TruncToInt(float(h) / float(N * 64)));
    TaskFuncParams t;
    t.args = args;
    t.params = params;
    int start = 0;
    for (int band = 0; band < D; ++band) {
        for (int j = 1; j <= N; ++j) {
            int end = std::min(h, MP_TruncToInt(float(j) * float(h) / float(N * D) + float(band) * float(h) / float(D)));
            // Forces the last job to end at h, so float rounding cannot drop the final rows.
            if (band == D - 1 && j == N) end = h;
            // With fewer rows than jobs some ranges come out empty. They are skipped without
            // moving start, so the ranges stay contiguous and no row is done twice.
            if (end <= start) continue;
            t.y0 = start;
            t.y1 = end;
            MP_MT_StartTask(worker, &t);
            start = end;
        }
        MP_MT_WaitAllTasks();
        // Runs after the wait, so start counts finished rows; bands 0, 8, 16 and so on report.
        if (report && band % 8 == 0)
            kf::core::reportProgress(MP_ProgressStep, MP_ProgressStart + MP_ProgressRange * float(start) / float(h));
    }
}

}  // namespace kf::operators::tonemap
