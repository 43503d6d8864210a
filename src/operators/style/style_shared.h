/* Rows of the tone-curve, palette and style family: each operator's layer
   row (blend type, opacity) and geometry row. Plain macros, so a kernel of
   the family could include this file too. */
#ifndef KF_OPERATORS_STYLE_SHARED_H
#define KF_OPERATORS_STYLE_SHARED_H

/* Gradation curves through six knots (row 0). */
#define KF_ST_GRADATION_SPLINE_ROW 0
#define KF_ST_GRADATION_LAYER_ROW 1
#define KF_ST_GRADATION_GEOMETRY_ROW 2
/* Luminance curve through eight sliders (rows 0..7). */
#define KF_ST_ADJUSTLUM_LAYER_ROW 8
#define KF_ST_ADJUSTLUM_GEOMETRY_ROW 9
/* Colour gradation: curves of R, G, B in rows 0, 1, 2. */
#define KF_ST_COLORGRAD_LAYER_ROW 3
#define KF_ST_COLORGRAD_GEOMETRY_ROW 4
#define KF_ST_POSTERIZE_LAYER_ROW 1
#define KF_ST_POSTERIZE_GEOMETRY_ROW 2
/* Colour palette and spectrum: eight anchor sliders in rows 0..7. */
#define KF_ST_PALETTE_LAYER_ROW 8
#define KF_ST_PALETTE_GEOMETRY_ROW 9
#define KF_ST_MANDELBROT_LAYER_ROW 5
#define KF_ST_MANDELBROT_GEOMETRY_ROW 6
#define KF_ST_GRADSHARPEN_LAYER_ROW 6
#define KF_ST_GRADSHARPEN_GEOMETRY_ROW 7

/* Colour tones: layer row R, geometry row R + 1. */
#define KF_ST_NEGATIVE_LAYER_ROW 0
#define KF_ST_NEGATIVE_GEOMETRY_ROW 1
#define KF_ST_SEPIA_LAYER_ROW 2
#define KF_ST_SEPIA_GEOMETRY_ROW 3
#define KF_ST_GAMMACOLOR_LAYER_ROW 3
#define KF_ST_GAMMACOLOR_GEOMETRY_ROW 4
#define KF_ST_SIGMOID_LAYER_ROW 6
#define KF_ST_SIGMOID_GEOMETRY_ROW 7
#define KF_ST_BALANCE_LAYER_ROW 3
#define KF_ST_BALANCE_GEOMETRY_ROW 4
/* Pixel shuffling. */
#define KF_ST_POINTILIZE_LAYER_ROW 2
#define KF_ST_POINTILIZE_GEOMETRY_ROW 3
#define KF_ST_DISSOLVE_LAYER_ROW 3
#define KF_ST_DISSOLVE_GEOMETRY_ROW 4
/* Levels. */
#define KF_ST_WEIGHEDBW_LAYER_ROW 1
#define KF_ST_WEIGHEDBW_GEOMETRY_ROW 2
#define KF_ST_DYNLUM_LAYER_ROW 2
#define KF_ST_DYNLUM_GEOMETRY_ROW 3
#define KF_ST_HISTEQ_LAYER_ROW 1
#define KF_ST_HISTEQ_GEOMETRY_ROW 2
/* Composites. */
#define KF_ST_YEARTIME_LAYER_ROW 1
#define KF_ST_YEARTIME_GEOMETRY_ROW 2
#define KF_ST_POLFILTER_LAYER_ROW 3
#define KF_ST_POLFILTER_GEOMETRY_ROW 4
#define KF_ST_BWCORRECTION_LAYER_ROW 8
#define KF_ST_BWCORRECTION_GEOMETRY_ROW 9
#define KF_ST_REDUCEFOG_LAYER_ROW 1
#define KF_ST_REDUCEFOG_GEOMETRY_ROW 2
#define KF_ST_FLATTEN_LAYER_ROW 4
#define KF_ST_FLATTEN_GEOMETRY_ROW 5
#define KF_ST_TONECAL_LAYER_ROW 7
#define KF_ST_TONECAL_GEOMETRY_ROW 8
#define KF_ST_AUTORGB_LAYER_ROW 2
#define KF_ST_AUTORGB_GEOMETRY_ROW 3

/* Size of the start-up picture of the fractal operator. */
#define KF_ST_MANDELBROT_PICTURE_SIDE 250

#endif
