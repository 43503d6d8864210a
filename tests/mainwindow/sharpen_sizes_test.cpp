// The shipped sharpening presets change a small photograph about as much as
// a large one: PSNR against the original and the share of clipped pixels,
// per preset and per size, on the sample photographs scaled to 512 x 512
// pixels' worth, 1 MP and 3.4 MP. The neutral preset at strength 0 changes
// nothing at any size.
//
// CI runs every preset on one photograph at the two small sizes. With
// KF_SHARPEN_SIZE_TABLE set the test prints the table over the three
// photographs and 3.4 MP as well, and saves the 512 x 512 results next to
// their originals in the test-output folder; set to "full", 12 MP too.

#include <QDir>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/test_images.h"
#include "image_slots_support.h"
#include "pipeline/run_lock.h"
#include "postprocessing/sharpen_presets.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace sharpen_sizes_test {

namespace {

using kfimgtest::ImageWindowTest;

// The photograph resampled to about `pixels` pixels, its aspect kept.
kftest::Rgb16Image scaledTo(const kftest::Rgb16Image& photo, double pixels) {
    const double f = std::sqrt(pixels / (double(photo.width) * photo.height));
    const int w = std::max(8, int(std::lround(photo.width * f))), h = std::max(8, int(std::lround(photo.height * f)));
    QImage img(photo.width, photo.height, QImage::Format_RGB888);
    for (int y = 0; y < photo.height; ++y) {
        uchar* row = img.scanLine(y);
        for (int x = 0; x < photo.width; ++x)
            for (int c = 0; c < 3; ++c) row[x * 3 + c] = uchar(photo.at(x, y, c) >> 8);
    }
    const QImage s = img.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    kftest::Rgb16Image out(w, h);
    for (int y = 0; y < h; ++y) {
        const uchar* row = s.constScanLine(y);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) out.at(x, y, c) = uint16_t(row[x * 3 + c] * 257);
    }
    return out;
}

// Share of pixels with a channel at 255 (8-bit): blown highlights and
// bright halos.
double clippedShare(const unsigned short* px, size_t pixels) {
    size_t n = 0;
    for (size_t i = 0; i < pixels; ++i) {
        const unsigned short* p = px + i * 3;
        if (std::max({p[0], p[1], p[2]}) >= 65280) ++n;
    }
    return double(n) / double(pixels);
}

double psnr(const unsigned short* a, const unsigned short* b, size_t samples) {
    double se = 0;
    for (size_t i = 0; i < samples; ++i) {
        const double d = (double(a[i]) - double(b[i])) / 257.0;
        se += d * d;
    }
    const double mse = se / double(samples);
    return mse <= 1e-12 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

struct SResult {
    double psnr = 0, clipped = 0, clippedBefore = 0;
    QImage sideBySide;  // original | result, 8 bits, when asked for
};

QImage toQImage(const unsigned short* px, int w, int h) {
    QImage img(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y) {
        uchar* row = img.scanLine(y);
        for (int x = 0; x < w * 3; ++x) row[x] = uchar(px[size_t(y) * size_t(w) * 3 + size_t(x)] >> 8);
    }
    return img;
}

class SharpenSizes : public ImageWindowTest {
protected:
    void SetUp() override {
        ImageWindowTest::SetUp();
        kfpipeline::SetKernelRunner(nullptr);  // the real operators
        dock = w->m_pPostProcessingDockWidget;
        ASSERT_NE(dock, nullptr);
    }

    // One main run of `stack` with sharpening preset `id` on the picture.
    SResult Run(CPostProcessing& stack, int id, const kftest::Rgb16Image& img, bool keepPicture = false) {
        dock->SetSharpenPresetByIndex(id);
        const int size[2] = {img.width, img.height};
        SResult r;
        {
            kfpipeline::CRunGuard guard;
            kfpipeline::CRunState state;
            state.InitBuffer(img.data(), size, size, false);
            stack.Process(kfpipeline::InstalledRunInputs(), state, img.width, img.height, false);
            int bw = 0, bh = 0;
            state.WorkBufferSize(&bw, &bh);
            EXPECT_EQ(bw, img.width);
            EXPECT_EQ(bh, img.height);
            const unsigned short* out = state.WorkBuffer();
            const size_t pixels = size_t(img.width) * size_t(img.height);
            r.psnr = psnr(out, img.data(), pixels * 3);
            r.clipped = clippedShare(out, pixels);
            r.clippedBefore = clippedShare(img.data(), pixels);
            if (keepPicture) {
                r.sideBySide = QImage(2 * img.width, img.height, QImage::Format_RGB888);
                QPainter p(&r.sideBySide);
                p.drawImage(0, 0, toQImage(img.data(), img.width, img.height));
                p.drawImage(img.width, 0, toQImage(out, img.width, img.height));
            }
        }
        return r;
    }

    HDRPostProcessingDockWidget* dock = nullptr;
};

std::unique_ptr<CPostProcessing> systemPreset(const char* file) {
    auto p = std::make_unique<CPostProcessing>();
    p->SetFilePath(QStringLiteral("settings/") + QLatin1String(file));
    p->LoadPreset();
    return p;
}

}  // namespace

