/*
 * Builds image files for tests in memory: ordinary SGI, PCX and OpenEXR files written byte by
 * byte, and damaged ones that a reader has to cope with. The small byte writers and the TIFF
 * builder feed the functions that claim a chosen size, while bitmaps encoded by FreeImage serve as
 * valid starting points. MakeBadImageFiles cuts those short, flips bits in them or patches their
 * size fields, writes the results into an existing folder and records for each path whether it
 * must be refused. It adds paths that are not regular files, such as a pipe, a folder and a
 * device. The random sequence starts from a fixed seed, so the flipped bits repeat from run to
 * run.
 */
#include "bad_image_files.h"

#include <FreeImage.h>
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "common/test_images.h"
#include "model_fixtures.h"

namespace kfmodeltest {

// Gives an empty array for a null bitmap or a failed save, so callers test the size instead of an
// error code. The bitmap stays with the caller.
QByteArray Encoded(FIBITMAP* bmp, FREE_IMAGE_FORMAT fif, int flags) {
    QByteArray out;
    if (!bmp) return out;
    FIMEMORY* mem = FreeImage_OpenMemory();
    if (FreeImage_SaveToMemory(fif, bmp, mem, flags)) {
        BYTE* data = nullptr;
        DWORD size = 0;
        // The acquired pointer refers to the stream's own memory, so the bytes have to be copied
        // into the array before the stream is closed.
        FreeImage_AcquireMemory(mem, &data, &size);
        out = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    }
    FreeImage_CloseMemory(mem);
    return out;
}

namespace {

// Low byte first, as the "II" mark of the TIFF header promises. Bits above the sixteenth are
// dropped.
void put16(QByteArray& b, uint32_t v) {
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}
void put32(QByteArray& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
}
// High byte first, as JPEG stores its sizes. It overwrites bytes that must already exist and never
// grows the array.
void set16be(QByteArray& b, int at, uint32_t v) {
    b[at] = char((v >> 8) & 0xFF);
    b[at + 1] = char(v & 0xFF);
}
void set32le(QByteArray& b, int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
}

struct Entry {
    uint16_t tag, type;
    uint32_t count, value;  // value or offset (short values in the low half)
};

// One IFD with the given entries (values held in the entries), the strip
// placed right after it, padded to `bytes`.
QByteArray tiff(std::vector<Entry> entries, int bytes, uint32_t firstIfd = 8, uint32_t nextIfd = 0) {
    // The length is given because the mark ends in a zero byte, which a plain C string would lose.
    QByteArray b("II*\0", 4);
    // The offset is written as given, even past the end. Zeros then fill the gap only up to
    // `bytes`: with 0x7FFFFFF0 and 4096 the directory lands at 4096 while the header points far
    // beyond it.
    put32(b, firstIfd);
    while ((uint32_t)b.size() < firstIfd && b.size() < bytes) b.append('\0');
    put16(b, (uint32_t)entries.size());
    for (const Entry& e : entries) {
        put16(b, e.tag);
        put16(b, e.type);
        put32(b, e.count);
        // A single short fills the first two bytes of the four-byte value field and the rest is
        // zero. Other entries use all four bytes for a value or an offset.
        if (e.type == 3 && e.count == 1) {
            put16(b, e.value);
            put16(b, 0);
        } else {
            put32(b, e.value);
        }
    }
    // Zero ends the chain of directories; an offset of 8 with the default start makes the
    // directory its own successor.
    put32(b, nextIfd);
    while (b.size() < bytes) b.append(char(0x40));
    return b;
}

// Describes the whole picture as one strip, with the tags in the ascending order TIFF asks for.
// Offset and byte count are not checked against anything, so a caller can claim data that is not
// there.
std::vector<Entry> rgb16Entries(uint32_t w, uint32_t h, uint32_t stripOffset, uint32_t stripBytes) {
    return {
        {256, 4, 1, w}, {257, 4, 1, h},   {258, 3, 1, 16}, {259, 3, 1, 1},          {262, 3, 1, 2},
        {273, 4, 1, stripOffset},         {277, 3, 1, 3},  {278, 4, 1, h},          {279, 4, 1, stripBytes},
    };
}

// Encodes and unloads the bitmap.
QByteArray saveToMemory(FIBITMAP* bmp, FREE_IMAGE_FORMAT fif, int flags = 0) {
    // A null bitmap passes through as an empty array, so a failed pattern or conversion needs no
    // check at the call.
    QByteArray out = Encoded(bmp, fif, flags);
    if (bmp) FreeImage_Unload(bmp);
    return out;
}

QByteArray pattern(FREE_IMAGE_TYPE type, FREE_IMAGE_FORMAT fif, int flags = 0) {
    const uint16_t first[3] = {1000, 20000, 40000};
    return saveToMemory(MakePattern(type, 520, 520, first), fif, flags);
}

QByteArray gif() {
    const uint16_t first[3] = {1000, 20000, 40000};
    // GIF stores palette indexes, so the colour pattern is quantized first. The colour bitmap can
    // go as soon as the palette one exists, and saveToMemory unloads the latter.
    FIBITMAP* rgb = MakePattern(FIT_BITMAP, 520, 520, first);
    FIBITMAP* pal = rgb ? FreeImage_ColorQuantize(rgb, FIQ_WUQUANT) : nullptr;
    if (rgb) FreeImage_Unload(rgb);
    return saveToMemory(pal, FIF_GIF);
}

// A short write counts as a failure. An empty array still succeeds and leaves an empty file
// behind.
bool write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The offset of a JPEG's start-of-frame marker, -1 when there is none.
int jpegFrame(const QByteArray& b) {
    // The search begins after the two-byte start marker and accepts baseline (C0) and progressive
    // (C2) frames. The bound keeps nine more bytes behind a hit, enough for the height and width
    // that are overwritten there.
    for (int i = 2; i + 9 < b.size(); ++i)
        if ((uint8_t)b[i] == 0xFF && ((uint8_t)b[i + 1] == 0xC0 || (uint8_t)b[i + 1] == 0xC2)) return i;
    return -1;
}

// The offset of a GIF's first image descriptor (its 0x2C), past the
// extensions before it; -1 when there is none.
int gifFirstPicture(const QByteArray& b) {
    // The signature and screen descriptor take 13 bytes. If the top flag bit is set, a colour
    // table of 2 << n entries of three bytes follows: n = 7 gives 256 entries, so the search
    // starts at 13 + 768 = 781.
    int at = 13 + ((uint8_t(b[10]) & 0x80) ? 3 * (2 << (b[10] & 7)) : 0);
    while (at < b.size() && uint8_t(b[at]) == 0x21) {
        // Skips the introducer and the label. The sub-blocks after them each begin with their
        // length, and a length of zero ends the extension.
        at += 2;
        while (at < b.size() && b[at] != 0) at += 1 + uint8_t(b[at]);
        ++at;
    }
    // The bound makes sure that the whole ten-byte descriptor is present before its size fields
    // are patched.
    return at + 9 < b.size() && uint8_t(b[at]) == 0x2C ? at : -1;
}

// The end of an OpenEXR header (the byte after its terminating zero).
int exrHeaderEnd(const QByteArray& b) {
    // Starts behind the magic number and the version, four bytes each. An attribute is a name, a
    // type, a 32-bit size and the value. With "channels" at 8 and type "chlist", the zeros are at
    // 16 and 23, the size at 24 and the value at 28, which is t + 5. A header that breaks off
    // inside an attribute's name, type or size gives -1.
    int i = 8;
    while (i < b.size() && b[i] != 0) {
        const int n = b.indexOf('\0', i);
        const int t = b.indexOf('\0', n + 1);
        if (n < 0 || t < 0 || t + 5 > b.size()) return -1;
        const int32_t size = (int32_t)((uint8_t)b[t + 1] | (uint8_t)b[t + 2] << 8 | (uint8_t)b[t + 3] << 16 |
                                       (uint32_t)(uint8_t)b[t + 4] << 24);
        i = t + 5 + size;
    }
    return i + 1;
}

}  // namespace

// The checksum PNG uses, worked out bit by bit with the reflected polynomial, starting from all
// ones and inverted at the end. Empty input gives 0.
uint32_t Crc32(const QByteArray& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (const char ch : bytes) {
        c ^= uint8_t(ch);
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

// Gives null when the photo is not available; otherwise the caller must unload the bitmap. Any
// type but FIT_BITMAP is filled as three floats per pixel, so only FIT_RGBF fits there. A width of
// 0 keeps the photo's own size.
FIBITMAP* Photograph(const char* name, FREE_IMAGE_TYPE type, int w, int h) {
    kftest::Rgb16Image p = kftest::skimagePhoto(name);
    if (p.width == 0) return nullptr;
    if (w > 0) p = kftest::scaledImage(p, w, h);
    FIBITMAP* b = type == FIT_BITMAP ? FreeImage_Allocate(p.width, p.height, 24)
                                     : FreeImage_AllocateT(type, p.width, p.height);
    for (int y = 0; y < p.height; ++y) {
        // FreeImage keeps the bottom row first, so the top row of the photo goes to the last scan
        // line.
        BYTE* line = FreeImage_GetScanLine(b, p.height - 1 - y);
        for (int x = 0; x < p.width; ++x) {
            if (type == FIT_BITMAP) {
                // The FI_RGBA constants give the byte position of a channel, which depends on the
                // platform's byte order. Dropping the low eight bits turns 65535 into 255.
                line[x * 3 + FI_RGBA_RED] = BYTE(p.at(x, y, 0) >> 8);
                line[x * 3 + FI_RGBA_GREEN] = BYTE(p.at(x, y, 1) >> 8);
                line[x * 3 + FI_RGBA_BLUE] = BYTE(p.at(x, y, 2) >> 8);
            } else {
                reinterpret_cast<FIRGBF*>(line)[x] = {p.at(x, y, 0) / 65535.0f, p.at(x, y, 1) / 65535.0f,
                                                      p.at(x, y, 2) / 65535.0f};
            }
        }
    }
    return b;
}

// Counts y from the top and turns it into FreeImage's bottom-up row. It steps three bytes per
// pixel, so the bitmap must have 24 bits; c is 0 for red, 1 for green and 2 for blue.
BYTE Sample(FIBITMAP* b, int x, int y, int c) {
    const BYTE* line = FreeImage_GetScanLine(b, int(FreeImage_GetHeight(b)) - 1 - y);
    return line[x * 3 + (c == 0 ? FI_RGBA_RED : c == 1 ? FI_RGBA_GREEN : FI_RGBA_BLUE)];
}

// A 24-bit SGI file, uncompressed or run-length coded (literal runs): the
// library writes none.
QByteArray SgiFile(FIBITMAP* b, bool rle) {
    // The header fills 512 bytes and its numbers are big-endian. The run-length form puts two
    // tables between the header and the rows.
    const int w = int(FreeImage_GetWidth(b)), h = int(FreeImage_GetHeight(b));
    QByteArray out(512, '\0');
    qToBigEndian(uint16_t(474), out.data());
    out[2] = rle ? 1 : 0;
    out[3] = 1;
    qToBigEndian(uint16_t(3), out.data() + 4);
    qToBigEndian(uint16_t(w), out.data() + 6);
    qToBigEndian(uint16_t(h), out.data() + 8);
    qToBigEndian(uint16_t(3), out.data() + 10);
    qToBigEndian(uint32_t(255), out.data() + 16);
    QByteArray rows;
    std::vector<uint32_t> starts, lengths;
    // Each row of each channel needs a four-byte start and a four-byte length. For 100 rows that
    // is 2400 bytes, so the first coded row begins at 2912.
    const int tables = rle ? h * 3 * 8 : 0;
    for (int c = 0; c < 3; ++c)
        for (int y = h - 1; y >= 0; --y) {  // bottom row first
            QByteArray row;
            for (int x = 0; x < w; ++x) row.append(char(Sample(b, x, y, c)));
            if (rle) {
                QByteArray coded;
                // The low seven bits hold the count, so a literal run has at most 127 bytes, and
                // the bit 0x80 marks it as literal. A row of 300 pixels becomes runs of 127, 127
                // and 46; with three count bytes and the closing zero it takes 304 bytes.
                for (int x = 0; x < w; x += 127) {
                    const int n = std::min(127, w - x);
                    coded.append(char(0x80 | n)).append(row.mid(x, n));
                }
                coded.append('\0');
                // Starts count from the beginning of the file. The size of `rows` must be read
                // before this row is appended, or the entry would point behind it.
                starts.push_back(uint32_t(512 + tables + rows.size()));
                lengths.push_back(uint32_t(coded.size()));
                row = coded;
            }
            rows += row;
        }
    // All starts come before all lengths, both in the order in which the rows were written:
    // channel by channel, bottom row first.
    for (const uint32_t v : starts) {
        QByteArray v4(4, '\0');
        qToBigEndian(v, v4.data());
        out += v4;
    }
    for (const uint32_t v : lengths) {
        QByteArray v4(4, '\0');
        qToBigEndian(v, v4.data());
        out += v4;
    }
    return out + rows;
}

QByteArray PcxFile(FIBITMAP* b) {
    const int w = int(FreeImage_GetWidth(b)), h = int(FreeImage_GetHeight(b));
    QByteArray out(128, '\0');
    out[0] = 0x0A;
    out[1] = 5;
    out[2] = 1;
    out[3] = 8;
    // PCX stores the last column and row, not the size, hence the minus one.
    qToLittleEndian(uint16_t(w - 1), out.data() + 8);
    qToLittleEndian(uint16_t(h - 1), out.data() + 10);
    qToLittleEndian(uint16_t(72), out.data() + 12);
    qToLittleEndian(uint16_t(72), out.data() + 14);
    out[65] = 3;
    qToLittleEndian(uint16_t(w), out.data() + 66);
    out[68] = 1;
    // The three channels of a row follow each other before the next row begins, and a run never
    // crosses from one channel into the next.
    for (int y = 0; y < h; ++y)
        for (int c = 0; c < 3; ++c)
            for (int x = 0; x < w;) {
                const BYTE v = Sample(b, x, y, c);
                int run = 1;
                while (x + run < w && run < 63 && Sample(b, x + run, y, c) == v) ++run;
                // Two set top bits mark a count byte, which leaves six bits and thus runs up to
                // 63. A single value of 0xC0 or more needs a count too: 0xC5 is written as C1 C5,
                // while five times 0x10 becomes C5 10.
                if (run > 1 || v >= 0xC0) out.append(char(0xC0 | run));
                out.append(char(v));
                x += run;
            }
    return out;
}

QByteArray PcxPaletteFile(FIBITMAP* b) {
    const int w = int(FreeImage_GetWidth(b)), h = int(FreeImage_GetHeight(b));
    QByteArray out = PcxFile(b).left(128);
    // One plane instead of three: the row bytes are now palette indexes.
    out[65] = 1;
    for (int y = 0; y < h; ++y) {
        // PCX rows run top to bottom.
        const BYTE* row = FreeImage_GetScanLine(b, h - 1 - y);
        for (int x = 0; x < w;) {
            const BYTE v = row[x];
            int run = 1;
            while (x + run < w && run < 63 && row[x + run] == v) ++run;
            if (run > 1 || v >= 0xC0) out.append(char(0xC0 | run));
            out.append(char(v));
            x += run;
        }
    }
    // The marker byte 12 announces the palette of 768 bytes. Readers look for it 769 bytes before
    // the end, so nothing may be appended after the colours. The bitmap must have a full palette
    // of 256 entries.
    out.append(char(12));
    const RGBQUAD* palette = FreeImage_GetPalette(b);
    for (int i = 0; i < 256; ++i) {
        out.append(char(palette[i].rgbRed));
        out.append(char(palette[i].rgbGreen));
        out.append(char(palette[i].rgbBlue));
    }
    return out;
}

// Empty declares compressed chunks of 16 lines that hold no data, Repeated points the whole offset
// table at one stored line, and otherwise each line is stored once without compression. The
// headers are well formed in all cases; only the chunks differ.
QByteArray ExrFile(int w, int h, EExrChunks chunks) {
    auto le32 = [](uint32_t v) {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    auto attribute = [&](const char* name, const char* type, const QByteArray& value) {
        return QByteArray(name) + '\0' + QByteArray(type) + '\0' + le32(uint32_t(value.size())) + value;
    };
    QByteArray channels;
    // OpenEXR wants the channels sorted by name, so blue comes first. The first number selects
    // half floats and the last two are the sampling steps; a lone zero ends the list.
    for (const char* c : {"B", "G", "R"}) channels += QByteArray(c) + '\0' + le32(1) + le32(0) + le32(1) + le32(1);
    channels += '\0';
    // The window's corners are inclusive, so a width of 600 is stored as 599.
    const QByteArray window = le32(0) + le32(0) + le32(uint32_t(w - 1)) + le32(uint32_t(h - 1));
    const float one = 1.0f;
    const bool empty = chunks == EExrChunks::Empty;
    const int lines = empty ? 16 : 1;
    QByteArray header = QByteArray("\x76\x2f\x31\x01", 4) + le32(2);
    header += attribute("channels", "chlist", channels);
    header += attribute("compression", "compression", QByteArray(1, empty ? '\x03' : '\0'));
    header += attribute("dataWindow", "box2i", window);
    header += attribute("displayWindow", "box2i", window);
    header += attribute("lineOrder", "lineOrder", QByteArray(1, '\0'));
    header += attribute("pixelAspectRatio", "float", QByteArray(reinterpret_cast<const char*>(&one), 4));
    header += attribute("screenWindowCenter", "v2f", QByteArray(8, '\0'));
    header += attribute("screenWindowWidth", "float", QByteArray(reinterpret_cast<const char*>(&one), 4));
    header += '\0';
    // Rounds up so that a last, partly filled chunk counts: 600 lines in chunks of 16 need 38.
    const int count = (h + lines - 1) / lines;
    const qint64 rowBytes = empty ? 0 : qint64(w) * 3 * 2;
    // Chunk data begins after the header and one eight-byte offset per chunk. Offsets count from
    // the start of the file, so the header must be complete by now.
    const qint64 first = header.size() + qint64(count) * 8;
    QByteArray table;
    for (int i = 0; i < count; ++i) {
        QByteArray entry(8, '\0');
        // A chunk is its eight-byte head plus the row. For a width of 100 a row has 600 bytes, so
        // the offsets rise by 608. In the repeated form they all stay at the first chunk.
        qToLittleEndian(uint64_t(first + (chunks == EExrChunks::Repeated ? 0 : i * (8 + rowBytes))), entry.data());
        table += entry;
    }
    QByteArray data;
    const uint16_t value = 0x3800;  // 0.5 as a half
    for (int i = 0; i < (chunks == EExrChunks::Repeated ? 1 : count); ++i) {
        // The head holds the chunk's first line and its byte count, which is 0 in the empty form.
        data += le32(uint32_t(i * lines)) + le32(uint32_t(rowBytes));
        for (qint64 k = 0; k < rowBytes / 2; ++k) data.append(char(value & 0xFF)).append(char(value >> 8));
    }
    return header + table + data;
}

// The size is only claimed: the file keeps `bytes` bytes and its strip is the last 64 of them,
// whatever width and height say.
QByteArray TiffClaiming(uint32_t width, uint32_t height, int bytes) {
    return tiff(rgb16Entries(width, height, (uint32_t)bytes - 64, 64), bytes);
}

QByteArray DngClaiming(uint32_t width, uint32_t height, int bytes) {
    // As in the TIFF, but marked as a DNG. The version entries are four single bytes packed low
    // byte first, so 0x00000401 is stored as 1, 4, 0, 0.
    std::vector<Entry> e = {
        {254, 4, 1, 0},     {256, 4, 1, width}, {257, 4, 1, height},          {258, 3, 1, 16},
        {259, 3, 1, 1},     {262, 3, 1, 34892}, {273, 4, 1, (uint32_t)bytes - 64}, {277, 3, 1, 3},
        {278, 4, 1, height}, {279, 4, 1, 64},   {50706, 1, 4, 0x00000401},   {50707, 1, 4, 0x00000101},
    };
    return tiff(e, bytes);
}

QByteArray SmallExr() { return pattern(FIT_RGBF, FIF_EXR, EXR_NONE); }

// The folder must exist, since files are written straight into it. Later cases rely on the names
// being distinct, as a repeated file name would overwrite an earlier case.
std::vector<SBadFile> MakeBadImageFiles(const QString& folder) {
    std::vector<SBadFile> out;
    auto add = [&](const QString& name, const QString& file, const QByteArray& bytes, bool mustRefuse) {
        const QString path = folder + "/" + file;
        // A file that cannot be written is left out of the list, so the number of cases can vary.
        if (write(path, bytes)) out.push_back({name, path, mustRefuse});
    };

    // Valid files of several formats, cut short and with flipped header bytes.
    struct Base {
        const char* name;
        const char* ext;
        QByteArray bytes;
    };
    // The DNG writer works on a path, so the bytes take a detour through a temporary file that is
    // removed before the list is built. On failure the array stays empty and the size test below
    // skips it.
    QByteArray dng;
    {
        const uint16_t first[3] = {1000, 20000, 40000};
        const QString p = folder + "/base.dng";
        if (WriteLinearDng(p, 520, 520, first)) {
            QFile f(p);
            if (f.open(QIODevice::ReadOnly)) dng = f.readAll();
            f.remove();
        }
    }
    const Base bases[] = {
        {"tiff", "tif", pattern(FIT_RGB16, FIF_TIFF)},
        {"png", "png", pattern(FIT_BITMAP, FIF_PNG)},
        {"jpeg", "jpg", pattern(FIT_BITMAP, FIF_JPEG)},
        {"bmp", "bmp", pattern(FIT_BITMAP, FIF_BMP)},
        {"exr", "exr", pattern(FIT_RGBF, FIF_EXR)},
        {"gif", "gif", gif()},
        {"dng", "dng", dng},
    };
    uint32_t seed = 12345;
    // A linear congruential generator on wrapping unsigned numbers. The upper bits are used
    // because the low ones repeat after short periods. All formats share the sequence, so adding
    // or skipping one changes the flips of those after it.
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (const Base& b : bases) {
        // Skips formats that could not be encoded. It also guarantees that the cut at 200 shortens
        // the file and that the flips stay inside it.
        if (b.bytes.size() < 256) continue;
        const QString n = QString::fromLatin1(b.name);
        for (int cut : {8, 16, 33, 64, 200, int(b.bytes.size() / 2), int(b.bytes.size() - 1)}) {
            // Cut inside the first bytes no decoder can make a picture of; an
            // OpenEXR file cut anywhere before its pixel data neither.
            const bool refuse = cut <= 33 || (n == "exr" && cut < b.bytes.size() / 2);
            add(n + " cut at " + QString::number(cut), QString("%1-cut%2.%3").arg(n).arg(cut).arg(b.ext),
                b.bytes.left(cut), refuse);
        }
        for (int v = 0; v < 8; ++v) {
            QByteArray flipped = b.bytes;
            // One to three single-bit flips within the first 64 bytes. Two can hit the same bit
            // and cancel out, and others may be harmless to the decoder, so refusal is not
            // demanded.
            const int flips = 1 + (int)(next() % 3);
            for (int k = 0; k < flips; ++k) {
                const int at = (int)(next() % 64);
                flipped[at] = char(flipped[at] ^ (1 << (next() % 8)));
            }
            add(n + " flipped " + QString::number(v), QString("%1-flip%2.%3").arg(n).arg(v).arg(b.ext), flipped, false);
        }
    }

    // Headers that claim absurd sizes.
    add("tiff claiming 65535 x 65535", "huge.tif", TiffClaiming(65535, 65535), true);
    // 65535 squared is 4,294,836,225 and still fits 32 bits, while 70000 squared is 4,900,000,000
    // and does not.
    add("tiff claiming 70000 x 70000", "huge70000.tif", TiffClaiming(70000, 70000), true);
    // Here the pixel count is small enough for 32 bits, but a single row of six-byte pixels takes
    // 6,000,000,000 bytes.
    add("tiff claiming 1e9 x 1", "wide.tif", TiffClaiming(1000000000, 1), true);
    add("tiff claiming 1 x 1e9", "tall.tif", TiffClaiming(1, 1000000000), true);
    add("tiff claiming 0 x 600", "zero.tif", TiffClaiming(0, 600), true);
    add("dng claiming 65535 x 65535", "huge.dng", DngClaiming(65535, 65535), true);
    {
        // PNG with a correct IHDR checksum for 65535 x 65535.
        QByteArray png("\x89PNG\r\n\x1a\n", 8);
        // A PNG checksum covers the chunk's type and data but not its length, so the length is
        // kept apart until the sum is taken.
        QByteArray ihdr("IHDR");
        ihdr.append("\x00\x00\xff\xff\x00\x00\xff\xff\x08\x02\x00\x00\x00", 13);
        QByteArray len;
        len.append("\x00\x00\x00\x0d", 4);
        png += len + ihdr;
        const uint32_t c = Crc32(ihdr);
        // The checksum is stored high byte first. A correct one matters: otherwise the file could
        // be refused for its checksum and the size would never be looked at.
        png.append(char(c >> 24)).append(char(c >> 16)).append(char(c >> 8)).append(char(c));
        png += QByteArray("\x00\x00\x00\x00IEND\xae\x42\x60\x82", 12);
        add("png claiming 65535 x 65535", "huge.png", png, true);
    }
    for (const Base& b : bases) {
        const QString n = QString::fromLatin1(b.name);
        QByteArray big = b.bytes;
        if (n == "jpeg") {
            const int sof = jpegFrame(big);
            if (sof < 0) continue;
            // The height lies five bytes behind the marker, after marker, segment length and
            // precision; the width follows it.
            set16be(big, sof + 5, 65535);
            set16be(big, sof + 7, 65535);
        } else if (n == "bmp") {
            set32le(big, 18, 65535);
            set32le(big, 22, (uint32_t)-65535);  // top-down rows
        } else if (n == "gif") {
            // The logical screen and the first picture in it (the decoder
            // gives the picture, whatever the screen).
            big[6] = big[7] = big[8] = big[9] = char(0xFF);
            const int descriptor = gifFirstPicture(big);
            if (descriptor < 0) continue;
            // Bytes 5 to 8 of the descriptor are the picture's width and height; the marker and
            // the position come before them.
            for (int i = 5; i < 9; ++i) big[descriptor + i] = char(0xFF);
        } else if (n == "exr") {
            // The data window of the first header grows; the offset table
            // no longer fits it.
            const int at = big.indexOf("dataWindow");
            if (at < 0) continue;
            const int value = at + 11 + 6 + 4;  // name, "box2i", size
            // Skips the window's first corner and overwrites the second. Being inclusive, 65534
            // means 65535 columns when the first corner is 0.
            set32le(big, value + 8, 65534);
            set32le(big, value + 12, 65534);
        } else {
            continue;
        }
        add(n + " claiming 65535 x 65535", QString("huge-%1.%2").arg(n).arg(b.ext), big, true);
    }

    // Broken TIFF and DNG directories.
    add("tiff directory beyond the end", "ifd-beyond.tif", tiff(rgb16Entries(600, 600, 200, 64), 4096, 0x7FFFFFF0u),
        true);
    {
        // The directory starts at offset 8, so these two bytes are its entry count. At 12 bytes
        // each, 65535 entries would need 786,420 bytes.
        QByteArray b = TiffClaiming(600, 600);
        b[8] = char(0xFF);
        b[9] = char(0xFF);  // 65535 entries in a 4 KiB file
        add("tiff directory with 65535 entries", "ifd-count.tif", b, true);
    }
    add("tiff directory without a height", "ifd-noheight.tif",
        tiff({{256, 4, 1, 600}, {258, 3, 1, 16}, {259, 3, 1, 1}, {262, 3, 1, 2}, {273, 4, 1, 200}, {277, 3, 1, 3}},
             4096),
        true);
    // The next-directory offset is 8 again, so a reader that follows the chain without noticing
    // the repeat would not finish. The strip claims 2,160,000 bytes in a file of about 4 KiB.
    add("tiff directory pointing at itself", "ifd-loop.tif", tiff(rgb16Entries(600, 600, 200, 600 * 600 * 6), 4096, 8, 8),
        false);
    // Offset plus length passes 2,147,483,647, so their sum no longer fits a signed 32-bit number.
    add("tiff strip beyond the end", "strip-beyond.tif", tiff(rgb16Entries(600, 600, 0x7FFFFF00u, 600 * 600 * 6), 4096),
        false);
    add("tiff with 0 bits per sample", "bits0.tif",
        tiff({{256, 4, 1, 600}, {257, 4, 1, 600}, {258, 3, 1, 0}, {259, 3, 1, 1}, {262, 3, 1, 2}, {273, 4, 1, 200},
              {277, 3, 1, 3}, {278, 4, 1, 600}, {279, 4, 1, 64}},
             4096),
        false);
    // A row would take 600 * 1000 * 2 = 1,200,000 bytes, against a strip of 64.
    add("tiff with 1000 samples per pixel", "spp1000.tif",
        tiff({{256, 4, 1, 600}, {257, 4, 1, 600}, {258, 3, 1, 16}, {259, 3, 1, 1}, {262, 3, 1, 2}, {273, 4, 1, 200},
              {277, 3, 1, 1000}, {278, 4, 1, 600}, {279, 4, 1, 64}},
             4096),
        false);
    // The strip sits in the last 64 bytes, so keeping 2048 removes it while the directory stays
    // whole.
    add("dng strip beyond the end", "dng-strip.dng", DngClaiming(600, 600).left(2048), false);

    // OpenEXR cut inside its header and offset table.
    {
        const QByteArray exr = SmallExr();
        const int end = exrHeaderEnd(exr);
        // end - 1 loses just the zero that closes the header; end + 4 stops halfway through the
        // first eight-byte table entry.
        for (int cut : {8, 16, 33, 64, end - 1, end + 4}) {
            if (cut <= 0 || cut >= exr.size()) continue;
            add("exr cut at " + QString::number(cut) + " (header ends at " + QString::number(end) + ")",
                QString("exr-header-cut%1.exr").arg(cut), exr.left(cut), true);
        }
    }

    // The file system.
    const QString fifo = folder + "/pipe.tif";
    // Opening a pipe for reading normally waits for a writer, and none ever comes here. A reader
    // has to find out what the path is before it opens it.
    if (mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0) {
        out.push_back({"named pipe", fifo, true});
        const QString link = folder + "/pipe-link.tif";
        if (QFile::link(fifo, link)) out.push_back({"link to a named pipe", link, true});
    }
    QDir().mkpath(folder + "/folder.tif");
    out.push_back({"folder with an image name", folder + "/folder.tif", true});
    out.push_back({"path ending in a slash", folder + "/", true});
    out.push_back({"missing file", folder + "/missing.tif", true});
    out.push_back({"empty path", QString(), true});
    add("empty file", "empty.tif", QByteArray(), true);
    // The device delivers zeros without end, so reading until the end of the file would never
    // return.
    if (QFile::link("/dev/zero", folder + "/zero-device.tif")) out.push_back({"device", folder + "/zero-device.tif", true});
    {
        const QString locked = folder + "/locked.tif";
        if (write(locked, pattern(FIT_RGB16, FIF_TIFF))) {
            // The content is a valid TIFF, so only the missing permission can cause a refusal. The
            // mode changes after the write, which needs access itself.
            chmod(QFile::encodeName(locked).constData(), 0);
            // Whoever may read any file (root) reads it as the image it is.
            out.push_back({"unreadable file", locked, geteuid() != 0});
        }
    }
    return out;
}

}  // namespace kfmodeltest
