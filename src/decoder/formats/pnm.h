// The portable formats (PBM, PGM, PPM in text and binary, and PFM): the
// walk of their headers and rows, and the sample scale their reader is
// shown.
#pragma once

#include <FreeImage.h>

#include "decoder/formats/bytes.h"

namespace kfdec {

// Every row's samples after the header: a digit per bit-map pixel, a digit
// and a space per text sample, the bytes of a binary row. A file that does
// not begin as one of these holds: the decoder decides.
EExtent PnmExtent(const SBytes& b);

// A PFM file's rows of 32-bit floats after its header and scale.
EExtent PfmExtent(const SBytes& b);

// The reader scales every sample by the full value over the largest one the
// header gives, without a bound: a sample above it (a 16-bit picture of
// largest value 65534 holding 65535) wraps round to black. Every other
// reader gives such a sample full value. The reader is shown a header
// giving the full value (its samples come as stored, storedMaxValue tells
// the largest value the file gave) and ScaleToMaxValue scales them after,
// held to the full value.
void ShapePnmStream(const SFileBytes& file, SStreamShape* shape);
void ScaleToMaxValue(FIBITMAP* bmp, uint32_t maxValue);

}  // namespace kfdec
