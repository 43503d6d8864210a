// Process-wide settings of the exposure alignment, chosen by quality, and the
// transfer table that shapes the weights of bilinear alignment samples.
#pragma once

extern float MP_align_scroll_radius;
extern int MP_align_scroll_abtastrate;
extern int MP_align_scroll_patience;
extern float MP_align_zoom_percent;
extern int MP_align_zoom_steps;
extern int MP_align_zoom_centersteps;
extern int MP_align_zoom_abtastrate;
extern float MP_align_rotate_maxangle;
extern int MP_align_rotate_anglesteps;
extern int MP_align_rotate_centersteps;
extern int MP_align_rotate_abtastrate;
extern int MP_align_detail_patience;
extern int MP_align_maxiterations;
extern float MP_align_maxscore;
extern float MP_align_mingain;
extern float MP_align_minscore;
extern float MP_align_iterationgain;
extern int MP_align_markunaligned;

// Sets every alignment setting to the column of quality q (0..3; else 1).
void MP_UI_SetAlignQuality(int quality);
// Rebuilds MP_ZoomTable for the given kind (1..6; other kinds give zeros).
void MP_UI_CalcZoomTable(int kind);
// The transfer value of kind for entry i, 0..16384 (shared with core start).
int MP_ZoomTableValue(int kind, int i);
