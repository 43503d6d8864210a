// The order of the includes matters. jxrlib's headers define macros that
// break the standard library's (so those come first), and FreeImage's
// header defines _WINDOWS_, which makes jxrlib's GUID eight bytes longer on
// 64-bit Linux than the library was built with, so that every decoder field
// after it would be misplaced (so FreeImage's comes last).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <JXRGlue.h>
}
#undef min
#undef max

#include "decoder/jxr_read.h"
#include "decoder/exif_orientation.h"

// FreeImage's own plugins make bitmaps without pixels through this; its
// library exports it, but its public header leaves it out.
extern "C" FIBITMAP* DLL_CALLCONV FreeImage_AllocateHeaderT(BOOL header_only, FREE_IMAGE_TYPE type, int width,
                                                            int height, int bpp, unsigned red_mask,
                                                            unsigned green_mask, unsigned blue_mask);

static_assert(sizeof(GUID) == 16, "jxrlib's GUID as the library was built");

namespace kfdec {

namespace {

// ---------------------------------------------------------------- formats

// How jxrlib hands over one sample of a pixel format.
enum class Sample {
    U8,         // one byte
    U16,        // unsigned 16 bits
    Half,       // IEEE half
    Fixed16,    // signed 16 bits, 13 of them fraction
    Fixed32,    // signed 32 bits, 24 of them fraction
    Float,      // IEEE single
    Rgbe,       // R, G, B mantissas and a shared exponent, a byte each
    Bit,        // black and white, eight pixels a byte, first pixel in the top bit
    Rgb555,     // 16 bits a pixel: 5 bits each, red at the top
    Rgb565,     // 16 bits a pixel: 5, 6 and 5 bits, red at the top
    Rgb101010,  // 32 bits a pixel: 10 bits each, red at the top
};

struct Format {
    const GUID* guid;
    const char* name;
    Sample sample;
    int stored;          // samples a pixel as jxrlib writes them, padding included
    int colour;          // 1 grey, 3 RGB
    bool alpha;          // the last stored sample is alpha
    bool bgr;            // colour stored as B, G, R
    const char* refused; // set: the program does not read this format, and why
};

constexpr const char* kCmyk = "CMYK JPEG XR pictures are not supported: the program works in RGB and grey";
constexpr const char* kChannels = "JPEG XR pictures of n separate channels are not supported";
constexpr const char* kYcc = "JPEG XR pictures stored as YCbCr are not supported";

const Format kFormats[] = {
    {&GUID_PKPixelFormatBlackWhite, "BlackWhite", Sample::Bit, 1, 1, false, false, nullptr},
    {&GUID_PKPixelFormat8bppGray, "8bppGray", Sample::U8, 1, 1, false, false, nullptr},
    {&GUID_PKPixelFormat16bppRGB555, "16bppRGB555", Sample::Rgb555, 1, 3, false, false, nullptr},
    {&GUID_PKPixelFormat16bppRGB565, "16bppRGB565", Sample::Rgb565, 1, 3, false, false, nullptr},
    {&GUID_PKPixelFormat16bppGray, "16bppGray", Sample::U16, 1, 1, false, false, nullptr},
    {&GUID_PKPixelFormat24bppBGR, "24bppBGR", Sample::U8, 3, 3, false, true, nullptr},
    {&GUID_PKPixelFormat24bppRGB, "24bppRGB", Sample::U8, 3, 3, false, false, nullptr},
    {&GUID_PKPixelFormat32bppBGR, "32bppBGR", Sample::U8, 4, 3, false, true, nullptr},
    {&GUID_PKPixelFormat32bppBGRA, "32bppBGRA", Sample::U8, 4, 3, true, true, nullptr},
    {&GUID_PKPixelFormat32bppPBGRA, "32bppPBGRA", Sample::U8, 4, 3, true, true, nullptr},
    {&GUID_PKPixelFormat32bppGrayFloat, "32bppGrayFloat", Sample::Float, 1, 1, false, false, nullptr},
    {&GUID_PKPixelFormat32bppRGB, "32bppRGB", Sample::U8, 4, 3, false, false, nullptr},
    {&GUID_PKPixelFormat32bppRGBA, "32bppRGBA", Sample::U8, 4, 3, true, false, nullptr},
    {&GUID_PKPixelFormat32bppPRGBA, "32bppPRGBA", Sample::U8, 4, 3, true, false, nullptr},
    {&GUID_PKPixelFormat48bppRGBFixedPoint, "48bppRGBFixedPoint", Sample::Fixed16, 3, 3, false, false, nullptr},
    {&GUID_PKPixelFormat16bppGrayFixedPoint, "16bppGrayFixedPoint", Sample::Fixed16, 1, 1, false, false, nullptr},
    {&GUID_PKPixelFormat32bppRGB101010, "32bppRGB101010", Sample::Rgb101010, 1, 3, false, false, nullptr},
    {&GUID_PKPixelFormat48bppRGB, "48bppRGB", Sample::U16, 3, 3, false, false, nullptr},
    {&GUID_PKPixelFormat64bppRGBA, "64bppRGBA", Sample::U16, 4, 3, true, false, nullptr},
    {&GUID_PKPixelFormat64bppPRGBA, "64bppPRGBA", Sample::U16, 4, 3, true, false, nullptr},
    {&GUID_PKPixelFormat96bppRGBFixedPoint, "96bppRGBFixedPoint", Sample::Fixed32, 3, 3, false, false, nullptr},
    {&GUID_PKPixelFormat96bppRGBFloat, "96bppRGBFloat", Sample::Float, 3, 3, false, false, nullptr},
    {&GUID_PKPixelFormat128bppRGBAFloat, "128bppRGBAFloat", Sample::Float, 4, 3, true, false, nullptr},
    {&GUID_PKPixelFormat128bppPRGBAFloat, "128bppPRGBAFloat", Sample::Float, 4, 3, true, false, nullptr},
    {&GUID_PKPixelFormat128bppRGBFloat, "128bppRGBFloat", Sample::Float, 4, 3, false, false, nullptr},
    {&GUID_PKPixelFormat64bppRGBAFixedPoint, "64bppRGBAFixedPoint", Sample::Fixed16, 4, 3, true, false, nullptr},
    {&GUID_PKPixelFormat64bppRGBFixedPoint, "64bppRGBFixedPoint", Sample::Fixed16, 4, 3, false, false, nullptr},
    {&GUID_PKPixelFormat128bppRGBAFixedPoint, "128bppRGBAFixedPoint", Sample::Fixed32, 4, 3, true, false, nullptr},
    {&GUID_PKPixelFormat128bppRGBFixedPoint, "128bppRGBFixedPoint", Sample::Fixed32, 4, 3, false, false, nullptr},
    {&GUID_PKPixelFormat64bppRGBAHalf, "64bppRGBAHalf", Sample::Half, 4, 3, true, false, nullptr},
    {&GUID_PKPixelFormat64bppRGBHalf, "64bppRGBHalf", Sample::Half, 4, 3, false, false, nullptr},
    {&GUID_PKPixelFormat48bppRGBHalf, "48bppRGBHalf", Sample::Half, 3, 3, false, false, nullptr},
    {&GUID_PKPixelFormat32bppRGBE, "32bppRGBE", Sample::Rgbe, 4, 3, false, false, nullptr},
    {&GUID_PKPixelFormat16bppGrayHalf, "16bppGrayHalf", Sample::Half, 1, 1, false, false, nullptr},
    {&GUID_PKPixelFormat32bppGrayFixedPoint, "32bppGrayFixedPoint", Sample::Fixed32, 1, 1, false, false, nullptr},
    {&GUID_PKPixelFormat32bppCMYK, "32bppCMYK", Sample::U8, 4, 4, false, false, kCmyk},
    {&GUID_PKPixelFormat64bppCMYK, "64bppCMYK", Sample::U16, 4, 4, false, false, kCmyk},
    {&GUID_PKPixelFormat40bppCMYKAlpha, "40bppCMYKAlpha", Sample::U8, 5, 4, true, false, kCmyk},
    {&GUID_PKPixelFormat80bppCMYKAlpha, "80bppCMYKAlpha", Sample::U16, 5, 4, true, false, kCmyk},
    {&GUID_PKPixelFormat24bpp3Channels, "24bpp3Channels", Sample::U8, 3, 3, false, false, kChannels},
    {&GUID_PKPixelFormat32bpp4Channels, "32bpp4Channels", Sample::U8, 4, 4, false, false, kChannels},
    {&GUID_PKPixelFormat40bpp5Channels, "40bpp5Channels", Sample::U8, 5, 5, false, false, kChannels},
    {&GUID_PKPixelFormat48bpp6Channels, "48bpp6Channels", Sample::U8, 6, 6, false, false, kChannels},
    {&GUID_PKPixelFormat56bpp7Channels, "56bpp7Channels", Sample::U8, 7, 7, false, false, kChannels},
    {&GUID_PKPixelFormat64bpp8Channels, "64bpp8Channels", Sample::U8, 8, 8, false, false, kChannels},
    {&GUID_PKPixelFormat48bpp3Channels, "48bpp3Channels", Sample::U16, 3, 3, false, false, kChannels},
    {&GUID_PKPixelFormat64bpp4Channels, "64bpp4Channels", Sample::U16, 4, 4, false, false, kChannels},
    {&GUID_PKPixelFormat80bpp5Channels, "80bpp5Channels", Sample::U16, 5, 5, false, false, kChannels},
    {&GUID_PKPixelFormat96bpp6Channels, "96bpp6Channels", Sample::U16, 6, 6, false, false, kChannels},
    {&GUID_PKPixelFormat112bpp7Channels, "112bpp7Channels", Sample::U16, 7, 7, false, false, kChannels},
    {&GUID_PKPixelFormat128bpp8Channels, "128bpp8Channels", Sample::U16, 8, 8, false, false, kChannels},
    {&GUID_PKPixelFormat32bpp3ChannelsAlpha, "32bpp3ChannelsAlpha", Sample::U8, 4, 3, true, false, kChannels},
    {&GUID_PKPixelFormat40bpp4ChannelsAlpha, "40bpp4ChannelsAlpha", Sample::U8, 5, 4, true, false, kChannels},
    {&GUID_PKPixelFormat48bpp5ChannelsAlpha, "48bpp5ChannelsAlpha", Sample::U8, 6, 5, true, false, kChannels},
    {&GUID_PKPixelFormat56bpp6ChannelsAlpha, "56bpp6ChannelsAlpha", Sample::U8, 7, 6, true, false, kChannels},
    {&GUID_PKPixelFormat64bpp7ChannelsAlpha, "64bpp7ChannelsAlpha", Sample::U8, 8, 7, true, false, kChannels},
    {&GUID_PKPixelFormat72bpp8ChannelsAlpha, "72bpp8ChannelsAlpha", Sample::U8, 9, 8, true, false, kChannels},
    {&GUID_PKPixelFormat64bpp3ChannelsAlpha, "64bpp3ChannelsAlpha", Sample::U16, 4, 3, true, false, kChannels},
    {&GUID_PKPixelFormat80bpp4ChannelsAlpha, "80bpp4ChannelsAlpha", Sample::U16, 5, 4, true, false, kChannels},
    {&GUID_PKPixelFormat96bpp5ChannelsAlpha, "96bpp5ChannelsAlpha", Sample::U16, 6, 5, true, false, kChannels},
    {&GUID_PKPixelFormat112bpp6ChannelsAlpha, "112bpp6ChannelsAlpha", Sample::U16, 7, 6, true, false, kChannels},
    {&GUID_PKPixelFormat128bpp7ChannelsAlpha, "128bpp7ChannelsAlpha", Sample::U16, 8, 7, true, false, kChannels},
    {&GUID_PKPixelFormat144bpp8ChannelsAlpha, "144bpp8ChannelsAlpha", Sample::U16, 9, 8, true, false, kChannels},
    {&GUID_PKPixelFormat12bppYCC420, "12bppYCC420", Sample::U8, 3, 3, false, false, kYcc},
    {&GUID_PKPixelFormat16bppYCC422, "16bppYCC422", Sample::U8, 3, 3, false, false, kYcc},
    {&GUID_PKPixelFormat20bppYCC422, "20bppYCC422", Sample::U16, 3, 3, false, false, kYcc},
    {&GUID_PKPixelFormat32bppYCC422, "32bppYCC422", Sample::U16, 3, 3, false, false, kYcc},
    {&GUID_PKPixelFormat24bppYCC444, "24bppYCC444", Sample::U8, 3, 3, false, false, kYcc},
    {&GUID_PKPixelFormat30bppYCC444, "30bppYCC444", Sample::U16, 3, 3, false, false, kYcc},
    {&GUID_PKPixelFormat48bppYCC444, "48bppYCC444", Sample::U16, 3, 3, false, false, kYcc},
    {&GUID_PKPixelFormat16bpp48bppYCC444FixedPoint, "48bppYCC444FixedPoint", Sample::Fixed16, 3, 3, false, false,
     kYcc},
    {&GUID_PKPixelFormat20bppYCC420Alpha, "20bppYCC420Alpha", Sample::U8, 4, 3, true, false, kYcc},
    {&GUID_PKPixelFormat24bppYCC422Alpha, "24bppYCC422Alpha", Sample::U8, 4, 3, true, false, kYcc},
    {&GUID_PKPixelFormat30bppYCC422Alpha, "30bppYCC422Alpha", Sample::U16, 4, 3, true, false, kYcc},
    {&GUID_PKPixelFormat48bppYCC422Alpha, "48bppYCC422Alpha", Sample::U16, 4, 3, true, false, kYcc},
    {&GUID_PKPixelFormat32bppYCC444Alpha, "32bppYCC444Alpha", Sample::U8, 4, 3, true, false, kYcc},
    {&GUID_PKPixelFormat40bppYCC444Alpha, "40bppYCC444Alpha", Sample::U16, 4, 3, true, false, kYcc},
    {&GUID_PKPixelFormat64bppYCC444Alpha, "64bppYCC444Alpha", Sample::U16, 4, 3, true, false, kYcc},
    {&GUID_PKPixelFormat64bppYCC444AlphaFixedPoint, "64bppYCC444AlphaFixedPoint", Sample::Fixed16, 4, 3, true, false,
     kYcc},
    {&GUID_PKPixelFormat32bppCMYKDIRECT, "32bppCMYKDIRECT", Sample::U8, 4, 4, false, false, kCmyk},
    {&GUID_PKPixelFormat64bppCMYKDIRECT, "64bppCMYKDIRECT", Sample::U16, 4, 4, false, false, kCmyk},
    {&GUID_PKPixelFormat40bppCMYKDIRECTAlpha, "40bppCMYKDIRECTAlpha", Sample::U8, 5, 4, true, false, kCmyk},
    {&GUID_PKPixelFormat80bppCMYKDIRECTAlpha, "80bppCMYKDIRECTAlpha", Sample::U16, 5, 4, true, false, kCmyk},
};

const Format* formatOf(const unsigned char guid[16]) {
    for (const Format& f : kFormats)
        if (std::memcmp(f.guid, guid, 16) == 0) return &f;
    return nullptr;
}

// The bitmap a format becomes.
struct Target {
    FREE_IMAGE_TYPE type;
    int bpp;
};

Target targetOf(const Format& f) {
    switch (f.sample) {
        case Sample::U8:
            return f.colour == 1 ? Target{FIT_BITMAP, 8} : Target{FIT_BITMAP, f.alpha ? 32 : 24};
        case Sample::Bit:
            return {FIT_BITMAP, 8};
        case Sample::Rgb555:
        case Sample::Rgb565:
            return {FIT_BITMAP, 16};
        case Sample::U16:
            if (f.colour == 1) return {FIT_UINT16, 16};
            return f.alpha ? Target{FIT_RGBA16, 64} : Target{FIT_RGB16, 48};
        case Sample::Rgb101010:
            return {FIT_RGB16, 48};
        case Sample::Half:
        case Sample::Fixed16:
        case Sample::Fixed32:
        case Sample::Float:
        case Sample::Rgbe:
            if (f.colour == 1) return {FIT_FLOAT, 32};
            return f.alpha ? Target{FIT_RGBAF, 128} : Target{FIT_RGBF, 96};
    }
    return {FIT_UNKNOWN, 0};
}

// ---------------------------------------------------------------- the file's bytes

uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The directory's tags jxrlib interprets while it opens a file.
enum : uint16_t {
    kTagDocumentName = 0x010d,
    kTagImageDescription = 0x010e,
    kTagCameraMake = 0x010f,
    kTagCameraModel = 0x0110,
    kTagPageName = 0x011d,
    kTagPageNumber = 0x0129,
    kTagSoftware = 0x0131,
    kTagDateTime = 0x0132,
    kTagArtist = 0x013b,
    kTagHostComputer = 0x013c,
    kTagRatingStars = 0x4746,
    kTagRatingValue = 0x4749,
    kTagCopyright = 0x8298,
    kTagExif = 0x8769,
    kTagGps = 0x8825,
    kTagInteroperability = 0xa005,
    kTagCaption = 0x9c9b,
    kTagPixelFormat = 0xbc01,
    kTagTransformation = 0xbc02,
    kTagImageWidth = 0xbc80,
    kTagImageHeight = 0xbc81,
    kTagWidthResolution = 0xbc82,
    kTagHeightResolution = 0xbc83,
    kTagImageOffset = 0xbcc0,
    kTagImageByteCount = 0xbcc1,
    kTagAlphaOffset = 0xbcc2,
    kTagAlphaByteCount = 0xbcc3,
};

enum : uint16_t { kByte = 1, kAscii = 2, kShort = 3, kLong = 4, kUndefined = 7 };

// Bytes of one value of each TIFF field type (1 to 12; 13, a sub-directory,
// is a long).
uint32_t typeSize(uint16_t type) {
    static const uint32_t sizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    return type < sizeof(sizes) / sizeof(sizes[0]) ? sizes[type] : 0;
}

std::string hex4(unsigned v) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", v & 0xFFFFu);
    return text;
}

// What the container's first directory says about the picture. Its size is
// the code stream's: the reference decoder takes it from there and passes
// over the directory's width and height (one damaged, or without a value).
struct Container {
    const Format* format = nullptr;
    bool hasImageOffset = false, hasImageBytes = false;
    uint32_t imageOffset = 0, imageBytes = 0;
    uint32_t alphaOffset = 0, alphaBytes = 0;  // alphaBytes 0: not given
    int orientation = -1;  // 0..7, -1 when not given
};

class Checker {
public:
    Checker(const unsigned char* bytes, size_t size) : m_p(bytes), m_n(size) {}

