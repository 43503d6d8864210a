// PNG (and the chunks of MNG): the walk of its chunks, and the file as its
// reader is shown it.
#pragma once

#include "decoder/formats/bytes.h"

namespace kfdec {

// The chunks up to the end chunk each lie in the file (a length field is
// what libpng allocates before it reads), and the picture data is there.
// Behind the picture data the file may end anywhere, in the end chunk or
// without it: whether the data before is complete, the decoder reports (its
// reader is given the whole chunks and an end chunk, ShapePngStream). A
// chunk of picture data that the file cuts ends early. Bytes without PNG's
// signature are foreign.
EExtent PngStructure(const SBytes& b);

// The structure, and picture data the deflate stream can give the rows of
// the header's picture from.
EExtent PngExtent(const SBytes& b);

// The file up to its last whole chunk (the end chunk's end when that is
// whole), with an end chunk behind it where the file has none there: one
// cut inside its end chunk, or inside any chunk behind its picture data,
// reads as ending there.
void ShapePngStream(const SFileBytes& file, SStreamShape* shape);

// An MNG file's size: the largest of its frame size and the sizes of the
// PNG and JNG pictures it holds (in its first 256 KiB); false when it names
// none.
bool MngPictureSize(const SBytes& b, int64_t* width, int64_t* height);

}  // namespace kfdec
