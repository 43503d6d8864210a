/* Rows of the painted, mosaic, retro and bubble looks of the style family:
   each operator's layer row (blend type, opacity) and geometry row, and the
   texture slots they read. Plain macros, like style_shared.h. */
#ifndef KF_OPERATORS_STYLE_PAINT_SHARED_H
#define KF_OPERATORS_STYLE_PAINT_SHARED_H

#define KF_ST_C64_LAYER_ROW 1
#define KF_ST_C64_GEOMETRY_ROW 2
#define KF_ST_HALFTONE_LAYER_ROW 3
#define KF_ST_HALFTONE_GEOMETRY_ROW 4
#define KF_ST_PAINTING_LAYER_ROW 2
#define KF_ST_PAINTING_GEOMETRY_ROW 3
#define KF_ST_OELBILD_LAYER_ROW 4
#define KF_ST_OELBILD_GEOMETRY_ROW 5
#define KF_ST_PAINTBRUSH_LAYER_ROW 7
#define KF_ST_PAINTBRUSH_GEOMETRY_ROW 8
#define KF_ST_CHALK_LAYER_ROW 6
#define KF_ST_CHALK_GEOMETRY_ROW 7
#define KF_ST_MOSAIC_LAYER_ROW 3
#define KF_ST_MOSAIC_GEOMETRY_ROW 4
#define KF_ST_BUBBLE_LAYER_ROW 3
#define KF_ST_BUBBLE_GEOMETRY_ROW 4

/* Texture slots: brush stamps (64 x 64, 16-bit, coverage in G), chalk
   grain (512 x 512, 8-bit) and theme pictures (384 x 384, 16-bit, 6 x 6
   small pictures each). */
#define KF_ST_BRUSH_FIRST_SLOT 440
#define KF_ST_BRUSH_SLOT_COUNT 32
#define KF_ST_BRUSH_SIDE 64
#define KF_ST_CHALK_FIRST_SLOT 510
#define KF_ST_CHALK_SLOT_COUNT 4
#define KF_ST_CHALK_SIDE 512
#define KF_ST_THEME_FIRST_SLOT 540
#define KF_ST_THEME_SLOT_COUNT 4
#define KF_ST_THEME_SIDE 384

#endif
