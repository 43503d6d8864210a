// The RAW development options' colour space is where a photo's values end
// up, and what is saved of it carries that space's profile: a camera RAW
// file developed into Adobe RGB, ProPhoto RGB, Wide Gamut RGB or a space
// LibRaw lacks, saved as a 16-bit PNG and read back through the file's own
// profile with Little CMS, shows the colours the sRGB development shows
// (CIEDE2000), and keeps colours no sRGB picture holds. (PNG, not TIFF: the
// image library's TIFF reader copies the profile of a TIFF that also holds
// EXIF from memory it has freed.) sRGB develops as it
// always has, without a profile. Other photos are converted from their
// file's profile (sRGB without one). The spaces' profiles open, name their
// space and hold its primaries.
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <lcms2.h>

#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "dng_fixtures.h"
#include "files/color_profiles.h"
#include "files/float_primaries.h"
#include "files/image_writer.h"
#include "files/metadata_readback.h"
#include "model/exposure.h"
#include "model/exposure_series.h"
#include "model/import_conversion.h"
#include "model/model_services.h"
#include "decoder/raw_develop.h"

namespace color_space_import_test {

using namespace kfdngtest;

// The colour-space group of the options, as the dialog gives it.
struct SSpaceSettings : kfmodel::IImportSettingsProvider {
    bool checked = false;
    int index = 1;
    kfmodel::SImportSettings settings() const override {
        kfmodel::SImportSettings s;
        s.colorSpace = checked;
        s.colorSpaceIndex = index;
        return s;
    }
};

// A colour checker in sRGB (8-bit values): 18 colours and 6 greys, 80 x 80
// stored pixels each, six to a row, on a grey.
const std::array<std::array<int, 3>, 24> kChecker = {{
    {115, 82, 68},   {194, 150, 130}, {98, 122, 157},  {87, 108, 67},   {133, 128, 177}, {103, 189, 170},
    {214, 126, 44},  {80, 91, 166},   {193, 90, 99},   {94, 60, 108},   {157, 188, 64},  {224, 163, 46},
    {56, 61, 150},   {70, 148, 73},   {175, 54, 60},   {231, 199, 31},  {187, 86, 149},  {8, 133, 161},
    {243, 243, 242}, {200, 200, 200}, {160, 160, 160}, {122, 122, 121}, {85, 85, 85},    {52, 52, 52},
}};

int patchX(size_t i) { return 40 + int(i % 6) * 100; }
int patchY(size_t i) { return 40 + int(i / 6) * 100; }

std::array<double, 3> checkerScene(int x, int y) {
    for (size_t i = 0; i < kChecker.size(); ++i)
        if (x >= patchX(i) && x < patchX(i) + 80 && y >= patchY(i) && y < patchY(i) + 80)
            return {kChecker[i][0] / 255.0, kChecker[i][1] / 255.0, kChecker[i][2] / 255.0};
    return {0.35, 0.35, 0.35};
}

// A saved 16-bit PNG: its pixels (rows top-down) and its colour profile as
// exiftool reads it.
struct SSaved {
    int width = 0, height = 0;
    std::vector<uint16_t> rgb;
    QByteArray icc;
    explicit SSaved(const QString& path) {
        FIBITMAP* b = FreeImage_Load(FIF_PNG, QFile::encodeName(path).constData(), 0);
        if (!b) return;
        if (FreeImage_GetImageType(b) == FIT_RGB16) {
            width = int(FreeImage_GetWidth(b));
            height = int(FreeImage_GetHeight(b));
            rgb.resize(size_t(width) * size_t(height) * 3);
            for (int y = 0; y < height; ++y) {
                const auto* row = reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(b, height - 1 - y));
                for (int x = 0; x < width; ++x) {
                    uint16_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
                    p[0] = row[x].red;
                    p[1] = row[x].green;
                    p[2] = row[x].blue;
                }
            }
        }
        FreeImage_Unload(b);
        icc = kftest::ProfileOf(kftest::ReadMetadataBack({path}).value(path));
    }
    // Mean of the inner 40 x 40 pixels of the 80 x 80 area at (x0, y0).
    std::array<uint16_t, 3> mean(int x0, int y0) const {
        double m[3] = {0, 0, 0};
        for (int y = y0 + 20; y < y0 + 60; ++y)
            for (int x = x0 + 20; x < x0 + 60; ++x)
                for (int k = 0; k < 3; ++k) m[k] += rgb[(size_t(y) * size_t(width) + size_t(x)) * 3 + size_t(k)];
        return {uint16_t(std::lround(m[0] / 1600)), uint16_t(std::lround(m[1] / 1600)), uint16_t(std::lround(m[2] / 1600))};
    }
};

