#include "app/application.h"

#include <utility>

#include <QAbstractNativeEventFilter>
#include <QDebug>
#include <QFileOpenEvent>
#include <QAbstractSlider>
#include <QAction>
#include <QKeySequence>
#include <QMetaMethod>
#include <QLineEdit>
#include <QShortcut>
#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <memory>
#include <new>
#include <typeinfo>

#include "app/blocked_close.h"
#include "app/progress_service.h"
#include "app/single_instance.h"
#include "app/version.h"
#include "core/mp_settings.h"
#include "gui/dialog_service.h"
#include "gui/frame_host.h"
#include "gui/log.h"
#include "platform/os_info.h"
#include "platform/user_paths.h"

namespace {

QString readableTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : type.name());
}

// Input the user makes; while the core is busy it is swallowed. Everything
// else (queued calls, timers, deferred deletes, paints, socket activity)
// passes, so that the running calculation's own machinery keeps working.
// A running job that a forwarded file replaces (a load).
bool g_jobReplacedByMessages = false;

bool isUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::NonClientAreaMouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::DragLeave:
        case QEvent::Drop:
        case QEvent::ContextMenu:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::NativeGesture:
            return true;
        default:
            return false;
    }
}

// The widget an input event is for: the widget itself, or for an event that
// reaches a top-level window first, the widget holding the mouse, under the
// pointer, or with the keyboard focus.
QWidget* inputTarget(QObject* watched, QEvent* e) {
    if (watched->isWidgetType()) return static_cast<QWidget*>(watched);
    if (!watched->isWindowType()) return nullptr;
    switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            return QApplication::focusWidget();
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            if (QWidget* grabber = QWidget::mouseGrabber()) return grabber;
            return QApplication::widgetAt(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
        case QEvent::Wheel:
            return QApplication::widgetAt(static_cast<QWheelEvent*>(e)->globalPosition().toPoint());
        default:
            return nullptr;
    }
}

// A slider or spin box (or a part of one) inside a widget marked to pass
// during a stoppable run.
bool passesDuringRun(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::ContextMenu || e->type() == QEvent::Shortcut) return false;
    QWidget* target = inputTarget(watched, e);
    bool control = false;
    for (QWidget* w = target; w; w = w->parentWidget()) {
        if (qobject_cast<QAbstractSlider*>(w) || qobject_cast<QAbstractSpinBox*>(w)) control = true;
        if (w->property(HDRApplication::kPassesDuringRun).toBool()) return control;
        if (w->isWindow()) break;
    }
    return false;
}

// A press of Escape, or the shortcut check that comes before it.
bool isEscape(const QEvent* e) {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride) return false;
    return static_cast<const QKeyEvent*>(e)->key() == Qt::Key_Escape;
}

// A key with Ctrl, Alt or Meta in a text field (a slider's value box, a
// spin box) that one of the window's commands has as its shortcut. Text
// fields claim a few such keys for line editing on Linux (Ctrl+E moves to
// the end of the line, Ctrl+K deletes to it, ...): with the focus in a value
// box just typed into, the command the user presses would do nothing. The
// field keeps clipboard, selection and undo keys.
bool isCommandKeyInTextField(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::ShortcutOverride) return false;
    const auto* k = static_cast<const QKeyEvent*>(e);
    if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) return false;
    for (const QKeySequence::StandardKey kept : {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
                                                 QKeySequence::SelectAll, QKeySequence::Undo, QKeySequence::Redo})
        if (k->matches(kept)) return false;
    QWidget* field = inputTarget(watched, e);
    if (!qobject_cast<QLineEdit*>(field) && !qobject_cast<QAbstractSpinBox*>(field)) return false;
    const QKeySequence pressed(k->keyCombination());
    const QWidget* window = field->window();
    for (const QAction* a : window->findChildren<QAction*>())
        if (a->isEnabled() && a->shortcuts().contains(pressed)) return true;
    for (const QShortcut* s : window->findChildren<QShortcut*>())
        if (s->isEnabled() && s->key() == pressed) return true;
    return false;
}

bool passesBusyFilter(QObject* watched) {
    if (!watched) return false;
    if (watched->isWidgetType()) {
        const QWidget* window = static_cast<QWidget*>(watched)->window();
        return window && window->property(HDRApplication::kPassesBusyFilter).toBool();
    }
    if (watched->isWindowType()) return watched->property(HDRApplication::kPassesBusyFilter).toBool();
    return false;
}

}  // namespace

