// Run-time SIMD dispatch of the hot per-pixel loops.
//
// One mechanism for the whole program: GCC function multi-versioning. A loop
// marked KF_SIMD_CLONES is compiled once for the x86-64 baseline (SSE2) and
// once for AVX2 (the patch denoise's kernels already were), and the loader
// picks the widest version
// the processor runs (an ifunc resolved once at start). It needs no library
// beyond the compiler, keeps each loop in plain C++ that the auto-vectoriser
// widens (so the scalar code stays the one reference), and none of the
// clones enables FMA: without fused multiply-adds every version rounds
// exactly as the baseline does, so the results are the same bit for bit on
// every processor. A portable SIMD library would bring its own types into
// every loop and a new package for a gain these loops do not need.
//
// Only for functions with external or internal linkage that are called
// (not inlined) from the pixel loop: a clone is reached through the ifunc,
// so the body should hold a whole row or block.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define KF_SIMD_CLONES __attribute__((target_clones("avx2", "default"), optimize("O3")))
#else
#define KF_SIMD_CLONES
#endif
