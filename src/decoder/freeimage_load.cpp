#include "decoder/freeimage_load.h"

#include "decoder/bmp_files.h"
#include "decoder/exr_chunks.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace kfdec {
namespace {

constexpr uint16_t kIptcTag = 33723;
constexpr uint16_t kProfileTag = 34675;
constexpr uint16_t kSubImagesTag = 330;
constexpr uint16_t kDngVersionTag = 50706;

const uint8_t kJpegEnd[2] = {0xFF, 0xD9};
const uint8_t kPngEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
const uint8_t kGifEnd[1] = {0x3B};
const uint8_t kGifDataEnd[2] = {0x00, 0x3B};  // a picture's block terminator, then the trailer

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint32_t be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]); }

// Where a PNG file's last whole chunk ends, the end chunk's end when that
// is whole; the signature's end when no chunk is.
uint64_t pngWholeChunksEnd(const uint8_t* d, uint64_t size) {
    uint64_t at = 8, end = 8;
    while (at + 12 <= size) {
        const uint64_t length = be32(d + at);
        if (length > 0x7FFFFFFF || at + 12 + length > size) break;
        const bool last = std::memcmp(d + at + 4, "IEND", 4) == 0;
        at += 12 + length;
        end = at;
        if (last) break;
    }
    return std::min(end, size);
}

// libtiff's handler type and setters, looked up in the process: the library
// comes in with the image library.
using TiffHandler = void (*)(const char* module, const char* format, va_list args);
using TiffSetHandler = TiffHandler (*)(TiffHandler);

std::atomic<FreeImage_OutputMessageFunction> g_tiffReceiver{nullptr};

void tiffMessage(const char* module, const char* format, va_list args) {
    const FreeImage_OutputMessageFunction receiver = g_tiffReceiver.load();
    if (!receiver) return;
    char text[1024];
    std::vsnprintf(text, sizeof text, format ? format : "", args);
    char message[1200];
    std::snprintf(message, sizeof message, "%s%s%s", module && *module ? module : "", module && *module ? ": " : "",
                  text);
    receiver(FIF_TIFF, message);
}

// Where a GIF file's first picture ends: behind the block terminator of its
// data; 0 when the blocks up to there do not lie in the file. *unterminated
// tells a file whose picture's last data sub-block is whole and ends the
// file, its terminator (and the trailer) cut off.
uint64_t gifFirstPictureEnd(const uint8_t* d, uint64_t size, bool* unterminated) {
    *unterminated = false;
    if (size < 13) return 0;
    uint64_t at = 13 + ((d[10] & 0x80) ? 3 * (uint64_t(2) << (d[10] & 7)) : 0);
    bool picture = false;
    auto subBlocks = [&] {
        while (at < size) {
            const uint64_t n = d[at];
            at += 1 + n;
            if (n == 0) return at <= size;
        }
        *unterminated = picture && at == size;
        return false;
    };
    while (at < size) {
        if (d[at] == 0x21) {
            at += 2;
            if (!subBlocks()) return 0;
        } else if (d[at] == 0x2C) {
            if (at + 10 > size) return 0;
            const uint8_t flags = d[at + 9];
            at += 10 + ((flags & 0x80) ? 3 * (uint64_t(2) << (flags & 7)) : 0) + 1;  // the LZW code size
            picture = true;
            return subBlocks() ? at : 0;
        } else {
            return 0;
        }
    }
    return 0;
}

// A classic TIFF file whose first directory carries the DNG version tag.
bool carriesDngVersion(const SFileBytes& file) {
    const uint8_t* d = file.data;
    const uint64_t n = file.size;
    if (n < 8) return false;
    const bool little = d[0] == 'I' && d[1] == 'I';
    if (!little && !(d[0] == 'M' && d[1] == 'M')) return false;
    auto u16 = [little](const uint8_t* p) { return uint32_t(little ? p[0] | p[1] << 8 : p[0] << 8 | p[1]); };
    const uint64_t ifd = little ? le32(d + 4) : be32(d + 4);
    if (u16(d + 2) != 42 || ifd + 2 > n) return false;
    const uint64_t count = u16(d + ifd);
    if (ifd + 2 + count * 12 > n) return false;
    for (uint64_t i = 0; i < count; ++i)
        if (u16(d + ifd + 2 + i * 12) == kDngVersionTag) return true;
    return false;
}


