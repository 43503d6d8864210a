// The written files read by something other than the library that wrote
// them: PFM rows, orientation, JPEG chroma subsampling, colour profiles and
// metadata parsed by hand from the bytes, JPEG 2000 decoded by OpenCV; every
// source kind's metadata, colour profile and resolution in every output
// format read back by exiftool (the sources made here: plain pictures from
// the image library, their metadata put in by exiftool, an Adobe-RGB-like
// profile made with Little CMS). Also the writer's safety: a link at the
// target or at the old temporary name leads no write elsewhere; temporary
// files of killed saves go at the next save or start, and nothing the
// program did not write goes, whatever its name.
#include <gtest/gtest.h>

#include <FreeImage.h>

#include <lcms2.h>
#include <sys/stat.h>
#include <utime.h>

#include <csignal>
#include <functional>

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QProcess>
#include <cmath>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>
#include <vector>
#include <unistd.h>

#include "common/child_run.h"
#include "common/core_fixture.h"
#include "core/progress_hook.h"
#include "files/color_profiles.h"
#include "files/image_writer.h"
#include "files/metadata_carry.h"
#include "files/project/project_writer.h"
#include "files/metadata_readback.h"
#include "model/exposure.h"
#include "model/metadata.h"
#include "platform/file_names.h"
#include "platform/safe_file.h"
#include "model/helpers.h"
#include "model/image_loader.h"
#include "model/photo_reader.h"

#ifdef KF_TESTS_WITH_OPENCV_CODECS
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#endif

using namespace kf::files;

