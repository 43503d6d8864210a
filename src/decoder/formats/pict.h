// PICT: the walk of a version 2 picture up to its first pixel map and
// through its rows, and its size.
#pragma once

#include "decoder/formats/bytes.h"

namespace kfdec {

// A version 2 picture: the 512-byte preamble, the picture's size word and
// frame, the version opcodes, then opcodes up to the first pixel map (the
// one the decoder reads), its header, colour table and rectangles, and its
// rows. The frame and the pixel map's bounds hold sides of 0 to 32767 in
// order (other readers refuse any else; the image library reads a side of
// 65535 as a giant picture).
// A packed row has a byte count of its own; a count of 0, or counts that
// run out of the file, end the picture before its last row (a count off by
// one has every later count read from the middle of row data). A row whose
// codes give a little more or less than its bytes is read as other readers
// read it (damaged pixels in one row), unless the image library would
// write a direct row's excess past its buffer or read on past the row's
// count; an indexed row that gives more than its line holds is shown to
// the library trimmed to its pixels (ShapePictStream). Rows that all give
// another length were coded for another width than the pixel map claims.
// Reserved opcodes are passed by their size as the image library passes
// them; a version 1 picture, and another opcode not known here, are left
// to the decoder.
// Pixel map bounds with a bottom or right side of 0 hold when every row is
// coded exactly for the frame's size (other readers then take the frame),
// and so does an 8-bit indexed map wider than the frame whose rows each
// give its row field's bytes, as many as the frame's width needs; a last
// row whose codes give its pixels before its count ends holds too (the
// count grown over what follows the rows).
EExtent PictStructure(const SBytes& b);

// The file as the image library is to read it: such bounds taken from the
// frame, the last row's count where its codes give the row (the library
// would unpack what follows as more of the row), and an indexed row that
// gives more than its line with the excess codes made ones that give
// nothing (the library would write the excess over the row above it, or
// past its memory).
void ShapePictStream(const SFileBytes& file, SStreamShape* shape);

// The size of the picture's frame (its reader cannot read a header alone).
bool PictPictureSize(const SBytes& b, int64_t* width, int64_t* height);

}  // namespace kfdec
