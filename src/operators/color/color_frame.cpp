/*
 * Lets one process-wide flag override the per-layer choice between the fast and the full worker.
 */
#include "operators/color/color_frame.h"

#include <atomic>

namespace kf::color {

namespace {
// Relaxed loads and stores suffice, since the flag publishes no other data.
std::atomic<bool> g_fullForced{false};
}  // namespace

bool chooseFullWorker(const MP_Params* params, int layerRow) {
    return g_fullForced.load(std::memory_order_relaxed) || MP_UseFullWorker(params, layerRow);
}

void setFullWorkerForced(bool forced) { g_fullForced.store(forced, std::memory_order_relaxed); }

}  // namespace kf::color
