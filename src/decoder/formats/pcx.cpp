#include "decoder/formats/pcx.h"

namespace kfdec {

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
    const int64_t need = height * planes * rowBytes;
    // Where the rows end: their bytes as they are, or their run-length codes.
    int64_t at = 128;
    if (b.d[2] == 0) {
        if (!b.has(at, need)) return EExtent::EndsEarly;
        at += need;
    } else {
        for (int64_t given = 0; given < need;) {
            if (!b.has(at, 1)) return EExtent::EndsEarly;
            const uint8_t code = b.d[at++];
            if ((code & 0xC0) == 0xC0) {
                if (!b.has(at, 1)) return EExtent::EndsEarly;
                ++at;
                given += code & 0x3F;
            } else {
                ++given;
            }
        }
    }
    // A picture of 256 colours has its palette behind the rows, after a
    // byte 12, and only version 5 has it. Without that byte readers disagree
    // on the picture: some take the last 768 bytes as the palette all the
    // same, others show the indices as grey, the image library drops the
    // colours. An earlier version's 8-bit picture has only the header's 16
    // colours, which every other reader refuses or shows wrong; the image
    // library would take the palette behind the rows all the same.
    if (bits == 8 && planes == 1 && (b.d[1] != 5 || b.n - 769 < at || b.d[b.n - 769] != 12)) return EExtent::Broken;
    return EExtent::Holds;
}

bool PcxWithOtherEncoding(const SFileBytes& file) {
    return file.size >= 128 && file.data[0] == 0x0A && file.data[2] > 1;
}

void ShapePcxStream(const SFileBytes& file, SStreamShape* shape) {
    // An encoding byte other than 0 (as they are) or 1 (run-length coded):
    // every other reader reads the rows run-length coded, the library as
    // they are; it is shown the header saying so.
    if (shape->size < 128 || file.data[0] != 0x0A || file.data[2] <= 1) return;
    shape->head.assign(reinterpret_cast<const char*>(file.data), 128);
    shape->head[2] = 1;
    shape->from = 128;
}

}  // namespace kfdec
