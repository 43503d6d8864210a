#include "app/progress_service.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "app/application.h"
#include "app/progress_window.h"
#include "core/log.h"
#include "core/mp_settings.h"
#include "core/progress_hook.h"
#include "gui/frame_host.h"
#include "model/model_services.h"
#include "pipeline/pipeline_services.h"
#include "platform/clock.h"

namespace {

std::atomic<HDRProgressThread*> g_active{nullptr};
std::atomic<int> g_progressBarSetting{-1};
std::atomic<HDRProgressThread::ProgressObserver> g_observer{nullptr};
std::atomic<bool> g_stoppable{false};
std::atomic<bool> g_controlsPass{false};

bool onGuiThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// When the stoppable job's first stop request came.
constexpr int64_t kNoStopRequest = INT64_MIN;
std::atomic<int64_t> g_stopRequestedAt{kNoStopRequest};

// When the GUI thread last handed the user's input to a stoppable job.
std::atomic<int64_t> g_lastInputPass{INT64_MIN};
// How often a stoppable job takes the user's input at most: often enough that
// a stop arrives well within half a second, seldom enough to cost nothing.
constexpr int64_t kInputPassIntervalMs = 40;

// Keeps the window painted while the operation blocks the GUI thread. A job
// the user may stop takes the input too (the application's filter lets only
// the stop through), or Escape and the stop button would wait for its end.
void processPendingEvents() {
    if (!onGuiThread()) return;
    if (g_stoppable.load()) g_lastInputPass.store(kf::platform::counterNow(), std::memory_order_relaxed);
    QCoreApplication::processEvents(g_stoppable.load() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

// The window is application-modal, except during a job the user may stop:
// Qt would drop every key for the windows a modal window blocks before the
// application's filter sees it, so Escape pressed with the focus in the main
// window or a dock would stop nothing, and the dock's sliders that supersede
// a main run would not move. The filter keeps every other input out then.
void setModality(HDRProgressWindow* window, bool stoppable) {
    const Qt::WindowModality modality = stoppable ? Qt::NonModal : Qt::ApplicationModal;
    if (window->windowModality() == modality) return;
    // A shown window takes a new modality only when shown again.
    const bool visible = window->isVisible();
    if (visible && !stoppable) return;
    if (visible) window->hide();
    window->setWindowModality(modality);
    if (visible) window->show();
}

void showStopButton(HDRProgressThread* active, bool on) {
    if (!active || !active->window()) return;
    setModality(active->window(), on);
    if (on) {
        active->window()->showCancelButton(false);
    } else {
        active->window()->stopButton()->setEnabled(false);
        active->window()->stopButton()->hide();
        active->window()->waitIcon()->show();
    }
}

// The model's progress reports take the same path as everybody else's.
class CModelProgressSink final : public kfmodel::IProgressSink {
public:
    void setTitle(int step, const QString& title) override {
        if (step >= 0) HDRProgressThread::beginStep(step, false);
        HDRProgressThread::setProgressTitle(title);
    }
    void info(int step, const QString& text, float fraction) override {
        HDRProgressThread::message(step, text, eMSG_INFO, fraction);
    }
    void error(int step, const QString& text) override {
        HDRProgressThread::message(step, text, eMSG_ERROR, -1.0f);
    }
    void progress(int step, float fraction) override { HDRProgressThread::stepProgress(step, fraction); }
};
CModelProgressSink g_modelSink;

// The core, the runtime, the operators and the layers up to the files report
// through the core's hook; it hands everything to this service.
class CCoreProgressSink final : public kf::core::IProgressHook {
public:
    void stepProgress(int step, float progress) override { HDRProgressThread::stepProgress(step, progress); }
    void beginStep(int step, bool lock) override { HDRProgressThread::beginStep(step, lock); }
    void message(int step, const QString& text, int type, float progress) override {
        HDRProgressThread::message(step, text, type, progress);
    }
    void setProgressTitle(const QString& title) override { HDRProgressThread::setProgressTitle(title); }
    void takeUserInput() override { HDRProgressThread::takeUserInput(); }
};
CCoreProgressSink g_coreSink;

void registerTypes() {
    static const bool once = [] {
        qRegisterMetaType<SMessage>("SMessage");
        qRegisterMetaType<f32>("f32");
        return true;
    }();
    (void)once;
}

}  // namespace

// ---------------------------------------------------------------- settings

void HDRProgressThread::SetProgressBarSetting(int index) { g_progressBarSetting.store(index); }
int HDRProgressThread::ProgressBarSetting() { return g_progressBarSetting.load(); }
bool HDRProgressThread::displayOff() { return g_progressBarSetting.load() == 0; }
HDRProgressThread* HDRProgressThread::Active() { return g_active.load(); }
void HDRProgressThread::setProgressObserver(ProgressObserver observer) {
    install();
    g_observer.store(observer);
}

void HDRProgressThread::install() {
    kf::core::setProgressHook(&g_coreSink);
    kfpipeline::SetProgressRestart(&HDRProgressThread::restartStep);
    kfmodel::SetProgressSink(&g_modelSink);
}

// ---------------------------------------------------------------- lifetime

HDRProgressThread::HDRProgressThread(int steps, int delayMs) : QThread(nullptr) {
    // Without display, with another progress active, or away from the GUI
    // thread (where no window may be made) the instance stays inert.
    if (displayOff() || !onGuiThread()) return;
    HDRProgressThread* expected = nullptr;
    if (!g_active.compare_exchange_strong(expected, this)) return;

    m_iStepCount = std::max(1, steps);
    m_bStepsLocked = false;
    m_bFinished = false;
    m_bPaused = false;
    m_iDelay = std::max(0, delayMs);
    switch (g_progressBarSetting.load()) {
        case 1: m_iDelay = 500; break;
        case 2: m_iDelay = 1000; break;
        default: break;
    }

    registerTypes();
    m_pWindow = new HDRProgressWindow();
    m_pWindow->m_sTitleBase = tr("Fortschritt");
    m_pWindow->setWindowTitle(m_pWindow->m_sTitleBase);
    m_pWindow->setStyleSheet(GUI::FrameHost().ReplaceStyleTags(
        QStringLiteral("QWidget { background-color: #STYLE_BACKGROUND; }"), INT_MAX));

    connect(this, &HDRProgressThread::showWindow, m_pWindow, &QWidget::show, Qt::QueuedConnection);
    connect(this, &HDRProgressThread::repaintWindow, m_pWindow, qOverload<>(&QWidget::update), Qt::QueuedConnection);
    connect(this, &HDRProgressThread::sendMessage, m_pWindow, &HDRProgressWindow::receiveMessage,
            Qt::QueuedConnection);
    connect(this, &HDRProgressThread::updateWindowTitle, m_pWindow, &HDRProgressWindow::updateWindowTitle,
            Qt::QueuedConnection);
    connect(m_pWindow->continueButton(), &QPushButton::clicked, this, &HDRProgressThread::continueClicked,
            Qt::QueuedConnection);
    // The button sets the core's abort flag only for a job that the flag
    // stops (a main run, a load). A job that shows the button for itself
    // connects its own receiver: the batch ends after the photo it is working
    // on, which the flag would cut short.
    connect(m_pWindow->stopButton(), &QPushButton::clicked, this, [] {
        if (g_stoppable.load()) HDRProgressThread::requestStop();
    });
    if (g_stoppable.load()) showStopButton(this, true);

    if (m_iDelay == 0) {
        emit showWindow();
        emit repaintWindow();
        processPendingEvents();
    }
    start(QThread::InheritPriority);
}

HDRProgressThread::~HDRProgressThread() {
    if (m_pWindow) {
        finish(this);
        HDRProgressThread* self = this;
        g_active.compare_exchange_strong(self, nullptr);
        delete m_pWindow;
        m_pWindow = nullptr;
    }
    if (isRunning()) wait();
}

void HDRProgressThread::run() {
    if (displayOff() || g_active.load() != this) return;
    QMutexLocker lock(&m_Mutex);
    if (m_bFinished && !m_bPaused) return;
    // While the operation runs the watchdog looks once per delivery interval
    // for a report held back: the last report of a burst (an operator's end
    // on a worker thread, say) reaches the bar one interval later, not only
    // when the operation finishes.
    const auto waitAndDeliver = [&](QDeadlineTimer until) {
        const QDeadlineTimer tick(kDeliveryIntervalMs);
        m_WaitCondition.wait(&m_Mutex, until.deadline() < tick.deadline() ? until : tick);
        if (m_bFinished || !m_bDeliveryPending.load(std::memory_order_relaxed)) return;
        lock.unlock();
        deliverHeldWhenDue();
        lock.relock();
    };
    const QDeadlineTimer delay(m_iDelay);
    while (!m_bFinished && !delay.hasExpired()) waitAndDeliver(delay);
    // An operation that ends within the delay never shows its window; one
    // that ended with an error shows it in any case.
    if (m_bFinished && !m_bPaused) return;
    emit showWindow();
    while (!m_bFinished) waitAndDeliver(QDeadlineTimer(QDeadlineTimer::Forever));
    while (m_bPaused) m_WaitCondition.wait(&m_Mutex, QDeadlineTimer(250));
}

void HDRProgressThread::deliverHeldWhenDue() {
    const int64_t last = m_iLastDelivery.load(std::memory_order_relaxed);
    const int64_t interval = kf::platform::counterFrequency() * kDeliveryIntervalMs / 1000;
    if (last != kNever && kf::platform::counterNow() - last < interval) return;
    flushPending();
}

void HDRProgressThread::continueClicked() {
    if (displayOff()) return;
    QMutexLocker lock(&m_Mutex);
    m_bPaused = false;
    m_WaitCondition.wakeAll();
}

void HDRProgressThread::finish(HDRProgressThread* thread) {
    if (displayOff() || !thread || !thread->m_pWindow || g_active.load() != thread) return;
    HDRProgressWindow* window = thread->m_pWindow;
    // The bar ends on the last value reported.
    thread->flushPending();
    bool error = false;
    {
        QMutexLocker lock(&thread->m_Mutex);
        if (thread->m_bFinished) return;
        thread->m_bFinished = true;
        // Reports from other threads may still be on their way to the
        // window; the instance has counted them already.
        error = thread->m_iHighestType.load() >= eMSG_ERROR || window->highestMessageType() >= unsigned(eMSG_ERROR);
        thread->m_bPaused = error;
        thread->m_WaitCondition.wakeAll();
    }
    if (error) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        window->showError();
        // During a slider sweep, a preset gallery or the variants browser
        // nobody stands by to click: the error is logged, the job goes on.
        if (HDRApplication::IsCoreBusy()) thread->continueClicked();
        while (thread->isRunning()) {
            {
                QMutexLocker lock(&thread->m_Mutex);
                if (!thread->m_bPaused) break;
                thread->m_WaitCondition.wait(&thread->m_Mutex, QDeadlineTimer(50));
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
    }
    thread->wait();
}

void HDRProgressThread::finishActive() { finish(g_active.load()); }

void HDRProgressThread::setStoppable(bool on, bool controlsPass) {
    if (on) g_stopRequestedAt.store(kNoStopRequest, std::memory_order_relaxed);
    g_controlsPass.store(on && controlsPass);
    g_stoppable.store(on);
    if (onGuiThread()) showStopButton(g_active.load(), on);
}

bool HDRProgressThread::stoppable() { return g_stoppable.load(); }
bool HDRProgressThread::controlsPass() { return g_stoppable.load() && g_controlsPass.load(); }

HDRProgressThread::CStoppableJob::CStoppableJob() : m_bWasStoppable(g_stoppable.load()) {
    if (m_bWasStoppable) return;
    MP_UI_SetAbort(0);
    setStoppable(true, false);
}

HDRProgressThread::CStoppableJob::~CStoppableJob() { end(); }

void HDRProgressThread::CStoppableJob::end() {
    if (m_bWasStoppable || m_bEnded) return;
    m_bEnded = true;
    setStoppable(false);
    MP_UI_SetAbort(0);
}

void HDRProgressThread::requestStop() {
    int64_t none = kNoStopRequest;
    g_stopRequestedAt.compare_exchange_strong(none, kf::platform::counterNow(), std::memory_order_relaxed);
    MP_UI_SetAbort(1);
}

qint64 HDRProgressThread::msSinceStopRequest() {
    const int64_t at = g_stopRequestedAt.load(std::memory_order_relaxed);
    if (at == kNoStopRequest) return -1;
    return qint64((kf::platform::counterNow() - at) * 1000 / kf::platform::counterFrequency());
}

void HDRProgressThread::takeUserInput() {
    if (!g_stoppable.load() || !onGuiThread()) return;
    const int64_t last = g_lastInputPass.load(std::memory_order_relaxed);
    const int64_t interval = kf::platform::counterFrequency() * kInputPassIntervalMs / 1000;
    if (last != INT64_MIN && kf::platform::counterNow() - last < interval) return;
    processPendingEvents();
}

// ---------------------------------------------------------------- reports

void HDRProgressThread::addStep(int step) {
    if (!findStep(step)) m_Steps.append(SProgressStep{step, 0.0f});
}

SProgressStep* HDRProgressThread::findStep(int step) {
    for (SProgressStep& s : m_Steps)
        if (s.iStep == step) return &s;
    return nullptr;
}

float HDRProgressThread::record(const SMessage& m) {
    QMutexLocker lock(&m_Mutex);
    SProgressStep* step = findStep(m.iStep);
    if (!step) return -1.0f;
    if (m.fProgress >= 0.0f && m.fProgress >= step->fProgress) step->fProgress = m.fProgress;
    return overallLocked();
}

float HDRProgressThread::overallLocked() const {
    float overall = 0.0f;
    for (const SProgressStep& s : m_Steps) overall += s.fProgress / float(m_iStepCount);
    return std::clamp(overall, 0.0f, 1.0f);
}

void SMessage::send() const {
    // What the user is told of a fault stands in the program's log as well.
    if (iType >= eMSG_ERROR && !sText.isEmpty()) kf::log::write("Error: %s\n", sText.toUtf8().constData());
    HDRProgressThread* active = g_active.load();
    if (HDRProgressThread::displayOff() || !active || !active->m_pWindow) return;
    if (active->record(*this) < 0.0f) {
        // Reports of steps nobody registered are dropped, except error
        // lines: the user must learn of an error whichever step it names.
        if (iType < eMSG_ERROR || sText.isEmpty()) return;
    }
    if (iType > active->m_iHighestType.load()) active->m_iHighestType.store(iType);
    // Pure progress reports come from inner loops: they reach the window at
    // most ten times a second (each repaints the bar), so that reporting stays
    // well under one percent of the run. Log lines always go out at once,
    // with the latest overall value.
    const int64_t now = kf::platform::counterNow();
    if (sText.isEmpty() && iType == eMSG_INFO) {
        const int64_t last = active->m_iLastDelivery.load(std::memory_order_relaxed);
        const int64_t interval = kf::platform::counterFrequency() * HDRProgressThread::kDeliveryIntervalMs / 1000;
        if (last != HDRProgressThread::kNever && now - last < interval) {
            active->m_bDeliveryPending.store(true);
            return;
        }
    }
    active->deliver(*this, now);
}

void HDRProgressThread::deliver(const SMessage& m, int64_t now) {
    m_iLastDelivery.store(now, std::memory_order_relaxed);
    // The flag drops before the value is read: a report recorded after the
    // read sets it again and goes out later, whichever thread made it.
    m_bDeliveryPending.store(false);
    float overall;
    {
        QMutexLocker lock(&m_Mutex);
        overall = overallLocked();
    }
    emit sendMessage(m, overall);
    emit repaintWindow();
    processPendingEvents();
}

void HDRProgressThread::flushPending() {
    if (!m_bDeliveryPending.load()) return;
    SMessage m;
    {
        QMutexLocker lock(&m_Mutex);
        m.iStep = m_Steps.isEmpty() ? 0 : m_Steps.first().iStep;
    }
    deliver(m, kf::platform::counterNow());
}

void HDRProgressThread::setProgressTitle(const QString& title) {
    HDRProgressThread* active = g_active.load();
    if (displayOff() || !active || !active->m_pWindow) return;
    emit active->updateWindowTitle(title);
    emit active->repaintWindow();
}

void HDRProgressThread::beginStep(int step, bool lock) {
    HDRProgressThread* active = g_active.load();
    if (displayOff() || !active || !active->m_pWindow) return;
    QMutexLocker guard(&active->m_Mutex);
    if (active->m_bStepsLocked) return;
    active->addStep(step);
    active->m_bStepsLocked = lock;
}

void HDRProgressThread::restartStep(int step) {
    HDRProgressThread* active = g_active.load();
    if (displayOff() || !active || !active->m_pWindow) return;
    QMutexLocker guard(&active->m_Mutex);
    if (SProgressStep* s = active->findStep(step)) s->fProgress = 0.0f;
}

void HDRProgressThread::message(int step, const QString& text, int type, float progress) {
    SMessage m;
    m.iStep = step;
    m.sText = text;
    m.iType = type;
    m.fProgress = progress;
    m.send();
}

void HDRProgressThread::messageText(int step, const QString& text, int type) { message(step, text, type, -1.0f); }

void HDRProgressThread::stepProgress(int step, float progress) {
    // With the progress display off, or a report the window drops, the
    // user's stop must still get through.
    takeUserInput();
    if (displayOff()) return;
    if (const auto observer = g_observer.load()) observer(step, progress);
    message(step, QString(), eMSG_INFO, progress);
}

void HDRProgressThread::reportProgress(int step, float progress) {
    MP_UI_SetProgress(progress);
    if (displayOff()) return;
    if (step >= 0) stepProgress(step, progress);
}
