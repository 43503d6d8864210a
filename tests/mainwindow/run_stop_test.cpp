// A main post-processing run can be stopped and is superseded by a newer
// change: Escape or the progress window's stop button stop it and leave the
// previous result shown and saved; a slider moved on during a run stops it
// and one more run with the newest value follows (not one per step); the
// progress window is titled with the running step and its bar keeps moving
// through the sharpening after the stack.

#include <QAbstractSlider>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <map>

#include "app/progress_service.h"
#include "app/progress_window.h"
#include "common/child_run.h"
#include "common/desktop_session.h"
#include "core/progress_hook.h"
#include "gui_support.h"
#include "gui/hdr_slider.h"
#include "image_slots_support.h"
#include "mainwindow/pixmap_bridge.h"
#include "photo_support.h"

namespace {

using kfimgtest::CountingRunner;
using kfimgtest::ImageWindowTest;

// How long a scripted operator of the stop tests runs when nothing stops it:
// a hang guard, far beyond any stop.
constexpr qint64 kHangGuardMs = 30000;
// The progress reports a scripted operator makes (one every 4 ms or more)
// after the key was sent, at most: the run takes the user's input at least
// every 40 ms, and the key may need a second such moment to arrive from the
// X server. An operator the stop did not reach reports on to its end.
constexpr int kReportsAfterKey = 30;

// Calls the test's script for every operator run; the test operator fills
// the buffer with a value made from its strength.
class ScriptedRunner : public kfpipeline::IKernelRunner {
public:
    std::function<void(const char* kernel, int width, int height, uint16_t* buffer, MP_Params* block, float start,
                       float range)>
        onRun;
    int Run(const char* kernel, int width, int height, uint16_t*, uint16_t* destination, int, int,
            MP_Params* block, int, float start, float range, bool, bool) override {
        if (onRun) onRun(kernel, width, height, destination, block, start, range);
        return 0;
    }
};

bool isTestKernel(const char* kernel) { return QLatin1String(kernel) == QLatin1String(CountingRunner::kKernel); }

void fill(uint16_t* buffer, int width, int height, const MP_Params* block) {
    const uint16_t v = uint16_t(block->p[0][0] * 50000.0f);
    std::fill(buffer, buffer + size_t(width) * size_t(height) * 3, v);
}

std::vector<uint16_t> workBuffer() {
    int w = 0, h = 0;
    HDRMainWindow::Instance()->RunState().WorkBufferSize(&w, &h);
    const unsigned short* b = HDRMainWindow::Instance()->RunState().WorkBuffer();
    return b ? std::vector<uint16_t>(b, b + size_t(w) * size_t(h) * 3) : std::vector<uint16_t>();
}

// Hands the events posted so far to the running job, as every progress
// report does.
void report() { HDRProgressThread::messageText(5, QStringLiteral("step"), eMSG_INFO); }

class RunStop : public ImageWindowTest {
protected:
    void SetUp() override {
        ImageWindowTest::SetUp();
        kfpipeline::SetKernelRunner(&scripted);
    }
    void TearDown() override {
        scripted.onRun = nullptr;
        HDRProgressThread::setProgressObserver(nullptr);
        ImageWindowTest::TearDown();
    }
    void SetStrength(float v) {
        stack->m_vOperators[0].Parameters[0].pfValues[0] = v;
        stack->bChanged = true;
    }
    // In the post-processing stage: a run that completes, then a change
    // whose run is stopped while it computes.
    void FinishedRunThenAStoppedOne() {
        EnterPostProcessing();
        scripted.onRun = [](const char* kernel, int w, int h, uint16_t* buffer, MP_Params* block, float, float) {
            if (isTestKernel(kernel)) fill(buffer, w, h, block);
        };
        SetStrength(0.6f);
        w->updateCurrentPostProcessing();
        scripted.onRun = [](const char* kernel, int, int, uint16_t*, MP_Params*, float, float) {
            if (isTestKernel(kernel)) HDRProgressThread::requestStop();
        };
        SetStrength(0.9f);
        w->updateCurrentPostProcessing();
    }
    ScriptedRunner scripted;
};

std::vector<float> g_progress;
void observe(int step, float progress) {
    if (step == 5) g_progress.push_back(progress);
}

}  // namespace

