#include "runtime/dispatcher.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string_view>

#include "core/calculation_lock.h"
#include "core/geometry.h"
#include "core/log.h"
#include "core/mp_buffers.h"
#include "core/mp_params.h"
#include "core/mp_settings.h"
#include "core/mp_taskpool.h"
#include "core/progress_hook.h"
#include "runtime/blend.h"
#include "runtime/operator_registry.h"
#include "runtime/operator_table.h"
#include "runtime/param_sanitize.h"

int MP_ProgressStep = -1;
float MP_ProgressStart = 0.0f;
float MP_ProgressRange = 1.0f;

namespace {
std::string_view boundedName(const char* kernelName) {
    if (!kernelName) return {};
    // Bounded: a name of 256 characters or more stays too long to be known.
    return std::string_view(kernelName, strnlen(kernelName, MP_MAX_KERNEL_NAME_LENGTH));
}
}  // namespace

int MP_calcPixelOnCPU(const char* kernelName, unsigned int width, unsigned int height, uint16_t* source,
                      uint16_t* destination, int bytesPerPixelIn, int bytesPerPixelOut, MP_Params* params,
                      int progressStep, float progressStart, float progressRange) {
    const MP_CalculationLock oneAtATime;
    MP_ProgressStep = progressStep;
    MP_ProgressStart = progressStart;
    MP_ProgressRange = progressRange;
    if (!source || !destination) return MP_ZEROPOINTER;

    kf::runtime::ensureRegistry();  // the entries come from the families' facts
    const std::string_view name = boundedName(kernelName);
    const int row = MP_FindOperator(name);
    if (row < 0) {
        kf::log::write("MP_calcPixelOnCPU: unknown operator name \"%.*s\" - nothing run\n",
                       int(std::min<size_t>(name.size(), 80)), name.data() ? name.data() : "");
        return MP_SUCCESS;
    }
    const MP_OperatorEntry entry = MP_OperatorNames[row].entry;
    if (!entry) {
        kf::log::write("MP_calcPixelOnCPU: operator %s has no CPU implementation - nothing run\n",
                       MP_OperatorNames[row].name);
        return MP_SUCCESS;
    }
    // Blocks come from files and sliders: NaN, infinities and absurd values
    // never reach an operator.
    const int fixed = MP_SanitizeParams(MP_OperatorNames[row].name, params);
    if (fixed > 0)
        kf::log::verbose("MP_calcPixelOnCPU: %d parameter values of %s out of range - set to neutral or limit\n",
                         fixed, MP_OperatorNames[row].name);
    return entry(width, height, source, destination, bytesPerPixelIn, bytesPerPixelOut, params);
}

void MP_MT_RunTablePass(MP_TaskFunc worker, TaskFuncParams tmpl) { MP_MT_RunRowBandsAll(worker, tmpl, 65536); }

void MP_MT_RunStripePass(MP_TaskFunc worker, TaskFuncParams tmpl, int height) {
    MP_MT_RunRowBands(worker, tmpl, height);
}

MP_LayerSettings MP_GetLayerSettings(const MP_Params* params, int layerRow) {
    MP_LayerSettings s;
    if (!params || layerRow < 0 || layerRow >= MP_MAX_PARAMETER) return s;
    // Blend types 1..42; anything else (negative, 43 and above, NaN) is none.
    const float type = params->p[layerRow][0];
    s.blendtype = type >= 1.0f && type < 43.0f ? int(type) : 0;
    // Opacity 0..100 %; NaN is no opacity (the source stays).
    const float opacity = params->p[layerRow][1];
    s.opacity = std::isnan(opacity) ? 0.0f : std::clamp(opacity, 0.0f, 100.0f) * 0.01f;
    return s;
}

bool MP_UseFullWorker(const MP_Params* params, int layerRow) {
    if (!params) return false;
    const MP_LayerSettings s = MP_GetLayerSettings(params, layerRow);
    return s.blendtype > 0 || s.opacity < 1.0f || params->geometry_needed != 0;
}

void MP_FinalLayerStep(MP_Float3 o, MP_Float3 e, float m, int blendtype, float opacity, uint16_t* out) {
    MP_Float3 r = o;
    if (m > 0.0f) {
        r = MP_calcLayerMethodOpacity(o, e, blendtype, opacity);
        if (m < 1.0f) r = MP_calcGeometryMethodBlend(o, r, m);
    }
    // Times 65535 as the exact inverse of the reading v * MP_SAMPLE_TO_FLOAT:
    // dividing by the same single-precision constant gives every unchanged
    // sample back (opacity 0, a pixel outside the geometry), where a product
    // with 65535 lands just below the sample for one value in 128 and the
    // truncation then loses a code.
    out[0] = uint16_t(r.x / MP_SAMPLE_TO_FLOAT);
    out[1] = uint16_t(r.y / MP_SAMPLE_TO_FLOAT);
    out[2] = uint16_t(r.z / MP_SAMPLE_TO_FLOAT);
}

