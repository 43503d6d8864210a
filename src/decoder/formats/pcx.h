// PCX: the walk of its rows and palette, and the header its reader is
// shown.
#pragma once

#include "decoder/formats/bytes.h"

namespace kfdec {

// Every row of every plane in the file: run-length coded, the codes walked
// until they have given them all (a run may cross into the next row). A
// plane's row holds the picture's width: a window grown by damage beyond
// the bytes of a row would have the decoder allocate the claimed picture
// and fill it from the wrong bytes.
//
// An encoding byte of 0 gives the rows as they are; any other is read as
// run-length coded (1), as every reader but the image library reads it
// (its reader is shown a header saying 1).
EExtent PcxStructure(const SBytes& b);

// A PCX header but for its encoding byte (beyond 1), which the library's
// type check refuses: read as the run-length coded picture others read.
bool PcxWithOtherEncoding(const SFileBytes& file);

void ShapePcxStream(const SFileBytes& file, SStreamShape* shape);

}  // namespace kfdec