// Escape and the stop button, each during a run of a changed value: the run
// stops, the buffer and the preview keep the previous result, the stack stays
// due and the picture is marked outdated; a save then computes the picture
// with the values the controls show before it writes it.
TEST_F(RunStop, StopLeavesThePreviousResultMarkedOutdated) {
    Load(600, 500);
    EnterPostProcessing();
    for (const bool byButton : {false, true}) {
        SCOPED_TRACE(byButton ? "stop button" : "Escape");
        scripted.onRun = [](const char* kernel, int w, int h, uint16_t* buffer, MP_Params* block, float, float) {
            if (isTestKernel(kernel)) fill(buffer, w, h, block);
        };
        SetStrength(0.6f);
        w->updateCurrentPostProcessing();
        ASSERT_FALSE(HDRMainWindow::Instance()->RunState().LastMainRunStopped());
        const std::vector<uint16_t> previous = workBuffer();
        ASSERT_FALSE(previous.empty());
        ASSERT_EQ(previous[0], uint16_t(0.6f * 50000.0f));
        const QImage shown = w->LastViewPixmap().toImage();
        ASSERT_FALSE(w->m_pImagePreview->IsAborted());

        bool stopShown = false;
        scripted.onRun = [&](const char* kernel, int w, int h, uint16_t* buffer, MP_Params* block, float, float) {
            if (!isTestKernel(kernel)) return;
            HDRProgressThread* active = HDRProgressThread::Active();
            if (byButton) {
                ASSERT_NE(active, nullptr);
                QPushButton* stop = active->window()->stopButton();
                stopShown = !stop->isHidden() && stop->isEnabled();
                stop->click();
            } else {
                QCoreApplication::postEvent(this->w.get(),
                                            new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
                report();
            }
            // Half of the work done when the stop arrives.
            fill(buffer, w, h / 2, block);
        };
        SetStrength(0.9f);
        w->updateCurrentPostProcessing();
        if (byButton) {
            EXPECT_TRUE(stopShown) << "the stop button shows while a main run computes";
        }
        EXPECT_TRUE(HDRMainWindow::Instance()->RunState().LastMainRunStopped());
        EXPECT_TRUE(workBuffer() == previous) << "the stopped run left a half-processed buffer";
        EXPECT_EQ(w->LastViewPixmap().toImage(), shown);
        EXPECT_TRUE(stack->bChanged) << "the stopped value is still due";
        EXPECT_FALSE(HDRProgressThread::stoppable());
        EXPECT_TRUE(w->m_pImagePreview->IsAborted());
        EXPECT_FALSE(w->m_pImagePreview->OutdatedNote()->isHidden()) << "nothing says the picture is outdated";
        if (!byButton) kftest::Screenshot(w.get(), QStringLiteral("run_stop_outdated_note"));

        scripted.onRun = [](const char* kernel, int w, int h, uint16_t* buffer, MP_Params* block, float, float) {
            if (isTestKernel(kernel)) fill(buffer, w, h, block);
        };
        const QString path = dir.filePath(byButton ? QStringLiteral("button.tif") : QStringLiteral("escape.tif"));
        if (kfmodel::PreviewMode() && MP_UI_GetScalingFactor() < 1.0f) dialogs.AnswerNo();
        ASSERT_TRUE(w->saveResultImage(path));
        EXPECT_FALSE(w->m_pImagePreview->IsAborted());
        EXPECT_TRUE(w->m_pImagePreview->OutdatedNote()->isHidden());
        const QImage saved = kfphototest::readBack(path, nullptr);
        ASSERT_FALSE(saved.isNull());
        const int now = uint16_t(0.9f * 50000.0f) >> 8;
        EXPECT_EQ(qRed(saved.pixel(0, saved.height() - 1)), now);
        EXPECT_EQ(qRed(saved.pixel(0, 0)), now);
        EXPECT_EQ(qRed(w->LastViewPixmap().toImage().pixel(0, 0)), now);
    }
}

// A refresh the user stops leaves the picture marked outdated; one that runs
// through clears the mark, and so does the next change of a value that runs
// through (the note stayed over the fresh picture).
TEST_F(RunStop, ARefreshClearsTheOutdatedMarkOnlyWhenItRunsThrough) {
    Load(600, 500);
    FinishedRunThenAStoppedOne();
    ASSERT_TRUE(w->m_pImagePreview->IsAborted());
    w->refreshClicked();
    EXPECT_TRUE(w->m_pImagePreview->IsAborted()) << "a stopped refresh cleared the mark";
    scripted.onRun = [](const char* kernel, int w, int h, uint16_t* buffer, MP_Params* block, float, float) {
        if (isTestKernel(kernel)) fill(buffer, w, h, block);
    };
    w->refreshClicked();
    EXPECT_FALSE(w->m_pImagePreview->IsAborted());
    EXPECT_EQ(workBuffer().front(), uint16_t(0.9f * 50000.0f));

    scripted.onRun = [](const char* kernel, int, int, uint16_t*, MP_Params*, float, float) {
        if (isTestKernel(kernel)) HDRProgressThread::requestStop();
    };
    SetStrength(0.7f);
    w->updateCurrentPostProcessing();
    ASSERT_TRUE(w->m_pImagePreview->IsAborted());
    scripted.onRun = [](const char* kernel, int w, int h, uint16_t* buffer, MP_Params* block, float, float) {
        if (isTestKernel(kernel)) fill(buffer, w, h, block);
    };
    SetStrength(0.8f);
    w->updateCurrentPostProcessing();
    EXPECT_FALSE(w->m_pImagePreview->IsAborted()) << "a change that ran through left the picture marked outdated";
    EXPECT_TRUE(w->m_pImagePreview->OutdatedNote()->isHidden());
    EXPECT_EQ(workBuffer().front(), uint16_t(0.8f * 50000.0f));
}

namespace {

// The commands of the window's menus as they read there, "File > Save
// result image (Ctrl+E)" (accelerator marks and the dots of a command that
// opens a dialog left out), of every entry the user can reach: shown and
// enabled, in shown and enabled menus.
std::map<QString, QAction*> reachableMenuCommands(QMainWindow* window) {
    std::map<QString, QAction*> commands;
    auto plain = [](QString t) {
        t.remove(QLatin1Char('&'));
        if (t.endsWith(QLatin1String("..."))) t.chop(3);
        return t.trimmed();
    };
    std::function<void(const QMenu*, const QString&)> walk = [&](const QMenu* menu, const QString& path) {
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || !a->isVisible() || !a->isEnabled()) continue;
            const QString name = path + QStringLiteral(" > ") + plain(a->text());
            if (a->menu()) {
                walk(a->menu(), name);
                continue;
            }
            const QString key = a->shortcut().toString(QKeySequence::NativeText);
            commands[key.isEmpty() ? name : name + QStringLiteral(" (") + key + QLatin1Char(')')] = a;
        }
    };
    for (QAction* top : window->menuBar()->actions())
        if (top->menu() && top->isVisible() && top->isEnabled()) walk(top->menu(), plain(top->text()));
    return commands;
}

}  // namespace

