// The sizes of the formats that have no walk of their own and whose reader
// cannot read a header alone (Koala, DDS, IFF, WBMP, XBM), from their
// headers.
#pragma once

#include <FreeImage.h>

#include "decoder/formats/bytes.h"

namespace kfdec {

// The size the header of a file of `type` gives, read from its first bytes;
// false when the header does not give one (or `type` is none of these).
bool SmallFormatPictureSize(FREE_IMAGE_FORMAT type, const SBytes& b, int64_t* width, int64_t* height);

}  // namespace kfdec
