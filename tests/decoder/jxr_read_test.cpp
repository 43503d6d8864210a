// JPEG XR files decoded against jxrlib's own tools: what its reference
// encoder makes of the test photograph decodes to the reference decoder's
// samples in every pixel format the program reads; the container's
// orientation comes back as EXIF; a header-only read decodes nothing; and
// damaged files, including those on which jxrlib stops the process by an
// assertion, are refused with a reason.
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/test_images.h"
#include "decoder/jxr_read.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Lets unique_ptr own a FreeImage bitmap, so that it is unloaded on each way out of a test,
// including the early return of a failed ASSERT and the continue statements in the case loops.
struct BitmapFree {
    void operator()(FIBITMAP* b) const {
        if (b) FreeImage_Unload(b);
    }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapFree>;

// The pointer DecodeJxr returns is owned from here on. The tests take a null one as a refusal and
// look for its reason in *error.
Bitmap decode(const Bytes& file, bool headerOnly, std::string* error) {
    return Bitmap(kfdec::DecodeJxr(file.data(), file.size(), headerOnly, error));
}

// A file that cannot be opened gives an empty vector, since the stream's iterator then starts at
// its end. The callers rely on that: the tests check for an empty file, and readTiff refuses
// anything under 8 bytes.
Bytes readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

// The stream is a temporary, destroyed at the end of this statement; that flushes and closes the
// file before a tool started next opens it.
void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Little-endian: the bytes 34 12 give 0x1234. Access goes through at(), so an offset past the end
// throws instead of reading foreign memory.
uint32_t le16(const Bytes& b, size_t at) { return uint32_t(b.at(at) | b.at(at + 1) << 8); }
// The low half comes first: the bytes 78 56 34 12 give 0x5678 | 0x1234 << 16 = 0x12345678. The
// halves are unsigned, so the shift cannot overflow a signed int.
uint32_t le32(const Bytes& b, size_t at) { return le16(b, at) | le16(b, at + 2) << 16; }
// Overwrites two bytes that must exist already; the vector is not grown, and at() throws past its
// end. Bits of v above the lower 16 are dropped.
void put16(Bytes& b, size_t at, uint32_t v) {
    b.at(at) = uint8_t(v);
    b.at(at + 1) = uint8_t(v >> 8);
}
// Stores the low half first, the inverse of le32, so a field can be read, changed and put back.
void put32(Bytes& b, size_t at, uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// Runs one of jxrlib's tools; true when it ended by itself with code 0. The
// wait is a hang guard only.
bool runTool(const char* program, const QStringList& arguments) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QString::fromLocal8Bit(program), arguments);
    // A program that cannot be started is recorded as a failure of its own, naming the package,
    // since the callers otherwise see the same false as for a tool that refuses its input.
    if (!p.waitForStarted(60000)) {
        ADD_FAILURE() << program << " does not start (package libjxr-tools)";
        return false;
    }
    // Five minutes at most. After the kill a second wait lets the process end before p is
    // destroyed, as QProcess complains when it is destroyed with its process still running.
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    // The exit code means something only after a normal exit, so a tool that crashed is ruled out
    // first.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// ---------------------------------------------------------------- pictures

// A picture as interleaved samples, rows top-down: 1-bit rows packed (first
// pixel in the top bit), wider samples little-endian.
struct Raster {
    int width = 0, height = 0, channels = 0, bits = 0;
    // Set for 32-bit samples only; tiffOf turns it into the TIFF's sample format.
    bool isFloat = false;
    bool associated = false;  // colour premultiplied by alpha
    Bytes data;
    // Rounded up to whole bytes, with no other padding: 37 one-bit pixels take (37 + 7) / 8 = 5
    // bytes, while 10 pixels of 3 x 8 bits take exactly 30.
    size_t rowBytes() const { return (size_t(width) * size_t(channels) * size_t(bits) + 7) / 8; }
};

// What encode() can feed the reference encoder. Rgbe goes through rgbeFile as a Radiance picture;
// the others are built by makeSource and wrapped by tiffOf.
enum class Source {
    Rgb8, Rgba8, Rgb16, Rgba16, Grey8, Grey16, RgbFloat, RgbaFloat, GreyFloat, BlackWhite, Rgbe,
    // Colour premultiplied by alpha (TIFF's associated alpha): the encoder
    // makes the premultiplied pixel formats of these.
    Rgba8Associated, Rgba16Associated, RgbaFloatAssociated
};

// Made on the first call and shared as const by all tests. SetUp checks that it has pixels before
// a test body runs.
const kftest::Rgb16Image& photo() {
    static const kftest::Rgb16Image p = kftest::photoCrop();
    return p;
}

// The photograph with noise in its low bits, for 16-bit pictures.
const kftest::Rgb16Image& photo16() {
    // Noise goes into a crop of its own, so photo() keeps the untouched picture.
    static const kftest::Rgb16Image p = [] {
        kftest::Rgb16Image img = kftest::photoCrop();
        kftest::addNoise(img, 0.002f, 11);
        return img;
    }();
    return p;
}

// Alpha with every 8-bit value, 0 and full among them, in bands.
uint16_t alphaAt(int x, int y) { return uint16_t(((x * 3 + y * 5) % 256) * 257); }

// Each sample starts as a 16-bit value of the photograph, is mixed to grey or multiplied by alpha
// at that depth, and only then is cut down or converted to the source's own type. Rgbe must not
// come here: no test below names it, and it would end up as three float channels.
Raster makeSource(Source s) {
    const bool wide = s == Source::Rgb16 || s == Source::Rgba16 || s == Source::Rgba16Associated || s == Source::Grey16;
    const kftest::Rgb16Image& p = wide ? photo16() : photo();
    Raster r;
    r.width = p.width;
    r.height = p.height;
    r.associated = s == Source::Rgba8Associated || s == Source::Rgba16Associated || s == Source::RgbaFloatAssociated;
    // Premultiplied sources always carry alpha, so the associated flag has to be set before this
    // line.
    const bool alpha = r.associated || s == Source::Rgba8 || s == Source::Rgba16 || s == Source::RgbaFloat;
    const bool grey = s == Source::Grey8 || s == Source::Grey16 || s == Source::GreyFloat || s == Source::BlackWhite;
    r.channels = grey ? 1 : alpha ? 4 : 3;
    // Whatever is not named here falls through to 32 bits, which are the float sources. A new
    // Source of another depth has to be added to this chain.
    r.bits = s == Source::BlackWhite                                                                ? 1
             : (s == Source::Rgb8 || s == Source::Rgba8 || s == Source::Rgba8Associated || s == Source::Grey8) ? 8
             : wide                                                                                   ? 16
                                                                                                      : 32;
    r.isFloat = r.bits == 32;
    // The zero fill matters for one-bit rows: below, white pixels are set with |= and black ones
    // are not written at all.
    r.data.assign(r.rowBytes() * size_t(r.height), 0);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            // Alpha is worked out for every pixel, but the loop over r.channels writes it only for
            // four-channel sources.
            uint16_t v[4] = {p.at(x, y, 0), p.at(x, y, 1), p.at(x, y, 2), alphaAt(x, y)};
            // The weights add up to 10, so full white stays full: 10 * 65535 / 10 = 65535.
            if (grey) v[0] = uint16_t((3 * v[0] + 5 * v[1] + 2 * v[2]) / 10);
            // Rounded to nearest: colour 40000 under alpha 32896 is 20078.43 and becomes 20078.
            // The largest case, 65535 * 65535 + 32767 = 4294868992, still fits in 32 unsigned
            // bits. Alpha itself stays as it is.
            if (r.associated)
                for (int c = 0; c < 3; ++c) v[c] = uint16_t((uint32_t(v[c]) * v[3] + 32767) / 65535);
            unsigned char* row = r.data.data() + size_t(y) * r.rowBytes();
            for (int c = 0; c < r.channels; ++c) {
                const size_t i = size_t(x) * size_t(r.channels) + size_t(c);
                if (r.bits == 1) {
                    // The first pixel sits in the top bit: x = 10 falls in byte 1 with the mask
                    // 0x80 >> 2 = 0x20. A set bit is white.
                    if (v[0] > 32768) row[x / 8] |= uint8_t(0x80 >> (x % 8));
                } else if (r.bits == 8) {
                    // The high byte loses nothing of alpha, which is an 8-bit value times 257: 200
                    // * 257 = 0xC8C8 gives 200 again.
                    row[i] = uint8_t(v[c] >> 8);
                } else if (r.bits == 16) {
                    // memcpy keeps the host's byte order, so the little-endian layout of Raster,
                    // and of the TIFF made from it, holds on a little-endian host. The float
                    // branch below depends on the same.
                    std::memcpy(row + 2 * i, &v[c], 2);
                } else {
                    // Highlights far above 1 in every sixteenth column: HDR data.
                    float f = float(v[c]) / 65535.0f;
                    // Alpha is left out of the boost and stays between 0 and 1, while colour
                    // reaches up to 8.
                    if (c < 3 && x % 16 == 0) f *= 8.0f;
                    std::memcpy(row + 4 * i, &f, 4);
                }
            }
        }
    return r;
}

