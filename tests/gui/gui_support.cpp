/*
 * Drives real widgets by synthetic events and reads back what they show. The mouse, wheel and key
 * helpers build an event on the stack and send it straight to the given widget, so its handlers
 * have run when the helper returns. The reading helpers first run the event loop four times to let
 * layouts settle, then walk the widget tree or grab a picture. The two recorders take over
 * something process-wide, standard output or the URL handlers, and give it back in their
 * destructors, so each should live only as long as the check that needs it.
 */
#include "gui_support.h"

#include "gui/window_bases.h"

#include "common/test_images.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <QDesktopServices>

namespace kftest {

UrlRecorder::UrlRecorder() {
    // The handler is called by name through the meta-object, so open must stay a slot with this
    // spelling and a single QUrl argument. Handlers are kept per scheme for the whole process: a
    // second recorder would take over from the first.
    for (const char* scheme : {"http", "https", "file"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
}

// Without this the desktop services would go on holding a handler for an object that is gone.
UrlRecorder::~UrlRecorder() {
    for (const char* scheme : {"http", "https", "file"}) QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
}


QString TestOutputFolder() {
    const QString folder = QString::fromUtf8(kftest::outputDir()) + QStringLiteral("/gui");
    QDir().mkpath(folder);
    return folder;
}

QImage Screenshot(QWidget* widget, const QString& name) {
    // No blinking text cursor or focus frame in the pictures.
    if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
    // Layout requests travel up one level per round.
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
    // grab() renders the widget itself, so other windows lying over it do not matter.
    const QImage image = widget->grab().toImage();
    const QString folder = TestOutputFolder();
    // Saved before the checks, so a failing picture can be looked at too.
    image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    // What every picture must show: the whole widget with something drawn
    // on its background. A widget that paints nothing comes out transparent,
    // or as its flat background with at most a frame: inside its outer
    // three pixels no pixel differs from its most common colour.
    const std::string what = name.toStdString();
    EXPECT_FALSE(image.isNull()) << what;
    // Compared without the device pixel ratio: at ratio 2 a 200 x 100 widget gives 400 x 200
    // pixels but still counts as 200 x 100.
    EXPECT_EQ(image.deviceIndependentSize().toSize(), widget->size()) << what;
    // One 32-bit value per pixel, which lets the loops below read each scan line as an array of
    // QRgb.
    const QImage rgb = image.convertToFormat(QImage::Format_ARGB32);
    QHash<QRgb, qint64> counts;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) ++counts[line[x]];
    }
    qint64 most = 0;
    QRgb background = 0;
    // The most frequent colour is taken as the background. For a null image the loops do not run,
    // and the drawn count stays 0 and fails as well.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) most = it.value(), background = it.key();
    constexpr int kFrame = 3;
    qint64 drawn = 0;
    // A picture of at most 6 pixels in width or height has no inside: with width 6, x would start
    // at 3 and must be below 3. Such a widget cannot pass.
    for (int y = kFrame; y < rgb.height() - kFrame; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = kFrame; x < rgb.width() - kFrame; ++x) drawn += line[x] != background;
    }
    EXPECT_GE(drawn, 50) << what << ": nothing drawn on its background (#" << std::hex << background << ")";
    return image;
}

// Compares whole entries, not parts: "Save" is not found in "Save as". Expected texts are written
// as VisibleTexts returns them, trimmed and without ampersands. Each missing text gives its own
// failure.
void ExpectShows(QWidget* root, const QStringList& expected) {
    const QStringList texts = VisibleTexts(root);
    for (const QString& text : expected)
        EXPECT_TRUE(texts.contains(text)) << "not shown: \"" << text.toStdString() << "\"; shown: "
                                          << texts.join(QStringLiteral(" | ")).toStdString();
}

QStringList VisibleTexts(QWidget* root) {
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
    QStringList texts;
    // Brings every text into the form the tests compare: "&Open" becomes "Open", rich text becomes
    // plain, and texts that end up empty, such as those of separators, are dropped.
    auto add = [&](QString text) {
        text.remove(QLatin1Char('&'));
        if (Qt::mightBeRichText(text)) text = QTextDocumentFragment::fromHtml(text).toPlainText();
        text = text.trimmed();
        if (!text.isEmpty()) texts << text;
    };
    add(root->windowTitle());
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // findChildren() leaves out the root itself, so it is added in front.
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        // isVisibleTo() asks whether the widget would show if root did, so this also works for a
        // root not yet shown. The root is read in any case.
        if (w != root && !w->isVisibleTo(root)) continue;
        // The first matching cast decides. The line edit inside a spin box is a child widget of
        // its own, so that text can be listed twice.
        if (auto* label = qobject_cast<QLabel*>(w)) add(label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(w)) add(button->text());
        else if (auto* group = qobject_cast<QGroupBox*>(w)) add(group->title());
        else if (auto* combo = qobject_cast<QComboBox*>(w)) add(combo->currentText());
        else if (auto* edit = qobject_cast<QLineEdit*>(w)) add(edit->text());
        else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) add(spin->text());
        else if (auto* dock = qobject_cast<QDockWidget*>(w)) add(dock->windowTitle());
        else if (auto* menu = qobject_cast<QMenu*>(w)) {
            for (QAction* a : menu->actions())
                if (a->isVisible()) add(a->text());
        }
    }
    return texts;
}

