// The metadata library's own view of a photo's metadata block, for code
// that copies metadata from one file into another (the image writer).
#pragma once

#include <exiv2/exiv2.hpp>

#include "model/metadata.h"

namespace kfmeta {

// The block opened and read (Exiv2 wrote it in the decoder); null when
// there is none or it does not read. The block must outlive the image (the
// library reads it in place). Never throws.
Exiv2::Image::AutoPtr OpenMetadata(const SPhotoMetadata& metadata);

}  // namespace kfmeta