// The note over a picture left outdated names only what renews it in the
// stage on show. The post-processing stage has no refresh command: the note
// names a command of the window's menus that the user can reach there (and
// no refresh), and that very command, chosen, computes the picture and
// clears the note. The exposure stage shows the series, not the computed
// picture: no note there, and back in post-processing it shows again.
TEST_F(RunStop, TheOutdatedNoteNamesOnlyWhatTheStageOnShowOffers) {
    Load(600, 500);
    // As a load does: the view shows the photo and its commands are enabled.
    w->RefreshView(false, true, false);
    FinishedRunThenAStoppedOne();
    ASSERT_TRUE(w->m_pImagePreview->IsAborted());
    QLabel* note = w->m_pImagePreview->OutdatedNote();
    ASSERT_FALSE(note->isHidden());
    const QString text = note->text();
    w->resize(1400, 900);
    kftest::Screenshot(w->m_pImagePreview, QStringLiteral("run_stop_outdated_note_post_processing"));

    QAction* named = nullptr;
    for (const auto& [command, action] : reachableMenuCommands(w.get()))
        if (text.contains(command)) {
            EXPECT_EQ(named, nullptr) << "a second command: " << command.toStdString();
            named = action;
        }
    ASSERT_NE(named, nullptr) << "the note names no command the window offers: " << text.toStdString();
    for (const char* refresh : {"Aktualisier", "Refresh"})
        EXPECT_FALSE(text.contains(QLatin1String(refresh), Qt::CaseInsensitive)) << text.toStdString();

    // The exposure stage: no note, the mark kept.
    w->ShowWorkflowDocks(1);
    EXPECT_TRUE(note->isHidden());
    EXPECT_TRUE(w->m_pImagePreview->IsAborted());
    w->ShowWorkflowDocks(4);
    EXPECT_FALSE(note->isHidden());
    EXPECT_EQ(note->text(), text);

    // The command the note names renews the picture.
    scripted.onRun = [](const char* kernel, int w, int h, uint16_t* buffer, MP_Params* block, float, float) {
        if (isTestKernel(kernel)) fill(buffer, w, h, block);
    };
    const QString path = dir.filePath(QStringLiteral("named.tif"));
    dialogs.AnswerSaveFile(path);
    if (kfmodel::PreviewMode() && MP_UI_GetScalingFactor() < 1.0f) dialogs.AnswerNo();
    named->trigger();
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(w->m_pImagePreview->IsAborted());
    EXPECT_TRUE(note->isHidden());
    EXPECT_EQ(workBuffer().front(), uint16_t(0.9f * 50000.0f));
}

