#include "decoder/formats/psd.h"

#include <cstring>
#include <string>
#include <vector>

namespace kfdec {

namespace {

// The bytes PackBits codes give (n + 1 bytes as they are for a code n
// below 128, one byte 257 - n times above it, 128 passed over); -1 when a
// code's bytes reach past the data.
int64_t packBitsBytes(const uint8_t* d, int64_t n) {
    int64_t given = 0, p = 0;
    while (p < n) {
        const uint8_t c = d[p++];
        if (c < 128) {
            if (c + 1 > n - p) return -1;
            given += c + 1;
            p += c + 1;
        } else if (c > 128) {
            if (p >= n) return -1;
            given += 257 - c;
            ++p;
        }
    }
    return given;
}

// One row's PackBits codes from `at` on, read until they give the row's
// `rowBytes`, with the no-op codes (128) behind them that writers put at a
// row's end; where the next row starts, or -1 when a code gives bytes past
// the row or the data end first. `out` (when given) receives the row.
int64_t packBitsRow(const SBytes& b, int64_t at, int64_t end, int64_t rowBytes, uint8_t* out) {
    int64_t given = 0, p = at;
    while (given < rowBytes) {
        if (p >= end) return -1;
        const uint8_t c = b.d[p++];
        if (c < 128) {
            if (c + 1 > end - p || c + 1 > rowBytes - given) return -1;
            if (out) std::memcpy(out + given, b.d + p, c + 1u);
            given += c + 1;
            p += c + 1;
        } else if (c > 128) {
            if (p >= end || 257 - c > rowBytes - given) return -1;
            if (out) std::memset(out + given, b.d[p], size_t(257 - c));
            given += 257 - c;
            ++p;
        }
    }
    while (p < end && b.d[p] == 128) ++p;
    return p;
}

// A layer channel's pixels as the file stores them.
struct SChannelData {
    int id = 0;
    int64_t at = 0;      // its compression field
    int64_t length = 0;  // with the compression field
};

// What the walk makes of a file, and how its reader is shown it.
struct SPsdPlan {
    EExtent extent = EExtent::Broken;
    enum EShown { AsItIs, RowTable, FromLayer } shown = AsItIs;
    int64_t channels = 0, height = 0, depth = 0, rowBytes = 0;
    bool big = false;
    // RowTable: where the merged picture's table lies, and the rows'
    // lengths as their codes give them.
    int64_t tableAt = 0;
    std::vector<int64_t> rows;
    // The image resources: where their length field lies, where the blocks
    // that hold end (resourcesHeld), where the section ends (the layer
    // section's length field).
    int64_t resourcesAt = 0, resourcesKept = 0, resourcesEnd = 0;
    // FromLayer: the layer's channels in the merged picture's order.
    std::vector<SChannelData> layer;
};

// The run-length coded merged picture whose row table disagrees with its
// codes: the codes, read row after row from the start of the data, give
// every row exactly its bytes and end where the data end (the file's end,
// or `tableEnd`, where the table's lengths together end; -1 when they end
// past the file). A table entry changed by
// damage then moves no row: readers that decode the rows one after the
// other give the whole picture. Empty when the codes do not hold so.
std::vector<int64_t> rowsByCodes(const SBytes& b, int64_t data, int64_t tableEnd, int64_t rows, int64_t rowBytes,
                                 int64_t entryLimit) {
    std::vector<int64_t> lengths;
    lengths.reserve(size_t(rows));
    int64_t at = data;
    for (int64_t r = 0; r < rows; ++r) {
        const int64_t next = packBitsRow(b, at, b.n, rowBytes, nullptr);
        if (next < 0 || next - at > entryLimit) return {};
        lengths.push_back(next - at);
        at = next;
    }
    if (at != b.n && at != tableEnd) return {};
    return lengths;
}

// Additional layer information that changes how a layer's pixels show
// (effects, fill opacity, adjustments, fills): with any of them the layer's
// pixels are not the picture.
bool changesLook(const char* key) {
    static const char* const keys[] = {"lrFX", "lfx2", "lmfx", "iOpa", "levl", "curv", "brit", "blnc", "hue ",
                                       "hue2", "selc", "mixr", "grdm", "phfl", "expA", "vibA", "clrL", "thrs",
                                       "post", "nvrt", "blwh", "SoCo", "GdFl", "PtFl", "vmsk", "vsms", "vscg",
                                       "brst", "lsct", "lsdk", "tsly"};
    for (const char* k : keys)
        if (std::memcmp(key, k, 4) == 0) return true;
    return false;
}

// One channel of the layer, raw, run-length coded or deflated (with or
// without the prediction of each sample from the one before it), decoded
// into `out` (height rows of rowBytes; none: checked only). False when its
// data do not give exactly its rows.
bool layerChannel(const SBytes& b, const SChannelData& c, const SPsdPlan& p, uint8_t* out) {
    if (c.length < 2 || !b.has(c.at, c.length)) return false;
    const uint32_t compression = b.be16(c.at);
    const int64_t data = c.at + 2, end = c.at + c.length, plane = p.height * p.rowBytes;
    if (compression == 0) {
        if (c.length - 2 != plane) return false;
        if (out) std::memcpy(out, b.d + data, size_t(plane));
        return true;
    }
    if (compression == 2 || compression == 3) {
        if (plane > int64_t(0xFFFFFFFF) || end - data > int64_t(0xFFFFFFFF)) return false;
        std::vector<uint8_t> scratch;
        if (!out) {
            scratch.resize(size_t(plane));
            out = scratch.data();
        }
        // The library's inflate takes a writable source it does not write.
        if (FreeImage_ZLibUncompress(out, DWORD(plane), const_cast<uint8_t*>(b.d + data), DWORD(end - data)) !=
            DWORD(plane))
            return false;
        if (compression == 3) {
            for (int64_t r = 0; r < p.height; ++r) {
                uint8_t* row = out + r * p.rowBytes;
                if (p.depth == 8) {
                    for (int64_t x = 1; x < p.rowBytes; ++x) row[x] = uint8_t(row[x] + row[x - 1]);
                } else {
                    for (int64_t x = 2; x + 1 < p.rowBytes; x += 2) {
                        const uint32_t v = (uint32_t(row[x]) << 8 | row[x + 1]) + (uint32_t(row[x - 2]) << 8 | row[x - 1]);
                        row[x] = uint8_t(v >> 8);
                        row[x + 1] = uint8_t(v);
                    }
                }
            }
        }
        return true;
    }
    if (compression != 1) return false;
    const int64_t entry = p.big ? 4 : 2;
    if (p.height * entry > end - data) return false;
    int64_t at = data + p.height * entry;
    for (int64_t r = 0; r < p.height; ++r) {
        const int64_t length = p.big ? int64_t(b.be32(data + r * 4)) : int64_t(b.be16(data + r * 2));
        if (length > end - at ||
            packBitsRow(b, at, at + length, p.rowBytes, out ? out + r * p.rowBytes : nullptr) != at + length)
            return false;
        at += length;
    }
    return at == end;
}

// Whether every sample of the channel is fully opaque.
bool opaque(const SBytes& b, const SChannelData& c, const SPsdPlan& p) {
    std::vector<uint8_t> plane(size_t(p.height * p.rowBytes));
    if (!layerChannel(b, c, p, plane.data())) return false;
    for (const uint8_t v : plane)
        if (v != 0xFF) return false;
    return true;
}

// The picture a file's only layer gives, when its merged picture does not
// reach the end of its data: a layer covering the canvas, blended normally
// at full opacity, visible, with nothing that changes its look, and whole
// channels of the merged picture's colours (and its transparency, where
// the merged picture has one) is what the merged picture shows. An RGB or
// greyscale picture of 8 or 16 bits.
// Empty when the layer is not so.
std::vector<SChannelData> pictureLayer(const SBytes& b, int64_t at, int64_t sectionLength, const SPsdPlan& p,
                                       int64_t width, uint32_t mode, int64_t depth) {
    if ((mode != 1 && mode != 3) || (depth != 8 && depth != 16)) return {};
    const int64_t colours = mode == 3 ? 3 : 1;
    if (p.channels != colours && p.channels != colours + 1) return {};
    const int64_t wide = p.big ? 8 : 4;
    if (!b.has(at, sectionLength) || sectionLength < wide + 2) return {};
    const int64_t infoLength = p.big ? (int64_t(b.be32(at)) << 32 | b.be32(at + 4)) : int64_t(b.be32(at));
    if (infoLength < 2 || infoLength > sectionLength - wide) return {};
    const int64_t infoEnd = at + wide + infoLength;
    int64_t q = at + wide;
    const int count = int16_t(uint16_t(b.be16(q)));
    if (count != 1 && count != -1) return {};
    q += 2;
    if (!b.has(q, 18) || q + 18 > infoEnd) return {};
    const int32_t top = int32_t(b.be32(q)), left = int32_t(b.be32(q + 4)), bottom = int32_t(b.be32(q + 8)),
                  right = int32_t(b.be32(q + 12));
    if (top != 0 || left != 0 || bottom != p.height || right != width) return {};
    const int64_t channelCount = b.be16(q + 16);
    q += 18;
    const int64_t entry = 2 + wide;
    if (channelCount < 1 || channelCount > 56 || q + channelCount * entry + 16 > infoEnd) return {};
    std::vector<SChannelData> channels;
    for (int64_t k = 0; k < channelCount; ++k, q += entry) {
        SChannelData c;
        c.id = int16_t(uint16_t(b.be16(q)));
        c.length = p.big ? (int64_t(b.be32(q + 2)) << 32 | b.be32(q + 6)) : int64_t(b.be32(q + 2));
        if (c.length < 2) return {};
        channels.push_back(c);
    }
    // Blend mode, opacity, clipping, flags (hidden; pixels not part of the
    // look), the extra data.
    if (std::memcmp(b.d + q, "8BIM", 4) != 0 || std::memcmp(b.d + q + 4, "norm", 4) != 0 || b.d[q + 8] != 255 ||
        b.d[q + 9] != 0 || (b.d[q + 10] & 0x02) != 0 || (b.d[q + 10] & 0x18) == 0x18)
        return {};
    const int64_t extra = b.be32(q + 12);
    q += 16;
    if (extra > infoEnd - q) return {};
    const int64_t extraEnd = q + extra;
    // No mask; blending ranges, the name, then tagged blocks.
    if (extra < 8 || b.be32(q) != 0) return {};
    q += 4;
    const int64_t ranges = b.be32(q);
    if (ranges > extraEnd - q - 4) return {};
    q += 4 + ranges;
    if (q >= extraEnd) return {};
    q += (1 + int64_t(b.d[q]) + 3) / 4 * 4;
    while (q < extraEnd) {
        if (extraEnd - q < 12 || (std::memcmp(b.d + q, "8BIM", 4) != 0 && std::memcmp(b.d + q, "8B64", 4) != 0))
            return {};
        const char* key = reinterpret_cast<const char*>(b.d + q + 4);
        if (changesLook(key)) return {};
        const int64_t length = b.be32(q + 8);
        if (length > extraEnd - q - 12) return {};
        q += 12 + length;
    }
    if (q != extraEnd) return {};
    // The channels' data follow the record, in its order.
    for (SChannelData& c : channels) {
        c.at = q;
        if (c.length > infoEnd - q) return {};
        q += c.length;
    }
    // The merged picture's channels from the layer's: its colours by their
    // number, its transparency from the layer's (-1); a layer transparency
    // the merged picture has no channel for must leave every pixel opaque.
    std::vector<SChannelData> picture(size_t(p.channels));
    std::vector<bool> found(size_t(p.channels), false);
    for (const SChannelData& c : channels) {
        if (c.id < -1 || c.id >= colours) return {};
        const int64_t k = c.id == -1 ? colours : c.id;
        if (!layerChannel(b, c, p, nullptr)) return {};
        if (k == colours && p.channels == colours) {
            if (!opaque(b, c, p)) return {};
            continue;
        }
        if (found[size_t(k)]) return {};
        found[size_t(k)] = true;
        picture[size_t(k)] = c;
    }
    for (const bool f : found)
        if (!f) return {};
    return picture;
}

// The image resources' blocks from `at` on as the format lays them out (a
// signature, an id, a name padded to an even length, a size, the data
// padded to an even length), up to the first that does not hold; where the
// blocks that hold end. A block of a fixed structure (resolution, display
// information) of another size does not hold either: the library reads the
// structure and loses its place. Resources say nothing of the pixels; the
// library refuses a file for a damaged one where other readers pass over
// it, so it is shown the blocks that hold alone.
int64_t resourcesHeld(const SBytes& b, int64_t at, int64_t end) {
    static const char* const signatures[] = {"8BIM", "MeSa", "AgHg", "PHUT", "DCSR"};
    while (at < end) {
        if (end - at < 8) return at;
        bool signed_ = false;
        for (const char* sig : signatures) signed_ = signed_ || std::memcmp(b.d + at, sig, 4) == 0;
        if (!signed_) return at;
        const uint32_t id = b.be16(at + 4);
        const int64_t name = (1 + int64_t(b.d[at + 6]) + 1) / 2 * 2;
        if (end - at - 6 < name + 4) return at;
        const int64_t size = b.be32(at + 6 + name), data = at + 6 + name + 4;
        if ((size + 1) / 2 * 2 > end - data) return at;
        if ((id == 1005 && size != 16) || (id == 1007 && size != 14)) return at;
        at = data + (size + 1) / 2 * 2;
    }
    return end;
}

SPsdPlan plan(const SBytes& b) {
    SPsdPlan p;
    if (!b.has(0, 4) || std::memcmp(b.d, "8BPS", 4) != 0) return p.extent = EExtent::Foreign, p;
    if (!b.has(0, 26)) return p.extent = EExtent::EndsEarly, p;
    const uint32_t version = b.be16(4);
    if (version != 1 && version != 2) return p;
    p.big = version == 2;
    const int64_t channels = b.be16(12), height = b.be32(14), width = b.be32(18), depth = b.be16(22);
    const uint32_t mode = b.be16(24);
    // Out of the format's range: a damaged header (the image library opens
    // one of depth 0 all the same, from the bytes of another picture).
    if (channels == 0 || width == 0 || height == 0 || depth == 0 || channels > 64 || depth > 32 ||
        width > kLargestSide || height > kLargestSide)
        return p;
    // Bits per channel no writer gives: the image library's reader writes
    // rows of such a picture past its buffers.
    if (depth != 1 && depth != 8 && depth != 16 && depth != 32) return p;
    // A depth the colour mode does not have: one bit a channel is a bitmap
    // picture's alone, and a bitmap picture has no other; an indexed one has
    // eight. (An RGB picture read at one bit is dark noise.)
    if ((depth == 1) != (mode == 0) || (mode == 2 && depth != 8)) return p;
    // Fewer channels than the colour mode's colours (three for a CMYK
    // picture, say): a mode or a count changed by damage; the library would
    // read the picture of one from the rows of the other.
    const int64_t colours = mode == 4 ? 4 : mode == 3 || mode == 9 ? 3 : 1;
    if (channels < colours) return p;
    const int64_t colourData = b.be32(26);
    if ((mode == 2 && colourData != 768) || (mode != 2 && mode != 8 && colourData != 0)) return p;
    p.channels = channels;
    p.height = height;
    p.depth = depth;
    p.rowBytes = (width * depth + 7) / 8;
    int64_t at = 26, layersAt = 0, layersLength = 0;
    for (int section = 0; section < 3; ++section) {
        const bool wide = p.big && section == 2;
        if (!b.has(at, wide ? 8 : 4)) return p.extent = EExtent::EndsEarly, p;
        const int64_t length = wide ? (int64_t(b.be32(at)) << 32 | b.be32(at + 4)) : int64_t(b.be32(at));
        if (section == 1) p.resourcesAt = at;
        if (section == 2) p.resourcesEnd = at;
        at += wide ? 8 : 4;
        if (length < 0 || !b.has(at, length)) return p.extent = EExtent::EndsEarly, p;
        if (section == 1) p.resourcesKept = resourcesHeld(b, at, at + length);
        if (section == 2) layersAt = at, layersLength = length;
        at += length;
    }
    // The merged picture ends early; the file's only layer may give it
    // whole.
    auto endsEarly = [&]() {
        p.layer = pictureLayer(b, layersAt, layersLength, p, width, mode, depth);
        if (p.layer.empty()) {
            p.extent = EExtent::EndsEarly;
        } else {
            p.extent = EExtent::Holds;
            p.shown = SPsdPlan::FromLayer;
        }
        return p;
    };
    if (!b.has(at, 2)) return endsEarly();
    const uint32_t compression = b.be16(at);
    at += 2;
    const int64_t rows = channels * height, rowBytes = p.rowBytes;
    if (compression == 0) {
        if (!b.has(at, rows * rowBytes)) return endsEarly();
        return p.extent = EExtent::Holds, p;
    }
    if (compression == 1) {
        const int64_t entry = p.big ? 4 : 2;
        if (!b.has(at, rows * entry)) return endsEarly();
        int64_t data = 0;
        auto entryOf = [&](int64_t r) { return p.big ? int64_t(b.be32(at + r * 4)) : int64_t(b.be16(at + r * 2)); };
        const int64_t limit = p.big ? int64_t(0xFFFFFFFF) : int64_t(0xFFFF);
        for (int64_t r = 0; r < rows; ++r) data += entryOf(r);
        if (!b.has(at + rows * entry, data)) {
            // Only the last row's entry claiming bytes past the end, its
            // codes giving the row and ending with the file: the picture is
            // all there (readers that take a channel's rows one after the
            // other from where the table starts it give it whole).
            p.rows = rowsByCodes(b, at + rows * entry, -1, rows, rowBytes, limit);
            for (int64_t r = 0; r + 1 < int64_t(p.rows.size()); ++r)
                if (p.rows[size_t(r)] != entryOf(r)) p.rows.clear();
            if (p.rows.empty()) return endsEarly();
            p.tableAt = at;
            p.shown = SPsdPlan::RowTable;
            return p.extent = EExtent::Holds, p;
        }
        // Every row's codes, read at its length, give the row's bytes and
        // no other count: the library's reader fills a row by its codes
        // with no check of either (copies of a negative size when they give
        // more), and a row of fewer bytes leaves the rows behind it
        // garbled. Where they do not, a table whose lengths alone are wrong
        // is rebuilt from the codes (rowsByCodes); codes that do not give
        // their rows are damaged data.
        int64_t start = at + rows * entry;
        bool tableRight = true;
        for (int64_t r = 0; r < rows && tableRight; ++r) {
            const int64_t length = entryOf(r);
            tableRight = packBitsBytes(b.d + start, length) == rowBytes;
            start += length;
        }
        if (tableRight) return p.extent = EExtent::Holds, p;
        p.rows = rowsByCodes(b, at + rows * entry, at + rows * entry + data, rows, rowBytes, limit);
        if (p.rows.empty()) return p.extent = EExtent::Broken, p;
        p.tableAt = at;
        p.shown = SPsdPlan::RowTable;
        return p.extent = EExtent::Holds, p;
    }
    // Deflated, with or without prediction; nothing else is defined.
    if (compression > 3) return p;
    if (!b.has(at, 1)) return endsEarly();
    return p.extent = EExtent::Holds, p;
}

void putBig(std::string& out, uint64_t v, int bytes) {
    for (int k = bytes - 1; k >= 0; --k) out.push_back(char((v >> (8 * k)) & 0xFF));
}

}  // namespace

EExtent PsdStructure(const SBytes& b) { return plan(b).extent; }

void ShapePsdStream(const SFileBytes& file, SStreamShape* shape) {
    const SBytes b(file.data, int64_t(shape->size));
    const SPsdPlan p = plan(b);
    if (p.extent != EExtent::Holds) return;
    const bool resourcesCut = p.resourcesKept != p.resourcesEnd;
    if (p.shown == SPsdPlan::AsItIs && !resourcesCut) return;
    // The header, colour mode data and the resources that hold.
    std::string& out = shape->head;
    const auto* d = reinterpret_cast<const char*>(file.data);
    out.assign(d, size_t(p.resourcesAt));
    putBig(out, uint64_t(p.resourcesKept - p.resourcesAt - 4), 4);
    out.append(d + p.resourcesAt + 4, size_t(p.resourcesKept - p.resourcesAt - 4));
    shape->from = uint64_t(p.resourcesEnd);
    if (p.shown == SPsdPlan::RowTable) {
        // The file up to the table, and the table its codes give in place of
        // the one it has.
        const int entry = p.big ? 4 : 2;
        out.append(d + p.resourcesEnd, size_t(p.tableAt - p.resourcesEnd));
        for (const int64_t length : p.rows) putBig(out, uint64_t(length), entry);
        shape->from = uint64_t(p.tableAt) + p.rows.size() * uint64_t(entry);
    } else if (p.shown == SPsdPlan::FromLayer) {
        // No layers, and the layer's channels as the raw merged picture;
        // none of the file's bytes behind it.
        const uint64_t plane = uint64_t(p.height * p.rowBytes);
        out.reserve(out.size() + 10 + plane * p.layer.size());
        putBig(out, 0, p.big ? 8 : 4);
        putBig(out, 0, 2);
        for (const SChannelData& c : p.layer) {
            const size_t from = out.size();
            out.resize(from + size_t(plane));
            if (!layerChannel(b, c, p, reinterpret_cast<uint8_t*>(&out[from]))) {
                out.clear();
                shape->usable = false;
                return;
            }
        }
        shape->from = shape->size;
    }
}

}  // namespace kfdec
