// Stacking frames into a master frame: the list step, the slider mapping,
// the proposed name, the timing lines and real stacks of generated 16-bit
// TIFF frames.
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <QFile>
#include <QTemporaryDir>
#include <QPoint>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "core/image_ops.h"
#include "core/mp_settings.h"
#include "core/statistics.h"
#include "files/stacking/frame_stack.h"

using namespace kf::files;

namespace {

// A w x h 16-bit RGB TIFF whose pixel (x, y) is f(x, y) in every channel.
QString writeFrame(const QString& path, int w, int h, const std::function<uint16_t(int, int)>& f) {
    FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGB16, w, h);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bmp, h - 1 - y));
        for (int x = 0; x < w; ++x) row[x].red = row[x].green = row[x].blue = f(x, y);
    }
    const bool ok = FreeImage_Save(FIF_TIFF, bmp, QFile::encodeName(path).constData(), TIFF_NONE);
    FreeImage_Unload(bmp);
    return ok ? path : QString();
}

}  // namespace

TEST(FrameStack, ListIsSortedAndCutAt30000) {
    QStringList files;
    for (int i = 40000; i-- > 0;) files << QStringLiteral("/f/%1.tif").arg(i, 5, 10, QLatin1Char('0'));
    const QStringList used = PrepareStackList(files);
    ASSERT_EQ(used.size(), 30000);
    EXPECT_EQ(used.first(), QStringLiteral("/f/00000.tif"));
    EXPECT_EQ(used.last(), QStringLiteral("/f/29999.tif"));
    // Case-sensitive order: capitals first.
    EXPECT_EQ(PrepareStackList({"b.tif", "a.tif", "B.tif"}), (QStringList{"B.tif", "a.tif", "b.tif"}));
}

