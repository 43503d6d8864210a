// Bilinear pixel samplers for the operators that move pixels. One rule for
// 16-bit images and 8-bit textures (interleaved RGB, rows top-down), edges
// clamped or wrapped, weights in 14-bit fixed point (16384 = 1), results as
// floats (value * 1/65535), ints or 16-bit samples. 8-bit textures come out
// multiplied by 256 (255 reads as 65280).
//
// Coordinates must be finite and within a few image sizes of the image; the
// wrapped family reaches the image by adding the width in a loop.
// Everything is inline: the samplers sit in the inner loops of the geometric
// operators, and each variant pays only for the channels it returns.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mp_sampler_detail {

constexpr float kInv65535 = 1.0f / 65535.0f;

// Two taps and the 14-bit fraction along one axis.
struct Taps {
    int i0;
    int i1;
    int f;
};

// Clamped edges: taps floor(v) and floor(v) + 1, each clamped into 0..n-1.
inline Taps clampedTaps(float v, int n) {
    const int i = static_cast<int>(std::floor(v));
    const int last = n - 1;
    Taps t;
    t.i0 = i < 0 ? 0 : (i > last ? last : i);
    t.i1 = i + 1 < 0 ? 0 : (i + 1 > last ? last : i + 1);
    t.f = static_cast<int>((v - static_cast<float>(i)) * 16384.0f);
    return t;
}

// Wrapped edges: the coordinate is brought into the image by whole periods;
// the neighbour of the last column is column 0.
inline Taps wrappedTaps(float v, int n) {
    while (v < 0.0f) v += static_cast<float>(n);
    const int whole = static_cast<int>(v);
    int i = whole;
    while (i >= n) i -= n;
    Taps t;
    t.i0 = i;
    t.i1 = i + 1 == n ? 0 : i + 1;
    t.f = static_cast<int>((v - static_cast<float>(whole)) * 16384.0f);
    return t;
}

// Element offsets of the four taps.
struct Corners {
    size_t o00, o10, o01, o11;  // (x0,y0) (x1,y0) (x0,y1) (x1,y1)
    int fx;
    int fy;
};

inline Corners corners(const Taps& tx, const Taps& ty, int width) {
    const size_t w = static_cast<size_t>(width);
    const size_t r0 = static_cast<size_t>(ty.i0) * w;
    const size_t r1 = static_cast<size_t>(ty.i1) * w;
    Corners c;
    c.o00 = (r0 + static_cast<size_t>(tx.i0)) * 3;
    c.o10 = (r0 + static_cast<size_t>(tx.i1)) * 3;
    c.o01 = (r1 + static_cast<size_t>(tx.i0)) * 3;
    c.o11 = (r1 + static_cast<size_t>(tx.i1)) * 3;
    c.fx = tx.f;
    c.fy = ty.f;
    return c;
}

// One channel: vertical per column (shift S: 14 for 16-bit, 6 for 8-bit),
// then horizontal with a shift of 14, in 32-bit integers.
template <int S, typename T>
inline int interp(const T* img, const Corners& c, int ch) {
    const int gy = 16384 - c.fy;
    const int left = (static_cast<int>(img[c.o00 + ch]) * gy + static_cast<int>(img[c.o01 + ch]) * c.fy) >> S;
    const int right = (static_cast<int>(img[c.o10 + ch]) * gy + static_cast<int>(img[c.o11 + ch]) * c.fy) >> S;
    return (left * (16384 - c.fx) + right * c.fx) >> 14;
}

