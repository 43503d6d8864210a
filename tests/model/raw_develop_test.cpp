// Camera RAW files made by the tests themselves (DNG written with libtiff):
// the development gives the scene back, the header tells the upright size,
// and the load says what it did.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <limits>

#include "dng_fixtures.h"
#include "model/camera_table.h"
#include "model/exposure_series.h"
#include "model/image_header.h"
#include "model/image_loader.h"
#include "model/metadata.h"
#include "model/model_services.h"
#include "model/photo_reader.h"

using namespace kfdngtest;

namespace raw_develop_test {

// Patches of a photograph-like scene in sRGB, each 80 x 80 stored pixels:
// greys (dark, middle, light) and colours (skin, sky, foliage), on a grey.
struct SPatch {
    int x, y;
    std::array<double, 3> srgb;
};
const SPatch kPatches[] = {
    {40, 40, {40 / 255.0, 40 / 255.0, 40 / 255.0}},    {160, 40, {128 / 255.0, 128 / 255.0, 128 / 255.0}},
    {280, 40, {200 / 255.0, 200 / 255.0, 200 / 255.0}}, {40, 200, {190 / 255.0, 140 / 255.0, 110 / 255.0}},
    {160, 200, {90 / 255.0, 130 / 255.0, 190 / 255.0}}, {280, 200, {70 / 255.0, 120 / 255.0, 50 / 255.0}},
};

std::array<double, 3> scene(int x, int y) {
    for (const SPatch& p : kPatches)
        if (x >= p.x && x < p.x + 80 && y >= p.y && y < p.y + 80) return p.srgb;
    return {0.35, 0.35, 0.35};
}

class RawDevelopTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Mean of a patch's inner 40 x 40 pixels (upright picture), 8-bit scale.
    static std::array<double, 3> mean(const CExposure* e, int x0, int y0) {
        std::array<double, 3> m{0, 0, 0};
        const uint16_t* img = e->m_vImage.data();
        for (int y = y0 + 20; y < y0 + 60; ++y)
            for (int x = x0 + 20; x < x0 + 60; ++x)
                for (int k = 0; k < 3; ++k) m[size_t(k)] += img[(size_t(y) * size_t(e->m_iWidth) + size_t(x)) * 3 + size_t(k)];
        for (double& v : m) v = v / 1600.0 / 257.0;
        return m;
    }
};

// With the default settings a developed RAW file is the scene as an sRGB
// photograph of it: nothing darkens the mid-tones, nothing tints it. Within
// one level of 255 on flat patches of a mosaic and of a linear DNG.
TEST_F(RawDevelopTest, DefaultDevelopmentGivesTheSceneBack) {
    for (const bool mosaic : {true, false}) {
        SCOPED_TRACE(mosaic ? "mosaic" : "linear");
        SDngSpec spec;
        spec.mosaic = mosaic;
        spec.scene = scene;
        const QString file = path(mosaic ? "mosaic.dng" : "linear.dng");
        ASSERT_TRUE(WriteDng(file, spec));
        CExposureSeries s;
        VecSExp list{{file}};
        ASSERT_EQ(s.LoadImages(list), 1);
        const CExposure* e = s.m_pMaster;
        ASSERT_EQ(e->m_iWidth, 640);
        ASSERT_EQ(e->m_iHeight, 520);
        for (const SPatch& p : kPatches) {
            const std::array<double, 3> got = mean(e, p.x, p.y);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[size_t(k)], p.srgb[size_t(k)] * 255.0, 1.0) << p.x << "," << p.y << " channel " << k;
        }
    }
}

// The camera, ISO and capture time come from the RAW file itself; the
// camera is recognised in the camera table and names the label under which
// the RAW adjust window keeps its profile.
TEST_F(RawDevelopTest, CameraIsoAndTimeReadAndRecognised) {
    SDngSpec spec;
    spec.scene = scene;
    const QString file = path("camera.dng");
    ASSERT_TRUE(WriteDng(file, spec));
    CExposureSeries s;
    VecSExp list{{file}};
    ASSERT_EQ(s.LoadImages(list), 1);
    const CExposure* e = s.m_pMaster;
    EXPECT_EQ(e->GetCameraMake(), "Canon");
    EXPECT_EQ(e->GetCameraModel(), "Canon EOS 5D Mark III");
    EXPECT_EQ(e->m_iIso, 400);
    EXPECT_EQ(e->m_iCaptureTime, kfmeta::ParseCaptureTime("2026:05:17 10:11:12"));
    EXPECT_GT(e->m_iCaptureTime, 0);
    EXPECT_TRUE(kfcamera::Recognise(e->GetCameraMake(), e->GetCameraModel()).known());
    EXPECT_EQ(s.GetCameraLabel(1), "Canon EOS 5D Mark III - ISO 400");
}

