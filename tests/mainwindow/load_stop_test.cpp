// Loading a photo over an open one: the open photo stays on screen until the
// new one is decoded; the load's progress window has a stop button and takes
// Escape and its close box; a stopped or failed load leaves the open photo,
// its project and its undo levels exactly as they were. The statistics count
// the largest picture loaded.
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include "app/progress_service.h"
#include "app/progress_window.h"
#include "app/statistic.h"
#include "core/mp_settings.h"
#include "error_continuer.h"
#include "gui/dialog_service.h"
#include "gui/docks/operator_dock.h"
#include "mainwindow/mainwindow.h"
#include "model/exposure_series.h"
#include "model/image_loader.h"

// Its own namespace: the test programs compile several test files as one unit.
namespace load_stop_test {

namespace {

QString userFolder() { return QDir::homePath() + QStringLiteral("/Keenframe standard/"); }

// A w x h 8-bit JPEG with a gradient; `seed` makes two files differ.
QString writeJpeg(const QString& path, int w, int h, int seed) {
    FIBITMAP* b = FreeImage_Allocate(w, h, 24);
    for (int y = 0; y < h; ++y) {
        BYTE* row = FreeImage_GetScanLine(b, y);
        for (int x = 0; x < w; ++x) {
            row[x * 3 + FI_RGBA_RED] = BYTE(40 + (x * 180) / w + seed);
            row[x * 3 + FI_RGBA_GREEN] = BYTE(30 + (y * 200) / h);
            row[x * 3 + FI_RGBA_BLUE] = BYTE((x + y + seed * 7) % 200);
        }
    }
    const bool ok = FreeImage_Save(FIF_JPEG, b, QFile::encodeName(path).constData(), 90);
    FreeImage_Unload(b);
    return ok ? path : QString();
}

// The loader's work per file: the header check as usual; the decoding of the
// new photo runs until the user stops it (or five seconds pass).
std::atomic<bool> g_decodeStarted{false};
std::atomic<bool> g_decodeStopped{false};
void decodeUntilStopped(const QString& path, bool decode, CImageLoader::Result* r) {
    if (!decode) {
        r->header.type = FIF_JPEG;
        r->header.width = 4000;
        r->header.height = 3000;
        r->state = kfload::EHeader::Ok;
        r->ok = true;
        return;
    }
    (void)path;
    g_decodeStarted = true;
    g_decodeStopped = false;
    // Decodes until the stop reaches it (the bound a hang guard).
    QElapsedTimer clock;
    clock.start();
    while (!MP_UI_GetAbort() && clock.elapsed() < 30000) QThread::msleep(2);
    g_decodeStopped = MP_UI_GetAbort() != 0;
}

// The stop was taken by what the load did: its decoder ended on it, and
// nothing of the load began after it (no job of the pool beyond those begun
// in the instant the flag was raised, no operator run, no slice of a
// picture's fill).
void expectNothingBegunAfterTheStop() {
    EXPECT_TRUE(g_decodeStopped) << "the decoder ran to its end";
    EXPECT_LE(MP_UI_WorkAfterStop(MP_STOPWORK_JOBS), std::max(1, QThread::idealThreadCount()));
    EXPECT_LE(MP_UI_WorkAfterStop(MP_STOPWORK_OPERATORS), 1);
    EXPECT_LE(MP_UI_WorkAfterStop(MP_STOPWORK_FILL_SLICES), 1);
}

// What the window shows of the open photo: its title, picture, project and
// undo level.
struct SShown {
    QString title;
    QImage picture;
    const CExposureSeries* series = nullptr;
    QString project;
    int undoLevel = -1;
    bool operator==(const SShown& o) const {
        return title == o.title && picture == o.picture && series == o.series && project == o.project &&
               undoLevel == o.undoLevel;
    }
};

class LoadStop : public ::testing::Test {
protected:
    void SetUp() override {
        GUI::SetDialogService(&dialogs);
        QDir(userFolder()).removeRecursively();
        ask = MP_UI_GetAskToSaveProject();
        MP_UI_SetAskToSaveProject(0);
        w = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
        w->show();
        first = writeJpeg(dir.filePath(QStringLiteral("first.jpg")), 640, 512, 0);
        second = writeJpeg(dir.filePath(QStringLiteral("second.jpg")), 800, 600, 30);
        ASSERT_FALSE(first.isEmpty());
        ASSERT_FALSE(second.isEmpty());
    }
    void TearDown() override {
        CImageLoader::SetWorkerForTest(nullptr);
        w.reset();
        QDir(userFolder()).removeRecursively();
        GUI::SetDialogService(nullptr);
        MP_UI_SetAskToSaveProject(ask);
        MP_UI_SetAbort(0);
    }
    SShown shown() const {
        SShown s;
        s.title = w->windowTitle();
        s.picture = w->LastViewPixmap().toImage();
        s.series = w->Document().m_pSeries;
        s.project = w->Document().m_strProjectPath;
        s.undoLevel = w->Document().m_iUndoLevel;
        return s;
    }
    // The first photo open, with an undo level of its own.
    void openFirst() {
        ASSERT_TRUE(w->loadImage(first, true));
        w->setUndo();
        ASSERT_GE(w->Document().m_iUndoLevel, 0);
        ASSERT_FALSE(w->LastViewPixmap().isNull());
    }

