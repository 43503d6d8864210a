#include "decoder/formats/pcx.h"

namespace kfdec {

namespace {

// Where the rows of every plane end: their bytes as they are, or (coded)
// their run-length codes walked until they have given them all (a run may
// cross into the next row); 0 when the file ends first or its header gives
// no rows.
uint64_t rowsEnd(const SBytes& b, bool coded) {
    if (!b.has(0, 128)) return 0;
    const int64_t width = int64_t(b.le16(8)) - b.le16(4) + 1, height = int64_t(b.le16(10)) - b.le16(6) + 1;
    const int64_t planes = b.d[65], rowBytes = b.le16(66);
    if (width <= 0 || height <= 0 || planes == 0 || rowBytes == 0) return 0;
    const int64_t need = height * planes * rowBytes;
    if (!coded) return b.has(128, need) ? uint64_t(128 + need) : 0;
    int64_t at = 128;
    for (int64_t given = 0; given < need;) {
        if (!b.has(at, 1)) return 0;
        const uint8_t code = b.d[at++];
        if ((code & 0xC0) == 0xC0) {
            if (!b.has(at, 1)) return 0;
            ++at;
            given += code & 0x3F;
        } else {
            ++given;
        }
    }
    return uint64_t(at);
}

// Whether rows said to be stored as they are (encoding 0) are run-length
// coded rows whose encoding byte was damaged: read as they are they do not
// end where the file (or its 256-colour palette) does, and their codes
// give exactly the picture's rows ending there. Other readers split on such
// a file (some read the codes as pixels); the codes give the photo. Rows
// really stored as they are whose bytes also read as such codes give the
// same pixels either way only when no byte is a run: so the file's own
// length decides.
bool codedRowsSaidPlain(const SBytes& b) {
    if (!b.has(0, 128) || b.d[2] != 0) return false;
    auto endsFile = [&b](uint64_t end) {
        const int64_t at = int64_t(end);
        return end != 0 && (at == b.n || (b.has(at, 769) && at + 769 == b.n && b.d[at] == 12));
    };
    return !endsFile(rowsEnd(b, false)) && endsFile(rowsEnd(b, true));
}

// Where the rows of every plane end, as the reader will read them.
uint64_t pictureEnd(const SBytes& b) {
    if (!b.has(0, 128)) return 0;
    return rowsEnd(b, b.d[2] != 0 || codedRowsSaidPlain(b));
}

// Where the 768 bytes of the palette begin, behind the picture's data
// ending at `end`; -1 when the file holds none. Writers put it behind the
// data after a byte 12, which most readers look for as the file's last 769
// bytes; ImageMagick reads it from behind the data. So is it found: behind
// the data after its 12 (whatever follows it), as the file's last bytes
// after a 12 (a writer that left bytes between), or behind the data with
// its 12 damaged when it ends the file.
int64_t paletteBehind(const SBytes& b, uint64_t end) {
    const int64_t at = int64_t(end);
    if (end == 0 || !b.has(at, 769)) return -1;
    if (b.d[at] == 12) return at + 1;
    if (b.d[b.n - 769] == 12) return b.n - 768;
    if (b.n - at == 769) return at + 1;
    return -1;
}

}  // namespace

EExtent PcxStructure(const SBytes& b) {
    if (!b.has(0, 128) || b.d[0] != 0x0A) return EExtent::Foreign;
    // The versions writers give: 0, 2 to 5 (1 was never used).
    if (b.d[1] > 5 || b.d[1] == 1) return EExtent::Broken;
    const int64_t width = int64_t(b.le16(8)) - b.le16(4) + 1, height = int64_t(b.le16(10)) - b.le16(6) + 1;
    const int64_t bits = b.d[3], planes = b.d[65], rowBytes = b.le16(66);
    if (width <= 0 || height <= 0 || planes == 0) return EExtent::Holds;  // the decoder refuses it
    // Rows shorter than the width (none at all, say): the image library
    // reads them as rows of the width and fills a picture from the wrong
    // bytes, where every other reader refuses the file.
    if (rowBytes == 0 || ((bits == 1 || bits == 2 || bits == 4 || bits == 8) && rowBytes < (width * bits + 7) / 8))
        return EExtent::Broken;
    const uint64_t end = pictureEnd(b);
    if (end == 0) return EExtent::EndsEarly;
    // A picture of 256 colours has its palette behind the rows, and only
    // version 5 has it. Without one there readers disagree on the picture
    // (some take the last 768 bytes for a palette all the same, others show
    // the indices as grey). An earlier version's 8-bit picture has only the
    // header's 16 colours, which every other reader refuses or shows wrong;
    // the image library would take the palette behind the rows all the same.
    if (bits == 8 && planes == 1 && (b.d[1] != 5 || paletteBehind(b, end) < 0)) return EExtent::Broken;
    return EExtent::Holds;
}

bool PcxWithOtherEncoding(const SFileBytes& file) {
    return file.size >= 128 && file.data[0] == 0x0A && file.data[2] > 1;
}

void ShapePcxStream(const SFileBytes& file, SStreamShape* shape) {
    if (shape->size < 128 || file.data[0] != 0x0A) return;
    // An encoding byte other than 0 (as they are) or 1 (run-length coded):
    // every other reader reads the rows run-length coded, the library as
    // they are; it is shown the header saying so.
    // Run-length coded rows whose encoding byte was damaged to 0 are
    // shown as coded, too.
    const SBytes b(file.data, int64_t(shape->size));
    const bool encoding = file.data[2] > 1 || codedRowsSaidPlain(b);
    // A 256-colour palette found elsewhere than as the file's last 769
    // bytes behind a 12 (bytes behind it, its 12 damaged): the library
    // looks for it only there, and is shown the file ending with it.
    const int64_t palette = file.data[3] == 8 && file.data[65] == 1 ? paletteBehind(b, pictureEnd(b)) : -1;
    const bool moved = palette > 0 && (palette + 768 != b.n || file.data[palette - 1] != 12);
    if (!encoding && !moved) return;
    shape->head.assign(reinterpret_cast<const char*>(file.data), moved ? size_t(palette) + 768 : 128);
    if (encoding) shape->head[2] = 1;
    if (moved) shape->head[size_t(palette) - 1] = 12;
    shape->from = moved ? shape->size : 128;
}

}  // namespace kfdec