// A run-length coded SGI file whose rows each give exactly the picture's
// width before their closing count of 0; empty when the file's rows do
// already, or it is not such a file. A row's runs may stop short of the
// width (a count of 0 early: a row of zeroed bytes, a width grown by one):
// every other reader leaves the rest of the row black, while the library
// reads on past the row's end, out of the file. The rows are given again,
// each filled up with black; a row whose runs overrun the width is
// refused before (the structure walk), and cut at the width here.
std::string sgiWithWholeRows(const uint8_t* d, uint64_t n) {
    if (n < 512 || d[0] != 0x01 || d[1] != 0xDA || d[2] != 1) return {};
    const uint32_t bytes = d[3], dimension = be16(d + 4);
    if ((bytes != 1 && bytes != 2) || dimension < 1 || dimension > 3) return {};
    const uint64_t width = be16(d + 6), height = dimension >= 2 ? be16(d + 8) : 1;
    const uint64_t depth = dimension >= 3 ? be16(d + 10) : 1;
    const uint64_t rows = height * depth;
    if (width == 0 || rows == 0 || 512 + rows * 8 > n) return {};
    auto code = [&](uint64_t at) { return bytes == 1 ? uint32_t(d[at]) : be16(d + at); };
    // The codes of one row that give at most the width, and how many samples they give.
    auto walk = [&](uint64_t r, uint64_t* given, uint64_t* end, bool* closed) {
        const uint64_t start = be32(d + 512 + 4 * r), length = be32(d + 512 + 4 * rows + 4 * r);
        *given = 0;
        *closed = false;
        uint64_t at = start;
        while (start <= n && at + bytes <= std::min(n, start + length)) {
            const uint32_t c = code(at), count = c & 0x7F;
            if (count == 0) {
                *closed = true;
                break;
            }
            const uint64_t next = at + bytes + ((c & 0x80) ? count * bytes : bytes);
            if (*given + count > width || next > n) break;
            *given += count;
            at = next;
        }
        *end = at;
        return start;
    };
    bool whole = true;
    for (uint64_t r = 0; r < rows && whole; ++r) {
        uint64_t given = 0, end = 0;
        bool closed = false;
        walk(r, &given, &end, &closed);
        whole = given == width && closed;
    }
    if (whole) return {};
    std::string out(reinterpret_cast<const char*>(d), size_t(512 + rows * 8));
    auto putCode = [&](uint32_t c) {
        if (bytes == 2) out += char(c >> 8);
        out += char(c & 0xFF);
    };
    auto put32 = [&](uint64_t at, uint64_t v) {
        for (int k = 0; k < 4; ++k) out[size_t(at) + size_t(k)] = char((v >> (24 - 8 * k)) & 0xFF);
    };
    for (uint64_t r = 0; r < rows; ++r) {
        uint64_t given = 0, end = 0;
        bool closed = false;
        const uint64_t start = walk(r, &given, &end, &closed), from = out.size();
        if (end > start) out.append(reinterpret_cast<const char*>(d + start), size_t(end - start));
        for (uint64_t left = width - given; left > 0;) {
            const uint32_t count = uint32_t(std::min<uint64_t>(left, 127));
            putCode(count);
            putCode(0);
            left -= count;
        }
        putCode(0);
        put32(512 + 4 * r, from);
        put32(512 + 4 * rows + 4 * r, out.size() - from);
    }
    return out;
}