    bool inside(uint64_t offset, uint64_t length) const { return offset <= m_n && length <= m_n - offset; }

    // The bytes of an entry's values: in the entry itself when they fit in
    // four, else where its value points (null when that is outside the file).
    const unsigned char* valueBytes(size_t entry, uint16_t type, uint32_t count) const {
        const uint64_t length = uint64_t(typeSize(type)) * count;
        if (length <= 4) return m_p + entry + 8;
        const uint32_t offset = le32(m_p + entry + 8);
        return inside(offset, length) ? m_p + offset : nullptr;
    }

    // Nested EXIF, GPS and interoperability directories, as jxrlib walks
    // them to size them: each entry naming one is followed, so a loop or a
    // fan of them would recurse without end. The walk stops where jxrlib's
    // does (an entry it cannot read or of an unknown type).
    bool nestedDirectoriesBounded(uint32_t offset, int depth, int* entries) const {
        if (depth > 4) return false;
        if (!inside(offset, 2)) return true;
        const uint32_t count = le16(m_p + offset);
        for (uint32_t i = 0; i < count; ++i) {
            const uint64_t at = uint64_t(offset) + 2 + 12 * uint64_t(i);
            if (!inside(at, 12)) return true;
            if (++*entries > 100000) return false;
            const uint16_t tag = le16(m_p + at), type = le16(m_p + at + 2);
            if (type == 0 || type > 12) return true;
            if ((tag == kTagExif || tag == kTagGps || tag == kTagInteroperability) &&
                !nestedDirectoriesBounded(le32(m_p + at + 8), depth + 1, entries))
                return false;
        }
        return true;
    }

