// Every source kind's metadata, colour profile and resolution in every
// output format, read back by exiftool (neither the image library nor the
// metadata library the writer uses). The sources are made here: plain
// pictures from the image library, their metadata put in by exiftool, an
// Adobe-RGB-like profile made with Little CMS. Also the writer's safety: a
// link at the target or at the old temporary name leads no write elsewhere,
// and temporary files of killed saves go at the next save.
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <lcms2.h>
#include <sys/stat.h>
#include <utime.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <vector>

#include "common/core_fixture.h"
#include "files/image_writer.h"
#include "files/metadata_readback.h"
#include "model/exposure.h"
#include "model/metadata.h"
#include "platform/safe_file.h"

using namespace kf::files;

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

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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

class MetadataTable : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    QTemporaryDir dir;
};

const QStringList kCamera = {"-EXIF:Make=Lumen", "-EXIF:Model=Lumen X7", "-EXIF:DateTimeOriginal=2024:05:06 07:08:09",
                             "-EXIF:Copyright=(c) Ada Test", "-GPSLatitude=52.5", "-GPSLatitudeRef=N",
                             "-GPSLongitude=13.25", "-GPSLongitudeRef=E"};

}  // namespace

TEST_F(MetadataTable, EverySourceKindReachesEveryOutputFormat) {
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
    }
}

TEST_F(MetadataTable, LinksAtTheTargetAndTheOldTemporaryNameLeadNowhere) {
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
        EXPECT_EQ(readBytes(victim), QByteArray("keep me"));
        EXPECT_EQ(readBytes(other), QByteArray("keep me too"));
        EXPECT_TRUE(QFileInfo(oldTemporary).isSymLink());
        QFile::remove(oldTemporary);
    }
}

TEST_F(MetadataTable, TemporaryFilesOfKilledSavesGoAtTheNextSave) {
    // What a killed save leaves: a temporary file nobody holds, an hour old.
    const QString left = path(QStringLiteral(".o.jpg.Ab3dE9.part"));
    ASSERT_TRUE(writeBytes(left, "half a picture"));
    struct utimbuf old {};
    old.actime = old.modtime = ::time(nullptr) - 3600;
    ASSERT_EQ(::utime(QFile::encodeName(left).constData(), &old), 0);
    // A save in progress elsewhere in the folder: held by its writer.
    kf::platform::CSafeFileWriter busy(path(QStringLiteral("busy.jpg")));
    ASSERT_TRUE(busy.open());
    ASSERT_TRUE(busy.write("abc", 3));
    ASSERT_EQ(::utime(QFile::encodeName(busy.temporaryPath()).constData(), &old), 0);
    // Not a temporary name, and a link with one: both stay.
    const QString plain = path(QStringLiteral("notes.part"));
    ASSERT_TRUE(writeBytes(plain, "mine"));
    ASSERT_EQ(::utime(QFile::encodeName(plain).constData(), &old), 0);
    const QString link = path(QStringLiteral(".x.jpg.Zz9yY8.part"));
    ASSERT_TRUE(QFile::link(plain, link));

    const int W = 16, H = 12;
    const std::vector<uint16_t> buf(size_t(W) * H * 3, 30000);
    ASSERT_TRUE(SaveImageFile(path(QStringLiteral("o.jpg")), buf.data(), W, H, SImageWriteOptions()));
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_TRUE(QFileInfo::exists(busy.temporaryPath()));
    EXPECT_TRUE(QFileInfo::exists(plain));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(busy.commit());
    EXPECT_EQ(readBytes(path(QStringLiteral("busy.jpg"))), QByteArray("abc"));
}

TEST_F(MetadataTable, CameraRawFieldsReachTheExposure) {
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