// Escape as the desktop delivers it, to the window with the keyboard focus
// (the progress window, the main window or a floating dock), arriving while
// a long operator runs: the run stops, in every setting of the progress
// display, "never" included. The operator reports its progress every few
// milliseconds as the real ones report their rows; the key reaches the run at
// the next moment it takes the user's input, so the operator reports a few
// times more at most, not on to its end (a hang guard of 30 s).
TEST_F(RunStop, EscapeStopsTheRunWhicheverWindowHasTheFocus) {
    Load(600, 500);
    EnterPostProcessing();
    w->show();
    HDRPostProcessingDockWidget* dock = w->m_pPostProcessingDockWidget;
    ASSERT_NE(dock, nullptr);
    dock->setFloating(true);
    dock->show();
    const int setting = HDRProgressThread::ProgressBarSetting();
    enum ETarget { eProgressWindow, eMainWindow, eDock };
    for (const int display : {0, 1, 3}) {
        for (const ETarget target : {eProgressWindow, eMainWindow, eDock}) {
            // Without display there is no progress window to focus.
            if (display == 0 && target == eProgressWindow) continue;
            SCOPED_TRACE(QStringLiteral("display %1, target %2").arg(display).arg(int(target)).toStdString());
            HDRProgressThread::SetProgressBarSetting(display);
            qint64 sentAt = -1, stoppedAt = -1;
            int reportsAfterKey = 0;
            QWindow* focused = nullptr;
            QWindow* meant = nullptr;
            scripted.onRun = [&](const char* kernel, int width, int height, uint16_t* buffer, MP_Params* block, float,
                                 float) {
                if (!isTestKernel(kernel)) return;
                QElapsedTimer clock;
                clock.start();
                // A long operator reporting its rows as the real ones do.
                while (!MP_UI_GetAbort() && clock.elapsed() < kHangGuardMs) {
                    kf::core::reportProgress(5, float(clock.elapsed()) / float(kHangGuardMs));
                    QThread::msleep(4);
                    if (sentAt >= 0) {
                        ++reportsAfterKey;
                        continue;
                    }
                    HDRProgressThread* active = HDRProgressThread::Active();
                    QWidget* progressWindow = active && active->window() && active->window()->isVisible()
                                                  ? active->window()
                                                  : nullptr;
                    if (display != 0 && !progressWindow) continue;
                    QWidget* focus = target == eProgressWindow ? progressWindow
                                     : target == eMainWindow   ? static_cast<QWidget*>(w.get())
                                                               : static_cast<QWidget*>(dock);
                    // The desktop gives the window the focus; the key follows
                    // once it has it.
                    meant = focus->windowHandle();
                    if (QGuiApplication::focusWindow() != meant) {
                        focus->activateWindow();
                        if (target == eDock) dock->m_pSharpenGeneralDetailSlider->innerSlider()->setFocus();
                        continue;
                    }
                    // Queued: it arrives when the run next takes the user's input.
                    QMetaObject::invokeMethod(
                        qApp,
                        [&focused, meant] {
                            focused = QGuiApplication::focusWindow();
                            QTest::keyClick(focused ? focused : meant, Qt::Key_Escape);
                        },
                        Qt::QueuedConnection);
                    sentAt = clock.elapsed();
                }
                stoppedAt = clock.elapsed();
                fill(buffer, width, height / 2, block);
            };
            SetStrength(display == 1 ? 0.3f : 0.9f);
            w->updateCurrentPostProcessing();
            ASSERT_GE(sentAt, 0) << "the progress window never showed";
            EXPECT_EQ(focused, meant) << "the key went to another window than the one meant";
            EXPECT_TRUE(HDRMainWindow::Instance()->RunState().LastMainRunStopped());
            EXPECT_LE(reportsAfterKey, kReportsAfterKey) << stoppedAt - sentAt << " ms";
            EXPECT_FALSE(HDRProgressThread::stoppable());
            SetStrength(0.1f);
            scripted.onRun = nullptr;
            w->refreshClicked();
        }
    }
    HDRProgressThread::SetProgressBarSetting(setting);
    dock->setFloating(false);
}

