// The one caption painter of a crop record: the crop view draws it over its
// frame as a preview (with the optional dark box), the image writer and the
// video frames paint it over a whole black image and use the lit pixels as
// the caption's mask. Plain QtGui code: it touches no widget and no shared
// state, so writers may call it from their own threads.
#pragma once

#include "files/clamped_records.h"
#include "files/crop_data.h"

class QPainter;

// Draws the record's caption into the rectangle (left, top, right, bottom as
// x1, y1, x2, y2; right - left and bottom - top are its size). The point
// size is the rectangle's shorter side / 40, 30 or 20 for the size classes
// 0, 1, 2, so the caption keeps its proportion to the crop; the dark box is
// drawn only when allowed and asked for. Nothing for an empty rectangle or
// another size class.
void DrawSubTitle(QPainter* painter, const Helper::SClampedRectT<int>& rect, const SCropData& data, bool boxAllowed);

// Point size of the caption in a w x h rectangle for a size class; 0 for a
// class other than 0, 1, 2.
float SubTitlePointSize(int width, int height, int sizeClass);

// The caption over the painter's whole device, without the box; a device
// without a width or height gets nothing.
void PaintSubTitleOnDevice(QPainter* painter, const SCropData& data);
