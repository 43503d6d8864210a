// Whole-buffer transforms of an exposure's 16-bit interleaved RGB image:
// the brightness curve that brightness matching searches, and the coding of
// the image around its pixel file. The coding regroups the samples (row
// deltas, byte planes, 8x8 cosine transforms with zigzag grouping) so that
// the compressed file gets smaller. The halved row deltas and the transform
// steps are lossy, so callers encode a copy of the working image, never the
// image itself.
//
// Coding flags (bits), applied in this order when encoding and in reverse
// order when decoding: 2 row deltas of halved samples, 16 exact row deltas
// (modulo 65536), 1 byte planes, 4 channel planes with an 8x8 transform of
// every full block, 8 the same with the coefficients of all blocks grouped
// by zigzag position. A project is written with 17 (exact deltas and byte
// planes: every sample comes back as it was); projects written before with
// 8 and projects without a stored mode (3) are still read.
#pragma once

#include <cstddef>
#include <cstdint>

struct MP_Params;

// Coding flags.
constexpr int kCodeRowDeltas = 2;
constexpr int kCodeBytePlanes = 1;
constexpr int kCodeDct = 4;
constexpr int kCodeDctZigzag = 8;
constexpr int kCodeExactRowDeltas = 16;
constexpr int kCodeAllSteps = kCodeRowDeltas | kCodeBytePlanes | kCodeDct | kCodeDctZigzag | kCodeExactRowDeltas;
// The lossless coding projects are written with.
constexpr int kCodeLossless = kCodeExactRowDeltas | kCodeBytePlanes;

// Brightness curve: every sample v becomes trunc(65535 (v / 65535)^e) with
// e = (1.5 - p[1][0])^1.3 / (1.5 - p[0][0])^1.3. src and dst may be the same.
// 0, or -1 (dst untouched) when the table cannot be allocated.
int MP_UI_ApplyBrightnessCurve(int width, int height, const uint16_t* src, uint16_t* dst, int unused1, int unused2,
                               const MP_Params* params);

// Codes the buffer in place with the flags. All or nothing: the one working
// buffer is had before the first step; without it (or for a null image or a
// bad size) the buffer is left as it was and MP_OUTOFMEMORY / MP_ZEROPOINTER /
// MP_RESULT_INVALID is returned. 0 on success.
int MP_UI_EncodeBuffer(uint16_t* image, int width, int height, int flags);
int MP_UI_DecodeBuffer(uint16_t* image, int width, int height, int flags);
// Codes src into dst (two buffers of the same size; src is only read) with
// the same result and statuses as copying and encoding in place. A single
// transform step (4 or 8) needs no working buffer.
int MP_UI_EncodeBufferCopy(const uint16_t* src, uint16_t* dst, int width, int height, int flags);

// 8x8 transforms of every full block of one width x height 16-bit plane from
// src into the same place of dst (src and dst may be the same plane); other
// samples of dst are left as they are. Coefficient F(u, v) sits at row v,
// column u of its block as trunc(clamp(F, -32767, 32767) + 32767.5).
void MP_DCT8x8Forward(const uint16_t* src, uint16_t* dst, int width, int height);
void MP_DCT8x8Inverse(const uint16_t* src, uint16_t* dst, int width, int height);

namespace kf::merge {

// The allocator of the coding's working buffer (null restores the core's
// scratch pool); while one is set, every coding call asks it for its
// working buffer. Tests refuse memory through it.
using CodingAlloc = void* (*)(size_t bytes);
using CodingFree = void (*)(void* block);
void SetCodingAllocator(CodingAlloc alloc, CodingFree release);

}  // namespace kf::merge
