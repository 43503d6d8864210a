/* Rows and constants of the relief-lighting operators and the polygon
   mosaic, shared by their C++ entries and their kernels (plain macros, no
   includes). */
#ifndef KF_OPERATORS_STYLE_RELIEF_SHARED_H
#define KF_OPERATORS_STYLE_RELIEF_SHARED_H

/* Slope weights: offsets -500..500, offset o at [500 + o]. */
#define KF_ST_RELIEF_CENTRE 500
#define KF_ST_RELIEF_WEIGHTS 1001
#define KF_ST_RELIEF_MAX_RADIUS 500
/* Radius scale of the window (the light kernel size) and of the reflector. */
#define KF_ST_RELIEF_KERNEL_SIZE 50.0f
#define KF_ST_REFLECTOR_KERNEL_SIZE 25.0f
/* Height of the light above the picture, of the reflector's light and of
   its slope vector. */
#define KF_ST_RELIEF_LIGHT_HEIGHT 0.1f
#define KF_ST_REFLECTOR_LIGHT_HEIGHT 0.15f
#define KF_ST_REFLECTOR_SLOPE_HEIGHT 0.125f
#define KF_ST_REFLECTOR_EXPONENT 4.001f
/* Factors of the normalised slopes. */
#define KF_ST_WAXPAINT_SLOPE_SCALE 10.0f
#define KF_ST_SOFTRELIEF_SLOPE_SCALE 40.0f
#define KF_ST_RELIEF_PI 3.14159274f
#define KF_ST_RELIEF_EPSILON 0.001f

#define KF_ST_WAXPAINT_LAYER_ROW 3
#define KF_ST_WAXPAINT_GEOMETRY_ROW 4
#define KF_ST_LIGHTTUNER_LAYER_ROW 3
#define KF_ST_LIGHTTUNER_GEOMETRY_ROW 4
#define KF_ST_PLASTICS_LAYER_ROW 3
#define KF_ST_PLASTICS_GEOMETRY_ROW 4
#define KF_ST_REFLECTOR_LAYER_ROW 2
#define KF_ST_REFLECTOR_GEOMETRY_ROW 3
#define KF_ST_SOFTRELIEF_LAYER_ROW 6
#define KF_ST_SOFTRELIEF_GEOMETRY_ROW 7
#define KF_ST_POLYGONIZE_LAYER_ROW 8
#define KF_ST_POLYGONIZE_GEOMETRY_ROW 9

#endif