// The same under a real X server with a window manager, the key made by the
// X server's test extension (xdotool) as a keyboard makes it: run by the test
// below in a child process on that display, not on its own.
TEST_F(RunStop, DISABLED_EscapeFromTheXServerStopsTheRun) {
    Load(600, 500);
    EnterPostProcessing();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    HDRProgressThread::SetProgressBarSetting(3);
    qint64 sentAt = -1, stoppedAt = -1;
    int reportsAfterKey = 0;
    QString focusedTitle;
    scripted.onRun = [&](const char* kernel, int width, int height, uint16_t* buffer, MP_Params* block, float, float) {
        if (!isTestKernel(kernel)) return;
        QElapsedTimer clock;
        clock.start();
        while (!MP_UI_GetAbort() && clock.elapsed() < kHangGuardMs) {
            kf::core::reportProgress(5, float(clock.elapsed()) / float(kHangGuardMs));
            QThread::msleep(4);
            if (sentAt >= 0) ++reportsAfterKey;
            HDRProgressThread* active = HDRProgressThread::Active();
            const bool shown = active && active->window() && active->window()->isVisible();
            // The window manager gives the new progress window the focus.
            if (sentAt >= 0 || !shown || clock.elapsed() < 700) continue;
            if (QGuiApplication::focusWindow()) focusedTitle = QGuiApplication::focusWindow()->title();
            kftest::Screenshot(active->window(), QStringLiteral("run_stop_xserver_progress"));
            sentAt = clock.elapsed();
            QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
        }
        stoppedAt = clock.elapsed();
        fill(buffer, width, height / 2, block);
    };
    SetStrength(0.9f);
    w->updateCurrentPostProcessing();
    std::fprintf(stderr, "focus: %s; Escape at %lld ms, run ended at %lld ms\n", qPrintable(focusedTitle),
                 (long long)sentAt, (long long)stoppedAt);
    ASSERT_GE(sentAt, 0) << "the progress window never showed";
    EXPECT_TRUE(HDRMainWindow::Instance()->RunState().LastMainRunStopped());
    EXPECT_LE(reportsAfterKey, kReportsAfterKey) << stoppedAt - sentAt << " ms";
}