// An orientation-6 file (turned a quarter clockwise): the header gives the
// upright size the load gives, and the stored top-left corner ends at the
// top right.
TEST_F(RawDevelopTest, OrientationTurnsPictureAndHeaderSize) {
    SDngSpec spec;
    spec.width = 760;
    spec.height = 560;
    spec.orientation = 6;
    spec.scene = [](int x, int y) -> std::array<double, 3> {
        if (x < 80 && y < 80) return {0.8, 0.1, 0.1};  // red corner, stored top-left
        return {0.3, 0.3, 0.3};
    };
    const QString file = path("turned.dng");
    ASSERT_TRUE(WriteDng(file, spec));
    kfload::SHeaderInfo header;
    ASSERT_EQ(kfload::InspectImageFile(file, &header), kfload::EHeader::Ok);
    EXPECT_EQ(header.type, FIF_RAW);
    EXPECT_EQ(header.width, 560);
    EXPECT_EQ(header.height, 760);
    CExposureSeries s;
    VecSExp list{{file}};
    ASSERT_EQ(s.LoadImages(list), 1);
    const CExposure* e = s.m_pMaster;
    ASSERT_EQ(e->m_iWidth, 560);
    ASSERT_EQ(e->m_iHeight, 760);
    const std::array<double, 3> topRight = mean(e, 560 - 80, 0);
    const std::array<double, 3> topLeft = mean(e, 0, 0);
    EXPECT_GT(topRight[0], 200.0);
    EXPECT_LT(topRight[1], 100.0);
    EXPECT_NEAR(topLeft[0], topLeft[1], 2.0);
}

// The import's colour space, as the options dialog gives it.
struct SSpaceOption : kfmodel::IImportSettingsProvider {
    int index = 0;
    kfmodel::SImportSettings settings() const override {
        kfmodel::SImportSettings s;
        s.colorSpace = index > 0;
        s.colorSpaceIndex = index;
        return s;
    }
};

// Loading a RAW file writes one line: decoder, the colour space it was
// developed into, camera as the camera table recognises it, size and time.
TEST_F(RawDevelopTest, LoadWritesOneLine) {
    SDngSpec spec;
    spec.scene = scene;
    const QString known = path("known.dng");
    ASSERT_TRUE(WriteDng(known, spec));
    spec.make = "Sigma";
    spec.model = "SIGMA fp";
    const QString other = path("other.dng");
    ASSERT_TRUE(WriteDng(other, spec));
    struct Case {
        QString file;
        int target;
        const char* space;
        const char* camera;
    } cases[] = {{known, 0, "sRGB", "Canon EOS 5D Mark III (in the camera table)"},
                 {other, 0, "sRGB", "Sigma fp (not in the camera table)"},
                 {known, 5, "Wide Gamut RGB", "Canon EOS 5D Mark III (in the camera table)"}};
    SSpaceOption option;
    kfmodel::SetImportSettingsProvider(&option);
    for (const Case& c : cases) {
        option.index = c.target;
        testing::internal::CaptureStdout();
        CExposureSeries s;
        VecSExp list{{c.file}};
        const int loaded = s.LoadImages(list);
        const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
        ASSERT_EQ(loaded, 1);
        const QStringList lines = out.split('\n').filter("RAW development: ");
        ASSERT_EQ(lines.size(), 1) << out.toStdString();
        const QString line = lines.first();
        EXPECT_TRUE(line.startsWith("RAW development: " + QFileInfo(c.file).fileName() + ": LibRaw ")) << line.toStdString();
        const QString middle = QString(", camera white balance, ") + c.space + "; " + c.camera + "; 640 x 520 pixels; ";
        EXPECT_TRUE(line.contains(middle)) << line.toStdString();
        EXPECT_TRUE(QRegularExpression(" \\d+ ms$").match(line).hasMatch()) << line.toStdString();
        EXPECT_EQ(s.m_pMaster->m_iColorSpace, c.target);
    }
    kfmodel::SetImportSettingsProvider(nullptr);
}

