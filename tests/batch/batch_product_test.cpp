// Through the program: the main window's batch action opens its batch
// window; four real photographs are processed with a sharpening preset of
// the post-processing dock into JPEG files whose edges are sharper while
// their flat areas stay as they were. The run holds the run lock per series
// and no two runs overlap.
#include <QComboBox>
#include <cmath>

#include "app/blocked_close.h"
#include "batch_test_support.h"
#include "mainwindow/mainwindow.h"
#include "photo_support.h"
#include "pipeline/pipeline_services.h"
#include "postprocessing/postprocessing_dock.h"

namespace {

// The photograph enlarged `factor` times (nearest sample): large enough for
// the loader's 500 x 500 minimum.
kftest::Rgb16Image enlarged(const kftest::Rgb16Image& small, int factor) {
    kftest::Rgb16Image img(small.width * factor, small.height * factor);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            for (int c = 0; c < 3; ++c) img.at(x, y, c) = small.at(x / factor, y / factor, c);
    return kftest::gaussianBlurred(img, 1.2f);
}

double lum(const QImage& img, int x, int y) {
    const QRgb p = img.pixel(x, y);
    return 0.3 * qRed(p) + 0.5 * qGreen(p) + 0.2 * qBlue(p);
}

// Mean gradient magnitude over the pixels where the reference has an edge,
// and the mean luminance spread of the 8 x 8 blocks that are flat in it.
void measure(const QImage& img, const QImage& ref, double* edge, double* flat) {
    double es = 0, fs = 0;
    int en = 0, fn = 0;
    for (int y = 1; y + 1 < ref.height(); ++y)
        for (int x = 1; x + 1 < ref.width(); ++x) {
            const double g = std::hypot(lum(ref, x + 1, y) - lum(ref, x - 1, y), lum(ref, x, y + 1) - lum(ref, x, y - 1));
            if (g < 20) continue;
            es += std::hypot(lum(img, x + 1, y) - lum(img, x - 1, y), lum(img, x, y + 1) - lum(img, x, y - 1));
            ++en;
        }
    auto spread = [](const QImage& im, int bx, int by) {
        double s = 0, s2 = 0;
        for (int y = by; y < by + 8; ++y)
            for (int x = bx; x < bx + 8; ++x) {
                const double l = lum(im, x, y);
                s += l;
                s2 += l * l;
            }
        const double m = s / 64;
        return std::sqrt(std::max(0.0, s2 / 64 - m * m));
    };
    for (int by = 0; by + 8 <= ref.height(); by += 8)
        for (int bx = 0; bx + 8 <= ref.width(); bx += 8) {
            if (spread(ref, bx, by) > 1.0) continue;
            fs += std::abs(spread(img, bx, by) - spread(ref, bx, by));
            ++fn;
        }
    *edge = en ? es / en : 0;
    *flat = fn ? fs / fn : 0;
}

// Counts the operator calls running at the same moment.
class OverlapRunner : public kfpipeline::IKernelRunner {
public:
    int Run(const char* kernel, int width, int height, uint16_t* source, uint16_t* destination, int bpi, int bpo,
            MP_Params* params, int step, float start, float range, bool upload, bool readBack) override {
        const int now = ++inside;
        int seen = most.load();
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
        const int rc = IKernelRunner::Run(kernel, width, height, source, destination, bpi, bpo, params, step, start,
                                          range, upload, readBack);
        --inside;
        return rc;
    }
    std::atomic<int> inside{0}, most{0};
};

TEST(BatchThroughTheProgram, FourPhotographsBecomeSharperJpegs) {
    QTemporaryDir source, target;
    const char* photos[] = {"astronaut.png", "coffee.png", "chelsea.png", "rocket.jpg"};
    QStringList names;
    for (const char* p : photos) {
        const kftest::Rgb16Image img = kftest::skimagePhoto(p);
        if (img.px.empty()) FAIL() << "python3-skimage photographs not installed (the set-up installs python3-skimage)";
        const QString name = QString::fromLatin1(p).section(QLatin1Char('.'), 0, 0);
        ASSERT_TRUE(kfbatchtest::WriteImage(source.filePath(name + QStringLiteral(".tif")), enlarged(img, 2)));
        names << name;
    }
    GUI::CAnsweringDialogService dialogs;
    GUI::SetDialogService(&dialogs);
    OverlapRunner runner;
    kfpipeline::SetKernelRunner(&runner);
    auto w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
    auto* batch = qobject_cast<HDRBatchWindow*>(w->m_pBatchWindow);
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->objectName(), QStringLiteral("batch_window"));
    QStringList written;
    int previewSeries = 0;
    dialogs.AnswerDialog([&](QDialog& d) {
        auto& b = static_cast<HDRBatchWindow&>(d);
        b.show();
        b.m_pSourceEdit->setText(source.path());
        ASSERT_TRUE(QTest::qWaitFor([&] { return b.PreviewsDone() && !b.IsLoading(); }, 120000));
        // A sharpening preset of the dock's list, chosen on the batch window.
        int index = -1;
        for (int i = 0; i < b.m_pSharpenCombo->count() && index < 0; ++i)
            if (b.m_pSharpenCombo->itemText(i).contains(QStringLiteral("stark verbessern")) ||
                b.m_pSharpenCombo->itemText(i).contains(QStringLiteral("strongly"), Qt::CaseInsensitive))
                index = i;
        ASSERT_GE(index, 0);
        b.m_pSharpenCombo->setCurrentIndex(index);
        ASSERT_TRUE(QTest::qWaitFor([&] { return b.PreviewsDone() && !b.IsLoading(); }, 120000));
        previewSeries = b.SeriesCount();
        b.m_pFormatCombo->setCurrentIndex(b.m_pFormatCombo->findData(QStringLiteral(".jpg")));
        b.m_pTargetEdit->setText(target.path());
        b.startClicked();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !b.IsRunning() && !b.Progress(); }, 300000));
        written = b.LastWrittenFiles();
        b.close();
    });
    w->batchProcessing();
    EXPECT_EQ(previewSeries, 4);
    ASSERT_EQ(written.size(), 4);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString out = target.filePath(name + QStringLiteral("_tif.jpg"));
        ASSERT_TRUE(written.contains(out));
        const QImage result = kfphototest::readBack(out, nullptr);
        const QImage original = kfphototest::readBack(source.filePath(name + QStringLiteral(".tif")), nullptr);
        ASSERT_EQ(result.size(), original.size());
        double edgeOut = 0, flatOut = 0, edgeIn = 0, flatIn = 0;
        measure(result, original, &edgeOut, &flatOut);
        measure(original, original, &edgeIn, &flatIn);
        EXPECT_GT(edgeOut, edgeIn * 1.05);
        EXPECT_LT(flatOut, 1.5);
    }
    EXPECT_EQ(runner.most.load(), 1);
    EXPECT_EQ(MP_UI_GetBatchMode(), 0);
    kfpipeline::SetKernelRunner(nullptr);
    w.reset();
    GUI::SetDialogService(nullptr);
}