// Five slider steps arrive during one run: that run stops and exactly one
// more follows, with the last value; the result is that value's.
TEST_F(RunStop, ChangesDuringARunSupersedeIt) {
    Load(600, 500);
    EnterPostProcessing();
    int runs = 0;
    bool moved = false;
    scripted.onRun = [&](const char* kernel, int width, int height, uint16_t* buffer, MP_Params* block, float,
                         float) {
        if (!isTestKernel(kernel)) return;
        ++runs;
        fill(buffer, width, height, block);
        if (moved) return;
        moved = true;
        for (int i = 1; i <= 5; ++i) {
            SetStrength(0.1f * float(i));
            w->updateCurrentPostProcessing();  // what the dock's slider does
        }
    };
    const int superseded = w->Document().SupersededRuns();
    SetStrength(0.9f);
    w->updateCurrentPostProcessing();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(w->Document().SupersededRuns(), superseded + 1);
    EXPECT_FALSE(HDRMainWindow::Instance()->RunState().LastMainRunStopped());
    EXPECT_FALSE(stack->bChanged);
    const std::vector<uint16_t> result = workBuffer();
    ASSERT_FALSE(result.empty());
    EXPECT_EQ(result.front(), uint16_t(0.5f * 50000.0f));
    EXPECT_EQ(result.back(), uint16_t(0.5f * 50000.0f));
    EXPECT_EQ(qRed(w->LastViewPixmap().toImage().pixel(0, 0)), uint16_t(0.5f * 50000.0f) >> 8);
}

// During a run the post-processing dock's sliders take the user's input;
// every other control's input is swallowed.
TEST_F(RunStop, OnlyTheDocksSlidersTakeInputDuringARun) {
    Load(600, 500);
    EnterPostProcessing();
    HDRPostProcessingDockWidget* dock = w->m_pPostProcessingDockWidget;
    ASSERT_NE(dock, nullptr);
    QAbstractSlider* inDock = dock->m_pSharpenGeneralDetailSlider->innerSlider();
    auto* outside = new QSlider(Qt::Horizontal, w->m_pExposureSeriesDock);
    outside->setRange(0, 100);
    outside->setValue(50);
    const int dockValue = inDock->value();
    int runs = 0;
    scripted.onRun = [&](const char* kernel, int width, int height, uint16_t* buffer, MP_Params* block, float,
                         float) {
        if (!isTestKernel(kernel)) return;
        fill(buffer, width, height, block);
        if (++runs > 1) return;
        QCoreApplication::postEvent(outside, new QKeyEvent(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier));
        QCoreApplication::postEvent(inDock, new QKeyEvent(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier));
        report();
    };
    SetStrength(0.9f);
    w->updateCurrentPostProcessing();
    EXPECT_NE(inDock->value(), dockValue);
    EXPECT_EQ(outside->value(), 50);
}

// The progress window names the running step (never "Tonemapping" during a
// sharpening), and its bar does not stand at its end while the sharpening
// after the stack runs: the stack fills it once, the chains fill it again.
TEST_F(RunStop, ProgressNamesTheRunningStepAndMoves) {
    Load(600, 500);
    EnterPostProcessing();
    HDRPostProcessingDockWidget* dock = w->m_pPostProcessingDockWidget;
    ASSERT_NE(dock, nullptr);
    dock->SetSharpenPresetByIndex(5);  // "improve sharpness": denoise, then sharpen
    std::map<std::string, QString> titles;
    std::map<std::string, int> bars;
    scripted.onRun = [&](const char* kernel, int width, int height, uint16_t* buffer, MP_Params* block, float start,
                         float) {
        if (isTestKernel(kernel)) fill(buffer, width, height, block);
        // The operator's first report, as its rows begin.
        HDRProgressThread::stepProgress(5, start);
        report();
        HDRProgressThread* active = HDRProgressThread::Active();
        if (!active || !active->window()) return;
        titles[kernel] = active->window()->windowTitle();
        bars[kernel] = active->window()->progressBar()->value();
    };
    g_progress.clear();
    HDRProgressThread::setProgressObserver(&observe);
    SetStrength(0.9f);
    w->updateCurrentPostProcessing();
    HDRProgressThread::setProgressObserver(nullptr);

    const QString base = QCoreApplication::translate("HDRProgressThread", "Fortschritt");
    auto title = [](const char* text) { return QCoreApplication::translate("ProgressWindowTitle", text); };
    ASSERT_TRUE(titles.count(CountingRunner::kKernel));
    ASSERT_TRUE(titles.count("MP_calcPixelHDLumSharpen"));
    ASSERT_TRUE(titles.count("MP_calcPixelDeNoiseLumHD"));
    EXPECT_TRUE(titles[CountingRunner::kKernel].startsWith(base + QLatin1Char(' ') + title("Nachbearbeitung")))
        << qPrintable(titles[CountingRunner::kKernel]);
    EXPECT_EQ(titles["MP_calcPixelDeNoiseLumHD"], base + QLatin1Char(' ') + title("Entrauschen"));
    EXPECT_EQ(titles["MP_calcPixelHDLumSharpen"], base + QLatin1Char(' ') + title("Schärfen"));
    for (const auto& [kernel, text] : titles) EXPECT_FALSE(text.contains(QLatin1String("Tonemapping"))) << kernel;

    // When the sharpening begins the bar shows its share of the chains,
    // not the 100 % the stack reached.
    EXPECT_LT(bars["MP_calcPixelHDLumSharpen"], 90);
    EXPECT_GT(bars["MP_calcPixelHDLumSharpen"], bars["MP_calcPixelDeNoiseLumHD"]);
    ASSERT_FALSE(g_progress.empty());
    EXPECT_NEAR(g_progress.back(), 1.0f, 1e-4f);
}