// CIELAB (D50, as the profiles' connection space has it) of 16-bit values
// read through a profile; sRGB's without one.
std::vector<cmsCIELab> labThrough(const QByteArray& icc, const std::vector<std::array<uint16_t, 3>>& values) {
    cmsHPROFILE in = icc.isEmpty() ? cmsCreate_sRGBProfile()
                                   : cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size()));
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    std::vector<cmsCIELab> out(values.size());
    cmsHTRANSFORM t = in && lab ? cmsCreateTransform(in, TYPE_RGB_16, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC,
                                                     cmsFLAGS_NOOPTIMIZE)
                                : nullptr;
    EXPECT_TRUE(t) << "Little CMS cannot read through the profile";
    if (t)
        for (size_t i = 0; i < values.size(); ++i) cmsDoTransform(t, values[i].data(), &out[i], 1);
    if (t) cmsDeleteTransform(t);
    if (in) cmsCloseProfile(in);
    if (lab) cmsCloseProfile(lab);
    return out;
}

// CIELAB (D50) of a scene value: its RGB encoded with the sRGB curve,
// taken to XYZ by the inverse of xyzToScene, adapted from D65 by Bradford.
cmsCIELab sceneLab(const std::array<double, 3>& encoded, const std::array<double, 9>& xyzToScene) {
    const double* m = xyzToScene.data();
    const double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                       m[2] * (m[3] * m[7] - m[4] * m[6]);
    const double inv[9] = {(m[4] * m[8] - m[5] * m[7]) / det, (m[2] * m[7] - m[1] * m[8]) / det,
                           (m[1] * m[5] - m[2] * m[4]) / det, (m[5] * m[6] - m[3] * m[8]) / det,
                           (m[0] * m[8] - m[2] * m[6]) / det, (m[2] * m[3] - m[0] * m[5]) / det,
                           (m[3] * m[7] - m[4] * m[6]) / det, (m[1] * m[6] - m[0] * m[7]) / det,
                           (m[0] * m[4] - m[1] * m[3]) / det};
    double lin[3];
    for (int k = 0; k < 3; ++k) lin[k] = SrgbToLinear(encoded[size_t(k)]);
    const cmsCIEXYZ d65 = {inv[0] + inv[1] + inv[2], inv[3] + inv[4] + inv[5], inv[6] + inv[7] + inv[8]};
    const cmsCIEXYZ xyz = {inv[0] * lin[0] + inv[1] * lin[1] + inv[2] * lin[2],
                           inv[3] * lin[0] + inv[4] * lin[1] + inv[5] * lin[2],
                           inv[6] * lin[0] + inv[7] * lin[1] + inv[8] * lin[2]};
    cmsCIEXYZ d50;
    cmsAdaptToIlluminant(&d50, &d65, cmsD50_XYZ(), &xyz);
    cmsCIELab lab;
    cmsXYZ2Lab(cmsD50_XYZ(), &lab, &d50);
    return lab;
}

std::string description(const QByteArray& icc) {
    cmsHPROFILE p = cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size()));
    if (!p) return {};
    char text[256] = {};
    cmsGetProfileInfoASCII(p, cmsInfoDescription, "en", "US", text, sizeof(text));
    cmsCloseProfile(p);
    return text;
}

class ColorSpaceImport : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        kfmodel::SetImportSettingsProvider(&options);
        kf::files::InstallColorConversion();
    }
    void TearDown() override {
        kfmodel::SetImportSettingsProvider(nullptr);
        kfmodel::SetColorConversion(nullptr);
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    // Loads the file with the options as they stand and saves it as a
    // 16-bit PNG as the main window does (its metadata, its picture's
    // profile). *space: the space the exposure says it is in; *pixels its
    // values.
    void loadAndSave(const QString& file, const QString& out, int* space, std::vector<uint16_t>* pixels = nullptr) {
        CExposureSeries s;
        VecSExp list{{file}};
        ASSERT_EQ(s.LoadImages(list), 1);
        const CExposure* e = s.m_pMaster;
        ASSERT_TRUE(e);
        *space = e->m_iColorSpace;
        if (pixels) *pixels = e->m_vImage;
        kf::files::SImageWriteOptions o;
        o.masterPath = file;
        o.colorProfile = kf::files::PictureProfile(e);
        ASSERT_TRUE(kf::files::SaveImageFile(out, e->m_vImage.data(), e->m_iWidth, e->m_iHeight, o));
    }

    QTemporaryDir dir;
    SSpaceSettings options;
};

struct SDeltas {
    double mean = 0, max = 0;
};