TEST(FrameStack, SlidersNameAndTimingLines) {
    EXPECT_FLOAT_EQ(MapAlignSlider(0.0f), 0.2f);
    EXPECT_FLOAT_EQ(MapAlignSlider(0.25f), 0.35f);
    EXPECT_FLOAT_EQ(MapAlignSlider(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(MapAlignSlider(0.9f), 0.9f);

    EXPECT_EQ(StackedImageName("/data/night/IMG_0001.tif", 3, "Masterdark"), QStringLiteral("IMG_0001_plus_2_Masterdark"));
    EXPECT_EQ(StackedImageName("C:\\x\\dark.v1.tiff", 1, "Masterflat"), QStringLiteral("dark.v1_plus_0_Masterflat"));
    EXPECT_EQ(StackedImageName("/folder.d/frame", 2, "Masterlight"), QStringLiteral("frame_plus_1_Masterlight"));

    SStackTimes t;
    t.load = 1.5;
    t.total = 2.25;
    const QStringList lines = StackTimingSummary(t).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines.at(0), QString(37, QLatin1Char('-')));
    EXPECT_EQ(lines.at(1), QStringLiteral("     1.500 sec - Load Images"));
    EXPECT_EQ(lines.at(4), QStringLiteral("     0.000 sec - Darkframe Calibration"));
    EXPECT_EQ(lines.at(5), QStringLiteral("     0.000 sec - Flatframe Calibration"));
    EXPECT_EQ(lines.at(6), QStringLiteral("     0.000 sec - 180\u00B0 Rotation"));
    EXPECT_EQ(lines.at(8), QStringLiteral("     0.000 sec - Sigma-Clipping"));
    EXPECT_EQ(lines.at(9), QStringLiteral("     0.000 sec - Temp-File handling"));
    EXPECT_EQ(lines.at(11), QString(37, QLatin1Char('-')));
    EXPECT_EQ(lines.at(12), QStringLiteral("     2.250 sec - Full Stacking Time"));
    // Even with every step timed, the steps the stacking does not make stay 0.
    t.luminance = t.rotation = t.alignment = t.memory = t.convert = 3.0;
    const QString s = StackTimingSummary(t);
    for (const char* zero : {"Darkframe Calibration", "Flatframe Calibration", "Sigma-Clipping", "Temp-File handling"})
        EXPECT_TRUE(s.contains(QStringLiteral("     0.000 sec - ") + QLatin1String(zero))) << zero;
}

TEST(FrameStack, DarkFramesGiveTheirIntegerMeanAndFramesOfAnotherSizeAreLeftOut) {
    QTemporaryDir dir;
    QStringList files;
    files << writeFrame(dir.filePath("d1.tif"), 40, 30, [](int x, int y) { return uint16_t(1000 + x + y); });
    files << writeFrame(dir.filePath("d2.tif"), 40, 30, [](int x, int) { return uint16_t(2000 + 3 * x); });
    files << writeFrame(dir.filePath("d2b.tif"), 30, 40, [](int, int) { return uint16_t(60000); });
    files << writeFrame(dir.filePath("d3.tif"), 40, 30, [](int, int y) { return uint16_t(500 + y); });
    files << dir.filePath("missing.tif");
    SStackSettings settings;
    settings.type = eDarkFrames;
    settings.batch = 2;  // the odd frame falls into a batch of its own
    QStringList errors;
    int progressCalls = 0;
    SStackHooks hooks;
    hooks.error = [&](const QString& e) { errors << e; };
    hooks.progress = [&](int, int) { ++progressCalls; };
    const SStackResult r = StackFrames(PrepareStackList(files), settings, hooks);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_GT(progressCalls, 0);
    EXPECT_EQ(r.used, 3);
    EXPECT_EQ(r.masterPath, dir.filePath("d1.tif"));
    ASSERT_EQ(r.width, 40);
    ASSERT_EQ(r.height, 30);
    ASSERT_EQ(r.image.size(), size_t(40 * 30 * 3));
    for (int y = 0; y < 30; y += 7)
        for (int x = 0; x < 40; x += 9) {
            const int expected = ((1000 + x + y) + (2000 + 3 * x) + (500 + y)) / 3;
            EXPECT_EQ(r.image[(size_t(y) * 40 + x) * 3 + 1], expected) << x << "," << y;
        }
    EXPECT_EQ(StackedImageName(r.masterPath, r.used, "Masterdark"), QStringLiteral("d1_plus_2_Masterdark"));
}

TEST(FrameStack, NothingDecodedGivesNoResult) {
    QTemporaryDir dir;
    const SStackResult r = StackFrames({dir.filePath("none.tif")}, SStackSettings(), SStackHooks());
    EXPECT_EQ(r.used, 0);
    EXPECT_TRUE(r.image.empty());
}

TEST(FrameStack, ATwiceAsBrightFlatFrameIsMatchedToTheFirst) {
    const int w = 64, h = 48;
    std::vector<uint16_t> frame(size_t(w) * h * 3), scratch(frame.size());
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = uint16_t(8000 + (i % 997) * 8);
    std::vector<uint16_t> bright(frame);
    for (uint16_t& v : bright) v = uint16_t(std::min(65535, v * 2));
    const float reference = MP_MT_GetAverageLuminance(float(w), float(h), frame.data());
    const float before = MP_MT_GetAverageLuminance(float(w), float(h), bright.data());
    ASSERT_GT(before - reference, 0.05f);
    QString log;
    const float e = MatchFrameBrightness(bright.data(), scratch.data(), w, h, reference, &log);
    const float after = MP_MT_GetAverageLuminance(float(w), float(h), bright.data());
    EXPECT_LT(e, 0.5f);
    EXPECT_TRUE(log.endsWith(QStringLiteral("(changed)")));
    // Within 0.001 of the reference, or the search ran its 10 rounds.
    const int measured = int(log.split(QLatin1Char(' '), Qt::SkipEmptyParts).size()) - 3;
    EXPECT_TRUE(std::fabs(after - reference) < 0.001f || measured >= 10) << log.toStdString();
    EXPECT_LT(std::fabs(after - reference), 0.01f) << log.toStdString();
}

TEST(FrameStack, FlatFramesAreBroughtToTheFirstFramesBrightness) {
    QTemporaryDir dir;
    QStringList files;
    files << writeFrame(dir.filePath("f1.tif"), 48, 32, [](int x, int y) { return uint16_t(10000 + 100 * x + 50 * y); });
    files << writeFrame(dir.filePath("f2.tif"), 48, 32, [](int x, int y) { return uint16_t(20000 + 200 * x + 100 * y); });
    SStackSettings settings;
    settings.type = eFlatFrames;
    settings.batch = 4;
    const SStackResult r = StackFrames(files, settings, SStackHooks());
    ASSERT_EQ(r.used, 2);
    std::vector<uint16_t> first(size_t(48) * 32 * 3);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x)
            for (int c = 0; c < 3; ++c) first[(size_t(y) * 48 + x) * 3 + c] = uint16_t(10000 + 100 * x + 50 * y);
    const float reference = MP_UI_GetAverageLuminanceFull(48.0f, 32.0f, first.data());
    const float mean = MP_UI_GetAverageLuminanceFull(48.0f, 32.0f, r.image.data());
    // The mean of the reference and the matched frame keeps the reference's
    // brightness (the unmatched mean would be half as bright again).
    EXPECT_NEAR(mean, reference, 0.01f);
}

