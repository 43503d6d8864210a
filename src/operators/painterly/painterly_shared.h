/* Parameter rows of the smoothing, grain and painterly operators: layer row
   (blend type in column 0, opacity in percent in column 1), geometry row and
   gradation (spline) row of each; and the constants the painterly operators
   share with their OpenCL kernels. Both sides include this file (the kernel
   source gets it at join time), so it holds plain macros only and includes
   nothing. */
#ifndef KF_OPERATORS_PAINTERLY_SHARED_H
#define KF_OPERATORS_PAINTERLY_SHARED_H

#define KF_PT_CHANNELSMOOTH_LAYER_ROW 4
#define KF_PT_CHANNELSMOOTH_GEOMETRY_ROW 5
#define KF_PT_IMAGESMOOTH_SPLINE_ROW 2
#define KF_PT_IMAGESMOOTH_LAYER_ROW 3
#define KF_PT_IMAGESMOOTH_GEOMETRY_ROW 4
#define KF_PT_VEILINGGLARE_SPLINE_ROW 2
#define KF_PT_VEILINGGLARE_LAYER_ROW 3
#define KF_PT_VEILINGGLARE_GEOMETRY_ROW 4

#define KF_PT_GAUSSSMOOTH_LAYER_ROW 1
#define KF_PT_GAUSSSMOOTH_GEOMETRY_ROW 2
#define KF_PT_GAUSSAURA_LAYER_ROW 3
#define KF_PT_GAUSSAURA_GEOMETRY_ROW 4

#define KF_PT_HSL_SPLINE_ROW 3
#define KF_PT_HSL_LAYER_ROW 4
#define KF_PT_HSL_GEOMETRY_ROW 5
#define KF_PT_ADJUSTHSL_LAYER_ROW 5
#define KF_PT_ADJUSTHSL_GEOMETRY_ROW 6

#define KF_PT_ADDGRAIN_SPLINE_ROW 2
#define KF_PT_ADDGRAIN_LAYER_ROW 3
#define KF_PT_ADDGRAIN_GEOMETRY_ROW 4
#define KF_PT_FRACTALGRAIN_SPLINE_ROW 3
#define KF_PT_FRACTALGRAIN_LAYER_ROW 4
#define KF_PT_FRACTALGRAIN_GEOMETRY_ROW 5

#define KF_PT_LUMCONTRAST_SPLINE_ROW 3
#define KF_PT_LUMCONTRAST_LAYER_ROW 4
#define KF_PT_LUMCONTRAST_GEOMETRY_ROW 5
#define KF_PT_SOFTCONTOUR_SPLINE_ROW 2
#define KF_PT_SOFTCONTOUR_LAYER_ROW 3
#define KF_PT_SOFTCONTOUR_GEOMETRY_ROW 4
#define KF_PT_SOFTRGB_SPLINE_ROW 2
#define KF_PT_SOFTRGB_LAYER_ROW 3
#define KF_PT_SOFTRGB_GEOMETRY_ROW 4
#define KF_PT_SOFTBORDER_SPLINE_ROW 6
#define KF_PT_SOFTBORDER_LAYER_ROW 7
#define KF_PT_SOFTBORDER_GEOMETRY_ROW 8

/* ---- painterly operators ---- */
#define KF_PT_CHROMATIC_LAYER_ROW 2
#define KF_PT_CHROMATIC_GEOMETRY_ROW 3
#define KF_PT_COMIC_LAYER_ROW 5
#define KF_PT_COMIC_GEOMETRY_ROW 6
#define KF_PT_PENCIL_SPLINE_ROW 2
#define KF_PT_PENCIL_LAYER_ROW 3
#define KF_PT_PENCIL_GEOMETRY_ROW 4
#define KF_PT_LIGHTPAINT_LAYER_ROW 5
#define KF_PT_LIGHTPAINT_GEOMETRY_ROW 6
#define KF_PT_POPART_LAYER_ROW 5
#define KF_PT_POPART_GEOMETRY_ROW 6
#define KF_PT_PSYCHO_SPLINE_ROW 3
#define KF_PT_PSYCHO_LAYER_ROW 4
#define KF_PT_PSYCHO_GEOMETRY_ROW 5
#define KF_PT_MORPH_SPLINE_ROW 2
#define KF_PT_MORPH_LAYER_ROW 3
#define KF_PT_MORPH_GEOMETRY_ROW 4
#define KF_PT_ARTIFACTS_LAYER_ROW 3
#define KF_PT_ARTIFACTS_GEOMETRY_ROW 4
#define KF_PT_DITHER_LAYER_ROW 1
#define KF_PT_DITHER_GEOMETRY_ROW 2

/* Largest kernel radius of chromatic aberration removal at size 1, and of
   the paint operators (comic paint at size 1; pencil paint uses half). */
#define KF_PT_MAX_CA_KERNELSIZE 30.0f
#define KF_PT_MAX_PA_KERNELSIZE 50.0f
#define KF_PT_PENCIL_RADIUS 25.0f
/* Chromatic aberration: range weight 1 / (|dl| + offset), the threshold
   below which a colour difference counts as none, the strength scale and
   the single-precision 0.3333 / 65535 that turns a sum of three channel
   differences into a mean in 0..1. */
#define KF_PT_CA_RANGE_OFFSET 0.05f
#define KF_PT_CA_THRESHOLD 0.02f
#define KF_PT_CA_POWER_SCALE 20.0f
#define KF_PT_CA_DIFF_SCALE 5.085832e-06f
/* Pencil paint: the stroke test t = (D / n - offset) * gain, the exponent
   floor added to the sensitivity power. */
#define KF_PT_PENCIL_STROKE_OFFSET 0.4f
#define KF_PT_PENCIL_STROKE_GAIN 1.66666f
#define KF_PT_POWER_FLOOR 0.001f

#endif
