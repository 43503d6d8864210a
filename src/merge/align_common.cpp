/*
 * Frames an alignment search: start() prepares the image's level map and the score before, the
 * caller searches and fills areas.work, and finish() scores that result and decides whether it
 * replaces the image. The map is reused in finish(), so the search must be over by then.
 */
#include "merge/align_common.h"

#include <cmath>
#include <cstring>

#include "core/log.h"
#include "core/mp_align_settings.h"
#include "core/mp_timing.h"
#include "merge/align_maps.h"

namespace kf::merge::align {

bool Areas::setUp(uint8_t* scratch, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    const size_t wh = size_t(width) * size_t(height);
    if (!scratch) {
        owned = kf::core::allocBlock<uint8_t>(8 * wh);
        scratch = owned.get();
        if (!scratch) return false;
    }
    map = scratch;
    blur = scratch + wh;
    // The result needs 6 bytes per pixel after two maps of 1 byte each, 8 in all: for 100 x 100 it
    // spans bytes 20000 to 80000.
    work = reinterpret_cast<uint16_t*>(scratch + 2 * wh);
    return true;
}

// Without caller fields the pointers refer to members of this object, so a Call must not be
// copied.
Call::Call(float* scoreBefore, float* scoreAfter)
    : timeStamp(MP_UI_GetTimeStamp()),
      before(scoreBefore ? scoreBefore : &localBefore),
      after(scoreAfter ? scoreAfter : &localAfter) {}

int Call::start(uint8_t* scratch, const uint16_t* image, int width, int height, const uint8_t* referenceMap,
                bool testFlat) {
    if (!referenceMap || !areas.setUp(scratch, width, height)) return -1;
    float t17 = 0, t50 = 0, t83 = 0;
    MP_UI_ConvertRGB16ToGrey8(image, areas.map, width, height, &t17, &t50, &t83);
    // Returns before any score is written.
    if (t83 < 0.001f || t17 > 0.999f) return -3;
    if (testFlat && std::fabs(t17 - t50) < 0.0001f && std::fabs(t83 - t50) < 0.0001f) return -3;
    MP_UI_ReduceGrey8(2, width, height, areas.map, areas.blur);
    *before = MP_UI_CalcBitmapCongruence(referenceMap, areas.map, width, height);
    return *before >= MP_align_maxscore ? -4 : kGoOn;
}

int Call::finish(uint16_t* image, int width, int height, const uint8_t* referenceMap) {
    MP_UI_ConvertRGB16ToGrey8(areas.work, areas.map, width, height, nullptr, nullptr, nullptr);
    MP_UI_ReduceGrey8(2, width, height, areas.map, areas.blur);
    *after = MP_UI_CalcBitmapCongruence(referenceMap, areas.map, width, height);
    // Both the gain and the minimum score are required; otherwise the image stays untouched.
    if (*after > *before + MP_align_mingain && *after >= MP_align_minscore) {
        std::memcpy(image, areas.work, size_t(width) * size_t(height) * 3 * sizeof(uint16_t));
        return 0;
    }
    return -5;
}

void Call::log(const char* name) const {
    if (!kf::log::verboseOn()) return;
    kf::log::write("%s %f -> %f | Time:%9.2f ms \r\n", name, double(*before), double(*after),
                   MP_UI_GetElapsedMs(timeStamp));
}

}  // namespace kf::merge::align
