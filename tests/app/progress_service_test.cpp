// The progress service: when the window shows, how steps add up, the error
// wait, the display setting, reports from other threads and the model, and
// the pictures of the window's states.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QtTest/QTest>
#include <thread>
#include <utility>
#include <vector>

#include "app/progress_service.h"
#include "core/mp_params.h"
#include "core/progress_hook.h"
#include "runtime/dispatcher.h"
#include "app/progress_window.h"
#include "core/mp_settings.h"
#include "core/progress_hook.h"
#include "model/model_services.h"
#include "platform/clock.h"
#include "app_support.h"
#include "gui_support.h"

namespace {

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        HDRProgressThread::SetProgressBarSetting(-1);
        HDRProgressWindow::ResetPositions();
        // The core's value never moves back within a run; an earlier test of
        // the same program may have left it at the end.
        MP_UI_ResetProgress();
    }
    void TearDown() override {
        HDRProgressThread::SetProgressBarSetting(-1);
        MP_UI_SetSliderSweep(0);
        ASSERT_EQ(HDRProgressThread::Active(), nullptr);
    }
    static void settle() {
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    }
    // Processes events until the condition holds (at most five seconds).
    template <typename F>
    static bool until(F condition) {
        QElapsedTimer t;
        t.start();
        while (!condition() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return condition();
    }
    // Pure progress reports reach the window at most every 100 ms: the tests
    // move the clock on to let the next one through.
    void tick() { m_clock.advanceMs(110.0); }

    kftest::FakeFrameHost m_host;
    kf::platform::CScopedManualCounter m_clock;
};

TEST_F(ProgressTest, AnOperationWithinTheDelayShowsNoWindow) {
    int shows = 0;
    {
        HDRProgressThread progress(1, 500);
        QObject::connect(&progress, &HDRProgressThread::showWindow, [&] { ++shows; });
        ASSERT_EQ(HDRProgressThread::Active(), &progress);
        HDRProgressThread::beginStep(1, false);
        HDRProgressThread::stepProgress(1, 0.5f);
        EXPECT_FALSE(progress.window()->isVisible());
    }
    settle();
    EXPECT_EQ(shows, 0);
}

TEST_F(ProgressTest, TheWatchdogShowsTheWindowAfterTheDelay) {
    HDRProgressThread progress(1, 20);
    EXPECT_FALSE(progress.window()->isVisible());
    EXPECT_TRUE(until([&] { return progress.window()->isVisible(); }));
}

TEST_F(ProgressTest, StepsAddUpAndNeverGoBack) {
    HDRProgressThread progress(2, 0);
    HDRProgressWindow* w = progress.window();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    HDRProgressThread::beginStep(1, false);
    HDRProgressThread::beginStep(2, false);
    HDRProgressThread::setProgressTitle(QStringLiteral("Tonemapping"));
    HDRProgressThread::stepProgress(1, 0.6f);
    EXPECT_EQ(w->progressBar()->value(), 30);
    tick();
    HDRProgressThread::stepProgress(1, 0.4f);
    tick();
    HDRProgressThread::stepProgress(1, -1.0f);
    EXPECT_EQ(w->progressBar()->value(), 30);
    tick();
    HDRProgressThread::stepProgress(2, 1.0f);
    EXPECT_EQ(w->progressBar()->value(), 80);
    // Reports of steps nobody registered are dropped.
    tick();
    HDRProgressThread::message(7, QStringLiteral("fremd"), eMSG_INFO, 1.0f);
    EXPECT_EQ(w->progressBar()->value(), 80);
    EXPECT_FALSE(w->log()->toPlainText().contains(QStringLiteral("fremd")));
    HDRProgressThread::messageText(1, QStringLiteral("Berechne Post Processing"), eMSG_INFO);
    EXPECT_TRUE(w->log()->toPlainText().contains(QStringLiteral("Berechne Post Processing")));
    settle();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Fortschritt Tonemapping"));

    // A locked step list takes no further steps.
    HDRProgressThread::beginStep(3, true);
    HDRProgressThread::beginStep(4, false);
    tick();
    HDRProgressThread::stepProgress(4, 1.0f);
    EXPECT_EQ(w->progressBar()->value(), 80);
}

