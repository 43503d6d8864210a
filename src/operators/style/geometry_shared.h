/* Rows and constants of the geometric style operators (distortions, frames,
   mirrors, streaks and motion blurs, the kaleidoscope), shared by their C++
   entries and the streak kernel (plain macros, no includes). */
#ifndef KF_OPERATORS_STYLE_GEOMETRY_SHARED_H
#define KF_OPERATORS_STYLE_GEOMETRY_SHARED_H

/* Distortions. */
#define KF_ST_WAVE_CURVE_ROW 5
#define KF_ST_WAVE_LAYER_ROW 6
#define KF_ST_WAVE_GEOMETRY_ROW 7
#define KF_ST_AIRBAG_LAYER_ROW 3
#define KF_ST_AIRBAG_GEOMETRY_ROW 4
#define KF_ST_ROTATE_LAYER_ROW 4
#define KF_ST_ROTATE_GEOMETRY_ROW 5
#define KF_ST_CHROMZOOM_LAYER_ROW 5
#define KF_ST_CHROMZOOM_GEOMETRY_ROW 6
/* Frames and perspective. */
#define KF_ST_ADDFRAME_LAYER_ROW 2
#define KF_ST_ADDFRAME_GEOMETRY_ROW 3
#define KF_ST_TRAPEZ_LAYER_ROW 4
#define KF_ST_TRAPEZ_GEOMETRY_ROW 5
#define KF_ST_PERSPECTIVE_LAYER_ROW 4
#define KF_ST_PERSPECTIVE_GEOMETRY_ROW 5
#define KF_ST_HORIZON_LAYER_ROW 3
#define KF_ST_HORIZON_GEOMETRY_ROW 4
/* Mirrors, swirl and magnet. */
#define KF_ST_MIRROR_LAYER_ROW 2
#define KF_ST_MIRROR_GEOMETRY_ROW 3
#define KF_ST_TWIRL_LAYER_ROW 4
#define KF_ST_TWIRL_GEOMETRY_ROW 5
#define KF_ST_MAGNET_LAYER_ROW 4
#define KF_ST_MAGNET_GEOMETRY_ROW 5
/* Zoom-burst streaks: tone curve row 3. */
#define KF_ST_WARP_CURVE_ROW 3
#define KF_ST_WARP_LAYER_ROW 4
#define KF_ST_WARP_GEOMETRY_ROW 5
/* Longest streak, in samples, minus one; the share of the way to the centre
   one step of a streak of the full budget covers; the glow's mix factor. */
#define KF_ST_WARP_MAX_LENGTH 500.0f
#define KF_ST_WARP_STEP_SHARE 0.003f
#define KF_ST_WARP_EXPONENT 0.6f
#define KF_ST_GLOW_FACTOR 0.707f
/* Motion blurs: tone curve row 2. */
#define KF_ST_DIRBLUR_CURVE_ROW 2
#define KF_ST_DIRBLUR_LAYER_ROW 3
#define KF_ST_DIRBLUR_GEOMETRY_ROW 4
#define KF_ST_DIRBLUR_MAX_SAMPLES 500.0f
#define KF_ST_RADIALBLUR_LAYER_ROW 2
#define KF_ST_RADIALBLUR_GEOMETRY_ROW 3
#define KF_ST_RADIALBLUR_MAX_SAMPLES 200.0f
/* Kaleidoscope. */
#define KF_ST_KALEIDO_LAYER_ROW 5
#define KF_ST_KALEIDO_GEOMETRY_ROW 6

#endif