// Rows for a development, into `samples`, top row first without gaps.
kfdec::RawRows topDownInto(std::vector<uint16_t>* samples) {
    return [samples](int width, int height, std::ptrdiff_t* step) {
        samples->assign(size_t(width) * size_t(height) * 3, 0);
        *step = std::ptrdiff_t(width) * 6;
        return reinterpret_cast<uint8_t*>(samples->data());
    };
}

SDeltas deltas(const std::vector<cmsCIELab>& a, const std::vector<cmsCIELab>& b) {
    SDeltas d;
    for (size_t i = 0; i < a.size(); ++i) {
        const double e = cmsCIE2000DeltaE(&a[i], &b[i], 1, 1, 1);
        d.mean += e / double(a.size());
        d.max = std::max(d.max, e);
    }
    return d;
}

// Developed into each space, saved and read back through the saved file's
// profile, the colour checker shows what the sRGB development shows: the
// spaces LibRaw develops into itself and two it lacks (converted from its
// ProPhoto RGB development), a wider and a narrower one.
TEST_F(ColorSpaceImport, EachSpaceShowsTheColoursOfTheSrgbDevelopment) {
    SDngSpec spec;
    spec.scene = checkerScene;
    const QString raw = path(QStringLiteral("checker.dng"));
    ASSERT_TRUE(WriteDng(raw, spec));
    auto patchValues = [](const SSaved& saved) {
        std::vector<std::array<uint16_t, 3>> v;
        for (size_t i = 0; i < kChecker.size(); ++i) v.push_back(saved.mean(patchX(i), patchY(i)));
        return v;
    };
    int space = 0;
    loadAndSave(raw, path(QStringLiteral("srgb.png")), &space);
    EXPECT_EQ(space, 0);
    const SSaved srgb(path(QStringLiteral("srgb.png")));
    ASSERT_EQ(srgb.width, 640);
    EXPECT_TRUE(srgb.icc.isEmpty());
    const std::vector<cmsCIELab> reference = labThrough(QByteArray(), patchValues(srgb));

    const struct {
        int index;
        const char* name;
    } cases[] = {{1, "Adobe RGB (1998)"}, {2, "ProPhoto RGB"}, {5, "Wide Gamut RGB"}, {13, "ECI RGB"}, {3, "Apple RGB"}};
    options.checked = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        options.index = c.index;
        const QString out = path(QStringLiteral("space%1.png").arg(c.index));
        loadAndSave(raw, out, &space);
        EXPECT_EQ(space, c.index);
        const SSaved saved(out);
        ASSERT_EQ(saved.width, 640);
        ASSERT_FALSE(saved.icc.isEmpty()) << "the file carries no profile";
        EXPECT_EQ(description(saved.icc), c.name);
        const std::vector<cmsCIELab> lab = labThrough(saved.icc, patchValues(saved));
        const SDeltas d = deltas(lab, reference);
        std::printf("[ colour ] %-18s against the sRGB development: mean dE2000 %.3f, largest %.3f\n", c.name, d.mean,
                    d.max);
        EXPECT_LT(d.mean, 0.5);
        EXPECT_LT(d.max, 1.5);
        // And not by chance: the values themselves are not sRGB's.
        EXPECT_NE(patchValues(saved)[6], patchValues(srgb)[6]);
    }
}

// sRGB is the development as it always was: the group unchecked, or
// checked with sRGB, gives LibRaw's sRGB development unchanged, and the
// saved file has no profile.
TEST_F(ColorSpaceImport, SrgbDevelopsAsItAlwaysHas) {
    SDngSpec spec;
    spec.scene = checkerScene;
    const QString raw = path(QStringLiteral("checker.dng"));
    ASSERT_TRUE(WriteDng(raw, spec));
    // LibRaw's development of the file with the decoder's default options.
    QFile file(raw);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    kfdec::SDevelopedRaw plain;
    std::vector<uint16_t> developed;
    ASSERT_TRUE(kfdec::DevelopRaw(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()),
                                  kfdec::SRawOptions(), topDownInto(&developed), &plain));
    for (const bool checked : {false, true}) {
        SCOPED_TRACE(checked ? "checked, sRGB" : "unchecked");
        options.checked = checked;
        options.index = checked ? 0 : 1;
        std::vector<uint16_t> loaded;
        int space = -1;
        const QString out = path(QStringLiteral("srgb%1.png").arg(int(checked)));
        loadAndSave(raw, out, &space, &loaded);
        EXPECT_EQ(space, 0);
        EXPECT_TRUE(loaded == developed);
        EXPECT_TRUE(SSaved(out).icc.isEmpty());
    }
}

