// Photo CD: the image pack's signature, and how its reader's picture is
// turned upright.
#pragma once

#include "decoder/formats/bytes.h"

namespace kfdec {

// An image pack names itself at 0x800; without that name a file called .pcd
// is no Photo CD picture (the image library would read any bytes at the
// base picture's offset as one), and an overview pack is laid out otherwise.
EExtent PcdStructure(const SBytes& b);

// Whether the file carries that name. The library does not check it, and
// LibRaw takes a pack holding only the base picture for a headerless camera
// file of the same size: the name tells.
bool PcdSigned(const SFileBytes& file);

// The picture's quarter turn as an EXIF orientation (0: none), from the low
// bits of the image pack's attribute byte at 0xE02, as ImageMagick and
// Pillow read it: 1 turns the stored picture a quarter counter-clockwise
// (orientation 8), 3 a quarter clockwise (6).
int PcdTurn(const SFileBytes& file);

// FreeImage's Photo CD reader puts the first stored row, the top one, at
// the bottom, unless byte 72 of the file has the value it takes for "stored
// bottom up"; the picture is then upside down, as no other reader shows it.
bool PcdUpsideDown(const SFileBytes& file);

}  // namespace kfdec
