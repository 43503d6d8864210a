#include "decoder/formats/jpeg2000.h"

#include <algorithm>

namespace kfdec {

EExtent CodestreamStructure(const SBytes& b, int64_t at, int64_t end) {
    if (end - at < 4 || b.be16(at) != 0xFF4F) return EExtent::Foreign;
    at += 2;
    // The main header, up to the first tile-part.
    for (;;) {
        if (at + 4 > end) return EExtent::EndsEarly;
        const uint32_t marker = b.be16(at);
        if (marker == 0xFF90) break;
        if ((marker & 0xFF00) != 0xFF00) return EExtent::Holds;  // the decoder decides
        const int64_t length = b.be16(at + 2);
        if (length < 2 || at + 2 + length > end) return EExtent::EndsEarly;
        at += 2 + length;
    }
    while (at + 2 <= end && b.be16(at) == 0xFF90) {
        if (at + 12 > end) return EExtent::EndsEarly;
        const int64_t length = b.be32(at + 6);
        if (length == 0) {
            // Coded data never holds the end marker (a 0xFF byte is never
            // followed by one above 0x8F there): it may have data behind it.
            for (int64_t i = end - 2; i >= at + 12; --i)
                if (b.d[i] == 0xFF && b.d[i + 1] == 0xD9) return EExtent::Holds;
            return EExtent::EndsEarly;
        }
        if (length < 14 || at + length > end) return EExtent::EndsEarly;
        at += length;
    }
    return at + 2 <= end && b.be16(at) == 0xFFD9 ? EExtent::Holds : EExtent::EndsEarly;
}

// A JP2 file's boxes lie in the file and one of them holds the code stream.
EExtent Jp2Structure(const SBytes& b) {
    if (!b.has(0, 12) || b.be32(0) != 12 || b.be32(4) != 0x6A502020u) return EExtent::Foreign;
    for (int64_t at = 0; at < b.n;) {
        if (!b.has(at, 8)) return EExtent::EndsEarly;
        int64_t length = b.be32(at), head = 8;
        if (length == 1) {
            if (!b.has(at, 16)) return EExtent::EndsEarly;
            length = int64_t(b.be32(at + 8)) << 32 | b.be32(at + 12);
            head = 16;
        } else if (length == 0) {
            length = b.n - at;
        }
        const bool codestream = b.be32(at + 4) == 0x6A703263u;
        if (length < head) return EExtent::EndsEarly;
        // A code stream box claiming more than the file holds: the code
        // stream is whole when it reaches its end marker in the file (a box
        // length grown by damage; every reader takes the code stream).
        if (!b.has(at, length)) {
            if (!codestream) return EExtent::EndsEarly;
            length = b.n - at;
        }
        if (codestream) {
            EExtent e = CodestreamStructure(b, at + head, at + length);
            // A box ending before its code stream does, the code stream whole
            // to its end marker behind it in the file (a length made smaller
            // by damage): every reader takes the code stream, as the decoder
            // does, which reads on past the box.
            if (e == EExtent::EndsEarly && at + length < b.n && CodestreamStructure(b, at + head, b.n) == EExtent::Holds)
                e = EExtent::Holds;
            return e == EExtent::Foreign ? EExtent::EndsEarly : e;
        }
        at += length;
    }
    return EExtent::EndsEarly;
}

bool J2kPictureSize(const SBytes& b, int64_t* w, int64_t* h) {
    if (!b.has(0, 4 + 2 + 2 + 16) || b.d[0] != 0xFF || b.d[1] != 0x4F || b.d[2] != 0xFF || b.d[3] != 0x51) return false;
    const int64_t xs = b.be32(8), ys = b.be32(12), xo = b.be32(16), yo = b.be32(20);
    *w = xs - xo;
    *h = ys - yo;
    return true;
}

bool Jp2PictureSize(const SBytes& b, int64_t* w, int64_t* h) {
    const int64_t n = b.n;
    // Boxes at the top level; the image header box sits in the JP2 header
    // super box.
    int64_t pos = 0;
    while (pos + 8 <= n) {
        int64_t len = b.be32(pos);
        const uint32_t type = b.be32(pos + 4);
        int64_t head = 8;
        if (len == 1) {
            if (pos + 16 > n) return false;
            len = int64_t(b.be32(pos + 8)) << 32 | b.be32(pos + 12);
            head = 16;
        } else if (len == 0) {
            len = n - pos;
        }
        if (len < head) return false;
        if (type == 0x6A703268) {  // 'jp2h': look inside
            int64_t in = pos + head;
            const int64_t end = std::min(n, pos + len);
            while (in + 8 <= end) {
                const int64_t l = b.be32(in);
                if (b.be32(in + 4) == 0x69686472) {  // 'ihdr'
                    if (in + 16 > n) return false;
                    *h = b.be32(in + 8);
                    *w = b.be32(in + 12);
                    return true;
                }
                if (l < 8) return false;
                in += l;
            }
            return false;
        }
        pos += len;
    }
    return false;
}

}  // namespace kfdec