// ---- light frames ----

namespace {

// A w x h scene of soft blobs on a dim ground, with one bright blob near the
// top-left corner, so its highlights tell up from down and its level map has
// enough structure to align on. Pixel (x, y) of the scene moved by (dx, dy)
// is the scene's pixel (x - dx, y - dy), edges repeated.
struct LightScene {
    int w = 320, h = 240;
    std::vector<float> value;  // w x h
    LightScene() {
        value.assign(size_t(w) * h, 6000.0f);
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return float(seed >> 8) / float(1u << 24);
        };
        auto blob = [&](float cx, float cy, float sigma, float amplitude) {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const float d2 = (float(x) - cx) * (float(x) - cx) + (float(y) - cy) * (float(y) - cy);
                    value[size_t(y) * w + x] += amplitude * std::exp(-d2 / (2.0f * sigma * sigma));
                }
        };
        for (int i = 0; i < 40; ++i) blob(next() * float(w), next() * float(h), 6.0f + next() * 10.0f, 6000.0f + next() * 14000.0f);
        blob(50.0f, 40.0f, 14.0f, 40000.0f);
    }
    uint16_t at(int x, int y) const {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return uint16_t(std::min(65535.0f, value[size_t(y) * w + x]));
    }
    QString write(const QString& path, const std::function<uint16_t(int, int)>& f) const {
        FIBITMAP* bmp = FreeImage_AllocateT(FIT_RGB16, w, h);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(bmp, h - 1 - y));
            for (int x = 0; x < w; ++x) {
                const uint16_t v = f(x, y);
                row[x].red = v;
                row[x].green = uint16_t(v * 0.9f);
                row[x].blue = uint16_t(v * 0.8f);
            }
        }
        const bool ok = FreeImage_Save(FIF_TIFF, bmp, QFile::encodeName(path).constData(), TIFF_NONE);
        FreeImage_Unload(bmp);
        return ok ? path : QString();
    }
    // Mean absolute difference of the red channel of a stacked image from
    // the scene, away from a border (where a shift repeats edge pixels).
    double difference(const std::vector<uint16_t>& image, int border) const {
        double sum = 0;
        int n = 0;
        for (int y = border; y < h - border; ++y)
            for (int x = border; x < w - border; ++x, ++n)
                sum += std::abs(int(image[(size_t(y) * w + x) * 3]) - int(at(x, y)));
        return n ? sum / n : 1e9;
    }
};

