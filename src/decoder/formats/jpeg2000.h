// JPEG 2000, its code streams (J2K) and their JP2 boxes: the walks, and
// the size from the header (its readers cannot read a header alone).
#pragma once

#include "decoder/formats/bytes.h"

namespace kfdec {

// The code stream in [at, end): its main header segments and tile-parts lie
// there, and the end-of-code-stream marker follows them; a tile-part without
// a length runs to that marker. Bytes without the start marker are foreign.
// Sample depths the rest of the main header contradicts (damage to a depth
// byte) do not add up.
EExtent CodestreamStructure(const SBytes& b, int64_t at, int64_t end);

// A JP2 file's boxes lie in the file and one of them holds the code stream;
// components of different depths contradict an image header giving one.
EExtent Jp2Structure(const SBytes& b);

// The picture's size from a code stream's size segment, and from a JP2
// file's image header box (in its first 64 KiB).
bool J2kPictureSize(const SBytes& b, int64_t* width, int64_t* height);
bool Jp2PictureSize(const SBytes& b, int64_t* width, int64_t* height);

}  // namespace kfdec
