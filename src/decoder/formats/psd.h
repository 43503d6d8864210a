// Photoshop: the walk of its header, sections and merged picture, and the
// row-length table its reader is shown.
#pragma once

#include "decoder/formats/bytes.h"

namespace kfdec {

// The header (a version no writer gives is a damaged file, not another
// format: the signature says what it is), the sections (colour mode data,
// image resources, layers and masks) and the merged picture's data: raw,
// every row in full; run-length coded, the table of row lengths and the
// rows it names, each row's codes giving exactly its bytes (or, where the
// table alone is wrong, the codes read one row after the other doing so up
// to the data's end); deflated, at least some data. Only indexed pictures
// (a palette of 768 bytes) and duotone ones (the inks) have colour mode
// data: a length grown by damage in another mode would have the decoder
// take the next sections from inside it, and the rows from a few bytes off
// (a picture shifted sideways). A merged picture that ends early holds when
// the file's only layer gives it whole (ShapePsdStream).
EExtent PsdStructure(const SBytes& b);

// How the library's reader is shown a file the walk holds:
// - a run-length coded picture whose row table disagrees with its codes,
//   with the table its codes give (the library reads each row by its entry
//   and dies on, or garbles the picture behind, a wrong one); readers that
//   decode the rows one after the other give the whole picture;
// - a picture whose merged data end early but whose only layer covers the
//   canvas, blends normally at full opacity, is visible, has nothing that
//   changes its look and has whole channels (raw, run-length coded or
//   deflated, of an RGB or greyscale picture of 8 or 16 bits): its pixels
//   are the picture, shown to the library as the merged picture's raw data.
//   Readers that take the picture from the layers give the same;
// and in each case without the image resources from the first damaged
// block on (the library reads no picture size behind one).
// Any other file as it is.
void ShapePsdStream(const SFileBytes& file, SStreamShape* shape);

}  // namespace kfdec