// An uncompressed single-strip TIFF, the layout jxrlib's encoder reads.
Bytes tiffOf(const Raster& r) {
    // One directory entry. The value field holds the value itself when it fits in four bytes, else
    // the offset of the values in the file.
    struct Entry {
        uint16_t tag, type;
        uint32_t count, value;
    };
    const uint32_t n = uint32_t(r.channels);
    // In TIFF, sample format 3 is IEEE floating point and 1 is unsigned integer.
    const uint16_t format = r.isFloat ? 3 : 1;
    // TIFF wants its entries in ascending order of tag, so a new one has to go in at its place.
    // The zeros for 258 and 273 are placeholders: their contents depend on the length of the
    // directory and are filled in below.
    std::vector<Entry> entries = {
        {256, 4, 1, uint32_t(r.width)}, {257, 4, 1, uint32_t(r.height)}, {258, 3, n, 0}, {259, 3, 1, 1},
        {262, 3, 1, n >= 3 ? 2u : 1u},  {273, 4, 1, 0},                  {277, 3, 1, n}, {278, 4, 1, uint32_t(r.height)},
        {279, 4, 1, uint32_t(r.data.size())}, {284, 3, 1, 1}};
    // Tells the encoder what the fourth channel is: 1 is alpha already multiplied into the colour,
    // 2 is alpha stored beside untouched colour. Tag 338 goes in before 339 to keep the order.
    if (n == 4) entries.push_back({338, 3, 1, r.associated ? 1u : 2u});
    entries.push_back({339, 3, n, 0});
    // The header takes 8 bytes, the entry count 2, each entry 12 and the link to a next directory
    // 4. For RGB that is 8 + 2 + 12 * 11 + 4 = 146, and the samples start 16 bytes on, at 162,
    // behind two arrays of four 16-bit values.
    const uint32_t arrays = 8 + 2 + 12 * uint32_t(entries.size()) + 4, strip = arrays + 16;
    for (Entry& e : entries) {
        // Both per-channel tags, 258 for the bits and 339 for the format, repeat one value for all
        // channels. One value sits in the low half of the entry; three or four need 6 or 8 bytes
        // and go to the arrays.
        const uint16_t v = e.tag == 258 ? uint16_t(r.bits) : uint16_t(format);
        // Up to two values in the entry, more in the arrays before the strip.
        if (e.tag == 258 || e.tag == 339)
            e.value = n <= 2 ? uint32_t(v) | (n == 2 ? uint32_t(v) << 16 : 0) : arrays + (e.tag == 258 ? 0 : 8);
        if (e.tag == 273) e.value = strip;
    }
    // The zeros also serve as the link behind the last entry, which says that no further directory
    // follows.
    Bytes f(strip, 0);
    f[0] = f[1] = 'I';
    put16(f, 2, 42);
    put32(f, 4, 8);
    put16(f, 8, uint32_t(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        // The entries begin at 10, after the 8-byte header and the 2-byte count.
        const size_t at = 10 + 12 * i;
        put16(f, at, entries[i].tag);
        put16(f, at + 2, entries[i].type);
        put32(f, at + 4, entries[i].count);
        put32(f, at + 8, entries[i].value);
    }
    // Four values are written to each array whatever the channel count; the entries' own counts
    // keep a reader from looking at the surplus ones.
    for (uint32_t i = 0; i < 4; ++i) {
        put16(f, arrays + 2 * i, uint32_t(r.bits));
        put16(f, arrays + 8 + 2 * i, format);
    }
    // f is exactly strip bytes long here, so the samples land at the offset that tag 273 names.
    f.insert(f.end(), r.data.begin(), r.data.end());
    return f;
}

// A Radiance picture of flat RGBE pixels (mantissas and exponents of the
// photograph's colours with a spread of exponents), as the encoder reads
// them, and those pixels.
Bytes rgbeFile(Raster* pixels) {
    const kftest::Rgb16Image& p = photo();
    pixels->width = p.width;
    pixels->height = p.height;
    pixels->channels = 4;
    pixels->bits = 8;
    // Starts empty, so a Raster that was used before does not keep its old pixels in front.
    pixels->data.clear();
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            for (int c = 0; c < 3; ++c) pixels->data.push_back(uint8_t(p.at(x, y, c) >> 8));
            // Exponents run from 120 to 139, which scale a mantissa by 2^-16 up to 2^3. Every 32nd
            // column has exponent 0, the RGBE code for black whatever the mantissas say.
            pixels->data.push_back(uint8_t(x % 32 == 0 ? 0 : 120 + (x + y) % 20));
        }
    // "-Y height +X width" states that rows run top-down and pixels left to right, the order in
    // which they were pushed.
    const std::string head =
        "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y " + std::to_string(p.height) + " +X " + std::to_string(p.width) + "\n";
    Bytes f(head.begin(), head.end());
    f.insert(f.end(), pixels->data.begin(), pixels->data.end());
    return f;
}

// ---------------------------------------------------------------- samples

// A picture's samples as numbers: pixels top-down, channels in the order
// R, G, B, A (or grey alone); exact for every sample type here.
struct Samples {
    int width = 0, height = 0, channels = 0;
    // Holds width * height * channels numbers. A double represents every 16-bit integer and every
    // float exactly, so sameSamples can compare without a tolerance.
    std::vector<double> v;
};


// One sign bit, five exponent bits with a bias of 15, ten mantissa bits. 0x3C00 has e = 15 and m =
// 0, which gives 1024 * 2^-10 = 1.
float halfToFloat(uint32_t h) {
    const int e = int(h >> 10) & 31;
    const double m = double(h & 1023), sign = (h & 0x8000) ? -1.0 : 1.0;
    // Exponent 0 has no implied leading one: 0x0001 is 2^-24, and 0x0000 and 0x8000 are the two
    // zeros.
    if (e == 0) return float(sign * std::ldexp(m, -24));
    if (e == 31) return m == 0 ? float(sign * INFINITY) : NAN;
    return float(sign * std::ldexp(m + 1024.0, e - 25));
}

