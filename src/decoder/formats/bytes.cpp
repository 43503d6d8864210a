#include "decoder/formats/bytes.h"

namespace kfdec {

int64_t MaxPixelsPerFileByte(FREE_IMAGE_FORMAT type) {
    switch (type) {
        // Uncompressed or nearly: at most a byte holds eight pixels (one bit
        // each); a DXT block of 8 bytes holds 16.
        case FIF_PBM: case FIF_PBMRAW: case FIF_PGM: case FIF_PGMRAW: case FIF_PPM: case FIF_PPMRAW:
        case FIF_PFM: case FIF_WBMP: case FIF_XBM: case FIF_XPM: case FIF_DDS: case FIF_KOALA: case FIF_PCD:
            return 8;
        // Radiance's runs: 127 values of one channel in two bytes, four
        // channels a pixel.
        case FIF_HDR:
            return 16;
        // A camera RAW file's sensor data: at least a bit or two per pixel
        // even losslessly compressed; a lossy DNG is JPEG (512 pixels a
        // byte at most).
        case FIF_RAW:
            return 512;
        // BMP's run lengths: 255 pixels in a two-byte code; codes that skip
        // rows or the rest of the picture are for icons, not whole pictures.
        case FIF_BMP:
            return 1024;
        // LZW gives at most about 1400 bytes per byte before its table is
        // full and starts again.
        case FIF_GIF:
            return 4096;
        // Run lengths (Photoshop, Targa, PCX, SGI, Sun raster, IFF, PICT,
        // Dr. Halo) give at most a few thousand pixels per byte, deflate
        // (MNG, JNG, Photoshop's zip) about 8000 for one-bit pictures.
        // Arithmetic-coded JPEG (its Huffman-coded files are held to 512
        // pixels a byte) codes a blank block in a small fraction of a bit.
        case FIF_PSD: case FIF_TARGA: case FIF_PCX: case FIF_SGI: case FIF_RAS: case FIF_IFF: case FIF_PICT:
        case FIF_CUT: case FIF_MNG: case FIF_JNG: case FIF_PNG: case FIF_JPEG:
            return 16384;
        // OpenEXR (at least two bytes a pixel; its DWA coding deflates runs
        // of zero coefficients, some 30000 bytes a byte for a blank
        // picture), JPEG 2000, WebP and JPEG XR, whose entropy coders code
        // an empty block in next to nothing: bounds that only catch files of
        // a few hundred bytes claiming a large picture.
        case FIF_EXR: case FIF_TIFF:
            return 65536;
        // WebP's lossless coder gives a picture of one colour in a few
        // dozen bytes whatever its size (a code of one symbol takes no bits),
        // and the wavelet coders of JPEG 2000 and JPEG XR skip empty blocks
        // in a bit or less: these formats claim any size in any number of
        // bytes, and only their decoder can tell a file that ends early.
        case FIF_J2K: case FIF_JP2: case FIF_WEBP: case FIF_JXR:
            return 0;
        default:
            return 0;
    }
}

bool ParseDecimal(const std::string& text, int64_t* value) {
    *value = 0;
    // Up to a zero byte, as a C string reads, white space around it left out.
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    std::string t = text.substr(0, text.find('\0'));
    while (!t.empty() && space(t.back())) t.pop_back();
    size_t at = 0;
    while (at < t.size() && space(t[at])) ++at;
    bool negative = false;
    if (at < t.size() && (t[at] == '+' || t[at] == '-')) negative = t[at++] == '-';
    if (at == t.size()) return false;
    uint64_t magnitude = 0;
    const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    for (; at < t.size(); ++at) {
        if (t[at] < '0' || t[at] > '9') return false;
        const uint64_t digit = uint64_t(t[at] - '0');
        if (magnitude > (limit - digit) / 10) return false;
        magnitude = magnitude * 10 + digit;
    }
    *value = negative ? int64_t(0 - magnitude) : int64_t(magnitude);
    return true;
}

std::vector<std::string> Words(const std::string& line) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    std::vector<std::string> out;
    for (size_t at = 0; at < line.size();) {
        while (at < line.size() && space(line[at])) ++at;
        const size_t start = at;
        while (at < line.size() && !space(line[at])) ++at;
        if (at > start) out.push_back(line.substr(start, at - start));
    }
    return out;
}

}  // namespace kfdec