TEST_F(ProgressTest, FastProgressReportsAreHeldBackButTheLastOneArrives) {
    HDRProgressThread progress(1, 0);
    HDRProgressWindow* w = progress.window();
    HDRProgressThread::beginStep(1, false);
    int delivered = 0;
    QObject::connect(&progress, &HDRProgressThread::sendMessage, [&] { ++delivered; });
    for (int i = 1; i <= 200; ++i) HDRProgressThread::stepProgress(1, float(i) / 200.0f);
    settle();
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(w->progressBar()->value(), 0);  // the first report carried 0.005
    // A log line goes out at once and carries the latest value.
    HDRProgressThread::messageText(1, QStringLiteral("Zwischenstand"), eMSG_INFO);
    EXPECT_EQ(w->progressBar()->value(), 100);
    tick();
    HDRProgressThread::stepProgress(1, 1.0f);
    EXPECT_EQ(delivered, 3);
    // The value held back at the end reaches the bar when the job finishes.
    HDRProgressThread::beginStep(2, false);
    HDRProgressThread::stepProgress(2, 0.5f);
    HDRProgressThread::finish(&progress);
    EXPECT_EQ(w->progressBar()->value(), 100);
}

// The last report of a burst must not wait for the operation's end: the
// watchdog sends it once the interval has passed, and not before.
TEST_F(ProgressTest, AValueHeldBackReachesTheBarOnceTheIntervalHasPassed) {
    HDRProgressThread progress(1, 0);
    HDRProgressWindow* w = progress.window();
    HDRProgressThread::beginStep(1, false);
    HDRProgressThread::stepProgress(1, 0.2f);
    settle();
    EXPECT_EQ(w->progressBar()->value(), 20);
    std::thread([] { HDRProgressThread::stepProgress(1, 0.7f); }).join();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 150) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(w->progressBar()->value(), 20);  // the clock stands: still within the interval
    tick();
    EXPECT_TRUE(until([&] { return w->progressBar()->value() == 70; })) << w->progressBar()->value();
}

TEST_F(ProgressTest, TheSettingChoosesTheDelayOrSwitchesTheDisplayOff) {
    const struct {
        int setting, asked, used;
    } cases[] = {{-1, 125, 125}, {1, 0, 500}, {2, 125, 1000}, {3, 125, 125}};
    for (const auto& c : cases) {
        HDRProgressThread::SetProgressBarSetting(c.setting);
        HDRProgressThread progress(1, c.asked);
        EXPECT_EQ(progress.delayMs(), c.used) << c.setting;
    }

    HDRProgressThread::SetProgressBarSetting(0);
    HDRProgressThread progress(1, 0);
    EXPECT_TRUE(progress.isInert());
    EXPECT_EQ(HDRProgressThread::Active(), nullptr);
    EXPECT_FALSE(progress.isRunning());
    MP_UI_ResetProgress();
    HDRProgressThread::reportProgress(1, 0.7f);
    EXPECT_FLOAT_EQ(MP_UI_GetProgress(), 0.7f);
}

TEST_F(ProgressTest, ASecondProgressIsInertAndLeavesTheFirstAlone) {
    HDRProgressThread first(1, 0);
    HDRProgressThread::beginStep(1, false);
    {
        HDRProgressThread second(1, 0);
        EXPECT_TRUE(second.isInert());
        HDRProgressThread::stepProgress(1, 0.5f);
    }
    EXPECT_EQ(HDRProgressThread::Active(), &first);
    ASSERT_TRUE(first.window());
    EXPECT_EQ(first.window()->progressBar()->value(), 50);
}

TEST_F(ProgressTest, AnErrorHoldsTheEndUntilContinueIsClicked) {
    HDRProgressThread progress(1, 0);
    HDRProgressWindow* w = progress.window();
    const int plainHeight = w->height();
    HDRProgressThread::beginStep(1, false);
    HDRProgressThread::setProgressTitle(QStringLiteral("Bilder speichern"));
    HDRProgressThread::stepProgress(1, 0.4f);
    HDRProgressThread::messageText(1, QStringLiteral("Speichere /home/anna/Bilder/Ergebnis.tif"), eMSG_INFO);
    HDRProgressThread::messageText(1, QStringLiteral("Der Datenträger ist fast voll"), eMSG_WARNING);
    HDRProgressThread::messageText(1, QStringLiteral("Die Datei konnte nicht geschrieben werden"), eMSG_ERROR);

    bool clicked = false, logShown = false, continueShown = false;
    int errorHeight = 0;
    QTimer::singleShot(100, [&] {
        logShown = w->log()->isVisible();
        continueShown = w->continueButton()->isVisible();
        errorHeight = w->height();
        kftest::Screenshot(w, QStringLiteral("progress_error"));
        clicked = true;
        QTest::mouseClick(w->continueButton(), Qt::LeftButton);
    });
    HDRProgressThread::finish(&progress);
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(logShown);
    EXPECT_TRUE(continueShown);
    // The window grew to show its log.
    EXPECT_GE(errorHeight, plainHeight + 200);
    // The error line is logged although step 0 was never registered.
    EXPECT_TRUE(w->log()->toPlainText().contains(
        QStringLiteral("Es ist ein Fehler aufgetreten, Protokoll oder fortfahren")));
}