// The three channels of a 16-bit pixel at once, with exactly interp<14>'s
// integers: each weighted pair is formed by one multiply-add of 16-bit
// values biased by -32768 (the weights of a pair add up to 16384, so the
// bias costs exactly 2^29, added back before the shift). Reads 4 values
// from each corner; `limit` is the number of values in the image, and a
// corner whose fourth value lies beyond it takes the scalar path.
#if defined(__SSE2__)
// interp3's vector step: the three channels (and a fourth, meaningless
// lane) as 32-bit integers. Reads 4 values from each corner, so the caller
// makes sure c.o11 + 4 lies within the image.
inline __m128i interp3Vector(const uint16_t* img, const Corners& c) {
    const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
    const __m128i half = _mm_set1_epi32(1 << 29);
    auto load = [&](size_t o) {
        return _mm_xor_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(img + o)), bias);
    };
    const __m128i wy = _mm_set1_epi32(static_cast<int>((static_cast<unsigned>(c.fy) << 16) |
                                                       static_cast<unsigned>(16384 - c.fy)));
    const __m128i wx = _mm_set1_epi32(static_cast<int>((static_cast<unsigned>(c.fx) << 16) |
                                                       static_cast<unsigned>(16384 - c.fx)));
    const __m128i left =
        _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(load(c.o00), load(c.o01)), wy), half), 14);
    const __m128i right =
        _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(load(c.o10), load(c.o11)), wy), half), 14);
    const __m128i b32 = _mm_set1_epi32(32768);
    const __m128i l16 = _mm_packs_epi32(_mm_sub_epi32(left, b32), _mm_sub_epi32(left, b32));
    const __m128i r16 = _mm_packs_epi32(_mm_sub_epi32(right, b32), _mm_sub_epi32(right, b32));
    return _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(l16, r16), wx), half), 14);
}
#endif

inline void interp3(const uint16_t* img, const Corners& c, size_t limit, int* out) {
#if defined(__SSE2__)
    if (c.o11 + 4 <= limit) {
        alignas(16) int o[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(o), interp3Vector(img, c));
        out[0] = o[0];
        out[1] = o[1];
        out[2] = o[2];
        return;
    }
#endif
    (void)limit;
    out[0] = interp<14>(img, c, 0);
    out[1] = interp<14>(img, c, 1);
    out[2] = interp<14>(img, c, 2);
}

inline Corners clamped(float x, float y, int width, int height) {
    return corners(clampedTaps(x, width), clampedTaps(y, height), width);
}

inline Corners wrapped(float x, float y, int width, int height) {
    return corners(wrappedTaps(x, width), wrappedTaps(y, height), width);
}

inline float toFloat(int v) { return static_cast<float>(v) * kInv65535; }

}  // namespace mp_sampler_detail

// ---- 16-bit images, clamped edges ----

// Weights from MP_ZoomTable (indexed by the fraction in 16-bit form) instead
// of the linear ones; the three values are stored into pixel[0..2].
void MP_GetPixel16BilinearZoomTable(float x, float y, int width, int height, const uint16_t* image,
                                    uint16_t* pixel);

inline void MP_GetPixel16Bilinear(float x, float y, int width, int height, const uint16_t* image, float* rgb) {
    using namespace mp_sampler_detail;
    int v[3];
    interp3(image, clamped(x, y, width, height), static_cast<size_t>(width) * static_cast<size_t>(height) * 3, v);
    rgb[0] = toFloat(v[0]);
    rgb[1] = toFloat(v[1]);
    rgb[2] = toFloat(v[2]);
}

inline float MP_GetPixel16BilinearR(float x, float y, int width, int height, const uint16_t* image) {
    using namespace mp_sampler_detail;
    return toFloat(interp<14>(image, clamped(x, y, width, height), 0));
}

inline float MP_GetPixel16BilinearG(float x, float y, int width, int height, const uint16_t* image) {
    using namespace mp_sampler_detail;
    return toFloat(interp<14>(image, clamped(x, y, width, height), 1));
}

inline float MP_GetPixel16BilinearB(float x, float y, int width, int height, const uint16_t* image) {
    using namespace mp_sampler_detail;
    return toFloat(interp<14>(image, clamped(x, y, width, height), 2));
}

inline void MP_GetPixel16BilinearInt(float x, float y, int width, int height, const uint16_t* image, int* r, int* g,
                                     int* b) {
    using namespace mp_sampler_detail;
    const Corners c = clamped(x, y, width, height);
    int v[3];
    interp3(image, c, static_cast<size_t>(width) * static_cast<size_t>(height) * 3, v);
    *r = v[0];
    *g = v[1];
    *b = v[2];
}

// Adds the three values to the sums.
inline void MP_AddPixel16Bilinear(float x, float y, int width, int height, const uint16_t* image, int* sumR,
                                  int* sumG, int* sumB) {
    using namespace mp_sampler_detail;
    int v[3];
    interp3(image, clamped(x, y, width, height), static_cast<size_t>(width) * static_cast<size_t>(height) * 3, v);
    *sumR += v[0];
    *sumG += v[1];
    *sumB += v[2];
}