// The decoder develops only into the colour spaces and curves it knows: a
// request with any other is refused as malformed, and LibRaw never sees it
// (nothing was developed); the same session type with a valid development
// gives its picture.
TEST_F(RawDevelopTest, DecoderRefusesDevelopmentsOutOfRange) {
    SDngSpec spec;
    spec.scene = scene;
    const QString file = path("options.dng");
    ASSERT_TRUE(WriteDng(file, spec));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        uint32_t outputColor;
        double power, toe;
        uint32_t halfSize;
        bool develops;
    } cases[] = {
        {"Adobe RGB, gamma 2.2", kfdec::kRawAdobeRGB, 256.0 / 563.0, 0.0, 0, true},
        {"ProPhoto RGB, gamma 1.8, half size", kfdec::kRawProPhotoRGB, 256.0 / 461.0, 0.0, 1, true},
        {"raw colour (0)", 0, 1.0 / 2.4, 12.92, 0, false},
        {"XYZ (5)", 5, 1.0 / 2.4, 12.92, 0, false},
        {"code 99", 99, 1.0 / 2.4, 12.92, 0, false},
        {"code 2^32-1", 0xFFFFFFFFu, 1.0 / 2.4, 12.92, 0, false},
        {"power NaN", kfdec::kRawSRGB, nan, 12.92, 0, false},
        {"power 0", kfdec::kRawSRGB, 0.0, 12.92, 0, false},
        {"power 2", kfdec::kRawSRGB, 2.0, 12.92, 0, false},
        {"toe -1", kfdec::kRawSRGB, 1.0 / 2.4, -1.0, 0, false},
        {"toe 0.5", kfdec::kRawSRGB, 1.0 / 2.4, 0.5, 0, false},
        {"toe infinite", kfdec::kRawSRGB, 1.0 / 2.4, inf, 0, false},
        {"half size 7", kfdec::kRawSRGB, 1.0 / 2.4, 12.92, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(kfdec::RawOptionsValid({c.halfSize, c.outputColor, c.power, c.toe}), c.develops);
        kfload::CPhotoReader reader(file);
        FREE_IMAGE_FORMAT type = FIF_UNKNOWN;
        bool byContent = false, headerReader = false;
        ASSERT_EQ(reader.identify(20000, &type, &byContent, &headerReader), kfload::EDecoderAnswer::Ok);
        ASSERT_EQ(type, FIF_RAW);
        kfload::EDecoderAnswer answer = kfload::EDecoderAnswer::Ok;
        kfload::SDecoderNotes notes;
        FIBITMAP* bmp = reader.pixels(kfdec::EPurpose::Photo, 60000, 100000000, &answer, &notes,
                                      {c.halfSize, c.outputColor, c.power, c.toe});
        EXPECT_EQ(bmp != nullptr, c.develops);
        EXPECT_EQ(answer == kfload::EDecoderAnswer::Ok, c.develops);
        EXPECT_EQ(notes.raw.tried != 0, c.develops);
        if (bmp) {
            EXPECT_EQ(FreeImage_GetWidth(bmp), c.halfSize ? 320u : 640u);
            FreeImage_Unload(bmp);
        }
    }
}

// A file that is no RAW picture after all: nothing developed, one line
// saying so, no picture.
TEST_F(RawDevelopTest, UnreadableRawIsRefused) {
    SDngSpec spec;
    spec.scene = scene;
    const QString file = path("cut.dng");
    ASSERT_TRUE(WriteDng(file, spec));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(4096));  // the strip is cut off
    f.close();
    CExposureSeries s;
    VecSExp list{{file}};
    EXPECT_EQ(s.LoadImages(list), 0);
    EXPECT_EQ(s.m_pMaster, nullptr);
}

}  // namespace raw_develop_test