// A run-length coded Photoshop picture whose row-length table is right for
// every row but the last: the table as its codes give it; empty for any
// other file. The last row lies where the table's other entries put it,
// and its codes fill it whatever its entry says (readers that decode the
// rows one after the other give the whole picture; a file with layers
// gives the same picture from its layers); the library reads the row by
// its entry, out of its buffers, and dies. (A wrong entry for an earlier
// row moves the rows behind it, and readers disagree on where they lie:
// left alone.)
std::string psdWithLastRowLength(const uint8_t* d, uint64_t n) {
    if (n < 26 || std::memcmp(d, "8BPS", 4) != 0 || be16(d + 4) != 1) return {};
    const uint64_t channels = be16(d + 12), height = be32(d + 14), width = be32(d + 18), depth = be16(d + 22);
    if (channels == 0 || channels > 64 || height == 0 || width == 0 || height > (1u << 24) || width > (1u << 24) ||
        (depth != 8 && depth != 16))
        return {};
    uint64_t at = 26;
    for (int section = 0; section < 3; ++section) {
        if (at + 4 > n) return {};
        at += 4 + uint64_t(be32(d + at));
    }
    if (at + 2 > n || be16(d + at) != 1) return {};
    const uint64_t table = at + 2, rows = channels * height, rowBytes = width * depth / 8;
    if (table + rows * 2 > n) return {};
    uint64_t start = table + rows * 2;
    for (uint64_t r = 0; r + 1 < rows; ++r) start += be16(d + table + 2 * r);
    // The last row's codes (PackBits): n + 1 bytes as they are for 0 <= n <
    // 128, one byte 257 - n times for n > 128, 128 passed over.
    uint64_t given = 0, p = start;
    while (given < rowBytes) {
        if (p >= n) return {};
        const uint8_t c = d[p++];
        if (c < 128) {
            given += c + 1u;
            p += c + 1u;
        } else if (c > 128) {
            given += 257u - c;
            ++p;
        }
    }
    if (given != rowBytes || p > n || p - start > 0xFFFF || p - start == be16(d + table + 2 * (rows - 1))) return {};
    std::string out(reinterpret_cast<const char*>(d), size_t(table + rows * 2));
    out[size_t(table + 2 * (rows - 1))] = char((p - start) >> 8);
    out[size_t(table + 2 * (rows - 1) + 1)] = char((p - start) & 0xFF);
    return out;
}

// A single-part OpenEXR file of scan lines whose line offset table has an
// entry 0 (a table never written, as a writer that stopped before its end
// leaves it): its head with the table rebuilt from the chunks behind it,
// each put at the place its row names; empty for any other file, or when
// the chunks do not give every place. The image library rebuilds such a
// table itself, but not through the library's stream, whose reads report
// their end the wrong way round: it stops after the first chunk.
std::string exrWithLineTable(const uint8_t* d, uint64_t n) {
    if (n < 8 || le32(d) != 20000630u || (le32(d + 4) & 0xFFu) != 2 || (le32(d + 4) & 0x1A00u) != 0) return {};
    // The attributes: name, type, size, value; an empty name ends them.
    uint64_t at = 8;
    int64_t yMin = 0, yMax = -1;
    int compression = -1;
    auto name = [&](std::string* out) {
        const uint64_t start = at;
        while (at < n && d[at] != 0 && at - start < 256) ++at;
        if (at >= n || d[at] != 0) return false;
        out->assign(reinterpret_cast<const char*>(d + start), size_t(at - start));
        ++at;
        return true;
    };
    for (;;) {
        std::string attribute, type;
        if (!name(&attribute)) return {};
        if (attribute.empty()) break;
        if (!name(&type) || at + 4 > n) return {};
        const int64_t size = int32_t(le32(d + at));
        at += 4;
        if (size < 0 || uint64_t(size) > n - at) return {};
        if (attribute == "dataWindow" && type == "box2i" && size == 16) {
            yMin = int32_t(le32(d + at + 4));
            yMax = int32_t(le32(d + at + 12));
        } else if (attribute == "compression" && size == 1) {
            compression = d[at];
        } else if (attribute == "tiles" || attribute == "type") {
            return {};
        }
        at += uint64_t(size);
    }
    const int lines = ExrLinesPerChunk(compression);
    if (lines <= 0 || yMax < yMin) return {};
    const uint64_t count = uint64_t((yMax - yMin) / lines + 1), table = at;
    if (count > (n - table) / 8) return {};
    const uint64_t tableEnd = table + 8 * count;
    std::vector<uint64_t> offsets(count);
    bool unwritten = false;
    for (uint64_t i = 0; i < count; ++i) {
        offsets[i] = uint64_t(le32(d + table + 8 * i)) | uint64_t(le32(d + table + 8 * i + 4)) << 32;
        unwritten = unwritten || offsets[i] == 0;
    }
    if (!unwritten) return {};
    std::fill(offsets.begin(), offsets.end(), 0);
    for (uint64_t chunk = tableEnd, k = 0; k < count && chunk + 8 <= n; ++k) {
        const int64_t y = int32_t(le32(d + chunk)), bytes = int32_t(le32(d + chunk + 4));
        if (bytes <= 0 || uint64_t(bytes) > n - chunk - 8 || y < yMin || y > yMax || (y - yMin) % lines != 0) break;
        uint64_t& place = offsets[uint64_t((y - yMin) / lines)];
        if (place != 0) break;
        place = chunk;
        chunk += 8 + uint64_t(bytes);
    }
    for (uint64_t offset : offsets)
        if (offset == 0) return {};
    std::string out(reinterpret_cast<const char*>(d), size_t(tableEnd));
    for (uint64_t i = 0; i < count; ++i)
        for (int b = 0; b < 8; ++b) out[size_t(table + 8 * i) + size_t(b)] = char((offsets[i] >> (8 * b)) & 0xFF);
    return out;
}

