// Iterated separable box blurs with running sums. Repeating a box blur a few
// times approaches a Gaussian at a cost independent of the radius.
//
// All functions return MP_SUCCESS (0), or MP_OUTOFMEMORY (-1) when the work
// buffer or a sum line cannot be allocated (the destination is then
// untouched). The int argument before the bytes per pixel is ignored; the
// bytes per pixel size the work buffer (never less than one element).
// Iterations read the source and write the destination, so callers pass the
// same buffer twice to iterate on the previous result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct MP_Params;

// Single-threaded (safe on any thread, several at once). Total radius from
// p[0][0], iteration count from p[1][0].
// Signed 16-bit plane, edges clamped; radius trunc(R / I) per iteration.
int MP_BoxBlurGrey16(int width, int height, int16_t* src, int16_t* dst, int unused, int bytesPerPixel,
                     MP_Params* params);
// Signed 16-bit plane, edges wrapped horizontally and vertically.
int MP_BoxBlurGrey16Wrap(int width, int height, int16_t* src, int16_t* dst, int unused, int bytesPerPixel,
                         MP_Params* params);
// Unsigned 16-bit plane, wrapped edges; the radius is spread in steps of
// (trunc(R) + 1) / trunc(I) over the iterations.
int MP_BoxBlurGrey16Stepped(int width, int height, uint16_t* src, uint16_t* dst, int unused,
                            int bytesPerPixel, MP_Params* params);
// Unsigned 16-bit map (a weight map) with even boxes: an iteration of radius
// c averages the 2c samples x - c + 1 .. x + c, first along the rows, then
// along the columns; c = trunc(R / I) with I = trunc(p[1][0]) >= 1 iterations
// (I below 1 or c below 1: nothing is written; at most 64 iterations run),
// c held to width - 1. Rows are
// clamped; columns wrap around the left and right edge when wrapColumns (a
// panorama's seam), else they are clamped too. Every iteration after the
// first reads the previous result.
int MP_BoxBlurGrey16EvenBox(int width, int height, const uint16_t* src, uint16_t* dst, int sampleBytes,
                            const MP_Params* params, bool wrapColumns);
// Float plane, clamped edges, radius / iterations per iteration; the vertical
// pass stores negative results as 0.
int MP_BoxBlurFloat(int radius, int iterations, int width, int height, float* src, float* dst, int unused,
                    int bytesPerPixel);

// Multi-threaded on the task pool (one call at a time), clamped edges.
// Signed 16-bit plane, radius / iterations per iteration.
int MP_MT_BoxBlurSignedGrey16(int radius, int iterations, int width, int height, int16_t* src, int16_t* dst,
                              int unused, int bytesPerPixel);
// Unsigned 16-bit plane; the radius is spread in steps of ceil(R / I).
int MP_MT_BoxBlurGrey16(int radius, int iterations, int width, int height, uint16_t* src, uint16_t* dst,
                        int unused, int bytesPerPixel);
// Unsigned 16-bit plane whose columns wrap around the left and right edges
// while rows are clamped (a panorama's seam is continuous, its top and bottom
// are not); radius spread as MP_MT_BoxBlurGrey16.
int MP_MT_BoxBlurGrey16WrapH(int radius, int iterations, int width, int height, const uint16_t* src,
                             uint16_t* dst);
// The rows of one iteration of a box of `radius` (at least 1) over an
// unsigned 16-bit plane, the same values MP_MT_BoxBlurGrey16(radius, 1, ...)
// (columns clamped) or MP_MT_BoxBlurGrey16WrapH(radius, 1, ...)
// (wrapColumns) give, for a pass that consumes the blurred plane row by row:
// rows asked for in increasing order reuse the horizontal sums of the rows
// they share. Meant for small boxes; one walker per thread.
class MP_BoxBlurGrey16Rows {
public:
    void start(int radius, int width, int height, const uint16_t* src, bool wrapColumns);
    // Row y (0 .. height - 1) into out (width values).
    void row(int y, uint16_t* out);

private:
    uint16_t* slot(int v) { return ring_.data() + size_t(v % slots_) * size_t(width_); }
    std::vector<uint16_t> ring_;  // horizontal results of the source rows first_ .. next_ - 1
    std::vector<int32_t> acc_, sums_;
    const uint16_t* src_ = nullptr;
    int width_ = 0, height_ = 0, radius_ = 0, slots_ = 1, first_ = 0, next_ = 0;
    bool wrap_ = false;
};
// Interleaved RGB16; MP_RESULT_INVALID (-99) when width or height is not above 0.
int MP_MT_BoxBlurRGB16(int radius, int iterations, int width, int height, uint16_t* src, uint16_t* dst,
                       int unused, int bytesPerPixel);
// Red and blue of interleaved RGB16; green of the destination is not written.
int MP_MT_BoxBlurRB16(int radius, int iterations, int width, int height, uint16_t* src, uint16_t* dst,
                      int unused, int bytesPerPixel);
// Interleaved float RGB.
int MP_MT_BoxBlurVec3(int radius, int iterations, int width, int height, float* src, float* dst, int unused,
                      int bytesPerPixel);
