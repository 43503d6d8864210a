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
//
// KF_SIMD_CLONES_NO_TRAPS: the same clones, compiled as if floating-point
// operations raised no exceptions. With exceptions in play the compiler
// will not compute a division or a float-to-int conversion that the scalar
// code reaches only on one side of a select (it moves them into a branch
// when the other side is a constant), and the branch stops the vectoriser.
// The values are the same either way: the option only forgets the exception
// flags, which nothing in the program reads.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define KF_SIMD_CLONES __attribute__((target_clones("avx2", "default"), optimize("O3")))
#define KF_SIMD_CLONES_NO_TRAPS \
    __attribute__((target_clones("avx2", "default"), optimize("O3", "no-trapping-math")))
#else
#define KF_SIMD_CLONES
#define KF_SIMD_CLONES_NO_TRAPS
#endif