namespace {

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const uint8_t* bytesOf(const QByteArray& b) { return reinterpret_cast<const uint8_t*>(b.constData()); }

// ---- TIFF structure (files and EXIF blocks) --------------------------------

struct WrittenTiffEntry {
    int type = 0;
    uint32_t count = 0;
    QByteArray data;  // the value bytes, as stored
};

struct TiffIfd {
    bool ok = false;
    bool little = true;
    std::map<int, WrittenTiffEntry> entries;
    uint32_t number(int tag, uint32_t missing = 0) const {
        auto it = entries.find(tag);
        if (it == entries.end() || it->second.count < 1) return missing;
        const auto* d = bytesOf(it->second.data);
        if (it->second.type == 3) return little ? qFromLittleEndian<uint16_t>(d) : qFromBigEndian<uint16_t>(d);
        if (it->second.type == 4) return little ? qFromLittleEndian<uint32_t>(d) : qFromBigEndian<uint32_t>(d);
        return missing;
    }
    double rational(int tag) const {
        auto it = entries.find(tag);
        if (it == entries.end() || it->second.type != 5) return 0.0;
        const auto* d = bytesOf(it->second.data);
        const uint32_t n = little ? qFromLittleEndian<uint32_t>(d) : qFromBigEndian<uint32_t>(d);
        const uint32_t m = little ? qFromLittleEndian<uint32_t>(d + 4) : qFromBigEndian<uint32_t>(d + 4);
        return m ? double(n) / double(m) : 0.0;
    }
    QByteArray text(int tag) const {
        auto it = entries.find(tag);
        if (it == entries.end()) return {};
        QByteArray t = it->second.data;
        while (t.endsWith('\0')) t.chop(1);
        return t;
    }
    bool has(int tag) const { return entries.count(tag) != 0; }
};

// The IFD at `offset` of a TIFF structure starting at tiff[0].
TiffIfd parseIfd(const QByteArray& tiff, uint32_t offset) {
    TiffIfd r;
    if (tiff.size() < 8) return r;
    r.little = tiff.startsWith("II");
    const auto* b = bytesOf(tiff);
    auto u16 = [&](size_t at) { return r.little ? qFromLittleEndian<uint16_t>(b + at) : qFromBigEndian<uint16_t>(b + at); };
    auto u32 = [&](size_t at) { return r.little ? qFromLittleEndian<uint32_t>(b + at) : qFromBigEndian<uint32_t>(b + at); };
    if (offset == 0) offset = u32(4);
    if (size_t(offset) + 2 > size_t(tiff.size())) return r;
    const size_t count = u16(offset);
    static const int sizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
    for (size_t i = 0; i < count; ++i) {
        const size_t e = offset + 2 + i * 12;
        if (e + 12 > size_t(tiff.size())) return r;
        WrittenTiffEntry entry;
        entry.type = u16(e + 2);
        entry.count = u32(e + 4);
        const size_t size = size_t(entry.type >= 1 && entry.type <= 12 ? sizes[entry.type] : 1) * entry.count;
        const size_t at = size <= 4 ? e + 8 : u32(e + 8);
        if (at + size > size_t(tiff.size())) return r;
        entry.data = tiff.mid(qsizetype(at), qsizetype(size));
        r.entries[u16(e)] = entry;
    }
    r.ok = true;
    return r;
}

// ---- JPEG segments --------------------------------------------------------

struct JpegSegment {
    int marker;
    QByteArray body;  // without the length
};

std::vector<JpegSegment> jpegSegments(const QByteArray& jpeg) {
    std::vector<JpegSegment> out;
    const auto* b = bytesOf(jpeg);
    if (jpeg.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return out;
    size_t at = 2;
    while (at + 4 <= size_t(jpeg.size()) && b[at] == 0xFF) {
        const int marker = b[at + 1];
        const size_t length = qFromBigEndian<uint16_t>(b + at + 2);
        if (length < 2 || at + 2 + length > size_t(jpeg.size())) break;
        out.push_back({marker, jpeg.mid(qsizetype(at + 4), qsizetype(length - 2))});
        if (marker == 0xDA) break;  // entropy-coded data follows
        at += 2 + length;
    }
    return out;
}

struct JpegFrame {
    int width = 0, height = 0;
    std::vector<int> sampling;  // (H << 4) | V per component
};

JpegFrame jpegFrame(const QByteArray& jpeg) {
    JpegFrame f;
    for (const auto& s : jpegSegments(jpeg)) {
        if (s.marker < 0xC0 || s.marker > 0xC2) continue;
        const auto* d = bytesOf(s.body);
        f.height = qFromBigEndian<uint16_t>(d + 1);
        f.width = qFromBigEndian<uint16_t>(d + 3);
        for (int c = 0; c < d[5]; ++c) f.sampling.push_back(d[6 + c * 3 + 1]);
    }
    return f;
}

// The ICC profile of a JPEG, its APP2 chunks joined in order.
QByteArray jpegIcc(const QByteArray& jpeg) {
    std::map<int, QByteArray> chunks;
    for (const auto& s : jpegSegments(jpeg))
        if (s.marker == 0xE2 && s.body.startsWith(QByteArray("ICC_PROFILE\0", 12)))
            chunks[uint8_t(s.body.at(12))] = s.body.mid(14);
    QByteArray icc;
    for (const auto& c : chunks) icc += c.second;
    return icc;
}

// The TIFF structure inside a JPEG's EXIF block.
QByteArray jpegExif(const QByteArray& jpeg) {
    for (const auto& s : jpegSegments(jpeg))
        if (s.marker == 0xE1 && s.body.startsWith(QByteArray("Exif\0\0", 6))) return s.body.mid(6);
    return {};
}

// The JFIF density of a JPEG: units (1 dpi) and the horizontal value.
std::pair<int, int> jfifDensity(const QByteArray& jpeg) {
    for (const auto& s : jpegSegments(jpeg))
        if (s.marker == 0xE0 && s.body.startsWith(QByteArray("JFIF\0", 5)))
            return {uint8_t(s.body.at(7)), qFromBigEndian<uint16_t>(bytesOf(s.body) + 8)};
    return {-1, -1};
}

// ---- PNG chunks -----------------------------------------------------------

QByteArray pngChunk(const QByteArray& png, const char* type) {
    qsizetype at = 8;
    while (at + 12 <= png.size()) {
        const uint32_t length = qFromBigEndian<uint32_t>(bytesOf(png) + at);
        if (png.mid(at + 4, 4) == QByteArray(type)) return png.mid(at + 8, qsizetype(length));
        at += 12 + qsizetype(length);
    }
    return {};
}

QByteArray pngIcc(const QByteArray& png, int expectedSize) {
    const QByteArray chunk = pngChunk(png, "iCCP");
    const qsizetype nameEnd = chunk.indexOf('\0');
    if (nameEnd < 0 || chunk.size() < nameEnd + 2) return {};
    QByteArray z(4, '\0');
    qToBigEndian<uint32_t>(uint32_t(expectedSize), z.data());
    return qUncompress(z + chunk.mid(nameEnd + 2));
}

// ---- fixtures -------------------------------------------------------------

// A minimal but well-formed RGB display profile: header, D50 illuminant and
// an empty tag table; the description bytes make it recognisable.
QByteArray rgbProfile(const char* space = "RGB ") {
    QByteArray p(132, '\0');
    auto* d = reinterpret_cast<uint8_t*>(p.data());
    qToBigEndian<uint32_t>(132, d);
    qToBigEndian<uint32_t>(0x02100000, d + 8);
    std::memcpy(d + 12, "mntr", 4);
    std::memcpy(d + 16, space, 4);
    std::memcpy(d + 20, "XYZ ", 4);
    std::memcpy(d + 36, "acsp", 4);
    qToBigEndian<uint32_t>(0x0000F6D6, d + 68);
    qToBigEndian<uint32_t>(0x00010000, d + 72);
    qToBigEndian<uint32_t>(0x0000D32D, d + 76);
    std::memcpy(d + 100, "kf-test-profile", 15);
    return p;
}

// ---- a little-endian TIFF builder (IFD0, Exif IFD, GPS IFD, pixel data) ----

struct Field {
    uint16_t tag, type;
    uint32_t count;
    QByteArray data;  // little-endian values
};
using Fields = std::vector<Field>;

QByteArray le16(std::initializer_list<uint16_t> v) {
    QByteArray d;
    for (uint16_t x : v) d.append(char(x & 0xFF)).append(char(x >> 8));
    return d;
}
QByteArray le32(std::initializer_list<uint32_t> v) {
    QByteArray d;
    for (uint32_t x : v) d += le16({uint16_t(x & 0xFFFF), uint16_t(x >> 16)});
    return d;
}
Field asciiField(uint16_t tag, const char* text) {
    QByteArray d(text);
    d.append('\0');
    return {tag, 2, uint32_t(d.size()), d};
}
Field shortField(uint16_t tag, uint16_t v) { return {tag, 3, 1, le16({v})}; }
Field rationalField(uint16_t tag, std::initializer_list<uint32_t> pairs) {
    return {tag, 5, uint32_t(pairs.size() / 2), le32(pairs)};
}

// IFD0 (plus pointers to the Exif and GPS IFDs when given) followed by the
// other IFDs and `tail`; tags 273 in IFD0 receive the tail's offset.
QByteArray buildTiff(Fields ifd0, const Fields& exif, const Fields& gps, const QByteArray& tail) {
    std::vector<Fields> ifds{ifd0};
    if (!exif.empty()) {
        ifds[0].push_back({34665, 4, 1, le32({0})});
        ifds.push_back(exif);
    }
    if (!gps.empty()) {
        ifds[0].push_back({34853, 4, 1, le32({0})});
        ifds.push_back(gps);
    }
    for (Fields& f : ifds) std::sort(f.begin(), f.end(), [](const Field& a, const Field& b) { return a.tag < b.tag; });
    std::vector<uint32_t> at(ifds.size());
    uint32_t pos = 8;
    for (size_t i = 0; i < ifds.size(); ++i) {
        at[i] = pos;
        pos += 2 + 12 * uint32_t(ifds[i].size()) + 4;
        for (const Field& f : ifds[i])
            if (f.data.size() > 4) pos += uint32_t((f.data.size() + 1) & ~1);
    }
    const uint32_t tailAt = pos;
    QByteArray out("II*\0", 4);
    out += le32({8});
    for (size_t i = 0; i < ifds.size(); ++i) {
        uint32_t dataAt = at[i] + 2 + 12 * uint32_t(ifds[i].size()) + 4;
        QByteArray extra;
        out += le16({uint16_t(ifds[i].size())});
        for (Field f : ifds[i]) {
            if (i == 0 && f.tag == 34665) f.data = le32({at[1]});
            if (i == 0 && f.tag == 34853) f.data = le32({at[exif.empty() ? 1 : 2]});
            if (i == 0 && f.tag == 273) f.data = le32({tailAt});
            out += le16({f.tag, f.type}) + le32({f.count});
            if (f.data.size() <= 4) {
                out += f.data + QByteArray(4 - f.data.size(), '\0');
            } else {
                out += le32({dataAt + uint32_t(extra.size())});
                extra += f.data;
                if (extra.size() & 1) extra.append('\0');
            }
        }
        out += le32({0});
        out += extra;
    }
    return out + tail;
}

// The camera, date, copyright and GPS fields of the metadata tests.
Fields cameraFields() {
    return {asciiField(271, "Lumen"), asciiField(272, "Lumen X7"), asciiField(306, "2024:05:06 07:08:09"),
            asciiField(33432, "(c) Ada Test")};
}
Fields exifFields() { return {asciiField(36867, "2024:05:06 07:08:09"), shortField(34855, 400)}; }
Fields gpsFields() {
    return {{0, 1, 4, QByteArray("\x02\x03\x00\x00", 4)}, asciiField(1, "N"), rationalField(2, {52, 1, 31, 1, 0, 1})};
}

// A baseline 8-bit RGB TIFF, uncompressed, one strip, pixels as given (rows
// top-down), with the Orientation tag when orientation > 0 and the given
// further fields.
bool writeTiff8(const QString& path, int w, int h, const std::vector<uint8_t>& rgb, int orientation,
                const Fields& more = {}, const Fields& exif = {}, const Fields& gps = {}) {
    Fields ifd0 = {shortField(256, uint16_t(w)), shortField(257, uint16_t(h)), {258, 3, 3, le16({8, 8, 8})},
                   shortField(259, 1), shortField(262, 2), {273, 4, 1, le32({0})}, shortField(277, 3),
                   shortField(278, uint16_t(h)), {279, 4, 1, le32({uint32_t(rgb.size())})},
                   rationalField(282, {240, 1}), rationalField(283, {240, 1}), shortField(296, 2)};
    if (orientation > 0) ifd0.push_back(shortField(274, uint16_t(orientation)));
    ifd0.insert(ifd0.end(), more.begin(), more.end());
    const QByteArray t = buildTiff(ifd0, exif, gps, QByteArray(reinterpret_cast<const char*>(rgb.data()), qsizetype(rgb.size())));
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(t) == t.size();
}

struct WrittenBitmapDeleter {
    void operator()(FIBITMAP* b) const {
        if (b) FreeImage_Unload(b);
    }
};
using WrittenBitmap = std::unique_ptr<FIBITMAP, WrittenBitmapDeleter>;

// 16-bit RGB, rows top-down: a ramp with distinct corners.
std::vector<uint16_t> ramp(int w, int h) {
    std::vector<uint16_t> buf(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint16_t* p = &buf[(size_t(y) * size_t(w) + size_t(x)) * 3];
            p[0] = uint16_t(x * 65535 / std::max(1, w - 1));
            p[1] = uint16_t(y * 65535 / std::max(1, h - 1));
            p[2] = uint16_t((x * 7919 + y * 104729) & 0xFFFF);  // every bit in play
        }
    return buf;
}

class WrittenFiles : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(WrittenFiles, PfmStoresTheBottomRowFirst) {
    const int W = 5, H = 4;
    std::vector<uint16_t> buf(size_t(W) * H * 3, 0);
    for (int c = 0; c < 3; ++c) buf[size_t(H - 1) * W * 3 + size_t(c)] = 65535;  // bottom-left white
    WrittenBitmap f(FreeImage_AllocateT(FIT_RGBF, W, H));
    reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(f.get(), 0))[0] = {1.5f, 0.25f, 0.125f};  // bottom-left
    ASSERT_TRUE(SaveImageFile(path(QStringLiteral("a.pfm")), buf.data(), W, H, {}));
    ASSERT_TRUE(SaveHDRBitmapFile(path(QStringLiteral("b.pfm")), f.get()));
    const struct {
        const char* name;
        float first[3];
    } cases[] = {{"a.pfm", {1.0f, 1.0f, 1.0f}}, {"b.pfm", {1.5f, 0.25f, 0.125f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = fileBytes(path(c.name));
        // "PF", width and height, a negative scale for little-endian samples.
        const QList<QByteArray> head = bytes.left(64).split('\n');
        ASSERT_GE(head.size(), 4);
        EXPECT_EQ(head[0], QByteArray("PF"));
        EXPECT_EQ(head[1], QByteArray("5 4"));
        EXPECT_LT(head[2].toDouble(), 0.0);
        const qsizetype data = head[0].size() + head[1].size() + head[2].size() + 3;
        ASSERT_EQ(bytes.size(), data + W * H * 12);
        // The first stored row is the picture's bottom row.
        for (int x = 0; x < W; ++x)
            for (int k = 0; k < 3; ++k) {
                const float v = qFromLittleEndian<float>(bytesOf(bytes) + data + (x * 3 + k) * 4);
                EXPECT_FLOAT_EQ(v, x == 0 ? c.first[k] : 0.0f) << x << "," << k;
            }
        // The last stored row is the top row: black.
        for (int i = 0; i < W * 3; ++i)
            EXPECT_EQ(qFromLittleEndian<float>(bytesOf(bytes) + data + ((H - 1) * W * 3 + i) * 4), 0.0f);
    }
}

TEST_F(WrittenFiles, APfmTheProgramWroteOpensUprightInTheProgram) {
    // The loader turns the library's reading of PFM (first stored row on top)
    // round, so a saved PFM reopens as it was saved and not upside down.
    kfload::SetDecodeProgram(QStringLiteral(KF_DECODE_PROGRAM));
    const int W = 5, H = 4;
    std::vector<uint16_t> buf(size_t(W) * H * 3, 0);
    buf[0] = 65535;  // top-left red
    const QString file = path(QStringLiteral("round.pfm"));
    ASSERT_TRUE(SaveImageFile(file, buf.data(), W, H, {}));
    WrittenBitmap loaded(kfload::LoadImageToFiBitmap(file));
    ASSERT_TRUE(loaded);
    ASSERT_EQ(int(FreeImage_GetWidth(loaded.get())), W);
    ASSERT_EQ(int(FreeImage_GetHeight(loaded.get())), H);
    std::vector<uint16_t> back(size_t(W) * H * 3);
    ASSERT_TRUE(own_FreeImage_ConvertToRGB16(loaded.get(), back.data()));
    EXPECT_GT(back[0], 30000);                          // top-left: red
    EXPECT_LT(back[size_t(H - 1) * W * 3], 1000);       // bottom-left: black
}

TEST_F(WrittenFiles, JpegKeepsFullColourResolutionFrom90Up) {
    const int W = 64, H = 48;
    const std::vector<uint16_t> buf = ramp(W, H);
    // 4:4:4: every component sampled 1x1; 4:2:0: luma 2x2 over chroma 1x1.
    const struct {
        int quality;
        int luma;
    } cases[] = {{95, 0x11}, {90, 0x11}, {99, 0x11}, {89, 0x22}, {50, 0x22}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quality);
        SImageWriteOptions o;
        o.quality = c.quality;
        const QString p = path(QStringLiteral("q%1.jpg").arg(c.quality));
        ASSERT_TRUE(SaveImageFile(p, buf.data(), W, H, o));
        const JpegFrame f = jpegFrame(fileBytes(p));
        ASSERT_EQ(f.sampling.size(), 3u);
        EXPECT_EQ(f.width, W);
        EXPECT_EQ(f.height, H);
        EXPECT_EQ(f.sampling[0], c.luma);
        EXPECT_EQ(f.sampling[1], 0x11);
        EXPECT_EQ(f.sampling[2], 0x11);
    }
    // The quality from the options (the call's 100) follows the same rule.
    SImageWriteOptions o;
    o.format.jpegQuality = 95;
    ASSERT_TRUE(SaveImageFile(path(QStringLiteral("opt.jpg")), buf.data(), W, H, o));
    EXPECT_EQ(jpegFrame(fileBytes(path(QStringLiteral("opt.jpg")))).sampling[0], 0x11);
}

#ifdef KF_TESTS_WITH_OPENCV_CODECS
TEST_F(WrittenFiles, Jpeg2000IsLosslessIn16Bits) {
    const int W = 97, H = 61;  // odd sizes: no tile or subsampling luck
    const std::vector<uint16_t> buf = ramp(W, H);
    const QString p = path(QStringLiteral("a.jp2"));
    ASSERT_TRUE(SaveImageFile(p, buf.data(), W, H, {}));
    const cv::Mat m = cv::imread(QFile::encodeName(p).toStdString(), cv::IMREAD_UNCHANGED);
    ASSERT_FALSE(m.empty());
    ASSERT_EQ(m.type(), CV_16UC3);
    ASSERT_EQ(m.cols, W);
    ASSERT_EQ(m.rows, H);
    int differing = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const cv::Vec3w v = m.at<cv::Vec3w>(y, x);  // blue, green, red
            const uint16_t* s = &buf[(size_t(y) * W + size_t(x)) * 3];
            differing += v[2] != s[0] || v[1] != s[1] || v[0] != s[2];
        }
    EXPECT_EQ(differing, 0);
}
#endif

TEST_F(WrittenFiles, SourceOrientationEndsUprightWithAnUprightTag) {
    // Stored 40 x 30 with Orientation 6: the stored top-left pixel belongs at
    // the upright picture's top right.
    const int SW = 40, SH = 30;
    std::vector<uint8_t> rgb(size_t(SW) * SH * 3, 20);
    rgb[0] = 250, rgb[1] = 10, rgb[2] = 10;
    const QString source = path(QStringLiteral("turned.tif"));
    ASSERT_TRUE(writeTiff8(source, SW, SH, rgb, 6));
    WrittenBitmap loaded(kfload::LoadImageToFiBitmap(source));
    ASSERT_TRUE(loaded);
    const int W = int(FreeImage_GetWidth(loaded.get())), H = int(FreeImage_GetHeight(loaded.get()));
    ASSERT_EQ(W, SH);
    ASSERT_EQ(H, SW);
    std::vector<uint16_t> buf(size_t(W) * H * 3);
    ASSERT_TRUE(own_FreeImage_ConvertToRGB16(loaded.get(), buf.data()));
    SImageWriteOptions o;
    o.masterPath = source;
    o.format.tifCompression = 0;
    for (const char* name : {"u.tif", "u.tiff", "u.jpg", "u.png"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(SaveImageFile(path(name), buf.data(), W, H, o));
        const QByteArray bytes = fileBytes(path(name));
        const QString n = QString::fromLatin1(name);
        if (n.endsWith(QLatin1String(".jpg"))) {
            const JpegFrame f = jpegFrame(bytes);
            EXPECT_EQ(f.width, W);
            EXPECT_EQ(f.height, H);
            const QByteArray exif = jpegExif(bytes);
            if (!exif.isEmpty()) { EXPECT_EQ(parseIfd(exif, 0).number(274, 1), 1u); }
        } else if (n.endsWith(QLatin1String(".png"))) {
            const QByteArray ihdr = pngChunk(bytes, "IHDR");
            EXPECT_EQ(qFromBigEndian<uint32_t>(bytesOf(ihdr)), uint32_t(W));
            EXPECT_EQ(qFromBigEndian<uint32_t>(bytesOf(ihdr) + 4), uint32_t(H));
        } else {
            const TiffIfd ifd = parseIfd(bytes, 0);
            ASSERT_TRUE(ifd.ok);
            EXPECT_EQ(ifd.number(256), uint32_t(W));
            EXPECT_EQ(ifd.number(257), uint32_t(H));
            EXPECT_EQ(ifd.number(274, 1), 1u);
            // The marked pixel, read from the uncompressed strip: top right.
            const int bytesPerSample = n.endsWith(QLatin1String(".tiff")) ? 2 : 1;
            const uint32_t strip = ifd.number(273);
            const size_t at = strip + size_t(W - 1) * 3 * size_t(bytesPerSample);
            ASSERT_LT(at + 6, size_t(bytes.size()));
            const int red = bytesPerSample == 1 ? uint8_t(bytes.at(qsizetype(at)))
                                                : qFromLittleEndian<uint16_t>(bytesOf(bytes) + at) >> 8;
            EXPECT_EQ(red, 250);
        }
    }
}

TEST_F(WrittenFiles, SourceColourProfileTravelsUnchanged) {
    const int W = 64, H = 48;
    const std::vector<uint16_t> buf = ramp(W, H);
    const QByteArray profile = rgbProfile();
    // A JPEG and a TIFF master, each tagged with the profile.
    WrittenBitmap m(FreeImage_Allocate(W, H, 24));
    ASSERT_TRUE(FreeImage_CreateICCProfile(m.get(), const_cast<char*>(profile.constData()), long(profile.size())));
    const QString jpegMaster = path(QStringLiteral("tagged.jpg")), tiffMaster = path(QStringLiteral("tagged.tif"));
    ASSERT_TRUE(FreeImage_Save(FIF_JPEG, m.get(), QFile::encodeName(jpegMaster).constData(), 0));
    ASSERT_TRUE(FreeImage_Save(FIF_TIFF, m.get(), QFile::encodeName(tiffMaster).constData(), 0));
    for (const QString& master : {jpegMaster, tiffMaster}) {
        SImageWriteOptions o;
        o.masterPath = master;
        for (const char* name : {"p.jpg", "p.tif", "p.tiff", "p.png", "p.pn8"}) {
            SCOPED_TRACE(testing::Message() << name << " from " << master.toStdString());
            ASSERT_TRUE(SaveImageFile(path(name), buf.data(), W, H, o));
            const QString written = OutputPathFor(path(name), ImageEndingOf(path(name)));
            const QByteArray bytes = fileBytes(written);
            QByteArray icc;
            if (written.endsWith(QLatin1String(".jpg"))) icc = jpegIcc(bytes);
            else if (written.endsWith(QLatin1String(".png"))) icc = pngIcc(bytes, int(profile.size()));
            else icc = parseIfd(bytes, 0).entries[34675].data;
            EXPECT_EQ(icc, profile);
        }
    }
    // A CMYK profile describes no RGB output: none is attached.
    const QByteArray cmyk = rgbProfile("CMYK");
    WrittenBitmap c(FreeImage_Allocate(W, H, 24));
    ASSERT_TRUE(FreeImage_CreateICCProfile(c.get(), const_cast<char*>(cmyk.constData()), long(cmyk.size())));
    const QString cmykMaster = path(QStringLiteral("cmyk.tif"));
    ASSERT_TRUE(FreeImage_Save(FIF_TIFF, c.get(), QFile::encodeName(cmykMaster).constData(), 0));
    SImageWriteOptions o;
    o.masterPath = cmykMaster;
    ASSERT_TRUE(SaveImageFile(path(QStringLiteral("n.jpg")), buf.data(), W, H, o));
    EXPECT_TRUE(jpegIcc(fileBytes(path(QStringLiteral("n.jpg")))).isEmpty());
}

namespace {

// The write step's log lines while installed.
struct RecordingHook : kf::core::IProgressHook {
    RecordingHook() { kf::core::setProgressHook(this); }
    ~RecordingHook() override { kf::core::setProgressHook(nullptr); }
    void message(int step, const QString& text, int type, float) override {
        if (step == kWriteStep) lines << QStringLiteral("%1 %2").arg(type).arg(text);
    }
    QStringList lines;
};

}  // namespace

// A source profile that cannot be carried is left out of the output and
// named in the save's warning, as a block that would not go in is; the
// picture and the other metadata are written all the same.
TEST_F(WrittenFiles, AProfileThatCannotBeCarriedIsNamedInTheSavesMessage) {
    const int W = 64, H = 48;
    const std::vector<uint16_t> buf = ramp(W, H);
    QByteArray garbage(600, '\x5a');
    qToBigEndian<uint32_t>(uint32_t(garbage.size()), garbage.data());  // the size is right, nothing else
    const struct {
        const char* name;
        QByteArray profile;
        bool named;
    } cases[] = {{"garbage", garbage, true}, {"cmyk", rgbProfile("CMYK"), true}, {"rgb", rgbProfile(), false}};
    for (const auto& c : cases) {
        WrittenBitmap m(FreeImage_Allocate(W, H, 24));
        ASSERT_TRUE(FreeImage_CreateICCProfile(m.get(), const_cast<char*>(c.profile.constData()), long(c.profile.size())));
        const QString master = path(QStringLiteral("%1.jpg").arg(c.name));
        ASSERT_TRUE(FreeImage_Save(FIF_JPEG, m.get(), QFile::encodeName(master).constData(), 0));
        ASSERT_EQ(jpegIcc(fileBytes(master)), c.profile) << "the source holds the profile";
        for (const char* ending : {".jpg", ".tif", ".png"}) {
            SCOPED_TRACE(testing::Message() << c.name << ending);
            SImageWriteOptions o;
            o.masterPath = master;
            o.masterDpi = 150;
            const QString target = path(QStringLiteral("out-%1%2").arg(c.name, QLatin1String(ending)));
            RecordingHook hook;
            ASSERT_TRUE(SaveImageFile(target, buf.data(), W, H, o));
            const QString warning = QStringLiteral("1 ") + target + QStringLiteral(" gespeichert, ohne diese Metadaten: ICC");
            EXPECT_EQ(hook.lines.contains(warning), c.named) << hook.lines.join('\n').toStdString();
            const QJsonObject tags = kftest::ReadMetadataBack({target}).value(target);
            EXPECT_EQ(kftest::ProfileOf(tags), c.named ? QByteArray() : c.profile);
            // The rest is there: the EXIF block with the resolution, the program's IPTC.
            EXPECT_EQ(kftest::ResolutionsOf(tags).value(0), 150.0);
            EXPECT_FALSE(tags.value("IPTC:OriginatingProgram").toString().isEmpty());
        }
    }
}

// A PNG names its profile in the iCCP chunk: the description as a keyword
// of 1 to 79 printable Latin-1 bytes without leading, trailing or doubled
// spaces, "ICC profile" when there is none to take.
TEST(PngProfileName, IsTheDescriptionAsAKeyword) {
    auto withDescription = [](const char* description) {
        const cmsCIExyY white = {0.3127, 0.3290, 1.0};
        const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
        cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
        cmsToneCurve* curves[3] = {gamma, gamma, gamma};
        cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
        cmsFreeToneCurve(gamma);
        if (description) {
            cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
            cmsMLUsetASCII(mlu, "en", "US", description);
            cmsWriteTag(profile, cmsSigProfileDescriptionTag, mlu);
            cmsMLUfree(mlu);
        } else {
            cmsWriteTag(profile, cmsSigProfileDescriptionTag, nullptr);
        }
        cmsUInt32Number size = 0;
        cmsSaveProfileToMem(profile, nullptr, &size);
        QByteArray out(qsizetype(size), '\0');
        cmsSaveProfileToMem(profile, out.data(), &size);
        cmsCloseProfile(profile);
        return out;
    };
    const std::string long90(90, 'a');
    const struct {
        QByteArray icc;
        QByteArray name;
    } cases[] = {
        {withDescription("Adobe RGB (1998)"), "Adobe RGB (1998)"},
        {withDescription("  two  spaces\tand a tab  "), "two spaces and a tab"},
        {withDescription(long90.c_str()), QByteArray(79, 'a')},
        {withDescription((QByteArray(78, 'b') + "  c").constData()), QByteArray(78, 'b')},
        {withDescription(""), "ICC profile"},
        {withDescription("   "), "ICC profile"},
        {withDescription(nullptr), "ICC profile"},
        {QByteArray(600, 'x'), "ICC profile"},
        {QByteArray(), "ICC profile"},
    };
    for (const auto& c : cases) EXPECT_EQ(PngProfileName(c.icc), c.name);
}

TEST_F(WrittenFiles, SourceExifReachesTiffAndJpegOutputsWithOneResolution) {
    const int W = 64, H = 48;
    const std::vector<uint16_t> buf = ramp(W, H);
    // A TIFF source with camera, date, copyright, an Exif IFD and GPS, 240 dpi.
    const QString tiffSource = path(QStringLiteral("camera.tif"));
    ASSERT_TRUE(writeTiff8(tiffSource, W, H, std::vector<uint8_t>(size_t(W) * H * 3, 90), 0, cameraFields(),
                           exifFields(), gpsFields()));
    // A JPEG source with the same fields in its EXIF block.
    const QString jpegSource = path(QStringLiteral("camera.jpg"));
    {
        WrittenBitmap b(FreeImage_Allocate(W, H, 24));
        Fields ifd0 = cameraFields();
        ifd0.push_back(rationalField(282, {240, 1}));
        ifd0.push_back(rationalField(283, {240, 1}));
        ifd0.push_back(shortField(296, 2));
        const QByteArray block = QByteArray("Exif\0\0", 6) + buildTiff(ifd0, exifFields(), gpsFields(), {});
        FITAG* tag = FreeImage_CreateTag();
        FreeImage_SetTagKey(tag, "ExifRaw");
        FreeImage_SetTagType(tag, FIDT_BYTE);
        FreeImage_SetTagLength(tag, DWORD(block.size()));
        FreeImage_SetTagCount(tag, DWORD(block.size()));
        FreeImage_SetTagValue(tag, block.constData());
        FreeImage_SetMetadata(FIMD_EXIF_RAW, b.get(), "ExifRaw", tag);
        FreeImage_DeleteTag(tag);
        ASSERT_TRUE(FreeImage_Save(FIF_JPEG, b.get(), QFile::encodeName(jpegSource).constData(), 90));
    }
    for (const QString& source : {tiffSource, jpegSource}) {
        for (int dpi : {0, 200}) {
            SImageWriteOptions o;
            o.masterPath = source;
            o.masterDpi = dpi;
            // Without the master exposure's resolution the file's own (240).
            const double expectedDpi = dpi > 0 ? dpi : 240.0;
            for (const char* name : {"m.tif", "m.tiff", "m.jpg"}) {
                SCOPED_TRACE(testing::Message() << name << " from " << source.toStdString() << " dpi " << dpi);
                ASSERT_TRUE(SaveImageFile(path(name), buf.data(), W, H, o));
                const QByteArray bytes = fileBytes(path(name));
                TiffIfd ifd0, exif, gps;
                QByteArray structure = bytes;
                if (QString::fromLatin1(name).endsWith(QLatin1String(".jpg"))) {
                    structure = jpegExif(bytes);
                    ASSERT_FALSE(structure.isEmpty()) << "no EXIF block";
                    const auto jfif = jfifDensity(bytes);
                    if (jfif.first >= 0) {
                        EXPECT_EQ(jfif.first, 1);
                        EXPECT_EQ(jfif.second, int(expectedDpi));
                    }
                }
                ifd0 = parseIfd(structure, 0);
                ASSERT_TRUE(ifd0.ok);
                EXPECT_EQ(ifd0.text(271), QByteArray("Lumen"));
                EXPECT_EQ(ifd0.text(272), QByteArray("Lumen X7"));
                EXPECT_EQ(ifd0.text(306), QByteArray("2024:05:06 07:08:09"));
                EXPECT_EQ(ifd0.text(33432), QByteArray("(c) Ada Test"));
                EXPECT_NEAR(ifd0.rational(282), expectedDpi, 0.01);
                EXPECT_NEAR(ifd0.rational(283), expectedDpi, 0.01);
                EXPECT_EQ(ifd0.number(296, 2), 2u);
                ASSERT_TRUE(ifd0.has(34665));
                exif = parseIfd(structure, ifd0.number(34665));
                EXPECT_EQ(exif.text(36867), QByteArray("2024:05:06 07:08:09"));
                EXPECT_EQ(exif.number(34855), 400u);
                ASSERT_TRUE(ifd0.has(34853));
                gps = parseIfd(structure, ifd0.number(34853));
                EXPECT_EQ(gps.text(1), QByteArray("N"));
                EXPECT_NEAR(gps.rational(2), 52.0, 1e-9);
            }
        }
    }
}

namespace {

// Adobe RGB (1998) primaries and white point with a 2.2 curve.
QByteArray adobeLikeProfile() {
    const cmsCIExyY white = {0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.19921875);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(gamma);
    cmsUInt32Number size = 0;
    QByteArray out;
    if (profile && cmsSaveProfileToMem(profile, nullptr, &size) && size > 0) {
        out.resize(qsizetype(size));
        cmsSaveProfileToMem(profile, out.data(), &size);
    }
    if (profile) cmsCloseProfile(profile);
    return out;
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A plain picture of the image library: 8-bit JPEG or TIFF, 16-bit PNG.
bool plainPicture(const QString& path, FREE_IMAGE_FORMAT fif, double dpi) {
    const int W = 48, H = 32;
    FIBITMAP* b = fif == FIF_PNG ? FreeImage_AllocateT(FIT_RGB16, W, H, 48) : FreeImage_Allocate(W, H, 24);
    if (!b) return false;
    for (int y = 0; y < H; ++y) {
        BYTE* line = FreeImage_GetScanLine(b, y);
        const int bytes = fif == FIF_PNG ? W * 6 : W * 3;
        for (int x = 0; x < bytes; ++x) line[x] = BYTE((x * 7 + y * 13) & 0xFF);
    }
    const auto dpm = unsigned(std::lround(dpi / 0.0254));
    FreeImage_SetDotsPerMeterX(b, dpm);
    FreeImage_SetDotsPerMeterY(b, dpm);
    const bool ok = FreeImage_Save(fif, b, QFile::encodeName(path).constData(), fif == FIF_TIFF ? TIFF_NONE : 0);
    FreeImage_Unload(b);
    return ok;
}

bool exiftoolWrites(const QString& file, const QStringList& assignments) {
    QProcess p;
    p.start(QStringLiteral("exiftool"), QStringList{"-q", "-q", "-overwrite_original"} + assignments + QStringList{file});
    return p.waitForFinished(60000) && p.exitCode() == 0;
}

struct SSource {
    QString name;
    QString file;
    bool profile = false;
    bool camera = false;  // make, model, date, GPS, copyright
    QString caption;
    double dpi = 0;
};


const QStringList kCamera = {"-EXIF:Make=Lumen", "-EXIF:Model=Lumen X7", "-EXIF:DateTimeOriginal=2024:05:06 07:08:09",
                             "-EXIF:Copyright=(c) Ada Test", "-GPSLatitude=52.5", "-GPSLatitudeRef=N",
                             "-GPSLongitude=13.25", "-GPSLongitudeRef=E"};

}  // namespace

TEST_F(WrittenFiles, EverySourceKindReachesEveryOutputFormat) {
    const QByteArray profile = adobeLikeProfile();
    ASSERT_GT(profile.size(), 128);
    const QString icc = path(QStringLiteral("adobe.icc"));
    ASSERT_TRUE(writeBytes(icc, profile));
    const QString withProfile = QStringLiteral("-ICC_Profile<=") + icc;
    auto resolution = [](int dpi) {
        return QStringList{QStringLiteral("-EXIF:XResolution=%1").arg(dpi), QStringLiteral("-EXIF:YResolution=%1").arg(dpi),
                           QStringLiteral("-EXIF:ResolutionUnit=inches")};
    };

    std::vector<SSource> sources;
    {   // JPEG: Adobe RGB, EXIF with GPS; the EXIF resolution (180) over the JFIF one (72).
        SSource s{"jpeg", path("camera.jpg"), true, true, QString(), 180};
        ASSERT_TRUE(plainPicture(s.file, FIF_JPEG, 72));
        ASSERT_TRUE(exiftoolWrites(s.file, kCamera + resolution(180) + QStringList{withProfile}));
        sources.push_back(s);
    }
    {   // TIFF with an Exif sub-IFD and a profile at 150 dpi (its own resolution tags).
        SSource s{"tiff-exif", path("converted.tif"), true, true, QString(), 150};
        ASSERT_TRUE(plainPicture(s.file, FIF_TIFF, 150));
        ASSERT_TRUE(exiftoolWrites(s.file, kCamera + QStringList{withProfile}));
        sources.push_back(s);
    }
    {   // 16-bit PNG with iCCP and eXIf.
        SSource s{"png16", path("deep.png"), true, true, QString(), 200};
        ASSERT_TRUE(plainPicture(s.file, FIF_PNG, 72));
        ASSERT_TRUE(exiftoolWrites(s.file, kCamera + resolution(200) + QStringList{withProfile}));
        sources.push_back(s);
    }
    {   // TIFF with an IPTC caption (UTF-8) and copyright.
        SSource s{"tiff-iptc", path("captioned.tif"), false, false, QStringLiteral("Hafen am Morgen – Größe"), 72};
        ASSERT_TRUE(plainPicture(s.file, FIF_TIFF, 72));
        ASSERT_TRUE(exiftoolWrites(s.file, {"-charset", "iptc=UTF8", "-IPTC:CodedCharacterSet=UTF8",
                                            QStringLiteral("-IPTC:Caption-Abstract=") + s.caption,
                                            "-IPTC:CopyrightNotice=(c) Ada Test"}));
        sources.push_back(s);
    }
    {   // A 240-dpi TIFF without any metadata block.
        SSource s{"tiff-240", path("plain240.tif"), false, false, QString(), 240};
        ASSERT_TRUE(plainPicture(s.file, FIF_TIFF, 240));
        sources.push_back(s);
    }
    {   // A PNG whose only resolution is its pHYs chunk's, 240 dpi.
        SSource s{"png-240", path("plain240.png"), false, false, QString(), 240};
        ASSERT_TRUE(plainPicture(s.file, FIF_PNG, 240));
        sources.push_back(s);
    }

    // JPEG 2000's wavelet levels need at least 32 pixels a side.
    const int W = 64, H = 48;
    std::vector<uint16_t> buf(size_t(W) * H * 3);
    for (size_t i = 0; i < buf.size(); ++i) buf[i] = uint16_t(i * 2654435761u >> 16);
    const char* endings[] = {".jpg", ".tif", ".tiff", ".tif32", ".png", ".jp2"};
    QStringList written;
    std::vector<std::pair<const SSource*, QString>> outputs;
    for (const SSource& s : sources) {
        for (const char* ending : endings) {
            SCOPED_TRACE(s.name.toStdString() + ending);
            // As the batch saves: the master file alone, no exposure's resolution.
            SImageWriteOptions o;
            o.masterPath = s.file;
            // ".tif32" is written as ".tif": a name of its own.
            const QString target = path("out-" + s.name + (QLatin1String(ending) == QLatin1String(".tif32") ? "-32" : "") +
                                        QLatin1String(ending));
            ASSERT_TRUE(SaveImageFile(target, buf.data(), W, H, o));
            const QString file = OutputPathFor(target, ImageEndingOf(target));
            written << file;
            outputs.push_back({&s, file});
        }
        // The batch's 32-bit road: a float bitmap with the master.
        FIBITMAP* f = FreeImage_AllocateT(FIT_RGBF, W, H, 96);
        ASSERT_TRUE(f);
        const QString target = path("batch-" + s.name + ".tif32");
        ASSERT_TRUE(SaveHDRBitmapFile(target, f, s.file));
        FreeImage_Unload(f);
        written << OutputPathFor(target, EImageEnding::eTif32);
        outputs.push_back({&s, written.back()});
    }

    const auto back = kftest::ReadMetadataBack(written);
    ASSERT_EQ(back.size(), written.size()) << "exiftool read not every file";
    for (const auto& [source, file] : outputs) {
        SCOPED_TRACE(QFileInfo(file).fileName().toStdString());
        const QJsonObject tags = back.value(file);
        EXPECT_FALSE(tags.contains("ExifTool:Warning")) << tags.value("ExifTool:Warning").toString().toStdString();
        // The profile byte for byte, or none.
        EXPECT_EQ(kftest::ProfileOf(tags), source->profile ? profile : QByteArray());
        if (source->camera) {
            EXPECT_EQ(tags.value("IFD0:Make").toString(), QStringLiteral("Lumen"));
            EXPECT_EQ(tags.value("IFD0:Model").toString(), QStringLiteral("Lumen X7"));
            EXPECT_EQ(tags.value("ExifIFD:DateTimeOriginal").toString(), QStringLiteral("2024:05:06 07:08:09"));
            EXPECT_EQ(tags.value("IFD0:Copyright").toString(), QStringLiteral("(c) Ada Test"));
            EXPECT_NEAR(tags.value("GPS:GPSLatitude").toDouble(), 52.5, 1e-6);
            EXPECT_NEAR(tags.value("GPS:GPSLongitude").toDouble(), 13.25, 1e-6);
            EXPECT_EQ(tags.value("IFD0:Orientation").toInt(1), 1);
            EXPECT_EQ(tags.value("ExifIFD:ExifImageWidth").toInt(), W);
        }
        if (!source->caption.isEmpty()) {
            EXPECT_EQ(tags.value("IPTC:Caption-Abstract").toString(), source->caption);
            EXPECT_EQ(tags.value("IPTC:CopyrightNotice").toString(), QStringLiteral("(c) Ada Test"));
        }
        EXPECT_FALSE(tags.value("IPTC:OriginatingProgram").toString().isEmpty());
        // One resolution in every header: the source's.
        const QVector<double> dpi = kftest::ResolutionsOf(tags);
        EXPECT_FALSE(dpi.isEmpty());
        for (double d : dpi) EXPECT_NEAR(d, source->dpi, 0.5);
        if (!file.endsWith(QLatin1String(".png"))) continue;
        // Readers built on libpng take the profile and the EXIF (from the
        // eXIf chunk) without a warning.
        const kftest::SLibpngReading png = kftest::ReadPngWithLibpng(file);
        ASSERT_TRUE(png.ran) << "ImageMagick or libvips did not read the file";
        for (const QString& report : {png.imageMagick, png.vips}) {
            EXPECT_FALSE(report.contains(QLatin1String("warning"), Qt::CaseInsensitive)) << report.toStdString();
            EXPECT_FALSE(report.contains(QLatin1String("keyword"), Qt::CaseInsensitive)) << report.toStdString();
        }
        EXPECT_EQ(png.profile, source->profile ? profile : QByteArray());
        EXPECT_EQ(png.vips.contains(QLatin1String("icc-profile-data:")), source->profile) << png.vips.toStdString();
        EXPECT_TRUE(png.vips.contains(QLatin1String("exif-ifd0-ResolutionUnit: 2 (Inch"))) << png.vips.toStdString();
        EXPECT_TRUE(png.vips.contains(QStringLiteral("exif-ifd0-XResolution: %1/1").arg(source->dpi)))
            << png.vips.toStdString();
        // And the program reads its own output as it read the source.
        const SImageMetadata again = kfmeta::ReadFileMetadata(file);
        EXPECT_EQ(again.resolutionDpi, int(source->dpi));
        if (source->camera) {
            EXPECT_EQ(again.model, QStringLiteral("Lumen X7"));
            EXPECT_TRUE(png.vips.contains(QLatin1String("exif-ifd0-Make: Lumen"))) << png.vips.toStdString();
            EXPECT_TRUE(png.vips.contains(QLatin1String("exif-ifd3-GPSLatitude: 52/1"))) << png.vips.toStdString();
        }
    }
}

// The metadata block a load keeps holds each part in a segment of at most
// 64 KB: a larger one (an XMP packet grown by an editor's history) is left
// out at the load, and a save says so in its warning as for a block that
// would not go in; the rest is written all the same.
TEST_F(WrittenFiles, APartTheLoadCouldNotKeepIsNamedInTheSavesMessage) {
    const int W = 64, H = 48;
    const std::vector<uint16_t> buf = ramp(W, H);
    const QString source = path(QStringLiteral("history.tif"));
    ASSERT_TRUE(plainPicture(source, FIF_TIFF, 150));
    ASSERT_TRUE(exiftoolWrites(source, {"-EXIF:Model=Lumen X7",
                                        "-XMP-dc:Description=" + QString(90000, QLatin1Char('h'))}));
    for (const char* ending : {".tif", ".jpg"}) {
        SCOPED_TRACE(ending);
        SImageWriteOptions o;
        o.masterPath = source;
        const QString target = path(QStringLiteral("out%1").arg(QLatin1String(ending)));
        RecordingHook hook;
        ASSERT_TRUE(SaveImageFile(target, buf.data(), W, H, o));
        const QString warning = QStringLiteral("1 ") + target + QStringLiteral(" gespeichert, ohne diese Metadaten: XMP");
        EXPECT_TRUE(hook.lines.contains(warning)) << hook.lines.join('\n').toStdString();
        const QJsonObject tags = kftest::ReadMetadataBack({target}).value(target);
        EXPECT_EQ(tags.value("IFD0:Model").toString(), QStringLiteral("Lumen X7"));
        EXPECT_TRUE(tags.value("XMP-dc:Description").toString().isEmpty());
    }
}

// A picture whose values are in another colour space than its master file
// (a camera RAW file developed into ProPhoto RGB) carries that space's
// profile instead of the master's, in every output that holds a profile,
// from every writer, with a master file and without one; the float formats
// that name primaries name that profile's.
TEST_F(WrittenFiles, APicturesOwnProfileGoesInsteadOfTheMasters) {
    const int W = 64, H = 48;
    const std::vector<uint16_t> buf = ramp(W, H);
    const QByteArray picture = ColorSpaceProfile(2);
    ASSERT_GT(picture.size(), 128);
    WrittenBitmap m(FreeImage_Allocate(W, H, 24));
    const QByteArray masterProfile = adobeLikeProfile();
    ASSERT_TRUE(FreeImage_CreateICCProfile(m.get(), const_cast<char*>(masterProfile.constData()), long(masterProfile.size())));
    const QString master = path(QStringLiteral("camera.jpg"));
    ASSERT_TRUE(FreeImage_Save(FIF_JPEG, m.get(), QFile::encodeName(master).constData(), 0));
    WrittenBitmap floats(FreeImage_AllocateT(FIT_RGBF, W, H, 96));
    ASSERT_TRUE(floats);
    QStringList written, headers;
    for (const QString& from : {master, QString()}) {
        const QString tag = from.isEmpty() ? QStringLiteral("alone") : QStringLiteral("master");
        SImageWriteOptions o;
        o.masterPath = from;
        o.colorProfile = picture;
        for (const char* ending : {".jpg", ".tif", ".tiff", ".png", ".pn8", ".jp2", ".tif32", ".exr", ".hdr"}) {
            const QString target = path(tag + QStringLiteral("-out") + QLatin1String(ending));
            ASSERT_TRUE(SaveImageFile(target, buf.data(), W, H, o)) << target.toStdString();
            const QString file = OutputPathFor(target, ImageEndingOf(target));
            (target.endsWith(QLatin1String(".exr")) || target.endsWith(QLatin1String(".hdr")) ? headers : written) << file;
        }
        const QString f32 = path(tag + QStringLiteral("-batch.tif32")), exr = path(tag + QStringLiteral("-batch.exr"));
        ASSERT_TRUE(SaveHDRBitmapFile(f32, floats.get(), from, 0, true, picture));
        ASSERT_TRUE(SaveHDRBitmapFile(exr, floats.get(), from, 0, true, picture));
        written << OutputPathFor(f32, EImageEnding::eTif32);
        headers << exr;
        const QString exposure = path(tag + QStringLiteral("-exposure.tiff"));
        ASSERT_TRUE(SaveExposureImageFile(exposure, buf.data(), nullptr, nullptr, W, H, 0, from, 0, picture));
        written << exposure;
    }
    const auto back = kftest::ReadMetadataBack(written + headers);
    for (const QString& file : written) {
        SCOPED_TRACE(QFileInfo(file).fileName().toStdString());
        EXPECT_EQ(kftest::ProfileOf(back.value(file)), picture);
    }
    // ProPhoto RGB's primaries and white, as the headers write them.
    const std::vector<double> want = {0.7347, 0.2653, 0.1596, 0.8404, 0.0366, 0.0001, 0.3457, 0.3585};
    for (const QString& file : headers) {
        SCOPED_TRACE(QFileInfo(file).fileName().toStdString());
        const QJsonObject tags = back.value(file);
        const QString key = file.endsWith(QLatin1String(".exr")) ? QStringLiteral("OpenEXR:Chromaticities")
                                                                : QStringLiteral("Radiance:ColorPrimaries");
        const QStringList values = tags.value(key).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_EQ(values.size(), 8) << tags.value(key).toString().toStdString();
        for (int i = 0; i < 8; ++i) EXPECT_NEAR(values[i].toDouble(), want[size_t(i)], 0.0006) << i;
    }
}

// A photo's name decides nothing about what its output carries: under an
// ASCII, a UTF-8 and a Latin-1 byte name (which Qt's file classes see as no
// file at all) the source is read upright, and its EXIF, IPTC, resolution
// and colour profile reach every output. A TIFF with camera fields, turned
// by its Orientation tag, at 240 dpi; a JPEG whose only resolution is its
// JFIF header's.
TEST_F(WrittenFiles, EverySourceNameGivesItsMetadataToTheOutput) {
    const QByteArray profile = adobeLikeProfile();
    ASSERT_GT(profile.size(), 128);
    const QString icc = path(QStringLiteral("adobe.icc"));
    ASSERT_TRUE(writeBytes(icc, profile));
    const QStringList common = {QStringLiteral("-ICC_Profile<=") + icc, "-charset", "iptc=UTF8",
                                "-IPTC:CodedCharacterSet=UTF8", "-IPTC:Caption-Abstract=Hafen", "-IPTC:By-line=Ada Test"};
    // Made under a plain name (exiftool is handed names as text), then renamed by the bytes.
    const QString tiffMade = path(QStringLiteral("made.tif")), jpegMade = path(QStringLiteral("made.jpg"));
    const int SW = 40, SH = 30;
    ASSERT_TRUE(writeTiff8(tiffMade, SW, SH, std::vector<uint8_t>(size_t(SW) * SH * 3, 90), 6, cameraFields(),
                           exifFields(), gpsFields()));
    ASSERT_TRUE(exiftoolWrites(tiffMade, common));
    ASSERT_TRUE(plainPicture(jpegMade, FIF_JPEG, 96));
    ASSERT_TRUE(exiftoolWrites(jpegMade, common));

    const struct {
        const char* label;
        QByteArray name;
    } names[] = {{"ascii", "Roentgen_ete"}, {"utf8", "R\xc3\xb6ntgen_\xc3\xa9t\xc3\xa9"}, {"latin1", "R\xf6ntgen_\xe9t\xe9"}};
    const QByteArray folder = kf::platform::encodeFileName(dir.path());
    // QTemporaryDir cannot remove the Latin-1 names: they go by their bytes.
    struct SByteNames {
        std::vector<QByteArray> paths;
        ~SByteNames() {
            for (const QByteArray& p : paths) ::unlink(p.constData());
        }
    } made;
    QStringList written;
    struct SOutput {
        QString file;
        bool camera;
        double dpi;
    };
    std::vector<SOutput> outputs;
    for (const auto& n : names) {
        SCOPED_TRACE(n.label);
        const QByteArray tiffBytes = folder + "/" + n.name + ".tif", jpegBytes = folder + "/" + n.name + ".jpg";
        ASSERT_EQ(::link(QFile::encodeName(tiffMade).constData(), tiffBytes.constData()), 0);
        made.paths.push_back(tiffBytes);
        ASSERT_EQ(::link(QFile::encodeName(jpegMade).constData(), jpegBytes.constData()), 0);
        made.paths.push_back(jpegBytes);
        const QString tiff = kf::platform::decodeFileName(tiffBytes), jpeg = kf::platform::decodeFileName(jpegBytes);
        // What the program reads of the sources itself.
        EXPECT_EQ(kfmeta::ReadFileMetadata(tiff).model, QStringLiteral("Lumen X7"));
        EXPECT_EQ(kfmeta::ReadFileMetadata(tiff).resolutionDpi, 240);
        EXPECT_EQ(kfmeta::ReadFileMetadata(jpeg).resolutionDpi, 96);
        WrittenBitmap loaded(kfload::LoadImageToFiBitmap(tiff));
        ASSERT_TRUE(loaded);
        const int W = int(FreeImage_GetWidth(loaded.get())), H = int(FreeImage_GetHeight(loaded.get()));
        EXPECT_EQ(W, SH);  // upright
        EXPECT_EQ(H, SW);
        std::vector<uint16_t> buf(size_t(W) * H * 3);
        ASSERT_TRUE(own_FreeImage_ConvertToRGB16(loaded.get(), buf.data()));

        for (const auto& [source, camera, dpi] : {std::tuple{tiff, true, 240.0}, std::tuple{jpeg, false, 96.0}}) {
            const QString kind = camera ? QStringLiteral("tiff") : QStringLiteral("jpeg");
            // As the batch saves: the master file alone, no exposure's resolution.
            SImageWriteOptions o;
            o.masterPath = source;
            for (const char* ending : {".jpg", ".tif", ".tiff"}) {
                const QString target = path(QStringLiteral("out-%1-%2%3").arg(n.label, kind, ending));
                ASSERT_TRUE(SaveImageFile(target, buf.data(), W, H, o));
                written << target;
                outputs.push_back({target, camera, dpi});
            }
            // The 32-bit road: a float bitmap with the master.
            WrittenBitmap f(FreeImage_AllocateT(FIT_RGBF, W, H, 96));
            ASSERT_TRUE(f);
            const QString target = path(QStringLiteral("out-%1-%2-32.tif32").arg(n.label, kind));
            ASSERT_TRUE(SaveHDRBitmapFile(target, f.get(), source));
            written << OutputPathFor(target, EImageEnding::eTif32);
            outputs.push_back({written.back(), camera, dpi});
        }
    }

    const auto back = kftest::ReadMetadataBack(written);
    ASSERT_EQ(back.size(), written.size()) << "exiftool read not every file";
    for (const SOutput& out : outputs) {
        SCOPED_TRACE(QFileInfo(out.file).fileName().toStdString());
        const QJsonObject tags = back.value(out.file);
        EXPECT_EQ(kftest::ProfileOf(tags), profile);
        EXPECT_EQ(tags.value("IPTC:Caption-Abstract").toString(), QStringLiteral("Hafen"));
        EXPECT_EQ(tags.value("IPTC:By-line").toString(), QStringLiteral("Ada Test"));
        EXPECT_FALSE(tags.value("IPTC:OriginatingProgram").toString().isEmpty());
        if (out.camera) {
            EXPECT_EQ(tags.value("IFD0:Make").toString(), QStringLiteral("Lumen"));
            EXPECT_EQ(tags.value("IFD0:Model").toString(), QStringLiteral("Lumen X7"));
            EXPECT_EQ(tags.value("ExifIFD:DateTimeOriginal").toString(), QStringLiteral("2024:05:06 07:08:09"));
            EXPECT_EQ(tags.value("ExifIFD:ISO").toInt(), 400);
            EXPECT_EQ(tags.value("IFD0:Orientation").toInt(1), 1);
        }
        const QVector<double> dpi = kftest::ResolutionsOf(tags);
        EXPECT_FALSE(dpi.isEmpty());
        for (double d : dpi) EXPECT_NEAR(d, out.dpi, 0.5);
    }
}

TEST_F(WrittenFiles, LinksAtTheTargetAndTheOldTemporaryNameLeadNowhere) {
    const QString victim = path(QStringLiteral("victim.txt")), other = path(QStringLiteral("other.txt"));
    ASSERT_TRUE(writeBytes(victim, "keep me"));
    ASSERT_TRUE(writeBytes(other, "keep me too"));
    const int W = 16, H = 12;
    const std::vector<uint16_t> buf(size_t(W) * H * 3, 30000);
    for (const char* name : {"o.jpg", "o.tif", "o.png"}) {
        SCOPED_TRACE(name);
        const QString target = path(QLatin1String(name));
        const QString oldTemporary = path(QStringLiteral(".") + QLatin1String(name) + QStringLiteral(".part"));
        ASSERT_TRUE(QFile::link(victim, target));
        ASSERT_TRUE(QFile::link(other, oldTemporary));
        ASSERT_TRUE(SaveImageFile(target, buf.data(), W, H, SImageWriteOptions()));
        // The link itself was replaced by the picture; what it pointed to
        // and what the other link points to are untouched.
        EXPECT_FALSE(QFileInfo(target).isSymLink());
        EXPECT_GT(QFileInfo(target).size(), 100);
        EXPECT_EQ(fileBytes(victim), QByteArray("keep me"));
        EXPECT_EQ(fileBytes(other), QByteArray("keep me too"));
        EXPECT_TRUE(QFileInfo(oldTemporary).isSymLink());
        QFile::remove(oldTemporary);
    }
}

namespace {

// A save of a picture by this test program started anew as a child
// process (WrittenFiles.DISABLED_SaveKilledBeforeItsFlush), killed by SIGKILL
// once its bytes are written, before they are flushed and renamed into
// place. The journal of temporary files is the parent's.
void killBeforeTheFlush(const char* step) {
    if (std::strcmp(step, "sync") == 0) ::raise(SIGKILL);
}

bool killedSave(const QString& target, const QString& journal) {
    const QString child = QStringLiteral("WrittenFiles.DISABLED_SaveKilledBeforeItsFlush");
    const kftest::SChildResult r = kftest::RunChildTest(
        child, {QStringLiteral("KF_CHILD_TARGET=") + target, QStringLiteral("KF_CHILD_JOURNAL=") + journal}, 120000);
    return kftest::RanOnly(r, child) && !r.timedOut && r.exitCode == -1;
}

// The hidden temporary files in a folder (names as the writer gives them).
QStringList temporariesIn(const QString& folder) {
    QStringList found;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (kf::platform::isTemporaryFileName(name)) found << name;
    return found;
}

void makeOld(const QString& file) {
    struct utimbuf old {};
    old.actime = old.modtime = ::time(nullptr) - 3600;
    ASSERT_EQ(::utime(QFile::encodeName(file).constData(), &old), 0);
}

// The journal of temporary files in a folder of its own while the object
// lives, as the program keeps it.
struct ScopedJournal {
    QTemporaryDir settings;
    QString path() const { return settings.filePath(QStringLiteral("temporary-files.journal")); }
    ScopedJournal() { kf::platform::setTemporaryFileJournal(path()); }
    ~ScopedJournal() { kf::platform::setTemporaryFileJournal(QString()); }
};

bool savePicture(const QString& target) {
    const int W = 16, H = 12;
    const std::vector<uint16_t> buf(size_t(W) * H * 3, 30000);
    return SaveImageFile(target, buf.data(), W, H, SImageWriteOptions());
}

}  // namespace

TEST_F(WrittenFiles, DISABLED_SaveKilledBeforeItsFlush) {
    kf::platform::setTemporaryFileJournal(qEnvironmentVariable("KF_CHILD_JOURNAL"));
    kf::platform::setWriteStepHook(&killBeforeTheFlush);
    const int W = 64, H = 48;
    const std::vector<uint16_t> buf(size_t(W) * H * 3, 20000);
    SaveImageFile(qEnvironmentVariable("KF_CHILD_TARGET"), buf.data(), W, H, SImageWriteOptions());
    ADD_FAILURE() << "the save was not killed";
}

// The user's own files that merely look like temporary files (hidden, a
// dot, six letters or digits, ".part"; old and unlocked as a killed save's
// would be) survive every clean-up: the saves into their folder, the
// recovery of a project there and the clean-up at start.
TEST_F(WrittenFiles, UserFilesNamedLikeTemporaryFilesSurviveSavesIntoTheirFolder) {
    const ScopedJournal journal;
    const char* const names[] = {".thesis.backup.part", ".report.draft1.part", ".x.abcdef.part",
                                 ".o.jpg.Ab3dE9.part",  ".a.b.c.123456.part",  "notes.Zz9yY8.saving",
                                 ".Hafen.keenframeProject.backup.part"};
    for (const char* name : names) {
        ASSERT_TRUE(writeBytes(path(QLatin1String(name)), QByteArray("mine: ") + name));
        makeOld(path(QLatin1String(name)));
    }
    ASSERT_TRUE(savePicture(path(QStringLiteral("o.jpg"))));
    ASSERT_TRUE(savePicture(path(QStringLiteral("o.jpg"))));  // replacing it
    ASSERT_TRUE(savePicture(path(QStringLiteral("o.tif"))));
    kf::files::RecoverProjectSave(path(QStringLiteral("Hafen.keenframeProject")));
    kf::platform::removeJournalledLeftovers();
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(fileBytes(path(QLatin1String(name))), QByteArray("mine: ") + name);
    }
}

// A save killed while it writes leaves its temporary file; the journal
// proves it the program's own, so the next save into that folder, or the
// next start, removes it. A save in progress (its writer alive) is left.
TEST_F(WrittenFiles, TheTemporaryFileOfAKilledSaveGoesAtTheNextSaveOrStart) {
    const struct {
        const char* when;
        std::function<void(const QString& folder)> cleanUp;
    } cases[] = {
        {"next save", [](const QString& folder) { ASSERT_TRUE(savePicture(folder + "/other.jpg")); }},
        {"next start", [](const QString&) { EXPECT_EQ(kf::platform::removeJournalledLeftovers(), 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        const ScopedJournal journal;
        QTemporaryDir folder;
        ASSERT_TRUE(killedSave(folder.filePath(QStringLiteral("o.jpg")), journal.path()));
        const QStringList left = temporariesIn(folder.path());
        ASSERT_EQ(left.size(), 1);
        EXPECT_GT(QFileInfo(folder.filePath(left[0])).size(), 0);  // killed with the picture written
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("o.jpg"))));

        kf::platform::CSafeFileWriter busy(folder.filePath(QStringLiteral("busy.jpg")));
        ASSERT_TRUE(busy.open());
        ASSERT_TRUE(busy.write("abc", 3));
        c.cleanUp(folder.path());
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(left[0])));
        EXPECT_EQ(temporariesIn(folder.path()).size(), 1);  // the living writer's
        EXPECT_TRUE(busy.commit());
        EXPECT_EQ(fileBytes(folder.filePath(QStringLiteral("busy.jpg"))), QByteArray("abc"));
        EXPECT_TRUE(temporariesIn(folder.path()).isEmpty());
    }
}