// Copies instead of casting the pointer, because a sample inside a byte buffer need not be aligned
// for T. The caller makes sure that sizeof(T) bytes are there.
template <typename T>
T load(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Brings the decoder's bitmap into the common form. A bitmap type not listed in the switch comes
// back with no channels and no samples, so the comparison with a real picture fails on the shape.
Samples samplesOf(FIBITMAP* bmp) {
    Samples s;
    s.width = int(FreeImage_GetWidth(bmp));
    s.height = int(FreeImage_GetHeight(bmp));
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bmp);
    const unsigned bpp = FreeImage_GetBPP(bmp);
    switch (type) {
        // Depths other than 8 and 32 count as three channels, which covers 24 bits as well as the
        // packed 16-bit pixels. An 8-bit bitmap is read as grey straight from its indices.
        case FIT_BITMAP: s.channels = bpp == 8 ? 1 : bpp == 32 ? 4 : 3; break;
        case FIT_UINT16: case FIT_FLOAT: s.channels = 1; break;
        case FIT_RGB16: case FIT_RGBF: s.channels = 3; break;
        case FIT_RGBA16: case FIT_RGBAF: s.channels = 4; break;
        default: return s;
    }
    for (int y = 0; y < s.height; ++y) {
        // FreeImage keeps the bottom row first, so the row is mirrored to get top-down order.
        const unsigned char* row = FreeImage_GetScanLine(bmp, s.height - 1 - y);
        for (int x = 0; x < s.width; ++x)
            for (int c = 0; c < s.channels; ++c) {
                const size_t i = size_t(x) * size_t(s.channels) + size_t(c);
                double v = 0;
                if (type == FIT_BITMAP && bpp == 8) {
                    v = row[x];
                } else if (type == FIT_BITMAP && bpp == 16) {
                    const uint32_t p = load<uint16_t>(row + 2 * x);
                    // FreeImage gives 5-5-5 and 5-6-5 pixels the same type and depth; only the
                    // green mask tells them apart.
                    const bool six = FreeImage_GetGreenMask(bmp) == FI16_565_GREEN_MASK;
                    // The fields stay in their own range, 0 to 31 or 63, as in the reference's
                    // samples. White in 5-6-5, 0xFFFF, gives 31, 63, 31. In 5-5-5 the unused top
                    // bit is masked off red.
                    const uint32_t fields[3] = {six ? p >> 11 : (p >> 10) & 31, six ? (p >> 5) & 63 : (p >> 5) & 31,
                                                p & 31};
                    v = fields[c];
                } else if (type == FIT_BITMAP) {
                    // The byte order of 8-bit colour depends on how FreeImage was built, so its
                    // index constants are used to arrive at R, G, B, A.
                    static const int at[4] = {FI_RGBA_RED, FI_RGBA_GREEN, FI_RGBA_BLUE, FI_RGBA_ALPHA};
                    v = row[size_t(x) * (bpp / 8) + size_t(at[c])];
                } else if (type == FIT_UINT16 || type == FIT_RGB16 || type == FIT_RGBA16) {
                    v = load<uint16_t>(row + 2 * i);
                } else {
                    v = load<float>(row + 4 * i);
                }
                s.v.push_back(v);
            }
    }
    return s;
}

// The source picture in the same form, for the cases whose coding loses nothing. No row is
// mirrored, since a Raster is top-down already.
Samples samplesOf(const Raster& r) {
    Samples s{r.width, r.height, r.channels, {}};
    for (int y = 0; y < r.height; ++y) {
        const unsigned char* row = r.data.data() + size_t(y) * r.rowBytes();
        for (int x = 0; x < r.width; ++x)
            for (int c = 0; c < r.channels; ++c) {
                const size_t i = size_t(x) * size_t(r.channels) + size_t(c);
                // One-bit pixels become 0 or 255 because the decoder delivers black and white as
                // 8-bit grey. Pixel 10 is byte 1 shifted right by 7 - 2 = 5.
                s.v.push_back(r.bits == 1    ? ((row[x / 8] >> (7 - x % 8)) & 1) * 255.0
                              : r.bits == 8  ? double(row[i])
                              : r.bits == 16 ? double(load<uint16_t>(row + 2 * i))
                                             : double(load<float>(row + 4 * i)));
            }
    }
    return s;
}

// The reference decoder's TIFF: its own sample layout in one strip.
struct Tiff {
    // The defaults stand when the file lacks the tag: one channel of unsigned integers. A
    // photometric of -1 means that none was given.
    int width = 0, height = 0, channels = 1, photometric = -1, format = 1;
    std::vector<int> bits;
    Bytes strip;
};

// Reads the first directory of a little-endian TIFF whose samples lie in one strip, and fails on
// several strips. Pass a fresh Tiff: the bit depths are appended to t->bits. Offsets outside the
// file end in an exception from le16 or le32.
bool readTiff(const Bytes& f, Tiff* t) {
    if (f.size() < 8 || f[0] != 'I' || f[1] != 'I') return false;
    const uint32_t ifd = le32(f, 4), count = le16(f, ifd);
    uint32_t strip = 0, stripBytes = 0, strips = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = ifd + 2 + 12 * size_t(i);
        const uint32_t tag = le16(f, at), type = le16(f, at + 2), n = le32(f, at + 4);
        // Type 3 is a 16-bit number; the other types are read as 32-bit ones.
        const size_t size = type == 3 ? 2 : 4;
        // Values that fit in four bytes lie in the entry, others where it points: one bit depth of
        // 2 bytes is inline, three of them take 6 bytes and are stored elsewhere.
        const size_t values = n * size <= 4 ? at + 8 : le32(f, at + 8);
        auto value = [&](uint32_t k) { return size == 2 ? le16(f, values + 2 * k) : le32(f, values + 4 * k); };
        switch (tag) {
            case 256: t->width = int(value(0)); break;
            case 257: t->height = int(value(0)); break;
            case 258: for (uint32_t k = 0; k < n; ++k) t->bits.push_back(int(value(k))); break;
            case 262: t->photometric = int(value(0)); break;
            case 273: strip = value(0), strips = n; break;
            case 277: t->channels = int(value(0)); break;
            case 279: stripBytes = value(0); break;
            case 339: t->format = int(value(0)); break;
            default: break;
        }
    }
    // The sum is taken in 64 bits, so a large offset plus a large length cannot wrap around and
    // pass the check.
    if (strips != 1 || t->bits.empty() || uint64_t(strip) + stripBytes > f.size()) return false;
    t->strip.assign(f.begin() + strip, f.begin() + strip + stripBytes);
    return true;
}

// The reference's samples as this decoder documents it delivers them: 5/6-bit
// fields as they are, 10-bit ones widened to 16 by repeating their top bits,
// RGBE as floats, fixed point as its real value, black and white as 0/255.
Samples samplesOf(const Tiff& t, bool rgbe) {
    Samples s{t.width, t.height, t.channels, {}};
    const std::vector<int>& b = t.bits;
    const size_t pixels = size_t(t.width) * size_t(t.height);
    // This has to be asked first and told by the caller, because the four bytes of an RGBE pixel
    // would otherwise be read as ordinary 8-bit samples further down.
    if (rgbe) {
        s.channels = 3;
        for (size_t i = 0; i < pixels; ++i) {
            const unsigned char* p = t.strip.data() + 4 * i;
            // 136 is the exponent's bias of 128 plus 8 for a mantissa counted in 256ths: mantissa
            // 128 with exponent 129 is 128 * 2^-7 = 1.
            for (int c = 0; c < 3; ++c) s.v.push_back(p[3] == 0 ? 0.0 : std::ldexp(double(p[c]), int(p[3]) - 136));
        }
    } else if (b.size() == 3 && b[0] == 5) {
        for (size_t i = 0; i < pixels; ++i) {
            const uint32_t p = le16(t.strip, 2 * i);
            const bool six = b[1] == 6;
            const uint32_t fields[3] = {six ? p >> 11 : (p >> 10) & 31, six ? (p >> 5) & 63 : (p >> 5) & 31, p & 31};
            s.v.insert(s.v.end(), fields, fields + 3);
        }
    } else if (b[0] == 10) {
        for (size_t i = 0; i < pixels; ++i)
            for (int c = 0; c < 3; ++c) {
                // Red lies in bits 20 to 29, green in 10 to 19 and blue in 0 to 9, so the shifts
                // are 20, 10 and 0.
                const uint32_t v = (le32(t.strip, 4 * i) >> (20 - 10 * c)) & 1023;
                // Repeating the top bits makes full scale map to full scale: 1023 becomes 65472 |
                // 63 = 65535, and 512 becomes 32768 | 32 = 32800.
                s.v.push_back(double(v << 6 | v >> 4));
            }
    } else if (b[0] == 1) {
        const size_t rowBytes = (size_t(t.width) + 7) / 8;
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x) {
                const bool set = (t.strip[size_t(y) * rowBytes + size_t(x) / 8] >> (7 - x % 8)) & 1;
                // With photometric 1 a set bit is white, with 0 it is black. Comparing the two
                // truths handles both: a clear bit under photometric 0 gives true, hence 255.
                s.v.push_back(set == (t.photometric == 1) ? 255.0 : 0.0);
            }
    } else {
        const size_t n = pixels * size_t(t.channels);
        for (size_t i = 0; i < n; ++i) {
            const unsigned char* p = t.strip.data() + i * size_t(b[0] / 8);
            double v = 0;
            // The TIFF's format picks the reading: 1 is unsigned, 2 fixed point, 3 floating point.
            // Fixed point counts 8192 to the unit in 16 bits and 16777216 in 32, so 16384 in 16
            // bits is 2.0. The 32-bit case is worked out in float on purpose: the decoder delivers
            // floats, and an exact double would differ in the last digits.
            if (b[0] == 8) v = p[0];
            else if (b[0] == 16 && t.format == 1) v = load<uint16_t>(p);
            else if (b[0] == 16 && t.format == 2) v = double(load<int16_t>(p)) / 8192.0;
            else if (b[0] == 16 && t.format == 3) v = halfToFloat(load<uint16_t>(p));
            else if (b[0] == 32 && t.format == 2) v = double(float(load<int32_t>(p)) * (1.0f / 16777216.0f));
            else if (b[0] == 32 && t.format == 3) v = load<float>(p);
            s.v.push_back(v);
        }
    }
    return s;
}

