#include "decoder/formats/exr.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace kfdec {

namespace {

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Sequential reader over the file; every read is checked against its end.
class ExrReader {
public:
    explicit ExrReader(const SBytes& b) : m_b(b) {}
    int64_t pos() const { return m_at; }
    int64_t left() const { return m_b.n - m_at; }
    bool bytes(void* out, int64_t n) {
        if (n < 0 || n > left()) return false;
        if (n > 0) std::memcpy(out, m_b.d + m_at, size_t(n));
        m_at += n;
        return true;
    }
    bool skip(int64_t n) {
        if (n < 0 || n > left()) return false;
        m_at += n;
        return true;
    }
    // A zero-terminated name of at most maxLength characters; an empty
    // name ends a header.
    bool name(std::string* out, int maxLength) {
        out->clear();
        for (int i = 0; i <= maxLength; ++i) {
            if (m_at >= m_b.n) return false;
            const char c = char(m_b.d[m_at++]);
            if (c == 0) return true;
            out->push_back(c);
        }
        return false;
    }

private:
    const SBytes& m_b;
    int64_t m_at = 0;
};

// One channel of a part: its sample type (0 32-bit integer, 1 half, 2
// float) and its sampling.
struct ExrChannel {
    int32_t type = 1, xSampling = 1, ySampling = 1;
};

struct ExrPart {
    bool hasWindow = false, hasCompression = false, hasTiles = false, hasChunkCount = false;
    std::vector<ExrChannel> channels;
    int32_t window[4] = {0, 0, 0, 0};
    int compression = -1;
    uint32_t tileX = 0, tileY = 0;
    int levelMode = 0, roundingMode = 0;
    int lineOrder = 0;  // 0 increasing y, 1 decreasing, 2 random
    int64_t chunkCount = -1;
    std::string type;
};

// A part of tiles, by its type (a multi-part file names it).
bool tiledType(const ExrPart& p) { return p.type.compare(0, 5, "tiled") == 0; }

// The bytes a value of a fixed-size attribute type holds, 0 for a type
// whose value is as long as its size field says (strings, vectors, types
// not known) or that tells its own length (channel lists, previews). The
// image library reads a value of a known type by its type and reads on
// behind it, whatever the size field claims.
int64_t exrFixedValueBytes(const std::string& type) {
    static const std::pair<const char*, int64_t> sizes[] = {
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
        std::string attr, type;
        if (!r.name(&attr, maxName)) return false;
        if (attr.empty()) return true;
        *empty = false;
        if (!r.name(&type, maxName)) return false;
        uint8_t sizeBytes[4];
        if (!r.bytes(sizeBytes, 4)) return false;
        const int64_t size = (int32_t)le32(sizeBytes);
        if (size < 0) return false;
        for (const auto& [name, expected] : standard)
            if (attr == name && type != expected) return false;
        if (type == "chlist") {
            // Each channel: its name, its type, a flag and three reserved
            // bytes, its sampling; an empty name ends the list. A name given
            // twice keeps its last description.
            std::map<std::string, ExrChannel> channels;
            for (;;) {
                std::string channel;
                if (!r.name(&channel, 255)) return false;
                if (channel.empty()) break;
                uint8_t v[16];
                if (!r.bytes(v, 16)) return false;
                channels[channel] = {int32_t(le32(v)), int32_t(le32(v + 8)), int32_t(le32(v + 12))};
            }
            if (attr == "channels") {
                part->channels.clear();
                for (const auto& [name, channel] : channels) part->channels.push_back(channel);
            }
            continue;
        }
        if (type == "preview") {
            uint8_t v[8];
            if (!r.bytes(v, 8)) return false;
            const int64_t pixels = int64_t(le32(v)) * le32(v + 4);
            if (pixels > r.left() / 4 || !r.skip(pixels * 4)) return false;
            continue;
        }
        const int64_t fixed = exrFixedValueBytes(type);
        const int64_t bytes = fixed > 0 ? fixed : size;
        if (bytes > r.left()) return false;
        std::string value(size_t(std::min<int64_t>(bytes, 128)), '\0');
        if (bytes > int64_t(value.size())) {
            if (!r.skip(bytes)) return false;
            continue;
        }
        if (!r.bytes(value.data(), bytes)) return false;
        const auto* v = reinterpret_cast<const uint8_t*>(value.data());
        if (attr == "dataWindow") {
            for (int i = 0; i < 4; ++i) part->window[i] = (int32_t)le32(v + 4 * i);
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
            part->chunkCount = (int32_t)le32(v);
            part->hasChunkCount = true;
        } else if (attr == "type") {
            part->type = value.substr(0, value.find('\0'));
        }
    }
}

int exrLog2(int64_t x, int roundingMode) {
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

int64_t exrLevelSize(int64_t size, int level, int roundingMode) {
    const int64_t div = int64_t(1) << level;
    const int64_t s = roundingMode == 0 ? size / div : (size + div - 1) / div;
    return std::max<int64_t>(s, 1);
}

// Chunks of one part, -1 when they cannot be counted or are absurd.
int64_t exrChunkCount(const ExrPart& p, bool tiledFile, int64_t limit) {
    if (p.hasChunkCount) return p.chunkCount >= 0 && p.chunkCount <= limit ? p.chunkCount : -1;
    if (!p.hasWindow || !p.hasCompression) return -1;
    const int64_t w = (int64_t)p.window[2] - p.window[0] + 1, h = (int64_t)p.window[3] - p.window[1] + 1;
    if (w < 1 || h < 1) return -1;
    const bool tiled = p.hasTiles && (tiledFile || tiledType(p));
    if (!tiled) {
        const int lines = ExrLinesPerChunk(p.compression);
        if (lines == 0) return -1;
        return (h + lines - 1) / lines;
    }
    if (p.tileX == 0 || p.tileY == 0 || p.tileX > 0x7FFFFFFFu || p.tileY > 0x7FFFFFFFu) return -1;
    const int64_t tx = p.tileX, ty = p.tileY;
    auto tiles = [&](int64_t lw, int64_t lh) { return ((lw + tx - 1) / tx) * ((lh + ty - 1) / ty); };
    int64_t n = 0;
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
    int32_t at[4] = {0, 0, 0, 0};
    uint32_t part = 0;
};

int64_t floorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Samples of one channel along [first, last] at the given sampling.
int64_t sampled(int64_t first, int64_t last, int64_t sampling) {
    if (sampling < 1 || last < first) return 0;
    return floorDiv(last, sampling) - floorDiv(first - 1, sampling);
}

// Bytes of the part's samples in the rectangle [x0, x1] x [y0, y1]
// uncompressed; -1 when a channel's type or sampling is not known.
int64_t exrRawBytes(const ExrPart& p, int64_t x0, int64_t x1, int64_t y0, int64_t y1) {
    int64_t bytes = 0;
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
int64_t exrMostBytesPerByte(int compression) {
    switch (compression) {
        case 0: return 1;
        case 1: return 64;
        case 2: case 3: case 4: return kDeflateRatio;
        case 5: return kDeflateRatio * 4 / 3;
        case 6: case 7: return 11;
        case 8: case 9: return 65536;
        default: return 0;
    }
}

// The places of one part's chunks, in the order of its offset table; false
// when they cannot be told (more than `limit`).
bool exrChunksOf(const ExrPart& p, uint32_t part, bool tiledFile, int64_t limit, std::vector<ExrChunk>* out) {
    if (!p.hasWindow || !p.hasCompression) return false;
    const int64_t x0 = p.window[0], y0 = p.window[1], x1 = p.window[2], y1 = p.window[3];
    const int64_t w = x1 - x0 + 1, h = y1 - y0 + 1;
    if (w < 1 || h < 1) return false;
    const size_t first = out->size();
    auto add = [&](int32_t a, int32_t b, int32_t c, int32_t d) {
        if (int64_t(out->size() - first) >= limit) return false;
        ExrChunk chunk;
        chunk.at[0] = a, chunk.at[1] = b, chunk.at[2] = c, chunk.at[3] = d;
        chunk.part = part;
        out->push_back(chunk);
        return true;
    };
    const bool tiled = p.hasTiles && (tiledFile || tiledType(p));
    if (!tiled) {
        const int lines = ExrLinesPerChunk(p.compression);
        if (lines == 0) return false;
        for (int64_t y = y0; y <= y1; y += lines)
            if (!add(int32_t(y), 0, 0, 0)) return false;
        return true;
    }
    if (p.tileX == 0 || p.tileY == 0 || p.tileX > 0x7FFFFFFFu || p.tileY > 0x7FFFFFFFu) return false;
    const int64_t tx = p.tileX, ty = p.tileY;
    auto level = [&](int lx, int ly) {
        const int64_t lw = exrLevelSize(w, lx, p.roundingMode), lh = exrLevelSize(h, ly, p.roundingMode);
        for (int64_t dy = 0; dy < (lh + ty - 1) / ty; ++dy)
            for (int64_t dx = 0; dx < (lw + tx - 1) / tx; ++dx)
                if (!add(int32_t(dx), int32_t(dy), lx, ly)) return false;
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
int64_t exrChunkRawBytes(const ExrPart& p, const ExrChunk& c, bool tiled) {
    const int64_t x0 = p.window[0], y0 = p.window[1], x1 = p.window[2], y1 = p.window[3];
    if (!tiled) {
        const int64_t last = std::min<int64_t>(y1, int64_t(c.at[0]) + ExrLinesPerChunk(p.compression) - 1);
        return exrRawBytes(p, x0, x1, c.at[0], last);
    }
    const int64_t lw = exrLevelSize(x1 - x0 + 1, c.at[2], p.roundingMode);
    const int64_t lh = exrLevelSize(y1 - y0 + 1, c.at[3], p.roundingMode);
    const int64_t tw = std::min<int64_t>(p.tileX, lw - int64_t(c.at[0]) * p.tileX);
    const int64_t th = std::min<int64_t>(p.tileY, lh - int64_t(c.at[1]) * p.tileY);
    return exrRawBytes(p, 0, tw - 1, 0, th - 1);
}

// A single-part file, of scan lines or tiles, whose offset table has an
// entry 0 (a table never written, as a writer that stopped before its end
// leaves it): its head with the table rebuilt from the chunks behind it,
// each put at the place its row or tile names; empty for any other file, or
// when the chunks do not give every place. The image library rebuilds such a
// table itself, but not through the library's stream, whose reads report
// their end the wrong way round: it stops after the first chunk. Of a tiled
// file the full-size level's tiles are rebuilt, the level decoded (its
// entries come first).
std::string exrWithOffsetTable(const uint8_t* d, uint64_t n) {
    if (n < 8 || le32(d) != 20000630u || (le32(d + 4) & 0xFFu) != 2 || (le32(d + 4) & 0x1800u) != 0) return {};
    const bool tiled = (le32(d + 4) & 0x200u) != 0;
    // The attributes: name, type, size, value; an empty name ends them.
    uint64_t at = 8;
    bool tiles = false;
    int64_t xMin = 0, yMin = 0, xMax = -1, yMax = -1;
    uint32_t tileWidth = 0, tileHeight = 0;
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
            xMin = int32_t(le32(d + at));
            yMin = int32_t(le32(d + at + 4));
            xMax = int32_t(le32(d + at + 8));
            yMax = int32_t(le32(d + at + 12));
        } else if (attribute == "compression" && size == 1) {
            compression = d[at];
        } else if (attribute == "tiles" && type == "tiledesc" && size == 9) {
            tileWidth = le32(d + at);
            tileHeight = le32(d + at + 4);
            tiles = true;
        } else if (attribute == "type") {
            return {};
        }
        at += uint64_t(size);
    }
    const int lines = ExrLinesPerChunk(compression);
    if (lines <= 0 || yMax < yMin || xMax < xMin) return {};
    if (tiled && (!tiles || tileWidth == 0 || tileHeight == 0)) return {};
    // The full-size level's chunks: rows of `lines`, or tiles row by row.
    const uint64_t across = tiled ? (uint64_t(xMax - xMin) + tileWidth) / tileWidth : 1;
    const uint64_t count = tiled ? across * ((uint64_t(yMax - yMin) + tileHeight) / tileHeight)
                                 : uint64_t((yMax - yMin) / lines + 1);
    const uint64_t table = at;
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
    const uint64_t head = tiled ? 20 : 8;
    for (uint64_t chunk = tableEnd, k = 0; k < count && chunk + head <= n; ++k) {
        const int64_t bytes = int32_t(le32(d + chunk + head - 4));
        if (bytes <= 0 || uint64_t(bytes) > n - chunk - head) break;
        uint64_t place = 0;
        if (tiled) {
            const uint32_t dx = le32(d + chunk), dy = le32(d + chunk + 4);
            if (le32(d + chunk + 8) != 0 || le32(d + chunk + 12) != 0 || dx >= across) break;
            place = uint64_t(dy) * across + dx;
        } else {
            const int64_t y = int32_t(le32(d + chunk));
            if (y < yMin || y > yMax || (y - yMin) % lines != 0) break;
            place = uint64_t((y - yMin) / lines);
        }
        if (place >= count || offsets[place] != 0) break;
        offsets[place] = chunk;
        chunk += head + uint64_t(bytes);
    }
    for (uint64_t offset : offsets)
        if (offset == 0) return {};
    std::string out(reinterpret_cast<const char*>(d), size_t(tableEnd));
    for (uint64_t i = 0; i < count; ++i)
        for (int b = 0; b < 8; ++b) out[size_t(table + 8 * i) + size_t(b)] = char((offsets[i] >> (8 * b)) & 0xFF);
    return out;
}

}  // namespace

bool ExrFileIsComplete(const SBytes& b, int64_t* width, int64_t* height) {
    ExrReader r(b);
    uint8_t head[8];
    if (!r.bytes(head, 8) || le32(head) != 20000630u) return false;
    const uint32_t version = le32(head + 4);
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
    // Of a single-part tiled file the decoder reads the full-size level
    // alone, its tiles through the table's first entries, whatever the
    // level mode says (a mode changed by damage claims levels the file
    // never had): only that level's tiles count.
    const bool tiles = tiled && !multi && !deep;
    if (tiles) parts.front().levelMode = 0;
    const ExrPart& first = parts.front();
    if (!first.hasWindow) return false;
    const int64_t w = (int64_t)first.window[2] - first.window[0] + 1, h = (int64_t)first.window[3] - first.window[1] + 1;
    if (w < 1 || h < 1) return false;
    if (width) *width = w;
    if (height) *height = h;

    // The offset tables follow the headers; each entry points behind them.
    const int64_t tableStart = r.pos();
    int64_t chunks = 0;
    for (const ExrPart& part : parts) {
        if ((multi || deep) && !part.hasChunkCount) return false;
        const int64_t n = exrChunkCount(part, tiled, (r.left() / 8) - chunks);
        if (n < 0) return false;
        chunks += n;
    }
    if (chunks * 8 > r.left()) return false;
    const int64_t tableEnd = tableStart + chunks * 8;
    const int64_t fileSize = b.n;
    if (chunks == 0) return true;
    const uint8_t* d = b.d;
    std::vector<uint64_t> offsets((size_t)chunks);
    bool unwritten = false;
    for (int64_t i = 0; i < chunks; ++i) {
        const uint8_t* e = d + tableStart + i * 8;
        offsets[(size_t)i] = (uint64_t)le32(e) | (uint64_t)le32(e + 4) << 32;
        unwritten |= offsets[(size_t)i] == 0;
    }
    // Where the image library looks for the chunks of one part of scan
    // lines. An entry 0 marks a table never written: it finds the chunks
    // by walking them from behind the table, the first row's first, or the
    // last row's first when the rows are stored from the bottom. Rows stored
    // from the top it reads one chunk after another from where the first
    // entry points, whatever the others say; rows in other orders through
    // their entries. The chunks found so must hold the rows in that order.
    // A tiled table never written: the decoder finds the tiles by walking
    // them from behind the table, one after another, each naming its place.
    if (tiles && unwritten) {
        int64_t at = tableEnd;
        for (uint64_t& offset : offsets) {
            if (at + 20 > fileSize) return false;
            const int64_t bytes = int32_t(le32(d + at + 16));
            if (bytes <= 0) return false;
            offset = uint64_t(at);
            at += 20 + bytes;
        }
    }
    const ExrPart& only = parts.front();
    const bool scanLines = !multi && !deep && !tiled;
    const int inSequence = scanLines && only.lineOrder == 0 ? 1 : scanLines && unwritten && only.lineOrder == 1 ? -1 : 0;
    if (scanLines && unwritten && inSequence == 0) return false;
    if (inSequence != 0) {
        if (unwritten || inSequence < 0) offsets[0] = uint64_t(tableEnd);
        for (size_t i = 1; i < offsets.size(); ++i) {
            const uint64_t previous = offsets[i - 1];
            if (previous < uint64_t(tableEnd) || previous + 8 > uint64_t(fileSize)) return false;
            const int64_t bytes = int32_t(le32(d + previous + 4));
            if (bytes < 0) return false;
            offsets[i] = previous + 8 + uint64_t(bytes);
        }
    }
    for (uint64_t offset : offsets)
        if (offset < (uint64_t)tableEnd || offset >= (uint64_t)fileSize) return false;
    // Every entry names a chunk of its own: a table pointing many times at
    // one chunk would have the decoder build the whole picture from a few
    // bytes (and spend its time and memory on it) before it fails.
    {
        std::vector<uint64_t> sorted = offsets;
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return false;
    }
    if (deep) return true;
    // The places of the picture the chunks must fill: a part's rows from
    // the top, its tiles row by row, level by level.
    std::vector<ExrChunk> places;
    places.reserve(size_t(chunks));
    for (uint32_t i = 0; i < parts.size(); ++i)
        if (!exrChunksOf(parts[i], i, tiled, chunks - int64_t(places.size()), &places)) return false;
    if (int64_t(places.size()) != chunks) return false;
    // Each chunk lies inside the file, before the next one starts, with
    // data: a file cut inside its picture data keeps its table. A chunk: the
    // part number (several parts), its place (a row, or a tile's four
    // numbers), the size of its data, the data.
    std::sort(offsets.begin(), offsets.end());
    std::vector<ExrChunk> found(offsets.size());
    std::vector<int64_t> sizes(offsets.size());
    for (size_t i = 0; i < offsets.size(); ++i) {
        const int64_t at = int64_t(offsets[i]);
        const int64_t end = i + 1 < offsets.size() ? int64_t(offsets[i + 1]) : fileSize;
        ExrChunk& c = found[i];
        if (multi) {
            if (at + 4 > end) return false;
            c.part = le32(d + at);
            if (c.part >= parts.size()) return false;
        }
        const bool tiledChunk = multi ? tiledType(parts[c.part]) : tiled;
        const int64_t place = at + (multi ? 4 : 0), size = place + (tiledChunk ? 16 : 4);
        if (size + 4 > end) return false;
        for (int k = 0; k < (tiledChunk ? 4 : 1); ++k) c.at[k] = int32_t(le32(d + place + 4 * k));
        sizes[i] = int32_t(le32(d + size));
        // A compressed tile's size may reach into the next chunk (grown by
        // damage): the library reads those bytes as well, and its
        // decompressor stops where the tile's stream ends. Not past the
        // file's end, which the library cannot read.
        const bool compressedTile = tiledChunk && parts[c.part].compression != 0;
        if (sizes[i] <= 0 || size + 4 + sizes[i] > (compressedTile ? fileSize : end)) return false;
    }
    if (inSequence != 0) {
        const int64_t lines = ExrLinesPerChunk(only.compression), last = int64_t(found.size()) - 1;
        for (int64_t i = 0; i <= last; ++i)
            if (int64_t(found[size_t(i)].at[0]) != only.window[1] + lines * (inSequence > 0 ? i : last - i)) return false;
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
        const bool tiledChunk = multi ? tiledType(part) : tiled;
        const int64_t raw = exrChunkRawBytes(part, found[i], tiledChunk), ratio = exrMostBytesPerByte(part.compression);
        if (raw > 0 && ratio > 0 && (sizes[i] > raw || sizes[i] * ratio < raw)) return false;
    }
    return true;
}

bool ExrMagic(const SBytes& b) { return b.has(0, 4) && b.le32(0) == 20000630u; }

void ShapeExrStream(const SFileBytes& file, SStreamShape* shape) {
    shape->head = exrWithOffsetTable(file.data, shape->size);
    shape->from = shape->head.size();
}

}  // namespace kfdec
