// The primaries of the float outputs: taken from matrix-shaper profiles of
// both versions, refused for other profiles; the OpenEXR chromaticities
// attribute and the Radiance PRIMARIES= line written into encoded files
// with the pixel data untouched, and headers of another layout left alone;
// the writer's outputs read back by exiftool.
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <lcms2.h>

#include <QtEndian>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "common/core_fixture.h"
#include "files/float_primaries.h"
#include "files/image_writer.h"
#include "files/metadata_readback.h"

using namespace kf::files;

namespace {

// The values are x and y of red, green, blue and white. sRGB and Adobe RGB differ in green alone,
// so a mix-up of the two shows in gx and gy; ProPhoto brings another white, D50 instead of D65.
constexpr SPrimaries kSrgb{0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.3290};
constexpr SPrimaries kAdobe{0.64, 0.33, 0.21, 0.71, 0.15, 0.06, 0.3127, 0.3290};
constexpr SPrimaries kProPhoto{0.7347, 0.2653, 0.1596, 0.8404, 0.0366, 0.0001, 0.3457, 0.3585};

// This order, red to white with x before y, is also the order of the OpenEXR attribute and of the
// PRIMARIES= line, so values read from either can be compared index by index.
std::vector<double> valuesOf(const SPrimaries& p) { return {p.rx, p.ry, p.gx, p.gy, p.bx, p.by, p.wx, p.wy}; }

// The size is asserted first because the loop indexes got by the length of want; an absent
// attribute arrives as an empty list and fails there. The tolerance depends on the route the
// numbers took, from 1e-6 for plain floats to 0.0006 for a profile read back through exiftool.
void expectPrimaries(const std::vector<double>& got, const SPrimaries& want, double tolerance) {
    const std::vector<double> w = valuesOf(want);
    ASSERT_EQ(got.size(), w.size());
    for (size_t i = 0; i < w.size(); ++i) EXPECT_NEAR(got[i], w[i], tolerance) << "value " << i;
}

struct ProfileCloser {
    void operator()(void* p) const {
        if (p) cmsCloseProfile(p);
    }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

// The first call, without a buffer, yields the size needed, the second fills the buffer. A failure
// gives an empty array.
QByteArray saved(cmsHPROFILE p) {
    cmsUInt32Number size = 0;
    if (!cmsSaveProfileToMem(p, nullptr, &size)) return {};
    QByteArray bytes(qsizetype(size), '\0');
    if (!cmsSaveProfileToMem(p, bytes.data(), &size)) return {};
    return bytes;
}

// A version 4 profile as Little CMS builds it: colorants adapted to D50,
// the adaptation in its own tag.
QByteArray version4Profile(const SPrimaries& s) {
    cmsCIExyY white{s.wx, s.wy, 1.0};
    cmsCIExyYTRIPLE primaries{{s.rx, s.ry, 1.0}, {s.gx, s.gy, 1.0}, {s.bx, s.by, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    // One curve serves all three channels. Writing it into the profile copies it, so it can be
    // freed as soon as the profile exists.
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    Profile p(cmsCreateRGBProfile(&white, &primaries, curves));
    cmsFreeToneCurve(gamma);
    return p ? saved(p.get()) : QByteArray();
}

// A version 2 profile as common files hold one: the same D50 colorants,
// the media white point of the display, no adaptation tag.
QByteArray version2Profile(const SPrimaries& s) {
    // The colorants are borrowed from the version 4 profile because Little CMS has already adapted
    // them to D50 there.
    const QByteArray built = version4Profile(s);
    Profile v4(cmsOpenProfileFromMem(built.constData(), cmsUInt32Number(built.size())));
    if (!v4) return {};
    Profile p(cmsCreateProfilePlaceholder(nullptr));
    // The version comes before the tags: Little CMS chooses the stored type of a tag by the
    // version of the profile at the time of writing.
    cmsSetProfileVersion(p.get(), 2.1);
    cmsSetDeviceClass(p.get(), cmsSigDisplayClass);
    cmsSetColorSpace(p.get(), cmsSigRgbData);
    cmsSetPCS(p.get(), cmsSigXYZData);
    cmsCIExyY whiteXyY{s.wx, s.wy, 1.0};
    cmsCIEXYZ white;
    cmsxyY2XYZ(&white, &whiteXyY);
    // With the colorants adapted to D50 and no adaptation tag, this is the one place that still
    // holds the real white. For x 0.3127 and y 0.3290 it stores X = 0.3127 / 0.3290 = 0.9505, Y =
    // 1 and Z = 0.3583 / 0.3290 = 1.0891.
    cmsWriteTag(p.get(), cmsSigMediaWhitePointTag, &white);
    // cmsReadTag returns a pointer owned by v4, so that profile has to stay open until the loop
    // has copied the three tags.
    for (cmsTagSignature t : {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag})
        cmsWriteTag(p.get(), t, cmsReadTag(v4.get(), t));
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    for (cmsTagSignature t : {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag}) cmsWriteTag(p.get(), t, gamma);
    cmsFreeToneCurve(gamma);
    return saved(p.get());
}

// An RGB profile that describes its colours by a table, not by colorants.
QByteArray tableProfile() {
    Profile p(cmsCreateProfilePlaceholder(nullptr));
    cmsSetProfileVersion(p.get(), 2.1);
    cmsSetDeviceClass(p.get(), cmsSigInputClass);
    cmsSetColorSpace(p.get(), cmsSigRgbData);
    cmsSetPCS(p.get(), cmsSigXYZData);
    // Two grid points per channel: the corners of the cube.
    cmsUInt16Number grid[8 * 3];
    // Each bit of i is one input channel, the first channel being the highest bit because it
    // varies slowest in the table. Corner 4 (binary 100) gets 0x7FFF, 0, 0 and corner 3 (011) gets
    // 0, 0x7FFF, 0x7FFF, so each output follows its own input.
    for (int i = 0; i < 8; ++i)
        for (int c = 0; c < 3; ++c) grid[i * 3 + c] = (i >> (2 - c)) & 1 ? 0x7FFF : 0;
    cmsPipeline* lut = cmsPipelineAlloc(nullptr, 3, 3);
    // The pipeline takes over the stage, so freeing the pipeline below frees both. The profile
    // carries no colorant or curve tags, which is what makes it unusable as a matrix-shaper
    // profile.
    cmsPipelineInsertStage(lut, cmsAT_END, cmsStageAllocCLut16bit(nullptr, 2, 3, 3, grid));
    cmsWriteTag(p.get(), cmsSigAToB0Tag, lut);
    cmsPipelineFree(lut);
    return saved(p.get());
}

// A valid profile whose colour space is not RGB, so it must be refused for that and not as
// unreadable.
QByteArray labProfile() {
    Profile p(cmsCreateLab4Profile(nullptr));
    return saved(p.get());
}

QByteArray srgbProfile() {
    Profile p(cmsCreate_sRGBProfile());
    return saved(p.get());
}

// ---- the encoded files, read by hand ----

uint32_t le32(const QByteArray& d, qsizetype at) {
    uint32_t v = 0;
    // Starts at the highest byte: 42 01 00 00 (hex) becomes 0x0142, or 322. The cast to uint8_t
    // keeps a byte above 0x7F from being sign-extended over the others.
    for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(d[at + i]);
    return v;
}

struct ExrHeader {
    qsizetype tableStart = -1;           // after the header's empty name
    std::vector<QByteArray> names;       // attribute names in order
    std::vector<double> chromaticities;  // empty when absent
};

// Walks the attributes of a complete single-part header, independently of the code under test. The
// first 8 bytes are the magic number and the version field; after them each attribute is a name
// and a type, both ended by a zero byte, a 4-byte size and the value. An empty name ends the list,
// and the offset table begins right behind its zero byte.
ExrHeader exrHeader(const QByteArray& d) {
    ExrHeader h;
    qsizetype at = 8;
    while (at < d.size() && d[at] != '\0') {
        const qsizetype nameEnd = d.indexOf('\0', at), typeEnd = d.indexOf('\0', nameEnd + 1);
        const QByteArray name = d.mid(at, nameEnd - at);
        const uint32_t size = le32(d, typeEnd + 1);
        // One byte for the zero that ends the type and four for the size.
        const qsizetype value = typeEnd + 5;
        h.names.push_back(name);
        if (name == "chromaticities" && d.mid(nameEnd + 1, typeEnd - nameEnd - 1) == "chromaticities" && size == 32)
            for (int i = 0; i < 8; ++i) {
                const uint32_t bits = le32(d, value + 4 * i);
                float f = 0;
                std::memcpy(&f, &bits, 4);
                h.chromaticities.push_back(f);
            }
        at = value + qsizetype(size);
    }
    h.tableStart = at + 1;
    return h;
}

// Each entry is a 64-bit little-endian position counted from the start of the file, read as a low
// and a high half. The header walk does not yield the number of entries; the caller derives it
// from the height and the compression.
std::vector<uint64_t> exrOffsets(const QByteArray& d, qsizetype tableStart, int count) {
    std::vector<uint64_t> out;
    for (int i = 0; i < count; ++i)
        out.push_back(uint64_t(le32(d, tableStart + 8 * i)) | uint64_t(le32(d, tableStart + 8 * i + 4)) << 32);
    return out;
}

// A patch replaces the first patch.replaced bytes of the file by patch.head. Whatever head is
// longer than that is what the file grows by, and everything behind the replaced part is carried
// over as it was.
QByteArray applied(const QByteArray& file, const SHeaderPatch& patch) { return patch.head + file.mid(patch.replaced); }

struct BitmapDeleter {
    void operator()(FIBITMAP* b) const {
        if (b) FreeImage_Unload(b);
    }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

// A float picture with a value per pixel and channel of its own.
Bitmap floatPicture(int w, int h) {
    Bitmap b(FreeImage_AllocateT(FIT_RGBF, w, h));
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(b.get(), y));
        // Red follows the column, green the row and blue both, so swapped channels, rows or
        // columns change the result. Pixel (2, 3) holds 0.03, 0.08 and 0.506.
        for (int x = 0; x < w; ++x) row[x] = {0.01f * float(x + 1), 0.02f * float(y + 1), 0.5f + 0.001f * float(x * y)};
    }
    return b;
}

QByteArray encode(FREE_IMAGE_FORMAT fif, FIBITMAP* b, int flags) {
    FIMEMORY* m = FreeImage_OpenMemory();
    BYTE* data = nullptr;
    DWORD size = 0;
    QByteArray out;
    // AcquireMemory hands out a pointer into the memory stream, so the bytes are copied before the
    // stream is closed.
    if (FreeImage_SaveToMemory(fif, b, m, flags) && FreeImage_AcquireMemory(m, &data, &size))
        out = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    FreeImage_CloseMemory(m);
    return out;
}

// The decoded pixels of an encoded file, as raw float bytes.
QByteArray decodedPixels(FREE_IMAGE_FORMAT fif, const QByteArray& file) {
    auto* bytes = reinterpret_cast<BYTE*>(const_cast<char*>(file.constData()));
    FIMEMORY* m = FreeImage_OpenMemory(bytes, DWORD(file.size()));
    Bitmap b(FreeImage_LoadFromMemory(fif, m, 0));
    FreeImage_CloseMemory(m);
    QByteArray out;
    if (!b) return out;
    // Takes 12 bytes per pixel, three 4-byte floats, rather than the full pitch of the row, so
    // padding at the end of a row cannot enter the comparison.
    for (unsigned y = 0; y < FreeImage_GetHeight(b.get()); ++y)
        out.append(reinterpret_cast<const char*>(FreeImage_GetScanLine(b.get(), int(y))),
                   qsizetype(FreeImage_GetWidth(b.get())) * 12);
    return out;
}

}  // namespace

TEST(FloatPrimaries, MatrixShaperProfilesGiveTheirPrimariesUnderTheirOwnWhite) {
    const struct {
        const char* name;
        QByteArray icc;
        SPrimaries want;
    } cases[] = {
        {"sRGB built in", srgbProfile(), kSrgb},
        {"Adobe RGB version 4", version4Profile(kAdobe), kAdobe},
        {"Adobe RGB version 2", version2Profile(kAdobe), kAdobe},
        {"sRGB version 2", version2Profile(kSrgb), kSrgb},
        {"ProPhoto (D50 white)", version4Profile(kProPhoto), kProPhoto},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty array means the helper could not build the profile; stopping here keeps that
        // from looking like a refusal by the code under test.
        ASSERT_FALSE(c.icc.isEmpty());
        QString why;
        const std::optional<SPrimaries> p = PrimariesOfProfile(c.icc, &why);
        ASSERT_TRUE(p) << why.toStdString();
        // The tolerance leaves room for the fixed-point numbers of the profile and the way to D50
        // and back, yet lies far below the 0.09 between the green x of sRGB and of Adobe RGB.
        expectPrimaries(valuesOf(*p), c.want, 0.0005);
    }
    // Each profile fails a different check, and the fragment of the message proves which one
    // refused it: a wrong colour model, an RGB profile without colorants, or bytes that are no
    // profile at all.
    const struct {
        const char* name;
        QByteArray icc;
        const char* why;
    } refused[] = {
        {"table-based RGB", tableProfile(), "matrix-shaper"},
        {"Lab", labProfile(), "RGB"},
        {"no profile", QByteArray(400, 7), "valid"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        QString why;
        EXPECT_FALSE(PrimariesOfProfile(c.icc, &why));
        EXPECT_TRUE(why.contains(QLatin1String(c.why))) << why.toStdString();
    }
}

TEST(FloatPrimaries, ExrGetsTheAttributeAndEveryOffsetMoves) {
    Bitmap b = floatPicture(7, 40);
    // One, sixteen and thirty-two scan lines per chunk.
    for (int flags : {EXR_NONE, EXR_ZIP, EXR_PIZ}) {
        SCOPED_TRACE(flags);
        const QByteArray exr = encode(FIF_EXR, b.get(), flags);
        ASSERT_FALSE(exr.isEmpty());
        // The 40 rows make 40 chunks of one line, 3 chunks of up to 16 (16, 16, 8) or 2 of up to
        // 32 (32, 8).
        const int chunks = flags == EXR_NONE ? 40 : (flags == EXR_ZIP ? 3 : 2);
        const ExrHeader before = exrHeader(exr);
        // The encoder writes no such attribute itself, so the first patch has to insert one;
        // replacing is tested further down.
        ASSERT_TRUE(before.chromaticities.empty());

        QString why;
        const std::optional<SHeaderPatch> patch = ExrChromaticitiesPatch(exr, kAdobe, &why);
        ASSERT_TRUE(patch) << why.toStdString();
        const QByteArray out = applied(exr, *patch);
        const ExrHeader after = exrHeader(out);
        expectPrimaries(after.chromaticities, kAdobe, 1e-6);
        const qsizetype inserted = out.size() - exr.size();
        // The name and the type are both "chromaticities", 14 letters and a zero byte each; then
        // come the 4-byte size and eight 4-byte floats, 66 bytes in all.
        EXPECT_EQ(inserted, 15 + 15 + 4 + 32);
        EXPECT_EQ(after.tableStart, before.tableStart + inserted);
        // Every offset moved by the insertion and still names its chunk's
        // first scan line; the pixel data is byte for byte the same.
        const std::vector<uint64_t> was = exrOffsets(exr, before.tableStart, chunks);
        const std::vector<uint64_t> now = exrOffsets(out, after.tableStart, chunks);
        for (int i = 0; i < chunks; ++i) {
            // Offsets count from the start of the file, so one left as it was would point 66 bytes
            // before its chunk. The 4 bytes compared next are the line number each chunk begins
            // with.
            EXPECT_EQ(now[size_t(i)], was[size_t(i)] + uint64_t(inserted));
            EXPECT_EQ(out.mid(qsizetype(now[size_t(i)]), 4), exr.mid(qsizetype(was[size_t(i)]), 4));
        }
        EXPECT_EQ(out.mid(after.tableStart + chunks * 8), exr.mid(before.tableStart + chunks * 8));
        EXPECT_EQ(decodedPixels(FIF_EXR, out), decodedPixels(FIF_EXR, exr));

        // A file that has the attribute gets new values in place.
        const std::optional<SHeaderPatch> again = ExrChromaticitiesPatch(out, kSrgb, &why);
        ASSERT_TRUE(again);
        const QByteArray twice = applied(out, *again);
        // An equal size means nothing moved, so the offsets already in the file stay valid.
        EXPECT_EQ(twice.size(), out.size());
        const ExrHeader third = exrHeader(twice);
        expectPrimaries(third.chromaticities, kSrgb, 1e-6);
        EXPECT_EQ(std::count(third.names.begin(), third.names.end(), QByteArray("chromaticities")), 1);
    }
}

TEST(FloatPrimaries, ExrOfAnotherLayoutIsLeftAlone) {
    Bitmap b = floatPicture(7, 40);
    const QByteArray exr = encode(FIF_EXR, b.get(), EXR_NONE);
    const qsizetype tableStart = exrHeader(exr).tableStart;
    // Byte 5 is the second byte of the little-endian version field, so 0x02 here sets bit 0x200 of
    // the field, 0x08 sets 0x800 and 0x10 sets 0x1000. The rest of the file stays a plain
    // scan-line file, which leaves the flag as the sole reason to refuse it.
    auto withVersionFlag = [&](uint8_t flagByte) {
        QByteArray d = exr;
        d[5] = char(uint8_t(d[5]) | flagByte);
        return d;
    };
    // Without compression there are 40 entries, so number 39 is the last. Setting its byte 5 adds
    // 0x7F shifted left by 40 bits, about 1.4e14.
    QByteArray outside = exr;
    outside[tableStart + 8 * 39 + 5] = char(0x7F);  // last offset far beyond the end
    QByteArray inside = exr;
    std::memset(inside.data() + tableStart, 0, 8);  // first offset into the header
    // The cut files end 20 bytes before the table, so the empty name is never reached, and after
    // 20 of the 40 table entries. Each case must give no patch at all, since a partly shifted
    // table would make the picture unreadable.
    const struct {
        const char* name;
        QByteArray file;
        const char* why;
    } cases[] = {
        {"tiled", withVersionFlag(0x02), "single-part"},
        {"deep", withVersionFlag(0x08), "single-part"},
        {"multi-part", withVersionFlag(0x10), "single-part"},
        {"cut in the header", exr.left(tableStart - 20), "header"},
        {"cut in the offset table", exr.left(tableStart + 8 * 20), "beyond the end"},
        {"offset beyond the end", outside, "outside"},
        {"offset into the header", inside, "outside"},
        {"no OpenEXR file", QByteArray("#?RADIANCE\n\n-Y 1 +X 1\n"), "not an OpenEXR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString why;
        EXPECT_FALSE(ExrChromaticitiesPatch(c.file, kAdobe, &why));
        EXPECT_TRUE(why.contains(QLatin1String(c.why))) << why.toStdString();
    }
}

TEST(FloatPrimaries, HdrGetsThePrimariesLine) {
    Bitmap b = floatPicture(9, 5);
    const QByteArray hdr = encode(FIF_HDR, b.get(), 0);
    ASSERT_TRUE(hdr.startsWith("#?"));
    // Finds the newline that ends the last header line. The empty line closing the header is the
    // newline at blank + 1, so the new line has to go in exactly there.
    const qsizetype blank = hdr.indexOf("\n\n");
    ASSERT_GT(blank, 0);

    QString why;
    const std::optional<SHeaderPatch> patch = HdrPrimariesPatch(hdr, kAdobe, &why);
    ASSERT_TRUE(patch) << why.toStdString();
    const QByteArray out = applied(hdr, *patch);
    const QByteArray line("PRIMARIES= 0.6400 0.3300 0.2100 0.7100 0.1500 0.0600 0.3127 0.3290\n");
    // The line closes the header; the resolution line and the pixels follow
    // unchanged.
    EXPECT_EQ(out.left(blank + 1), hdr.left(blank + 1));
    // The right side begins with the newline of the empty line, which must stay behind the
    // inserted line; otherwise a reader would take the header as ended too early.
    EXPECT_EQ(out.mid(blank + 1), line + hdr.mid(blank + 1));
    EXPECT_EQ(decodedPixels(FIF_HDR, out), decodedPixels(FIF_HDR, hdr));

    // Once there, the line is replaced, not repeated.
    const std::optional<SHeaderPatch> again = HdrPrimariesPatch(out, kSrgb, &why);
    ASSERT_TRUE(again);
    const QByteArray twice = applied(out, *again);
    EXPECT_EQ(twice.count("PRIMARIES="), 1);
    // The line still stands directly before the empty line, and the resolution line gives the
    // height first: 5 rows of 9 pixels.
    EXPECT_TRUE(twice.contains("PRIMARIES= 0.6400 0.3300 0.3000 0.6000 0.1500 0.0600 0.3127 0.3290\n\n-Y 5 +X 9\n"));

    // In turn: another file type, a header cut off before its empty line, and a complete header
    // followed by something other than a resolution line.
    for (const QByteArray& bad : {QByteArray("P6\n1 1\n255\n..."), hdr.left(blank), hdr.left(blank + 2) + "junk\n"}) {
        EXPECT_FALSE(HdrPrimariesPatch(bad, kAdobe, &why)) << bad.left(20).toStdString();
    }
}

class FloatPrimariesWriter : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    // A master photo holding the profile (none when empty).
    QString master(const QString& name, const QByteArray& icc) const {
        // The pixels of the master do not matter here; the writer is given the file for the sake
        // of its profile.
        Bitmap m(FreeImage_Allocate(16, 16, 24));
        if (!icc.isEmpty()) FreeImage_CreateICCProfile(m.get(), const_cast<char*>(icc.constData()), long(icc.size()));
        const QString p = path(name);
        EXPECT_TRUE(FreeImage_Save(FIF_PNG, m.get(), QFile::encodeName(p).constData(), 0));
        return p;
    }
    QTemporaryDir dir;
};

// Both writers, both formats, read back by exiftool; the pixels are those
// of the untagged file.
TEST_F(FloatPrimariesWriter, OutputsNameTheMasterProfilesPrimaries) {
    const int W = 40, H = 24;
    std::vector<uint16_t> buf(size_t(W) * H * 3);
    // As 977 is odd, the products stay distinct modulo 65536 for all 2880 values: 67 gives 65459
    // and 68 wraps round to 900. A shifted or swapped sample therefore shows.
    for (size_t i = 0; i < buf.size(); ++i) buf[i] = uint16_t(i * 977 % 65536);
    Bitmap floats = floatPicture(W, H);
    // No value in want means the header must name no primaries. The table profile is one of these:
    // it cannot be expressed, yet saving must still succeed. The outputs of "none" also serve as
    // the untagged references.
    const struct {
        const char* name;
        QByteArray icc;
        std::optional<SPrimaries> want;
    } profiles[] = {
        {"none", QByteArray(), std::nullopt},
        {"srgb", srgbProfile(), kSrgb},
        {"adobe", version2Profile(kAdobe), kAdobe},
        {"table", tableProfile(), std::nullopt},
    };
    QStringList files;
    for (const auto& p : profiles) {
        const QString m = master(QStringLiteral("%1.png").arg(QLatin1String(p.name)), p.icc);
        for (const char* ending : {"exr", "hdr"}) {
            SImageWriteOptions o;
            o.masterPath = m;
            const QString out = path(QStringLiteral("%1.%2").arg(QLatin1String(p.name), QLatin1String(ending)));
            ASSERT_TRUE(SaveImageFile(out, buf.data(), W, H, o)) << out.toStdString();
            // "-f" marks the output of the bitmap writer, so "srgb.exr" and "srgb-f.exr" come from
            // different writers. Four profiles, two formats and two writers make 16 files, read
            // back in one call.
            const QString bitmapOut = path(QStringLiteral("%1-f.%2").arg(QLatin1String(p.name), QLatin1String(ending)));
            ASSERT_TRUE(SaveHDRBitmapFile(bitmapOut, floats.get(), m)) << bitmapOut.toStdString();
            files << out << bitmapOut;
        }
    }
    const auto back = kftest::ReadMetadataBack(files);
    auto read = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    for (const auto& p : profiles) {
        for (const char* ending : {"exr", "hdr"}) {
            for (const char* suffix : {"", "-f"}) {
                const QString file = path(QStringLiteral("%1%2.%3").arg(QLatin1String(p.name), QLatin1String(suffix),
                                                                       QLatin1String(ending)));
                SCOPED_TRACE(file.toStdString());
                const QJsonObject tags = back.value(file);
                const bool exr = QLatin1String(ending) == QLatin1String("exr");
                const QString key =
                    exr ? QStringLiteral("OpenEXR:Chromaticities") : QStringLiteral("Radiance:ColorPrimaries");
                // A missing tag converts to an empty string, and skipping empty parts turns that
                // into an empty list instead of a list with one empty entry.
                const QStringList values = tags.value(key).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
                if (!p.want) {
                    EXPECT_TRUE(values.isEmpty()) << tags.value(key).toString().toStdString();
                } else {
                    std::vector<double> got;
                    for (const QString& v : values) got.push_back(v.toDouble());
                    // Slightly wider than the 0.0005 allowed for the profile itself, because the
                    // Radiance line rounds to four decimals and can add 0.00005.
                    expectPrimaries(got, *p.want, 0.0006);
                }
                // The same pixels as the untagged output.
                const QString plain =
                    path(QStringLiteral("none%1.%2").arg(QLatin1String(suffix), QLatin1String(ending)));
                const FREE_IMAGE_FORMAT fif = exr ? FIF_EXR : FIF_HDR;
                // The reference has the same suffix because the two writers are fed different
                // pixels. Equality shows that the profile changes the header alone and the colours
                // are not converted.
                EXPECT_EQ(decodedPixels(fif, read(file)), decodedPixels(fif, read(plain)));
            }
        }
    }
}

// A source profile the float formats cannot name (damaged here) is left out
// of the .exr and .hdr as the other formats leave it out, and the caller is
// told so alike ("ICC"); a profile whose primaries go into the header is
// not named.
TEST_F(FloatPrimariesWriter, AProfileLeftOutOfTheFloatFormatsIsNamed) {
    const int W = 40, H = 24;
    std::vector<uint16_t> buf(size_t(W) * H * 3, 30000);
    QByteArray damaged(600, '\x5a');
    // An ICC profile begins with its own size in big-endian order. The filler behind it is no
    // valid header, so the profile fails on its content and not on its length.
    qToBigEndian<uint32_t>(uint32_t(damaged.size()), damaged.data());  // the size is right, nothing else
    const struct {
        const char* name;
        QByteArray icc;
        bool named;
    } cases[] = {{"damaged", damaged, true}, {"srgb", srgbProfile(), false}};
    for (const auto& c : cases) {
        // In a JPEG: libpng would not write the damaged profile.
        Bitmap b(FreeImage_Allocate(16, 16, 24));
        FreeImage_CreateICCProfile(b.get(), const_cast<char*>(c.icc.constData()), long(c.icc.size()));
        const QString m = path(QStringLiteral("%1.jpg").arg(QLatin1String(c.name)));
        ASSERT_TRUE(FreeImage_Save(FIF_JPEG, b.get(), QFile::encodeName(m).constData(), 90));
        // The .tif shows how a format that can embed a profile reports the same two masters; the
        // float formats have to give the same answer.
        for (const char* ending : {"exr", "hdr", "tif"}) {
            SCOPED_TRACE(std::string(c.name) + "." + ending);
            SImageWriteOptions o;
            o.masterPath = m;
            // A fresh list for each output, so an entry from one format cannot count for the next.
            // It has to outlive the call, as the options hold a pointer to it.
            QStringList leftOut;
            o.leftOut = &leftOut;
            const QString out = path(QStringLiteral("%1-left.%2").arg(QLatin1String(c.name), QLatin1String(ending)));
            ASSERT_TRUE(SaveImageFile(out, buf.data(), W, H, o));
            // Checks both directions: the damaged profile must be named, and the sRGB one must not
            // be, although the float formats store its primaries and not the profile itself.
            EXPECT_EQ(leftOut.contains(QStringLiteral("ICC")), c.named) << leftOut.join(',').toStdString();
        }
    }
}
