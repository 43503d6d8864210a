#include "decoder/photo_walk.h"

#include <cstdio>

#include "decoder/decode_formats.h"
#include "decoder/formats/bmp.h"
#include "decoder/formats/exr.h"
#include "decoder/formats/gif.h"
#include "decoder/formats/hdr.h"
#include "decoder/formats/jpeg.h"
#include "decoder/formats/jpeg2000.h"
#include "decoder/formats/pcd.h"
#include "decoder/formats/pcx.h"
#include "decoder/formats/pict.h"
#include "decoder/formats/png.h"
#include "decoder/formats/pnm.h"
#include "decoder/formats/psd.h"
#include "decoder/formats/sgi.h"
#include "decoder/formats/small_formats.h"
#include "decoder/formats/targa.h"
#include "decoder/formats/tiff.h"
#include "decoder/formats/webp.h"

namespace kfdec {

namespace {

// The file's own structure, walked before any library reads its header.
// Formats without a walk hold.
EExtent structure(FREE_IMAGE_FORMAT type, const SBytes& b) {
    if (b.n <= 0) return EExtent::EndsEarly;
    switch (type) {
        case FIF_PNG: return PngStructure(b);
        case FIF_JPEG: return JpegStructure(b);
        case FIF_TARGA: return TargaStructure(b);
        case FIF_PSD: return PsdStructure(b);
        case FIF_WEBP: return WebpStructure(b);
        case FIF_GIF: return GifStructure(b);
        case FIF_PCX: return PcxStructure(b);
        case FIF_SGI: return SgiStructure(b);
        case FIF_PICT: return PictStructure(b);
        case FIF_PCD: return PcdStructure(b);
        case FIF_JP2: return Jp2Structure(b);
        case FIF_J2K: return CodestreamStructure(b, 0, b.n);
        case FIF_TIFF: return TiffStructure(b);
        case FIF_RAW: return RawStructure(b);
        default: return EExtent::Holds;
    }
}

// The size from the header of the formats whose FreeImage reader cannot
// read a header alone (GIF, JPEG 2000, DDS, SGI, PICT, IFF, MNG, WBMP, XBM,
// Koala); false when the header does not give one.
bool sizeWithoutReader(FREE_IMAGE_FORMAT type, const SBytes& b, int64_t* width, int64_t* height) {
    int64_t w = -1, h = -1;
    bool ok = false;
    switch (type) {
        // The first picture, which the decoder gives, not the logical screen.
        case FIF_GIF: ok = GifPictureSize(b, &w, &h); break;
        case FIF_J2K: ok = J2kPictureSize(b.head(64), &w, &h); break;
        case FIF_JP2: ok = Jp2PictureSize(b.head(64 * 1024), &w, &h); break;
        case FIF_SGI: ok = SgiPictureSize(b, &w, &h); break;
        case FIF_PICT: ok = PictPictureSize(b, &w, &h); break;
        case FIF_MNG: ok = MngPictureSize(b.head(256 * 1024), &w, &h); break;
        default: ok = SmallFormatPictureSize(type, b, &w, &h); break;
    }
    if (!ok || w < 1 || h < 1) return false;
    *width = w;
    *height = h;
    return true;
}

// Whether the bytes can hold the picture of width x height pixels the
// header claims. Formats without a walk of their own are held to
// MaxPixelsPerFileByte.
EExtent extent(FREE_IMAGE_FORMAT type, const SBytes& b, int64_t width, int64_t height) {
    if (b.n <= 0) return EExtent::EndsEarly;
    // A side no file holds: only a giant file could claim it, and no
    // coding gives more than the loosest ratio.
    if (width > kLargestSide || height > kLargestSide) {
        const double perByte = double(width) * double(height) / double(b.n);
        return perByte > 65536.0 ? EExtent::TooFewBytes : EExtent::Holds;
    }
    const int64_t pixels = width * height;
    EExtent e = EExtent::Holds;
    switch (type) {
        case FIF_BMP: e = BmpExtent(b, pixels); break;
        case FIF_PBM: case FIF_PBMRAW: case FIF_PGM: case FIF_PGMRAW: case FIF_PPM: case FIF_PPMRAW:
            e = PnmExtent(b);
            break;
        case FIF_PFM: e = PfmExtent(b); break;
        case FIF_TIFF: e = TiffExtent(b, pixels); break;
        case FIF_RAW: e = RawExtent(b, pixels); break;
        case FIF_PNG: e = PngExtent(b); break;
        case FIF_JPEG: e = JpegExtent(b, pixels); break;
        case FIF_HDR: e = HdrExtent(b); break;
        case FIF_TARGA: e = TargaStructure(b); break;
        case FIF_PSD: e = PsdStructure(b); break;
        case FIF_WEBP: e = WebpStructure(b); break;
        case FIF_GIF: e = GifStructure(b); break;
        case FIF_PCX: e = PcxStructure(b); break;
        case FIF_SGI: e = SgiStructure(b); break;
        default: break;
    }
    // Walked for a type the name gave: bytes of another kind are no picture
    // of it, which the decoder finds out.
    if (e == EExtent::Foreign) e = EExtent::Holds;
    // Every format is held to its ratio as well.
    if (e == EExtent::Holds && type != FIF_JPEG && type != FIF_PNG && type != FIF_TIFF && type != FIF_RAW &&
        type != FIF_BMP)
        e = ByRatio(pixels, b.n, MaxPixelsPerFileByte(type));
    return e;
}

EVerdict verdictOf(EExtent e) {
    switch (e) {
        case EExtent::Holds: return EVerdict::Holds;
        case EExtent::TooFewBytes: return EVerdict::TooFewBytes;
        case EExtent::EndsEarly: return EVerdict::EndsEarly;
        case EExtent::Broken: return EVerdict::Broken;
        case EExtent::Foreign: return EVerdict::Foreign;
    }
    return EVerdict::Broken;
}

const char* words(EExtent e) {
    switch (e) {
        case EExtent::Holds: return "holds";
        case EExtent::TooFewBytes: return "too few bytes";
        case EExtent::EndsEarly: return "ends early";
        case EExtent::Broken: return "does not add up";
        case EExtent::Foreign: return "of another kind";
    }
    return "?";
}

std::string formatName(FREE_IMAGE_FORMAT type) {
    const char* name = FreeImage_GetFormatFromFIF(type);
    return name ? name : "?";
}

}  // namespace

SWalkResult WalkPhoto(FREE_IMAGE_FORMAT type, const SFileBytes& file) {
    SWalkResult out;
    const SBytes b(file);
    const std::string format = formatName(type);
    auto refused = [&out](EVerdict verdict, const std::string& reason) {
        out.verdict = verdict;
        out.reason = reason;
        return out;
    };
    // The file's structure first: no library reads a header whose lengths
    // and offsets point beyond the file (it would allocate what they claim).
    if ((type == FIF_TIFF || type == FIF_RAW) && DirectoryLiesBeyondTheEnd(b))
        return refused(EVerdict::EndsEarly, format + ": its first directory lies beyond the file's end");
    // OpenEXR: the decoding library loops for ever on a file cut inside its
    // header or offset table. A file that begins as OpenEXR does and does
    // not hold together is a damaged or cut one; one merely named so is no
    // picture.
    if (type == FIF_EXR && !ExrFileIsComplete(b)) {
        if (!ExrMagic(b)) return refused(EVerdict::Foreign, format + ": not an OpenEXR file");
        return refused(EVerdict::EndsEarly, format + ": its header, offset table or chunks do not hold");
    }
    const EExtent walked = structure(type, b);
    if (walked != EExtent::Holds) return refused(verdictOf(walked), format + " structure: " + words(walked));
    // The header's picture size (for a camera RAW file the developed one,
    // turned by the orientation as the development turns it).
    int64_t w = 0, h = 0;
    if (HasHeaderReader(type)) {
        uint64_t width = 0, height = 0;
        std::string why;
        if (!ReadHeader(type, file, &width, &height, &out.photo, &why)) {
            out.photo = SPicture();
            return refused(EVerdict::NoSize, why.empty() ? format + ": its header gives no picture size" : why);
        }
        // Sides beyond 32 bits are no claim at all.
        if (width > 0xFFFFFFFFull || height > 0xFFFFFFFFull) width = height = 0;
        w = int64_t(width);
        h = int64_t(height);
    } else if (!sizeWithoutReader(type, b, &w, &h)) {
        return refused(EVerdict::NoSize, format + ": its header gives no picture size");
    }
    if (w < 1 || h < 1) {
        out.photo = SPicture();
        return refused(EVerdict::NoSize, format + ": its header gives no picture size");
    }
    out.sized = true;
    out.width = uint64_t(w);
    out.height = uint64_t(h);
    // A file too small for the picture it claims, or cut before its end (a
    // header with little or no data behind it decodes as a blank giant, or
    // fails after the decoder has spent seconds and gigabytes on it).
    const EExtent held = extent(type, b, w, h);
    char size[64];
    std::snprintf(size, sizeof size, " data for %lld x %lld pixels: ", (long long)w, (long long)h);
    out.verdict = verdictOf(held);
    out.reason = format + size + words(held);
    return out;
}

}  // namespace kfdec