HDRApplication::HDRApplication(int& argc, char** argv, const QString& key) : QApplication(argc, argv) {
    installEventFilter(this);
    m_pBlockedCloseFilter = kfapp::MakeBlockedCloseFilter();
    if (m_pBlockedCloseFilter) installNativeEventFilter(m_pBlockedCloseFilter.get());
    m_sOperatingSystem = tr("Betriebssystem") + QStringLiteral(": ") + kf::platform::osText();
    // The per-user folder is taken (or found held) before anything in it is
    // touched.
    m_pChannel = new kfapp::CSingleInstanceChannel(key, kf::platform::userSettingsFolder(),
                                                 kfapp::CSingleInstanceChannel::ETake::WhenFree, this);
    // A text kept is handed over at once when the program is idle.
    connect(m_pChannel, &kfapp::CSingleInstanceChannel::messageArrived, this, &HDRApplication::checkForMessage,
            Qt::QueuedConnection);
    if (m_pChannel->isOwner()) startPolling();
}

void HDRApplication::startPolling() {
    if (m_pPollTimer) return;
    m_pPollTimer = new QTimer(this);
    m_pPollTimer->setInterval(100);
    connect(m_pPollTimer, &QTimer::timeout, this, &HDRApplication::checkForMessage);
    m_pPollTimer->start();
}

HDRApplication::~HDRApplication() {
    removeEventFilter(this);
    if (m_pBlockedCloseFilter) removeNativeEventFilter(m_pBlockedCloseFilter.get());
    delete m_pChannel;
    m_pChannel = nullptr;
}

bool HDRApplication::isRunning() const { return m_pChannel && m_pChannel->isRunning(); }

kfapp::EHandOver HDRApplication::handOver(const QString& text) {
    if (!m_pChannel) return kfapp::EHandOver::NoAnswer;
    const kfapp::EHandOver result = m_pChannel->handOver(text);
    if (result == kfapp::EHandOver::BecameOwner) startPolling();
    return result;
}

bool HDRApplication::isListening() const { return m_pChannel && m_pChannel->isListening(); }

void HDRApplication::beginClosing() {
    if (m_pChannel) m_pChannel->setClosing(true);
}

void HDRApplication::cancelClosing() {
    if (m_pChannel) m_pChannel->setClosing(false);
}

bool HDRApplication::isClosing() const { return m_pChannel && m_pChannel->isClosing(); }

QStringList HDRApplication::takeUndeliveredMessages() { return m_pChannel ? m_pChannel->takeAll() : QStringList(); }

void HDRApplication::releaseFolder() {
    if (m_pPollTimer) m_pPollTimer->stop();
    if (m_pChannel) m_pChannel->release();
}

bool HDRApplication::keepMessage(const QString& text) {
    if (!m_pChannel || !isSignalConnected(QMetaMethod::fromSignal(&HDRApplication::messageAvailable))) return false;
    m_pChannel->putBack(text);
    return true;
}

void HDRApplication::SetJobReplacedByMessages(bool on) {
    g_jobReplacedByMessages = on;
    if (auto* app = qobject_cast<HDRApplication*>(QCoreApplication::instance())) {
        app->m_bLastLoadReplaced = !on && app->m_bReplacementAsked;
        app->m_bReplacementAsked = false;
    }
}

bool HDRApplication::TakeLastLoadReplaced() {
    auto* app = qobject_cast<HDRApplication*>(QCoreApplication::instance());
    return app && std::exchange(app->m_bLastLoadReplaced, false);
}

bool HDRApplication::IsIdleForMessages() {
    return HDRProgressThread::Active() == nullptr && !IsCoreBusy() && MP_UI_GetCalculationRunning() == 0 &&
           QApplication::activeModalWidget() == nullptr && QApplication::activePopupWidget() == nullptr;
}

void HDRApplication::checkForMessage() {
    if (!m_pChannel || !m_pChannel->hasMessage() || m_pChannel->isClosing()) return;
    if (m_bDelivering || !IsIdleForMessages()) {
        // A load gives way to the newer file; any other job ends first.
        if (g_jobReplacedByMessages && !m_bReplacementAsked && HDRProgressThread::stoppable()) {
            m_bReplacementAsked = true;
            GUI::Log(QStringLiteral("A file of a second start replaces the running load"));
            HDRProgressThread::requestStop();
        }
        return;
    }
    // Nobody to hand it to yet (the window is still being built): it waits.
    if (!isSignalConnected(QMetaMethod::fromSignal(&HDRApplication::messageAvailable))) return;
    // Handed over from the event loop, not from this timer's call: the timer
    // must go on firing while the file loads, or a newer start could not
    // replace that load.
    m_bDelivering = true;
    const QString text = m_pChannel->takeMessage();
    QMetaObject::invokeMethod(
        this,
        [this, text] {
            // A close that began meanwhile leaves it to whoever comes next.
            if (m_pChannel && m_pChannel->isClosing()) m_pChannel->putBack(text);
            else emit messageAvailable(text);
            m_bDelivering = false;
        },
        Qt::QueuedConnection);
}

