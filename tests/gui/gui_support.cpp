#include "gui_support.h"

#include "gui/window_bases.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <QDesktopServices>

namespace kftest {

UrlRecorder::UrlRecorder() {
    for (const char* scheme : {"http", "https", "file"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
}

UrlRecorder::~UrlRecorder() {
    for (const char* scheme : {"http", "https", "file"}) QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
}


QString TestOutputFolder() {
    const QByteArray base = qgetenv("KF_TEST_OUTPUT");
    const QString folder = (base.isEmpty() ? QDir::tempPath() + QStringLiteral("/kf-test-output")
                                           : QString::fromLocal8Bit(base)) +
                           QStringLiteral("/gui");
    QDir().mkpath(folder);
    return folder;
}

QImage Screenshot(QWidget* widget, const QString& name) {
    // No blinking text cursor or focus frame in the pictures.
    if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
    // Layout requests travel up one level per round.
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
    const QImage image = widget->grab().toImage();
    const QString folder = TestOutputFolder();
    image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    return image;
}

bool ShootingDialogs::RunMessageBox(HDRMessageBox& box) {
    if (!shots.isEmpty()) {
        box.show();
        Screenshot(&box, shots.takeFirst());
        box.hide();
    }
    return CAnsweringDialogService::RunMessageBox(box);
}

StdoutCapture::StdoutCapture() { testing::internal::CaptureStdout(); }
StdoutCapture::~StdoutCapture() { Text(); }
QString StdoutCapture::Text() {
    if (m_active) {
        m_active = false;
        m_text = QString::fromStdString(testing::internal::GetCapturedStdout());
    }
    return m_text;
}

namespace {
void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton b, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), b, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
}  // namespace

void Press(QWidget* w, QPoint pos, Qt::MouseButton b) { sendMouse(w, QEvent::MouseButtonPress, pos, b, b); }
void Release(QWidget* w, QPoint pos, Qt::MouseButton b) { sendMouse(w, QEvent::MouseButtonRelease, pos, b, Qt::NoButton); }
void Move(QWidget* w, QPoint pos, Qt::MouseButtons held) {
    QMouseEvent e(QEvent::MouseMove, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
void Click(QWidget* w, QPoint pos) {
    Press(w, pos);
    Release(w, pos);
}
void DoubleClick(QWidget* w, QPoint pos) {
    Press(w, pos);
    Release(w, pos);
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
    Release(w, pos);
}
void Wheel(QWidget* w, int delta) {
    const QPointF pos(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(w, &e);
}
void Key(QWidget* w, int key, bool autoRepeat) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(w, &e);
}
void ShowAndWait(QWidget* w) {
    w->show();
    (void)QTest::qWaitForWindowExposed(w);
    QApplication::processEvents();
}

}  // namespace kftest
