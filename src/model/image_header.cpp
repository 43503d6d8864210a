#include "model/image_header.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <tuple>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <QElapsedTimer>

#include "core/mp_settings.h"
#include "model/image_extent.h"
#include "model/photo_reader.h"
#include "platform/memory_info.h"
#include "platform/file_names.h"
#include "platform/safe_file.h"

namespace kfload {

namespace {

// ---- little helpers over a byte array ----

quint32 le32(const uchar* p) { return (quint32)p[0] | (quint32)p[1] << 8 | (quint32)p[2] << 16 | (quint32)p[3] << 24; }
quint32 be32(const uchar* p) { return (quint32)p[3] | (quint32)p[2] << 8 | (quint32)p[1] << 16 | (quint32)p[0] << 24; }
quint32 be16(const uchar* p) { return (quint32)p[1] | (quint32)p[0] << 8; }

QByteArray readHead(const QString& path, qint64 bytes) {
    QFile f;
    if (kf::platform::openRegularFile(path, INT64_MAX, &f) != kf::platform::FileRead::Ok) return {};
    return f.read(bytes);
}

// ---- OpenEXR ----

// Sequential reader over the file; every read is checked against its end.
class ExrReader {
public:
    explicit ExrReader(QFile& f) : m_f(f), m_size(f.size()) {}
    qint64 pos() const { return m_f.pos(); }
    qint64 left() const { return m_size - m_f.pos(); }
    bool bytes(void* out, qint64 n) { return n >= 0 && n <= left() && m_f.read(static_cast<char*>(out), n) == n; }
    bool skip(qint64 n) { return n >= 0 && n <= left() && m_f.seek(m_f.pos() + n); }
    // A zero-terminated name of at most maxLength characters; an empty
    // name ends a header.
    bool name(QByteArray* out, int maxLength) {
        out->clear();
        for (int i = 0; i <= maxLength; ++i) {
            char c = 0;
            if (!m_f.getChar(&c)) return false;
            if (c == 0) return true;
            out->append(c);
        }
        return false;
    }

private:
    QFile& m_f;
    qint64 m_size;
};

// One channel of a part: its sample type (0 32-bit integer, 1 half, 2
// float) and its sampling.
struct ExrChannel {
    qint32 type = 1, xSampling = 1, ySampling = 1;
};

struct ExrPart {
    bool hasWindow = false, hasCompression = false, hasTiles = false, hasChunkCount = false;
    std::vector<ExrChannel> channels;
    qint32 window[4] = {0, 0, 0, 0};
    int compression = -1;
    quint32 tileX = 0, tileY = 0;
    int levelMode = 0, roundingMode = 0;
    int lineOrder = 0;  // 0 increasing y, 1 decreasing, 2 random
    qint64 chunkCount = -1;
    QByteArray type;
};

// The bytes a value of a fixed-size attribute type holds, 0 for a type
// whose value is as long as its size field says (strings, vectors, types
// not known) or that tells its own length (channel lists, previews). The
// image library reads a value of a known type by its type and reads on
// behind it, whatever the size field claims.
qint64 exrFixedValueBytes(const QByteArray& type) {
    static const std::pair<const char*, qint64> sizes[] = {
        {"box2i", 16}, {"box2f", 16}, {"v2i", 8},     {"v2f", 8},     {"v2d", 16},          {"v3i", 12},
        {"v3f", 12},   {"v3d", 24},   {"m33f", 36},   {"m33d", 72},   {"m44f", 64},         {"m44d", 128},
        {"int", 4},    {"float", 4},  {"double", 8},  {"rational", 8}, {"keycode", 28},     {"timecode", 8},
        {"chromaticities", 32},       {"tiledesc", 9}, {"compression", 1}, {"lineOrder", 1}, {"envmap", 1},
        {"deepImageState", 1},
    };
    for (const auto& [name, bytes] : sizes)
        if (type == name) return bytes;
    return 0;
}

bool readExrHeader(ExrReader& r, int maxName, ExrPart* part, bool* empty) {
    // The attributes every header has, with their types: the library keeps
    // a default for each one the file does not name and refuses one of
    // another type.
    static const std::pair<const char*, const char*> standard[] = {
        {"channels", "chlist"},         {"compression", "compression"},     {"dataWindow", "box2i"},
        {"displayWindow", "box2i"},     {"lineOrder", "lineOrder"},         {"pixelAspectRatio", "float"},
        {"screenWindowCenter", "v2f"},  {"screenWindowWidth", "float"},
    };
    *empty = true;
    for (;;) {
        QByteArray attr, type;
        if (!r.name(&attr, maxName)) return false;
        if (attr.isEmpty()) return true;
        *empty = false;
        if (!r.name(&type, maxName)) return false;
        uchar sizeBytes[4];
        if (!r.bytes(sizeBytes, 4)) return false;
        const qint64 size = (qint32)le32(sizeBytes);
        if (size < 0) return false;
        for (const auto& [name, expected] : standard)
            if (attr == name && type != expected) return false;
        if (type == "chlist") {
            // Each channel: its name, its type, a flag and three reserved
            // bytes, its sampling; an empty name ends the list. A name given
            // twice keeps its last description.
            std::map<QByteArray, ExrChannel> channels;
            for (;;) {
                QByteArray channel;
                if (!r.name(&channel, 255)) return false;
                if (channel.isEmpty()) break;
                uchar v[16];
                if (!r.bytes(v, 16)) return false;
                channels[channel] = {qint32(le32(v)), qint32(le32(v + 8)), qint32(le32(v + 12))};
            }
            if (attr == "channels") {
                part->channels.clear();
                for (const auto& [name, channel] : channels) part->channels.push_back(channel);
            }
            continue;
        }
        if (type == "preview") {
            uchar v[8];
            if (!r.bytes(v, 8)) return false;
            const qint64 pixels = qint64(le32(v)) * le32(v + 4);
            if (pixels > r.left() / 4 || !r.skip(pixels * 4)) return false;
            continue;
        }
        const qint64 fixed = exrFixedValueBytes(type);
        const qint64 bytes = fixed > 0 ? fixed : size;
        if (bytes > r.left()) return false;
        QByteArray value(int(std::min<qint64>(bytes, 128)), '\0');
        if (bytes > value.size()) {
            if (!r.skip(bytes)) return false;
            continue;
        }
        if (!r.bytes(value.data(), bytes)) return false;
        const auto* v = reinterpret_cast<const uchar*>(value.constData());
        if (attr == "dataWindow") {
            for (int i = 0; i < 4; ++i) part->window[i] = (qint32)le32(v + 4 * i);
            part->hasWindow = true;
        } else if (attr == "compression") {
            part->compression = v[0];
            part->hasCompression = true;
        } else if (attr == "lineOrder") {
            part->lineOrder = v[0];
        } else if (attr == "tiles" && type == "tiledesc") {
            part->tileX = le32(v);
            part->tileY = le32(v + 4);
            part->levelMode = v[8] & 0x0F;
            part->roundingMode = v[8] >> 4;
            part->hasTiles = true;
        } else if (attr == "chunkCount" && type == "int") {
            part->chunkCount = (qint32)le32(v);
            part->hasChunkCount = true;
        } else if (attr == "type") {
            part->type = value.left(value.indexOf('\0') < 0 ? value.size() : value.indexOf('\0'));
        }
    }
}

int exrLog2(qint64 x, int roundingMode) {
    int y = 0;
    if (roundingMode == 0) {  // down
        while (x > 1) { ++y; x >>= 1; }
    } else {  // up
        int extra = 0;
        while (x > 1) { if (x & 1) extra = 1; ++y; x >>= 1; }
        y += extra;
    }
    return y;
}

qint64 exrLevelSize(qint64 size, int level, int roundingMode) {
    const qint64 div = qint64(1) << level;
    const qint64 s = roundingMode == 0 ? size / div : (size + div - 1) / div;
    return std::max<qint64>(s, 1);
}

// Chunks of one part, -1 when they cannot be counted or are absurd.
qint64 exrChunkCount(const ExrPart& p, bool tiledFile, qint64 limit) {
    if (p.hasChunkCount) return p.chunkCount >= 0 && p.chunkCount <= limit ? p.chunkCount : -1;
    if (!p.hasWindow || !p.hasCompression) return -1;
    const qint64 w = (qint64)p.window[2] - p.window[0] + 1, h = (qint64)p.window[3] - p.window[1] + 1;
    if (w < 1 || h < 1) return -1;
    const bool tiled = p.hasTiles && (tiledFile || p.type.startsWith("tiled"));
    if (!tiled) {
        const int lines = ExrLinesPerChunk(p.compression);
        if (lines == 0) return -1;
        return (h + lines - 1) / lines;
    }
    if (p.tileX == 0 || p.tileY == 0 || p.tileX > 0x7FFFFFFFu || p.tileY > 0x7FFFFFFFu) return -1;
    const qint64 tx = p.tileX, ty = p.tileY;
    auto tiles = [&](qint64 lw, qint64 lh) { return ((lw + tx - 1) / tx) * ((lh + ty - 1) / ty); };
    qint64 n = 0;
    if (p.levelMode == 0) {
        n = tiles(w, h);
    } else if (p.levelMode == 1) {
        const int levels = exrLog2(std::max(w, h), p.roundingMode) + 1;
        for (int l = 0; l < levels && n <= limit; ++l)
            n += tiles(exrLevelSize(w, l, p.roundingMode), exrLevelSize(h, l, p.roundingMode));
    } else if (p.levelMode == 2) {
        const int lx = exrLog2(w, p.roundingMode) + 1, ly = exrLog2(h, p.roundingMode) + 1;
        for (int y = 0; y < ly && n <= limit; ++y)
            for (int x = 0; x < lx && n <= limit; ++x)
                n += tiles(exrLevelSize(w, x, p.roundingMode), exrLevelSize(h, y, p.roundingMode));
    } else {
        return -1;
    }
    return n <= limit ? n : -1;
}

// A chunk's place in the picture: its part, the first row of a scan-line
// chunk, or a tile's column and row and its levels.
struct ExrChunk {
    qint32 at[4] = {0, 0, 0, 0};
    quint32 part = 0;
};

qint64 floorDiv(qint64 a, qint64 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Samples of one channel along [first, last] at the given sampling.
qint64 sampled(qint64 first, qint64 last, qint64 sampling) {
    if (sampling < 1 || last < first) return 0;
    return floorDiv(last, sampling) - floorDiv(first - 1, sampling);
}

// Bytes of the part's samples in the rectangle [x0, x1] x [y0, y1]
// uncompressed; -1 when a channel's type or sampling is not known.
qint64 exrRawBytes(const ExrPart& p, qint64 x0, qint64 x1, qint64 y0, qint64 y1) {
    qint64 bytes = 0;
    for (const ExrChannel& c : p.channels) {
        if (c.type < 0 || c.type > 2 || c.xSampling < 1 || c.ySampling < 1) return -1;
        bytes += (c.type == 1 ? 2 : 4) * sampled(x0, x1, c.xSampling) * sampled(y0, y1, c.ySampling);
    }
    return bytes;
}

// Most bytes of samples one stored byte of a compression method gives:
// RLE a run of 128 bytes in two; deflate (ZIPS, ZIP; PXR24 first cuts
// floats to 24 bits) about 1032; PIZ's wavelets and run-coded Huffman codes
// some 400; B44 a block of 16 halfs in 14 bytes, a flat one in 3; DWA's
// deflated runs of zero coefficients some 30000. 0 for a method not known.
qint64 exrMostBytesPerByte(int compression) {
    switch (compression) {
        case 0: return 1;
        case 1: return 64;
        case 2: case 3: case 4: return kfload::kDeflateRatio;
        case 5: return kfload::kDeflateRatio * 4 / 3;
        case 6: case 7: return 11;
        case 8: case 9: return 65536;
        default: return 0;
    }
}

// The places of one part's chunks, in the order of its offset table; false
// when they cannot be told (more than `limit`).
bool exrChunksOf(const ExrPart& p, quint32 part, bool tiledFile, qint64 limit, std::vector<ExrChunk>* out) {
    if (!p.hasWindow || !p.hasCompression) return false;
    const qint64 x0 = p.window[0], y0 = p.window[1], x1 = p.window[2], y1 = p.window[3];
    const qint64 w = x1 - x0 + 1, h = y1 - y0 + 1;
    if (w < 1 || h < 1) return false;
    const size_t first = out->size();
    auto add = [&](qint32 a, qint32 b, qint32 c, qint32 d) {
        if (qint64(out->size() - first) >= limit) return false;
        ExrChunk chunk;
        chunk.at[0] = a, chunk.at[1] = b, chunk.at[2] = c, chunk.at[3] = d;
        chunk.part = part;
        out->push_back(chunk);
        return true;
    };
    const bool tiled = p.hasTiles && (tiledFile || p.type.startsWith("tiled"));
    if (!tiled) {
        const int lines = ExrLinesPerChunk(p.compression);
        if (lines == 0) return false;
        for (qint64 y = y0; y <= y1; y += lines)
            if (!add(qint32(y), 0, 0, 0)) return false;
        return true;
    }
    if (p.tileX == 0 || p.tileY == 0 || p.tileX > 0x7FFFFFFFu || p.tileY > 0x7FFFFFFFu) return false;
    const qint64 tx = p.tileX, ty = p.tileY;
    auto level = [&](int lx, int ly) {
        const qint64 lw = exrLevelSize(w, lx, p.roundingMode), lh = exrLevelSize(h, ly, p.roundingMode);
        for (qint64 dy = 0; dy < (lh + ty - 1) / ty; ++dy)
            for (qint64 dx = 0; dx < (lw + tx - 1) / tx; ++dx)
                if (!add(qint32(dx), qint32(dy), lx, ly)) return false;
        return true;
    };
    if (p.levelMode == 0) return level(0, 0);
    if (p.levelMode == 1) {
        const int levels = exrLog2(std::max(w, h), p.roundingMode) + 1;
        for (int l = 0; l < levels; ++l)
            if (!level(l, l)) return false;
        return true;
    }
    if (p.levelMode == 2) {
        const int lx = exrLog2(w, p.roundingMode) + 1, ly = exrLog2(h, p.roundingMode) + 1;
        for (int y = 0; y < ly; ++y)
            for (int x = 0; x < lx; ++x)
                if (!level(x, y)) return false;
        return true;
    }
    return false;
}

// The samples a chunk of the part holds uncompressed, in bytes; -1 when not known.
qint64 exrChunkRawBytes(const ExrPart& p, const ExrChunk& c, bool tiled) {
    const qint64 x0 = p.window[0], y0 = p.window[1], x1 = p.window[2], y1 = p.window[3];
    if (!tiled) {
        const qint64 last = std::min<qint64>(y1, qint64(c.at[0]) + ExrLinesPerChunk(p.compression) - 1);
        return exrRawBytes(p, x0, x1, c.at[0], last);
    }
    const qint64 lw = exrLevelSize(x1 - x0 + 1, c.at[2], p.roundingMode);
    const qint64 lh = exrLevelSize(y1 - y0 + 1, c.at[3], p.roundingMode);
    const qint64 tw = std::min<qint64>(p.tileX, lw - qint64(c.at[0]) * p.tileX);
    const qint64 th = std::min<qint64>(p.tileY, lh - qint64(c.at[1]) * p.tileY);
    return exrRawBytes(p, 0, tw - 1, 0, th - 1);
}

// ---- formats FreeImage cannot read a header of ----

bool jp2Size(const QByteArray& d, qint64* w, qint64* h) {
    const auto* p = reinterpret_cast<const uchar*>(d.constData());
    const qint64 n = d.size();
    // Boxes at the top level; the image header box sits in the JP2 header
    // super box.
    qint64 pos = 0;
    while (pos + 8 <= n) {
        qint64 len = be32(p + pos);
        const quint32 type = be32(p + pos + 4);
        qint64 head = 8;
        if (len == 1) {
            if (pos + 16 > n) return false;
            len = (qint64)be32(p + pos + 8) << 32 | be32(p + pos + 12);
            head = 16;
        } else if (len == 0) {
            len = n - pos;
        }
        if (len < head) return false;
        if (type == 0x6A703268) {  // 'jp2h': look inside
            qint64 in = pos + head;
            const qint64 end = std::min(n, pos + len);
            while (in + 8 <= end) {
                const qint64 l = be32(p + in);
                if (be32(p + in + 4) == 0x69686472) {  // 'ihdr'
                    if (in + 16 > n) return false;
                    *h = be32(p + in + 8);
                    *w = be32(p + in + 12);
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

bool j2kSize(const QByteArray& d, qint64* w, qint64* h) {
    const auto* p = reinterpret_cast<const uchar*>(d.constData());
    if (d.size() < 4 + 2 + 2 + 16 || p[0] != 0xFF || p[1] != 0x4F || p[2] != 0xFF || p[3] != 0x51) return false;
    const qint64 xs = be32(p + 8), ys = be32(p + 12), xo = be32(p + 16), yo = be32(p + 20);
    *w = xs - xo;
    *h = ys - yo;
    return true;
}

bool pngChunksSize(const QByteArray& d, qint64 start, qint64* w, qint64* h) {
    // MNG: the frame size and the sizes of the embedded PNG and JNG images.
    const auto* p = reinterpret_cast<const uchar*>(d.constData());
    const qint64 n = d.size();
    bool found = false;
    *w = *h = 0;
    for (qint64 pos = start; pos + 16 <= n;) {
        const qint64 len = be32(p + pos);
        const quint32 type = be32(p + pos + 4);
        if (type == 0x4D484452 || type == 0x49484452 || type == 0x4A484452) {  // MHDR, IHDR, JHDR
            *w = std::max<qint64>(*w, be32(p + pos + 8));
            *h = std::max<qint64>(*h, be32(p + pos + 12));
            found = true;
        }
        if (len > n) break;
        pos += 12 + len;
    }
    return found;
}

bool wbmpSize(const QByteArray& d, qint64* w, qint64* h) {
    const auto* p = reinterpret_cast<const uchar*>(d.constData());
    const qint64 n = d.size();
    qint64 pos = 0;
    auto multiByte = [&](qint64* out) {
        qint64 v = 0;
        for (int i = 0; i < 5; ++i) {
            if (pos >= n) return false;
            const uchar c = p[pos++];
            v = (v << 7) | (c & 0x7F);
            if (!(c & 0x80)) {
                *out = v;
                return true;
            }
        }
        return false;
    };
    qint64 type = 0;
    if (!multiByte(&type) || type != 0 || pos >= n) return false;
    ++pos;  // fixed header byte
    return multiByte(w) && multiByte(h);
}

bool xbmSize(const QByteArray& d, qint64* w, qint64* h) {
    const QList<QByteArray> lines = d.split('\n');
    bool gotW = false, gotH = false;
    for (const QByteArray& line : lines) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() != 3 || words[0] != "#define") continue;
        bool ok = false;
        const qint64 v = words[2].toLongLong(&ok);
        if (!ok) continue;
        if (words[1].endsWith("_width")) { *w = v; gotW = true; }
        if (words[1].endsWith("_height")) { *h = v; gotH = true; }
    }
    return gotW && gotH;
}

bool iffSize(const QByteArray& d, qint64* w, qint64* h) {
    const auto* p = reinterpret_cast<const uchar*>(d.constData());
    const qint64 n = d.size();
    if (n < 12 || std::memcmp(p, "FORM", 4) != 0) return false;
    for (qint64 pos = 12; pos + 12 <= n;) {
        const qint64 len = be32(p + pos + 4);
        if (std::memcmp(p + pos, "BMHD", 4) == 0) {
            *w = be16(p + pos + 8);
            *h = be16(p + pos + 10);
            return true;
        }
        if (len > n) break;
        pos += 8 + len + (len & 1);
    }
    return false;
}

}  // namespace

bool IsReadableRegularFile(const QString& path) {
    if (path.isEmpty()) return false;
    const QByteArray p = kf::platform::encodeFileName(path);
    // Non-blocking: opening a pipe must not wait for a writer.
    const int fd = ::open(p.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

namespace {
std::atomic<int> g_headerBoundMs{20000};
}

static std::atomic<qint64> g_availableMemory{-1};

int HeaderBoundMs() { return g_headerBoundMs; }

qint64 WorkingBytes(qint64 width, qint64 height) { return width * height * kWorkingBytesPerPixel; }

qint64 WorkingBytes(qint64 width, qint64 height, FREE_IMAGE_FORMAT type) {
    (void)type;
    return width * height * kDecodedWorkingBytesPerPixel;
}

qint64 MaxPixelsPerFileByte(FREE_IMAGE_FORMAT type) {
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

qint64 AvailableMemoryBytes() {
    const qint64 set = g_availableMemory;
    return set >= 0 ? set : (qint64)kf::platform::availableMemoryBytes();
}

void SetAvailableMemoryBytes(qint64 bytes) { g_availableMemory = bytes; }
void SetHeaderBoundMs(int ms) { g_headerBoundMs = std::max(1, ms); }

qint64 MaxPicturePixels() {
    double mp = MP_UI_GetMaxPictureMegapixel(MP_UI_GetCalcMode());
    if (!(mp > 0.0)) mp = MP_UI_GetMaxPictureMegapixel(MP_CALCMODE_CPU);
    const double pixels = mp > 0.0 ? std::floor(mp * 1e6) : (double)kMaxPicturePixels;
    return (qint64)std::min(pixels, (double)kMaxPicturePixels);
}

bool ExrFileIsComplete(const QString& path, qint64* width, qint64* height) {
    QFile f;
    if (kf::platform::openRegularFile(path, INT64_MAX, &f) != kf::platform::FileRead::Ok) return false;
    ExrReader r(f);
    uchar head[8];
    if (!r.bytes(head, 8) || le32(head) != 20000630u) return false;
    const quint32 version = le32(head + 4);
    if ((version & 0xFF) != 2) return false;
    const bool tiled = version & 0x200, longNames = version & 0x400, deep = version & 0x800, multi = version & 0x1000;
    const int maxName = longNames ? 255 : 31;

    std::vector<ExrPart> parts;
    for (;;) {
        ExrPart part;
        bool empty = true;
        if (!readExrHeader(r, maxName, &part, &empty)) return false;
        if (empty) {
            if (!multi || parts.empty()) return false;  // an empty header ends the list of parts
            break;
        }
        parts.push_back(part);
        if (!multi) break;
        if (parts.size() > 1024) return false;
    }
    const ExrPart& first = parts.front();
    if (!first.hasWindow) return false;
    const qint64 w = (qint64)first.window[2] - first.window[0] + 1, h = (qint64)first.window[3] - first.window[1] + 1;
    if (w < 1 || h < 1) return false;
    if (width) *width = w;
    if (height) *height = h;

    // The offset tables follow the headers; each entry points behind them.
    const qint64 tableStart = r.pos();
    qint64 chunks = 0;
    for (const ExrPart& part : parts) {
        if ((multi || deep) && !part.hasChunkCount) return false;
        const qint64 n = exrChunkCount(part, tiled, (r.left() / 8) - chunks);
        if (n < 0) return false;
        chunks += n;
    }
    if (chunks * 8 > r.left()) return false;
    const qint64 tableEnd = tableStart + chunks * 8;
    const qint64 fileSize = f.size();
    if (chunks == 0) return true;
    const uchar* d = f.map(0, fileSize);
    if (!d) return false;
    struct Unmap {
        QFile& f;
        const uchar* d;
        ~Unmap() { f.unmap(const_cast<uchar*>(d)); }
    } unmap{f, d};
    std::vector<quint64> offsets((size_t)chunks);
    bool unwritten = false;
    for (qint64 i = 0; i < chunks; ++i) {
        const uchar* e = d + tableStart + i * 8;
        offsets[(size_t)i] = (quint64)le32(e) | (quint64)le32(e + 4) << 32;
        unwritten |= offsets[(size_t)i] == 0;
    }
    // Where the image library looks for the chunks of one part of scan
    // lines. An entry 0 marks a table never written: it finds the chunks
    // by walking them from behind the table, the first row's first, or the
    // last row's first when the rows are stored from the bottom. Rows stored
    // from the top it reads one chunk after another from where the first
    // entry points, whatever the others say; rows in other orders through
    // their entries. The chunks found so must hold the rows in that order.
    const ExrPart& only = parts.front();
    const bool scanLines = !multi && !deep && !tiled;
    const int inSequence = scanLines && only.lineOrder == 0 ? 1 : scanLines && unwritten && only.lineOrder == 1 ? -1 : 0;
    if (scanLines && unwritten && inSequence == 0) return false;
    if (inSequence != 0) {
        if (unwritten || inSequence < 0) offsets[0] = quint64(tableEnd);
        for (size_t i = 1; i < offsets.size(); ++i) {
            const quint64 previous = offsets[i - 1];
            if (previous < quint64(tableEnd) || previous + 8 > quint64(fileSize)) return false;
            const qint64 bytes = qint32(le32(d + previous + 4));
            if (bytes < 0) return false;
            offsets[i] = previous + 8 + quint64(bytes);
        }
    }
    for (quint64 offset : offsets)
        if (offset < (quint64)tableEnd || offset >= (quint64)fileSize) return false;
    // Every entry names a chunk of its own: a table pointing many times at
    // one chunk would have the decoder build the whole picture from a few
    // bytes (and spend its time and memory on it) before it fails.
    {
        std::vector<quint64> sorted = offsets;
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return false;
    }
    if (deep) return true;
    // The places of the picture the chunks must fill: a part's rows from
    // the top, its tiles row by row, level by level.
    std::vector<ExrChunk> places;
    places.reserve(size_t(chunks));
    for (quint32 i = 0; i < parts.size(); ++i)
        if (!exrChunksOf(parts[i], i, tiled, chunks - qint64(places.size()), &places)) return false;
    if (qint64(places.size()) != chunks) return false;
    // Each chunk lies inside the file, before the next one starts, with
    // data: a file cut inside its picture data keeps its table. A chunk: the
    // part number (several parts), its place (a row, or a tile's four
    // numbers), the size of its data, the data.
    std::sort(offsets.begin(), offsets.end());
    std::vector<ExrChunk> found(offsets.size());
    std::vector<qint64> sizes(offsets.size());
    for (size_t i = 0; i < offsets.size(); ++i) {
        const qint64 at = qint64(offsets[i]);
        const qint64 end = i + 1 < offsets.size() ? qint64(offsets[i + 1]) : fileSize;
        ExrChunk& c = found[i];
        if (multi) {
            if (at + 4 > end) return false;
            c.part = le32(d + at);
            if (c.part >= parts.size()) return false;
        }
        const bool tiledChunk = multi ? parts[c.part].type.startsWith("tiled") : tiled;
        const qint64 place = at + (multi ? 4 : 0), size = place + (tiledChunk ? 16 : 4);
        if (size + 4 > end) return false;
        for (int k = 0; k < (tiledChunk ? 4 : 1); ++k) c.at[k] = qint32(le32(d + place + 4 * k));
        sizes[i] = qint32(le32(d + size));
        if (sizes[i] <= 0 || size + 4 + sizes[i] > end) return false;
    }
    if (inSequence != 0) {
        const qint64 lines = ExrLinesPerChunk(only.compression), last = qint64(found.size()) - 1;
        for (qint64 i = 0; i <= last; ++i)
            if (qint64(found[size_t(i)].at[0]) != only.window[1] + lines * (inSequence > 0 ? i : last - i)) return false;
    }
    // Between them the chunks fill every place once, in whatever order the
    // table names them (the decoder finds each by its place): a chunk that
    // names another one's place leaves rows the decoder never fills, blank
    // or with whatever its memory held.
    auto byPlace = [](const ExrChunk& a, const ExrChunk& b) {
        return std::tie(a.part, a.at[0], a.at[1], a.at[2], a.at[3]) < std::tie(b.part, b.at[0], b.at[1], b.at[2], b.at[3]);
    };
    {
        std::vector<ExrChunk> filled = found;
        std::sort(filled.begin(), filled.end(), byPlace);
        std::sort(places.begin(), places.end(), byPlace);
        for (size_t i = 0; i < places.size(); ++i)
            if (byPlace(filled[i], places[i]) || byPlace(places[i], filled[i])) return false;
    }
    // A chunk holds no more bytes than its samples uncompressed (a coding
    // that gives more is not used), and no fewer than its compression needs
    // for them: empty chunks, or a few bytes for a giant picture, decode as
    // blank rows.
    for (size_t i = 0; i < found.size(); ++i) {
        const ExrPart& part = parts[found[i].part];
        const bool tiledChunk = multi ? part.type.startsWith("tiled") : tiled;
        const qint64 raw = exrChunkRawBytes(part, found[i], tiledChunk), ratio = exrMostBytesPerByte(part.compression);
        if (raw > 0 && ratio > 0 && (sizes[i] > raw || sizes[i] * ratio < raw)) return false;
    }
    return true;
}

bool ReadSizeWithoutDecoder(const QString& path, FREE_IMAGE_FORMAT type, qint64* width, qint64* height) {
    qint64 w = -1, h = -1;
    bool ok = false;
    switch (type) {
        case FIF_KOALA: w = 320; h = 200; ok = true; break;
        // The first picture, which the decoder gives, not the logical screen.
        case FIF_GIF: ok = GifPictureSize(path, &w, &h); break;
        case FIF_J2K: ok = j2kSize(readHead(path, 64), &w, &h); break;
        case FIF_JP2: ok = jp2Size(readHead(path, 64 * 1024), &w, &h); break;
        case FIF_DDS: {
            const QByteArray d = readHead(path, 20);
            const auto* p = reinterpret_cast<const uchar*>(d.constData());
            ok = d.size() == 20 && d.startsWith("DDS ");
            if (ok) { h = le32(p + 12); w = le32(p + 16); }
            break;
        }
        case FIF_SGI: {
            const QByteArray d = readHead(path, 12);
            const auto* p = reinterpret_cast<const uchar*>(d.constData());
            ok = d.size() == 12 && be16(p) == 474;
            if (ok) { w = be16(p + 6); h = be16(p + 8); }
            break;
        }
        case FIF_PICT: {
            const QByteArray d = readHead(path, 522);
            const auto* p = reinterpret_cast<const uchar*>(d.constData());
            ok = d.size() == 522;
            if (ok) {
                const qint64 top = (qint16)be16(p + 514), left = (qint16)be16(p + 516);
                const qint64 bottom = (qint16)be16(p + 518), right = (qint16)be16(p + 520);
                w = right - left;
                h = bottom - top;
            }
            break;
        }
        case FIF_IFF: ok = iffSize(readHead(path, 64 * 1024), &w, &h); break;
        case FIF_MNG: ok = pngChunksSize(readHead(path, 256 * 1024), 8, &w, &h); break;
        case FIF_WBMP: ok = wbmpSize(readHead(path, 16), &w, &h); break;
        case FIF_XBM: ok = xbmSize(readHead(path, 4096), &w, &h); break;
        default: break;
    }
    if (!ok || w < 1 || h < 1) return false;
    *width = w;
    *height = h;
    return true;
}

EHeader InspectPhoto(CPhotoReader& reader, SHeaderInfo* info, int boundMs) {
    SHeaderInfo local;
    SHeaderInfo& out = info ? *info : local;
    out = SHeaderInfo();
    if (!reader.isOpen()) return EHeader::NotAFile;
    QElapsedTimer clock;
    clock.start();
    const auto left = [&] { return int(std::max<qint64>(1, boundMs - clock.elapsed())); };
    auto damaged = [&out](EDamage how) {
        out.damage = how;
        return EHeader::Damaged;
    };
    // The type, told by the decoder: a decoder that crashes, hangs or runs
    // out of memory on the file (the type checks of some formats run their
    // decoder) refuses it as damaged.
    FREE_IMAGE_FORMAT fif = FIF_UNKNOWN;
    bool byContent = false, headerReader = false;
    switch (reader.identify(left(), &fif, &byContent, &headerReader)) {
        case EDecoderAnswer::Ok: break;
        case EDecoderAnswer::NotAnImage: return EHeader::NotAnImage;
        default: return damaged(EDamage::Undecodable);
    }
    // A file whose bytes say what it is is a picture of that kind, damaged
    // when it does not hold; one merely named so may be anything.
    out.type = fif;
    out.fileBytes = reader.fileBytes();
    // The walks below read the very file the decoder reads.
    const QString path = reader.openFileName();

    // The file's structure first: no library reads a header whose lengths
    // and offsets point beyond the file (it would allocate what they claim).
    qint64 w = 0, h = 0;
    if ((fif == FIF_TIFF || fif == FIF_RAW) && DirectoryLiesBeyondTheEnd(path)) return damaged(EDamage::EndsEarly);
    if (fif == FIF_EXR && !ExrFileIsComplete(path, &w, &h)) {
        // A file that begins as OpenEXR does and does not hold together is
        // a damaged or cut one; one merely named so is no picture.
        if (readHead(path, 4) != QByteArray("\x76\x2f\x31\x01", 4)) return EHeader::NotAnImage;
        return damaged(EDamage::EndsEarly);
    }
    switch (CheckFileStructure(path, fif)) {
        case EExtent::Holds: break;
        case EExtent::Foreign: return EHeader::NotAnImage;
        case EExtent::TooFewBytes: return damaged(EDamage::TooFewBytes);
        case EExtent::EndsEarly: return damaged(EDamage::EndsEarly);
        case EExtent::Broken: return damaged(EDamage::Undecodable);
    }
    // The header's picture size (for a camera RAW file the developed one,
    // turned by the orientation as the development turns it); a header that
    // cannot be read is a damaged picture of the kind the bytes announce.
    auto unreadable = [&] { return byContent ? damaged(EDamage::Undecodable) : EHeader::NotAnImage; };
    if (headerReader) {
        switch (reader.header(left(), &w, &h)) {
            case EDecoderAnswer::Ok: break;
            case EDecoderAnswer::NotAnImage: return unreadable();
            default: return damaged(EDamage::Undecodable);
        }
    } else if (!ReadSizeWithoutDecoder(path, fif, &w, &h)) {
        return unreadable();
    }
    if (w < 1 || h < 1) return unreadable();
    out.width = w;
    out.height = h;
    // A file too small for the picture it claims, or cut before its end (a
    // header with little or no data behind it decodes as a blank giant, or
    // fails after the decoder has spent seconds and gigabytes on it). Before
    // the size limit: a file that cannot hold its picture is damaged, not
    // too large.
    const EExtent extent = CheckPictureExtent(path, fif, w, h);
    if (extent == EExtent::TooFewBytes) return damaged(EDamage::TooFewBytes);
    if (extent == EExtent::EndsEarly) return damaged(EDamage::EndsEarly);
    if (extent == EExtent::Broken) return damaged(EDamage::Undecodable);
    if (w > kMaxPictureSide || h > kMaxPictureSide || w * h > MaxPicturePixels()) return EHeader::TooLarge;
    // Refused before the decoder allocates anything: a small file can
    // declare a picture the machine cannot hold.
    const qint64 available = AvailableMemoryBytes();
    if (available >= 0 && WorkingBytes(w, h, fif) > available) return EHeader::NotEnoughMemory;
    return EHeader::Ok;
}

EHeader InspectImageFile(const QString& path, SHeaderInfo* info) {
    CPhotoReader reader(path);
    return InspectPhoto(reader, info, HeaderBoundMs());
}

QString DisplayName(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

QString RefusalMessage(const QString& path, EHeader state, const SHeaderInfo& info) {
    // The user reads these in the progress log, in the chosen language.
    const auto text = [](const char* source) { return QCoreApplication::translate("ImageHeader", source); };
    if (path.trimmed().isEmpty()) return text(QT_TRANSLATE_NOOP("ImageHeader", "Kein Dateiname angegeben"));
    if (state == EHeader::TooLarge) {
        const qint64 limit = MaxPicturePixels();
        return DisplayName(path) + ": " +
               text(QT_TRANSLATE_NOOP("ImageHeader", "Bild ist zu groß (%1 × %2 Pixel, höchstens %3 Megapixel)."))
                   .arg(info.width)
                   .arg(info.height)
                   .arg(std::max<qint64>(1, limit / 1000000));
    }
    if (state == EHeader::NotEnoughMemory) {
        const double gib = 1024.0 * 1024.0 * 1024.0;
        return DisplayName(path) + ": " +
               text(QT_TRANSLATE_NOOP("ImageHeader",
                                      "Nicht genug Arbeitsspeicher für %1 × %2 Pixel (%3 GB nötig, %4 GB verfügbar)."))
                   .arg(info.width)
                   .arg(info.height)
                   .arg(double(WorkingBytes(info.width, info.height, info.type)) / gib, 0, 'f', 1)
                   .arg(double(std::max<qint64>(0, AvailableMemoryBytes())) / gib, 0, 'f', 1);
    }
    if (state == EHeader::Damaged) {
        QString how;
        if (info.damage == EDamage::TooFewBytes)
            how = text(QT_TRANSLATE_NOOP("ImageHeader", "ihre %1 Bytes können kein Bild von %2 × %3 Pixeln enthalten."))
                      .arg(info.fileBytes)
                      .arg(info.width)
                      .arg(info.height);
        else if (info.damage == EDamage::Undecodable)
            how = text(QT_TRANSLATE_NOOP("ImageHeader", "ihr Bild lässt sich nicht lesen."));
        else
            how = text(QT_TRANSLATE_NOOP("ImageHeader", "sie endet vor dem Ende des Bildes."));
        return DisplayName(path) + ": " +
               text(QT_TRANSLATE_NOOP("ImageHeader", "Datei ist beschädigt oder abgeschnitten:")) + QLatin1Char(' ') +
               how;
    }
    if (state == EHeader::NotAFile) {
        // By the name's bytes: a Latin-1 name is found where Qt's classes see none.
        if (kf::platform::checkRegularFile(path, INT64_MAX) == kf::platform::FileRead::Missing) return DisplayName(path) + ": " + text(QT_TRANSLATE_NOOP("ImageHeader", "Datei nicht gefunden"));
        if (kf::platform::isFolder(path)) return DisplayName(path) + ": " + text(QT_TRANSLATE_NOOP("ImageHeader", "Ist ein Ordner, keine Datei"));
        return DisplayName(path) + ": " + text(QT_TRANSLATE_NOOP("ImageHeader", "Datei kann nicht gelesen werden"));
    }
    return DisplayName(path) + ": " + text(QT_TRANSLATE_NOOP("ImageHeader", "Datei ist kein Bild"));
}

}  // namespace kfload