// The decoder's development itself refuses what the request check refuses:
// a colour space or curve out of range never reaches LibRaw (the file is
// not even opened: no camera is read).
TEST_F(ColorSpaceImport, DevelopmentRefusesOptionsOutOfRange) {
    SDngSpec spec;
    spec.scene = checkerScene;
    const QString raw = path(QStringLiteral("checker.dng"));
    ASSERT_TRUE(WriteDng(raw, spec));
    QFile file(raw);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    kfdec::SRawOptions bad;
    bad.outputColor = 7;
    kfdec::SDevelopedRaw refused;
    std::vector<uint16_t> rows;
    EXPECT_FALSE(kfdec::DevelopRaw(data, size_t(bytes.size()), bad, topDownInto(&rows), &refused));
    EXPECT_FALSE(refused.developed);
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(refused.failure, "development options out of range");
    EXPECT_TRUE(refused.make.empty());
    kfdec::SRawOptions adobe = kfmodel::RawDevelopmentFor(1).options;
    kfdec::SDevelopedRaw developed;
    EXPECT_TRUE(kfdec::DevelopRaw(data, size_t(bytes.size()), adobe, topDownInto(&rows), &developed));
    EXPECT_EQ(developed.make, "Canon");
}

// A camera whose colours reach beyond sRGB (its scene RGB has Adobe RGB's
// primaries): a saturated green and a cyan outside sRGB come back, read
// through the saved file's profile, from the development into a wider
// space, LibRaw's own or one converted from its ProPhoto development; the
// sRGB development cannot hold them.
TEST_F(ColorSpaceImport, ColoursOutsideSrgbSurviveInTheWiderSpaces) {
    // XYZ (D65) to linear Adobe RGB.
    const std::array<double, 9> xyzToAdobe = {2.0413690, -0.5649464, -0.3446944, -0.9692660, 1.8760108,
                                              0.0415560, 0.0134474,  -0.1183897, 1.0154096};
    const std::array<std::array<double, 3>, 3> patches = {{{0.25, 0.85, 0.30}, {0.20, 0.75, 0.70}, {0.5, 0.5, 0.5}}};
    SDngSpec spec;
    spec.xyzToScene = xyzToAdobe;
    spec.scene = [&](int x, int y) -> std::array<double, 3> {
        for (size_t i = 0; i < patches.size(); ++i)
            if (x >= patchX(i) && x < patchX(i) + 80 && y >= 40 && y < 120) return patches[i];
        return {0.35, 0.35, 0.35};
    };
    const QString raw = path(QStringLiteral("wide.dng"));
    ASSERT_TRUE(WriteDng(raw, spec));
    std::vector<cmsCIELab> truth;
    for (const auto& p : patches) truth.push_back(sceneLab(p, xyzToAdobe));

    const struct {
        int index;
        bool holds;
    } cases[] = {{0, false}, {1, true}, {2, true}, {13, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        options.checked = c.index != 0;
        options.index = c.index;
        const QString out = path(QStringLiteral("wide%1.png").arg(c.index));
        int space = -1;
        loadAndSave(raw, out, &space);
        const SSaved saved(out);
        ASSERT_EQ(saved.width, 640);
        std::vector<std::array<uint16_t, 3>> values;
        for (size_t i = 0; i < patches.size(); ++i) values.push_back(saved.mean(patchX(i), 40));
        const std::vector<cmsCIELab> lab = labThrough(saved.icc, values);
        std::vector<double> e;
        for (size_t i = 0; i < patches.size(); ++i) e.push_back(cmsCIE2000DeltaE(&lab[i], &truth[i], 1, 1, 1));
        std::printf("[ colour ] space %2d against the scene: green %.2f, cyan %.2f, grey %.2f (dE2000)\n", c.index,
                    e[0], e[1], e[2]);
        EXPECT_LT(e[2], 1.0);  // the grey fits everywhere
        for (size_t i = 0; i < 2; ++i) {
            if (c.holds) {
                EXPECT_LT(e[i], 1.5) << "patch " << i;
            } else {
                EXPECT_GT(e[i], 4.0) << "patch " << i;
            }
        }
    }
}

// Photos other than camera RAW files are converted from their file's own
// colour: sRGB without a profile, else the profile's; saved, they carry the
// target's profile and show the colours the source shows. With sRGB chosen
// a photo stays as it is, and its saves carry its file's profile.
TEST_F(ColorSpaceImport, APhotoIsConvertedFromItsFilesOwnProfile) {
    const int W = 640, H = 520;
    std::vector<uint16_t> picture(size_t(W) * H * 3);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const std::array<double, 3> c = checkerScene(x, y);
            for (int k = 0; k < 3; ++k) picture[(size_t(y) * W + size_t(x)) * 3 + size_t(k)] = uint16_t(std::lround(c[size_t(k)] * 65535));
        }
    // The same values twice: untagged (sRGB), and tagged as Adobe RGB.
    const QByteArray adobe = kf::files::ColorSpaceProfile(1);
    const QString plain = path(QStringLiteral("plain.png")), tagged = path(QStringLiteral("tagged.png"));
    ASSERT_TRUE(kf::files::SaveImageFile(plain, picture.data(), W, H, kf::files::SImageWriteOptions()));
    kf::files::SImageWriteOptions withProfile;
    withProfile.colorProfile = adobe;
    ASSERT_TRUE(kf::files::SaveImageFile(tagged, picture.data(), W, H, withProfile));
    ASSERT_EQ(SSaved(tagged).icc, adobe);

    auto values = [](const SSaved& s) {
        std::vector<std::array<uint16_t, 3>> v;
        for (size_t i = 0; i < kChecker.size(); ++i) v.push_back(s.mean(patchX(i), patchY(i)));
        return v;
    };
    const struct {
        QString source;
        QByteArray sourceProfile;
        int index;
        int space;
        QByteArray savedProfile;
    } cases[] = {
        {plain, QByteArray(), 1, 1, adobe},
        {tagged, adobe, 2, 2, kf::files::ColorSpaceProfile(2)},
        {tagged, adobe, 0, -1, adobe},
    };
    options.checked = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source.toStdString() << " into " << c.index);
        options.index = c.index;
        const QString out = path(QStringLiteral("converted%1.png").arg(c.index));
        int space = 0;
        loadAndSave(c.source, out, &space);
        EXPECT_EQ(space, c.space);
        const SSaved saved(out);
        EXPECT_EQ(saved.icc, c.savedProfile);
        const SDeltas d = deltas(labThrough(saved.icc, values(saved)), labThrough(c.sourceProfile, values(SSaved(c.source))));
        std::printf("[ colour ] photo into space %d against its source: mean dE2000 %.3f, largest %.3f\n", c.index,
                    d.mean, d.max);
        EXPECT_LT(d.mean, 0.3);
        EXPECT_LT(d.max, 1.0);
    }
}