    GUI::CAnsweringDialogService dialogs;
    std::unique_ptr<HDRMainWindow> w;
    QTemporaryDir dir;
    QString first, second;
    int ask = 0;
};

}  // namespace

// Each way of stopping the decoding of the new photo, sent as the desktop
// sends it (a key to the window with the focus, a click, the close box): the
// decoder ends on the stop and nothing of the load begins after it, and the
// open photo, its project and its
// undo level are exactly as before; the progress window showed its stop
// button and the open photo stayed on screen while the decoding ran.
TEST_F(LoadStop, AStoppedLoadLeavesTheOpenPhotoAsItWas) {
    openFirst();
    const SShown before = shown();
    CImageLoader::SetWorkerForTest(&decodeUntilStopped);
    enum EWay { eEscapeInProgressWindow, eEscapeInMainWindow, eStopButton, eCloseBox };
    for (const EWay way : {eEscapeInProgressWindow, eEscapeInMainWindow, eStopButton, eCloseBox}) {
        SCOPED_TRACE(int(way));
        g_decodeStarted = false;
        bool stopShown = false;
        bool photoShownDuringDecode = false;
        qint64 stoppedAt = -1;
        QElapsedTimer clock;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            HDRProgressThread* active = HDRProgressThread::Active();
            if (!g_decodeStarted || !active || !active->window() || stoppedAt >= 0) return;
            HDRProgressWindow* pw = active->window();
            if (!pw->isVisible()) return;
            stopShown = !pw->stopButton()->isHidden() && pw->stopButton()->isEnabled();
            photoShownDuringDecode = shown() == before;
            stoppedAt = clock.elapsed();
            switch (way) {
                case eEscapeInProgressWindow:
                    pw->activateWindow();
                    QTest::keyClick(pw->windowHandle(), Qt::Key_Escape);
                    break;
                case eEscapeInMainWindow:
                    w->activateWindow();
                    QTest::keyClick(w->windowHandle(), Qt::Key_Escape);
                    break;
                case eStopButton:
                    pw->stopButton()->click();
                    break;
                case eCloseBox:
                    pw->close();
                    break;
            }
        });
        poll.start();
        clock.start();
        kftest::ErrorContinuer cont;
        EXPECT_FALSE(w->loadImage(second, true));
        EXPECT_TRUE(cont.log.isEmpty()) << cont.log.toStdString();
        const qint64 endedAt = clock.elapsed();
        poll.stop();
        ASSERT_GE(stoppedAt, 0) << "the decoding never showed a progress window";
        std::printf("[ measure ] way %d: the load ended %lld ms after the input\n", int(way),
                    static_cast<long long>(endedAt - stoppedAt));
        expectNothingBegunAfterTheStop();
        EXPECT_TRUE(stopShown);
        EXPECT_TRUE(photoShownDuringDecode);
        EXPECT_TRUE(shown() == before);
        EXPECT_EQ(MP_UI_GetAbort(), 0);
        EXPECT_FALSE(HDRProgressThread::stoppable());
    }
    // The next load, not stopped, replaces the photo.
    CImageLoader::SetWorkerForTest(nullptr);
    ASSERT_TRUE(w->loadImage(second, true));
    EXPECT_NE(w->LastViewPixmap().toImage(), before.picture);
    EXPECT_EQ(w->Document().m_pSeries->m_iWidth, 800);
}