// The library reads every kind of PNM file under any of these types.
bool isPnm(FREE_IMAGE_FORMAT type) {
    return type == FIF_PBM || type == FIF_PBMRAW || type == FIF_PGM || type == FIF_PGMRAW || type == FIF_PPM ||
           type == FIF_PPMRAW;
}

// The largest sample value a PGM or PPM header gives (its third number) and
// where its digits lie; 0 when the header does not give one.
uint32_t pnmMaxValue(const uint8_t* d, uint64_t n, uint64_t* digits, uint64_t* digitsEnd) {
    if (n < 3 || d[0] != 'P' || (d[1] != '2' && d[1] != '3' && d[1] != '5' && d[1] != '6')) return 0;
    uint64_t at = 2;
    uint64_t value = 0;
    for (int number = 0; number < 3; ++number) {
        for (;;) {
            if (at >= n) return 0;
            if (d[at] == '#') {
                while (at < n && d[at] != '\n' && d[at] != '\r') ++at;
            } else if (d[at] == ' ' || d[at] == '\t' || d[at] == '\n' || d[at] == '\r' || d[at] == '\v' || d[at] == '\f') {
                ++at;
            } else {
                break;
            }
        }
        *digits = at;
        value = 0;
        while (at < n && d[at] >= '0' && d[at] <= '9' && value <= 65535) value = value * 10 + uint64_t(d[at++] - '0');
        if (at == *digits) return 0;
    }
    *digitsEnd = at;
    return value >= 1 && value <= 65535 ? uint32_t(value) : 0;
}

// The reader scales every sample by the full value over the largest one the
// header gives, without a bound: a sample above it (a 16-bit picture of
// largest value 65534 holding 65535) wraps round to black. Every other
// reader gives such a sample full value. The reader is shown a header
// giving the full value (its samples come as stored) and they are scaled
// here, held to the full value.
void scaleToMaxValue(FIBITMAP* bmp, uint32_t maxValue) {
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bmp);
    const unsigned width = FreeImage_GetWidth(bmp), height = FreeImage_GetHeight(bmp);
    if (type == FIT_UINT16 || type == FIT_RGB16) {
        const unsigned samples = width * (type == FIT_RGB16 ? 3 : 1);
        for (unsigned y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<uint16_t*>(FreeImage_GetScanLine(bmp, int(y)));
            for (unsigned x = 0; x < samples; ++x)
                row[x] = uint16_t(std::min<uint64_t>(65535, uint64_t(row[x]) * 65535 / maxValue));
        }
    } else if (type == FIT_BITMAP && (FreeImage_GetBPP(bmp) == 8 || FreeImage_GetBPP(bmp) == 24)) {
        const unsigned samples = width * FreeImage_GetBPP(bmp) / 8;
        for (unsigned y = 0; y < height; ++y) {
            uint8_t* row = FreeImage_GetScanLine(bmp, int(y));
            for (unsigned x = 0; x < samples; ++x)
                row[x] = uint8_t(std::min<uint32_t>(255, uint32_t(row[x]) * 255 / maxValue));
        }
    }
}

}  // namespace

bool RouteTiffMessages(FreeImage_OutputMessageFunction receiver) {
    auto setWarning = reinterpret_cast<TiffSetHandler>(dlsym(RTLD_DEFAULT, "TIFFSetWarningHandler"));
    auto setError = reinterpret_cast<TiffSetHandler>(dlsym(RTLD_DEFAULT, "TIFFSetErrorHandler"));
    if (!setWarning || !setError) return false;
    g_tiffReceiver = receiver;
    setWarning(&tiffMessage);
    setError(&tiffMessage);
    return true;
}

