/*
 * Reads width and height from the first bytes of a file, one small parser per format behind a
 * single switch. For the parsed formats the switch first cuts the input to a fixed head, so a size
 * lying beyond it counts as not given. On false the outputs may already be partly written and mean
 * nothing.
 */
#include "decoder/formats/small_formats.h"

#include <cstring>
#include <string>
#include <vector>

namespace kfdec {

namespace {

bool ddsSize(const SBytes& b, int64_t* w, int64_t* h) {
    if (!b.has(0, 20) || std::memcmp(b.d, "DDS ", 4) != 0) return false;
    *h = b.le32(12);
    *w = b.le32(16);
    return true;
}

bool iffSize(const SBytes& b, int64_t* w, int64_t* h) {
    const int64_t n = b.n;
    if (n < 12 || std::memcmp(b.d, "FORM", 4) != 0) return false;
    // Starts behind the 12-byte FORM header and needs 12 bytes a step: a chunk's tag, its length,
    // and the two 16-bit sizes BMHD opens with.
    for (int64_t pos = 12; pos + 12 <= n;) {
        const int64_t len = b.be32(pos + 4);
        if (std::memcmp(b.d + pos, "BMHD", 4) == 0) {
            *w = b.be16(pos + 8);
            *h = b.be16(pos + 10);
            return true;
        }
        if (len > n) break;
        // Chunks are padded to an even length: one of 5 bytes moves on by 8 + 5 + 1 = 14.
        pos += 8 + len + (len & 1);
    }
    return false;
}

bool wbmpSize(const SBytes& b, int64_t* w, int64_t* h) {
    int64_t pos = 0;
    auto multiByte = [&](int64_t* out) {
        int64_t v = 0;
        // Seven bits a byte, the high bit set while more follow: 0x81 0x00 gives 128. Five bytes
        // at most keep the value within 35 bits.
        for (int i = 0; i < 5; ++i) {
            if (!b.has(pos, 1)) return false;
            const uint8_t c = b.d[pos++];
            v = (v << 7) | (c & 0x7F);
            if (!(c & 0x80)) {
                *out = v;
                return true;
            }
        }
        return false;
    };
    int64_t type = 0;
    if (!multiByte(&type) || type != 0 || !b.has(pos, 1)) return false;
    ++pos;  // fixed header byte
    return multiByte(w) && multiByte(h);
}

// "#define <name>_width <n>" and "#define <name>_height <n>" lines.
bool xbmSize(const SBytes& b, int64_t* w, int64_t* h) {
    const std::string text(reinterpret_cast<const char*>(b.d), size_t(b.n));
    bool gotW = false, gotH = false;
    auto endsWith = [](const std::string& s, const char* tail) {
        const size_t t = std::strlen(tail);
        return s.size() >= t && s.compare(s.size() - t, t, tail) == 0;
    };
    for (size_t at = 0; at <= text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::vector<std::string> words = Words(text.substr(at, end - at));
        // After a last line without a newline this is size + 1, which ends the loop.
        at = end + 1;
        if (words.size() != 3 || words[0] != "#define") continue;
        int64_t v = 0;
        if (!ParseDecimal(words[2], &v)) continue;
        if (endsWith(words[1], "_width")) {
            *w = v;
            gotW = true;
        }
        if (endsWith(words[1], "_height")) {
            *h = v;
            gotH = true;
        }
    }
    return gotW && gotH;
}

}  // namespace

bool SmallFormatPictureSize(FREE_IMAGE_FORMAT type, const SBytes& b, int64_t* width, int64_t* height) {
    switch (type) {
        case FIF_KOALA:
            *width = 320;
            *height = 200;
            return true;
        case FIF_DDS: return ddsSize(b.head(20), width, height);
        case FIF_IFF: return iffSize(b.head(64 * 1024), width, height);
        // The longest header accepted: 5 bytes of type, 1 fixed, 5 each for width and height.
        case FIF_WBMP: return wbmpSize(b.head(16), width, height);
        case FIF_XBM: return xbmSize(b.head(4096), width, height);
        default: return false;
    }
}

}  // namespace kfdec