TEST_F(ProgressTest, TheCloseBoxAndEscapeGoOnFromAnError) {
    // The window's close box, or Escape, on an error that waits for its
    // continue button end the wait as the button does.
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Escape" : "close box");
        HDRProgressThread progress(1, 0);
        HDRProgressWindow* w = progress.window();
        HDRProgressThread::beginStep(1, false);
        HDRProgressThread::messageText(1, QStringLiteral("Die Datei ist beschädigt"), eMSG_ERROR);
        bool waiting = false;
        QTimer::singleShot(100, [&] {
            waiting = w->continueButton()->isVisible();
            if (byEscape)
                QTest::keyClick(w, Qt::Key_Escape);
            else {
                QCloseEvent close;
                QCoreApplication::sendEvent(w, &close);
            }
        });
        // The hang guard: a wait the close does not end fails here, not in
        // ctest's time limit.
        bool guarded = false;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            guarded = true;
            w->continueButton()->click();
        });
        guard.start(60000);
        HDRProgressThread::finish(&progress);
        EXPECT_TRUE(waiting);
        EXPECT_FALSE(guarded) << "the error's wait did not end";
    }
}

TEST_F(ProgressTest, AWarningDoesNotHoldTheEnd) {
    HDRProgressThread progress(1, 0);
    HDRProgressThread::beginStep(1, false);
    HDRProgressThread::messageText(1, QStringLiteral("Achtung"), eMSG_WARNING);
    QElapsedTimer t;
    t.start();
    HDRProgressThread::finish(&progress);
    EXPECT_FALSE(progress.window()->continueButton()->isVisible());
}

TEST_F(ProgressTest, AnErrorDuringASliderSweepIsLoggedAndTheJobGoesOn) {
    HDRProgressThread progress(1, 0);
    HDRProgressThread::beginStep(1, false);
    MP_UI_SetSliderSweep(1);
    HDRProgressThread::messageText(1, QStringLiteral("Fehler in der Vorschau"), eMSG_ERROR);
    HDRProgressThread::finish(&progress);
    MP_UI_SetSliderSweep(0);
    EXPECT_TRUE(progress.window()->log()->toPlainText().contains(QStringLiteral("Fehler in der Vorschau")));
    EXPECT_TRUE(progress.window()->log()->toPlainText().contains(QStringLiteral("Es ist ein Fehler aufgetreten")));
}

TEST_F(ProgressTest, AReportFromAnotherThreadReachesTheWindow) {
    HDRProgressThread progress(1, 0);
    HDRProgressThread::beginStep(4, false);
    std::thread worker([] {
        HDRProgressThread::reportProgress(4, 0.25f);
        HDRProgressThread::messageText(4, QStringLiteral("Stapelverarbeitung: Bild 2 von 8"), eMSG_INFO);
    });
    worker.join();
    EXPECT_TRUE(until([&] { return progress.window()->progressBar()->value() == 25; }));
    EXPECT_TRUE(progress.window()->log()->toPlainText().contains(QStringLiteral("Bild 2 von 8")));
}

TEST_F(ProgressTest, AnOperatorRunOnAWorkerThreadReportsThroughTheCoreHook) {
    HDRProgressThread::install();
    HDRProgressThread progress(1, 0);
    HDRProgressThread::beginStep(5, false);
    HDRProgressThread::setProgressTitle(QStringLiteral("Entrauschen"));
    const int w = 512, h = 384;
    std::vector<uint16_t> src(size_t(w) * h * 3), dst(src.size());
    for (size_t i = 0; i < src.size(); ++i) src[i] = uint16_t((i * 2654435761u) >> 16);
    MP_Params params;
    MP_InitParams(&params, 1.0f);
    params.p[0][0] = 0.5f;
    params.p[2][1] = 100.0f;
    std::thread worker([&] {
        MP_calcPixelOnCPU("MP_calcPixelDeNoiseBanding", unsigned(w), unsigned(h), src.data(), dst.data(), 6, 6,
                          &params, 5, 0.0f, 1.0f);
    });
    worker.join();
    // With fewer threads the operator reports in several blocks, the later
    // ones within the delivery interval of the first: once the interval has
    // passed, the watchdog sends the value held back, before any finish.
    tick();
    EXPECT_TRUE(until([&] { return progress.window()->progressBar()->value() == 100; }))
        << progress.window()->progressBar()->value();
    kf::core::message(5, QStringLiteral("Entrauschen fertig"), eMSG_INFO);
    EXPECT_TRUE(progress.window()->log()->toPlainText().contains(QStringLiteral("Entrauschen fertig")));
}

