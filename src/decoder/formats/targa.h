// Targa: the walk of its rows or run-length packets.
#pragma once

#include "decoder/formats/bytes.h"

namespace kfdec {

// Uncompressed: every pixel's bytes in the file after the header, the
// identification field and the colour map. Run-length coded: the packets
// walked until they have given every pixel. A header of a kind, colour map
// or depth Targa does not have is foreign.
EExtent TargaStructure(const SBytes& b);

}  // namespace kfdec