std::vector<uint64_t> HiddenTiffTypeFields(const SFileBytes& file) {
    std::vector<uint64_t> out;
    const uint8_t* d = file.data;
    const uint64_t n = file.size;
    if (n < 8) return out;
    const bool little = d[0] == 'I' && d[1] == 'I';
    if (!little && !(d[0] == 'M' && d[1] == 'M')) return out;
    auto u16 = [little](const uint8_t* p) { return uint16_t(little ? p[0] | p[1] << 8 : p[0] << 8 | p[1]); };
    auto u32 = [little](const uint8_t* p) {
        return little ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
                      : uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
    };
    if (u16(d + 2) != 42) return out;  // BigTIFF: the library does not read it
    std::vector<uint32_t> subImages;
    // Scans one directory; the first one also names the sub-images.
    auto scan = [&](uint64_t ifd, bool first) {
        if (ifd < 8 || ifd + 2 > n) return;
        const unsigned count = u16(d + ifd);
        if (count == 0 || ifd + 2 + uint64_t(count) * 12 > n) return;
        for (unsigned i = 0; i < count; ++i) {
            const uint8_t* entry = d + ifd + 2 + uint64_t(i) * 12;
            const uint16_t tag = u16(entry), type = u16(entry + 2);
            const uint32_t values = u32(entry + 4);
            if (tag == kIptcTag || tag == kProfileTag) out.push_back(ifd + 2 + uint64_t(i) * 12 + 2);
            if (!first || tag != kSubImagesTag || (type != 4 && type != 13) || values == 0 || values > 16) continue;
            if (values == 1) {
                subImages.push_back(u32(entry + 8));
            } else {
                const uint64_t at = u32(entry + 8);
                if (at + uint64_t(values) * 4 <= n)
                    for (uint32_t k = 0; k < values; ++k) subImages.push_back(u32(d + at + 4 * k));
            }
        }
    };
    scan(u32(d + 4), true);
    for (const uint32_t sub : subImages) scan(sub, false);
    return out;
}

