// GIF: the walk up to its first picture and through that picture's codes,
// its size, and the file as its reader is shown it (up to that picture).
#pragma once

#include "decoder/formats/bytes.h"

namespace kfdec {

// The blocks up to the first picture and its codes: a file cut in the first
// picture, or whose codes give fewer pixels than its image descriptor
// claims (a size grown by damage: the decoder would allocate the claimed
// picture), ends early; its trailer may be missing. Bytes that do not begin
// as GIF does are foreign.
EExtent GifStructure(const SBytes& b);

// The size of the file's first picture (its first image descriptor), the
// picture the decoder gives; the logical screen around it may be larger or
// smaller. False when the file holds no image descriptor.
bool GifPictureSize(const SBytes& b, int64_t* width, int64_t* height);

// The file up to its first picture's end (the picture the program takes),
// with its trailer behind: the reader refuses a file that ends without it,
// or whose later blocks are damaged, whole as that picture is. One cut
// behind its picture's last data sub-block is given the block terminator as
// well: every pixel is there.
void ShapeGifStream(const SFileBytes& file, SStreamShape* shape);

}  // namespace kfdec
