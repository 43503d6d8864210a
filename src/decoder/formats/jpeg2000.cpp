#include "decoder/formats/jpeg2000.h"

#include <algorithm>
#include <vector>

namespace kfdec {

namespace {

// What the main header says of each component's samples and coding.
struct SComponent {
    int depth = 0;            // bits a sample, its sign bit included
    bool sign = false;
    int reversible = -1;      // the wavelet filter: 1 reversible, 0 not, -1 not said
    int quantization = -1;    // the quantization style, -1 not said
    int lowestExponent = -1;  // the lowest band's exponent, -1 not said or out of order
    bool ownTransform = false, ownQuantization = false;  // set for this component alone
};

struct SMainHeader {
    std::vector<SComponent> components;
    bool colourTransform = false;
};

// A component index in a segment: one byte for fewer than 257 components.
int64_t componentField(const SBytes& b, int64_t at, size_t count, int64_t* index) {
    if (count < 257) {
        *index = b.d[at];
        return 1;
    }
    *index = b.be16(at);
    return 2;
}

// Takes a main header segment (marker, its body in [at, end)). False when it
// does not fit what it describes.
bool takeSegment(const SBytes& b, uint32_t marker, int64_t at, int64_t end, SMainHeader* h) {
    auto& cs = h->components;
    auto quantization = [&](SComponent& c, int64_t q, bool own) {
        if (q >= end || (c.ownQuantization && !own)) return;
        c.quantization = b.d[q] & 0x1F;
        c.lowestExponent = -1;
        c.ownQuantization = own;
        // Without quantization, one exponent a band: the lowest band's, then
        // each level's three bands one, one and two above it. Exponents out
        // of that order are themselves damaged and tell no depth.
        if (c.quantization != 0 || q + 1 >= end || (end - q - 2) % 3 != 0) return;
        const int e = b.d[q + 1] >> 3;
        for (int64_t at = q + 2; at < end; at += 3)
            if (b.d[at] >> 3 != e + 1 || b.d[at + 1] >> 3 != e + 1 || b.d[at + 2] >> 3 != e + 2) return;
        c.lowestExponent = e;
    };
    switch (marker) {
        case 0xFF51: {  // SIZ
            if (end - at < 38) return false;
            const uint32_t count = b.be16(at + 34);
            if (count < 1 || end - at < 36 + 3 * int64_t(count)) return false;
            cs.assign(count, SComponent());
            for (uint32_t i = 0; i < count; ++i) {
                const uint8_t s = b.d[at + 36 + 3 * i];
                cs[i].depth = (s & 0x7F) + 1;
                cs[i].sign = (s & 0x80) != 0;
            }
            return true;
        }
        case 0xFF52:  // COD
            if (end - at < 10) return true;
            h->colourTransform = b.d[at + 4] != 0;
            for (auto& c : cs)
                if (!c.ownTransform) c.reversible = b.d[at + 9] == 1;
            return true;
        case 0xFF53: {  // COC
            int64_t i = 0;
            if (cs.empty() || end - at < 3) return true;
            const int64_t n = componentField(b, at, cs.size(), &i);
            if (i >= int64_t(cs.size()) || at + n + 6 > end) return true;
            cs[size_t(i)].reversible = b.d[at + n + 5] == 1;
            cs[size_t(i)].ownTransform = true;
            return true;
        }
        case 0xFF5C:  // QCD
            for (auto& c : cs) quantization(c, at, false);
            return true;
        case 0xFF5D: {  // QCC
            int64_t i = 0;
            if (cs.empty() || end - at < 3) return true;
            const int64_t n = componentField(b, at, cs.size(), &i);
            if (i < int64_t(cs.size())) quantization(cs[size_t(i)], at + n, true);
            return true;
        }
        default: return true;
    }
}

// Whether the samples' depths agree with the rest of the code stream. A
// depth is one byte a component; damage to it gives a picture decoded at
// another depth (dark, clipped or noise), while the coding around it still
// tells the depth the writer meant:
// - the colour transform mixes the first three components' samples, which
//   have one depth and sign for it to mean anything;
// - a reversible wavelet coded without quantization gives its lowest band
//   as many bit planes as the samples have bits (every writer derives the
//   exponents from the depth; a picture decoded with another depth is
//   clipped or shifted away from what was coded). Only exponents in the
//   order writers give them are held against the depth: one byte of damage
//   cannot move them all together, so they then tell the depth meant.
bool depthsAgree(const SMainHeader& h) {
    const auto& cs = h.components;
    if (h.colourTransform && cs.size() >= 3)
        for (size_t i = 1; i < 3; ++i)
            if (cs[i].depth != cs[0].depth || cs[i].sign != cs[0].sign) return false;
    for (const auto& c : cs)
        if (c.reversible == 1 && c.quantization == 0 && c.lowestExponent >= 0 && c.lowestExponent != c.depth)
            return false;
    return true;
}

// The main header of the code stream in [at, end), walked; `jp2Depth` is
// the JP2 image header's one depth for every component (0: none given).
EExtent mainHeader(const SBytes& b, int64_t* at, int64_t end, int jp2Depth) {
    SMainHeader h;
    bool sized = false;
    for (;;) {
        if (*at + 4 > end) return EExtent::EndsEarly;
        const uint32_t marker = b.be16(*at);
        if (marker == 0xFF90) break;
        if ((marker & 0xFF00) != 0xFF00) return EExtent::Holds;  // the decoder decides
        const int64_t length = b.be16(*at + 2);
        if (length < 2 || *at + 2 + length > end) return EExtent::EndsEarly;
        if (!takeSegment(b, marker, *at + 4, *at + 2 + length, &h)) return EExtent::Broken;
        sized = sized || marker == 0xFF51;
        *at += 2 + length;
    }
    if (!sized) return EExtent::Holds;  // the decoder decides
    if (!depthsAgree(h)) return EExtent::Broken;
    // A JP2 image header giving one depth for all components: components of
    // different depths contradict it (the header alone damaged, with every
    // component agreeing, leaves the picture as coded).
    if (jp2Depth > 0)
        for (const auto& c : h.components)
            if (c.depth != h.components[0].depth || c.sign != h.components[0].sign) return EExtent::Broken;
    return EExtent::Holds;
}

// The code stream as CodestreamStructure walks it, with the JP2 image
// header's depth.
EExtent walkCodestream(const SBytes& b, int64_t at, int64_t end, int jp2Depth) {
    if (end - at < 4 || b.be16(at) != 0xFF4F) return EExtent::Foreign;
    at += 2;
    // The main header, up to the first tile-part.
    const EExtent header = mainHeader(b, &at, end, jp2Depth);
    if (header != EExtent::Holds || at + 2 > end || b.be16(at) != 0xFF90) return header;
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

}  // namespace

EExtent CodestreamStructure(const SBytes& b, int64_t at, int64_t end) { return walkCodestream(b, at, end, 0); }

// A JP2 file's boxes lie in the file and one of them holds the code stream.
EExtent Jp2Structure(const SBytes& b) {
    if (!b.has(0, 12) || b.be32(0) != 12 || b.be32(4) != 0x6A502020u) return EExtent::Foreign;
    int jp2Depth = 0;  // the image header's depth for every component, 0 when it gives none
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
        if (b.be32(at + 4) == 0x6A703268u) {  // 'jp2h': its image header box
            for (int64_t in = at + head; in + 8 <= at + length;) {
                const int64_t l = b.be32(in);
                if (b.be32(in + 4) == 0x69686472u) {  // 'ihdr'
                    if (l >= 22 && in + 22 <= at + length && b.d[in + 18] != 0xFF) jp2Depth = (b.d[in + 18] & 0x7F) + 1;
                    break;
                }
                if (l < 8) break;
                in += l;
            }
        }
        if (codestream) {
            EExtent e = walkCodestream(b, at + head, at + length, jp2Depth);
            // A box ending before its code stream does, the code stream whole
            // to its end marker behind it in the file (a length made smaller
            // by damage): every reader takes the code stream, as the decoder
            // does, which reads on past the box.
            if (e == EExtent::EndsEarly && at + length < b.n && walkCodestream(b, at + head, b.n, jp2Depth) == EExtent::Holds)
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
