/*
 * Carries the shared steps of operators that are built from other operators. A composite first
 * obtains a WorkBuffer and tests it, then gives it content through fillFrom or runFirstTableStage.
 * It sets rows of a local parameter block before each stage and ends in finishComposite, which
 * merges or copies the work buffer into the destination. Stages are looked up by kernel name, and
 * frame sizes count 6 bytes per pixel.
 */
#include "operators/style/composite.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/geometry.h"
#include "core/mp_taskpool.h"
#include "core/progress_hook.h"
#include "operators/common/effect_args.h"
#include "runtime/operator_registry.h"
#include "runtime/operator_table.h"

namespace kf::style {

MP_OperatorEntry tableEntry(const char* kernelName) {
    kf::runtime::ensureRegistry();
    const int row = MP_FindOperator(kernelName);
    return row >= 0 ? MP_OperatorNames[row].entry : nullptr;
}

int runTableStage(const char* kernelName, int width, int height, uint16_t* source, uint16_t* destination,
                  MP_Params* local) {
    const MP_OperatorEntry entry = tableEntry(kernelName);
    // A skipped stage also reports success, so the status cannot tell it from one that ran;
    // runFirstTableStage therefore looks the entry up itself.
    if (!entry) return MP_SUCCESS;
    return entry(unsigned(width), unsigned(height), source, destination, 6, 6, local);
}

void clearRow(MP_Params& p, int row) { std::memset(p.p[row], 0, sizeof(p.p[row])); }
void clearRows(MP_Params& p) { std::memset(p.p, 0, sizeof(p.p)); }

void layerRow(MP_Params& p, int row, float mode, float opacity) {
    clearRow(p, row);
    p.p[row][0] = mode;
    p.p[row][1] = opacity;
}

void curveRow(MP_Params& p, int row, const float (&y)[6]) {
    for (int k = 0; k < 6; ++k) {
        p.p[row][2 * k] = 0.2f * float(k);
        p.p[row][2 * k + 1] = y[k];
    }
    // Pins the last knot to exactly 1 instead of relying on the rounding of 0.2f * 5.
    p.p[row][10] = 1.0f;
}

void knotRow(MP_Params& p, int row, const float (&xy)[12]) {
    for (int i = 0; i < 12; ++i) p.p[row][i] = xy[i];
}

WorkBuffer::WorkBuffer(int width, int height)
    : block_(size_t(width) * size_t(height) * 6 + 1), bytes_(size_t(width) * size_t(height) * 6) {
    target_ = block_.as<uint16_t>();
}

WorkBuffer::WorkBuffer(int width, int height, const uint16_t* source, uint16_t* destination)
    : bytes_(size_t(width) * size_t(height) * 6) {
    const auto* s = reinterpret_cast<const unsigned char*>(source);
    const auto* d = reinterpret_cast<const unsigned char*>(destination);
    // Both ranges are half-open: for 4 x 2 pixels (48 bytes) a destination 48 bytes after the
    // source is separate, one 47 bytes after it overlaps. A null pointer counts as overlap.
    const bool overlap = !s || !d || (d < s + bytes_ && s < d + bytes_);
    if (!overlap) {
        target_ = destination;
        return;
    }
    block_ = kf::operators::HeapBlock(bytes_ + 1);
    target_ = block_.as<uint16_t>();
}

void runFirstTableStage(const char* kernelName, int width, int height, const uint16_t* source, WorkBuffer& work,
                        MP_Params* local) {
    const MP_OperatorEntry entry = tableEntry(kernelName);
    const bool written =
        entry && entry(unsigned(width), unsigned(height), const_cast<uint16_t*>(source), work.get(), 6, 6, local) ==
                     MP_SUCCESS;
    if (!written) work.fillFrom(source);
}

namespace {
// The fill copies in chunks of 256 KiB, in bands on all cores: a fresh
// frame's pages are first touched there, which one thread alone would pay
// for in full.
constexpr size_t kFillChunk = size_t(1) << 18;

struct FillArgs {
    unsigned char* to;
    const unsigned char* from;
    size_t bytes;
};

void fillBand(TaskFuncParams job) {
    const auto* a = static_cast<const FillArgs*>(job.args);
    const size_t first = size_t(job.y0) * kFillChunk;
    // Job rows are chunk numbers here, not picture rows. The last chunk is cut to the frame:
    // 600000 bytes make three chunks, the third copying 524288 to 600000.
    const size_t end = std::min(size_t(job.y1) * kFillChunk, a->bytes);
    if (end > first) std::memcpy(a->to + first, a->from + first, end - first);
}
}  // namespace

void WorkBuffer::fillFrom(const uint16_t* source) {
    if (!target_ || !bytes_ || !source || source == target_) return;
    const size_t chunks = (bytes_ + kFillChunk - 1) / kFillChunk;
    FillArgs a{reinterpret_cast<unsigned char*>(target_), reinterpret_cast<const unsigned char*>(source), bytes_};
    // One chunk is not worth splitting, and a chunk count beyond int could not be passed to the
    // band runner.
    if (chunks < 2 || chunks > size_t(std::numeric_limits<int>::max())) {
        std::memcpy(a.to, a.from, bytes_);
        return;
    }
    TaskFuncParams tmpl;
    tmpl.args = &a;
    MP_MT_RunRowBands(fillBand, tmpl, int(chunks));
}

void finishComposite(MP_Params* caller, int width, int height, int geometryRow, MP_LayerSettings own,
                     MP_TaskFunc compose, const uint16_t* source, const uint16_t* effect, uint16_t* destination,
                     bool prepared) {
    if (!prepared) MP_calcGeometryPrepare(width, height, geometryRow, caller);
    // Reads geometry_needed, so the own row must be prepared by now. The opacity is a fraction
    // here, whereas layerRow writes percent.
    if (own.blendtype > 0 || own.opacity < 1.0f || caller->geometry_needed != 0) {
        MP_EffectArgs a;
        a.sizex = width;
        a.sizey = height;
        a.blendtype = own.blendtype;
        a.opacity = own.opacity;
        a.source = const_cast<uint16_t*>(source);
        a.effect = const_cast<uint16_t*>(effect);
        a.dest = destination;
        TaskFuncParams tmpl;
        tmpl.params = caller;
        tmpl.args = &a;
        MP_RunBlockPass(compose, tmpl, width, height, 0);
    } else if (effect != destination) {
        // Needed after a run in place, or when a composite hands over its source as the effect.
        MP_CopyFrameResult(destination, effect, size_t(width) * size_t(height) * 6);
    }
}

void reportSlice(float fraction) {
    // With start 0.2 and range 0.4, a fraction of 0.5 reports 0.4.
    kf::core::reportProgress(MP_ProgressStep, MP_ProgressStart + fraction * MP_ProgressRange);
}

}  // namespace kf::style
