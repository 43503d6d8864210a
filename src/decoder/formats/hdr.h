// Radiance HDR: the walk of its scan lines, and the size line its reader
// is shown.
#pragma once

#include "decoder/formats/bytes.h"

namespace kfdec {

// Walks the scan lines as the decoder reads them: run-length coded lines
// (two 2s and the width, then each channel's runs) or, from the first line
// that is not, flat pixels of four bytes to the end.
EExtent HdrExtent(const SBytes& b);

// A size line giving the rows as "+Y" (stored from the bottom up): the
// library reads "-Y" alone and refuses it; every other reader gives the rows
// as stored, the first on top, as the library does when shown "-Y".
void ShapeHdrStream(const SFileBytes& file, SStreamShape* shape);

}  // namespace kfdec
