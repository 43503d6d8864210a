// SGI: the walk of its rows and row tables, its size, and the rows its
// reader is shown.
#pragma once

#include "decoder/formats/bytes.h"

namespace kfdec {

// Uncompressed: every channel's rows after the 512-byte header. Run-length
// coded: the tables of row offsets and lengths, and every row they name,
// in the file behind the tables, its runs giving no more than the
// picture's width (a run of `count` samples given as they are when its high
// bit is set, else one sample repeated; a count of 0 ends the row, the rest
// of it left black, as every reader does). The image library reads a
// storage or dimension field no writer gives, and a row whose runs overrun
// it, and fills the picture from whatever it finds.
EExtent SgiStructure(const SBytes& b);

// The size its header gives (its reader cannot read a header alone).
bool SgiPictureSize(const SBytes& b, int64_t* width, int64_t* height);

// A run-length coded file whose rows do not each give exactly the
// picture's width before their closing count of 0 is shown its rows again,
// each filled up with black. A row's runs may stop short of the width (a
// count of 0 early: a row of zeroed bytes, a width grown by one): every
// other reader leaves the rest of the row black, while the library reads
// on past the row's end, out of the file. A row whose runs overrun the
// width is refused before (the structure walk), and cut at the width here.
void ShapeSgiStream(const SFileBytes& file, SStreamShape* shape);

}  // namespace kfdec