// The image browser's load (the open project is closed before it, the
// browser hands over its files): its progress window has the stop as well,
// and a stopped load leaves the start page.
TEST_F(LoadStop, TheBrowsersLoadStopsLikeAnyOther) {
    openFirst();
    ASSERT_TRUE(w->newProject());
    CImageLoader::SetWorkerForTest(&decodeUntilStopped);
    g_decodeStarted = false;
    bool stopShown = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        HDRProgressThread* active = HDRProgressThread::Active();
        if (!g_decodeStarted || !active || !active->window() || !active->window()->isVisible()) return;
        stopShown = !active->window()->stopButton()->isHidden() && active->window()->stopButton()->isEnabled();
        active->window()->stopButton()->click();
        poll.stop();
    });
    poll.start();
    VecSExp list(1);
    list[0].path = second;
    EXPECT_FALSE(w->loadExposureLatitudeVecSExp(list, true));
    expectNothingBegunAfterTheStop();
    EXPECT_TRUE(stopShown);
    EXPECT_EQ(w->Document().m_pSeries, nullptr);
    EXPECT_EQ(HDRProgressThread::Active(), nullptr);
    EXPECT_EQ(MP_UI_GetAbort(), 0);
    EXPECT_FALSE(HDRProgressThread::stoppable());
}

// Files that fail: not a picture, a picture under the minimum size, one whose
// decoding gives nothing. Each is refused with its reason while the open
// photo stays as it was.
TEST_F(LoadStop, AFailedLoadLeavesTheOpenPhotoAsItWas) {
    openFirst();
    const SShown before = shown();
    const QString small = writeJpeg(dir.filePath(QStringLiteral("small.jpg")), 400, 300, 10);
    const QString text = dir.filePath(QStringLiteral("text.jpg"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    struct SCase {
        QString path;
        bool decodeFails;
        QString reason;
    };
    const SCase cases[] = {
        {text, false, QStringLiteral("Datei ist kein Bild")},
        {small, false, CExposureSeries::TooSmallText()},
        {second, true, QStringLiteral("Datei ist kein Bild")},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        CImageLoader::SetWorkerForTest(c.decodeFails ? +[](const QString&, bool decode, CImageLoader::Result* r) {
            if (decode) return;
            r->header.type = FIF_JPEG;
            r->header.width = 800;
            r->header.height = 600;
            r->state = kfload::EHeader::Ok;
            r->ok = true;
        }
                                                     : nullptr);
        kftest::ErrorContinuer cont;
        EXPECT_FALSE(w->loadImage(c.path, true));
        EXPECT_TRUE(cont.log.contains(c.reason)) << cont.log.toStdString();
        EXPECT_TRUE(shown() == before);
    }
}

// A new photo is merged beside the open one with the settings the new
// project will start with, read by trying the new project's reset on the
// operator dock and undoing it: they are those the dock holds after the real
// reset, round after round (the reset does not always end in the same
// state), and the dock is left exactly as it was.
TEST_F(LoadStop, ANewPhotoIsMergedWithTheNewProjectsSettings) {
    openFirst();
    HDROperatorDockWidget* dock = w->OperatorDock();
    ASSERT_NE(dock, nullptr);
    const auto same = [](const HDROperatorDockWidget::SSettingsState& a, const HDROperatorDockWidget::SSettingsState& b) {
        return a.preset == b.preset && a.row == b.row && a.values == b.values && a.dynamics == b.dynamics;
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const HDROperatorDockWidget::SSettingsState before = dock->CaptureSettings();
        const QString kernelBefore = dock->GetOperatorKernel();
        const kfdocument::SMergeSettings predicted = w->newProjectMergeSettings();
        EXPECT_TRUE(same(dock->CaptureSettings(), before));
        EXPECT_EQ(dock->GetOperatorKernel(), kernelBefore);
        ASSERT_TRUE(w->newProject());
        float params[CExposureSeries::kParamRows][CExposureSeries::kParamColumns] = {};
        dock->GetOperatorParameters(&params[0][0]);
        EXPECT_EQ(dock->GetOperatorKernel(), predicted.kernel);
        EXPECT_EQ(dock->GetDynamics(), predicted.dynamics);
        EXPECT_EQ(std::memcmp(params, predicted.params, sizeof params), 0);
        ASSERT_TRUE(w->loadImage(round % 2 ? first : second, true));
    }
}

// The statistics keep the largest picture loaded, counted by the series'
// load, and the statistics window shows it in megapixels.
TEST_F(LoadStop, TheLargestPictureLoadedIsCounted) {
    ASSERT_TRUE(w->loadImage(second, true));
    EXPECT_EQ(w->m_pHDRStatistic->value(QStringLiteral("m_iLargestImageLoaded")), 800 * 600);
    ASSERT_TRUE(w->loadImage(first, true));
    EXPECT_EQ(w->m_pHDRStatistic->value(QStringLiteral("m_iLargestImageLoaded")), 800 * 600);
    EXPECT_TRUE(w->m_pHDRStatistic->reportHtml().contains(QStringLiteral(":   0.48")));
}

}  // namespace load_stop_test