TEST(BatchThroughTheProgram, TheMainWindowsCloseBoxStopsTheRunThenClosesTheBatchWindowAndItself) {
    // The close box of the main window, which the batch window blocks,
    // arrives as the blocked-close request: the run ends after the photo it
    // is working on, the batch window closes once it has ended, then the
    // main window closes from the event loop.
    QTemporaryDir source, target;
    for (const char* n : {"a.jpg", "b.jpg", "c.jpg"})
        ASSERT_TRUE(kfbatchtest::WriteImage(source.filePath(QString::fromLatin1(n)), kfbatchtest::Picture()));
    GUI::CAnsweringDialogService dialogs;
    GUI::SetDialogService(&dialogs);
    auto w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
    struct CloseCounter : QObject {
        int closes = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Close) ++closes;
            return false;
        }
    } counter;
    w->installEventFilter(&counter);
    QStringList written;
    bool batchOpenAfterRun = true;
    int closesDuringBatch = -1;
    dialogs.AnswerDialog([&](QDialog& d) {
        auto& b = static_cast<HDRBatchWindow&>(d);
        b.show();
        b.m_pSourceEdit->setText(source.path());
        ASSERT_TRUE(QTest::qWaitFor([&] { return b.PreviewsDone() && !b.IsLoading(); }, 120000));
        ASSERT_EQ(b.SeriesCount(), 3);
        b.m_pTargetEdit->setText(target.path());
        std::atomic<int> handled{0};
        b.m_OnSeriesDone = [&](int) {
            if (handled++ == 0)
                QMetaObject::invokeMethod(
                    w.get(),
                    [&] {
                        CBlockedCloseEvent request;
                        QCoreApplication::sendEvent(w.get(), &request);
                    },
                    Qt::BlockingQueuedConnection);
        };
        b.startClicked();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !b.IsRunning() && !b.Progress(); }, 120000));
        b.m_OnSeriesDone = nullptr;
        written = b.LastWrittenFiles();
        batchOpenAfterRun = b.isVisible();
        closesDuringBatch = counter.closes;
    });
    w->batchProcessing();
    // The photo in progress (the second) completed, the third never started.
    EXPECT_EQ(written.size(), 2);
    EXPECT_FALSE(batchOpenAfterRun);
    EXPECT_EQ(closesDuringBatch, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.closes > 0; }, 5000));
    w.reset();
    GUI::SetDialogService(nullptr);
}

}  // namespace