void MP_FastResultStep(MP_Float3 r, uint16_t* out) {
    out[0] = uint16_t(std::max(r.x, 0.0f) / MP_SAMPLE_TO_FLOAT);
    out[1] = uint16_t(std::max(r.y, 0.0f) / MP_SAMPLE_TO_FLOAT);
    out[2] = uint16_t(std::max(r.z, 0.0f) / MP_SAMPLE_TO_FLOAT);
}

int MP_BlockCount(int height, int jobs) {
    const int n = std::max(1, jobs);
    return std::max(1, int(float(height) / float(n * 64)));
}

int MP_BlockJobEnd(int k, int b, int jobs, int blocks, int height) {
    if (k >= jobs && b >= blocks - 1) return height;  // the rounding must not drop the last rows
    const float end = float(k) * float(height) / float(jobs * blocks) + float(b) * float(height) / float(blocks);
    return std::min(int(end), height);
}

int MP_RunBlockPass(MP_TaskFunc worker, TaskFuncParams tmpl, int width, int height, int reportEvery, int blockCount) {
    const int n = std::max(1, MP_UI_GetThreadCount());
    const int blocks = blockCount > 0 ? blockCount : MP_BlockCount(height, n);
    tmpl.x0 = 0;
    tmpl.x1 = width;
    int start = 0;
    for (int b = 0; b < blocks; ++b) {
        int end = start;
        for (int k = 1; k <= n; ++k) {
            end = MP_BlockJobEnd(k, b, n, blocks, height);
            if (end > start) {
                tmpl.y0 = start;
                tmpl.y1 = end;
                MP_MT_StartTask(worker, &tmpl);
                start = end;
            }
        }
        MP_MT_WaitAllTasks();
        if (reportEvery > 0 && b % reportEvery == 0) MP_ReportFrameProgress(end, height);
    }
    return blocks;
}

void MP_ReportFrameProgress(int rowsDone, int height) {
    const float done = height > 0 ? float(rowsDone) / float(height) : 1.0f;
    kf::core::reportProgress(MP_ProgressStep, done * MP_ProgressRange + MP_ProgressStart);
}

namespace {
// The result copy is split into bands of whole chunks so the band rule's
// float arithmetic stays exact for frames of any size.
constexpr size_t kCopyChunk = size_t(1) << 16;

struct FrameCopyArgs {
    uint8_t* destination = nullptr;
    const uint8_t* source = nullptr;
    size_t bytes = 0;
    std::atomic<size_t> copied{0};
};

void copyFrameBand(TaskFuncParams job) {
    auto* a = static_cast<FrameCopyArgs*>(job.args);
    const size_t first = size_t(job.y0) * kCopyChunk;
    const size_t end = std::min(size_t(job.y1) * kCopyChunk, a->bytes);
    if (end <= first) return;
    std::memcpy(a->destination + first, a->source + first, end - first);
    a->copied.fetch_add(end - first, std::memory_order_relaxed);
}
}  // namespace

uint16_t* MP_FrameResultTarget(const void* source, uint16_t* destination, size_t bytes) {
    const auto* s = static_cast<const uint8_t*>(source);
    const auto* d = reinterpret_cast<const uint8_t*>(destination);
    const bool overlap = !s || !d || (d < s + bytes && s < d + bytes);
    return overlap ? static_cast<uint16_t*>(MP_UI_GetBuffer(bytes)) : destination;
}

bool MP_CopyFrameResult(uint16_t* destination, const void* result, size_t bytes) {
    if (MP_UI_GetAbort() || !destination || !result) return false;
    if (static_cast<const void*>(destination) == result || bytes == 0) return true;
    FrameCopyArgs args;
    args.destination = reinterpret_cast<uint8_t*>(destination);
    args.source = static_cast<const uint8_t*>(result);
    args.bytes = bytes;
    TaskFuncParams tmpl;
    tmpl.args = &args;
    MP_MT_RunRowBands(copyFrameBand, tmpl, int((bytes + kCopyChunk - 1) / kCopyChunk));
    // An abort while the bands start leaves the rest of the destination as
    // it was; only a complete copy counts.
    return args.copied.load(std::memory_order_relaxed) == bytes;
}
