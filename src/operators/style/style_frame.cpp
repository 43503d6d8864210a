/*
 * Reads sliders and scales from parameter blocks with fallbacks, and picks the worker, which one
 * process-wide switch can override until it is cleared.
 */
#include "operators/style/style_frame.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/mp_settings.h"

namespace kf::style {

namespace {
std::atomic<bool> g_forceFull{false};
}

float slider(const MP_Params* params, int row, int set, float lo, float hi) {
    if (!params || row < 0 || row >= MP_MAX_PARAMETER || set < 0 || set >= MP_MAX_PARAMETERSETS) return lo;
    const float v = params->p[row][set];
    // std::clamp would pass NaN through, as both its comparisons are false.
    if (std::isnan(v)) return lo;
    return std::clamp(v, lo, hi);
}

float previewScale(const MP_Params* params) {
    const float psf = params ? params->previewscalingfactor : 1.0f;
    // NaN fails this comparison too and gives 1.
    return psf > 0.0f ? psf : 1.0f;
}

bool prePassWeightsUsed() {
    const int flags = MP_UI_GetPrePassFlags();
    // A negative value such as -1 also has bits in 0xF00, hence the sign test.
    return flags > 0 && (flags & 0xF00) != 0;
}

bool useFullWorker(const MP_Params* params, int layerRow) {
    return g_forceFull.load(std::memory_order_relaxed) || MP_UseFullWorker(params, layerRow);
}

void forceFullWorkerForTests(bool on) { g_forceFull.store(on, std::memory_order_relaxed); }

}  // namespace kf::style