    // The container's header and first directory, checked so that jxrlib
    // opens the file without reaching one of its assertions. Empty when
    // sound; else why not.
    std::string read(Container* c) const {
        if (m_n < 8) return "the file is too short to be a JPEG XR picture";
        if (m_p[0] != 'I' || m_p[1] != 'I' || m_p[2] != 0xBC) return "the file is not a JPEG XR picture";
        if (m_p[3] > 1) return "JPEG XR container version " + std::to_string(m_p[3]) + " is not supported";
        const uint32_t ifd = le32(m_p + 4);
        if (ifd < 8 || !inside(ifd, 2)) return "the first directory of the JPEG XR file lies outside the file";
        const uint32_t count = le16(m_p + ifd);
        if (count == 0 || count == 0xFFFF) return "the first directory of the JPEG XR file is empty or damaged";
        if (!inside(uint64_t(ifd) + 2, uint64_t(count) * 12))
            return "the first directory of the JPEG XR file runs past the end of the file";
        bool seen[32] = {};
        auto once = [&seen](int slot) {
            const bool first = !seen[slot];
            seen[slot] = true;
            return first;
        };
        for (uint32_t i = 0; i < count; ++i) {
            const size_t at = size_t(ifd) + 2 + 12 * size_t(i);
            const uint16_t tag = le16(m_p + at), type = le16(m_p + at + 2);
            const uint32_t n = le32(m_p + at + 4), value = le32(m_p + at + 8);
            const std::string entry = "the JPEG XR directory's entry " + hex4(tag);
            if (type == 0 || type > 13) return entry + " has an unknown type";
            auto single = [&](std::initializer_list<uint16_t> types) {
                if (n != 1) return false;
                for (uint16_t t : types)
                    if (t == type) return true;
                return false;
            };
            switch (tag) {
                case kTagPixelFormat: {
                    if (!once(0)) return "the JPEG XR directory names its pixel format twice";
                    // jxrlib reads the 16 bytes at the value whatever the type.
                    if (!inside(value, 16)) return "the JPEG XR pixel format lies outside the file";
                    c->format = formatOf(m_p + value);
                    if (!c->format) return "the JPEG XR file's pixel format is unknown";
                    break;
                }
                case kTagTransformation:
                    if (!once(1)) return "the JPEG XR directory names the orientation twice";
                    if (!single({kShort, kLong})) return entry + " (orientation) is not one number";
                    if (value > 7) return "the JPEG XR orientation " + std::to_string(value) + " is out of range (0 to 7)";
                    c->orientation = int(value);
                    break;
                case kTagImageWidth:
                case kTagImageHeight:
                    if (!once(tag == kTagImageWidth ? 2 : 3)) return entry + " appears twice";
                    break;
                case kTagImageOffset:
                case kTagImageByteCount:
                case kTagAlphaOffset:
                case kTagAlphaByteCount: {
                    if (!once(4 + (tag - kTagImageOffset))) return entry + " appears twice";
                    if (!single({kLong, kShort})) return entry + " (data position) is not one number";
                    if (tag == kTagImageOffset) c->hasImageOffset = true, c->imageOffset = value;
                    if (tag == kTagImageByteCount) c->hasImageBytes = true, c->imageBytes = value;
                    if (tag == kTagAlphaOffset) c->alphaOffset = value;
                    if (tag == kTagAlphaByteCount) c->alphaBytes = value;
                    break;
                }
                case kTagWidthResolution:
                case kTagHeightResolution:
                    if (n != 1) return entry + " (resolution) is not one number";
                    break;
                case kTagExif:
                case kTagGps: {
                    int entries = 0;
                    if (!nestedDirectoriesBounded(value, 1, &entries))
                        return "the JPEG XR file's EXIF directories loop or nest too deep";
                    break;
                }
                case kTagDocumentName:
                case kTagImageDescription:
                case kTagCameraMake:
                case kTagCameraModel:
                case kTagPageName:
                case kTagSoftware:
                case kTagDateTime:
                case kTagArtist:
                case kTagHostComputer:
                case kTagCopyright: {
                    // A text jxrlib keeps: it asserts that it is text and
                    // ends in a zero byte.
                    if (type != kAscii || n == 0) return entry + " (a text) is not text";
                    const unsigned char* text = valueBytes(at, type, n);
                    if (!text) return entry + " (a text) lies outside the file";
                    if (text[n - 1] != 0) return entry + " (a text) is not terminated";
                    break;
                }
                case kTagRatingStars:
                case kTagRatingValue:
                    if (type != kShort || n != 1) return entry + " (a rating) is not one number";
                    break;
                case kTagPageNumber:
                    if (type != kShort || n != 2) return entry + " (a page number) is not two numbers";
                    break;
                case kTagCaption: {
                    // Wide text: jxrlib asserts its last character is zero.
                    if ((type != kByte && type != kUndefined) || n < 2) return entry + " (a caption) is not text";
                    const unsigned char* text = valueBytes(at, type, n);
                    if (!text) return entry + " (a caption) lies outside the file";
                    const size_t last = (n / 2 - 1) * 2;
                    if (text[last] != 0 || text[last + 1] != 0) return entry + " (a caption) is not terminated";
                    break;
                }
                default:
                    // Colour profile, XMP, IPTC, Photoshop data and entries
                    // jxrlib does not know: not read here.
                    break;
            }
        }
        if (!c->format) return "the JPEG XR file names no pixel format";
        if (!c->hasImageOffset) return "the JPEG XR file does not say where its picture begins";
        return {};
    }

private:
    const unsigned char* m_p;
    size_t m_n;
};

// The header of a JPEG XR code stream (the picture's own header, and the
// first plane's), read the way jxrlib reads it.
struct StreamHeader {
    uint32_t width = 0, height = 0;  // as jxrlib reports them
    unsigned colourFormat = 0;  // the source's, informational
    unsigned bitDepth = 0;      // the source's, informational (the black-on-white variant as plain one bit)
    unsigned internalFormat = 0;
    bool alpha = false;  // an alpha plane inside the stream
};

class BitReader {
public:
    BitReader(const unsigned char* p, size_t n) : m_p(p), m_n(n) {}
    // The next `count` bits, first bit highest; false past the end.
    bool bits(int count, uint32_t* v) {
        uint32_t out = 0;
        for (int i = 0; i < count; ++i) {
            if (m_bit >= uint64_t(m_n) * 8) return false;
            out = out << 1 | ((m_p[m_bit / 8] >> (7 - m_bit % 8)) & 1u);
            ++m_bit;
        }
        *v = out;
        return true;
    }
    void toByte() { m_bit = (m_bit + 7) / 8 * 8; }

private:
    const unsigned char* m_p;
    size_t m_n;
    uint64_t m_bit = 0;
};

std::string readStreamHeader(const unsigned char* p, size_t n, StreamHeader* h) {
    const std::string cut = "the JPEG XR picture's header is cut short";
    if (n < 8) return cut;
    if (std::memcmp(p, "WMPHOTO", 8) != 0) return "the JPEG XR picture's data do not begin with its header";
    BitReader r(p + 8, n - 8);
    uint32_t v = 0;
    auto get = [&r, &v](int count) { return r.bits(count, &v); };
    if (!get(4)) return cut;
    if (v != 1) return "the JPEG XR code stream's version " + std::to_string(v) + " is not supported";
    if (!get(4)) return cut;
    if (v != 0 && v != 1 && v != 9)
        return "the JPEG XR code stream's subversion " + std::to_string(v) + " is not supported";
    uint32_t tiling, frequency, indexTable, overlap, abbreviated, inscribed, tileStretch, reserved;
    if (!r.bits(1, &tiling) || !r.bits(1, &frequency) || !get(3) || !r.bits(1, &indexTable) || !r.bits(2, &overlap) ||
        !r.bits(1, &abbreviated) || !get(1) || !r.bits(1, &inscribed) || !get(1) || !r.bits(1, &tileStretch) ||
        !get(1) || !r.bits(1, &reserved))
        return cut;
    if (overlap == 3) return "the JPEG XR picture's overlap setting is invalid";
    if (!get(1)) return cut;
    h->alpha = v != 0;
    if (!get(4)) return cut;
    h->colourFormat = v;
    if (!get(4)) return cut;
    h->bitDepth = v == 15 ? 0 : v;
    const int sizeBits = abbreviated ? 16 : 32;
    uint32_t w, ht;
    if (!r.bits(sizeBits, &w) || !r.bits(sizeBits, &ht)) return cut;
    uint64_t width = uint64_t(w) + 1, height = uint64_t(ht) + 1;
    uint32_t tilesWide = 1, tilesHigh = 1;
    if (tiling) {
        if (!get(12)) return cut;
        tilesWide = v + 1;
        if (!get(12)) return cut;
        tilesHigh = v + 1;
    }
    if (!indexTable && (frequency || tilesWide + tilesHigh > 2))
        return "the JPEG XR picture's tiles have no index";
    std::vector<uint64_t> tileX(1, 0), tileY(1, 0);
    const int tileBits = abbreviated ? 8 : 16;
    for (uint32_t i = 1; i < tilesWide; ++i) {
        if (!get(tileBits)) return cut;
        tileX.push_back(tileX.back() + v);
    }
    for (uint32_t i = 1; i < tilesHigh; ++i) {
        if (!get(tileBits)) return cut;
        tileY.push_back(tileY.back() + v);
    }
    if (tileStretch)
        for (uint64_t i = 0; i < uint64_t(tilesWide) * tilesHigh; ++i)
            if (!get(8)) return cut;
    uint32_t top = 0, left = 0, bottom = 0, right = 0;
    if (inscribed) {
        if (!r.bits(6, &top) || !r.bits(6, &left) || !r.bits(6, &bottom) || !r.bits(6, &right)) return cut;
    } else {
        if (width & 15) right = uint32_t(16 - (width & 15));
        if (height & 15) bottom = uint32_t(16 - (height & 15));
    }
    // Where the window does not fill whole macroblocks, jxrlib takes the
    // extra pixels off the picture's size.
    if (((width + left + right) & 15) + ((height + top + bottom) & 15) != 0) {
        if ((width & 15) + (height & 15) + left + top != 0 || width <= right || height <= bottom)
            return "the JPEG XR picture's window is invalid";
        width -= right;
        height -= bottom;
    }
    const uint64_t mbWide = (width + left + right + 15) / 16, mbHigh = (height + top + bottom + 15) / 16;
    for (size_t i = 1; i < tileX.size(); ++i)
        if (tileX[i] <= tileX[i - 1] || tileX[i] >= mbWide) return "the JPEG XR picture's tiles are invalid";
    for (size_t i = 1; i < tileY.size(); ++i)
        if (tileY[i] <= tileY[i - 1] || tileY[i] >= mbHigh) return "the JPEG XR picture's tiles are invalid";
    r.toByte();
    // The first plane's header: its colour format and subbands.
    if (!get(3)) return cut;
    h->internalFormat = v;
    if (v == 5 || v == 7) return "the JPEG XR picture's internal colour format is invalid";
    if (!get(1) || !get(4)) return cut;
    if (v > 3) return "the JPEG XR picture's subbands setting is invalid";
    if (width > 0xFFFFFFFFull || height > 0xFFFFFFFFull) return "the JPEG XR picture's size is invalid";
    h->width = uint32_t(width);
    h->height = uint32_t(height);
    return {};
}

// jxrlib's colour format and bit depth of a pixel format.
struct Native {
    unsigned colourFormat, bitDepth, bitsPerPixel;
};

bool nativeOf(const Format& f, Native* n) {
    PKPixelInfo pi{};
    pi.pGUIDPixFmt = f.guid;
    if (PixelFormatLookup(&pi, LOOKUP_FORWARD) != WMP_errSuccess) return false;
    *n = {unsigned(pi.cfColorFormat), unsigned(pi.bdBitDepth), unsigned(pi.cbitUnit)};
    return true;
}

// Where the picture's data end. A byte count one past the file's end (a
// writer's or damage's off-by-one; a file cut by one byte looks alike) is
// taken as the file's end, as the reference decoder reads such a file: the
// code stream ends itself, and jxrlib's streams end in bits that no
// macroblock needs. A count further beyond is a file cut short: jxrlib
// would decode its last macroblocks from nothing, without a word.
uint64_t imageEnd(const Container& c, size_t size) {
    if (!c.hasImageBytes) return uint64_t(size);
    const uint64_t end = uint64_t(c.imageOffset) + c.imageBytes;
    return end == uint64_t(size) + 1 ? uint64_t(size) : end;
}

// Where the separate alpha plane's data end. jxrlib's own encoder writes
// that end, not the data's length, as their byte count (its files end with
// the alpha data, so the count is the file's size): a count beyond the
// offset that would run past the file but ends within it is taken as such,
// and one that ends a byte past the file as the file's end (as the
// picture's). Without a count (its entry lost, the directory's last) the
// alpha data are looked at up to the file's end, where that encoder puts
// them; jxrlib then leaves alpha out (0), as the reference decoder does.
uint64_t alphaEnd(const Container& c, size_t size) {
    if (c.alphaBytes == 0) return uint64_t(size);
    uint64_t end = uint64_t(c.alphaOffset) + c.alphaBytes;
    if (end > size && c.alphaBytes > c.alphaOffset && c.alphaBytes <= uint64_t(size) + 1) end = c.alphaBytes;
    return end == uint64_t(size) + 1 ? uint64_t(size) : end;
}

// Checks the code streams against the container, so that what jxrlib
// decodes matches the buffers it is given.
std::string checkStreams(const unsigned char* bytes, size_t size, const Container& c, StreamHeader* main) {
    const uint64_t end = imageEnd(c, size);
    if (c.imageOffset >= size || end > size)
        return "the JPEG XR file is cut short: its picture data end at byte " + std::to_string(end) +
               ", the file at byte " + std::to_string(size);
    std::string why = readStreamHeader(bytes + c.imageOffset, size_t(end - c.imageOffset), main);
    if (!why.empty()) return why;
    const Format& f = *c.format;
    Native native{};
    if (!nativeOf(f, &native)) return "the JPEG XR file's pixel format is unknown";
    // The stream's informational format is the source's, which the encoder
    // took from the pixel format; a stream of another kind would be decoded
    // into buffers sized for the wrong one.
    if (main->colourFormat != native.colourFormat || main->bitDepth != native.bitDepth)
        return "the JPEG XR picture's data do not match its pixel format";
    const bool grey = native.colourFormat == Y_ONLY;
    const unsigned in = main->internalFormat;
    if (grey ? in != Y_ONLY : !(in == Y_ONLY || in == YUV_420 || in == YUV_422 || in == YUV_444))
        return "the JPEG XR picture's data do not match its pixel format";
    if (f.alpha && !main->alpha) {
        if (!c.alphaOffset) return "the JPEG XR picture's alpha channel is missing";
        const uint64_t end = alphaEnd(c, size);
        if (c.alphaOffset >= size || end > size)
            return "the JPEG XR file is cut short: its alpha data end at byte " + std::to_string(end) +
                   ", the file at byte " + std::to_string(size);
        StreamHeader alpha;
        why = readStreamHeader(bytes + c.alphaOffset, size_t(end - c.alphaOffset), &alpha);
        if (!why.empty()) return "alpha channel: " + why;
        if (alpha.width != main->width || alpha.height != main->height || alpha.internalFormat != Y_ONLY ||
            alpha.bitDepth != main->bitDepth)
            return "the JPEG XR picture's alpha channel does not match the picture";
    }
    return {};
}

// The smallest JPEG XR streams spend about a bit on a macroblock of 16 x 16
// pixels (one grey channel, DC only: 2048 pixels a byte); a file whose data
// would code its claimed size at eight times that density or more is
// damaged, and is refused before anything of that size is allocated.
constexpr uint64_t kMostPixelsPerByte = 16384;

// ---------------------------------------------------------------- samples

float halfToFloat(uint16_t h) {
    const uint32_t sign = uint32_t(h >> 15) << 31;
    int exponent = (h >> 10) & 0x1F;
    uint32_t mantissa = h & 0x3FF;
    uint32_t bits;
    if (exponent == 0) {
        if (mantissa == 0) {
            bits = sign;
        } else {
            // A subnormal half is a normal float.
            exponent = 1;
            while (!(mantissa & 0x400)) {
                mantissa <<= 1;
                --exponent;
            }
            mantissa &= 0x3FF;
            bits = sign | uint32_t(exponent - 15 + 127) << 23 | mantissa << 13;
        }
    } else if (exponent == 31) {
        bits = sign | 0x7F800000u | mantissa << 13;
    } else {
        bits = sign | uint32_t(exponent - 15 + 127) << 23 | mantissa << 13;
    }
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

template <typename T>
T load(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Sample i of a stored pixel as a float.
float floatSample(Sample s, const unsigned char* pixel, int i) {
    switch (s) {
        case Sample::Half: return halfToFloat(load<uint16_t>(pixel + 2 * i));
        case Sample::Fixed16: return float(load<int16_t>(pixel + 2 * i)) * (1.0f / 8192.0f);
        case Sample::Fixed32: return float(load<int32_t>(pixel + 4 * i)) * (1.0f / 16777216.0f);
        case Sample::Float: return load<float>(pixel + 4 * i);
        case Sample::Rgbe: return pixel[3] == 0 ? 0.0f : std::ldexp(float(pixel[i]), int(pixel[3]) - 136);
        default: return 0.0f;
    }
}

size_t sampleBytes(Sample s) {
    switch (s) {
        case Sample::U16: case Sample::Half: case Sample::Fixed16: return 2;
        case Sample::Fixed32: case Sample::Float: return 4;
        default: return 1;
    }
}

// One row as jxrlib stored it into the bitmap's scanline.
void convertRow(const Format& f, bool blackIsOne, const unsigned char* in, unsigned char* out, uint32_t width) {
    const int n = f.stored;
    switch (f.sample) {
        case Sample::U8:
            if (f.colour == 1) {
                std::memcpy(out, in, width);
                return;
            }
            for (uint32_t x = 0; x < width; ++x, in += n) {
                const unsigned char r = in[f.bgr ? 2 : 0], g = in[1], b = in[f.bgr ? 0 : 2];
                unsigned char* o = out + x * (f.alpha ? 4 : 3);
                o[FI_RGBA_RED] = r;
                o[FI_RGBA_GREEN] = g;
                o[FI_RGBA_BLUE] = b;
                if (f.alpha) o[FI_RGBA_ALPHA] = in[3];
            }
            return;
        case Sample::Bit:
            // As the reference decoder widens it: a set bit is white unless
            // the file says black is the set bit.
            for (uint32_t x = 0; x < width; ++x)
                out[x] = (((in[x / 8] >> (7 - x % 8)) & 1) != 0) != blackIsOne ? 0xFF : 0x00;
            return;
        case Sample::Rgb555:
        case Sample::Rgb565:
            // jxrlib's layout is FreeImage's (red in the top bits).
            std::memcpy(out, in, size_t(width) * 2);
            return;
        case Sample::U16: {
            const int outCount = f.colour == 1 ? 1 : (f.alpha ? 4 : 3);
            auto* o = reinterpret_cast<uint16_t*>(out);
            for (uint32_t x = 0; x < width; ++x, in += 2 * n, o += outCount)
                for (int k = 0; k < outCount; ++k) o[k] = load<uint16_t>(in + 2 * k);
            return;
        }
        case Sample::Rgb101010: {
            auto* o = reinterpret_cast<uint16_t*>(out);
            for (uint32_t x = 0; x < width; ++x, in += 4, o += 3) {
                const uint32_t v = load<uint32_t>(in);
                // Ten bits widened to sixteen by repeating their top bits,
                // so that full scale stays full scale.
                for (int k = 0; k < 3; ++k) {
                    const uint32_t c = (v >> (20 - 10 * k)) & 0x3FF;
                    o[k] = uint16_t(c << 6 | c >> 4);
                }
            }
            return;
        }
        case Sample::Half:
        case Sample::Fixed16:
        case Sample::Fixed32:
        case Sample::Float:
        case Sample::Rgbe: {
            const int outCount = f.colour == 1 ? 1 : (f.alpha ? 4 : 3);
            const size_t pixelBytes = f.sample == Sample::Rgbe ? 4 : sampleBytes(f.sample) * size_t(n);
            auto* o = reinterpret_cast<float*>(out);
            for (uint32_t x = 0; x < width; ++x, in += pixelBytes, o += outCount)
                for (int k = 0; k < outCount; ++k) o[k] = floatSample(f.sample, in, k);
            return;
        }
    }
}

// ---------------------------------------------------------------- jxrlib

struct DecoderDeleter {
    void operator()(PKImageDecode* d) const {
        if (d) d->Release(&d);
    }
};
struct StreamDeleter {
    void operator()(WMPStream* s) const {
        if (s) s->Close(&s);
    }
};
struct BitmapDeleter {
    void operator()(FIBITMAP* b) const {
        if (b) FreeImage_Unload(b);
    }
};

// The EXIF orientation whose upright turn is the JPEG XR transformation:
// none, flip vertically, flip horizontally, both (a half turn), a clockwise
// quarter turn, and that followed by each flip.
WORD exifOrientation(int transformation) {
    static const WORD exif[8] = {1, 4, 2, 3, 6, 7, 5, 8};
    return exif[transformation & 7];
}

void attachOrientation(FIBITMAP* bmp, int transformation) {
    if (transformation >= 0) SetExifOrientation(bmp, exifOrientation(transformation));
}

FIBITMAP* allocate(const Target& t, bool pixels, uint32_t width, uint32_t height, Sample s) {
    unsigned red = 0, green = 0, blue = 0;
    if (s == Sample::Rgb555) red = FI16_555_RED_MASK, green = FI16_555_GREEN_MASK, blue = FI16_555_BLUE_MASK;
    if (s == Sample::Rgb565) red = FI16_565_RED_MASK, green = FI16_565_GREEN_MASK, blue = FI16_565_BLUE_MASK;
    if (t.type == FIT_BITMAP && t.bpp >= 24)
        red = FI_RGBA_RED_MASK, green = FI_RGBA_GREEN_MASK, blue = FI_RGBA_BLUE_MASK;
    FIBITMAP* bmp = pixels ? FreeImage_AllocateT(t.type, int(width), int(height), t.bpp, red, green, blue)
                           : FreeImage_AllocateHeaderT(TRUE, t.type, int(width), int(height), t.bpp, red, green, blue);
    if (bmp && t.type == FIT_BITMAP && t.bpp == 8) {
        RGBQUAD* palette = FreeImage_GetPalette(bmp);
        for (int i = 0; palette && i < 256; ++i)
            palette[i].rgbRed = palette[i].rgbGreen = palette[i].rgbBlue = BYTE(i);
    }
    return bmp;
}

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why.size() > 300 ? why.substr(0, 300) : why;
    return false;
}

}  // namespace

FIBITMAP* DecodeJxr(const unsigned char* bytes, size_t size, bool headerOnly, std::string* error) {
    if (error) error->clear();
    if (!bytes && size) return fail(error, "no file"), nullptr;
    Container c;
    std::string why = Checker(bytes, size).read(&c);
    if (!why.empty()) return fail(error, why), nullptr;
    if (c.format->refused) return fail(error, c.format->refused), nullptr;
    StreamHeader h;
    why = checkStreams(bytes, size, c, &h);
    if (!why.empty()) return fail(error, why), nullptr;
    const Format& f = *c.format;
    const Target target = targetOf(f);
    // FreeImage counts in ints; the widest row is 16 bytes a pixel.
    if (h.width > uint32_t(std::numeric_limits<int>::max() / 16) ||
        h.height > uint32_t(std::numeric_limits<int>::max()))
        return fail(error, "the JPEG XR picture is too large (" + std::to_string(h.width) + " x " +
                               std::to_string(h.height) + ")"),
               nullptr;
    const uint64_t data = (imageEnd(c, size) - c.imageOffset) +
                          (f.alpha && !h.alpha ? alphaEnd(c, size) - c.alphaOffset : 0);
    if (uint64_t(h.width) * h.height > data * kMostPixelsPerByte)
        return fail(error, "the JPEG XR file claims a picture of " + std::to_string(h.width) + " x " +
                               std::to_string(h.height) + " in only " + std::to_string(data) + " bytes of data"),
               nullptr;

    if (headerOnly) {
        FIBITMAP* bmp = allocate(target, false, h.width, h.height, f.sample);
        if (!bmp) return fail(error, "no memory for the picture's description"), nullptr;
        attachOrientation(bmp, c.orientation);
        return bmp;
    }

    WMPStream* rawStream = nullptr;
    // jxrlib's memory stream only reads (a decoder never writes to it), and
    // never beyond the size it is given.
    if (CreateWS_Memory(&rawStream, const_cast<unsigned char*>(bytes), size) != WMP_errSuccess || !rawStream)
        return fail(error, "no memory to decode the picture"), nullptr;
    std::unique_ptr<WMPStream, StreamDeleter> stream(rawStream);
    PKImageDecode* rawDecoder = nullptr;
    if (PKImageDecode_Create_WMP(&rawDecoder) != WMP_errSuccess || !rawDecoder)
        return fail(error, "no memory to decode the picture"), nullptr;
    std::unique_ptr<PKImageDecode, DecoderDeleter> decoder(rawDecoder);
    if (decoder->Initialize(decoder.get(), stream.get()) != WMP_errSuccess)
        return fail(error, "jxrlib cannot read the JPEG XR picture's header"), nullptr;
    PKImageDecode* d = decoder.get();
    if (d->WMP.wmiI.cWidth != h.width || d->WMP.wmiI.cHeight != h.height)
        return fail(error, "jxrlib reads another size from the JPEG XR picture's header"), nullptr;

    // The reference decoder's settings: the file's own pixel format, the
    // whole picture at full resolution, alpha where the format has it, the
    // picture as stored, no post-filter.
    PKPixelInfo pi{};
    pi.pGUIDPixFmt = &d->guidPixFormat;
    if (PixelFormatLookup(&pi, LOOKUP_FORWARD) != WMP_errSuccess)
        return fail(error, "the JPEG XR file's pixel format is unknown"), nullptr;
    d->WMP.wmiSCP.uAlphaMode = (pi.grBit & PK_pixfmtHasAlpha) ? 2 : 0;
    d->WMP.wmiSCP.sbSubband = SB_ALL;
    d->WMP.bIgnoreOverlap = FALSE;
    d->WMP.wmiI.cfColorFormat = pi.cfColorFormat;
    d->WMP.wmiI.bdBitDepth = pi.bdBitDepth;
    d->WMP.wmiI.cBitsPerUnit = pi.cbitUnit;
    d->WMP.wmiI.cThumbnailWidth = d->WMP.wmiI.cWidth;
    d->WMP.wmiI.cThumbnailHeight = d->WMP.wmiI.cHeight;
    d->WMP.wmiI.bSkipFlexbits = FALSE;
    d->WMP.wmiI.cROILeftX = 0;
    d->WMP.wmiI.cROITopY = 0;
    d->WMP.wmiI.cROIWidth = d->WMP.wmiI.cWidth;
    d->WMP.wmiI.cROIHeight = d->WMP.wmiI.cHeight;
    d->WMP.wmiI.oOrientation = O_NONE;
    d->WMP.wmiI.cPostProcStrength = 0;
    d->WMP.wmiSCP.bVerbose = FALSE;

    std::unique_ptr<FIBITMAP, BitmapDeleter> bmp(allocate(target, true, h.width, h.height, f.sample));
    if (!bmp) return fail(error, "no memory for a picture of " + std::to_string(h.width) + " x " +
                                     std::to_string(h.height)),
                     nullptr;

    // Decoded in bands of whole macroblock rows, each turned into the
    // bitmap's rows (bottom-up) at once: the stored format never exists
    // for the whole picture.
    const uint64_t stride = (uint64_t(pi.cbitUnit) * h.width + 7) / 8;
    const uint32_t bandRows = 64;
    std::vector<unsigned char> band;
    try {
        band.resize(size_t((stride + 15) / 16 * 16 * bandRows));
    } catch (const std::bad_alloc&) {
        return fail(error, "no memory to decode the picture"), nullptr;
    }
    const size_t bandStride = size_t((stride + 15) / 16 * 16);
    const bool blackIsOne = d->WMP.wmiSCP.bBlackWhite != 0;
    for (uint32_t y = 0; y < h.height; y += bandRows) {
        const uint32_t rows = std::min(bandRows, h.height - y);
        PKRect rect{0, I32(y), I32(h.width), I32(rows)};
        if (d->Copy(d, &rect, band.data(), U32(bandStride)) != WMP_errSuccess)
            return fail(error, "the JPEG XR picture's data are damaged and cannot be decoded"), nullptr;
        for (uint32_t r = 0; r < rows; ++r)
            convertRow(f, blackIsOne, band.data() + size_t(r) * bandStride,
                       FreeImage_GetScanLine(bmp.get(), int(h.height - 1 - (y + r))), h.width);
    }
    attachOrientation(bmp.get(), c.orientation);
    return bmp.release();
}

}  // namespace kfdec