::testing::AssertionResult sameSamples(const Samples& a, const Samples& b) {
    // Shape comes first, since the loop below indexes both vectors with one counter.
    if (a.width != b.width || a.height != b.height || a.channels != b.channels || a.v.size() != b.v.size())
        return ::testing::AssertionFailure() << a.width << " x " << a.height << " x " << a.channels << " against "
                                             << b.width << " x " << b.height << " x " << b.channels;
    size_t differ = 0, first = 0;
    // Two NaNs count as equal, though != says otherwise. The counter is raised only when the tests
    // before it hold, so first receives the index of the first real difference.
    for (size_t i = 0; i < a.v.size(); ++i)
        if (a.v[i] != b.v[i] && !(std::isnan(a.v[i]) && std::isnan(b.v[i])) && differ++ == 0) first = i;
    if (differ == 0) return ::testing::AssertionSuccess();
    // Turns the index back into a place. In a picture 100 wide with 3 channels, sample 616 belongs
    // to pixel 205, which is column 5 of row 2, channel 1.
    const size_t pixel = first / size_t(a.channels);
    return ::testing::AssertionFailure() << differ << " of " << a.v.size() << " samples differ; the first at ("
                                         << pixel % size_t(a.width) << ", " << pixel / size_t(a.width) << ") channel "
                                         << first % size_t(a.channels) << ": " << a.v[first] << " against "
                                         << b.v[first];
}

// The picture turned upright by an EXIF orientation.
Samples upright(const Samples& s, int exif) {
    // Orientations 5 to 8 involve a quarter turn, so width and height change places.
    const bool across = exif >= 5;
    Samples u{across ? s.height : s.width, across ? s.width : s.height, s.channels, {}};
    const int W = s.width, H = s.height;
    for (int Y = 0; Y < u.height; ++Y)
        for (int X = 0; X < u.width; ++X) {
            int x = X, y = Y;
            // Works backwards: for each place X, Y of the upright picture it finds the stored
            // pixel x, y. With orientation 6 and a stored picture 3 wide and 2 high, the upright
            // top left comes from (0, 1), the stored bottom left, which is a clockwise quarter
            // turn.
            switch (exif) {
                case 2: x = W - 1 - X; break;
                case 3: x = W - 1 - X, y = H - 1 - Y; break;
                case 4: y = H - 1 - Y; break;
                case 5: x = Y, y = X; break;
                case 6: x = Y, y = H - 1 - X; break;
                case 7: x = W - 1 - Y, y = H - 1 - X; break;
                case 8: x = W - 1 - Y, y = X; break;
                default: break;
            }
            for (int c = 0; c < s.channels; ++c)
                u.v.push_back(s.v[(size_t(y) * size_t(W) + size_t(x)) * size_t(s.channels) + size_t(c)]);
        }
    return u;
}

// Returns 0 when the bitmap has no such tag and -1 when the tag is not a single 16-bit number, so
// a badly written tag cannot pass for a missing one.
int exifOrientation(FIBITMAP* bmp) {
    FITAG* tag = nullptr;
    if (!FreeImage_GetMetadata(FIMD_EXIF_MAIN, bmp, "Orientation", &tag) || !tag) return 0;
    if (FreeImage_GetTagType(tag) != FIDT_SHORT || FreeImage_GetTagCount(tag) != 1) return -1;
    return *static_cast<const WORD*>(FreeImage_GetTagValue(tag));
}

// ---------------------------------------------------------------- the container

enum : uint16_t {
    // The entry holds the offset of a 16-byte format identifier, not the format itself. Tests that
    // rename the format change byte 15 at that offset.
    kPixelFormat = 0xBC01,
    kOrientation = 0xBC02,
    kWidth = 0xBC80,
    kHeight = 0xBC81,
    // Where the coded picture starts, counted from the beginning of the file; kImageBytes gives
    // its length. The alpha pair below does the same for planar alpha, which is coded apart from
    // the colour.
    kImageOffset = 0xBCC0,
    kImageBytes = 0xBCC1,
    kAlphaOffset = 0xBCC2,
    kAlphaBytes = 0xBCC3,
};

// The value is kept as its four raw bytes, be it a number or an offset. Offsets count from the
// start of the file, so an entry stays valid when the directory is written somewhere else.
struct Entry {
    uint16_t tag, type;
    uint32_t count, value;
};

// Reads the first directory, whose offset lies at byte 4. Together with withDirectory it lets a
// test drop or add entries without touching the coded data.
std::vector<Entry> directory(const Bytes& f) {
    const uint32_t ifd = le32(f, 4), n = le16(f, ifd);
    std::vector<Entry> out;
    for (uint32_t i = 0; i < n; ++i) {
        const size_t at = ifd + 2 + 12 * size_t(i);
        out.push_back({uint16_t(le16(f, at)), uint16_t(le16(f, at + 2)), le32(f, at + 4), le32(f, at + 8)});
    }
    return out;
}

// Where the entry's value lies in the file (its last four bytes).
size_t valueAt(const Bytes& f, uint16_t tag) {
    // An entry is 12 bytes: tag 2, type 2, count 4, value 4. Hence the value lies 8 bytes into it,
    // and the callers that want the count go back from there.
    const uint32_t ifd = le32(f, 4), n = le16(f, ifd);
    for (uint32_t i = 0; i < n; ++i)
        if (le16(f, ifd + 2 + 12 * size_t(i)) == tag) return ifd + 2 + 12 * size_t(i) + 8;
    // The test is marked as failed, but the caller carries on with offset 0, so what it reports
    // after this is of no use.
    ADD_FAILURE() << "no entry " << tag;
    return 0;
}
uint32_t valueOf(const Bytes& f, uint16_t tag) { return le32(f, valueAt(f, tag)); }

