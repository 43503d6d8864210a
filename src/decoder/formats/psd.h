// Photoshop: the walk of its header, sections and merged picture, and the
// row-length table its reader is shown.
#pragma once

#include "decoder/formats/bytes.h"

namespace kfdec {

// The header (a version no writer gives is a damaged file, not another
// format: the signature says what it is), the sections (colour mode data,
// image resources, layers and masks) and the merged picture's data: raw,
// every row in full; run-length coded, the table of row lengths and the
// rows it names; deflated, at least some data. Only indexed pictures (a
// palette of 768 bytes) and duotone ones (the inks) have colour mode data:
// a length grown by damage in another mode would have the decoder take the
// next sections from inside it, and the rows from a few bytes off (a
// picture shifted sideways).
EExtent PsdStructure(const SBytes& b);

// A run-length coded picture whose row-length table is right for every row
// but the last is shown the table as its codes give it. The last row lies
// where the table's other entries put it, and its codes fill it whatever
// its entry says (readers that decode the rows one after the other give the
// whole picture; a file with layers gives the same picture from its
// layers); the library reads the row by its entry, out of its buffers, and
// dies. (A wrong entry for an earlier row moves the rows behind it, and
// readers disagree on where they lie: left alone.)
void ShapePsdStream(const SFileBytes& file, SStreamShape* shape);

}  // namespace kfdec
