/* Constants of the colour and levels family, shared by the C++ operators and
   their OpenCL kernels: both include this file (the kernel source gets it at
   join time), so each value is written once. Plain macros only, valid C++
   and OpenCL C alike. */
#ifndef KF_OPERATORS_COLOR_SHARED_H
#define KF_OPERATORS_COLOR_SHARED_H

/* Synthetic exposure: the luminance offset that keeps the gain table away
   from 0^negative, the largest lift (brighten) and cut (darken). */
#define KF_CO_SYNTH_LUM_OFFSET 0.001f
#define KF_CO_SYNTH_LIFT 0.5f
#define KF_CO_SYNTH_CUT 0.125f

/* Re-exposure: exposure values are mapped to 1.5 - p and raised to this
   power; the channel exponent is new^k / old^k. */
#define KF_CO_REEXPOSE_POWER 1.3f

/* Single-precision 1/65535; a level v stands for v * KF_CO_LEVEL. Results go
   back to levels as c / KF_CO_LEVEL (the exact inverse of the reading). */
#define KF_CO_LEVEL (1.0f / 65535.0f)

/* ---- rows of p: layer settings (blend type, opacity) and geometry ---- */
#define KF_CO_MANUALBW_LAYER_ROW 2
#define KF_CO_MANUALBW_GEOMETRY_ROW 3
#define KF_CO_AUTOBW_LAYER_ROW 0
#define KF_CO_AUTOBW_GEOMETRY_ROW 1
#define KF_CO_MANUALRGB_LAYER_ROW 6
#define KF_CO_MANUALRGB_GEOMETRY_ROW 7
#define KF_CO_LIGHTSHADOW_LAYER_ROW 4
#define KF_CO_LIGHTSHADOW_GEOMETRY_ROW 5
#define KF_CO_COLORLS_LAYER_ROW 2
#define KF_CO_COLORLS_GEOMETRY_ROW 3
#define KF_CO_RGBTRANSFORM_LAYER_ROW 9
#define KF_CO_RGBTRANSFORM_GEOMETRY_ROW 10
#define KF_CO_WEIGHEDRGB_LAYER_ROW 3
#define KF_CO_WEIGHEDRGB_GEOMETRY_ROW 4
#define KF_CO_FLATTEN_GEOMETRY_ROW 5
/* colour intensity and vibrance share their rows */
#define KF_CO_INTENSITY_LAYER_ROW 2
#define KF_CO_INTENSITY_GEOMETRY_ROW 3
#define KF_CO_ORIGINALBLEND_LAYER_ROW 2
#define KF_CO_ORIGINALBLEND_GEOMETRY_ROW 3
#define KF_CO_COLORMIX_LAYER_ROW 2
#define KF_CO_COLORMIX_GEOMETRY_ROW 3
/* colour temperature and daytime share their rows */
#define KF_CO_TEMPERATURE_LAYER_ROW 2
#define KF_CO_TEMPERATURE_GEOMETRY_ROW 3
/* hue shift and hue exposure share their rows */
#define KF_CO_HUE_LAYER_ROW 6
#define KF_CO_HUE_GEOMETRY_ROW 7
#define KF_CO_GREYSCALE_LAYER_ROW 6
#define KF_CO_GREYSCALE_GEOMETRY_ROW 7
#define KF_CO_COLORFILTER_LAYER_ROW 3
#define KF_CO_COLORFILTER_GEOMETRY_ROW 4
/* underwater and solarize share their rows */
#define KF_CO_UNDERWATER_LAYER_ROW 1
#define KF_CO_UNDERWATER_GEOMETRY_ROW 2
#define KF_CO_TINT_LAYER_ROW 2
#define KF_CO_TINT_GEOMETRY_ROW 3
#define KF_CO_REDEYES_LAYER_ROW 1
#define KF_CO_REDEYES_GEOMETRY_ROW 2
#define KF_CO_WHITEBALANCE_LAYER_ROW 1
#define KF_CO_WHITEBALANCE_GEOMETRY_ROW 2
#define KF_CO_BLEACH_LAYER_ROW 3
#define KF_CO_BLEACH_GEOMETRY_ROW 4
/* both key-colour looks */
#define KF_CO_SINCITY_LAYER_ROW 2
#define KF_CO_SINCITY_GEOMETRY_ROW 3

/* neighbourhood operators */
#define KF_CO_LOCALWB_LAYER_ROW 2
#define KF_CO_LOCALWB_GEOMETRY_ROW 3
/* enhance and colour enhance share their rows */
#define KF_CO_ENHANCE_LAYER_ROW 4
#define KF_CO_ENHANCE_GEOMETRY_ROW 5
#define KF_CO_ARTWORK_LAYER_ROW 2
#define KF_CO_ARTWORK_GEOMETRY_ROW 3
#define KF_CO_OILPAINT_LAYER_ROW 1
#define KF_CO_OILPAINT_GEOMETRY_ROW 2
/* position-dependent operators */
#define KF_CO_BORDER_LAYER_ROW 3
#define KF_CO_BORDER_GEOMETRY_ROW 4
#define KF_CO_VIGNETTE_LAYER_ROW 5
#define KF_CO_VIGNETTE_GEOMETRY_ROW 6
#define KF_CO_CENTERLIGHT_LAYER_ROW 4
#define KF_CO_CENTERLIGHT_GEOMETRY_ROW 5
#define KF_CO_LENS_LAYER_ROW 2
#define KF_CO_LENS_GEOMETRY_ROW 3
#define KF_CO_CHROMATIC_LAYER_ROW 5
#define KF_CO_CHROMATIC_GEOMETRY_ROW 6

/* Neutral temperature position: every channel exponent is 1 there. */
#define KF_CO_TEMPERATURE_NEUTRAL 0.35385185f

#endif
