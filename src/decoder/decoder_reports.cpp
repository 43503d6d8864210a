#include "decoder/decoder_reports.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string>

// Plain C++ over the library's own header: the decoder's session asks it
// about every message given while the pixels are decoded.

namespace kfdec {

namespace {

bool hasAny(const std::string& text, std::initializer_list<const char*> parts) {
    return std::any_of(parts.begin(), parts.end(), [&](const char* p) { return text.find(p) != std::string::npos; });
}

// libjpeg warns and goes on: a scan cut short or broken off is decoded as
// grey from there on. Data it finds between the last scan and the end
// marker ("N extraneous bytes before marker 0xd9", as a corrupt byte in a
// scan often gives) leaves every coefficient in place.
// A marker libjpeg does not know stops its decode; the image library goes
// on past it, and the segment behind it (a Huffman table, a scan) is lost.
EReport jpeg(const std::string& t) {
    if (hasAny(t, {"premature end", "instead of rst", "huffman", "corrupt jpeg data: bad"})) return EReport::MissingData;
    if (hasAny(t, {"unsupported marker type"})) return EReport::WrongPixels;
    return EReport::Note;
}

// libpng's rows stop where the picture data does; a broken deflate stream
// or a data chunk failing its checksum gives wrong rows. Libpng names the
// chunk first ("IDAT: ..."): a damaged text or profile chunk is skipped
// with a warning and touches no pixel, and data left over behind the
// picture ("too much image data", "extra compressed data") neither.
EReport png(const std::string& t) {
    if (hasAny(t, {"not enough image data", "read error", "too few", "unexpected end"})) return EReport::MissingData;
    if (t.rfind("idat:", 0) == 0) {
        if (hasAny(t, {"too much image data", "extra compressed data"})) return EReport::Note;
        return EReport::WrongPixels;
    }
    if (hasAny(t, {"bad adaptive filter", "decompression error"})) return EReport::WrongPixels;
    return EReport::Note;
}

// libtiff and the image library's TIFF reader. libtiff prints far more
// than damage: every tag it does not know (camera files give the EXIF tags
// in the main directory, "unknown tag 0x829a"), ASCII tags without their
// NUL, counts it corrects, codings of old writers it takes anyway. Only
// what it says about strip and tile data counts: offsets dropped for a
// wrong count (the picture has more strips than they name), a strip or
// tile of no bytes. (A single strip's byte count dropped so is worked out
// from its offset, and reads whole.)
EReport tiff(const std::string& t) {
    if (hasAny(t, {"not enough data", "read error", "seek error", "premature", "not terminated with eoi",
                   "cannot read offset/size for strile", "file too short"}))
        return EReport::MissingData;
    if (hasAny(t, {"decoding is not implemented", "compression method is not configured", "using code not yet in table",
                   "corrupted lzw table", "cannot be read due to previous error", "decoding error",
                   ") decoding:", "bad code word", "invalid data for scanline", "discarding", "buffer overrun",
                   "zstd_decompress", "liblzma error", "corrupt jpeg data", "jpeg compressed data indicates unexpected",
                   "parsing error", "corrupted tiled tiff", "invalid tiled tiff",
                   "incorrect count for \"stripoffsets\"", "incorrect count for \"tileoffsets\"",
                   "invalid strip byte count", "invalid tile byte count"}))
        return EReport::WrongPixels;
    return EReport::Note;
}

// The other formats' readers (Photoshop, GIF, PCX, Targa, Radiance,
// OpenEXR, JPEG 2000, WebP, ...) mostly fail outright on damage; what they
// say beside a picture they still return is about that picture's data.
// Their notes begin with "Warning:" (a reserved field that is not zero, an
// alpha channel left out, a colour model converted), except where a warning
// says the data ran out.
EReport other(const std::string& t) {
    if (hasAny(t, {"premature", "unexpected end", "end-of-file", "end of file", "eof ", "truncat", "not enough data",
                   "too short", "inconsistent with stream length"}))
        return EReport::MissingData;
    if (t.rfind("warning", 0) == 0) return EReport::Note;
    if (hasAny(t, {"corrupt", "damaged", "decoding error", "decode error", "decompression", "failed to decode",
                   "error reading pixel data", "error in ", "bad scanline", "read error", "parsing error",
                   "invalid gif block", "error encountered while decoding"}))
        return EReport::WrongPixels;
    return EReport::Note;
}

}  // namespace

EReport ClassifyDecoderMessage(FREE_IMAGE_FORMAT type, const char* message) {
    if (!message) return EReport::Note;
    std::string t(message);
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    switch (type) {
        case FIF_JPEG: return jpeg(t);
        case FIF_PNG: return png(t);
        case FIF_TIFF: return tiff(t);
        default: return other(t);
    }
}

}  // namespace kfdec
