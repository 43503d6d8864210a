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

// A null image or reference image, or no pixels: result -2, no log line.
inline bool nullImages(const uint16_t* referenceImage, const uint16_t* image, int width, int height) {
    return !referenceImage || !image || width <= 0 || height <= 0;
}

// One alignment call: its start time, the caller's score fields (or local
// ones where none were given) and its working areas.
struct Call {
    double timeStamp;
    float localBefore = 0.0f, localAfter = 0.0f;
    float* before;
    float* after;
    Areas areas;
    Call(float* scoreBefore, float* scoreAfter);
    // Areas, level map of the image into areas.map, the information test
    // (flatness as well when testFlat), the blur and the score before
    // (written) against the reference map: kGoOn, or -1, -3 or -4.
    int start(uint8_t* scratch, const uint16_t* image, int width, int height, const uint8_t* referenceMap,
              bool testFlat);
    // Scores areas.work against the reference (score after written) and
    // takes it into image when it gains enough: 0, else -5.
    int finish(uint16_t* image, int width, int height, const uint8_t* referenceMap);
    // "<name> <before> -> <after> | Time:<ms> ms" while the verbose switch is
    // on (the zoom's name carries two trailing blanks, so columns line up).
    void log(const char* name) const;
};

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

}  // namespace kf::merge::align