// Every space's profile opens, is a version 2 RGB display profile naming
// its space, holds the space's primaries and white, and is the same bytes
// each time; sRGB and indices outside the list have none.
TEST(ColorSpaceProfiles, EachNamesItsSpaceAndHoldsItsPrimaries) {
    for (int i = 1; i < kfmodel::kColorSpaceCount; ++i) {
        const kfmodel::SColorSpace& s = *kfmodel::ColorSpaceFacts(i);
        SCOPED_TRACE(s.name);
        const QByteArray icc = kf::files::ColorSpaceProfile(i);
        ASSERT_GT(icc.size(), 128);
        EXPECT_EQ(icc, kf::files::ColorSpaceProfile(i));
        EXPECT_EQ(description(icc), s.name);
        cmsHPROFILE p = cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size()));
        ASSERT_TRUE(p);
        EXPECT_EQ(cmsGetColorSpace(p), cmsSigRgbData);
        EXPECT_EQ(cmsGetDeviceClass(p), cmsSigDisplayClass);
        EXPECT_LT(cmsGetProfileVersion(p), 3.0);
        cmsCloseProfile(p);
        const std::optional<kf::files::SPrimaries> got = kf::files::PrimariesOfProfile(icc);
        ASSERT_TRUE(got);
        for (auto [a, b] : {std::pair{got->rx, s.rx}, {got->ry, s.ry}, {got->gx, s.gx}, {got->gy, s.gy},
                            {got->bx, s.bx}, {got->by, s.by}, {got->wx, s.wx}, {got->wy, s.wy}})
            EXPECT_NEAR(a, b, 0.001);
        // Neutral values stay neutral: the top of the range is the white.
        const std::vector<cmsCIELab> white = labThrough(icc, {{65535, 65535, 65535}, {30000, 30000, 30000}});
        for (const cmsCIELab& w : white) {
            EXPECT_NEAR(w.a, 0.0, 0.05);
            EXPECT_NEAR(w.b, 0.0, 0.05);
        }
        EXPECT_NEAR(white[0].L, 100.0, 0.05);
    }
    for (int none : {-1, 0, kfmodel::kColorSpaceCount}) EXPECT_TRUE(kf::files::ColorSpaceProfile(none).isEmpty());
}

}  // namespace color_space_import_test
