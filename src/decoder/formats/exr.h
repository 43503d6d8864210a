// OpenEXR: the walk of its headers, offset tables and chunks, and the line
// offset table its reader is shown.
#pragma once

#include "decoder/formats/bytes.h"

namespace kfdec {

// The rows one chunk of a file of scan lines holds, by its compression; 0
// for a compression the format does not know. (The program's writer patches
// the files it writes by the same table.)
inline int ExrLinesPerChunk(int compression) {
    switch (compression) {
        case 0: case 1: case 2: return 1;           // none, RLE, ZIPS
        case 3: case 5: return 16;                  // ZIP, PXR24
        case 4: case 6: case 7: case 8: return 32;  // PIZ, B44, B44A, DWAA
        case 9: return 256;                         // DWAB
        default: return 0;
    }
}

// The header (all parts) ends inside the file, every entry of the offset
// table points into the file behind the table, and the chunks it names lie
// there, each with data for its place, filling the picture once (the
// library loops for ever on a file cut inside its header or table, and
// builds a picture from whatever its memory held where chunks are missing).
// *width and *height (when given) receive the data window's size (first
// part).
bool ExrFileIsComplete(const SBytes& b, int64_t* width = nullptr, int64_t* height = nullptr);

// Whether the bytes begin as OpenEXR does (its magic number).
bool ExrMagic(const SBytes& b);

// A single-part file, of scan lines or tiles, whose offset table has an
// entry 0 (a table never written, as a writer that stopped before its end
// leaves it) is shown its head with the table rebuilt from the chunks behind
// it, each put at the place its row or tile names (of a tiled file the
// full-size level's, the level decoded); when the chunks do not give every
// place, the file as it is. The image library rebuilds such a table itself,
// but not through the library's stream, whose reads report their end the
// wrong way round: it stops after the first chunk.
void ShapeExrStream(const SFileBytes& file, SStreamShape* shape);

}  // namespace kfdec