// The file with its first directory replaced by `entries`, after `tail`,
// which lands at the file's old end.
Bytes withDirectory(const Bytes& f, const std::vector<Entry>& entries, const Bytes& tail = {}) {
    // The tail is put in directly behind the old contents, before any padding, because the callers
    // work out its offsets from f.size(). The padding byte then puts the directory at an even
    // offset.
    Bytes out = f;
    out.insert(out.end(), tail.begin(), tail.end());
    if (out.size() & 1) out.push_back(0);
    const uint32_t at = uint32_t(out.size());
    // The last four bytes stay zero: no further directory follows.
    out.resize(out.size() + 2 + 12 * entries.size() + 4, 0);
    put16(out, at, uint32_t(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        put16(out, at + 2 + 12 * i, entries[i].tag);
        put16(out, at + 4 + 12 * i, entries[i].type);
        put32(out, at + 6 + 12 * i, entries[i].count);
        put32(out, at + 10 + 12 * i, entries[i].value);
    }
    // Only now does the header point to the new directory. The old one remains in place as bytes
    // that nothing refers to, so all offsets into the file still hold.
    put32(out, 4, at);
    return out;
}

// The extra entries go behind the file's own in the order given, without sorting by tag.
Bytes withEntries(const Bytes& f, const std::vector<Entry>& extra, const Bytes& tail = {}) {
    std::vector<Entry> entries = directory(f);
    entries.insert(entries.end(), extra.begin(), extra.end());
    return withDirectory(f, entries, tail);
}

// Takes the place of FreeImage's message handler and drops the messages.
void quiet(FREE_IMAGE_FORMAT, const char*) {}

// ---------------------------------------------------------------- fixture

class JxrFiles : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can use the directory
    // and the photograph without checking them again.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_FALSE(photo().px.empty()) << "no test photograph";
        FreeImage_SetOutputMessage(quiet);
    }

    // The names are fixed, so each encode() or reference() overwrites the files of the one before;
    // results are handed on as bytes, not as paths.
    std::string path(const char* name) const {
        return (m_dir.path() + QLatin1Char('/') + QLatin1String(name)).toStdString();
    }

    // The reference encoder's file of a source picture (empty when it
    // fails); *source receives the picture.
    Bytes encode(Source s, const char* arguments, Raster* source = nullptr) {
        Raster r;
        const std::string in = path(s == Source::Rgbe ? "in.hdr" : "in.tif"), out = path("out.jxr");
        if (s == Source::Rgbe) {
            writeFile(in, rgbeFile(&r));
        } else {
            r = makeSource(s);
            writeFile(in, tiffOf(r));
        }
        // Handed over before the encoder runs, so the caller has the source picture even when the
        // tool fails.
        if (source) *source = r;
        // Removes the result of the previous case. Otherwise a tool that reported success without
        // writing would leave that file to be taken for the new one.
        std::remove(out.c_str());
        QStringList a = {QStringLiteral("-i"), QString::fromStdString(in), QStringLiteral("-o"),
                         QString::fromStdString(out)};
        // Split at spaces, so no single argument can contain one. Empty parts are skipped, which
        // makes the empty string of the premultiplied cases add no argument at all.
        a += QString::fromLatin1(arguments).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!runTool(KF_JXR_ENCODER, a)) {
            ADD_FAILURE() << "the reference encoder refuses " << arguments;
            return {};
        }
        return readFile(out);
    }

    // The reference decoder's picture of a file, in the file's own format.
    bool reference(const Bytes& file, bool rgbe, Samples* out, const QStringList& extra = {}) {
        const std::string in = path("ref.jxr"), tif = path("ref.tif");
        writeFile(in, file);
        // As in encode(), a stale picture must not stand in for a missing one.
        std::remove(tif.c_str());
        QStringList a = {QStringLiteral("-i"), QString::fromStdString(in), QStringLiteral("-o"),
                         QString::fromStdString(tif)};
        a += extra;
        Tiff t;
        // The TIFF is looked at only after the tool has succeeded. A failure is recorded here,
        // which is why the callers simply skip the comparison when they get false.
        if (!runTool(KF_JXR_DECODER, a) || !readTiff(readFile(tif), &t)) {
            ADD_FAILURE() << "the reference decoder cannot decode the file";
            return false;
        }
        *out = samplesOf(t, rgbe);
        return true;
    }

    // GoogleTest makes a new fixture for each test, so each has its own directory, which is
    // deleted along with it.
    QTemporaryDir m_dir;
};

// ---------------------------------------------------------------- tests

struct ReferenceCase {
    const char* name;
    Source source;
    const char* encoder;  // the reference encoder's arguments
    // The bitmap type and, below it, the depth that the decoder has to deliver for this pixel
    // format.
    FREE_IMAGE_TYPE type;
    unsigned bpp;
    bool asSource;  // lossless: the decoded samples are the source's (floats keep a shorter mantissa)
    // The reference's TIFF then holds raw RGBE bytes, which samplesOf has to turn into floats.
    bool rgbe;
};

// Rows with -q are lossy and are checked against the reference decoder only. So are those whose
// format is narrower than the source, such as 5 bits from 8, where even lossless coding cannot
// give the source back.
const ReferenceCase kReferenceCases[] = {
    {"8-bit RGB, lossless", Source::Rgb8, "-c 9", FIT_BITMAP, 24, true, false},
    {"8-bit RGB, lossy", Source::Rgb8, "-c 9 -q 0.6", FIT_BITMAP, 24, false, false},
    {"8-bit RGB, lossy 4:2:0 in tiles, two overlap passes", Source::Rgb8, "-c 9 -q 0.3 -d 1 -l 2 -U 2 3", FIT_BITMAP, 24,
     false, false},
    {"8-bit RGB, lossy, spatial order", Source::Rgb8, "-c 9 -q 0.8 -f", FIT_BITMAP, 24, false, false},
    {"8-bit BGR", Source::Rgb8, "-c 0", FIT_BITMAP, 24, true, false},
    {"8-bit BGR with a padding byte", Source::Rgb8, "-c 34 -q 0.9", FIT_BITMAP, 24, false, false},
    {"8-bit RGB with planar alpha, lossless", Source::Rgba8, "-c 22 -a 2", FIT_BITMAP, 32, true, false},
    {"8-bit RGB with interleaved alpha, lossy", Source::Rgba8, "-c 22 -a 3 -q 0.7 -Q 10", FIT_BITMAP, 32, false, false},
    {"16-bit RGB, lossless", Source::Rgb16, "-c 10", FIT_RGB16, 48, true, false},
    {"16-bit RGB, lossy", Source::Rgb16, "-c 10 -q 0.7", FIT_RGB16, 48, false, false},
    {"16-bit RGB with planar alpha, lossy", Source::Rgba16, "-c 23 -a 2 -q 0.8", FIT_RGBA16, 64, false, false},
    // Premultiplied colour comes as stored, as the reference decoder gives
    // it (dividing alpha out made it brighter wherever alpha is below full).
    {"8-bit RGB premultiplied, lossless", Source::Rgba8Associated, "", FIT_BITMAP, 32, true, false},
    {"8-bit RGB premultiplied, interleaved alpha, lossy", Source::Rgba8Associated, "-a 3 -q 0.8", FIT_BITMAP, 32,
     false, false},
    {"16-bit RGB premultiplied, lossless", Source::Rgba16Associated, "", FIT_RGBA16, 64, true, false},
    {"16-bit RGB premultiplied, lossy", Source::Rgba16Associated, "-q 0.85", FIT_RGBA16, 64, false, false},
    {"16-bit RGB premultiplied, interleaved alpha, lossy", Source::Rgba16Associated, "-a 3 -q 0.6", FIT_RGBA16, 64,
     false, false},
    {"float RGB premultiplied", Source::RgbaFloatAssociated, "", FIT_RGBAF, 128, false, false},
    {"8-bit grey, lossless", Source::Grey8, "-c 2", FIT_BITMAP, 8, true, false},
    {"8-bit grey, lossy", Source::Grey8, "-c 2 -q 0.5", FIT_BITMAP, 8, false, false},
    {"16-bit grey, lossy", Source::Grey16, "-c 3 -q 0.9", FIT_UINT16, 16, false, false},
    {"black and white", Source::BlackWhite, "-c 1", FIT_BITMAP, 8, true, false},
    {"5-bit RGB", Source::Rgb8, "-c 29", FIT_BITMAP, 16, false, false},
    {"5/6-bit RGB", Source::Rgb8, "-c 30", FIT_BITMAP, 16, false, false},
    {"10-bit RGB", Source::Rgb16, "-c 31", FIT_RGB16, 48, false, false},
    {"float RGB", Source::RgbFloat, "-c 15", FIT_RGBF, 96, false, false},
    {"half RGB", Source::RgbFloat, "-c 12", FIT_RGBF, 96, false, false},
    {"32-bit fixed-point RGB, lossy", Source::RgbFloat, "-c 14 -q 0.9", FIT_RGBF, 96, false, false},
    {"16-bit fixed-point RGB", Source::RgbFloat, "-c 11", FIT_RGBF, 96, false, false},
    {"float RGB with alpha", Source::RgbaFloat, "-c 28 -a 2", FIT_RGBAF, 128, false, false},
    {"half RGB with alpha", Source::RgbaFloat, "-c 25 -a 3", FIT_RGBAF, 128, false, false},
    {"16-bit fixed-point RGB with alpha", Source::RgbaFloat, "-c 24 -a 2", FIT_RGBAF, 128, false, false},
    {"float grey", Source::GreyFloat, "-c 8", FIT_FLOAT, 32, false, false},
    {"half grey", Source::GreyFloat, "-c 5", FIT_FLOAT, 32, false, false},
    {"32-bit fixed-point grey", Source::GreyFloat, "-c 7", FIT_FLOAT, 32, false, false},
    {"RGBE", Source::Rgbe, "-c 16", FIT_RGBF, 96, false, true},
};