SStackResult stackLight(const QStringList& files, QString* log) {
    SStackSettings settings;
    settings.type = eLightFrames;
    settings.batch = 2;  // the reference and the turned frame in one batch, the shifted one in the next
    // The stack sets the first frame's luminance weights; later tests get
    // the ones of before back.
    float wr = 0, wg = 0, wb = 0;
    MP_UI_GetLuminanceWeights(&wr, &wg, &wb);
    int weightsSet = 0;
    SStackHooks hooks;
    hooks.setLuminanceWeights = [&weightsSet](float, float, float) { ++weightsSet; };
    testing::internal::CaptureStdout();
    SStackResult r = StackFrames(files, settings, hooks);
    *log = QString::fromStdString(testing::internal::GetCapturedStdout());
    MP_UI_SetLuminanceWeights(wr, wg, wb);
    EXPECT_EQ(weightsSet, 1);
    return r;
}

}  // namespace

TEST(FrameStack, LightFramesUpsideDownAreTurnedAndShiftedOnesAlignedBack) {
    QTemporaryDir dir;
    const LightScene s;
    const int w = s.w, h = s.h;
    const QString reference = s.write(dir.filePath("l1.tif"), [&](int x, int y) { return s.at(x, y); });
    const QString turned = s.write(dir.filePath("l2.tif"), [&](int x, int y) { return s.at(w - 1 - x, h - 1 - y); });
    const QString shifted = s.write(dir.filePath("l3.tif"), [&](int x, int y) { return s.at(x - 7, y + 4); });

    // Unaligned, the shifted frame would spoil the mean by this much.
    std::vector<uint16_t> plain(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) plain[(size_t(y) * w + x) * 3] = uint16_t((int(s.at(x, y)) + s.at(x - 7, y + 4)) / 2);
    const double unaligned = s.difference(plain, 16);
    ASSERT_GT(unaligned, 300.0);

    QString log;
    const SStackResult r = stackLight({reference, turned, shifted}, &log);
    ASSERT_EQ(r.used, 3);
    ASSERT_EQ(r.width, w);
    ASSERT_EQ(r.height, h);
    // The turned frame is recognised and turned back; the others are not.
    EXPECT_TRUE(log.contains(QRegularExpression(QStringLiteral("l2\\.tif: 180 Congruence: [0-9.]+ - [0-9.]+ - flipped -> "))))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QRegularExpression(QStringLiteral("l3\\.tif: 180 Congruence: [0-9.]+ - [0-9.]+ - not flipped"))))
        << log.toStdString();
    // All three lie on the reference: the mean is the scene again (a stack
    // misaligned by one pixel differs by about a tenth of the unaligned one).
    const double stacked = s.difference(r.image, 16);
    EXPECT_LT(stacked, unaligned * 0.05) << stacked << " vs " << unaligned << "\n" << log.toStdString();
    for (const QPoint p : {QPoint(50, 40), QPoint(160, 120), QPoint(300, 200)})
        EXPECT_NEAR(r.image[(size_t(p.y()) * w + p.x()) * 3], s.at(p.x(), p.y()), 600) << p.x() << "," << p.y();
}

TEST(FrameStack, ShiftedLightFrameAloneIsAlignedWithinOnePixel) {
    QTemporaryDir dir;
    const LightScene s;
    const int w = s.w, h = s.h;
    const QString reference = s.write(dir.filePath("a.tif"), [&](int x, int y) { return s.at(x, y); });
    const QString shifted = s.write(dir.filePath("b.tif"), [&](int x, int y) { return s.at(x - 7, y + 4); });
    QString log;
    const SStackResult r = stackLight({reference, shifted}, &log);
    ASSERT_EQ(r.used, 2);
    // The best whole-pixel offset of the stacked image against the scene is
    // 0: the shifted frame came back to where the reference is.
    double best = 1e18;
    QPoint at;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            double sum = 0;
            for (int y = 20; y < h - 20; ++y)
                for (int x = 20; x < w - 20; ++x)
                    sum += std::abs(int(r.image[(size_t(y) * w + x) * 3]) - int(s.at(x + dx, y + dy)));
            if (sum < best) {
                best = sum;
                at = QPoint(dx, dy);
            }
        }
    EXPECT_EQ(at, QPoint(0, 0)) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral(" - not flipped"))) << log.toStdString();
}
