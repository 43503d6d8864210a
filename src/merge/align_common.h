// What the alignment functions share: their three working areas, the steps
// before the search (level map, information test, blur, score before) and
// after it (score after, acceptance), the search order of offsets and the
// log line.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/heap_block.h"

namespace kf::merge::align {

// Not a result: the search goes on.
constexpr int kGoOn = 1;

// Level map, blur buffer and result image in the caller's block of 8 x w x h
// bytes, or in a block of that size allocated here.
struct Areas {
    uint8_t* map = nullptr;
    uint8_t* blur = nullptr;
    uint16_t* work = nullptr;
    kf::core::HeapBlock<uint8_t> owned;
    bool setUp(uint8_t* scratch, int width, int height);
};

// Level map of image into areas.map, the information test (flat as well
// when testFlat), the blur, and score before (written) against the
// reference map. kGoOn, or -3 / -4.
int prepare(Areas& areas, const uint16_t* image, int width, int height, const uint8_t* referenceMap, bool testFlat,
            float* scoreBefore);

// Scores areas.work against the reference (written to scoreAfter) and takes
// it into image when it gains enough: 0, else -5.
int accept(Areas& areas, uint16_t* image, int width, int height, const uint8_t* referenceMap, float scoreBefore,
           float* scoreAfter);

// The search order 0, -1, +1, -2, +2, ... of index k.
inline int searchOffset(int k) {
    const int o = (k + 1) / 2;
    return (k & 1) ? -o : o;
}

// Centre of index k of a (2c + 1)-point grid around half the side.
inline float gridCentre(int k, int c, int side) {
    const float half = float(side) * 0.5f;
    return half + float(searchOffset(k)) / float(c + 1) * half;
}

// "<name> <before> -> <after> | Time:<ms> ms" while the verbose switch is on
// (the zoom's name carries two trailing blanks, so its columns line up).
void logResult(const char* name, float before, float after, double timeStamp);

}  // namespace kf::merge::align
