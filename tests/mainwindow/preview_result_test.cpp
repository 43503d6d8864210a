// What the central preview shows is what a save writes: on a real photograph
// the preview pixmap at 100 % and the 8-bit file saved from the same stage
// agree within 2 codes per channel, in the normal and in the preview mode,
// and the histogram dock reads that same picture.

#include <QImage>
#include <cmath>

#include "common/test_images.h"
#include "image_slots_support.h"
#include "model/helpers.h"
#include "photo_support.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace preview_result_test {

namespace {

using kfimgtest::ImageWindowTest;

// The photograph enlarged `factor` times (nearest), so the loader takes it
// and the preview mode has something to scale down.
kftest::Rgb16Image enlarged(const kftest::Rgb16Image& small, int factor) {
    kftest::Rgb16Image img(small.width * factor, small.height * factor);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            for (int c = 0; c < 3; ++c) img.at(x, y, c) = small.at(x / factor, y / factor, c);
    return img;
}

// The largest difference of any channel of any pixel, and how many pixels
// differ by more than `tolerance`.
int maxChannelDifference(const QImage& a, const QImage& b, int tolerance, int* beyond) {
    int worst = 0, count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            worst = std::max(worst, d);
            if (d > tolerance) ++count;
        }
    if (beyond) *beyond = count;
    return worst;
}

// An 8-bit picture as 16-bit RGB (v * 257), optionally through a gamma.
std::vector<unsigned short> rgb48Of(const QImage& img, double gamma = 1.0) {
    std::vector<unsigned short> out(size_t(img.width()) * size_t(img.height()) * 3);
    size_t k = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            for (int v : {qRed(p), qGreen(p), qBlue(p)})
                out[k++] = (unsigned short)std::lround(std::pow(v / 255.0, gamma) * 65535.0);
        }
    return out;
}

double meanAbsoluteDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size() || x.isNull()) return 1e9;
    double sum = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) {
            const QRgb p = x.pixel(c, r), q = y.pixel(c, r);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

class PreviewShowsResult : public ImageWindowTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ImageWindowTest::SetUp();
        kfpipeline::SetKernelRunner(nullptr);  // the real operators
    }
};

}  // namespace

TEST_P(PreviewShowsResult, PreviewPixmapAndSavedFileAgree) {
    const bool previewMode = GetParam();
    kftest::Rgb16Image small = kftest::skimagePhoto("astronaut.png");
    if (small.width == 0) small = kftest::photoCrop();
    ASSERT_GT(small.width, 0);
    const kftest::Rgb16Image photo = enlarged(small, small.width < 400 ? 6 : 3);
    const QString file = kfphototest::writeTiff16(dir.filePath(QStringLiteral("astronaut.tif")), photo);
    ASSERT_FALSE(file.isEmpty());
    auto* series = new CExposureSeries();
    VecSExp list(1);
    list[0].path = file;
    kfmodel::SetPreviewMode(false);
    ASSERT_EQ(series->LoadImages(list), 1);
    delete w->Document().m_pSeries;
    w->Document().m_pSeries = series;
    CProgramSettings::Instance()->SetPreviewMode(previewMode);
    if (previewMode) {
        series->HasCalcStateChanged(true);
        series->CalculateHDR(false);
        ASSERT_LT(series->m_iPreviewWidth, series->m_iWidth) << "the preview mode works on a smaller picture";
    }

    // A real stack: the shipped natural preset's sharpening and local
    // contrast, with the dock's sharpening assistant at its defaults.
    stack = std::make_unique<CPostProcessing>();
    stack->SetFilePath(QStringLiteral("settings/keenframepp_v2_natural_01.ini"));
    stack->LoadPreset();
    ASSERT_EQ(stack->m_vOperators.size(), 2);
    w->ShowWorkflowDocks(4);
    w->updatePostProcessing(stack.get(), nullptr, false);
    ASSERT_EQ(w->Document().m_pStack, stack.get());

    const QImage shown = w->LastViewPixmap().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shown.isNull());
    int bw = 0, bh = 0;
    HDRMainWindow::Instance()->RunState().WorkBufferSize(&bw, &bh);
    ASSERT_EQ(shown.size(), QSize(bw, bh)) << "the pixmap is the picture at 100 %";

    // Saved from the same stage: in the preview mode the offer to recompute
    // at full size is declined.
    const QString saved = dir.filePath(QStringLiteral("result.tif"));
    if (previewMode) dialogs.AnswerNo();
    ASSERT_TRUE(w->saveResultImage(saved));
    bool sixteen = true;
    const QImage written = kfphototest::readBack(saved, &sixteen);
    EXPECT_FALSE(sixteen);
    ASSERT_EQ(written.size(), shown.size());
    int beyond = 0;
    const int worst = maxChannelDifference(shown, written, 2, &beyond);
    EXPECT_LE(worst, 2) << beyond << " pixels differ by more than 2 codes";
    // The picture is the photograph, not a darker, harder copy of it.
    const QImage original = kfphototest::toQImage(photo).scaled(shown.size());
    auto mean = [](const QImage& img) {
        double s = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) s += qGray(img.pixel(x, y));
        return s / (double(img.width()) * img.height());
    };
    EXPECT_NEAR(mean(shown), mean(original), 6.0);

    // The histogram dock shows the histogram of that picture: it matches the
    // saved file's far better than the one of a gamma-darkened copy (the
    // two are drawn from 16-bit and from 8-bit values, so they differ in
    // detail).
    const QPixmap histogram = w->LastHistogramPixmap();
    ASSERT_FALSE(histogram.isNull());
    const int hw = histogram.width(), hh = histogram.height();
    const std::vector<unsigned short> savedRgb = rgb48Of(written);
    const std::vector<unsigned short> darkRgb = rgb48Of(written, 2.2);
    const QImage ofSaved =
        Helper::HistogramPixmapFromRGB48(savedRgb.data(), written.width(), written.height(), hw, hh, true, true, true,
                                         true, false)
            .toImage();
    const QImage ofDark =
        Helper::HistogramPixmapFromRGB48(darkRgb.data(), written.width(), written.height(), hw, hh, true, true, true,
                                         true, false)
            .toImage();
    const double toSaved = meanAbsoluteDifference(histogram.toImage(), ofSaved);
    const double toDark = meanAbsoluteDifference(histogram.toImage(), ofDark);
    EXPECT_LT(toSaved, toDark * 0.5) << toSaved << " against " << toDark;
}

INSTANTIATE_TEST_SUITE_P(Modes, PreviewShowsResult, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("PreviewMode") : std::string("FullSize");
                         });

}  // namespace preview_result_test
