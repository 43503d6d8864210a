#include "decoder/formats/jpeg.h"

#include <algorithm>
#include <cstring>

namespace kfdec {

namespace {

const uint8_t kJpegEnd[2] = {0xFF, 0xD9};

// What a walk of a JPEG file's markers finds.
struct SJpegWalk {
    EExtent verdict = EExtent::Holds;
    int64_t entropy = 0;  // bytes of coded scan data
    bool arithmetic = false;
    bool ended = false;   // the end marker was found
};

SJpegWalk walkJpeg(const SBytes& b) {
    SJpegWalk w;
    if (!b.has(0, 4) || b.d[0] != 0xFF || b.d[1] != 0xD8) {
        w.verdict = EExtent::Foreign;
        return w;
    }
    // Per component id: the coefficients whose last bit has come.
    uint64_t done[256] = {};
    int components[256];
    int componentCount = 0;
    bool sawFrame = false, sawScan = false, huffmanTables = false, arithmeticTables = false;
    int64_t at = 2;
    for (;;) {
        // A marker, after any fill bytes; the end of the file between
        // segments is a file without its end marker.
        if (at >= b.n) break;
        if (!b.has(at, 2)) {
            w.verdict = EExtent::EndsEarly;
            return w;
        }
        if (b.d[at] != 0xFF) return w;  // no marker where one belongs: the decoder decides
        const uint8_t marker = b.d[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        at += 2;
        if (marker == 0xD9) {
            w.ended = true;
            break;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (!b.has(at, 2)) {
            w.verdict = EExtent::EndsEarly;
            return w;
        }
        const int64_t length = b.be16(at);
        if (length < 2 || !b.has(at, length)) {
            w.verdict = EExtent::EndsEarly;
            return w;
        }
        if (marker == 0xC4) huffmanTables = true;
        if (marker == 0xCC) arithmeticTables = true;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && length >= 8) {
            sawFrame = true;
            if (marker >= 0xC9) w.arithmetic = true;
            componentCount = std::min<int>(b.d[at + 7], (int(length) - 8) / 3);
            for (int i = 0; i < componentCount; ++i) components[i] = b.d[at + 8 + 3 * i];
        }
        if (marker == 0xDA && length >= 6) {
            // Which coefficients of which components this scan finishes:
            // those of its spectral band, when its approximation is the last.
            const int n = std::min<int>(b.d[at + 2], (int(length) - 6) / 2);
            const int64_t params = at + 3 + 2 * n;
            const int ss = b.d[params], se = std::min<int>(63, b.d[params + 1]), al = b.d[params + 2] & 0x0F;
            if (al == 0 && ss <= se) {
                const uint64_t band = (se - ss == 63 ? ~uint64_t(0) : ((uint64_t(1) << (se - ss + 1)) - 1)) << ss;
                for (int i = 0; i < n; ++i) done[b.d[at + 3 + 2 * i]] |= band;
            }
        }
        at += length;
        if (marker != 0xDA) continue;
        // The scan's coded data runs to the next marker that is not a
        // restart marker, or to the end of a file without its end marker.
        sawScan = true;
        const int64_t start = at;
        for (;;) {
            const void* ff = at < b.n ? std::memchr(b.d + at, 0xFF, size_t(b.n - at)) : nullptr;
            if (!ff) {
                at = b.n;
                break;
            }
            at = static_cast<const uint8_t*>(ff) - b.d;
            if (!b.has(at, 2)) {
                at = b.n;
                break;
            }
            const uint8_t next = b.d[at + 1];
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7) || next == 0xFF) {
                at += next == 0xFF ? 1 : 2;
                continue;
            }
            break;
        }
        w.entropy += at - start;
    }
    if (!sawFrame || !sawScan) {
        w.verdict = EExtent::EndsEarly;
        return w;
    }
    // A frame of one coding over tables of the other only (Huffman tables
    // before an arithmetic frame's scans, or conditioning tables before a
    // Huffman frame's): the frame's kind changed by damage, and libjpeg
    // would decode the scans into noise. (Either frame may go without
    // tables of its own: libjpeg has defaults for both.)
    if (w.arithmetic ? huffmanTables && !arithmeticTables : arithmeticTables && !huffmanTables) {
        w.verdict = EExtent::Broken;
        return w;
    }
    // A file that says where it ends may leave coefficients out (the
    // decoder takes them as zero); one cut short must not have.
    if (!w.ended)
        for (int i = 0; i < componentCount; ++i)
            if (done[components[i]] != ~uint64_t(0)) {
                w.verdict = EExtent::EndsEarly;
                return w;
            }
    return w;
}

}  // namespace

EExtent JpegStructure(const SBytes& b) { return walkJpeg(b).verdict; }

EExtent JpegExtent(const SBytes& b, int64_t pixels) {
    const SJpegWalk w = walkJpeg(b);
    if (w.verdict != EExtent::Holds) return w.verdict;
    // Arithmetic coding can code a blank block in a small fraction of a bit.
    return ByRatio(pixels, w.entropy, w.arithmetic ? MaxPixelsPerFileByte(FIF_JPEG) : kJpegPixelsPerByte);
}

void ShapeJpegStream(const SFileBytes& file, SStreamShape* shape) {
    // Behind a file with an end marker earlier (and data after it) the
    // added one is never read.
    const bool ended = shape->size >= sizeof kJpegEnd &&
                       std::memcmp(file.data + shape->size - sizeof kJpegEnd, kJpegEnd, sizeof kJpegEnd) == 0;
    if (!ended && shape->size > 0) {
        shape->end = kJpegEnd;
        shape->endBytes = sizeof kJpegEnd;
    }
}

}  // namespace kfdec
