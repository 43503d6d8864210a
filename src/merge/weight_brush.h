// Brushes on an exposure's weight-correction map (signed 16-bit, one value
// per pixel, 0 = no correction). The hard brush adds a parabolic dome of
// positive or negative correction; the soft brush pulls the map inside a disc
// towards a blurred copy of itself. Both clip to the map; callers that wrap a
// panorama's seam stroke again at x - width and x + width. Neither locks:
// two strokes on one map must not run at once.
#pragma once

#include <cstdint>

// Hard brush: centre (cx, cy), radius r, strength -1..1. Every value written
// stays within -32767..32767.
void MP_UI_PaintWeightCorrection(int width, int height, float cx, float cy, int16_t* map, float r, float strength);
// Soft brush: blends the disc towards the map blurred with a box of radius
// 35 around the stroke (columns wrap in panorama mode). Skipped when its
// working window cannot be allocated.
void MP_UI_SmoothWeightCorrection(int width, int height, float cx, float cy, int16_t* map, float r);