// A measurement, not run in CI: on a 12 MP photograph with the strongest
// camera-shake correction, the time from Escape to the end of the stopped
// run (printed), and the previous result kept.
TEST_F(RunStop, DISABLED_StopLatencyOnALargePhoto) {
    kfpipeline::SetKernelRunner(nullptr);  // the real operators
    kftest::Rgb16Image small = kftest::skimagePhoto("astronaut.png");
    ASSERT_GT(small.width, 0);
    kftest::Rgb16Image photo(4000, 3000);
    for (int y = 0; y < photo.height; ++y)
        for (int x = 0; x < photo.width; ++x)
            for (int c = 0; c < 3; ++c) photo.at(x, y, c) = small.at(x * small.width / 4000, y * small.height / 3000, c);
    const QString file = kfphototest::writeTiff16(dir.filePath(QStringLiteral("big.tif")), photo);
    auto* series = new CExposureSeries();
    VecSExp list(1);
    list[0].path = file;
    kfmodel::SetPreviewMode(false);
    ASSERT_EQ(series->LoadImages(list), 1);
    delete w->Document().m_pSeries;
    w->Document().m_pSeries = series;
    CProgramSettings::Instance()->SetPreviewMode(false);
    stack = std::make_unique<CPostProcessing>();
    w->ShowWorkflowDocks(4);
    w->Document().m_pStack = stack.get();
    w->m_pPostProcessingDockWidget->SetSharpenPresetByIndex(18);
    stack->bChanged = true;
    QElapsedTimer full;
    full.start();
    w->updateCurrentPostProcessing();
    const qint64 fullMs = full.elapsed();
    const std::vector<uint16_t> previous = workBuffer();
    w->m_pPostProcessingDockWidget->SetSharpenPresetByIndex(17);
    stack->bChanged = true;
    QElapsedTimer clock;
    qint64 escapeAt = -1;
    QTimer::singleShot(int(fullMs / 2), [&] {
        escapeAt = clock.elapsed();
        QCoreApplication::postEvent(w.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    });
    clock.start();
    w->updateCurrentPostProcessing();
    const qint64 endAt = clock.elapsed();
    std::printf("full run %lld ms; Escape at %lld ms, run ended at %lld ms: %lld ms after Escape\n",
                (long long)fullMs, (long long)escapeAt, (long long)endAt, (long long)(endAt - escapeAt));
    EXPECT_TRUE(HDRMainWindow::Instance()->RunState().LastMainRunStopped());
    EXPECT_TRUE(workBuffer() == previous);
}

// Escape from a real X server: an Xvfb display with the openbox window
// manager, on which the test above runs in a child process and presses
// Escape with xdotool while the progress window has the focus.
TEST(RunStopOnADesktop, EscapeFromTheXServerStopsTheRun) {
    kftest::DesktopSession desktop;
    ASSERT_TRUE(desktop.ok()) << desktop.error().toStdString();
    const QString child = QStringLiteral("RunStop.DISABLED_EscapeFromTheXServerStopsTheRun");
    const kftest::SChildResult r = kftest::RunChildTest(
        child, {QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("DISPLAY=") + desktop.display()}, 120000);
    EXPECT_TRUE(kftest::PassedAlone(r, child));
}
