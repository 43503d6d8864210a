// The pixmap bridge: many worker threads at once, the GUI thread's shortcut,
// requests served while the GUI thread reports progress or waits for the run
// lock, and the end of the bridge when the window goes.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <atomic>
#include <memory>
#include <vector>

#include "app/progress_service.h"
#include "core/scratch_pool.h"
#include "gui/frame_host.h"
#include "image_slots_support.h"
#include "mainwindow/pixmap_bridge.h"
#include "model/helpers.h"
#include "pipeline/run_lock.h"

using namespace kfimgtest;

namespace {

// Runs the function on a thread of its own.
class Worker : public QThread {
public:
    explicit Worker(std::function<void()> f) : m_f(std::move(f)) {}
    void run() override { m_f(); }

private:
    std::function<void()> m_f;
};

// Processes events until every worker has finished (or a generous limit).
void serveUntilDone(const std::vector<std::unique_ptr<Worker>>& workers) {
    QElapsedTimer t;
    t.start();
    for (;;) {
        bool running = false;
        for (const auto& w : workers) running = running || !w->isFinished();
        if (!running || t.elapsed() > 120000) return;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

QImage filled(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

}  // namespace

TEST(PixmapBridge, ManyWorkersEachGetTheirOwnPixmap) {
    auto w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
    constexpr int kThreads = 8, kRequests = 200;
    std::atomic<int> wrong{0}, done{0};
    std::vector<std::unique_ptr<Worker>> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.push_back(std::make_unique<Worker>([t, &wrong, &done] {
            // 256 x 256 and 1 MP images mixed, each with a colour of its own.
            const QImage small = filled(256, 256, qRgb(t, 10, 20));
            const QImage large = filled(1000, 1000, qRgb(t, 200, 30));
            for (int i = 0; i < kRequests; ++i) {
                const QImage& image = (i + t) % 5 == 0 ? large : small;
                const GUI::SThreadSafePixmap record(&image);
                if (record.m_Pixmap.size() != image.size() ||
                    record.m_Pixmap.toImage().pixel(7, 7) != image.pixel(7, 7))
                    ++wrong;
                ++done;
            }
        }));
    }
    for (auto& worker : workers) worker->start();
    serveUntilDone(workers);
    for (auto& worker : workers) ASSERT_TRUE(worker->wait(1000));
    EXPECT_EQ(done.load(), kThreads * kRequests);
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(w->m_pPixmapRequest, nullptr);
}

TEST(PixmapBridge, GuiThreadConvertsAtOnceWithoutASignal) {
    auto w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
    int emitted = 0;
    QObject::connect(w.get(), &HDRMainWindow::CreatePixmapThreadSafeSignal, [&] { ++emitted; });
    const QImage image = filled(64, 48, qRgb(1, 2, 3));
    GUI::SThreadSafePixmap record(&image);
    EXPECT_EQ(record.m_Pixmap.size(), QSize(64, 48));
    EXPECT_EQ(record.m_pImage, &image);
    // The model's pictures take the same way.
    const std::vector<uint16_t> rgb(32 * 16 * 3, 30000);
    EXPECT_EQ(Helper::PixmapFromRGB48(rgb.data(), 32, 16, 32, 16).size(), QSize(32, 16));
    // A null image gives a null pixmap; the request still completes.
    const QImage none;
    record.Create(&none);
    EXPECT_TRUE(record.m_Pixmap.isNull());
    EXPECT_EQ(emitted, 0);
}

// A full-size view's block comes from the core's scratch pool and goes back
// there only when the last pixmap showing it is gone: a view still shown
// keeps its pixels while newer views are made, and the next view reuses the
// block of one no longer shown instead of faulting in a fresh one.
TEST(PixmapBridge, LargeViewsKeepTheirPixelsUntilTheLastPixmapGoes) {
    auto w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
    constexpr int kW = 2901, kH = 2903;  // over 32 MB as 32-bit pixels, odd sides
    auto picture = [](uint16_t level) { return std::vector<uint16_t>(size_t(kW) * size_t(kH) * 3, level); };
    auto grey = [](const QPixmap& p, int x, int y) { return qRed(p.toImage().pixel(x, y)); };
    MP_UI_FreeScratchPool();
    const QPixmap first = Helper::PixmapFromRGB48(picture(0x4000).data(), kW, kH, kW, kH, false, nullptr);
    ASSERT_EQ(first.size(), QSize(kW, kH));
    const int firstGrey = grey(first, kW - 1, kH - 1);
    EXPECT_EQ(firstGrey, 0x40);
    QPixmap second = Helper::PixmapFromRGB48(picture(0xC000).data(), kW, kH, kW, kH, false, nullptr);
    EXPECT_EQ(grey(second, 0, 0), 0xC0);
    EXPECT_EQ(grey(second, kW - 1, kH - 1), 0xC0);
    // The first view is still shown: its block was not handed on.
    EXPECT_EQ(grey(first, 0, 0), firstGrey);
    EXPECT_EQ(grey(first, kW - 1, kH - 1), firstGrey);
    const size_t allocated = kf::core::pooledTotalBytes();
    second = QPixmap();
    EXPECT_GE(kf::core::pooledIdleBytes(), size_t(kW) * size_t(kH) * 4);
    const QPixmap third = Helper::PixmapFromRGB48(picture(0x8000).data(), kW, kH, kW, kH, false, nullptr);
    EXPECT_EQ(grey(third, kW / 2, kH / 2), 0x80);
    EXPECT_EQ(grey(third, kW - 1, kH - 1), 0x80);
    EXPECT_EQ(kf::core::pooledTotalBytes(), allocated);
    EXPECT_EQ(grey(first, kW / 2, kH / 2), firstGrey);
}

TEST(PixmapBridge, WorkerIsServedWhileTheGuiThreadReportsProgress) {
    auto w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
    QSize got;
    std::vector<std::unique_ptr<Worker>> workers;
    workers.push_back(std::make_unique<Worker>([&got] {
        const QImage image = filled(300, 200, qRgb(9, 9, 9));
        got = GUI::SThreadSafePixmap(&image).m_Pixmap.size();
    }));
    {
        // A long operation on the GUI thread: only its progress reports let
        // events through.
        HDRProgressThread progress(1, 0);
        HDRProgressThread::beginStep(5, false);
        workers[0]->start();
        QElapsedTimer t;
        t.start();
        while (!workers[0]->isFinished() && t.elapsed() < 60000)
            HDRProgressThread::messageText(5, QStringLiteral("working"), eMSG_INFO);
    }
    ASSERT_TRUE(workers[0]->wait(1000));
    EXPECT_EQ(got, QSize(300, 200));
}

TEST(PixmapBridge, GuiThreadWaitingForTheRunLockServesTheWorkerThatHoldsIt) {
    auto w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
    std::atomic<bool> locked{false};
    QSize got;
    Worker worker([&] {
        // A batch run: it holds the run lock and needs a pixmap meanwhile.
        kfpipeline::CRunGuard guard;
        locked = true;
        QThread::msleep(20);
        const QImage image = filled(128, 128, qRgb(5, 6, 7));
        got = GUI::SThreadSafePixmap(&image).m_Pixmap.size();
    });
    worker.start();
    while (!locked) QThread::yieldCurrentThread();
    {
        // No event loop runs here: the wait itself serves the request.
        kfmain::CGuiRunLock lock;
    }
    ASSERT_TRUE(worker.wait(10000));
    EXPECT_EQ(got, QSize(128, 128));
}

TEST(PixmapBridge, RequestsEndWithANullPixmapWhenTheWindowGoes) {
    auto w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
    std::atomic<bool> started{false};
    QPixmap got(1, 1);
    Worker worker([&] {
        const QImage image = filled(100, 100, qRgb(1, 1, 1));
        started = true;
        got = GUI::SThreadSafePixmap(&image).m_Pixmap;  // nobody serves it
    });
    worker.start();
    while (!started) QThread::yieldCurrentThread();
    QThread::msleep(30);  // the worker is waiting now
    w.reset();
    ASSERT_TRUE(worker.wait(5000));
    EXPECT_TRUE(got.isNull());

    // Without a window a worker gets a null pixmap at once; the GUI thread
    // still converts.
    QPixmap later(1, 1);
    Worker after([&] {
        const QImage image = filled(10, 10, qRgb(1, 1, 1));
        later = GUI::SThreadSafePixmap(&image).m_Pixmap;
    });
    after.start();
    ASSERT_TRUE(after.wait(5000));
    EXPECT_TRUE(later.isNull());
    const QImage image = filled(10, 10, qRgb(1, 1, 1));
    EXPECT_EQ(GUI::SThreadSafePixmap(&image).m_Pixmap.size(), QSize(10, 10));

    // Ended requests (the application quitting) do not wait either.
    auto again = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
    again->EndPixmapRequests();
    QPixmap ended(1, 1);
    Worker quitting([&] {
        const QImage img = filled(10, 10, qRgb(1, 1, 1));
        ended = GUI::SThreadSafePixmap(&img).m_Pixmap;
    });
    quitting.start();
    ASSERT_TRUE(quitting.wait(5000));
    EXPECT_TRUE(ended.isNull());
}
