// JPEG: the walk of its markers and scans, and the end marker its reader
// is shown where the file lacks one.
#pragma once

#include "decoder/formats/bytes.h"

namespace kfdec {

// The markers and scans: a marker segment that runs past the end, or a
// file that ends before its scans have coded every coefficient of every
// component (a progressive file cut between two scans), ends early; the end
// marker may be missing, and anything may follow it. Bytes that do not
// begin as JPEG does are foreign.
EExtent JpegStructure(const SBytes& b);

// The structure, and enough coded data for `pixels` (Huffman coding needs
// at least a bit for every block; arithmetic coding far less).
EExtent JpegExtent(const SBytes& b, int64_t pixels);

// A file without its end marker is read as if it had one: a whole picture
// lacking only that decodes without a warning, and a cut one shows as such
// in the reports.
void ShapeJpegStream(const SFileBytes& file, SStreamShape* shape);

}  // namespace kfdec