// What stands under a recorded temporary name after the killed save is not
// the file the save made (replaced by another file of that name, or by a
// link): the journal proves nothing about it, and it stays. That holds when
// the new file got the old one's inode number too, as a file system gives
// a freed number to the next new file.
TEST_F(WrittenFiles, ARecordedTemporaryNameHoldingAnotherFileStays) {
    const QString victim = path(QStringLiteral("victim.txt"));
    ASSERT_TRUE(writeBytes(victim, "keep me"));
    const struct {
        const char* what;
        bool newInode;  // the new file's inode number differs for sure
        std::function<void(const QString& at)> replace;
    } replacements[] = {
        {"another file, the old one still open", true,
         [](const QString& at) {
             // Held open, the old file keeps its inode: the new one gets another.
             QFile old(at);
             ASSERT_TRUE(old.open(QIODevice::ReadOnly));
             ASSERT_TRUE(QFile::remove(at));
             ASSERT_TRUE(writeBytes(at, "someone else's"));
         }},
        {"another file", false,
         [](const QString& at) {
             ASSERT_TRUE(QFile::remove(at));
             ASSERT_TRUE(writeBytes(at, "someone else's"));
         }},
        {"a file renamed over it", true,
         [&](const QString& at) {
             const QString other = path(QStringLiteral("other.txt"));
             ASSERT_TRUE(writeBytes(other, "someone else's"));
             ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(at).constData()), 0);
         }},
        {"a link", false,
         [&](const QString& at) {
             ASSERT_TRUE(QFile::remove(at));
             ASSERT_TRUE(QFile::link(victim, at));
         }},
    };
    for (const auto& r : replacements) {
        SCOPED_TRACE(r.what);
        for (const bool atStart : {false, true}) {
            SCOPED_TRACE(atStart ? "at start" : "at the next save");
            const ScopedJournal journal;
            QTemporaryDir folder;
            ASSERT_TRUE(killedSave(folder.filePath(QStringLiteral("o.jpg")), journal.path()));
            const QStringList left = temporariesIn(folder.path());
            ASSERT_EQ(left.size(), 1);
            const QString at = folder.filePath(left[0]);
            struct stat before {};
            ASSERT_EQ(::lstat(QFile::encodeName(at).constData(), &before), 0);
            r.replace(at);
            struct stat after {};
            ASSERT_EQ(::lstat(QFile::encodeName(at).constData(), &after), 0);
            if (r.newInode) { ASSERT_NE(before.st_ino, after.st_ino); }
            if (!S_ISLNK(after.st_mode)) makeOld(at);
            if (atStart) EXPECT_EQ(kf::platform::removeJournalledLeftovers(), 0);
            else ASSERT_TRUE(savePicture(folder.filePath(QStringLiteral("o.jpg"))));
            EXPECT_TRUE(QFileInfo(at).isSymLink() || fileBytes(at) == QByteArray("someone else's"));
            EXPECT_TRUE(QFileInfo::exists(at) || QFileInfo(at).isSymLink());
            EXPECT_EQ(fileBytes(victim), QByteArray("keep me"));
        }
    }
}

