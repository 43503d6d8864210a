/* Constants of the sharpening and detail family, shared by the C++
   operators and their OpenCL kernels: both include this file (the kernel
   source gets it at join time), so each value is written once. Plain macros
   only, valid C++ and OpenCL C alike. */
#ifndef KF_OPERATORS_SHARPEN_SHARED_H
#define KF_OPERATORS_SHARPEN_SHARED_H

/* Encoding gamma of the working images of the colour-space conversion. */
#define KF_COLORSPACE_GAMMA 2.2f

/* ---- rows of p: gradation spline, layer settings (blend type, opacity),
   geometry shapes ---- */
#define KF_SH_SHARPEN_SPLINE_ROW 1
#define KF_SH_SHARPEN_LAYER_ROW 2
#define KF_SH_SHARPEN_GEOMETRY_ROW 3
/* The sub sharpen prepares geometry row 2 itself (its caller copies a
   geometry row there); the classification names no geometry row for it. */
#define KF_SH_SUBSHARPEN_GEOMETRY_ROW 2
/* HD, luminance HD and luminance UHD sharpening. */
#define KF_SH_HD_SPLINE_ROW 2
#define KF_SH_HD_LAYER_ROW 3
#define KF_SH_HD_GEOMETRY_ROW 4
#define KF_SH_MASKHD_SPLINE_ROW 7
#define KF_SH_MASKHD_LAYER_ROW 8
#define KF_SH_MASKHD_GEOMETRY_ROW 9
/* Gradient sharpen and soften. */
#define KF_SH_GRADIENT_SPLINE_ROW 4
#define KF_SH_GRADIENT_LAYER_ROW 5
#define KF_SH_GRADIENT_GEOMETRY_ROW 6
#define KF_SH_KERNEL_LAYER_ROW 7
#define KF_SH_KERNEL_GEOMETRY_ROW 8
/* Local contrast, contour, colour contrast, colour clouds, chroma balance and
   the highlight operators (these without gradation). */
#define KF_SH_DETAIL_SPLINE_ROW 2
#define KF_SH_DETAIL_LAYER_ROW 3
#define KF_SH_DETAIL_GEOMETRY_ROW 4
/* Masked local contrast: its entry reads the gradation from row 7 (the
   classification names row 2, from which the dispatcher fits the spline). */
#define KF_SH_MASKDETAIL_SPLINE_ROW 7
#define KF_SH_MASKDETAIL_LAYER_ROW 8
#define KF_SH_MASKDETAIL_GEOMETRY_ROW 9
/* Basic tone tools. */
#define KF_SH_BASICTOOLS_SPLINE_ROW 3
#define KF_SH_BASICTOOLS_LAYER_ROW 4
#define KF_SH_BASICTOOLS_GEOMETRY_ROW 5
/* Kirlian, fire and smoke glow; soft and fluid Kirlian. */
#define KF_SH_GLOW_LAYER_ROW 8
#define KF_SH_GLOW_GEOMETRY_ROW 9
#define KF_SH_SOFTGLOW_LAYER_ROW 3
#define KF_SH_SOFTGLOW_GEOMETRY_ROW 4

#endif