TEST_F(ProgressTest, TheModelReportsThroughTheSameService) {
    HDRProgressThread::install();
    HDRProgressThread progress(1, 0);
    HDRProgressWindow* w = progress.window();
    kfmodel::Progress().setTitle(8, QStringLiteral("Geisterbildkorrektur"));
    kfmodel::Progress().info(8, QStringLiteral("Ermittle Geisterbilder"), 0.0f);
    tick();
    kfmodel::Progress().progress(8, 0.5f);
    settle();
    EXPECT_EQ(w->progressBar()->value(), 50);
    EXPECT_TRUE(w->log()->toPlainText().contains(QStringLiteral("Ermittle Geisterbilder")));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Fortschritt Geisterbildkorrektur"));
    // An error of a loader without a step is shown all the same.
    kfmodel::Progress().error(-1, QStringLiteral("Bild.txt: Datei ist kein Bild"));
    EXPECT_TRUE(w->log()->toPlainText().contains(QStringLiteral("Datei ist kein Bild")));
    QTimer::singleShot(50, [&] { QTest::mouseClick(w->continueButton(), Qt::LeftButton); });
    HDRProgressThread::finish(&progress);
}

// The core, the runtime and the operators report through the core's hook;
// once the service is installed their steps reach the active progress, and
// the core's own value moves first in any case.
TEST_F(ProgressTest, TheCoreReportsThroughTheSameService) {
    HDRProgressThread::install();
    kf::core::reportProgress(4, 0.25f);  // no active progress: only the value
    EXPECT_FLOAT_EQ(MP_UI_GetProgress(), 0.25f);
    {
        HDRProgressThread progress(1, 0);
        HDRProgressThread::beginStep(4, false);
        kf::core::reportProgress(4, 0.5f);
        settle();
        EXPECT_EQ(progress.window()->progressBar()->value(), 50);
        kf::core::reportProgress(-1, 0.75f);  // no step: only the value
        EXPECT_FLOAT_EQ(MP_UI_GetProgress(), 0.75f);
        HDRProgressThread::finish(&progress);
    }
    kf::core::setProgressHook(nullptr);
    MP_UI_ResetProgress();
}

TEST_F(ProgressTest, AMovedWindowReopensWhereTheUserLeftIt) {
    QPoint moved;
    {
        HDRProgressThread progress(1, 0);
        HDRProgressWindow* w = progress.window();
        settle();
        const QPoint centre = m_host.mainGeometry.center();
        EXPECT_LE((w->frameGeometry().center() - centre).manhattanLength(), 8);
        EXPECT_EQ(HDRProgressWindow::UserPosition().width(), -1);
        moved = w->pos() + QPoint(120, 80);
        w->move(moved);
        settle();
        EXPECT_GT(HDRProgressWindow::UserPosition().width(), 0);
    }
    HDRProgressThread again(1, 0);
    settle();
    EXPECT_EQ(again.window()->pos(), moved);
}

TEST_F(ProgressTest, WindowPictures) {
    {
        HDRProgressThread progress(1, 0);
        HDRProgressThread::beginStep(5, false);
        HDRProgressThread::setProgressTitle(QStringLiteral("Tonemapping"));
        HDRProgressThread::messageText(5, QStringLiteral("Berechne Post Processing"), eMSG_INFO);
        tick();
        HDRProgressThread::stepProgress(5, 0.42f);
        settle();
        kftest::Screenshot(progress.window(), QStringLiteral("progress_running"));
    }
    {
        HDRProgressThread progress(1, 0);
        HDRProgressWindow* w = progress.window();
        HDRProgressThread::beginStep(21, false);
        HDRProgressThread::setProgressTitle(QStringLiteral("Stapelverarbeitung"));
        for (int i = 1; i <= 3; ++i)
            HDRProgressThread::messageText(21, QStringLiteral("Bearbeite IMG_%1.CR2").arg(4810 + i), eMSG_INFO);
        tick();
        HDRProgressThread::stepProgress(21, 0.3f);
        QPushButton* stop = w->showCancelButton(true);
        settle();
        EXPECT_TRUE(stop->isVisible());
        EXPECT_TRUE(stop->isEnabled());
        EXPECT_TRUE(w->log()->isVisible());
        EXPECT_FALSE(w->waitIcon()->isVisible());
        kftest::Screenshot(w, QStringLiteral("progress_cancel"));
    }
}

}  // namespace