TEST_F(WrittenFiles, CameraRawFieldsReachTheExposure) {
    // A DNG-like TIFF naming a camera of the table, and its exposure data.
    const QString raw = path(QStringLiteral("shot.dng"));
    const QString tiff = path(QStringLiteral("shot.tif"));
    ASSERT_TRUE(plainPicture(tiff, FIF_TIFF, 300));
    ASSERT_TRUE(QFile::rename(tiff, raw));
    ASSERT_TRUE(exiftoolWrites(raw, {"-DNGVersion=1.4.0.0", "-EXIF:Make=Canon", "-EXIF:Model=Canon EOS 5D Mark III",
                                     "-ExifIFD:ISO=800", "-ExifIFD:ExposureTime=1/250", "-ExifIFD:FNumber=5.6",
                                     "-ExifIFD:LensModel=EF24-105mm f/4L IS USM",
                                     "-ExifIFD:DateTimeOriginal=2024:05:06 07:08:09", "-IFD0:Orientation#=6"}));
    CExposure e;
    e.SetFile(raw);
    e.ReadMetadata();
    EXPECT_EQ(e.GetCameraMake(), QStringLiteral("Canon"));
    EXPECT_EQ(e.GetCameraModel(), QStringLiteral("Canon EOS 5D Mark III"));
    EXPECT_EQ(e.m_iIso, 800);
    EXPECT_EQ(e.m_iCaptureTime, kfmeta::ParseCaptureTime(QStringLiteral("2024:05:06 07:08:09")));
    EXPECT_NEAR(e.m_Metadata.exposureTime, 1.0 / 250.0, 1e-9);
    EXPECT_NEAR(e.m_Metadata.fNumber, 5.6, 1e-6);
    EXPECT_EQ(e.m_Metadata.lens, QStringLiteral("EF24-105mm f/4L IS USM"));
    EXPECT_EQ(e.m_Metadata.orientation, 6);
    EXPECT_EQ(e.m_iResolutionDpi, 300);
}