TEST_F(JxrFiles, DecodesEveryFormatAsTheReferenceDecoderDoes) {
    for (const ReferenceCase& c : kReferenceCases) {
        SCOPED_TRACE(c.name);
        Raster source;
        const Bytes file = encode(c.source, c.encoder, &source);
        Samples expected;
        // Both helpers have recorded their failure by now, so the loop goes on to the next format
        // instead of ending the test.
        if (file.empty() || !reference(file, c.rgbe, &expected)) continue;
        if (source.associated) {
            // 32bppPBGRA, 64bppPRGBA, 128bppPRGBAFloat: the pixel format's last byte.
            const unsigned char format = file.at(valueOf(file, kPixelFormat) + 15);
            EXPECT_TRUE(format == 0x10 || format == 0x17 || format == 0x1A) << "not premultiplied: " << int(format);
        }
        std::string error;
        const Bitmap bmp = decode(file, false, &error);
        // Not an ASSERT, which would leave the test and hide the results of the formats that
        // follow.
        if (!bmp) {
            ADD_FAILURE() << "refused: " << error;
            continue;
        }
        EXPECT_EQ(FreeImage_GetImageType(bmp.get()), c.type);
        EXPECT_EQ(FreeImage_GetBPP(bmp.get()), c.bpp);
        EXPECT_TRUE(error.empty()) << error;
        const Samples decoded = samplesOf(bmp.get());
        EXPECT_TRUE(sameSamples(decoded, expected));
        if (c.asSource) {
            // Agreement with the reference shows that two decoders read the file alike; this ties
            // both to the picture that went in.
            EXPECT_TRUE(sameSamples(decoded, samplesOf(source))) << "against the source picture";
        }
        // No orientation entry changed: upright as stored.
        EXPECT_EQ(exifOrientation(bmp.get()), 1);
    }
}

