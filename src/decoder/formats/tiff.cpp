#include "decoder/formats/tiff.h"

#include <dlfcn.h>

#include <algorithm>
#include <utility>

namespace kfdec {

namespace {

constexpr uint16_t kIptcTag = 33723;
constexpr uint16_t kProfileTag = 34675;
constexpr uint16_t kSubImagesTag = 330;
constexpr uint16_t kDngVersionTag = 50706;

struct STiffFile {
    SBytes b;
    bool little = true;
    uint32_t u16(int64_t at) const { return little ? b.le16(at) : b.be16(at); }
    uint32_t u32(int64_t at) const { return little ? b.le32(at) : b.be32(at); }
};

struct STiffEntry {
    uint32_t type = 0;
    int64_t count = 0;
    int64_t at = 0;  // where the values are
};

using Entries = std::vector<std::pair<uint32_t, STiffEntry>>;

// Bytes of one value of the integer types a reader takes for a size, an
// offset or a code (BYTE, SHORT, LONG, their signed kinds, IFD); 1 for the
// other types, whose values are not read here.
int64_t tiffTypeSize(uint32_t type) {
    switch (type) {
        case 3: case 8: return 2;
        case 4: case 9: case 13: return 4;
        default: return 1;
    }
}

// The entries of the IFD at `ifd`; false when it does not lie in the file.
bool readIfd(const STiffFile& t, int64_t ifd, Entries* out) {
    if (!t.b.has(ifd, 2)) return false;
    const int64_t count = t.u16(ifd);
    if (!t.b.has(ifd + 2, count * 12)) return false;
    for (int64_t i = 0; i < count; ++i) {
        const int64_t e = ifd + 2 + i * 12;
        STiffEntry entry;
        entry.type = t.u16(e + 2);
        entry.count = t.u32(e + 4);
        const int64_t size = tiffTypeSize(entry.type);
        entry.at = size * entry.count <= 4 ? e + 8 : int64_t(t.u32(e + 8));
        out->push_back({t.u16(e), entry});
    }
    return true;
}

// The integer values of an entry; false when they do not lie in the file,
// are of another type or are negative. The TIFF library takes any integer
// type for a tag that holds sizes, offsets or codes (a writer's SSHORT
// compression, a LONG width) as long as its values fit: so does the walk.
bool tiffValues(const STiffFile& t, const STiffEntry& e, std::vector<int64_t>* out) {
    const bool known = e.type == 1 || e.type == 3 || e.type == 4 || e.type == 6 || e.type == 8 || e.type == 9 ||
                       e.type == 13;
    const bool isSigned = e.type == 6 || e.type == 8 || e.type == 9;
    const int64_t size = tiffTypeSize(e.type);
    if (!known || e.count > (int64_t(1) << 24) || !t.b.has(e.at, e.count * size)) return false;
    out->resize(size_t(e.count));
    for (int64_t i = 0; i < e.count; ++i) {
        const int64_t at = e.at + size * i;
        int64_t v = size == 1 ? int64_t(t.b.d[at]) : size == 2 ? int64_t(t.u16(at)) : int64_t(t.u32(at));
        if (isSigned && v >= (int64_t(1) << (8 * size - 1))) return false;
        (*out)[size_t(i)] = v;
    }
    return true;
}

// Uncompressed sample bytes one byte of the given TIFF compression can
// give at most; 0 where no bound holds (the fax codings give a blank row in
// a bit).
int64_t tiffRatio(int64_t compression, int64_t bytesPerPixel) {
    switch (compression) {
        case 1: return 1;
        case 32773: return kPackBitsRatio;
        case 5: return kLzwRatio;
        case 8: case 32946: return kDeflateRatio;
        case 6: case 7: return kJpegPixelsPerByte * std::max<int64_t>(1, bytesPerPixel);
        case 2: case 3: case 4: return 0;
        default: return 65536;
    }
}

// The strips or tiles of one IFD: each must lie in the file. With `exact`
// (the picture decoded) there must be one for every strip or tile the size
// tags give, and their bytes must hold the picture: in full when
// uncompressed, within the compression's bound otherwise.
EExtent checkTiffIfd(const STiffFile& t, int64_t ifd, bool exact) {
    Entries entries;
    if (!readIfd(t, ifd, &entries)) return EExtent::EndsEarly;
    auto find = [&](uint32_t tag) -> const STiffEntry* {
        for (const auto& e : entries)
            if (e.first == tag) return &e.second;
        return nullptr;
    };
    auto first = [&](uint32_t tag, int64_t missing) {
        std::vector<int64_t> v;
        const STiffEntry* e = find(tag);
        return e && tiffValues(t, *e, &v) && !v.empty() ? v[0] : missing;
    };
    const bool tiled = find(324) != nullptr;
    const int64_t width = first(256, 0), height = first(257, 0), samples = first(277, 1);
    const bool planar = first(284, 1) == 2;
    const int64_t planes = planar ? samples : 1;
    const bool sized = width > 0 && height > 0 && samples > 0 && width <= kLargestSide && height <= kLargestSide &&
                       samples <= 64;
    const int64_t tileWidth = tiled ? first(322, 0) : 0, tileHeight = tiled ? first(323, 0) : 0;
    const bool tilesSized = tileWidth > 0 && tileHeight > 0 && tileWidth <= kLargestSide && tileHeight <= kLargestSide;
    // Rows a strip holds (the last one of each plane fewer), and how many
    // strips or tiles the picture is stored in; 0 when its size tags do
    // not say.
    const int64_t rowsPerStrip = [&] {
        const int64_t rows = first(278, height);
        return rows <= 0 || rows > height ? height : rows;
    }();
    const int64_t strips = [&]() -> int64_t {
        if (!sized) return 0;
        if (tiled) {
            if (!tilesSized) return 0;
            return (width + tileWidth - 1) / tileWidth * ((height + tileHeight - 1) / tileHeight) * planes;
        }
        return (height + rowsPerStrip - 1) / rowsPerStrip * planes;
    }();
    const STiffEntry* offsetsEntry = find(tiled ? 324 : 273);
    const STiffEntry* countsEntry = find(tiled ? 325 : 279);
    if (!offsetsEntry) return EExtent::Holds;  // no picture data named: the decoder decides
    std::vector<int64_t> offsets, counts;
    if (!tiffValues(t, *offsetsEntry, &offsets)) return EExtent::EndsEarly;
    // As many offsets as an interleaved picture has strips or tiles for
    // each of its samples: planes stored apart, whose planar configuration
    // was lost. The TIFF library passes over the offsets beyond the first
    // plane's and reads the planes as interleaved samples.
    if (exact && !planar && samples > 1 && strips > 0 && int64_t(offsets.size()) == strips * samples)
        return EExtent::Broken;
    const bool countsRead = !countsEntry || tiffValues(t, *countsEntry, &counts);
    if (!countsRead) counts.clear();
    // The length of a picture's one strip never filled in (the tag without
    // values, or 0 for a strip that does start somewhere): the TIFF library
    // works it out from the strip's offset and the file's end, as the other
    // readers open such a file, so it is taken as absent. Of several strips
    // it works out nothing, and the file is refused below as by them.
    bool lengthWorkedOut = countsEntry && countsRead && !tiled && strips == 1 &&
                           (counts.empty() || (counts[0] == 0 && !offsets.empty() && offsets[0] != 0));
    // One uncompressed strip (not of subsampled colour) that starts
    // somewhere: the library takes its length as wrong, and works it out
    // from the rows, whenever it is short of the rows' bytes or reaches
    // past the file's end, or its values cannot be read at all (a count of
    // 2 has the one length read as where two lie). Taken as absent when
    // the strip's rows do lie in the file from its offset, as the other
    // readers then open the picture.
    if (countsEntry && !tiled && strips == 1 && sized && !offsets.empty() && offsets[0] != 0 &&
        first(259, 1) == 1 && first(262, 2) != 6) {
        const int64_t bits = first(258, 1);
        const int64_t rowsBytes = bits > 0 && bits <= 64 ? height * ((width * samples * bits + 7) / 8) : -1;
        if (rowsBytes > 0 && t.b.has(offsets[0], rowsBytes) &&
            (!countsRead || counts.empty() || counts[0] < rowsBytes || counts[0] > t.b.n - offsets[0]))
            lengthWorkedOut = true;
    }
    if (countsEntry && !countsRead && !lengthWorkedOut) return EExtent::EndsEarly;
    if (lengthWorkedOut) {
        countsEntry = nullptr;
        counts.clear();
    }
    // The TIFF library takes as many offsets and counts as the picture has
    // strips or tiles and passes over any more a damaged count claims.
    if (strips > 0) {
        if (int64_t(offsets.size()) > strips) offsets.resize(size_t(strips));
        if (int64_t(counts.size()) > strips) counts.resize(size_t(strips));
    }
    // Fewer offsets than the picture has strips or tiles: the size tags
    // and the data disagree (the rows a strip holds, or the planes, changed
    // by damage). The TIFF library drops the offsets as a wrong count and
    // the decoder reads the missing strips from nowhere.
    if (exact && strips > 1 && int64_t(offsets.size()) < strips) return EExtent::Broken;
    if (countsEntry && counts.size() != offsets.size()) return EExtent::EndsEarly;
    int64_t stored = 0;
    for (size_t i = 0; i < offsets.size(); ++i) {
        const int64_t count = counts.empty() ? 1 : counts[i];
        if (!t.b.has(offsets[i], count)) return EExtent::EndsEarly;
        stored += count;
    }
    if (!exact || counts.empty()) return EExtent::Holds;

    const int64_t bits = first(258, 1), compression = first(259, 1);
    if (!sized || bits <= 0 || bits > 64) return EExtent::Holds;
    const int64_t perPlane = planar ? 1 : samples;
    int64_t need = 0;
    if (tiled) {
        if (!tilesSized) return EExtent::Holds;
        need = strips * ((tileWidth * perPlane * bits + 7) / 8 * tileHeight);
    } else {
        need = height * planes * ((width * perPlane * bits + 7) / 8);
    }
    // Subsampled colour (YCbCr) stores fewer bytes than that when uncompressed.
    if (compression == 1 && first(262, 2) == 6) return EExtent::Holds;
    const int64_t ratio = tiffRatio(compression, (samples * bits + 7) / 8);
    if (ratio <= 0) return EExtent::Holds;
    if (compression != 1) return need / ratio > stored ? EExtent::TooFewBytes : EExtent::Holds;
    if (stored < need) return EExtent::EndsEarly;
    // Uncompressed, each strip holds its own rows (a tile its whole square),
    // padded by less than a row at most: a strip of fewer bytes, or of a
    // row or more beyond them, was stored for another count of rows, and
    // the decoder would read the picture sheared.
    const int64_t rowBytes = ((tiled ? tileWidth : width) * perPlane * bits + 7) / 8;
    // A plane's last strip may be stored as long as the others.
    const int64_t perStrip = strips / planes;
    for (size_t i = 0; i < counts.size(); ++i) {
        const int64_t k = int64_t(i) % perStrip;
        const int64_t rows = tiled ? tileHeight : std::min(rowsPerStrip, height - k * rowsPerStrip);
        const int64_t most = tiled || k + 1 < perStrip ? rows : rowsPerStrip;
        if (counts[i] < rows * rowBytes || counts[i] >= (most + 1) * rowBytes) return EExtent::Broken;
    }
    return EExtent::Holds;
}

// Whether the TIFF library this process decodes with has a decoder for the
// compression scheme, asked of the library itself (it comes in with the
// image library, without headers of its own in the build); true when it
// cannot be asked. A scheme no decoder knows (one bit flipped: 1 -> 4097)
// would leave every strip black.
bool tiffDecodes(int64_t compression) {
    using Configured = int (*)(uint16_t);
    static const auto configured = reinterpret_cast<Configured>(dlsym(RTLD_DEFAULT, "TIFFIsCODECConfigured"));
    if (compression < 0 || compression > 0xFFFF) return false;
    return !configured || configured(uint16_t(compression)) != 0;
}

// The first directory's picture, as the decoder will take it: its
// compression must be one the decoder has, and it must say how its samples
// give colours. Without one readable photometric interpretation (the tag
// gone, its type or count damaged) the TIFF library guesses one and the
// image library opens the guess; the other readers refuse such a file.
// With `samplesOnly` the samples alone are held to the colour model (what
// the stream shaping refuses ahead of the reader; the walk refuses the rest).
EExtent checkTiffCoding(const STiffFile& t, int64_t ifd, bool samplesOnly = false) {
    Entries entries;
    if (!readIfd(t, ifd, &entries)) return EExtent::EndsEarly;
    int64_t photometric = -1, samples = 1, extras = 0;
    for (const auto& e : entries) {
        if (e.first == 338) extras = e.second.count;
        if (e.first == 262 || e.first == 277) {
            std::vector<int64_t> v;
            const bool one = e.second.count == 1 && tiffValues(t, e.second, &v);
            if (e.first == 262) photometric = one ? v[0] : -1;
            else if (one) samples = v[0];
        }
        if (e.first != 259) continue;
        std::vector<int64_t> v;
        if (!tiffValues(t, e.second, &v) || v.empty()) continue;  // the decoder decides
        if (!tiffDecodes(v[0]) && !samplesOnly) return EExtent::Broken;
    }
    if (photometric < 0) return samplesOnly ? EExtent::Holds : EExtent::Broken;
    // RGB, YCbCr and the Lab kinds give a colour from three samples: fewer
    // are a samples count changed by damage (the decoder would read the
    // picture's bytes as pixels of another size, and its tile reader writes
    // past its buffer).
    const bool threeSamples = photometric == 2 || photometric == 6 || (photometric >= 8 && photometric <= 10);
    if (threeSamples && samples < 3) return EExtent::Broken;
    // A grey model (white or black is zero) over three samples or more
    // that no extra-samples entry accounts for: the samples of a colour
    // picture whose interpretation was damaged. The decoder would open
    // them as a grey picture of one of the channels, and the other readers
    // give each a picture of its own or refuse the file.
    const bool grey = photometric == 0 || photometric == 1;
    return grey && samples - extras >= 3 ? EExtent::Broken : EExtent::Holds;
}

bool openTiff(const SBytes& b, STiffFile* t) {
    if (!b.has(0, 8)) return false;
    t->b = b;
    if (b.d[0] == 'I' && b.d[1] == 'I') t->little = true;
    else if (b.d[0] == 'M' && b.d[1] == 'M') t->little = false;
    else return false;
    return t->u16(2) == 42;  // BigTIFF and the camera makers' variants: not walked
}

// The largest of an entry's values of an integer or RATIONAL type; -1 when
// they cannot be read.
double largestLevel(const STiffFile& t, const STiffEntry& e) {
    if (e.type == 5) {
        if (e.count < 1 || e.count > 4096 || !t.b.has(e.at, e.count * 8)) return -1;
        double most = -1;
        for (int64_t i = 0; i < e.count; ++i) {
            const uint32_t num = t.u32(e.at + 8 * i), den = t.u32(e.at + 8 * i + 4);
            if (den == 0) return -1;
            most = std::max(most, double(num) / double(den));
        }
        return most;
    }
    std::vector<int64_t> v;
    if (!tiffValues(t, e, &v) || v.empty()) return -1;
    return double(*std::max_element(v.begin(), v.end()));
}

// The raw picture's directory as the development reads it: each of its
// tags once (the TIFF library keeps the first of two, the development the
// last: a damaged tag number that repeats the strips' offsets has it read
// the samples from elsewhere), no strip or tile starting inside the file's
// 8-byte header, and a white level above the black level (below it every
// sample develops as clipped white).
bool rawDirectoryHolds(const STiffFile& t, const Entries& entries) {
    std::vector<uint32_t> tags;
    for (const auto& e : entries) tags.push_back(e.first);
    std::sort(tags.begin(), tags.end());
    if (std::adjacent_find(tags.begin(), tags.end()) != tags.end()) return false;
    double black = 0, white = -1;
    for (const auto& e : entries) {
        if (e.first == 273 || e.first == 324) {
            std::vector<int64_t> offsets;
            if (tiffValues(t, e.second, &offsets))
                for (const int64_t at : offsets)
                    if (at < 8) return false;
        }
        if (e.first == 50714) black = largestLevel(t, e.second);
        if (e.first == 50717) white = largestLevel(t, e.second);
    }
    return white < 0 || black < 0 || white > black;
}

// A DNG IFD: its data lie in the file, and the main picture's (NewSubFileType
// 0, the raw data developed) are held to it as a TIFF's decoded picture is:
// uncompressed, they fill its strips or tiles at the bits a sample it names
// (a count changed by damage has the development read every sample from the
// wrong bits). A preview's damage leaves the photo whole.
EExtent checkDngIfd(const STiffFile& t, int64_t ifd) {
    Entries entries;
    if (!readIfd(t, ifd, &entries)) return EExtent::EndsEarly;
    int64_t kind = 0;
    for (const auto& e : entries) {
        std::vector<int64_t> v;
        if (e.first == 254 && tiffValues(t, e.second, &v) && !v.empty()) kind = v[0];
    }
    if (kind == 0 && !rawDirectoryHolds(t, entries)) return EExtent::Broken;
    return checkTiffIfd(t, ifd, kind == 0);
}

// A DNG file: the main IFD and the sub-IFDs it lists (the raw data, the
// previews).
EExtent checkDng(const STiffFile& t) {
    const int64_t ifd0 = t.u32(4);
    Entries entries;
    if (!readIfd(t, ifd0, &entries)) return EExtent::EndsEarly;
    EExtent e = checkDngIfd(t, ifd0);
    for (const auto& entry : entries) {
        if (entry.first != 330 || e != EExtent::Holds) continue;
        std::vector<int64_t> subs;
        if (!tiffValues(t, entry.second, &subs) || subs.size() > 64) return EExtent::EndsEarly;
        for (const int64_t sub : subs)
            if (e == EExtent::Holds) e = checkDngIfd(t, sub);
    }
    return e;
}

bool isDng(const STiffFile& t) {
    Entries entries;
    readIfd(t, t.u32(4), &entries);
    return std::any_of(entries.begin(), entries.end(), [](const auto& e) { return e.first == kDngVersionTag; });
}

}  // namespace

bool DirectoryLiesBeyondTheEnd(const SBytes& b) {
    STiffFile t;
    if (!openTiff(b, &t)) return false;
    const int64_t ifd = t.u32(4);
    if (!b.has(ifd, 2)) return true;
    const int64_t entries = t.u16(ifd);
    return ifd + 2 + entries * 12 > b.n;
}

EExtent TiffStructure(const SBytes& b) {
    STiffFile t;
    if (!openTiff(b, &t)) return EExtent::Holds;
    const EExtent e = checkTiffIfd(t, t.u32(4), false);
    return e == EExtent::Holds ? checkTiffCoding(t, t.u32(4)) : e;
}

EExtent TiffExtent(const SBytes& b, int64_t pixels) {
    STiffFile t;
    if (!openTiff(b, &t)) return ByRatio(pixels, b.n, 65536);
    return checkTiffIfd(t, t.u32(4), true);
}

EExtent RawStructure(const SBytes& b) {
    STiffFile t;
    if (!openTiff(b, &t)) return EExtent::Holds;
    Entries entries;
    if (!readIfd(t, t.u32(4), &entries)) return EExtent::EndsEarly;
    return isDng(t) ? checkDng(t) : EExtent::Holds;
}

EExtent RawExtent(const SBytes& b, int64_t pixels) {
    STiffFile t;
    if (openTiff(b, &t) && isDng(t)) {
        const EExtent e = checkDng(t);
        if (e != EExtent::Holds) return e;
    }
    return ByRatio(pixels, b.n, MaxPixelsPerFileByte(FIF_RAW));
}

bool CarriesDngVersion(const SFileBytes& file) {
    const SBytes b(file);
    STiffFile t;
    if (!openTiff(b, &t)) return false;
    const int64_t ifd = t.u32(4);
    if (!b.has(ifd, 2)) return false;
    const int64_t count = t.u16(ifd);
    if (!b.has(ifd + 2, count * 12)) return false;
    for (int64_t i = 0; i < count; ++i)
        if (t.u16(ifd + 2 + i * 12) == kDngVersionTag) return true;
    return false;
}

int TiffOrientation(const SFileBytes& file) {
    const SBytes b(file);
    STiffFile t;
    if (!openTiff(b, &t)) return 0;  // BigTIFF and others: not read
    const int64_t ifd = t.u32(4);
    if (!b.has(ifd, 2)) return 0;
    const int64_t count = t.u16(ifd);
    if (!b.has(ifd + 2, count * 12)) return 0;
    for (int64_t i = 0; i < count; ++i) {
        const int64_t e = ifd + 2 + i * 12;
        if (t.u16(e) != 274) continue;
        // SHORT, at least one value, held in the entry itself.
        if (t.u16(e + 2) != 3 || t.u32(e + 4) < 1) return 0;
        const int v = int(t.u16(e + 8));
        return v >= 1 && v <= 8 ? v : 0;
    }
    return 0;
}

std::vector<uint64_t> HiddenTiffTypeFields(const SFileBytes& file) {
    std::vector<uint64_t> out;
    const SBytes b(file);
    STiffFile t;
    if (!openTiff(b, &t)) return out;  // BigTIFF: the library does not read it
    std::vector<uint32_t> subImages;
    // Scans one directory; the first one also names the sub-images.
    auto scan = [&](int64_t ifd, bool first) {
        if (ifd < 8 || !b.has(ifd, 2)) return;
        const int64_t count = t.u16(ifd);
        if (count == 0 || !b.has(ifd + 2, count * 12)) return;
        for (int64_t i = 0; i < count; ++i) {
            const int64_t entry = ifd + 2 + i * 12;
            const uint32_t tag = t.u16(entry), type = t.u16(entry + 2);
            const uint32_t values = t.u32(entry + 4);
            if (tag == kIptcTag || tag == kProfileTag) out.push_back(uint64_t(entry + 2));
            if (!first || tag != kSubImagesTag || (type != 4 && type != 13) || values == 0 || values > 16) continue;
            if (values == 1) {
                subImages.push_back(t.u32(entry + 8));
            } else {
                const int64_t at = t.u32(entry + 8);
                if (b.has(at, int64_t(values) * 4))
                    for (uint32_t k = 0; k < values; ++k) subImages.push_back(t.u32(at + 4 * k));
            }
        }
    };
    scan(t.u32(4), true);
    for (const uint32_t sub : subImages) scan(sub, false);
    return out;
}

bool ColourSamplesHold(const SFileBytes& file) {
    // The walk's own check of the first directory's coding: the stream is
    // held to what the walk refuses, should a decode come without a walk.
    const SBytes b(file);
    STiffFile t;
    if (!openTiff(b, &t)) return true;
    return checkTiffCoding(t, t.u32(4), true) != EExtent::Broken;
}

void ShapeTiffStream(const SFileBytes& file, SStreamShape* shape) {
    shape->masked = HiddenTiffTypeFields(file);
    shape->usable = ColourSamplesHold(file);
}

}  // namespace kfdec
