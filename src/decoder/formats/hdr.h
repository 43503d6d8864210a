// Radiance HDR: the walk of its scan lines.
#pragma once

#include "decoder/formats/bytes.h"

namespace kfdec {

// Walks the scan lines as the decoder reads them: run-length coded lines
// (two 2s and the width, then each channel's runs) or, from the first line
// that is not, flat pixels of four bytes to the end.
EExtent HdrExtent(const SBytes& b);

}  // namespace kfdec
