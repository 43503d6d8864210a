// Clone-and-patch corrections ("stencils"): a round patch of the image is
// copied from a source point onto a destination point and blended in with a
// soft rim. The stencil painter keeps the list; the post-processing run
// paints it as its last step. Positions are fractions of the image width and
// height, a radius is a fraction of the shorter image side, so one list
// serves the full image and every reduced copy of it.
//
// Images are the core's 16-bit RGB buffers (width x height pixels, three
// channels, rows without padding). The functions here are plain core
// functions: caller-owned buffers, integer return codes; the search and the
// variation map spread their work over the core's task pool and return when
// every job is done.
#pragma once

#include <cstdint>

// One stencil as the painter keeps it and as a project stores it.
struct SStencilParams {
    bool bFindBestMatch = true;  // the source comes from the automatic search
    float fRadius = 0.025f;      // relative radius, kept within 0.009..0.05
    float fOpacity = 1.0f;       // stored with the project; every stencil paints at full strength
    double dDstX = 0.5, dDstY = 0.5;
    double dSrcX = 0.5, dSrcY = 0.5;
};

constexpr int MP_STENCIL_MAX = 200;
constexpr float MP_STENCIL_MIN_RADIUS = 0.009f;
constexpr float MP_STENCIL_MAX_RADIUS = 0.05f;
// MP_StencilFindBestMatch: no source candidate (or a destination outside the image).
constexpr int MP_STENCIL_NOMATCH = -3;

// The flat table handed to the core: entries 0..count-1 are valid, the rest 0.
struct SStencilTable {
    uint32_t count = 0;
    float dstx[MP_STENCIL_MAX] = {};
    float dsty[MP_STENCIL_MAX] = {};
    float srcx[MP_STENCIL_MAX] = {};
    float srcy[MP_STENCIL_MAX] = {};
    float radius[MP_STENCIL_MAX] = {};
};

// Paints entries 0..count-1 in order into dst, reading src (src may be dst:
// then later stencils read what earlier ones wrote). An entry is painted only
// when its four coordinates lie within 0..1, its radius is finite and its
// disc reach is not larger than the shorter image side. Null arrays or
// buffers paint nothing.
void MP_StencilPaint(int count, const float* dstx, const float* dsty, const float* radius, const float* srcx,
                     const float* srcy, int width, int height, uint16_t* dst, const uint16_t* src);

// The automatic source of stencil `index`: the position whose rim ring
// matches the destination's rim ring best, never so close to any stencil's
// destination that the discs would touch. outX/outY receive the relative
// source centre. Returns MP_SUCCESS, MP_OUTOFMEMORY or MP_STENCIL_NOMATCH
// (both outputs -1), or MP_ZEROPOINTER (outputs untouched). Equal errors
// resolve to the first position in row order whatever the job count. One
// search at a time (callers: the GUI thread).
int MP_StencilFindBestMatch(int count, int index, const float* dstx, const float* dsty, const float* radius,
                            int width, int height, const uint16_t* image, float* outX, float* outY);

// What the last search did (for measurements): candidates examined, those
// abandoned before their last direction, and the job count.
struct SStencilSearchStats {
    int64_t candidates = 0;
    int64_t abandoned = 0;
    int jobs = 0;
};
SStencilSearchStats MP_StencilLastSearchStats();
// Job count of the search; 0 (the default) uses min(thread count, 32).
void MP_StencilSetSearchJobs(int jobs);

// Grey map of the local variation: flat areas dark, texture and edges
// bright, then stretched to the full range. intensity 0..1. source may be
// destination. Null buffers or a failed allocation change nothing.
// Share b/256 of the map in the blend over the picture: 245 at intensity 0,
// 256 at 1.
int MP_StencilVariationWeight(float intensity);
void MP_StencilVariation(float intensity, int width, int height, const uint16_t* source, uint16_t* destination);
