/* Constants and small networks of the noise reduction family, shared by the
   C++ operators and their OpenCL kernels: both include this file (the kernel
   source gets it at join time), so each value is written once. Plain macros
   only, valid C++ and OpenCL C alike. */
#ifndef KF_OPERATORS_DENOISE_SHARED_H
#define KF_OPERATORS_DENOISE_SHARED_H

/* ---- rows of p: gradation spline, layer settings (blend type, opacity),
   geometry shapes ---- */
#define KF_DN_AVERAGE_SPLINE_ROW 1
#define KF_DN_AVERAGE_LAYER_ROW 2
#define KF_DN_AVERAGE_GEOMETRY_ROW 3
/* The sub average prepares geometry row 2 itself; the classification names
   no geometry row for it. */
#define KF_DN_SUBAVERAGE_GEOMETRY_ROW 2
#define KF_DN_MEDIAN_SPLINE_ROW 1
#define KF_DN_MEDIAN_LAYER_ROW 2
#define KF_DN_MEDIAN_GEOMETRY_ROW 3
#define KF_DN_GAPFILL_SPLINE_ROW 3
#define KF_DN_GAPFILL_LAYER_ROW 4
#define KF_DN_GAPFILL_GEOMETRY_ROW 5
#define KF_DN_VARIANCE_SPLINE_ROW 2
#define KF_DN_VARIANCE_LAYER_ROW 3
#define KF_DN_VARIANCE_GEOMETRY_ROW 4
#define KF_DN_MINMAX_SPLINE_ROW 1
#define KF_DN_MINMAX_LAYER_ROW 2
#define KF_DN_MINMAX_GEOMETRY_ROW 3
#define KF_DN_ITERATIVE_SPLINE_ROW 3
#define KF_DN_ITERATIVE_LAYER_ROW 4
#define KF_DN_ITERATIVE_GEOMETRY_ROW 5
/* HD, luminance HD and luminance UHD denoise. */
#define KF_DN_HD_SPLINE_ROW 2
#define KF_DN_HD_LAYER_ROW 3
#define KF_DN_HD_GEOMETRY_ROW 4
/* Iterative luminance HD: row 2 holds the caller's iteration setting. */
#define KF_DN_LUMITERHD_SPLINE_ROW 3
#define KF_DN_LUMITERHD_LAYER_ROW 4
#define KF_DN_LUMITERHD_GEOMETRY_ROW 5
#define KF_DN_MASKLUMHD_SPLINE_ROW 7
#define KF_DN_MASKLUMHD_LAYER_ROW 8
#define KF_DN_MASKLUMHD_GEOMETRY_ROW 9
/* Banding, colour, flatten and recover denoise (the neighbourhood walks). */
#define KF_DN_WALK_SPLINE_ROW 2
#define KF_DN_WALK_LAYER_ROW 3
#define KF_DN_WALK_GEOMETRY_ROW 4
/* Colour and sky smoothing. */
#define KF_DN_SMOOTH_LAYER_ROW 3
#define KF_DN_SMOOTH_GEOMETRY_ROW 4
/* Image bloom (gradation row 3) and neon light. */
#define KF_DN_BLOOM_SPLINE_ROW 3
#define KF_DN_BLOOM_LAYER_ROW 4
#define KF_DN_BLOOM_GEOMETRY_ROW 5

/* ---- the 3x3 median ----
   The fifth smallest of nine values v[0..8]: a fixed network of 19
   compare-exchanges, no loop and no branch. SORT(a, b) must leave the
   smaller of v[a] and v[b] in v[a] and the larger in v[b]; every path
   (scalar, vector, kernel) expands the same network, so all select the
   same value. The median is v[4] afterwards. */
#define KF_MEDIAN9_NETWORK(SORT) \
    SORT(1, 2) SORT(4, 5) SORT(7, 8) \
    SORT(0, 1) SORT(3, 4) SORT(6, 7) \
    SORT(1, 2) SORT(4, 5) SORT(7, 8) \
    SORT(0, 3) SORT(5, 8) SORT(4, 7) \
    SORT(3, 6) SORT(1, 4) SORT(2, 5) \
    SORT(4, 7) SORT(4, 2) SORT(6, 4) \
    SORT(4, 2)

#endif