bool HDRApplication::IsCoreBusy() {
    return MP_UI_GetGhostOptimizationState() != 0 || MP_UI_GetSliderSweep() == 1 ||
           MP_UI_GetPreviewGenerationMode() > 0 || HDRProgressThread::stoppable();
}

void HDRApplication::MarkPassesBusyFilter(QWidget* window) {
    if (!window) return;
    window->setProperty(kPassesBusyFilter, true);
    if (QWindow* handle = window->windowHandle()) handle->setProperty(kPassesBusyFilter, true);
}

bool HDRApplication::event(QEvent* e) {
    if (e->type() == QEvent::FileOpen) {
        m_sFileOpenPath = static_cast<QFileOpenEvent*>(e)->file();
        return true;
    }
    return QApplication::event(e);
}

bool HDRApplication::eventFilter(QObject* watched, QEvent* e) {
    // Taken from the field before it can accept the key, so the key stays
    // unclaimed and the command's shortcut fires.
    if (isCommandKeyInTextField(watched, e) && !IsCoreBusy()) return true;
    if (!isUserInput(e->type()) || !IsCoreBusy()) return QApplication::eventFilter(watched, e);
    const bool stoppable = HDRProgressThread::stoppable();
    // Escape stops whichever window has the keyboard focus: the progress
    // window (which the desktop activates when it shows), the main window or
    // a dock. The stop is taken from the shortcut check that comes first, as
    // well as from the key press: a key for a window the modal progress
    // window blocks gets no further than that check, and no shortcut on
    // Escape may take the key before it arrives. Both only set flags, so
    // the one key press counts once.
    if (isEscape(e)) {
        if (e->type() == QEvent::ShortcutOverride) e->accept();
        MP_UI_SetEscapePressed(1);
        if (stoppable) HDRProgressThread::requestStop();
        return true;
    }
    if (passesBusyFilter(watched)) return QApplication::eventFilter(watched, e);
    if (HDRProgressThread::controlsPass() && passesDuringRun(watched, e)) return QApplication::eventFilter(watched, e);
    return true;
}

bool HDRApplication::notify(QObject* receiver, QEvent* e) {
    try {
        return QApplication::notify(receiver, e);
    } catch (const std::bad_alloc& ex) {
        handleCrash(receiver, e, ex.what(), true);
    } catch (const std::exception& ex) {
        handleCrash(receiver, e, ex.what(), false);
    } catch (...) {
        handleCrash(receiver, e, "unknown exception", false);
    }
    return false;
}

void HDRApplication::handleCrash(QObject* receiver, QEvent* e, const char* what, bool outOfMemory) {
    // A second fault while the first is reported (the report box runs its
    // own event loop) only ends the loop.
    if (m_bHandlingCrash) {
        QCoreApplication::exit(1);
        return;
    }
    m_bHandlingCrash = true;

    GUI::IFrameHost& host = GUI::FrameHost();
    bool saved = false;
    if (host.HasMainWindow()) {
        try {
            saved = host.saveProjectToPath(host.getUserFolder() + QStringLiteral("Recover") +
                                           QStringLiteral(".keenframeProject"));
        } catch (...) {
            saved = false;
        }
    }

    const QString br = QStringLiteral("\r\n");
    QString report = tr("Client Version") + QStringLiteral(": ") + QLatin1String(kfapp::kVersionText) +
                     QStringLiteral(" (64-Bit)") + br;
    report += m_sOperatingSystem + br + br;
    if (outOfMemory) report += tr("Ein schwerwiegender Speicherfehler ist aufgetreten") + br + br;
    else report += tr("Ein schwerwiegender Fehler ist aufgetreten") + (saved ? br + br : QString());
    if (saved) {
        report += tr("Eine Projektdatei wurde gespeichert - dieses Projekt wird mit dem nächsten regulären "
                     "Programmstart automatisch geladen.") +
                  br + br;
    }
    if (outOfMemory) {
        const QString objectName = receiver ? QString::fromLocal8Bit(receiver->objectName().toLocal8Bit()) : QString();
        report += QStringLiteral("Error %1 sending event %2 to object %3 (%4)")
                      .arg(QString::fromLocal8Bit(what), e ? readableTypeName(typeid(*e)) : QStringLiteral("?"),
                           objectName, receiver ? readableTypeName(typeid(*receiver)) : QStringLiteral("?"));
    }
    GUI::Log(QStringLiteral("HDRApplication::notify() -> ") + report);
    try {
        GUI::Dialogs().Notice(nullptr, applicationDisplayName(), report, tr("OK"), QMessageBox::Critical);
    } catch (...) {
    }
    // A crash must not look like a normal end.
    QCoreApplication::exit(1);
    m_bHandlingCrash = false;
}