CPhotoStream::CPhotoStream(const SFileBytes& file, FREE_IMAGE_FORMAT type) {
    m_io.read_proc = &CPhotoStream::read;
    m_io.write_proc = &CPhotoStream::write;
    m_io.seek_proc = &CPhotoStream::seek;
    m_io.tell_proc = &CPhotoStream::tell;
    m_data = file.data;
    m_size = file.size;
    if (type == FIF_JPEG || type == FIF_PNG || type == FIF_GIF) {
        if (type == FIF_PNG) m_size = pngWholeChunksEnd(m_data, m_size);
        // A GIF is read up to its first picture's end, the picture given:
        // the reader refuses a file in which anything behind it is
        // damaged (its trailer, a later frame), whole as that picture is.
        // One cut behind its picture's last data sub-block is given the
        // block terminator as well: every pixel is there.
        bool unterminated = false;
        if (type == FIF_GIF) {
            const uint64_t end = gifFirstPictureEnd(m_data, m_size, &unterminated);
            if (end > 0) m_size = end;
        }
        const uint8_t* end = type == FIF_PNG ? kPngEnd : type != FIF_GIF ? kJpegEnd : unterminated ? kGifDataEnd : kGifEnd;
        const uint64_t endBytes = type == FIF_PNG ? sizeof kPngEnd
                                  : type != FIF_GIF ? sizeof kJpegEnd
                                  : unterminated ? sizeof kGifDataEnd
                                                 : sizeof kGifEnd;
        // Behind a file with an end marker earlier (and data after it) the
        // added one is never read.
        const bool ended = m_size >= endBytes && std::memcmp(m_data + m_size - endBytes, end, endBytes) == 0;
        if (!ended && m_size > 0) {
            m_end = end;
            m_endBytes = endBytes;
        }
    } else if (type == FIF_WEBP) {
        const uint64_t riffEnd = m_size >= 12 ? 8 + uint64_t(le32(m_data + 4)) : ~uint64_t(0);
        m_usable = riffEnd <= m_size;
        if (m_usable) m_size = riffEnd;
        // The extended header's flags for a profile, EXIF and XMP must
        // match the chunks the file holds, or the library's container
        // reader refuses the whole file; the decoder of every other reader
        // passes over them (a chunk whose name damage changed is an unknown
        // chunk, and a picture without its metadata is still whole). The
        // library is shown flags that say which of those chunks are there.
        if (m_usable && m_size >= 30 && std::memcmp(m_data + 12, "VP8X", 4) == 0) {
            uint8_t present = 0;
            for (uint64_t at = 12; at + 8 <= m_size;) {
                const uint64_t length = le32(m_data + at + 4);
                if (std::memcmp(m_data + at, "ICCP", 4) == 0) present |= 0x20;
                if (std::memcmp(m_data + at, "EXIF", 4) == 0) present |= 0x08;
                if (std::memcmp(m_data + at, "XMP ", 4) == 0) present |= 0x04;
                at += 8 + length + (length & 1);
            }
            const uint8_t flags = uint8_t((m_data[20] & ~0x2C) | present);
            if (flags != m_data[20]) {
                m_head.assign(reinterpret_cast<const char*>(m_data), 30);
                m_head[20] = char(flags);
                m_from = 30;
            }
        }
    } else if (type == FIF_TIFF) {
        m_masked = HiddenTiffTypeFields(file);
    } else if (type == FIF_PSD || type == FIF_EXR) {
        // The file's head with a table mended, shown in place of as many of
        // its bytes (none when the table needs no mending).
        m_head = type == FIF_PSD ? psdWithLastRowLength(m_data, m_size) : exrWithLineTable(m_data, m_size);
        m_from = m_head.size();
    } else if (type == FIF_SGI) {
        std::string rows = sgiWithWholeRows(m_data, m_size);
        if (!rows.empty()) {
            m_head = std::move(rows);
            m_from = m_size;
        }
    } else if (isPnm(type)) {
        uint64_t digits = 0, digitsEnd = 0;
        const uint32_t maxValue = pnmMaxValue(m_data, m_size, &digits, &digitsEnd);
        if (maxValue != 0 && maxValue != 255 && maxValue != 65535) {
            m_head.assign(reinterpret_cast<const char*>(m_data), digits);
            m_head += maxValue < 256 ? "255" : "65535";
            m_from = digitsEnd;
            m_pnmMaxValue = maxValue;
        }
    } else if (type == FIF_BMP) {
        SBmpHead version3;
        if (Version3Head(m_data, m_size, &version3)) {
            m_head = std::move(version3.head);
            m_from = version3.from;
        }
        const int64_t end = Rle8LastRowEnd(m_data, m_size);
        if (end >= int64_t(m_from)) m_endOfPicture = end - int64_t(m_from) + int64_t(m_head.size());
    } else if (type == FIF_PCX && m_size >= 128 && m_data[0] == 0x0A && m_data[2] > 1) {
        // An encoding byte other than 0 (as they are) or 1 (run-length
        // coded): every other reader reads the rows run-length coded, the
        // library as they are; it is shown the header saying so.
        m_head.assign(reinterpret_cast<const char*>(m_data), 128);
        m_head[2] = 1;
        m_from = 128;
    }
    m_length = m_head.size() + (m_size - m_from) + m_endBytes;
}

unsigned DLL_CALLCONV CPhotoStream::read(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    auto* s = static_cast<CPhotoStream*>(handle);
    if (size == 0 || count == 0) return 0;
    if (s->m_at >= s->m_length) {
        ++s->m_pastEnd;
        return 0;
    }
    const uint64_t wanted = std::min<uint64_t>(uint64_t(size) * count, s->m_length - s->m_at);
    auto* out = static_cast<uint8_t*>(buffer);
    // As the reader sees the file: the head, the file's bytes from m_from
    // on, the end marker.
    const uint64_t headBytes = s->m_head.size(), body = headBytes + (s->m_size - s->m_from);
    for (uint64_t k = 0; k < wanted;) {
        const uint64_t p = s->m_at + k;
        uint64_t n = 0;
        if (p < headBytes) {
            n = std::min(wanted - k, headBytes - p);
            std::memcpy(out + k, s->m_head.data() + p, n);
        } else if (p < body) {
            n = std::min(wanted - k, body - p);
            std::memcpy(out + k, s->m_data + (p - headBytes + s->m_from), n);
        } else {
            n = std::min(wanted - k, s->m_length - p);
            std::memcpy(out + k, s->m_end + (p - body), n);
        }
        k += n;
    }
    for (const uint64_t field : s->m_masked)
        for (uint64_t p = field; p < field + 2; ++p)
            if (p >= s->m_at && p < s->m_at + wanted) out[p - s->m_at] = 0;
    if (s->m_endOfPicture >= 0 && uint64_t(s->m_endOfPicture) >= s->m_at && uint64_t(s->m_endOfPicture) < s->m_at + wanted)
        out[uint64_t(s->m_endOfPicture) - s->m_at] = 1;
    // Whole items only, as a stream would count them; the position moves by
    // what was copied.
    s->m_at += wanted;
    return unsigned(wanted / size);
}