inline void MP_GetPixel16BilinearShort(float x, float y, int width, int height, const uint16_t* image, uint16_t* r,
                                       uint16_t* g, uint16_t* b) {
    using namespace mp_sampler_detail;
    int v[3];
    interp3(image, clamped(x, y, width, height), static_cast<size_t>(width) * static_cast<size_t>(height) * 3, v);
    *r = static_cast<uint16_t>(v[0]);
    *g = static_cast<uint16_t>(v[1]);
    *b = static_cast<uint16_t>(v[2]);
}

// Channel ch (0 red, 1 green, 2 blue) alone as an int 0..65535, for the
// operators that move each channel by its own amount.
inline int MP_GetPixel16BilinearChannelInt(float x, float y, int width, int height, const uint16_t* image, int ch) {
    using namespace mp_sampler_detail;
    return interp<14>(image, clamped(x, y, width, height), ch);
}

inline int MP_GetPixel16BilinearGInt(float x, float y, int width, int height, const uint16_t* image) {
    using namespace mp_sampler_detail;
    return interp<14>(image, clamped(x, y, width, height), 1);
}

// ---- 8-bit textures, clamped edges ----

inline void MP_GetPixel8Bilinear(float x, float y, int width, int height, const uint8_t* image, float* rgb) {
    using namespace mp_sampler_detail;
    const Corners c = clamped(x, y, width, height);
    rgb[0] = toFloat(interp<6>(image, c, 0));
    rgb[1] = toFloat(interp<6>(image, c, 1));
    rgb[2] = toFloat(interp<6>(image, c, 2));
}

// Red and green into rg[0], rg[1].
inline void MP_GetPixel8BilinearRG(float x, float y, int width, int height, const uint8_t* image, float* rg) {
    using namespace mp_sampler_detail;
    const Corners c = clamped(x, y, width, height);
    rg[0] = toFloat(interp<6>(image, c, 0));
    rg[1] = toFloat(interp<6>(image, c, 1));
}

// Green as an int 0..65280.
inline int MP_GetPixel8BilinearG(float x, float y, int width, int height, const uint8_t* image) {
    using namespace mp_sampler_detail;
    return interp<6>(image, clamped(x, y, width, height), 1);
}

// ---- wrapped edges ----

inline void MP_GetPixel16BilinearWrapped(float x, float y, int width, int height, const uint16_t* image, float* rgb) {
    using namespace mp_sampler_detail;
    const Corners c = wrapped(x, y, width, height);
    rgb[0] = toFloat(interp<14>(image, c, 0));
    rgb[1] = toFloat(interp<14>(image, c, 1));
    rgb[2] = toFloat(interp<14>(image, c, 2));
}

inline void MP_GetPixel16BilinearWrappedInt(float x, float y, int width, int height, const uint16_t* image, int* r,
                                            int* g, int* b) {
    using namespace mp_sampler_detail;
    const Corners c = wrapped(x, y, width, height);
    *r = interp<14>(image, c, 0);
    *g = interp<14>(image, c, 1);
    *b = interp<14>(image, c, 2);
}

inline float MP_GetPixel16BilinearWrappedG(float x, float y, int width, int height, const uint16_t* image) {
    using namespace mp_sampler_detail;
    return toFloat(interp<14>(image, wrapped(x, y, width, height), 1));
}

inline void MP_GetPixel8BilinearWrapped(float x, float y, int width, int height, const uint8_t* image, float* rgb) {
    using namespace mp_sampler_detail;
    const Corners c = wrapped(x, y, width, height);
    rgb[0] = toFloat(interp<6>(image, c, 0));
    rgb[1] = toFloat(interp<6>(image, c, 1));
    rgb[2] = toFloat(interp<6>(image, c, 2));
}

inline float MP_GetPixel8BilinearWrappedG(float x, float y, int width, int height, const uint8_t* image) {
    using namespace mp_sampler_detail;
    return toFloat(interp<6>(image, wrapped(x, y, width, height), 1));
}

// Green as an int 0..65280.
inline int MP_GetPixel8BilinearWrappedGInt(float x, float y, int width, int height, const uint8_t* image) {
    using namespace mp_sampler_detail;
    return interp<6>(image, wrapped(x, y, width, height), 1);
}