// Takes one name per box. Once the names are used up, boxes go straight to the base class, which
// gives the answer in both cases.
bool ShootingDialogs::RunMessageBox(HDRMessageBox& box) {
    if (!shots.isEmpty()) {
        box.show();
        Screenshot(&box, shots.takeFirst());
        box.hide();
    }
    return CAnsweringDialogService::RunMessageBox(box);
}

// GoogleTest allows one capture of standard output at a time, so two of these objects must not be
// active together.
StdoutCapture::StdoutCapture() { testing::internal::CaptureStdout(); }
// Ends the capture even if the test never asked for the text; otherwise the next capture would
// abort.
StdoutCapture::~StdoutCapture() { Text(); }
QString StdoutCapture::Text() {
    // The captured text can be fetched only once, so it is kept for later calls.
    if (m_active) {
        m_active = false;
        m_text = QString::fromStdString(testing::internal::GetCapturedStdout());
    }
    return m_text;
}

namespace {
// Goes to w itself, even where a child covers the position, since no hit test takes place. Event
// filters on the application and on w still run, and that is how the pick state can be tested with
// these helpers.
void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton b, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), b, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
}  // namespace

// Qt reports the buttons held after the event: a press includes its own button, a release no
// longer does.
void Press(QWidget* w, QPoint pos, Qt::MouseButton b) { sendMouse(w, QEvent::MouseButtonPress, pos, b, b); }
void Release(QWidget* w, QPoint pos, Qt::MouseButton b) { sendMouse(w, QEvent::MouseButtonRelease, pos, b, Qt::NoButton); }
// A move has no button of its own, only held ones. The default is a drag with the left button;
// pass Qt::NoButton for hovering.
void Move(QWidget* w, QPoint pos, Qt::MouseButtons held) {
    QMouseEvent e(QEvent::MouseMove, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
void Click(QWidget* w, QPoint pos) {
    Press(w, pos);
    Release(w, pos);
}
// Qt's own order: the second press arrives as the double-click event, not as another press, and is
// followed by its release.
void DoubleClick(QWidget* w, QPoint pos) {
    Press(w, pos);
    Release(w, pos);
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
    Release(w, pos);
}
// The delta is the vertical angle in eighths of a degree, so 120 is one notch of a usual wheel.
// The event is placed at the widget's centre.
void Wheel(QWidget* w, int delta) {
    const QPointF pos(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(w, &e);
}
// Sends the press alone, with no release and an empty text, so it suits shortcuts and navigation
// keys but types nothing into an edit.
void Key(QWidget* w, int key, bool autoRepeat) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(w, &e);
}
void ShowAndWait(QWidget* w) {
    w->show();
    (void)QTest::qWaitForWindowExposed(w);
    QApplication::processEvents();
}

// Compares, per kind of widget, the width its text needs with the width it has. The root itself is
// not measured, only the widgets below it.
QStringList ClippedTexts(QWidget* root) {
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
    QStringList clipped;
    auto note = [&](const QWidget* w, const QString& text, int needed, int given) {
        if (needed > given)
            clipped << QStringLiteral("%1 \"%2\": needs %3 px, has %4")
                           .arg(QLatin1String(w->metaObject()->className()), text)
                           .arg(needed)
                           .arg(given);
    };
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root) || w->width() <= 0) continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const QString text = label->text();
            if (text.isEmpty() || label->wordWrap() || Qt::mightBeRichText(text)) continue;
            if (!label->pixmap().isNull() || label->movie()) continue;
            // The size hint includes the label's margins and indent. Pictures and movies were
            // skipped above because their hint says nothing about text.
            note(label, text, label->sizeHint().width(), label->width());
        } else if (auto* push = qobject_cast<QPushButton*>(w)) {
            // The style's minimum width for push buttons is no text need.
            const QString text = push->text();
            if (text.isEmpty()) continue;
            const int icon = push->icon().isNull() ? 0 : push->iconSize().width() + 4;
            // Text without its shortcut mark, icon and a small margin: 60 px of text with a 16 px
            // icon needs 60 + 20 + 6 = 86 px. This branch must precede the QAbstractButton one,
            // which would match push buttons too.
            note(push, text, push->fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&'))) + icon + 6,
                 push->width());
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (button->text().isEmpty()) continue;
            note(button, button->text(), button->sizeHint().width(), button->width());
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            if (group->title().isEmpty()) continue;
            QStyleOptionGroupBox option;
            option.initFrom(group);
            option.text = group->title();
            // The check box takes room from the title, so the style must know about it. The option
            // is filled by hand because initStyleOption() is protected.
            option.subControls = QStyle::SC_GroupBoxLabel | (group->isCheckable() ? QStyle::SC_GroupBoxCheckBox
                                                                                  : QStyle::SC_None);
            option.textAlignment = group->alignment();
            const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                               QStyle::SC_GroupBoxLabel, group);
            note(group, group->title(), group->fontMetrics().horizontalAdvance(group->title()), title.width());
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // An editable combo box scrolls its text, and an empty one has none. Only the current
            // entry is measured, not the longer ones in the list.
            if (combo->isEditable() || combo->count() == 0) continue;
            const QString text = combo->currentText();
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.currentText = text;
            // The edit field leaves out frame and arrow, so it is narrower than the combo box.
            const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                               QStyle::SC_ComboBoxEditField, combo);
            note(combo, text, combo->fontMetrics().horizontalAdvance(text), field.width());
        }
    }
    return clipped;
}

}  // namespace kftest