// The neutral sharpening preset with no operator of its own leaves every
// sample as it was, at every size.
TEST_F(SharpenSizes, NeutralPresetChangesNothing) {
    kftest::Rgb16Image photo = kftest::skimagePhoto("astronaut.png");
    if (photo.width == 0) photo = kftest::photoCrop();
    ASSERT_GT(photo.width, 0);
    CPostProcessing empty;
    for (double pixels : {512.0 * 512.0, 1.0e6}) {
        const kftest::Rgb16Image img = scaledTo(photo, pixels);
        const SResult r = Run(empty, 1, img);
        EXPECT_GE(r.psnr, 99.0) << img.width << " x " << img.height;
    }
}

// Every shipped sharpening preset at its default changes a 512 x 512
// photograph about as much as the same photograph at 1 MP, alone and on
// top of the first shipped look ("natural"): neither much more (a sharp
// small photograph deconvolved at a blur it does not have looks engraved)
// nor much less, and it does not clip the small one much more.
TEST_F(SharpenSizes, PresetsChangeSmallAndLargePhotosAlike) {
    const char* mode = std::getenv("KF_SHARPEN_SIZE_TABLE");
    const bool table = mode != nullptr;
    const bool full = table && QLatin1String(mode) == QLatin1String("full");
    std::vector<double> sizes{512.0 * 512.0, 1.0e6};
    if (table) sizes.push_back(3.4e6);
    if (full) sizes.push_back(12.0e6);
    std::vector<const char*> photos{"astronaut.png"};
    if (table) {
        photos.push_back("coffee.png");
        photos.push_back("chelsea.png");
    }
    std::vector<int> ids;
    for (int id = 1; id <= kfpp::kSharpenPresetCount; ++id) ids.push_back(id);
    const QString shots = QString::fromUtf8(kftest::outputDir());
    if (table) QDir().mkpath(shots);
    for (const char* name : photos) {
        kftest::Rgb16Image photo = kftest::skimagePhoto(name);
        if (photo.width == 0) photo = kftest::photoCrop();
        ASSERT_GT(photo.width, 0);
        std::vector<kftest::Rgb16Image> scaled;
        for (double pixels : sizes) scaled.push_back(scaledTo(photo, pixels));
        for (const bool withLook : {false, true}) {
            std::unique_ptr<CPostProcessing> stack =
                withLook ? systemPreset("keenframepp_v2_natural_01.ini") : std::make_unique<CPostProcessing>();
            if (withLook) { ASSERT_EQ(stack->m_vOperators.size(), 2); }
            for (int id : ids) {
                std::vector<SResult> results;
                QString line = QStringLiteral("%1 %2 preset %3:").arg(QLatin1String(name), withLook ? "look" : "bare").arg(id, 2);
                for (size_t k = 0; k < sizes.size(); ++k) {
                    results.push_back(Run(*stack, id, scaled[k], table && k == 0));
                    line += QStringLiteral("  %1 MP %2 dB clip %3%->%4%")
                                .arg(sizes[k] / 1e6, 0, 'f', 2)
                                .arg(results.back().psnr, 0, 'f', 1)
                                .arg(results.back().clippedBefore * 100, 0, 'f', 2)
                                .arg(results.back().clipped * 100, 0, 'f', 2);
                }
                if (table) {
                    std::printf("%s\n", qPrintable(line));
                    std::fflush(stdout);
                    results[0].sideBySide.save(shots + QStringLiteral("/sharpen_sizes_%1_%2_%3.png")
                                                           .arg(QString::fromLatin1(name).section('.', 0, 0),
                                                                withLook ? "look" : "bare")
                                                           .arg(id, 2, 10, QLatin1Char('0')));
                }
                const SResult& small = results[0];
                const SResult& large = results[1];
                if (large.psnr >= 99.0) {
                    EXPECT_GE(small.psnr, 99.0) << qPrintable(line);
                    continue;
                }
                // A fixed strength changes a downscaled photograph's denser
                // detail a little more, most with the portrait presets.
                EXPECT_GT(small.psnr, std::min(large.psnr, 40.0) - 6.0) << qPrintable(line);
                EXPECT_LT(small.psnr, std::max(large.psnr, 35.0) + 8.0) << qPrintable(line);
                EXPECT_LT(small.clipped - small.clippedBefore, 2.0 * (large.clipped - large.clippedBefore) + 0.01)
                    << qPrintable(line);
            }
        }
    }
}

}  // namespace sharpen_sizes_test
