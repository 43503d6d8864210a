/* Patch half-sizes of the HD operators by quality level 0..9, shared by the
   C++ operators of the noise reduction and sharpening families and their
   OpenCL kernels (the kernel source gets this file at join time). Uses
   DN_K1..DN_K3, which runtime/mp_params.h and the head of the kernel source
   define; includes nothing itself. */
#ifndef KF_RUNTIME_HD_PATCH_TABLES_H
#define KF_RUNTIME_HD_PATCH_TABLES_H

/* HD and luminance HD denoise and sharpening, the masked luminance HD. */
#define KF_HD_PATCH_SIZES {DN_K1, DN_K1, DN_K2, DN_K2, DN_K2, DN_K3, DN_K3, DN_K3, DN_K3, DN_K3}
/* Luminance UHD denoise and sharpening. */
#define KF_UHD_PATCH_SIZES {DN_K3, DN_K3, DN_K3, DN_K3, DN_K3, DN_K3, DN_K3, DN_K3, DN_K3, DN_K3}
/* Iterative luminance HD denoise. */
#define KF_ITERHD_PATCH_SIZES {DN_K1, DN_K1, DN_K1, DN_K1, DN_K1, DN_K1, DN_K1, DN_K1, DN_K1, DN_K1}

#endif
