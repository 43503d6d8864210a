// Run-length coded BMP pictures as the image library's reader takes them.
//
// The reader of RLE8 pictures, as the distribution has patched it, stops
// once its rows are done and never reads the end-of-picture code that most
// writers put behind the end-of-row code of the last row: it refuses every
// such picture, whole as it is. Reading that last end-of-row code as the
// end-of-picture code gives it the same pixels and the end it looks for.
#pragma once

#include <cstdio>

namespace kfdec {

// The file offset of the second byte of the code that ends the last row of
// an RLE8 BMP picture ("0 0", to be read as "0 1", the end of the picture);
// -1 when the file is no RLE8 BMP or its codes do not reach the last row.
// The file position is left where it was.
long Rle8LastRowEnd(std::FILE* file, long size);

}  // namespace kfdec
