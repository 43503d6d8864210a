// WebP: the walk of its RIFF container, and the file as its reader is
// shown it.
#pragma once

#include "decoder/formats/bytes.h"

namespace kfdec {

// The container's chunks lie in the file, the picture's own chunk is among
// them, and its coded data does not end in a long run of zero bytes: a file
// cut short and padded to its old size does (the decoder takes the zeros as
// data and gives a smeared picture without a word).
EExtent WebpStructure(const SBytes& b);

// The file up to the end its container names (the library's reader refuses
// a file with anything behind it; unusable when the container claims more
// than the file holds), with the extended header's flags for a profile,
// EXIF and XMP saying which of those chunks are there: the library's
// container reader refuses a whole file whose flags do not match, while the
// decoder of every other reader passes over them (a chunk whose name damage
// changed is an unknown chunk, and a picture without its metadata is still
// whole).
void ShapeWebpStream(const SFileBytes& file, SStreamShape* shape);

}  // namespace kfdec