unsigned DLL_CALLCONV CPhotoStream::write(void*, unsigned, unsigned, fi_handle) { return 0; }

int DLL_CALLCONV CPhotoStream::seek(fi_handle handle, long offset, int origin) {
    auto* s = static_cast<CPhotoStream*>(handle);
    const int64_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? int64_t(s->m_at) : int64_t(s->m_length);
    const int64_t to = base + int64_t(offset);
    // A position behind the end may be taken (as a file allows); reading
    // there reads nothing.
    if (to < 0) return -1;
    s->m_at = uint64_t(to);
    return 0;
}

long DLL_CALLCONV CPhotoStream::tell(fi_handle handle) { return long(static_cast<CPhotoStream*>(handle)->m_at); }

FREE_IMAGE_FORMAT IdentifyType(const SFileBytes& file, const char* name, bool* byContent) {
    *byContent = false;
    FREE_IMAGE_FORMAT fif = FIF_UNKNOWN;
    {
        CPhotoStream stream(file, FIF_UNKNOWN);
        fif = FreeImage_GetFileTypeFromHandle(stream.io(), stream.handle(), 0);
    }
    if (fif == FIF_UNKNOWN && file.size >= 128 && file.data[0] == 0x0A && file.data[2] > 1) {
        // A PCX header but for its encoding byte, which the library's check
        // refuses: read as the run-length coded picture others read.
        CPhotoStream stream(file, FIF_PCX);
        if (FreeImage_ValidateFromHandle(FIF_PCX, stream.io(), stream.handle())) fif = FIF_PCX;
    }
    // A Photo CD image pack has a signature the library does not check, and
    // LibRaw takes a pack holding only the base picture for a headerless
    // camera file of the same size; so it does a .pcd file whose signature
    // is damaged, which is judged by its name instead.
    const bool pcdSigned = file.size > 0x807 && std::memcmp(file.data + 0x800, "PCD_IPI", 7) == 0;
    if ((fif == FIF_UNKNOWN || fif == FIF_RAW) && pcdSigned)
        fif = FIF_PCD;
    else if (fif == FIF_RAW && name && *name && FreeImage_GetFIFFromFilename(name) == FIF_PCD)
        fif = FIF_UNKNOWN;
    if (fif != FIF_UNKNOWN) {
        *byContent = true;
    } else if (name && *name) {
        fif = FreeImage_GetFIFFromFilename(name);
    }
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(fif)) return FIF_UNKNOWN;
    // A DNG is developed as the camera RAW file it is: the image library
    // takes one whose main picture its RAW reader cannot find for a plain
    // TIFF and would give its raw samples as a dark grey picture.
    if (fif == FIF_TIFF && carriesDngVersion(file)) return FIF_RAW;
    return fif;
}

FIBITMAP* LoadBitmap(FREE_IMAGE_FORMAT type, const SFileBytes& file, int flags, int* pastEnd) {
    CPhotoStream stream(file, type);
    if (!stream.usable()) return nullptr;
    FIBITMAP* bmp = FreeImage_LoadFromHandle(type, stream.io(), stream.handle(), flags);
    if (pastEnd) *pastEnd = stream.readsPastEnd();
    if (bmp && FreeImage_HasPixels(bmp) && stream.storedMaxValue() != 0) scaleToMaxValue(bmp, stream.storedMaxValue());
    return bmp;
}

}  // namespace kfdec