TEST_F(JxrFiles, ReportsTheOrientationAsExifAndDeliversThePictureAsStored) {
    const Bytes file = encode(Source::Rgb8, "-c 9 -q 0.9");
    ASSERT_FALSE(file.empty());
    std::string error;
    const Bitmap plain = decode(file, false, &error);
    ASSERT_TRUE(plain) << error;
    const Samples stored = samplesOf(plain.get());
    // The transformation entry (flips, then a clockwise quarter turn and
    // its flips) and the EXIF orientation whose upright turn is the same.
    const struct {
        int jxr, exif;
    } cases[] = {{0, 1}, {1, 4}, {2, 2}, {3, 3}, {4, 6}, {5, 7}, {6, 5}, {7, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE("orientation " + std::to_string(c.jxr));
        Bytes turned = file;
        // Changes the entry in place; the coded data are the same for all eight values, so one
        // plain decode serves as the expected picture throughout.
        put32(turned, valueAt(turned, kOrientation), uint32_t(c.jxr));
        for (bool headerOnly : {false, true}) {
            const Bitmap bmp = decode(turned, headerOnly, &error);
            ASSERT_TRUE(bmp) << error;
            EXPECT_EQ(exifOrientation(bmp.get()), c.exif);
            if (!headerOnly) {
                // The decoder only reports the turn. Were it to apply it as well, a viewer that
                // follows the EXIF tag would turn the picture twice.
                EXPECT_TRUE(sameSamples(samplesOf(bmp.get()), stored));
            }
        }
        // The reference decoder applies the flips itself (its banded decode
        // cannot turn by quarters): the same picture as the EXIF turn.
        if (c.jxr <= 3) {
            // The reference gets the unchanged file and the flip as an argument. Turning the
            // stored samples by the EXIF value must lead to the same picture, which checks the
            // mapping table itself.
            Samples flipped;
            if (reference(file, false, &flipped, {QStringLiteral("-O"), QString::number(c.jxr)})) {
                EXPECT_TRUE(sameSamples(upright(stored, c.exif), flipped));
            }
        }
    }
    // A file without the entry: no orientation reported.
    std::vector<Entry> entries;
    for (const Entry& e : directory(file))
        if (e.tag != kOrientation) entries.push_back(e);
    const Bitmap none = decode(withDirectory(file, entries), false, &error);
    ASSERT_TRUE(none) << error;
    // 0 stands for no tag at all, as opposed to the 1 that an entry saying upright gives.
    EXPECT_EQ(exifOrientation(none.get()), 0);
    EXPECT_TRUE(sameSamples(samplesOf(none.get()), stored));
}

TEST_F(JxrFiles, HeaderOnlyGivesSizeAndTypeWithoutDecoding) {
    const struct {
        const char* name;
        Source source;
        const char* encoder;
        FREE_IMAGE_TYPE type;
        unsigned bpp;
    } cases[] = {
        {"8-bit RGB", Source::Rgb8, "-c 9 -q 0.8", FIT_BITMAP, 24},
        {"16-bit RGB with planar alpha", Source::Rgba16, "-c 23 -a 2", FIT_RGBA16, 64},
        {"8-bit grey", Source::Grey8, "-c 2", FIT_BITMAP, 8},
        {"5/6-bit RGB", Source::Rgb8, "-c 30", FIT_BITMAP, 16},
        {"half RGB with alpha", Source::RgbaFloat, "-c 25 -a 3", FIT_RGBAF, 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = encode(c.source, c.encoder);
        if (file.empty()) continue;
        // The coded picture after its headers made into noise: a decode
        // would fail on it, a read of the headers does not look at it.
        const size_t begin = valueOf(file, kImageOffset) + 48, end = begin - 48 + valueOf(file, kImageBytes);
        // There must be coded data beyond the 48 bytes left alone. Without them the loop would
        // change nothing, and the test would pass without proving anything.
        ASSERT_LT(begin, end);
        for (size_t i = begin; i < end; ++i) file[i] = uint8_t(i * 131 + 7);
        std::string error;
        const Bitmap bmp = decode(file, true, &error);
        ASSERT_TRUE(bmp) << error;
        // A bitmap with a size and a type but no pixel memory is what a header-only read is to
        // return.
        EXPECT_FALSE(FreeImage_HasPixels(bmp.get()));
        EXPECT_EQ(int(FreeImage_GetWidth(bmp.get())), photo().width);
        EXPECT_EQ(int(FreeImage_GetHeight(bmp.get())), photo().height);
        EXPECT_EQ(FreeImage_GetImageType(bmp.get()), c.type);
        EXPECT_EQ(FreeImage_GetBPP(bmp.get()), c.bpp);
    }
}

TEST_F(JxrFiles, ReadsTheMetadataEntriesJxrlibInterprets) {
    const Bytes file = encode(Source::Rgb8, "-c 9 -q 0.9");
    ASSERT_FALSE(file.empty());
    std::string error;
    const Bitmap plain = decode(file, false, &error);
    ASSERT_TRUE(plain) << error;
    // Texts in and out of their entry, a rating, a page number, a caption
    // and an EXIF directory with an interoperability directory below it.
    const uint32_t tail = uint32_t(file.size());
    // Ten bytes of text with its closing zero, then at offset 10 the caption "Hi" in 16-bit
    // characters, six bytes with its own zero: 16 in all.
    Bytes data = {'K', 'e', 'e', 'n', 'f', 'r', 'a', 'm', 'e', 0, 'H', 0, 'i', 0, 0, 0};
    // A directory with one entry takes 2 + 12 + 4 = 18 bytes, so the second one begins 18 bytes
    // after the first.
    const uint32_t exif = tail + uint32_t(data.size()), interop = exif + 18;
    // Two directories of one entry each. The first entry, tag 0xA005, points to the second
    // directory; that one holds the four-byte text "R98" with its zero inside the entry.
    const Bytes dirs = {1, 0, 0x05, 0xA0, 4, 0, 1, 0, 0, 0, uint8_t(interop), uint8_t(interop >> 8), uint8_t(interop >> 16),
                        uint8_t(interop >> 24), 0, 0, 0, 0,
                        1, 0, 0x01, 0x00, 2, 0, 4, 0, 0, 0, 'R', '9', '8', 0, 0, 0, 0, 0};
    data.insert(data.end(), dirs.begin(), dirs.end());
    // Text counts include the closing zero, so "ABC" has 4 and just fits in its entry. 0x00020001
    // packs two 16-bit numbers, 1 and 2, with the first in the low half.
    const Bytes tagged = withEntries(file,
                                     {{0x0131, 2, 10, tail},
                                      {0x010F, 2, 4, 0x00434241},  // "ABC" held in the entry
                                      {0x4746, 3, 1, 4},
                                      {0x0129, 3, 2, 0x00020001},
                                      {0x9C9B, 1, 6, tail + 10},
                                      {0x8769, 4, 1, exif}},
                                     data);
    for (bool headerOnly : {true, false}) {
        const Bitmap bmp = decode(tagged, headerOnly, &error);
        ASSERT_TRUE(bmp) << error;
        if (!headerOnly) {
            // Added metadata must leave the picture as it was, though the directory has moved to
            // the end of the file.
            EXPECT_TRUE(sameSamples(samplesOf(bmp.get()), samplesOf(plain.get())));
        }
    }
}

TEST_F(JxrFiles, KeepsPremultipliedColourAsStored) {
    const Bytes file = encode(Source::Rgba8, "-c 22 -a 3");
    ASSERT_FALSE(file.empty());
    std::string error;
    const Bitmap straight = decode(file, false, &error);
    ASSERT_TRUE(straight) << error;
    // The same samples named premultiplied (32bppBGRA -> 32bppPBGRA: the
    // pixel format's last byte) come out unchanged, as the reference
    // decoder gives them; nothing is divided by alpha.
    Bytes premultiplied = file;
    const uint32_t guid = valueOf(file, kPixelFormat);
    // Makes sure the encoder wrote the straight-alpha format; otherwise changing this byte would
    // name some other format than the one intended.
    ASSERT_EQ(premultiplied.at(guid + 15), 0x0F);
    premultiplied[guid + 15] = 0x10;
    const Bitmap bmp = decode(premultiplied, false, &error);
    ASSERT_TRUE(bmp) << error;
    const Samples stored = samplesOf(straight.get());
    EXPECT_TRUE(sameSamples(samplesOf(bmp.get()), stored));
    Samples expected;
    // Compared with the samples of the unpatched file: the reference, too, must give the same
    // numbers under the premultiplied name.
    if (reference(premultiplied, false, &expected)) {
        EXPECT_TRUE(sameSamples(stored, expected));
    }
}

struct DamageCase {
    const char* name;
    bool alpha;  // the file with planar alpha, else the RGB one
    // Receives the intact file and returns a damaged copy, so all cases can share the two files
    // encoded at the start of the test.
    std::function<Bytes(const Bytes&)> damage;
    const char* reason;  // a part of the refusal's text
};

// A size beyond the end returns the whole file, which keeps the iterator in range.
Bytes cutTo(const Bytes& f, size_t size) { return Bytes(f.begin(), f.begin() + std::ptrdiff_t(std::min(size, f.size()))); }

// The range has to lie inside the file, else at() throws.
Bytes zeroed(const Bytes& f, size_t at, size_t length) {
    Bytes out = f;
    for (size_t i = at; i < at + length; ++i) out.at(i) = 0;
    return out;
}

// Bytes no structure can read anything sensible from.
Bytes noise(size_t n) {
    Bytes b(n);
    // A fixed start value gives the same bytes on every run. The arithmetic is unsigned and may
    // wrap, and the top byte is taken because the low bits of such a generator repeat quickly.
    uint32_t s = 12345;
    for (auto& v : b) v = uint8_t((s = s * 1103515245u + 12345u) >> 24);
    return b;
}

const uint32_t kIfd = 4;  // where the first directory's offset lies

// Damage to the directory that the reference decoder reads past, sizing the
// picture by its code stream: the decoder gives the picture it gives.
TEST_F(JxrFiles, ReadsDirectoryDamageAsTheReferenceDecoderDoes) {
    const Bytes rgb = encode(Source::Rgb8, "-c 9 -q 0.8"), alpha = encode(Source::Rgba8, "-c 22 -a 2 -q 0.9");
    ASSERT_FALSE(rgb.empty());
    ASSERT_FALSE(alpha.empty());
    // Makes a function that changes one 32-bit field of an entry: field 4 is the count, field 8
    // the value. By default delta is added, so set(kWidth, 8, -1) makes the width one less; with
    // absolute it replaces the field, so set(kWidth, 4, 0, true) leaves a count of 0.
    auto set = [](uint16_t tag, int field, int64_t delta, bool absolute = false) {
        // Captured by value, because the returned function runs long after the parameters of set
        // are gone.
        return [=](const Bytes& f) {
            Bytes b = f;
            const size_t at = valueAt(b, tag) - 8 + size_t(field);
            // Added in 64 bits so that a negative delta works, then cut back to the field's 32.
            put32(b, at, uint32_t(absolute ? delta : int64_t(le32(b, at)) + delta));
            return b;
        };
    };
    auto without = [](uint16_t tag) {
        return [=](const Bytes& f) {
            std::vector<Entry> entries;
            for (const Entry& e : directory(f))
                if (e.tag != tag) entries.push_back(e);
            return withDirectory(f, entries);
        };
    };
    const struct {
        const char* name;
        bool alpha;
        std::function<Bytes(const Bytes&)> damage;
    } cases[] = {
        {"width one more", false, set(kWidth, 8, 1)},
        {"width one less", false, set(kWidth, 8, -1)},
        {"height one more", false, set(kHeight, 8, 1)},
        {"height one less", false, set(kHeight, 8, -1)},
        {"width without a value", false, set(kWidth, 4, 0, true)},
        {"height without a value", false, set(kHeight, 4, 0, true)},
        {"picture's byte count one past the end", false, set(kImageBytes, 8, 1)},
        {"cut by a byte", false, [](const Bytes& f) { return cutTo(f, f.size() - 1); }},
        {"no picture byte count", false, without(kImageBytes)},
        // jxrlib leaves alpha out (0) without the alpha data's count.
        {"no alpha byte count", true, without(kAlphaBytes)},
        {"alpha data cut by a byte", true, [](const Bytes& f) { return cutTo(f, f.size() - 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes damaged = c.damage(c.alpha ? alpha : rgb);
        Samples expected;
        // The expected picture comes from the damaged file itself, not from the intact one. A
        // reference decoder that gave up on it would fail the case here.
        if (!reference(damaged, false, &expected)) continue;
        std::string error;
        const Bitmap bmp = decode(damaged, false, &error);
        if (!bmp) {
            ADD_FAILURE() << "refused: " << error;
            continue;
        }
        EXPECT_TRUE(sameSamples(samplesOf(bmp.get()), expected));
    }
}

TEST_F(JxrFiles, RefusesDamagedFilesWithAReason) {
    const Bytes rgb = encode(Source::Rgb8, "-c 9"), alpha = encode(Source::Rgba8, "-c 22 -a 2 -q 0.9");
    ASSERT_FALSE(rgb.empty());
    ASSERT_FALSE(alpha.empty());
    // The cases that use this capture it by reference, which is fine because they all run within
    // this test.
    auto image = [](const Bytes& f) { return size_t(valueOf(f, kImageOffset)); };
    const DamageCase cases[] = {
        // jxrlib asserts on these while it opens the file.
        {"orientation 9", false,
         [](const Bytes& f) {
             Bytes b = f;
             put32(b, valueAt(b, kOrientation), 9);
             return b;
         },
         "orientation 9 is out of range"},
        {"first directory two bytes late, data behind the picture", false,
         [](const Bytes& f) {
             Bytes b = f;
             // Two bytes late, the entry count is read from the first entry's tag. Should that be
             // 0xBC01, the count is 48129 and the entries take 577548 bytes. The added noise
             // leaves room for them, so reading gets past the length check and stops at an entry's
             // type instead.
             const Bytes tail = noise(700000);
             b.insert(b.end(), tail.begin(), tail.end());
             put32(b, kIfd, le32(b, kIfd) + 2);
             return b;
         },
         "has an unknown type"},
        {"text without its terminating zero", false,
         [](const Bytes& f) { return withEntries(f, {{0x0131, 2, 4, 0x64636261}}); }, "(a text) is not terminated"},
        {"text stored as a number", false, [](const Bytes& f) { return withEntries(f, {{0x0131, 3, 1, 7}}); },
         "(a text) is not text"},
        {"caption of one byte", false, [](const Bytes& f) { return withEntries(f, {{0x9C9B, 1, 1, 0}}); },
         "(a caption) is not text"},
        {"EXIF directory inside itself", false,
         [](const Bytes& f) {
             const uint32_t at = uint32_t(f.size());
             // A directory whose one entry, tag 0x8769, points back to the directory's own offset.
             // Following it without a limit would never end.
             const Bytes self = {1, 0, 0x69, 0x87, 4, 0, 1, 0, 0, 0, uint8_t(at), uint8_t(at >> 8), uint8_t(at >> 16),
                                 uint8_t(at >> 24), 0, 0, 0, 0};
             return withEntries(f, {{0x8769, 4, 1, at}}, self);
         },
         "loop or nest too deep"},
        // The directory.
        {"first directory two bytes late", false,
         [](const Bytes& f) {
             Bytes b = f;
             // The same shift as above but with nothing appended, so here the length check is what
             // refuses the file.
             put32(b, kIfd, le32(b, kIfd) + 2);
             return b;
         },
         "runs past the end of the file"},
        {"first directory two bytes early", false,
         [](const Bytes& f) {
             Bytes b = f;
             put32(b, kIfd, le32(b, kIfd) - 2);
             return b;
         },
         "is empty or damaged"},
        {"no entry for the alpha data", true,
         [](const Bytes& f) {
             std::vector<Entry> entries;
             // Offset and count go together here. With the count alone missing the picture still
             // decodes, as the test before this one checks.
             for (const Entry& e : directory(f))
                 if (e.tag != kAlphaOffset && e.tag != kAlphaBytes) entries.push_back(e);
             return withDirectory(f, entries);
         },
         "alpha channel is missing"},
        // Cut short.
        {"cut to nothing", false, [](const Bytes& f) { return cutTo(f, 0); }, "too short"},
        {"cut in the header", false, [](const Bytes& f) { return cutTo(f, 5); }, "too short"},
        {"cut after the header", false, [](const Bytes& f) { return cutTo(f, 8); }, "lies outside the file"},
        {"cut in the directory", false, [](const Bytes& f) { return cutTo(f, le32(f, kIfd) + 30); },
         "runs past the end of the file"},
        {"cut where the picture begins", false, [&](const Bytes& f) { return cutTo(f, image(f)); }, "cut short"},
        {"cut in the picture's header", false, [&](const Bytes& f) { return cutTo(f, image(f) + 12); }, "cut short"},
        {"cut halfway through the picture", false, [](const Bytes& f) { return cutTo(f, f.size() / 2); }, "cut short"},
        {"two bytes short", false, [](const Bytes& f) { return cutTo(f, f.size() - 2); }, "cut short"},
        {"two bytes short of the alpha data", true, [](const Bytes& f) { return cutTo(f, f.size() - 2); },
         "its alpha data end at byte"},
        {"cut before the alpha data", true, [](const Bytes& f) { return cutTo(f, valueOf(f, kAlphaOffset)); },
         "its alpha data end at byte"},
        // Zeroed regions.
        {"zeroed header", false, [](const Bytes& f) { return zeroed(f, 0, 8); }, "not a JPEG XR picture"},
        {"zeroed entry count", false, [](const Bytes& f) { return zeroed(f, le32(f, kIfd), 2); }, "is empty or damaged"},
        {"zeroed pixel format", false, [](const Bytes& f) { return zeroed(f, valueOf(f, kPixelFormat), 16); },
         "pixel format is unknown"},
        {"zeroed picture signature", false, [&](const Bytes& f) { return zeroed(f, image(f), 8); },
         "do not begin with its header"},
        {"zeroed picture header", false, [&](const Bytes& f) { return zeroed(f, image(f) + 8, 8); },
         "version 0 is not supported"},
        {"zeroed alpha header", true, [](const Bytes& f) { return zeroed(f, valueOf(f, kAlphaOffset), 16); },
         "alpha channel: "},
        // Claims that do not fit the data.
        {"a huge picture in a small file", false,
         [&](const Bytes& f) {
             Bytes b = f;
             // The picture's header follows an 8-byte signature.
             const size_t h = image(f) + 8;
             EXPECT_NE(b[h + 2] & 0x80, 0) << "sizes in 16 bits";
             // The header stores each size less one in 16 bits, so 0xFFFF stands for 65536. The
             // two entries below are set to match, so that directory and code stream make the same
             // claim.
             b[h + 4] = b[h + 5] = b[h + 6] = b[h + 7] = 0xFF;
             put32(b, valueAt(b, kWidth), 65536);
             put32(b, valueAt(b, kHeight), 65536);
             return b;
         },
         "claims a picture of 65536 x 65536 in only"},
        {"a grey pixel format for RGB data", false,
         [](const Bytes& f) {
             Bytes b = f;
             b.at(valueOf(f, kPixelFormat) + 15) = 0x08;
             return b;
         },
         "do not match its pixel format"},
        {"CMYK", false,
         [](const Bytes& f) {
             Bytes b = f;
             b.at(valueOf(f, kPixelFormat) + 15) = 0x1C;
             return b;
         },
         "CMYK JPEG XR pictures are not supported"},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes damaged = c.damage(c.alpha ? alpha : rgb);
        // The header-only read has to refuse too, even where only the coded data are short: it
        // checks that they lie within the file without decoding them.
        for (bool headerOnly : {true, false}) {
            std::string error;
            const Bitmap bmp = decode(damaged, headerOnly, &error);
            EXPECT_FALSE(bmp) << (headerOnly ? "header only" : "decoded");
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
            // The reason stays short whatever the damaged file contains.
            EXPECT_LE(error.size(), 300u);
        }
    }
}

}  // namespace
